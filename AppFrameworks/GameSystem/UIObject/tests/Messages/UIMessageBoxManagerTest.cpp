/*
 * Checks how message boxes are opened from templates, placed, numbered, answered by key or
 * count-down, and closed again. The fixture supplies a string table, a template form built in code
 * and a working close command that logs its run in the same list as the recording commands, so the
 * order of a button's links can be compared. A key press or an expired count-down fires a button,
 * the button's links run in order, and the close link calls back into the manager, which removes
 * the box. Boxes are therefore gone after their close link, and what a test needs from them has to
 * be read earlier.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "CAppPathManager.h"
#include "CAppScreenSettings.h"
#include "CAppStringTable.h"
#include "TestFolder.h"
#include "UIButton.h"
#include "UIEditBox.h"
#include "UIEditMessageBox.h"
#include "UIImeManager.h"
#include "UILayer.h"
#include "UIMessageBox.h"
#include "UIMessageBoxLayout.h"
#include "UIMessageBoxManager.h"
#include "UIStaticText.h"
#include "UITextBox.h"
#include "UIWidgetTestSupport.h"

namespace
{
// The close command of the boxes: closes the box whose id is its argument.
class CmdCloseBox : public CAppCommandBase
{
    AppDeclareCommand(CmdCloseBox, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        // A link without an argument leaves -1, since atoi must not be given a null pointer.
        m_iID = pcArgument != nullptr ? std::atoi(pcArgument) : -1;
        return true;
    }
    std::int32_t Execute() override
    {
        // Logged before closing, in the list the recording commands also use, so that tests see
        // the close in its place among the caller's links.
        RecordedRuns().push_back("close " + std::to_string(m_iID));
        UIMessageBoxManager::GetInstance()->CloseMessageBox(m_iID);
        return 1;
    }

private:
    std::int32_t m_iID = -1;
};
} // namespace

class UIMessageBoxManagerTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        std::vector<std::uint8_t> kImage;
        // The boxes look these texts up by key: OK is a button caption, the other two are
        // count-down lines. &<m> and &<s> stand for the minutes and seconds, so 14 seconds left
        // reads "14 s".
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tOK\tOkay\r\n"
                                                    "2\tNORMAL\tREMAINTIME\t&<s> s\ts=%d\r\n"
                                                    "3\tNORMAL\tREMAINTIMEMINSEC\t&<m> min &<s> s\tm=%d s=%d\r\n",
                                                    kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        m_pkCommands = new RecordingCommands({"CID_REFUSE", "CID_CONFIRM"});
        // The boxes' own close links run this command; without it an answered box would stay open.
        CAppCommandManager::GetInstance()->Register("CID_UICLOSEMESSAGEBOX", new CmdCloseBox);
        // The null second argument leaves the edit variant without a template until a test sets
        // one.
        UIMessageBoxManager::GetInstance()->SetTemplates(Template(true), nullptr);
    }
    void TearDown() override
    {
        // The boxes go first, while the commands their buttons link to and the string table still
        // exist.
        UIMessageBoxManager::DestroyInstance();
        delete m_pkCommands;
        CAppStringTable::DestroyInstance();
        // Placing a box makes the screen settings; later tests of other classes would read their screen size.
        CAppScreenSettings::DestroyInstance();
        UIWidgetTest::TearDown();
    }

    // A 200 x 100 box form with the five controls (without the count-down text when bComplete is false).
    NiRefPtr<UIForm> Template(bool bComplete)
    {
        NiRefPtr<UIForm> spForm = Form(0, 0, 200, 100);
        const auto Text = [&](const char* pcUID, std::int16_t sY)
        {
            NiRefPtr<UIStaticText> spText = new UIStaticText;
            spText->SetID(ID(pcUID));
            UIRect kRect;
            kRect.Set(10, sY, 180, 16);
            spText->SetRect(kRect);
            spText->SetFont(TestFace(), 10);
            spForm->AddChildNode(spText);
        };
        Text(UIMessageBox::TITLE_NAME, 0);
        if (bComplete)
            Text(UIMessageBox::COUNTDOWN_NAME, 60);
        NiRefPtr<UITextBox> spBody = new UITextBox;
        spBody->SetID(ID(UIMessageBox::TEXT_NAME));
        UIRect kRect;
        kRect.Set(10, 20, 180, 40);
        spBody->SetRect(kRect);
        spBody->SetFontName(TestFace());
        spBody->SetFontSize(10);
        // The name and size have to be set before this call, which loads the font from them.
        spBody->LoadFont();
        spForm->AddChildNode(spBody);
        for (const char* pcUID : {UIMessageBox::OK_NAME, UIMessageBox::CANCEL_NAME})
        {
            NiRefPtr<UIButton> spButton = new UIButton;
            spButton->SetID(ID(pcUID));
            // This compares pointers, not characters; it works because the loop takes its values
            // from the same constants. The buttons cover 20 to 80 and 110 to 170 of the 200
            // pixels.
            kRect.Set(pcUID == UIMessageBox::OK_NAME ? 20 : 110, 76, 60, 20);
            spButton->SetRect(kRect);
            NiRefPtr<UIStaticText> spCaption = new UIStaticText;
            spCaption->SetFont(TestFace(), 10);
            // A caption that is not in the string table, so a test can tell whether a box replaced
            // it ("Okay") or left it as the template had it.
            spCaption->SetText("Layout", true);
            spButton->SetCaption(spCaption);
            spForm->AddChildNode(spButton);
        }
        return spForm;
    }

    static UILayer* Layer0() { return CAppUIManager::GetInstance()->GetLayer(0); }

    // Owned by the fixture and deleted in TearDown.
    RecordingCommands* m_pkCommands = nullptr;
};

TEST_F(UIMessageBoxManagerTest, OpeningPlacesAndRefusesDuplicates)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    UIMessageBox* pkFirst = pkBoxes->ShowMessageBox(" ", "centred", 1, 1, false);
    ASSERT_NE(pkFirst, nullptr);
    // The same title and text are already open, so the second request gives null and adds no form
    // to the layer.
    EXPECT_EQ(pkBoxes->ShowMessageBox(" ", "centred", 1, 1, false), nullptr);
    EXPECT_EQ(Layer0()->GetFormCount(), 1u);
    UIMessageBox* pkTop = pkBoxes->ShowMessageBox(" ", "at the top", 1, 0, false);
    UIMessageBox* pkSecond = pkBoxes->ShowMessageBox(" ", "second", 1, 1, false);
    UIMessageBox* pkThird = pkBoxes->ShowMessageBox(" ", "third", 1, 1, true);
    ASSERT_NE(pkThird, nullptr);
    // 1024 x 768 screen: (412, 334), then 10 further right and down per centred box; the top box is apart.
    EXPECT_EQ(pkFirst->GetForm()->GetPos(), UIPoint(412, 334));
    // The offset counts centred boxes only: the box at the top opened between the first and the
    // second, yet the second moves by a single step. The base is (1024 - 200) / 2 = 412 and (768 -
    // 100) / 2 = 334.
    EXPECT_EQ(pkSecond->GetForm()->GetPos(), UIPoint(422, 344));
    EXPECT_EQ(pkThird->GetForm()->GetPos(), UIPoint(432, 354));
    EXPECT_EQ(pkTop->GetForm()->GetPos(), UIPoint(412, 100));
    // Only the third box was opened with true as its last argument, which makes it modal.
    EXPECT_EQ(CAppUIManager::GetInstance()->GetModalForm(), pkThird->GetForm().Get());
    EXPECT_EQ(pkBoxes->GetCount(), 4);

    // Ids stay apart: after the first closes, a new box does not take an id still open.
    pkBoxes->CloseMessageBox(pkFirst->GetID());
    // An id that is not open is ignored: the count below drops by one, not two.
    pkBoxes->CloseMessageBox(99);
    EXPECT_EQ(pkBoxes->GetCount(), 3);
    UIMessageBox* pkNew = pkBoxes->ShowMessageBox(" ", "new", 1, 0, false);
    ASSERT_NE(pkNew, nullptr);
    for (std::int32_t iID : {pkTop->GetID(), pkSecond->GetID(), pkThird->GetID()})
        EXPECT_NE(pkNew->GetID(), iID);
    // A caller's id that is open replaces that box.
    const std::int32_t iSecond = pkSecond->GetID();
    // The contents equal those of the box being replaced. The old box has to be gone before
    // duplicates are looked for, or this call would be refused.
    UIMessageBox* pkMine = pkBoxes->ShowMessageBoxWithID(iSecond, " ", "second", 1, 1, false);
    ASSERT_NE(pkMine, nullptr);
    EXPECT_EQ(pkBoxes->GetMessageBox(iSecond), pkMine);
    // Still four: the top one, the third, the new one and the replacement.
    EXPECT_EQ(pkBoxes->GetCount(), 4);
    EXPECT_EQ(Layer0()->GetFormCount(), 4u);

    // A template without one of the controls opens nothing.
    pkBoxes->SetTemplates(Template(false), nullptr);
    EXPECT_EQ(pkBoxes->ShowMessageBox(" ", "incomplete", 1, 0, false), nullptr);
    pkBoxes->CloseAll();
    EXPECT_EQ(pkBoxes->GetCount(), 0);
    EXPECT_EQ(Layer0()->GetFormCount(), 0u);
    // Closing the boxes must also release the modal form, or the UI would stay tied to a box that
    // no longer exists.
    EXPECT_EQ(CAppUIManager::GetInstance()->GetModalForm(), nullptr);
}

TEST_F(UIMessageBoxManagerTest, KindsAndKeys)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    for (std::int32_t iKey : {VK_RETURN, VK_ESCAPE})
    {
        // The third argument is the kind, the fourth the placement (1 centred, 0 at the top).
        UIMessageBox* pkBox = pkBoxes->ShowMessageBox(" ", "kind 0", 0, 0, false);
        ASSERT_NE(pkBox, nullptr);
        // Kind 0 has a single button, the right one, so Enter and Escape both end up there.
        EXPECT_FALSE(pkBox->m_pkLeftButton->IsShow());
        EXPECT_STREQ(pkBox->m_pkRightButton->GetText(), "Okay");
        // A key that is neither Enter nor Escape is left for others to handle.
        EXPECT_FALSE(pkBoxes->OnKeyDown('A'));
        // Through the UI manager's key routing.
        EXPECT_TRUE(CAppUIManager::GetInstance()->WndProc(nullptr, WM_KEYDOWN, static_cast<WPARAM>(iKey), 0));
        const std::string kClose = "close " + std::to_string(pkBox->GetID());
        // Run hands over the log and empties it: the second pass expects its own close and nothing
        // from the first.
        EXPECT_EQ(m_pkCommands->Run(), std::vector<std::string>{kClose}) << iKey;
        EXPECT_EQ(pkBoxes->GetCount(), 0) << iKey;
    }

    // Kind 3: no buttons, no close links; the keys fire nothing.
    UIMessageBox* pkSilent = pkBoxes->ShowMessageBox(" ", "kind 3", 3, 0, false);
    ASSERT_NE(pkSilent, nullptr);
    EXPECT_FALSE(pkSilent->m_pkRightButton->IsShow());
    // The keys are still consumed, so they do not reach whatever lies behind the box.
    EXPECT_TRUE(pkBoxes->OnKeyDown(VK_RETURN));
    EXPECT_TRUE(pkBoxes->OnKeyDown(VK_ESCAPE));
    EXPECT_TRUE(m_pkCommands->Run().empty());
    EXPECT_EQ(pkBoxes->GetCount(), 1);

    // Kind 1: the caller's link follows the close link; a hidden box ignores the keys.
    UIMessageBox* pkAsk = pkBoxes->ShowMessageBox(" ", "kind 1", 1, 0, false);
    ASSERT_NE(pkAsk, nullptr);
    EXPECT_STREQ(pkAsk->m_pkLeftButton->GetText(), "Layout");
    // Added after the box was opened, so it comes behind the close link the box already gave the
    // button. The recording command logs its argument, here "yes".
    pkAsk->m_pkLeftButton->AddCommandLink(m_pkCommands->ID("CID_CONFIRM"), "yes");
    pkAsk->SetShow(false);
    // The silent box is still open and would have consumed the key, as seen above. The false
    // result shows that only the newest box is asked, even when it is hidden.
    EXPECT_FALSE(pkBoxes->OnKeyDown(VK_RETURN));
    pkAsk->SetShow(true);
    // The box goes with the close link: its id is read before the links run.
    const std::string kClose = "close " + std::to_string(pkAsk->GetID());
    // With two buttons Enter fires the left one, which carries the "yes" link.
    EXPECT_TRUE(pkBoxes->OnKeyDown(VK_RETURN));
    EXPECT_EQ(m_pkCommands->Run(), (std::vector<std::string>{kClose, "yes"}));
}

TEST_F(UIMessageBoxManagerTest, CountDownsFireOnce)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    UIMessageBox* pkBox = pkBoxes->ShowMessageBox(" ", "wait", 1, 0, false);
    ASSERT_NE(pkBox, nullptr);
    // The link sits on the right button, the one an expired count-down fires.
    pkBox->m_pkRightButton->AddCommandLink(m_pkCommands->ID("CID_REFUSE"), "no");
    pkBox->SetCountDown(true, 20.0f);
    CAppUIManager::GetInstance()->Update(0.0f, 5.5f);
    // 20 - 5.5 leaves 14.5 s, shown rounded down.
    EXPECT_STREQ(pkBox->m_pkCountDown->GetText(), "14 s");
    // 14.5 s falls to 9.5, 4.5 and then below 0 in the third update; the last two must not fire
    // the button again.
    for (int i = 0; i < 5; i++)
        pkBoxes->Update(5.0f);
    EXPECT_EQ(pkBox->GetCountDownTotal(), 0.0f);
    const std::string kClose = "close " + std::to_string(pkBox->GetID()); // the box goes with its close link
    EXPECT_EQ(m_pkCommands->Run(), (std::vector<std::string>{kClose, "no"}));
    EXPECT_EQ(pkBoxes->GetCount(), 0);

    UIMessageBox* pkLong = pkBoxes->ShowMessageBox(" ", "long", 1, 0, false);
    ASSERT_NE(pkLong, nullptr);
    // Switches the line to the text with minutes and seconds.
    pkLong->m_bMinSec = true;
    pkLong->SetCountDown(false, 125.5f);
    // False while time is left: 125.25 s, which is 2 minutes and 5 whole seconds.
    EXPECT_FALSE(pkLong->Update(0.25f));
    EXPECT_STREQ(pkLong->m_pkCountDown->GetText(), "2 min 5 s");
}

TEST_F(UIMessageBoxManagerTest, TheEditVariantTakesATypedAnswerWithTheCallersLinksFirst)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    EXPECT_EQ(pkBoxes->ShowEditMessageBox("note?", 1, 1, false), nullptr); // no template yet

    NiRefPtr<UIForm> spForm = Form(0, 0, 200, 100);
    NiRefPtr<UITextBox> spQuestion = new UITextBox;
    spQuestion->SetID(ID(UIEditMessageBox::QUESTION_NAME));
    UIRect kRect;
    kRect.Set(10, 10, 180, 20);
    spQuestion->SetRect(kRect);
    spQuestion->SetFontName(TestFace());
    spQuestion->SetFontSize(10);
    spQuestion->LoadFont();
    spForm->AddChildNode(spQuestion);
    NiRefPtr<UIEditBox> spEdit = new UIEditBox;
    spEdit->SetID(ID(UIEditMessageBox::EDIT_NAME));
    kRect.Set(10, 40, 180, 16);
    spEdit->SetRect(kRect);
    spEdit->SetFont(TestFace(), 10);
    spForm->AddChildNode(spEdit);
    NiRefPtr<UIButton> spRecord = new UIButton;
    spRecord->SetID(ID(UIEditMessageBox::RECORD_NAME));
    spForm->AddChildNode(spRecord);
    // Without the cancel button the template opens nothing.
    pkBoxes->SetTemplates(Template(true), spForm);
    EXPECT_EQ(pkBoxes->ShowEditMessageBox("note?", 1, 1, false), nullptr);
    NiRefPtr<UIButton> spCancel = new UIButton;
    spCancel->SetID(ID(UIEditMessageBox::CANCEL_BUTTON_NAME));
    // The manager holds this same form and checks it when a box is opened, so adding the button
    // now is enough; the templates are not set again.
    spForm->AddChildNode(spCancel);

    UIEditMessageBox* pkBox = pkBoxes->ShowEditMessageBox("note?", 1, 1, false);
    ASSERT_NE(pkBox, nullptr);
    EXPECT_STREQ(pkBox->GetText().GetText(), "note?");
    // Opening the box focuses its edit box and attaches it to the IME manager, so the character
    // sent below arrives there without a click.
    EXPECT_EQ(UIFocusManager::GetInstance()->GetFocus(), pkBox->GetEditBox());
    EXPECT_TRUE(UIImeManager::GetInstance()->IsAttached(pkBox->GetEditBox()));
    pkBox->SetEditText("hello");
    // The typed character lands behind the text just set, so SetEditText leaves the caret at the
    // end.
    UIImeManager::GetInstance()->HandleMessage(nullptr, WM_CHAR, '!', 1);
    EXPECT_STREQ(pkBox->GetEditText().GetText(), "hello!");
    // No count-down was set, so half a minute passes without the box expiring.
    EXPECT_FALSE(pkBox->Update(30.0f));

    pkBox->m_pkLeftButton->AddCommandLink(m_pkCommands->ID("CID_CONFIRM"), "ok");
    // The close links are added here, so the caller's link must be on the button already. That
    // gives the reverse order to the plain box: the answer can be read before the box is gone.
    pkBox->SetupButtons();
    // Copied now, because Enter closes the box.
    const std::int32_t iID = pkBox->GetID();
    EXPECT_TRUE(pkBoxes->OnKeyDown(VK_RETURN));
    EXPECT_EQ(m_pkCommands->Run(), (std::vector<std::string>{"ok", "close " + std::to_string(iID)}));
    EXPECT_EQ(pkBoxes->GetMessageBox(iID), nullptr);
    // The focus manager outlives the closed box, so the focus is dropped before the fixture is
    // taken down.
    UIFocusManager::GetInstance()->SetFocus(nullptr);
}

TEST_F(UIMessageBoxManagerTest, TemplatesComeFromTheLayoutNamedInTheSettings)
{
    TestFolder kFolder;
    kFolder.WriteFile("Setting/SystemUISetting.ini", "[UI_MESSAGEBOX]\r\nFILE_NAME=MessageBox.xml\r\n");
    kFolder.WriteFile("UI/MessageBox.xml", UI_TEST_MESSAGE_BOX_LAYOUT);
    CAppPathManager::Create();
    std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s/Setting/",
                  kFolder.Root().c_str());
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/UI/", kFolder.Root().c_str());
    // SetUp already made an instance with the template built in code. The layout is read when an
    // instance is created, so a new one is needed after the paths are set.
    UIMessageBoxManager::DestroyInstance();

    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    // Gone before the first box is opened: the template must have been loaded completely by
    // GetInstance.
    CAppPathManager::Destroy();
    ASSERT_NE(pkBoxes->GetMessageBoxTemplate(), nullptr);
    EXPECT_EQ(pkBoxes->GetMessageBoxTemplate()->GetID(), ID("UID_MESSAGEBOX"));
    UIMessageBox* pkBox = pkBoxes->ShowMessageBox("Notice", "Read from the layout", 0, 1, false);
    ASSERT_NE(pkBox, nullptr);
    EXPECT_STREQ(pkBox->GetText().GetText(), "Read from the layout");
    // The same place as a 200 x 100 box, so the size used for centring comes from the layout.
    EXPECT_EQ(pkBox->GetForm()->GetPos(), UIPoint(412, 334));
}
