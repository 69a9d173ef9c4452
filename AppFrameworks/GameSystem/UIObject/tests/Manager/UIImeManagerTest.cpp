// The IME manager with a scripted input method: typing, editing keys over tags, the length limit, Ctrl+V at the
// three caret places, Korean and Japanese compositions, the keyboard layout change, the posted notices, hot-key
// names, and input starting disabled in the regions that want it.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppServiceRegion.h"
#include "ImmDetail.h"
#include "UIEditBox.h"
#include "UIImeManager.h"
#include "UIStaticImage.h"
#include "UIWidgetTestSupport.h"
#include "Win32WindowDetail.h"
#include "imm.h"
#include "windows.h"

namespace
{
// Notices seen by the window procedure, in order of arrival. It is global because a window
// procedure has no fixture object, and SetUp empties it for each test.
std::vector<MSG> g_kPosted;

// Records the notices, then offers the message to the manager and leaves the rest to the default
// procedure. GetInstancePointer is checked for null because messages also arrive while no manager
// exists, as when TearDown destroys the window.
LRESULT CALLBACK ImeTestProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg >= WM_USER + 2 && uiMsg <= WM_USER + 4)
        g_kPosted.push_back(MSG{hWnd, uiMsg, wParam, lParam, 0, {0, 0}});
    if (UIImeManager* pkIme = UIImeManager::GetInstancePointer())
        if (pkIme->HandleMessage(hWnd, uiMsg, wParam, lParam))
            return 0;
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

std::u16string Buffer()
{
    return UIImeManager::GetInstance()->GetBuffer();
}
} // namespace

// Gives each test a window, an attached edit box and a fresh manager. Char and Key call the
// manager directly and return its answer; scripted input method events and posted notices travel
// through the message queue and need Pump before their effect can be checked.
class UIImeManagerTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        g_kPosted.clear();
        detail::ResetImm();
        detail::ResetClipboard();
        detail::SetImmScript(detail::ImmScript::Korean);
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &ImeTestProc;
        kClass.lpszClassName = "UIImeTestWindow";
        RegisterClassA(&kClass);
        m_hWnd =
            CreateWindowExA(0, "UIImeTestWindow", "ime", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
        // The font size must be known before MakeBox, which passes it to SetFont; a result of 0
        // stops the set-up.
        m_iSize = BoxSizeWithSpace(4);
        ASSERT_NE(m_iSize, 0);
        m_spBox = MakeBox(200);
        // WM_NULL asks for nothing, so this call just lets the manager see the window before a box
        // is attached.
        UIImeManager::GetInstance()->HandleMessage(m_hWnd, WM_NULL, 0, 0);
        UIImeManager::GetInstance()->SetEditBox(m_spBox);
    }
    void TearDown() override
    {
        m_spBox = nullptr;
        // The manager goes before the window, so the messages sent by DestroyWindow find no
        // manager and fall through to the default procedure.
        UIImeManager::DestroyInstance();
        DestroyWindow(m_hWnd);
        // Messages still queued are drained here, so they cannot turn up in the next test.
        Pump();
        detail::ResetImm();
        detail::ResetClipboard();
        // The layout and the region outlive a test, so both are put back, the layout to Korean
        // (language 0x0412).
        detail::SetKeyboardLayout(reinterpret_cast<HKL>(uintptr_t(0x04120412)), false);
        CAppServiceRegion::GetInstance()->SetRegion(CAppServiceRegion::REGION_UNSET);
        UIWidgetTest::TearDown();
    }

    NiRefPtr<UIEditBox> MakeBox(std::int16_t sWidth)
    {
        NiRefPtr<UIEditBox> spBox = new UIEditBox;
        UIRect kRect;
        kRect.Set(10, 20, sWidth, 16);
        spBox->SetRect(kRect);
        spBox->SetFont(TestFace(), m_iSize);
        return spBox;
    }
    bool Char(char c)
    {
        // The cast to unsigned char keeps a byte above 127 from being sign-extended into a huge
        // WPARAM.
        return UIImeManager::GetInstance()->HandleMessage(m_hWnd, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
    }
    // Sends one WM_CHAR per byte and ignores the answers, so typing goes on after a character is
    // refused.
    void Type(const char* pcText)
    {
        for (const char* pc = pcText; *pc != '\0'; ++pc)
            Char(*pc);
    }
    // The default lParam of 1 is a repeat count of one with no scan code.
    bool Key(UINT uiKey, LPARAM lParam = 1)
    {
        return UIImeManager::GetInstance()->HandleMessage(m_hWnd, WM_KEYDOWN, uiKey, lParam);
    }
    // Ctrl is put down through an injected event, since a WM_KEYDOWN for V says nothing about
    // modifiers. The lParam holds repeat count 1 and scan code 47 of the V key in bits 16 to 23.
    // Ctrl is released before Pump, so it does not leak into later keys.
    bool CtrlV()
    {
        detail::InjectKeyEvent(m_hWnd, VK_CONTROL, true);
        const bool bHandled = Key('V', LPARAM(1 | (47 << 16)));
        detail::InjectKeyEvent(m_hWnd, VK_CONTROL, false);
        Pump();
        return bHandled;
    }
    void SetClipboard(const char* pcText)
    {
        ASSERT_TRUE(OpenClipboard(m_hWnd));
        EmptyClipboard();
        // SetClipboardData needs movable memory, and CF_TEXT needs the terminating zero, hence the
        // extra byte.
        HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, std::strlen(pcText) + 1);
        std::memcpy(GlobalLock(hText), pcText, std::strlen(pcText) + 1);
        GlobalUnlock(hText);
        // From here the clipboard owns the memory, so it is not freed in this function.
        SetClipboardData(CF_TEXT, hText);
        CloseClipboard();
    }
    void Pump()
    {
        MSG kMsg;
        // PeekMessage returns at once when the queue is empty, and messages posted during a
        // dispatch are still picked up. TranslateMessage is left out, so a key message never
        // produces a WM_CHAR by itself.
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
    }

    HWND m_hWnd = nullptr;
    std::int32_t m_iSize = 0;
    NiRefPtr<UIEditBox> m_spBox;
};

// After "abc" the caret is at 3; two steps left put it at 1, so "x" lands between a and b and the
// caret moves to 2. The manager and the box must agree on that position.
TEST_F(UIImeManagerTest, TypingAndMovingTheCaretInsertsWhereTheCaretIs)
{
    Type("abc");
    EXPECT_TRUE(Key(VK_LEFT));
    EXPECT_TRUE(Key(VK_LEFT));
    Type("x");
    EXPECT_STREQ(m_spBox->GetText(), "axbc");
    EXPECT_EQ(UIImeManager::GetInstance()->GetCaret(), 2);
    EXPECT_EQ(m_spBox->GetCaretIndex(), 2);
    EXPECT_TRUE(Key(VK_END));
    EXPECT_FALSE(Key(VK_END)); // already there: not taken
    EXPECT_TRUE(Key(VK_HOME));
    EXPECT_TRUE(Key(VK_DELETE));
    EXPECT_STREQ(m_spBox->GetText(), "xbc");
    // A false answer means the manager did not use the message, so the caller may pass it on.
    EXPECT_FALSE(Char(8));  // Backspace at the start goes to the game
    EXPECT_FALSE(Char(13)); // Enter is no character of a one-line box
}

TEST_F(UIImeManagerTest, TagsMoveAndGoWhole)
{
    UIImeManager* pkIme = UIImeManager::GetInstance();
    pkIme->SetEditText("ab<e|1>");
    // The text is 2 letters plus a tag of 5 units, so the caret stands at 7, behind the tag.
    EXPECT_EQ(pkIme->GetCaret(), 7);
    EXPECT_TRUE(Key(VK_LEFT)); // taken, but the caret cannot step into the tag
    EXPECT_EQ(pkIme->GetCaret(), 7);
    EXPECT_TRUE(Char(8)); // Backspace after the tag takes all of it
    EXPECT_STREQ(m_spBox->GetText(), "ab");

    pkIme->SetEditText("a<e|1>b");
    EXPECT_TRUE(Key(VK_HOME));
    // From the start, one step right passes the "a" and stops at 1, just before the tag.
    EXPECT_TRUE(Key(VK_RIGHT));
    EXPECT_TRUE(Key(VK_DELETE)); // Delete before the tag takes all of it
    EXPECT_STREQ(m_spBox->GetText(), "ab");
}

TEST_F(UIImeManagerTest, TheMaximumLengthKeepsTheFirstOfTwoLetters)
{
    m_spBox->SetMaxLength(5);
    UIImeManager::GetInstance()->SetEditBox(m_spBox); // the same box: the limit is taken again
    Type("abcd");
    // Four of five places are taken, so "e" fits and "f" is refused.
    Type("ef");
    EXPECT_STREQ(m_spBox->GetText(), "abcde");
}

TEST_F(UIImeManagerTest, TextTakenFromTheBoxIsCutToItsMaximumInWholeCharacters)
{
    UIImeManager* pkIme = UIImeManager::GetInstance();
    // Checks that the length stays within the limit and both caret ends within the text, since a
    // cut could leave a caret behind the new end.
    auto ExpectInside = [&](std::int32_t iMax)
    {
        EXPECT_LE(pkIme->GetLength(), iMax);
        EXPECT_GE(pkIme->GetCaret(), 0);
        EXPECT_LE(pkIme->GetCaret(), pkIme->GetLength());
        EXPECT_GE(pkIme->GetCaretEnd(), 0);
        EXPECT_LE(pkIme->GetCaretEnd(), pkIme->GetLength());
    };
    // A box's text set in code, longer than its maximum: attaching loads the part that fits, a tag whole or not
    // at all.
    const struct
    {
        std::int32_t m_iMax;
        // In "ab<c|d>ef" the tag fills units 2 to 6. With a limit of 4 it does not fit, and
        // loading stops there instead of going on with "ef"; 7 just holds it and 8 adds the "e". A
        // negative limit acts like 0.
        const char16_t* m_pcLoaded;
    } akCases[] = {{4, u"ab"}, {7, u"ab<c|d>"}, {8, u"ab<c|d>e"}, {0, u""}, {-3, u""}};
    for (const auto& kCase : akCases)
    {
        NiRefPtr<UIEditBox> spLong = MakeBox(200);
        spLong->SetText("ab<c|d>ef", 3, NiColorA(1, 1, 1, 1));
        // The limit is set after the text, so the box really holds more than its maximum when it
        // is attached.
        spLong->SetMaxLength(kCase.m_iMax);
        pkIme->SetEditBox(spLong);
        EXPECT_EQ(Buffer(), kCase.m_pcLoaded) << kCase.m_iMax;
        ExpectInside(std::max(kCase.m_iMax, 0));
        pkIme->SetEditBox(nullptr);
    }

    // A maximum lowered while the box is attached is taken with the text cut to it.
    pkIme->SetEditBox(m_spBox);
    Type("abcdef");
    m_spBox->SetMaxLength(3);
    // Lowering the maximum on the box is not enough; the manager takes the new limit when the box
    // is attached again.
    pkIme->SetEditBox(m_spBox);
    EXPECT_EQ(Buffer(), u"abc");
    ExpectInside(3);

    // A composition running while the box changes restores the new box's text, not the old one's.
    m_spBox->SetMaxLength(200);
    pkIme->SetEditBox(m_spBox);
    Type("def");
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\uAC00", 1));
    Pump();
    NiRefPtr<UIEditBox> spShort = MakeBox(200);
    spShort->SetMaxLength(2);
    pkIme->SetEditBox(spShort);
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\uAC01", 1));
    Pump();
    ExpectInside(2);
    // The new box was empty, so just the new syllable may appear; any other letter would come from
    // the text saved for the old box.
    EXPECT_EQ(Buffer(), u"\uAC01");
}

TEST_F(UIImeManagerTest, AHotKeyNameLongerThanTheMaximumIsCutWhenTheBoxIsAttachedAgain)
{
    // The fuzzing input 36 01 72 01 26 21 62 6b 21 64: a hot-key box of maximum 4 shows "PAGE UP", is detached
    // and attached again.
    detail::SetImmScript(detail::ImmScript::Chinese);
    m_spBox->SetStyle(UIEditBox::STYLE_HOTKEY);
    m_spBox->SetMaxLength(4);
    UIImeManager* pkIme = UIImeManager::GetInstance();
    pkIme->SetEditBox(m_spBox);
    m_spBox->OnKeyDown(VK_PRIOR);
    EXPECT_TRUE(Key(VK_PRIOR));
    // Key names are not held to the maximum when shown: these 7 units stand in a box limited to 4.
    // The cut comes with the next attachment.
    EXPECT_STREQ(m_spBox->GetText(), "PAGE UP");
    pkIme->SetEditBox(nullptr);
    pkIme->SetEditBox(m_spBox);
    EXPECT_EQ(pkIme->GetLength(), 4);
    EXPECT_EQ(pkIme->GetCaret(), 4);
    EXPECT_EQ(pkIme->GetCaretEnd(), 4);
    EXPECT_EQ(Buffer(), u"PAGE");
    // The next key replaces the name as before.
    EXPECT_TRUE(Key('A'));
    EXPECT_STREQ(m_spBox->GetText(), "A");
}

TEST_F(UIImeManagerTest, CtrlVPastesAtTheEndAndAtTheStartOnly)
{
    SetClipboard("XY");
    Type("ab");
    EXPECT_TRUE(CtrlV());
    EXPECT_STREQ(m_spBox->GetText(), "abXY");
    // Pasting leaves the caret where it was: at 2, though the text now has 4 units.
    EXPECT_EQ(UIImeManager::GetInstance()->GetCaret(), 2); // before the pasted text

    Key(VK_END);
    Key(VK_HOME);
    EXPECT_TRUE(CtrlV());
    EXPECT_STREQ(m_spBox->GetText(), "XYabXY");
    EXPECT_EQ(UIImeManager::GetInstance()->GetCaret(), 0);

    Key(VK_RIGHT);
    EXPECT_TRUE(CtrlV()); // in the middle: nothing
    // One step right puts the caret at 1, neither start nor end. The key still counts as handled,
    // but the text must stay the same.
    EXPECT_STREQ(m_spBox->GetText(), "XYabXY");
    EXPECT_FALSE(Key('V', LPARAM(1 | (47 << 16)))); // without Ctrl it is a plain key
    ASSERT_TRUE(OpenClipboard(m_hWnd)) << "every paste closed the clipboard";
    CloseClipboard();
}

TEST_F(UIImeManagerTest, AKoreanSyllableShowsABlockCaretAndCommitsOneUnit)
{
    Type("ab");
    // Measured before composing, as the reference for the widened caret below.
    const std::int16_t sThin = m_spBox->GetCaret()->GetRect().GetWidth();
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\uAC00", 1));
    Pump();
    EXPECT_EQ(Buffer(), u"ab\uAC00");
    EXPECT_EQ(m_spBox->GetComposing(), 1);
    // While a syllable is composed the caret is a square, as wide as it is high.
    EXPECT_EQ(m_spBox->GetCaret()->GetRect().GetWidth(), m_spBox->GetCaret()->GetRect().GetHeight());
    EXPECT_GT(m_spBox->GetCaret()->GetRect().GetWidth(), sThin);
    EXPECT_EQ(UIImeManager::GetInstance()->GetCaret(), 2); // the block sits over the syllable
    // A different syllable is committed than was composed, so the text shows whether the result
    // replaced the composition or the composition was merely left standing.
    ASSERT_TRUE(detail::ImmScriptCommit(m_hWnd, u"\uAC01"));
    ASSERT_TRUE(detail::ImmScriptEnd(m_hWnd));
    Pump();
    EXPECT_EQ(Buffer(), u"ab\uAC01");
    EXPECT_EQ(UIImeManager::GetInstance()->GetCaret(), 3);
    EXPECT_EQ(UIImeManager::GetInstance()->GetLength(), 3);
    EXPECT_EQ(m_spBox->GetComposing(), 0);

    // Detaching during a composition commits nothing.
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\uAC00", 1));
    Pump();
    UIImeManager::GetInstance()->SetEditBox(nullptr);
    detail::ImmContextState kState;
    ASSERT_TRUE(detail::GetImmContextState(m_hWnd, kState));
    // The count of completed compositions must stay 0: a Korean one is dropped on detaching, while
    // the Japanese test expects 1.
    EXPECT_EQ(kState.m_iCompleteCount, 0);
    EXPECT_EQ(UIImeManager::GetInstance()->GetLength(), 0);
}

TEST_F(UIImeManagerTest, AJapaneseCompositionMovesTheCaretEndAndIsUnderlined)
{
    detail::SetImmScript(detail::ImmScript::Japanese);
    // The window procedure is called directly, so the language change takes effect without Pump.
    // 128 is the Japanese character set, and 0x0411 is the Japanese language identifier.
    ImeTestProc(m_hWnd, WM_INPUTLANGCHANGE, 128, LPARAM(uintptr_t(0x04110411)));
    Type("a");
    ASSERT_TRUE(detail::ImmScriptCompose(m_hWnd, u"\u304B\u306A", 2));
    Pump();
    UIImeManager* pkIme = UIImeManager::GetInstance();
    EXPECT_EQ(pkIme->GetCaret(), 1);
    // The composition starts at 1, after the "a", and its cursor stands behind two kana, so the
    // caret end is 1 + 2 = 3 while the caret itself stays at 1.
    EXPECT_EQ(pkIme->GetCaretEnd(), 3);
    EXPECT_NE(m_spBox->GetCompositionUnderline(), nullptr);
    // Detaching completes a Japanese composition.
    pkIme->SetEditBox(nullptr);
    detail::ImmContextState kState;
    ASSERT_TRUE(detail::GetImmContextState(m_hWnd, kState));
    EXPECT_EQ(kState.m_iCompleteCount, 1);
}

TEST_F(UIImeManagerTest, AJapaneseLayoutSwitchesCodePageAndCandidateReserveAndIsAnnounced)
{
    UIImeManager* pkIme = UIImeManager::GetInstance();
    // The starting point is Korean, code page 949; without this check the later values would not
    // prove a switch.
    EXPECT_EQ(pkIme->GetCodePage(), 949u);
    EXPECT_EQ(pkIme->GetCandidateReserve(), 32);
    detail::SetKeyboardLayout(reinterpret_cast<HKL>(uintptr_t(0x04110411)), true);
    Pump();
    EXPECT_EQ(pkIme->GetLanguageMode(), UIImeManager::MODE_JAPANESE);
    EXPECT_EQ(pkIme->GetCodePage(), 932u);
    EXPECT_EQ(pkIme->GetCharSet(), 128);
    EXPECT_EQ(pkIme->GetCandidateReserve(), 235);
    // One layout change must give exactly one notice, with the character set in wParam and the
    // layout handle in lParam.
    ASSERT_EQ(g_kPosted.size(), 1u);
    EXPECT_EQ(g_kPosted[0].message, UINT(WM_USER + 3));
    EXPECT_EQ(g_kPosted[0].wParam, WPARAM(128));
    EXPECT_EQ(static_cast<uintptr_t>(g_kPosted[0].lParam), 0x04110411u);

    // The candidate window goes below the caret, or above it by the reserve near the bottom.
    ImeTestProc(m_hWnd, WM_IME_NOTIFY, IMN_OPENCANDIDATE, 0);
    detail::ImmContextState kState;
    ASSERT_TRUE(detail::GetImmContextState(m_hWnd, kState));
    EXPECT_EQ(kState.m_kCandidateForm.dwStyle, DWORD(CFS_FORCE_POSITION));
    // The box sits at y 20 in a window 600 high, so there is room below and the candidate window
    // must lie under the caret.
    EXPECT_GT(kState.m_kCandidateForm.ptCurrentPos.y, m_spBox->GetCaretScreenPos().y);
}

TEST_F(UIImeManagerTest, OpeningTheInputMethodIsAnnouncedAndShownThroughTheChatItem)
{
    CAppDataRegistry::GetInstance()->Register("DID_CHAT_LANGUAGE", eBOOL);
    // The cast is valid because the item was registered as eBOOL just above.
    CAppBoolData* pkItem = static_cast<CAppBoolData*>(CAppDataRegistry::GetInstance()->Find("DID_CHAT_LANGUAGE"));
    ASSERT_NE(pkItem, nullptr);
    // The item starts at 1, so the 0 checked below can only come from closing the input method.
    pkItem->m_ucValue = 1;
    HIMC hIMC = ImmGetContext(m_hWnd);
    ASSERT_TRUE(ImmSetOpenStatus(hIMC, FALSE));
    Pump(); // WM_IME_NOTIFY IMN_SETOPENSTATUS, then WM_USER+4
    ASSERT_EQ(g_kPosted.size(), 1u);
    EXPECT_EQ(g_kPosted[0].message, UINT(WM_USER + 4));
    EXPECT_EQ(pkItem->m_ucValue, 0);
    CAppDataItem* pkRegistered = pkItem;
    // The registry outlives the test, so the item is taken out again. Remove wants the address of
    // a CAppDataItem pointer, hence the separate variable.
    EXPECT_TRUE(CAppDataRegistry::GetInstance()->Remove(&pkRegistered));
}

TEST_F(UIImeManagerTest, AHotKeyBoxShowsKeyNames)
{
    m_spBox->SetStyle(UIEditBox::STYLE_HOTKEY);
    const struct
    {
        UINT m_uiKey;
        const char* m_pcShown;
    } akCases[] = {{'A', "A"},  {VK_F12, "F12"},       {'0', "0"},      {186, ";"},
                   {220, "\\"}, {VK_PRIOR, "PAGE UP"}, {222, "PAGE UP"}}; // a key without a name changes nothing
    for (const auto& kCase : akCases)
    {
        // The manager takes the key even when it has no name to show.
        EXPECT_TRUE(Key(kCase.m_uiKey));
        EXPECT_STREQ(m_spBox->GetText(), kCase.m_pcShown) << kCase.m_uiKey;
    }
    EXPECT_TRUE(Char('q')); // characters are swallowed
    EXPECT_STREQ(m_spBox->GetText(), "PAGE UP");
}

TEST_F(UIImeManagerTest, InputStartsDisabledInTheRegionsOneToEight)
{
    CAppServiceRegion::GetInstance()->SetRegion(3);
    UIImeManager* pkIme = UIImeManager::GetInstance();
    // Called by hand because SetUp created the window before the region was set to 3, and the
    // start state is decided here.
    pkIme->OnWindowCreated(m_hWnd);
    EXPECT_TRUE(pkIme->IsInputDisabled());
    // Disabled input means that the window has no input context; EnableInput gives it one again.
    EXPECT_EQ(ImmGetContext(m_hWnd), nullptr);
    pkIme->EnableInput();
    EXPECT_NE(ImmGetContext(m_hWnd), nullptr);
    HWND hOwner = nullptr;
    RECT kRect = {};
    bool bShown = true;
    EXPECT_TRUE(detail::GetCaretState(hOwner, kRect, bShown));
}

TEST_F(UIImeManagerTest, ResultsLongerThanTheRoomAreRefusedAndNoContextIsHarmless)
{
    m_spBox->SetMaxLength(4);
    UIImeManager::GetInstance()->SetEditBox(m_spBox);
    Type("ab");
    // Two syllables would fit if counted as units, 2 + 2 = 4, but the room test counts them as 4
    // bytes. The result is refused as a whole, not cut.
    ASSERT_TRUE(detail::ImmScriptCommit(m_hWnd, u"\uAC00\uAC01"));
    Pump();
    EXPECT_STREQ(m_spBox->GetText(), "ab"); // 2 units + 4 bytes + 1 exceed 4
    detail::SetImmScript(detail::ImmScript::NoContext);
    // Without a context there is no composition text to read; the message is still reported as
    // handled and the text stays as it was.
    EXPECT_TRUE(UIImeManager::GetInstance()->HandleMessage(m_hWnd, WM_IME_COMPOSITION, 0, GCS_COMPSTR));
    EXPECT_STREQ(m_spBox->GetText(), "ab");
}
