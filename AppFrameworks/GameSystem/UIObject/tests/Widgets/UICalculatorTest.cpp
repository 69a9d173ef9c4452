/*
 * Drives the amount dialog as a player would, mostly by running its button commands by name, and
 * checks the text field, the posted commands, and the modal and focus state. The fixture writes
 * the layout to a scratch folder, and each test loads it through Dialog() before opening or
 * showing anything. Commands the dialog posts are collected by RecordingCommands, whose Run()
 * gives their arguments in order. The dialog is one shared instance, so it is destroyed after each
 * test.
 */
#include <string>
#include <vector>

#include "CAppUIManager.h"
#include "TestFolder.h"
#include "UICalculator.h"
#include "UICalculatorLayout.h"
#include "UIEditBox.h"
#include "UILayer.h"
#include "UIStaticText.h"
#include "UIWidgetTestSupport.h"

class UICalculatorTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        m_kFolder.WriteFile("Calculator.xml", UI_TEST_CALCULATOR_LAYOUT);
    }
    void TearDown() override
    {
        // Goes before the base teardown, and keeps one test's form and text from reaching the
        // next.
        UICalculator::DestroyInstance();
        UIWidgetTest::TearDown();
    }

    UICalculator* Dialog()
    {
        UICalculator* pkDialog = UICalculator::GetInstance();
        // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns
        // a value.
        EXPECT_TRUE(pkDialog->LoadPath(m_kFolder.Path("Calculator.xml").c_str()));
        return pkDialog;
    }

    // Runs a button command by name with the argument.
    static void Press(const char* pcName, const char* pcArgument = nullptr)
    {
        CAppCommandBase* pkCommand = CAppCommandManager::GetInstance()->CreateCommand(pcName);
        // A failure here leaves only Press, so the calling test carries on.
        ASSERT_NE(pkCommand, nullptr) << pcName;
        if (pcArgument != nullptr)
        {
            EXPECT_TRUE(pkCommand->SetArgument(pcArgument));
        }
        pkCommand->Execute();
        // The created command belongs to the caller, so it is deleted after it has run.
        delete pkCommand;
    }

    TestFolder m_kFolder;
};

TEST_F(UICalculatorTest, DigitsBackspaceAndOkPostTheAmountAndRestoreTheFocus)
{
    RecordingCommands kCommands({"CID_DROP_AMOUNT", "CID_DROP_CANCEL"});
    UICalculator* pkDialog = Dialog();
    NiRefPtr<UIForm> spGame = Form(0, 0, 200, 200, "UID_GAME_WINDOW");
    UITestControl* pkPrevious = Control(spGame, 0, 0, 20, 20);
    pkPrevious->SetFocusEnable(true);
    // Focus starts on a control outside the dialog, so that the last check can tell it was given
    // back.
    UIFocusManager::GetInstance()->SetFocus(pkPrevious);

    // After the title come the OK, cancel and "all" command names, then the mode.
    pkDialog->Open("How many?", "CID_DROP_AMOUNT", "CID_DROP_CANCEL", "", 7);
    EXPECT_TRUE(pkDialog->IsOpen());
    EXPECT_EQ(pkDialog->GetMode(), 7);
    EXPECT_STREQ(pkDialog->GetTitle()->GetText(), "How many?");
    EXPECT_STREQ(pkDialog->GetText(), "1");
    EXPECT_EQ(pkDialog->GetEditBox()->GetTextColor(), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(CAppUIManager::GetInstance()->GetModalForm(), pkDialog->GetForm());
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsFocus(pkDialog->GetEditBox()));

    // Digits are added to the opening "1" and don't replace it: "1", "12", "125"; backspace then
    // leaves "12".
    Press("CID_TEXLINKTOEDITBOX", "2");
    Press("CID_TEXLINKTOEDITBOX", "5");
    EXPECT_STREQ(pkDialog->GetText(), "125");
    Press("CID_EDITBOX_BACKSPACE");
    EXPECT_STREQ(pkDialog->GetText(), "12");
    Press("CID_CALCULATEOKBUTTON");
    // OK posts its command with the field's text as the argument.
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"12"}));
    EXPECT_FALSE(pkDialog->IsOpen());
    EXPECT_EQ(CAppUIManager::GetInstance()->GetModalForm(), nullptr);
    EXPECT_FALSE(CAppUIManager::GetInstance()->GetLayer(0)->Contains(pkDialog->GetForm()));
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsFocus(pkPrevious));
}

TEST_F(UICalculatorTest, ClearLimitAllAndCancel)
{
    RecordingCommands kCommands({"CID_DEPOSIT_ALL", "CID_DEPOSIT_CANCEL"});
    UICalculator* pkDialog = Dialog();
    pkDialog->Open("Deposit", "CID_NOT_REGISTERED", "", "", 0);
    Press("CID_EDITBOX_CLEAR");
    EXPECT_STREQ(pkDialog->GetText(), "");
    Press("CID_EDITBOX_BACKSPACE");
    EXPECT_STREQ(pkDialog->GetText(), "");
    // Twelve times nine digits offers 108 characters to an empty field, which stops at exactly
    // MAX_TEXT.
    for (int i = 0; i < 12; i++)
        pkDialog->AppendText("123456789");
    EXPECT_EQ(std::string(pkDialog->GetText()).size(), UICalculator::MAX_TEXT);
    // "all" without a command: 99.
    Press("CID_ALL_AMOUNT");
    EXPECT_STREQ(pkDialog->GetText(), "99");
    // An unregistered OK command posts nothing; the dialog still closes.
    Press("CID_CALCULATEOKBUTTON");
    EXPECT_TRUE(kCommands.Run().empty());
    EXPECT_FALSE(pkDialog->IsOpen());

    // Cancel without a name only closes; with one it posts it.
    pkDialog->Open("Deposit", "CID_NOT_REGISTERED", "", "", 0);
    Press("CID_CALCULATEMENU_CANCEL");
    EXPECT_FALSE(pkDialog->IsOpen());
    EXPECT_TRUE(kCommands.Run().empty());
    pkDialog->Open("Deposit", "CID_NOT_REGISTERED", "CID_DEPOSIT_CANCEL", "CID_DEPOSIT_ALL", 0);
    // With an "all" command named, the button posts it, leaves the "1" alone and keeps the dialog
    // open, unlike the "99" case above.
    Press("CID_ALL_AMOUNT");
    EXPECT_TRUE(pkDialog->IsOpen());
    EXPECT_STREQ(pkDialog->GetText(), "1");
    Press("CID_CALCULATEMENU_CANCEL");
    // Two entries, the "all" command and then the cancel command, both without an amount.
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"", ""}));
}

TEST_F(UICalculatorTest, DisableAllIsUndoneOnClose)
{
    RecordingCommands kCommands({});
    UICalculator* pkDialog = Dialog();
    UIObjectBase* pkAll = pkDialog->GetForm()->FindChildByUID("UID_ALL");
    ASSERT_NE(pkAll, nullptr);
    pkDialog->Open("Split", "", "", "", 0);
    pkDialog->DisableAll();
    EXPECT_TRUE(pkAll->IsDisable());
    // Closing must enable the button again, because the same form is used for the next opening.
    pkDialog->Close();
    EXPECT_FALSE(pkAll->IsDisable());

    // Shown without modal (the mail window's use), and a layout that is no form.
    EXPECT_TRUE(pkDialog->Show(false));
    EXPECT_EQ(CAppUIManager::GetInstance()->GetModalForm(), nullptr);
    // Shown again after an amount: "1" in the field, whose focus setting is left as it was.
    pkDialog->SetEditText("250");
    pkDialog->GetEditBox()->SetFocusEnable(false);
    // The second argument false leaves the edit box's focus setting alone; the default, used next,
    // turns it back on.
    EXPECT_TRUE(pkDialog->Show(false, false));
    EXPECT_STREQ(pkDialog->GetText(), "1");
    EXPECT_FALSE(pkDialog->GetEditBox()->IsFocusEnable());
    EXPECT_TRUE(pkDialog->Show(false));
    EXPECT_TRUE(pkDialog->GetEditBox()->IsFocusEnable());
    pkDialog->Close();
    m_kFolder.WriteFile("Text.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<class name=\"UIStaticText\">"
                                    "<BaseInfo ltwh=\"0, 0, 10, 10\" /><TextInfo data=\"x\" /></class>\r\n");
    // The root element is a static text, so the load fails, and Show fails after it although a
    // form was loaded earlier.
    EXPECT_FALSE(pkDialog->LoadPath(m_kFolder.Path("Text.xml").c_str()));
    EXPECT_FALSE(pkDialog->Show(true));
    // With no form to show, Open and Close must still run through and leave the dialog closed.
    pkDialog->Open("Nothing", "", "", "", 0);
    pkDialog->Close();
    EXPECT_FALSE(pkDialog->IsOpen());
}
