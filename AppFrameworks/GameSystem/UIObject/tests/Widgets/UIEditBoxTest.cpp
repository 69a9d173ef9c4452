// The edit box with the IME manager: number input, stars, the sideways scroll, Enter, the hot-key commands,
// restoring on focus, item tags as links, the data link and copies.
#include <cstring>
#include <string>
#include <vector>

#include "CAppScalarData.h"
#include "ImmDetail.h"
#include "NiMBCString2D.h"
#include "UIButton.h"
#include "UICommandLink.h"
#include "UIEditBox.h"
#include "UIImeManager.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITextTag.h"
#include "UIWidgetTestSupport.h"
#include "windows.h"

namespace
{
// Knows a single item, kind 3 with index 15; any other pair answers null. The fixture installs it
// as the lookup that turns item tags into names.
const char* EditItemName(std::int32_t iKind, std::uint16_t usIndex)
{
    return iKind == 3 && usIndex == 15 ? "Rope" : nullptr;
}

// Records the boxes the hot-key commands receive through their argument.
std::vector<std::pair<std::string, const void*>>& BoxRuns()
{
    // The list is static and outlives a test, so a test has to clear it before recording.
    static std::vector<std::pair<std::string, const void*>> s_kRuns;
    return s_kRuns;
}

// N picks the recorded name and must be 0 to 2, the bounds of s_apcNames. Each value makes a
// separate command class, so three commands can share this code.
template <int N> class CmdRecordBox : public CAppCommandBase
{
    AppDeclareCommand(CmdRecordBox, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        // The argument is typed as a string but carries the address of the box. It is kept as a
        // bare pointer for comparison and must not be read as text.
        m_pvBox = pcArgument;
        return true;
    }
    std::int32_t Execute() override
    {
        static const char* const s_apcNames[] = {"SETFOCUS", "INPUT", "KILLFOCUS"};
        BoxRuns().emplace_back(s_apcNames[N], m_pvBox);
        return 1;
    }

private:
    const void* m_pvBox = nullptr;
};
} // namespace

class UIEditBoxTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        detail::ResetImm();
        m_pfnOldNames = UISetItemNameLookup(&EditItemName);
        m_iSize = BoxSizeWithSpace(4);
        // A failed assert here skips the test body, but googletest still runs TearDown, which
        // therefore has to cope with a set-up that stopped at this point.
        ASSERT_NE(m_iSize, 0);
        UIImeManager::GetInstance();
    }
    void TearDown() override
    {
        UIImeManager::DestroyInstance();
        UISetItemNameLookup(m_pfnOldNames);
        detail::ResetImm();
        UIWidgetTest::TearDown();
    }
    // Makes a box 16 pixels high at (10, 20) without a parent form. Tests attach it to the IME
    // manager or give it the focus themselves.
    NiRefPtr<UIEditBox> Box(std::int16_t sWidth, std::int32_t iStyle = UIEditBox::STYLE_NORMAL)
    {
        NiRefPtr<UIEditBox> spBox = new UIEditBox;
        spBox->SetStyle(iStyle);
        UIRect kRect;
        kRect.Set(10, 20, sWidth, 16);
        spBox->SetRect(kRect);
        spBox->SetFont(TestFace(), m_iSize);
        return spBox;
    }
    // Plays one keystroke in its two parts. The key code goes to the box first, which may switch
    // its input on or off, and then the character goes to the manager, which edits the attached
    // box. Swapping the two would let a character in before its key was judged.
    bool Type(UIEditBox* pkBox, std::int32_t iKey, char c)
    {
        pkBox->OnKeyDown(iKey);
        // The cast through unsigned char keeps a byte of 0x80 or more from being sign-extended in
        // the WPARAM.
        return UIImeManager::GetInstance()->HandleMessage(nullptr, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
    }
    // Measures with the box's own text object, so expected positions follow the font in use and
    // need no fixed pixel numbers.
    std::uint32_t Width(UIEditBox* pkBox, const char* pcText) { return pkBox->GetTextObject()->GetTextWidth(pcText); }

    UIItemNameLookup m_pfnOldNames = nullptr;
    std::int32_t m_iSize = 0;
};

TEST_F(UIEditBoxTest, ANumberBoxIgnoresLettersAndTakesBothDigitRows)
{
    NiRefPtr<UIEditBox> spBox = Box(100, UIEditBox::STYLE_NUMBER);
    UIImeManager::GetInstance()->SetEditBox(spBox);
    // The refused letter turns the input off, which is why the 'a' that Type sends next is
    // dropped. The digit after it has to turn the input on again.
    EXPECT_FALSE(spBox->OnKeyDown('A'));
    EXPECT_FALSE(spBox->IsInputEnabled());
    Type(spBox, 'A', 'a');
    Type(spBox, '1', '1');
    // The number pad sends key codes of its own, so VK_NUMPAD2 tests a different range from '1'
    // although the character is an ordinary digit.
    Type(spBox, VK_NUMPAD2, '2');
    Type(spBox, VK_OEM_1, ';');
    EXPECT_STREQ(spBox->GetText(), "12");
}

TEST_F(UIEditBoxTest, APasswordBoxShowsStarsWithTheCaretAfterTheLast)
{
    NiRefPtr<UIEditBox> spBox = Box(100, UIEditBox::STYLE_PASSWORD);
    UIImeManager::GetInstance()->SetEditBox(spBox);
    for (char c : std::string("abc"))
        Type(spBox, c, c);
    EXPECT_STREQ(spBox->GetText(), "abc");
    EXPECT_STREQ(spBox->GetTextObject()->GetText(), "***");
    ASSERT_NE(spBox->GetCaret(), nullptr);
    EXPECT_TRUE(spBox->IsCaretShown());
    EXPECT_EQ(spBox->GetCaretIndex(), 3);
    // The caret index counts the three typed characters, but its position is measured on the stars
    // that are shown; the width of "abc" could differ.
    EXPECT_EQ(spBox->GetCaret()->GetRect().m_sLeft, static_cast<std::int16_t>(Width(spBox, "***")));
    EXPECT_EQ(spBox->GetCaret()->GetRect().GetHeight(), m_iSize);
    // The caret's width is an integer division: a size of 12 gives 2, and so does 17.
    EXPECT_EQ(spBox->GetCaret()->GetRect().GetWidth(), m_iSize / 6);
}

TEST_F(UIEditBoxTest, ALongLineScrollsToKeepTheCaretVisible)
{
    NiRefPtr<UIEditBox> spBox = Box(40);
    spBox->SetText("abcdefghijklmnopqrstuvwxyz", 3, NiColorA(1, 1, 1, 1));
    UIImeManager* pkIme = UIImeManager::GetInstance();
    pkIme->SetEditBox(spBox); // the caret starts at the end
    EXPECT_GT(spBox->GetFirstVisible(), 0);
    // The visible end is exclusive, so 26 is one past 'z', the last of the 26 letters.
    EXPECT_EQ(spBox->GetVisibleEnd(), 26);
    EXPECT_LE(spBox->GetCaret()->GetRect().m_sLeft, 40);
    const std::string kShown = spBox->GetTextObject()->GetText();
    EXPECT_EQ(kShown.back(), 'z');
    // The text object holds just the slice that fits the 40 pixels, while the box keeps the whole
    // line.
    EXPECT_LE(Width(spBox, kShown.c_str()), 40u);

    // Home puts the caret at index 0, and the scroll has to follow it back to the first letter.
    EXPECT_TRUE(pkIme->HandleMessage(nullptr, WM_KEYDOWN, VK_HOME, 1));
    EXPECT_EQ(spBox->GetFirstVisible(), 0);
    EXPECT_EQ(spBox->GetCaret()->GetRect().m_sLeft, 0);
    EXPECT_EQ(spBox->GetTextObject()->GetText()[0], 'a');
}

TEST_F(UIEditBoxTest, EnterFiresTheLinksWithTheTextAndAMultiLineBoxTakesIt)
{
    RecordingCommands kCommands({"CID_CHATSEND"});
    NiRefPtr<UIEditBox> spChat = Box(100);
    // The link has no parameter of its own, so the command receives the box's text.
    spChat->AddCommandLink(kCommands.ID("CID_CHATSEND"), nullptr);
    spChat->SetText("hello", 3, NiColorA(1, 1, 1, 1));
    // Enter fires the link and still answers false in a single-line box. The multi-line box below
    // answers true to Enter but false to 'A', so it claims that one key and not every key.
    EXPECT_FALSE(spChat->OnKeyDown(VK_RETURN));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"hello"});

    NiRefPtr<UIEditBox> spNote = Box(100, UIEditBox::STYLE_MULTILINE);
    EXPECT_TRUE(spNote->OnKeyDown(VK_RETURN));
    EXPECT_FALSE(spNote->OnKeyDown('A'));
}

TEST_F(UIEditBoxTest, AHotKeyBoxPostsItsThreeCommandsWithItself)
{
    // No names are recorded through this helper; it serves to run the queue, because these
    // commands carry a pointer that cannot be compared as a string.
    RecordingCommands kCommands({});
    CAppCommandManager::GetInstance()->Register("CID_UIEDITBOXHOTKEYSETFOCUS", new CmdRecordBox<0>);
    CAppCommandManager::GetInstance()->Register("CID_UIEDITBOXHOTKEYINPUT", new CmdRecordBox<1>);
    CAppCommandManager::GetInstance()->Register("CID_UIEDITBOXHOTKEYKILLFOCUS", new CmdRecordBox<2>);
    BoxRuns().clear();
    NiRefPtr<UIEditBox> spBox = Box(100, UIEditBox::STYLE_HOTKEY);
    spBox->OnFocusIn();
    EXPECT_TRUE(UIImeManager::GetInstance()->IsAttached(spBox));
    // A hot-key box is attached to the manager like any other, but shows no caret, since a pressed
    // key replaces typing.
    EXPECT_FALSE(spBox->IsCaretShown());
    // The key-down message itself becomes the text "F5", with no WM_CHAR following it.
    UIImeManager::GetInstance()->HandleMessage(nullptr, WM_KEYDOWN, VK_F5, 1);
    EXPECT_STREQ(spBox->GetText(), "F5");
    spBox->OnFocusOut();
    // The commands are posted and not run at once, so BoxRuns fills here. The box must stay alive
    // until then because its address is what they carry.
    kCommands.Run();
    const std::vector<std::pair<std::string, const void*>> kExpected = {
        {"SETFOCUS", spBox.Get()}, {"INPUT", spBox.Get()}, {"KILLFOCUS", spBox.Get()}};
    EXPECT_EQ(BoxRuns(), kExpected);
}

TEST_F(UIEditBoxTest, GainingTheFocusRestoresTheStoredText)
{
    NiRefPtr<UIEditBox> spBox = Box(100);
    spBox->SetRestoreOnFocus(true);
    spBox->SetText("typed before", 3, NiColorA(1, 1, 1, 1));
    // Nothing has been stored yet, so the restore replaces "typed before" with an empty text, in
    // the box and in the manager alike.
    UIFocusManager::GetInstance()->SetFocus(spBox);
    EXPECT_STREQ(spBox->GetText(), "");
    EXPECT_EQ(UIImeManager::GetInstance()->GetLength(), 0);

    spBox->SetStoredText("kept", false);
    // The restore happens on gaining the focus, so the box must lose it first. Setting "other" in
    // between shows that the stored text wins over the current one.
    UIFocusManager::GetInstance()->SetFocus(nullptr);
    spBox->SetText("other", 3, NiColorA(1, 1, 1, 1));
    UIFocusManager::GetInstance()->SetFocus(spBox);
    EXPECT_STREQ(spBox->GetText(), "kept");
    EXPECT_EQ(UIImeManager::GetInstance()->GetCaret(), 4);
    // Takes the focus away before the local reference to the box ends.
    UIFocusManager::GetInstance()->SetFocus(nullptr);
}

TEST_F(UIEditBoxTest, AnItemTagShowsTheNameAsAYellowLink)
{
    RecordingCommands kCommands({"CID_CHATITEMINFOTOOLTIPSHOW"});
    NiRefPtr<UIEditBox> spBox = Box(200);
    spBox->SetText("go <i|3,15|x>", 3, NiColorA(1, 1, 1, 1));
    ASSERT_EQ(spBox->GetChildCount(), 1u);
    UIButton* pkLink = NiCastTo<UIButton>(spBox->GetChildAt(0));
    ASSERT_NE(pkLink, nullptr);
    EXPECT_STREQ(pkLink->GetText(), "[Rope]");
    EXPECT_EQ(pkLink->GetCaption()->GetColor(), NiColorA(1.0f, 1.0f, 0.3f, 1.0f));
    // The link starts where the plain text before the tag ends, measured in the box's font.
    EXPECT_EQ(pkLink->GetRect().m_sLeft, static_cast<std::int16_t>(Width(spBox, "go ")));
    // The display text has the tag's spaces; the raw text keeps the tag.
    EXPECT_EQ(std::string(spBox->GetDisplayText()).substr(0, 3), "go ");
    EXPECT_EQ(std::string(spBox->GetDisplayText()).find('<'), std::string::npos);
    EXPECT_STREQ(spBox->GetText(), "go <i|3,15|x>");
    // The raw text has 13 characters, 3 for "go " and 10 for the tag, so index 13 is its end and
    // must map to the end of the display text, whose length differs.
    EXPECT_EQ(spBox->ToDisplayIndex(13), static_cast<std::int32_t>(std::strlen(spBox->GetDisplayText())));

    const UIRect& kLink = pkLink->GetScreenRect();
    const LPARAM lAt = MAKELPARAM(kLink.m_sLeft + 1, kLink.m_sTop + 1);
    // The press goes to the box, because its hit test never returns the link; the release goes to
    // the link, which then posts the tag's content after "i|".
    EXPECT_TRUE(spBox->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lAt));
    EXPECT_TRUE(pkLink->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, lAt));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"3,15|x"});
    EXPECT_EQ(spBox->HitTest(kLink.m_sLeft + 1, kLink.m_sTop + 1), spBox.Get()); // children are never hit

    // A kind past 47 stays in the text as it is.
    spBox->SetText("<i|48,15>", 3, NiColorA(1, 1, 1, 1));
    EXPECT_STREQ(spBox->GetDisplayText(), "<i|48,15>");
    // The link made for the earlier text must go when the new text has no tag for it.
    EXPECT_EQ(spBox->GetChildCount(), 0u);
}

TEST_F(UIEditBoxTest, TheDataLinkFollowsTheItemAndTakesTheTextOnFocusOut)
{
    // Declared before the box, so it is destroyed after it and the link never outlives the item it
    // observes.
    CAppStringData kItem(1);
    NiRefPtr<UIEditBox> spBox = Box(100);
    UIEditBoxDataLink* pkLink = new UIEditBoxDataLink;
    kItem.AddObserver(pkLink);
    spBox->SetDataLink(pkLink);
    kItem.SetText("from game");
    EXPECT_STREQ(spBox->GetText(), "from game");
    UIFocusManager::GetInstance()->SetFocus(spBox);
    // The typed character changes the box alone; the item receives "from game!" when the focus
    // leaves.
    UIImeManager::GetInstance()->HandleMessage(nullptr, WM_CHAR, '!', 1);
    UIFocusManager::GetInstance()->SetFocus(nullptr);
    EXPECT_STREQ(kItem.GetText(), "from game!");
    EXPECT_TRUE(spBox->IsDataTypeSupported(eSTRING));
    EXPECT_FALSE(spBox->IsDataTypeSupported(eINT));
}

TEST_F(UIEditBoxTest, ACopyKeepsTheBoxStateButNotTheRestoreFlag)
{
    NiRefPtr<UIEditBox> spBox = Box(100, UIEditBox::STYLE_PASSWORD);
    spBox->SetMaxLength(12);
    spBox->SetReadOnly(true);
    spBox->SetRestoreOnFocus(true);
    spBox->SetAlign(UIObjectBase::ALIGN_RIGHT);
    spBox->SetStoredText("stored", false);
    spBox->SetText("abc", 3, NiColorA(1, 1, 1, 1));
    NiRefPtr<UIObjectBase> spCopy;
    spBox->Clone(spCopy);
    UIEditBox* pkCopy = NiCastTo<UIEditBox>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetStyle(), UIEditBox::STYLE_PASSWORD);
    EXPECT_EQ(pkCopy->GetMaxLength(), 12);
    EXPECT_TRUE(pkCopy->IsReadOnly());
    // With this flag a focused copy would swap its "abc" for "stored".
    EXPECT_FALSE(pkCopy->IsRestoreOnFocus());
    EXPECT_EQ(pkCopy->GetAlign(), UIObjectBase::ALIGN_RIGHT);
    EXPECT_STREQ(pkCopy->GetStoredText(), "stored");
    EXPECT_STREQ(pkCopy->GetText(), "abc");
    EXPECT_STREQ(pkCopy->GetTextObject()->GetText(), "***");
    // The box holds children for its tags and yet is not a UINode.
    EXPECT_FALSE(NiIsKindOf(UINode::ms_kTypeRecord, pkCopy));
}

TEST_F(UIEditBoxTest, TypingNextToTagsKeepsTheirLinksAndPlaces)
{
    RecordingCommands kCommands({"CID_CHATITEMINFOTOOLTIPSHOW"});
    NiRefPtr<UIEditBox> spBox = Box(300);
    spBox->SetText("a<i|3,15|x>b<e|1>", 3, NiColorA(1, 1, 1, 1));
    ASSERT_EQ(spBox->GetChildCount(), 2u);
    UIObjectBase* pkLink = spBox->GetChildAt(0);
    UIObjectBase* pkEmoticon = spBox->GetChildAt(1);
    // Noted before typing, because a character added behind the tag must not shift it.
    const std::int16_t sEmoticonX = pkEmoticon->GetRect().m_sLeft;
    UIImeManager::GetInstance()->SetEditBox(spBox);
    UIImeManager::GetInstance()->HandleMessage(nullptr, WM_CHAR, 'c', 1);
    EXPECT_STREQ(spBox->GetText(), "a<i|3,15|x>b<e|1>c");
    ASSERT_EQ(spBox->GetChildCount(), 2u);
    // Comparing addresses shows that the children were kept and not rebuilt with equal content.
    EXPECT_EQ(spBox->GetChildAt(0), pkLink);
    EXPECT_EQ(spBox->GetChildAt(1), pkEmoticon);
    EXPECT_EQ(pkEmoticon->GetRect().m_sLeft, sEmoticonX);
    // A changed tag gets a new link with its own content.
    spBox->SetText("a<i|3,15|y>b<e|1>c", 3, NiColorA(1, 1, 1, 1));
    ASSERT_EQ(spBox->GetChildCount(), 2u);
    ASSERT_NE(spBox->GetChildAt(0)->GetCommandLink(0), nullptr);
    EXPECT_STREQ(spBox->GetChildAt(0)->GetCommandLink(0)->GetParam().GetText(), "3,15|y");
    EXPECT_EQ(spBox->GetChildAt(1), pkEmoticon);
}
