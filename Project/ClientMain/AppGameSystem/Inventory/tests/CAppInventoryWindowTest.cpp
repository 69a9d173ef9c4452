// The inventory's view windows bound from the demo layout: page tabs, the icon arrays' usable cells in both open
// modes, the two panels of the first view, the inventory toggle, the saved layout's views and mode buttons, and
// the places beside the service windows.
#include "CAppInventorySystem.h"
#include "TestPaths.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppIniUtil.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppShipStatusWindow.h"
#include "CAppUIManager.h"
#include "UICheckButton.h"
#include "UIIconArray.h"
#include "UIIconTestSupport.h"
#include "UIListControl.h"
#include "UIManagersTeardown.h"
#include "winuser.h"

namespace
{
// A command that keeps its argument; it stands for the UI toggles the inventory posts.
class PostedCommand : public CAppCommandBase
{
    AppDeclareCommand(PostedCommand, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        // A null argument is kept as empty text, since a std::string can't be assigned from a null
        // pointer.
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kArgument.c_str(); }
    std::int32_t Execute() override { return 0; }

    std::string m_kArgument;
};

// Loads the demo layout and binds the inventory to it. The managers, the registries, the command
// queue and the inventory are singletons, so each test builds them anew and removes them
// afterwards. Posted commands stay in the queue without being run, and the tests read them with
// TakePosted.
class InventoryWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string kFolderPath = TestPath("TALUVESTA_DEMO_UI", "source:data/UI");
        const char* pcFolder = kFolderPath.c_str();
        // The places expected in the service window tests are computed from this size.
        UIObjectBase::SetScreenSize(1024, 768);
        CreateDataRegistries();
        CAppCommandManager::Create();
        // Recording commands take the place of the real ones, so a post can be seen by its
        // argument and has no effect of its own.
        RegisterCommand("CID_UITOGGLEVISIBLE", new PostedCommand);
        RegisterCommand("CID_UITOGGLEINVENTORY", new PostedCommand);
        RegisterCommand("CID_CURCOMMERCEINVEN", new PostedCommand);
        m_pkInven = CAppInventorySystem::GetInstance();
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((std::string(pcFolder) + "/CharInven.xml").c_str(), 2));
        ASSERT_TRUE(
            CAppUIManager::GetInstance()->LoadLayout((std::string(pcFolder) + "/SelectShipPopup.xml").c_str(), 2));
        // Binds the view windows, tabs and icon arrays from the loaded layouts, so it has to
        // follow both LoadLayout calls.
        m_pkInven->InitWindow();
    }
    // The inventory goes first, while the windows and registry items it is bound to still exist.
    // Clear drops the commands a test left behind before the queue itself goes. The registries go
    // last, because UI objects such as the tabs' check buttons work on their items.
    void TearDown() override
    {
        CAppInventorySystem::DestroyInstance();
        CAppCommandQueue::GetInstance()->Clear();
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        if (!m_kFolder.empty())
            std::filesystem::remove_all(m_kFolder);
        DestroyUIManagers();
        DestroyDataRegistries();
    }
    static UIObjectBase* Find(const char* pcName) { return CAppUIManager::GetInstance()->FindObject(pcName); }
    // An object that isn't found counts as not shown, so a false result alone doesn't prove that
    // the name exists.
    static bool Shown(const char* pcName)
    {
        UIObjectBase* pkObject = Find(pcName);
        return pkObject && pkObject->IsShow();
    }
    // The enabled cells of an icon array, as a count from cell 0 (the first disabled cell ends it).
    static int EnabledCells(const UIIconArray* pkArray)
    {
        int iCount = 0;
        // The bound is tested first, so IsSlotEnabled isn't asked past the view's last cell. The
        // loop after it checks that no enabled cell follows the first disabled one; without that,
        // the returned count wouldn't describe the whole array.
        while (iCount < CAppInventorySystem::VIEW_SLOT_CNT && pkArray->IsSlotEnabled(static_cast<uint32_t>(iCount)))
            ++iCount;
        for (int i = iCount; i < CAppInventorySystem::VIEW_SLOT_CNT; ++i)
            EXPECT_FALSE(pkArray->IsSlotEnabled(static_cast<uint32_t>(i))) << i;
        return iCount;
    }
    // The player clicks a page tab: its check button writes the view's check item.
    static void ClickTab(int iView, bool bChecked)
    {
        // Views count from 0 and the check items from 1: view 1 is DID_INVENUICHECKBTN2.
        const std::string kName = "DID_INVENUICHECKBTN" + std::to_string(iView + 1);
        CAppDataRegistry::GetInstance()->Find(kName.c_str())->SetBoolValue(bChecked);
    }

    // The arguments of the commands posted to lane 0 since the last call (taken out unrun).
    static std::vector<std::string> TakePosted()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        // The queue is handed out as const, but taking commands out needs write access. The write
        // index picks the queue that new commands go into.
        auto& kLane = const_cast<NiTQueue<CAppCommandBase*>&>(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0));
        std::vector<std::string> kPosted;
        // A null from Remove means the lane is empty and ends the loop. A removed command belongs
        // to this function: its text is copied first, then the command is deleted without Execute.
        while (CAppCommandBase* pkCommand = kLane.Remove())
        {
            kPosted.push_back(pkCommand->GetArgument());
            delete pkCommand;
        }
        return kPosted;
    }
    // A file of the test's own folder.
    std::string TestFile(const char* pcName)
    {
        // The folder is made on first use, and an empty m_kFolder tells TearDown that there is
        // nothing to remove. The fixture's address in the name keeps fixtures alive at the same
        // time in one process apart.
        if (m_kFolder.empty())
        {
            m_kFolder = std::filesystem::temp_directory_path() /
                        ("inventory-window-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
            std::filesystem::create_directories(m_kFolder);
        }
        return (m_kFolder / pcName).string();
    }
    // Gives the top left corner on the screen. An object that isn't found gives -999, -999, which
    // matches no expected place.
    static UIPoint Place(const char* pcName)
    {
        UIObjectBase* pkObject = Find(pcName);
        return pkObject ? UIPoint(pkObject->GetScreenRect().m_sLeft, pkObject->GetScreenRect().m_sTop)
                        : UIPoint(-999, -999);
    }

    CAppInventorySystem* m_pkInven = nullptr;
    std::filesystem::path m_kFolder;
};

using Texts = std::vector<std::string>;

TEST_F(InventoryWindowTest, TheDemoLayoutBindsViewsTabsAndArraysHidden)
{
    for (int i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
    {
        ASSERT_NE(m_pkInven->GetViewWindow(i), nullptr) << i;
        ASSERT_NE(m_pkInven->GetIconArray(i), nullptr) << i;
        EXPECT_FALSE(m_pkInven->GetViewWindow(i)->IsShow()) << i;
        EXPECT_EQ(m_pkInven->GetIconArray(i)->GetSlotCount(), 24u) << i;
    }
    // Only the open view's tab shows; the first page's cells are all usable.
    EXPECT_TRUE(Shown("UID_CHARINVEN1_CREATE_BT"));
    EXPECT_FALSE(Shown("UID_CHARINVEN2_CREATE_BT"));
    EXPECT_EQ(EnabledCells(m_pkInven->GetIconArray(0)), 24);
    m_pkInven->OpenNextView();
    EXPECT_TRUE(Shown("UID_CHARINVEN2_CREATE_BT"));
    EXPECT_FALSE(m_pkInven->GetViewWindow(1)->IsShow()) << "one window: the view is a page";
}

// The goods list keeps its layout's command, but a left press on a row only selects it; the right button still
// runs the command.
TEST_F(InventoryWindowTest, ALeftPressOnAGoodsRowOnlySelectsIt)
{
    auto* pkList = NiCastTo<UIListControl>(Find("UID_COMMERCEITEMLIST"));
    ASSERT_NE(pkList, nullptr);
    EXPECT_FALSE(pkList->HasRowClickLinks());
    m_pkInven->ToggleWindow();
    // Brings the list's rectangles up to date before the press is computed from them.
    pkList->UpdateRect();
    const UIRect* pkRow = pkList->GetRowRect(1);
    ASSERT_NE(pkRow, nullptr);
    const UIRect& kList = pkList->GetScreenRect();
    // Row rectangles are relative to the list, so its screen corner is added; 4 more in each
    // direction puts the press inside the row and off its edge.
    const LPARAM lRow = MAKELPARAM(kList.m_sLeft + pkRow->m_sLeft + 4, kList.m_sTop + pkRow->m_sTop + 4);
    // Empties the lane, so that whatever is found after the press was posted by it.
    TakePosted();
    pkList->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lRow);
    EXPECT_EQ(pkList->GetSelectedIndex(), 1);
    EXPECT_TRUE(TakePosted().empty());
    pkList->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, lRow);
    EXPECT_EQ(TakePosted().size(), 1u) << "the goods list's command";
}

// The goods list control follows a new slot count at once: its rows show that many goods rows.
TEST_F(InventoryWindowTest, TheGoodsListFollowsANewSlotCountAtOnce)
{
    auto* pkList = NiCastTo<UIListControl>(Find("UID_COMMERCEITEMLIST"));
    ASSERT_NE(pkList, nullptr);
    // Two slots give rows 0 and 1, so the bottom index is the count minus one. No update call
    // stands between the change and the check.
    m_pkInven->SetGoodsSlotCount(2);
    EXPECT_EQ(pkList->GetTopIndex(), 0);
    EXPECT_EQ(pkList->GetBottomIndex(), 1);
    m_pkInven->SetGoodsSlotCount(1);
    EXPECT_EQ(pkList->GetBottomIndex(), 0);
}

TEST_F(InventoryWindowTest, OneWindowPagesFollowTheTabsAndTheSlotCount)
{
    m_pkInven->OpenNextView();
    // 30 slots make a full first page and 6 cells on the second. The array of view 0 shows both
    // pages by moving its start index, from 0 to 24 for page 1.
    m_pkInven->SetBagSlotCount(30);
    UIIconArray* pkFirst = m_pkInven->GetIconArray(0);
    EXPECT_EQ(EnabledCells(pkFirst), 24);
    ClickTab(1, true);
    EXPECT_EQ(m_pkInven->GetCurrentPage(), 1);
    EXPECT_EQ(pkFirst->GetStartIndex(), 24);
    EXPECT_EQ(EnabledCells(pkFirst), 6);
    EXPECT_FALSE(m_pkInven->IsViewChecked(0)) << "the old page's tab goes off";
    // Unchecking the current page's tab keeps the page.
    ClickTab(1, false);
    EXPECT_EQ(m_pkInven->GetCurrentPage(), 1);
    EXPECT_TRUE(m_pkInven->IsViewChecked(1));
    ClickTab(0, true);
    EXPECT_EQ(pkFirst->GetStartIndex(), 0);
    EXPECT_EQ(EnabledCells(pkFirst), 24);
}

TEST_F(InventoryWindowTest, ViewWindowModeShowsTheCheckedViewsAndSpreadsTheCells)
{
    for (int i = 0; i < 2; ++i)
        m_pkInven->OpenNextView();
    // 49 = 24 + 24 + 1, so the third view gets a single cell and the fourth none.
    m_pkInven->SetBagSlotCount(49);
    m_pkInven->ToggleOpenMode(); // the saved flags: only the first view was open
    ASSERT_EQ(m_pkInven->GetOpenMode(), 1);
    EXPECT_TRUE(m_pkInven->GetViewWindow(0)->IsShow());
    EXPECT_FALSE(m_pkInven->GetViewWindow(1)->IsShow());
    // In this mode the tabs work independently: checking one opens its window and leaves the
    // others open.
    ClickTab(1, true);
    ClickTab(2, true);
    EXPECT_TRUE(m_pkInven->GetViewWindow(1)->IsShow());
    EXPECT_TRUE(m_pkInven->GetViewWindow(2)->IsShow());
    EXPECT_EQ(m_pkInven->GetIconArray(1)->GetStartIndex(), 24);
    EXPECT_EQ(m_pkInven->GetIconArray(2)->GetStartIndex(), 48);
    EXPECT_EQ(EnabledCells(m_pkInven->GetIconArray(0)), 24);
    EXPECT_EQ(EnabledCells(m_pkInven->GetIconArray(1)), 24);
    EXPECT_EQ(EnabledCells(m_pkInven->GetIconArray(2)), 1);
    EXPECT_EQ(EnabledCells(m_pkInven->GetIconArray(3)), 0);
    // A view's close button hides it; back to one window the other views hide.
    m_pkInven->UncheckViewButton(2);
    EXPECT_FALSE(m_pkInven->GetViewWindow(2)->IsShow());
    m_pkInven->ToggleOpenMode();
    EXPECT_FALSE(m_pkInven->GetViewWindow(1)->IsShow());
    ClickTab(1, true);
    EXPECT_FALSE(m_pkInven->GetViewWindow(1)->IsShow()) << "one window: a tab turns the page";
    EXPECT_EQ(m_pkInven->GetCurrentPage(), 1);
}

TEST_F(InventoryWindowTest, TheEquipPanelSwitchesBetweenCharacterAndShip)
{
    ASSERT_TRUE(m_pkInven->IsCharacterPanelShown());
    const char* const apcCharacter[] = {"UID_CHARINVEN_ICONSET", "UID_ARMSTYPE_CHANGE_RBT", "UID_HAT_VIEW"};
    const char* const apcShip[] = {"UID_SHIPGUN_ICONSET", "UID_CREWITEM_ICONSET", "UID_SHIPGUN_ICONSET_BG"};
    // The panel is switched at the end of each pass, so the values must alternate. The third pass
    // shows that switching back restores the character side.
    for (bool bCharacter : {true, false, true})
    {
        for (const char* pcName : apcCharacter)
            EXPECT_EQ(Shown(pcName), bCharacter) << pcName;
        for (const char* pcName : apcShip)
            EXPECT_EQ(Shown(pcName), !bCharacter) << pcName;
        m_pkInven->ToggleEquipPanel();
    }
}

TEST_F(InventoryWindowTest, TheToggleShowsTheInventoryAndTheOpenShipPopupFollows)
{
    UIObjectBase* pkShip = Find("UID_SHIPINFO_VIEW");
    ASSERT_NE(pkShip, nullptr);
    EXPECT_TRUE(m_pkInven->ToggleWindow());
    EXPECT_TRUE(m_pkInven->IsWindowShown());
    pkShip->SetShow(true);
    // ToggleWindow returns whether the inventory is shown afterwards. Closing it takes the ship
    // popup along, although the popup was shown separately.
    EXPECT_FALSE(m_pkInven->ToggleWindow());
    EXPECT_FALSE(pkShip->IsShow());
    // View-window mode: the first view and every checked view.
    m_pkInven->OpenNextView();
    m_pkInven->OpenNextView();
    m_pkInven->ToggleOpenMode();
    m_pkInven->SetViewChecked(2, true);
    // Hides the windows directly, so that the next toggle counts as an opening. View 1 is then
    // unchecked and must stay closed, while view 2 is still checked and must come back.
    m_pkInven->ShowViewByIndex(0, false);
    m_pkInven->ShowViewByIndex(1, false);
    m_pkInven->ShowViewByIndex(2, false);
    m_pkInven->SetViewChecked(1, false);
    EXPECT_TRUE(m_pkInven->ToggleWindow());
    EXPECT_FALSE(m_pkInven->GetViewWindow(1)->IsShow());
    EXPECT_TRUE(m_pkInven->GetViewWindow(2)->IsShow());
    EXPECT_FALSE(m_pkInven->ToggleWindow());
    EXPECT_FALSE(m_pkInven->GetViewWindow(2)->IsShow());
}
// In view-window mode the toggle gives every open view its tab back, shown and usable; views not open keep none.
TEST_F(InventoryWindowTest, TheToggleInViewWindowModeShowsAndEnablesTheOpenViewsTabs)
{
    m_pkInven->OpenNextView();
    m_pkInven->OpenNextView();
    m_pkInven->ToggleOpenMode();
    auto* pkSecond = static_cast<UICheckButton*>(Find("UID_CHARINVEN2_CREATE_BT"));
    auto* pkThird = static_cast<UICheckButton*>(Find("UID_CHARINVEN3_CREATE_BT"));
    ASSERT_TRUE(pkSecond && pkThird);
    // Puts two open views' tabs into the wrong state, one disabled and one hidden, so that the
    // toggle has both to repair.
    pkSecond->SetDisable(true);
    pkThird->SetShow(false);
    for (int i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
        m_pkInven->ShowViewByIndex(i, false);
    EXPECT_TRUE(m_pkInven->ToggleWindow());
    for (int i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
    {
        const UIObjectBase* pkTab = Find(CAppInventorySystem::GetTabButtonName(i));
        ASSERT_NE(pkTab, nullptr);
        EXPECT_EQ(pkTab->IsShow(), i < 3) << i;
        EXPECT_EQ(pkTab->IsDisable(), i >= 3) << i;
    }
    // One window leaves the tabs as they are.
    m_pkInven->ToggleOpenMode();
    pkSecond->SetDisable(true);
    m_pkInven->ToggleWindow();
    m_pkInven->ToggleWindow();
    EXPECT_TRUE(pkSecond->IsDisable());
}

TEST_F(InventoryWindowTest, TheSavedViewModeOpensItsViewsOnceAndSwapsTheModeButtons)
{
    m_pkInven->ApplyBagSize(72);
    ASSERT_EQ(m_pkInven->GetOpenViewCount(), 3);
    // Drops anything posted so far, so that the comparison below sees only the commands of
    // LoadLayout.
    TakePosted();
    const std::string kFile = TestFile("UI.ini");
    // Writes the saved state by hand: view-window mode, with views 0 and 2 open and view 1 closed.
    SetINI_Bool(kFile.c_str(), "UID_CHARINVENVIEW", "OPENMODE", true);
    for (int i = 0; i < 3; ++i)
        SetINI_Bool(kFile.c_str(), CAppInventorySystem::GetViewWindowName(i), "OPEN", i != 1);
    m_pkInven->LoadLayout(kFile.c_str());
    EXPECT_EQ(m_pkInven->GetOpenMode(), 1);
    EXPECT_TRUE(m_pkInven->GetViewWindow(0)->IsShow());
    EXPECT_FALSE(m_pkInven->GetViewWindow(1)->IsShow());
    EXPECT_TRUE(m_pkInven->GetViewWindow(2)->IsShow());
    // The comparison includes the order: the toggle of button 2 is posted before that of button 1.
    EXPECT_EQ(TakePosted(), (Texts{"UID_INVENOPTION2_BT", "UID_INVENOPTION1_BT"}));
    // A later load (the layouts come back on the next world) keeps the checks but leaves the windows closed.
    m_pkInven->LoadLayout(kFile.c_str());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_FALSE(m_pkInven->GetViewWindow(i)->IsShow()) << i;
        EXPECT_EQ(m_pkInven->IsViewChecked(i), i != 1) << i;
    }
    EXPECT_EQ(TakePosted().size(), 2u);
    // One window: nothing opens and nothing is posted.
    m_pkInven->ApplyOpenMode(false);
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(InventoryWindowTest, AServiceWindowTakesTheInventoryAsOneWindowAndGivesItBack)
{
    m_pkInven->OpenNextView();
    m_pkInven->ToggleOpenMode();
    ASSERT_EQ(m_pkInven->GetOpenMode(), 1);
    UIObjectBase* pkForm = m_pkInven->GetViewWindow(0);
    pkForm->SetPos(300, 200);
    pkForm->SetShow(true);
    m_pkInven->SetTabIndex(1);
    TakePosted();

    // The window is 460 x 476 on a 1024 x 768 screen.
    m_pkInven->OpenForService();
    EXPECT_EQ(m_pkInven->GetOpenMode(), 0);
    // 512 is half the screen width. The window's right edge lies there, which gives x = 52, and
    // its bottom edge lies 230 above the bottom of the screen, which gives y = 62.
    EXPECT_EQ(Place("UID_CHARINVENVIEW"), UIPoint(512 - 460, 768 - 476 - 230));
    EXPECT_TRUE(pkForm->IsShow());
    EXPECT_EQ(TakePosted(), (Texts{"UID_INVENOPTION2_BT", "UID_INVENOPTION1_BT"}));

    // The service closes: place, mode and tab come back; back in view-window mode the views open again.
    m_pkInven->SetTabIndex(0);
    // The tab was just moved to 0, so the 1 checked below has to come from the state kept when the
    // service opened.
    m_pkInven->SaveOrRestoreWindow(true);
    EXPECT_EQ(Place("UID_CHARINVENVIEW"), UIPoint(300, 200));
    EXPECT_EQ(m_pkInven->GetOpenMode(), 1);
    EXPECT_TRUE(pkForm->IsShow());
    const auto* pkTab = static_cast<const CAppUIntData*>(CAppDataRegistry::GetInstance()->Find("DID_INVEN_UITABINDEX"));
    // The type is checked before GetUInt is called, since the static_cast above doesn't check it.
    ASSERT_TRUE(pkTab && pkTab->IsDataType(eUINT));
    EXPECT_EQ(pkTab->GetUInt(), 1u);
    EXPECT_EQ(TakePosted(), (Texts{"UID_INVENOPTION2_BT", "UID_INVENOPTION1_BT"}));

    // In one window: a window the player closed during the service is toggled back open, a shown one is left.
    m_pkInven->ToggleOpenMode();
    for (const bool bClosedMeanwhile : {true, false})
    {
        pkForm->SetShow(true);
        // Has to run while the window is shown at 300, 200, because that is the state to be given
        // back; the player's closing is played out only after it.
        m_pkInven->OpenWithMarket();
        pkForm->SetShow(!bClosedMeanwhile);
        m_pkInven->SaveOrRestoreWindow(true);
        EXPECT_EQ(Place("UID_CHARINVENVIEW"), UIPoint(300, 200));
        // Reopening goes through a posted command instead of a direct SetShow, so the queue is
        // checked here and not the window.
        EXPECT_EQ(TakePosted(), bClosedMeanwhile ? Texts{"0"} : Texts{}) << bClosedMeanwhile;
    }
}

TEST_F(InventoryWindowTest, TheMarketWindowsAndTheInventoryShareTheBottomOfTheScreen)
{
    const std::string kLayout = TestFile("Market.xml");
    // The stream is a temporary: it closes the file at the end of the statement, before LoadLayout
    // reads it. The widths 250 and 300 return in the places expected below.
    std::ofstream(kLayout) << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
                              "<class name=\"UIForm\"><BaseInfo id=\"UID_PCFREEMARKET_VIEW\" ltwh=\"0, 0, 250, 120\" "
                              "show=\"FALSE\" /></class>\n"
                              "<class name=\"UIForm\"><BaseInfo id=\"UID_PCFREEMARKET_LIST_VIEW\" "
                              "ltwh=\"0, 0, 300, 120\" show=\"FALSE\" /></class>\n";
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2));
    m_pkInven->OpenWithMarket();
    // The two windows meet at the middle of the screen. The inventory starts at x = 512, y = 62;
    // the market window, 250 wide, starts at 262 and ends at 512, 10 lower at y = 72.
    EXPECT_EQ(Place("UID_CHARINVENVIEW"), UIPoint(512, 768 - 476 - 230));
    EXPECT_EQ(Place("UID_PCFREEMARKET_VIEW"), UIPoint(512 - 250, 768 - 476 - 220));
    EXPECT_TRUE(Shown("UID_PCFREEMARKET_VIEW"));
    m_pkInven->OpenWithMarketList();
    // With the list, the inventory moves right to x = 652. The list covers 377 to 677, so its
    // right edge reaches 25 into the inventory; both start at y = 62.
    EXPECT_EQ(Place("UID_CHARINVENVIEW"), UIPoint(512 + 140, 768 - 476 - 230));
    EXPECT_EQ(Place("UID_PCFREEMARKET_LIST_VIEW"), UIPoint(512 - 300 + 165, 768 - 476 - 230));
    EXPECT_TRUE(Shown("UID_PCFREEMARKET_LIST_VIEW"));
    EXPECT_TRUE(Shown("UID_CHARINVENVIEW"));
}

TEST_F(InventoryWindowTest, TheToggleTakesTheCashListAlongAndOpensShipDetailsOnlyWithAShip)
{
    const std::string kLayout = TestFile("Followers.xml");
    std::ofstream(kLayout) << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
                              "<class name=\"UIForm\"><BaseInfo id=\"UID_CASHLIST_VIEW\" ltwh=\"0, 0, 100, 100\" />"
                              "<class name=\"UIButton\"><BaseInfo id=\"UID_SHIPDETAILINFO_SHOW_BT\" "
                              "ltwh=\"0, 0, 20, 20\" /></class></class>\n";
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2));
    UIObjectBase* pkCash = Find("UID_CASHLIST_VIEW");
    UIObjectBase* pkDetails = Find("UID_SHIPDETAILINFO_SHOW_BT");
    ASSERT_TRUE(pkCash && pkDetails);
    pkCash->SetShow(true);
    // Opening shows the shown cash list (it stays), then closing hides it with the inventory.
    EXPECT_TRUE(m_pkInven->ToggleWindow());
    EXPECT_TRUE(pkCash->IsShow());
    EXPECT_TRUE(pkDetails->IsDisable()) << "no ship window, no usable ship";
    EXPECT_FALSE(m_pkInven->ToggleWindow());
    EXPECT_FALSE(pkCash->IsShow());
    // A hidden cash list stays hidden.
    EXPECT_TRUE(m_pkInven->ToggleWindow());
    EXPECT_FALSE(pkCash->IsShow());

    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(2);
    m_pkInven->ToggleWindow();
    EXPECT_TRUE(pkDetails->IsDisable()) << "slots without ships";
    pkFleet->GetOrCreateShip(1);
    // This toggle opens the inventory again, and with the ship made just before it the button
    // becomes usable.
    m_pkInven->ToggleWindow();
    EXPECT_FALSE(pkDetails->IsDisable());
    // This singleton is first used in this test and not in SetUp, and TearDown has no call for it.
    CAppShipStatusWindow::DestroyInstance();
}

TEST_F(InventoryWindowTest, DisabledCellsOfEveryViewShowTheCellOfTheInventoryPicture)
{
    IconFolderScope kFolder;
    kFolder.WriteTexture("inven.png", IconSheetPng(140, 730));
    // SetUp ran InitWindow before the picture was written, so it is run again now that inven.png
    // is there to be found.
    m_pkInven->InitWindow();
    for (int i = 0; i < CAppInventorySystem::VIEW_CNT; ++i)
    {
        const UIObjectBase* pkImage = m_pkInven->GetIconArray(i)->GetDisabledSlotImage();
        ASSERT_NE(pkImage, nullptr) << i;
        EXPECT_EQ(pkImage->GetParent(), m_pkInven->GetIconArray(i)) << "each array has a clone of its own";
        EXPECT_EQ(pkImage->GetSize(), UIPoint(34, 34)) << i;
    }
}
} // namespace
