// The UI commands against the real UI: objects found by name and id in the UI manager's layers.
#include "UIManagerCommandTarget.h"
#include "CAppUIManager.h"
#include "CmdUIForm.h"
#include "CmdUITarget.h"
#include "TestFolder.h"
#include "UIButtonMenuManager.h"
#include "UICalculator.h"
#include "UIFocusManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UILayer.h"
#include "UIMouseOverManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
// A control that counts its scroll calls.
class ScrolledControl : public UIObjectBase
{
public:
    void ScrollUp() override { m_iUp++; }
    void ScrollDown() override { m_iDown++; }
    void SetScrollPos(double dPosition) override { m_dPosition = dPosition; }

    int m_iUp = 0;
    int m_iDown = 0;
    // Starts at a value the test does not send, so a call that never arrives is noticed.
    double m_dPosition = -1.0;
};

// Runs a command the way a caller would: the argument has to be set before Execute. Null stands
// for a command that is given none.
template <class T> void RunCommand(const char* pcArgument)
{
    T kCommand;
    kCommand.SetArgument(pcArgument);
    kCommand.Execute();
}
} // namespace

class UIManagerCommandTargetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UIObjectBase::SetScreenSize(1024, 768);
        // RunCommand builds commands without naming a target, so they can only reach this one
        // through the static setting.
        UICommandTarget::Set(&m_kTarget);
    }
    void TearDown() override
    {
        // The target is a member of the fixture and dies with it; left set, the static pointer
        // would dangle into the next test.
        UICommandTarget::Set(nullptr);
        // Forms and registered ids live in singletons, so without this one test's "UID_BAG" would
        // still be there in the next.
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        UIObjectBase::SetScreenSize(0, 0);
    }
    // Registers the name and gives the form its id before adding it, so that commands can find it
    // by either. The tests never delete the form after handing it to the UI manager.
    static UIForm* AddForm(std::int32_t iLayer, const char* pcUID)
    {
        UIForm* pkForm = new UIForm;
        pkForm->SetID(UIIDRegistry::GetInstance()->RegisterID(pcUID));
        CAppUIManager::GetInstance()->AddForm(iLayer, pkForm);
        return pkForm;
    }

    UIManagerCommandTarget m_kTarget;
};

TEST_F(UIManagerCommandTargetTest, CommandsReachTheManagersObjects)
{
    UIForm* pkBag = AddForm(2, "UID_BAG");
    UIForm* pkMap = AddForm(2, "UID_MAP");
    ScrolledControl* pkList = new ScrolledControl;
    pkList->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_BAG_LIST"));
    // The list is a child of the bag and is in no layer itself, so the scroll commands below must
    // find it inside the form.
    pkBag->AddChildNode(pkList);

    RunCommand<CmdUIHide>("UID_BAG");
    EXPECT_FALSE(pkBag->IsShow());
    // Passes the id as decimal digits instead of the name, so that both ways of naming an object
    // are covered.
    RunCommand<CmdUIShow>(std::to_string(pkBag->GetID()).c_str());
    EXPECT_TRUE(pkBag->IsShow());
    EXPECT_EQ(CAppUIManager::GetInstance()->GetLayer(2)->GetTop(), pkBag);
    RunCommand<CmdUISetFocus>("UID_MAP");
    EXPECT_EQ(CAppUIManager::GetInstance()->GetLayer(2)->GetTop(), pkMap);

    RunCommand<CmdUIScrollUp>("UID_BAG_LIST");
    RunCommand<CmdUIScrollDown>("UID_BAG_LIST");
    // Name and position share one argument, split at the comma. 0.25 is exact in binary, which
    // makes the plain equality check below sound.
    RunCommand<CmdUIScrollPosition>("UID_BAG_LIST,0.25");
    EXPECT_EQ(pkList->m_iUp, 1);
    EXPECT_EQ(pkList->m_iDown, 1);
    EXPECT_EQ(pkList->m_dPosition, 0.25);

    // The scroll commands have just found this object, so nullptr here comes from the class test
    // and not from a failed lookup.
    EXPECT_EQ(m_kTarget.FindForm("UID_BAG_LIST"), nullptr);
    EXPECT_EQ(m_kTarget.FindForm("UID_MAP"), pkMap);
    EXPECT_TRUE(m_kTarget.IsForm(pkMap));
    EXPECT_FALSE(m_kTarget.IsForm(pkList));
    m_kTarget.SetPopup(pkMap);
    EXPECT_EQ(CAppUIManager::GetInstance()->GetPopup(), pkMap);
}

TEST_F(UIManagerCommandTargetTest, HideCalculateClosesTheAmountDialogAndRestoresTheFocus)
{
    TestFolder kFolder;
    kFolder.WriteFile(
        "CommandTargetCalculator.xml",
        "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
        "<class name=\"UIForm\"><BaseInfo id=\"UID_CALCULATOR\" ltwh=\"300, 200, 200, 160\" /></class>\r\n");
    const std::string kLayout = kFolder.Path("CommandTargetCalculator.xml");
    UIForm* pkBag = AddForm(2, "UID_BAG");
    pkBag->SetFocusEnable(true);
    // The bag holds the focus before the dialog opens; the last focus check means something only
    // because of this.
    UIFocusManager::GetInstance()->SetFocus(pkBag);
    UICalculator* pkDialog = UICalculator::GetInstance();
    ASSERT_TRUE(pkDialog->LoadPath(kLayout.c_str()));
    pkDialog->Open("Amount", "", "", "", 0);
    ASSERT_TRUE(pkDialog->IsOpen());

    RunCommand<CmdHideCalculate>(nullptr);
    EXPECT_FALSE(pkDialog->IsOpen());
    EXPECT_EQ(CAppUIManager::GetInstance()->GetModalForm(), nullptr);
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsFocus(pkBag));
    // TearDown does not destroy this singleton itself, and the last step needs the dialog gone.
    UICalculator::DestroyInstance();
    // Without the dialog the command does nothing.
    RunCommand<CmdHideCalculate>(nullptr);
}

TEST_F(UIManagerCommandTargetTest, ButtonMenuExitHidesTheButtonMenuAndEndsItsModalState)
{
    UIForm* pkForm = new UIForm;
    UIButtonMenuManager::GetInstance()->BindForm(pkForm);
    // The third argument asks for a modal menu; the next check makes sure there is a modal state
    // for the command to end.
    ASSERT_TRUE(UIButtonMenuManager::GetInstance()->Show(10, 10, true));
    EXPECT_EQ(CAppUIManager::GetInstance()->GetModalForm(), pkForm);
    RunCommand<CmdUIButtonMenuExit>(nullptr);
    EXPECT_FALSE(pkForm->IsShow());
    EXPECT_EQ(CAppUIManager::GetInstance()->GetModalForm(), nullptr);
    // Being hidden is not enough: the form must also have left the menu layer.
    EXPECT_FALSE(CAppUIManager::GetInstance()->GetLayer(UIButtonMenuManager::MENU_LAYER)->Contains(pkForm));
    UIButtonMenuManager::DestroyInstance();
    // Without a button menu the command does nothing.
    RunCommand<CmdUIButtonMenuExit>(nullptr);
}
