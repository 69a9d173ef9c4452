// The inventory's view windows bound from the demo layout: page tabs, the icon arrays' usable cells in both open
// modes, the two panels of the first view and the inventory toggle.
#include "CAppInventorySystem.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppUIManager.h"
#include "UICheckButton.h"
#include "UIIconArray.h"
#include "UIManagersTeardown.h"

namespace
{
class InventoryWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* pcFolder = std::getenv("TALUVESTA_DEMO_UI");
        if (!pcFolder)
            GTEST_SKIP() << "TALUVESTA_DEMO_UI names the demo layouts' folder";
        UIObjectBase::SetScreenSize(1024, 768);
        CreateDataRegistries();
        m_pkInven = CAppInventorySystem::GetInstance();
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((std::string(pcFolder) + "/CharInven.xml").c_str(), 2));
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((std::string(pcFolder) + "/ShipInfo.xml").c_str(), 2));
        m_pkInven->InitWindow();
    }
    void TearDown() override
    {
        CAppInventorySystem::DestroyInstance();
        DestroyUIManagers();
        DestroyDataRegistries();
    }
    static UIObjectBase* Find(const char* pcName) { return CAppUIManager::GetInstance()->FindObject(pcName); }
    static bool Shown(const char* pcName)
    {
        UIObjectBase* pkObject = Find(pcName);
        return pkObject && pkObject->IsShow();
    }
    // The enabled cells of an icon array, as a count from cell 0 (the first disabled cell ends it).
    static int EnabledCells(const UIIconArray* pkArray)
    {
        int iCount = 0;
        while (iCount < CAppInventorySystem::VIEW_SLOT_CNT && pkArray->IsSlotEnabled(static_cast<uint32_t>(iCount)))
            ++iCount;
        for (int i = iCount; i < CAppInventorySystem::VIEW_SLOT_CNT; ++i)
            EXPECT_FALSE(pkArray->IsSlotEnabled(static_cast<uint32_t>(i))) << i;
        return iCount;
    }
    // The player clicks a page tab: its check button writes the view's check item.
    static void ClickTab(int iView, bool bChecked)
    {
        const std::string kName = "DID_INVENUICHECKBTN" + std::to_string(iView + 1);
        CAppDataRegistry::GetInstance()->Find(kName.c_str())->SetBoolValue(bChecked);
    }

    CAppInventorySystem* m_pkInven = nullptr;
};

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

TEST_F(InventoryWindowTest, OneWindowPagesFollowTheTabsAndTheSlotCount)
{
    m_pkInven->OpenNextView();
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
    m_pkInven->SetBagSlotCount(49);
    m_pkInven->ToggleOpenMode(); // the saved flags: only the first view was open
    ASSERT_EQ(m_pkInven->GetOpenMode(), 1);
    EXPECT_TRUE(m_pkInven->GetViewWindow(0)->IsShow());
    EXPECT_FALSE(m_pkInven->GetViewWindow(1)->IsShow());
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
    for (bool bCharacter : {true, false, true})
    {
        for (const char* pcName : apcCharacter)
            EXPECT_EQ(Shown(pcName), bCharacter) << pcName;
        for (const char* pcName : apcShip)
            EXPECT_EQ(Shown(pcName), !bCharacter) << pcName;
        m_pkInven->ToggleEquipPanel();
    }
}

TEST_F(InventoryWindowTest, TheToggleShowsTheInventoryAndTheOpenShipWindowFollows)
{
    UIObjectBase* pkShip = Find("UID_SHIPINFO_VIEW");
    ASSERT_NE(pkShip, nullptr);
    EXPECT_TRUE(m_pkInven->ToggleWindow());
    EXPECT_TRUE(m_pkInven->IsWindowShown());
    pkShip->SetShow(true);
    EXPECT_FALSE(m_pkInven->ToggleWindow());
    EXPECT_FALSE(pkShip->IsShow());
    // View-window mode: the first view and every checked view.
    m_pkInven->OpenNextView();
    m_pkInven->OpenNextView();
    m_pkInven->ToggleOpenMode();
    m_pkInven->SetViewChecked(2, true);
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
} // namespace
