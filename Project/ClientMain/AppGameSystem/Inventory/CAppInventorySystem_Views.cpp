// CAppInventorySystem: the view windows' controls: tab buttons, icon arrays and their usable cells, the view
// checks' observers, the first view's two panels and the inventory toggle.
#include "CAppInventorySystem.h"

#include <iterator>

#include "CmdMoveInvenTabItem.h"

#include "CAppShipStatusWindow.h"

#include "CAppDataItem.h"
#include "CAppIconData.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSlotImage.h"
#include "CAppUIManager.h"
#include "NiRefString.h"
#include "UICheckButton.h"
#include "UIForm.h"
#include "UIIconArray.h"
#include "UILayer.h"
#include "UIListControl.h"
#include "UIObjectBase.h"
#include "UIStaticImage.h"

namespace
{
// Indexed by view number, like the icon array names below, so the order of both tables must follow
// the views.
const char* const s_apcTabButtons[CAppInventorySystem::VIEW_CNT] = {
    "UID_CHARINVEN1_CREATE_BT", "UID_CHARINVEN2_CREATE_BT", "UID_CHARINVEN3_CREATE_BT", "UID_CHARINVEN4_CREATE_BT",
    "UID_CHARINVEN5_CREATE_BT"};
const char* const s_apcIconArrays[CAppInventorySystem::VIEW_CNT] = {
    "UID_CHARINVEN_ICONARRAY", "UID_CHARINVEN2_ICONARRAY", "UID_CHARINVEN3_ICONARRAY", "UID_CHARINVEN4_ICONARRAY",
    "UID_CHARINVEN5_ICONARRAY"};
// The first view's character panel and ship panel.
const char* const s_apcCharacterPanel[] = {"UID_CHARINVEN_ICONSET_BG", "UID_CHARINVEN_ICONSET",
                                           "UID_ARMSTYPE_CHANGE_RBT", "UID_HAT_VIEW", "UID_CLOAK_VIEW"};
const char* const s_apcShipPanel[] = {"UID_SHIPGUN_ICONSET_BG", "UID_SHIPGUN_ICONSET", "UID_CREWITEM_ICONSET"};

// Null stands for a missing UI manager as well as for a control that is not found or has another
// type. Each caller tests the result, so a layout without some control only loses that control.
template <class T> T* FindInUI(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? NiCastTo<T>(pkUI->FindObject(pcName)) : nullptr;
}
} // namespace

// Passes a view check's changes to the inventory.
class CAppInventorySystem::ViewCheckObserver : public CAppDataObserver
{
public:
    // The observer keeps a reference to the inventory, which therefore has to outlive it. The view
    // number is stored because the notification itself does not say which tab changed.
    ViewCheckObserver(CAppInventorySystem& kInventory, int32_t iView) : m_kInventory(kInventory), m_iView(iView) {}
    void OnNotify(int32_t, uint32_t, void*) override
    {
        // The cast is unchecked: it holds because this observer is only attached to the entries of
        // m_apkViewChecks.
        if (const auto* pkItem = static_cast<const CAppBoolData*>(GetSubject(0)))
            m_kInventory.OnViewCheckChanged(m_iView, pkItem->GetValue());
    }

private:
    CAppInventorySystem& m_kInventory;
    int32_t m_iView;
};

// A view without a check item, or with an observer already in place, is skipped. Repeated calls
// therefore never attach a second observer to the same check.
void CAppInventorySystem::AttachViewCheckObservers()
{
    for (int32_t i = 0; i < VIEW_CNT; ++i)
    {
        if (!m_apkViewChecks[i] || m_apkCheckObservers[i])
            continue;
        m_apkCheckObservers[i] = new ViewCheckObserver(*this, i);
        m_apkViewChecks[i]->AddObserver(m_apkCheckObservers[i]);
    }
}

void CAppInventorySystem::DeleteViewCheckObservers()
{
    for (ViewCheckObserver*& pkObserver : m_apkCheckObservers)
    {
        delete pkObserver;
        // The cleared entry lets AttachViewCheckObservers create a new observer for this view
        // later.
        pkObserver = nullptr;
    }
}

// Binds the windows, tabs and icon arrays first, because the page selection, cell enabling and
// panel switching further down work on those stored pointers. Each control may be missing.
void CAppInventorySystem::InitWindow()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    for (int32_t i = 0; i < VIEW_CNT; ++i)
    {
        BindViewWindow(i, pkUI ? pkUI->FindObject(GetViewWindowName(i)) : nullptr);
        if (m_apkViewWindows[i])
            m_apkViewWindows[i]->SetShow(false);
        m_apkTabButtons[i] = FindInUI<UICheckButton>(GetTabButtonName(i));
        // Tabs are shown from the left: with m_ucOpenViewCount at 2, tabs 0 and 1 are visible and
        // 2 to 4 are hidden.
        if (m_apkTabButtons[i])
            m_apkTabButtons[i]->SetShow(i < m_ucOpenViewCount);
        m_apkIconArrays[i] = FindInUI<UIIconArray>(s_apcIconArrays[i]);
    }
    GiveDisabledCellImage();
    // A left press on a goods row only selects it; the right button and the double click still run its command.
    if (UIListControl* pkGoodsList = FindInUI<UIListControl>("UID_COMMERCEITEMLIST"))
        pkGoodsList->SetRowClickLinks(false);
    SetGoodsListRows(m_iGoodsSlotCount);
    if (m_pkWeaponSetItem)
        m_pkWeaponSetItem->SetIntValue(static_cast<uint32_t>(m_iWeaponSet));
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    CAppInventoryWindowServices::Get().SelectListRow("UID_HAVEASHIP_LIST", 0, pkFleet ? pkFleet->GetShipCount() : 0);
    // One-window mode has to be set before SelectPage, which checks the tab and enables the cells
    // only in that mode.
    m_ucOpenMode = 0;
    SelectPage(0);
    RefreshShipListControls();
    // ToggleEquipPanel inverts the flag, so starting from false makes the character panel the one
    // shown first.
    m_bCharacterPanel = false;
    ToggleEquipPanel();
    LoadLayout();
    // An item dropped on a tab button moves into that view.
    if (!m_pkTabDropCommand)
        m_pkTabDropCommand = new CmdMoveInvenTabItem;
    // All tab buttons share the one command, and a second InitWindow hands out the same object
    // again.
    for (UICheckButton* pkButton : m_apkTabButtons)
        if (pkButton)
            pkButton->SetDropCommand(m_pkTabDropCommand);
}

void CAppInventorySystem::GiveDisabledCellImage()
{
    CAppSlotImage::GiveDisabledCell(m_apkIconArrays, std::size(m_apkIconArrays));
}

const char* CAppInventorySystem::GetTabButtonName(int32_t iView)
{
    return iView >= 0 && iView < VIEW_CNT ? s_apcTabButtons[iView] : nullptr;
}

UIIconArray* CAppInventorySystem::GetIconArray(int32_t iView) const
{
    return iView >= 0 && iView < VIEW_CNT ? m_apkIconArrays[iView] : nullptr;
}

// Applies the usable slot count to the cells. With several windows each array shows its own
// stretch of the bag; with one window the first array shows the current page. IsBagCellEnabled
// answers by the same arithmetic, so the two must change together.
void CAppInventorySystem::EnableBagCells(bool bMulti)
{
    if (bMulti)
    {
        int32_t iSlot = 0;
        for (UIIconArray* pkArray : m_apkIconArrays)
        {
            // The slot counter advances only while cells are visited, so the loop ends at a
            // missing array rather than giving later views the wrong start index.
            if (!pkArray)
                break;
            // View i starts at i * VIEW_SLOT_CNT, since iSlot runs on across the arrays.
            pkArray->SetStartIndex(iSlot);
            for (uint32_t uiCell = 0; uiCell < VIEW_SLOT_CNT; ++uiCell, ++iSlot)
                pkArray->SetSlotEnabled(uiCell, iSlot < m_ucBagSlotCount);
            UIIconArrayDataLink::RefreshArray(*pkArray, m_pkBagIcons);
        }
        return;
    }
    if (UIIconArray* pkFirst = m_apkIconArrays[0])
    {
        pkFirst->SetStartIndex(m_iCurrentPage * VIEW_SLOT_CNT);
        // The usable count is reduced by the slots on earlier pages. With VIEW_SLOT_CNT + 5 usable
        // slots, page 1 enables cells 0 to 4, and page 2 gets a negative limit, so none of its
        // cells are enabled.
        for (int32_t iCell = 0; iCell < VIEW_SLOT_CNT; ++iCell)
            pkFirst->SetSlotEnabled(static_cast<uint32_t>(iCell),
                                    iCell < m_ucBagSlotCount - m_iCurrentPage * VIEW_SLOT_CNT);
        UIIconArrayDataLink::RefreshArray(*pkFirst, m_pkBagIcons);
    }
}

// Runs when a view's check item changes. Changes written by SetViewChecked are ignored through
// m_bWritingChecks; without that, selecting a page, which writes two checks, would call back into
// this method.
void CAppInventorySystem::OnViewCheckChanged(int32_t iView, bool bChecked)
{
    if (m_bWritingChecks || iView < 0 || iView >= VIEW_CNT)
        return;
    m_abViewChecked[iView] = bChecked;
    if (m_ucOpenMode)
    {
        // With several windows a tab simply shows or hides its own window and leaves the current
        // page alone.
        ShowViewByIndex(iView, bChecked);
        return;
    }
    // One window: a tab selects its page; the current page's tab stays checked.
    if (bChecked)
        SelectPage(iView);
    else if (iView == m_iCurrentPage)
        SetViewChecked(iView, true);
}

void CAppInventorySystem::ShowViewByIndex(int32_t iView, bool bShow)
{
    if (iView >= 0 && iView < VIEW_CNT && m_apkViewWindows[iView])
        m_apkViewWindows[iView]->SetShow(bShow);
}

// The two panels share the first view's window, so one flag decides both and exactly one is meant
// to be visible.
void CAppInventorySystem::ToggleEquipPanel()
{
    m_bCharacterPanel = !m_bCharacterPanel;
    ShowPanelControls();
}

void CAppInventorySystem::ShowPanelControls()
{
    // The controls are looked up below the first view's window, so nothing happens until that
    // window is bound and is a node.
    UINode* pkFirst = NiCastTo<UINode>(m_apkViewWindows[0]);
    if (!pkFirst)
        return;
    for (const char* pcName : s_apcCharacterPanel)
    {
        if (UIObjectBase* pkControl = pkFirst->FindChildByUID(pcName))
            pkControl->SetShow(m_bCharacterPanel);
    }
    for (const char* pcName : s_apcShipPanel)
    {
        if (UIObjectBase* pkControl = pkFirst->FindChildByUID(pcName))
            pkControl->SetShow(!m_bCharacterPanel);
    }
}

// The first view's window stands for the whole inventory, in both window modes.
bool CAppInventorySystem::IsWindowShown() const
{
    return m_apkViewWindows[0] && m_apkViewWindows[0]->IsShow();
}

// Returns the new state, so false means either that the inventory was just hidden or that there is
// no first window to toggle.
bool CAppInventorySystem::ToggleWindow()
{
    UIObjectBase* pkFirst = m_apkViewWindows[0];
    if (!pkFirst)
        return false;
    // The target state is taken once, before any SetShow, so every window below gets the same one.
    const bool bShow = !pkFirst->IsShow();
    // The cash list and the ship popup follow the inventory while they are open.
    for (const char* pcFollower : {"UID_CASHLIST_VIEW", "UID_SHIPINFO_VIEW"})
    {
        // Only a visible follower is touched: closing the inventory hides it, and opening the
        // inventory does not bring a hidden one back.
        if (UIObjectBase* pkFollower = FindInUI<UIObjectBase>(pcFollower); pkFollower && pkFollower->IsShow())
            pkFollower->SetShow(bShow);
    }
    // The ship details open only with a usable ship.
    if (UIObjectBase* pkDetails = FindInUI<UIObjectBase>("UID_SHIPDETAILINFO_SHOW_BT"))
    {
        const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
        pkDetails->SetDisable(!pkFleet || pkFleet->GetUsableShipCount() == 0);
    }
    // The icons are rebuilt before the window appears, so it opens with the bag's present
    // contents.
    RefreshBagSlots();
    if (!m_ucOpenMode)
    {
        pkFirst->SetShow(bShow);
        if (UIObjectBase* pkPreview = FindInUI<UIObjectBase>("UID_PREVIEWSHIP"))
            pkPreview->SetShow(bShow);
        return bShow;
    }
    pkFirst->SetShow(bShow);
    // View 0 always follows the toggle; the others appear only if their tab is checked. Closing
    // leaves m_abViewChecked unchanged, so the next opening restores the same set of windows.
    for (int32_t i = 1; i < VIEW_CNT; ++i)
        ShowViewByIndex(i, bShow && m_abViewChecked[i]);
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    UILayer* pkLayer = pkUI ? pkUI->GetLayer(2) : nullptr;
    if (bShow && pkLayer && NiCastTo<UIForm>(pkFirst))
        pkLayer->BringToTop(NiCastTo<UIForm>(pkFirst));
    ShowViewTabs(true);
    return bShow;
}

// Only the mode with several windows is handled here; a call with false changes nothing.
void CAppInventorySystem::ShowViewTabs(bool bMulti)
{
    if (!bMulti)
        return;
    for (int32_t i = 0; i < VIEW_CNT; ++i)
    {
        if (UICheckButton* pkTab = m_apkTabButtons[i])
        {
            pkTab->SetShow(i < m_ucOpenViewCount);
            pkTab->SetDisable(i >= m_ucOpenViewCount);
        }
    }
}
