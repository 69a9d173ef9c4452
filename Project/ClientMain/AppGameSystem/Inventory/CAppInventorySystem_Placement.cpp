// CAppInventorySystem: the inventory beside the service windows: its window kept and restored around a service,
// and its places next to the shop, trade, bank and personal market windows.
#include "CAppInventorySystem.h"

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataItem.h"
#include "CAppUIManager.h"
#include "UIObjectBase.h"

namespace
{
// Space left below the inventory window: on a screen 1080 high, a window 400 high gets its top at
// 1080 - 400 - 230 = 450.
constexpr int32_t SERVICE_BOTTOM_GAP = 230;
constexpr int32_t MARKET_BOTTOM_GAP = 220;
constexpr int32_t MARKET_LIST_OFFSET = 140;
constexpr int32_t MARKET_LIST_OVERLAP = 165;

UIObjectBase* FindObject(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

// Accepts null, so a failed lookup can be passed straight in. Positions are narrowed to 16 bits.
void PlaceAndShow(UIObjectBase* pkObject, int32_t iX, int32_t iY)
{
    if (!pkObject)
        return;
    pkObject->SetPos(static_cast<int16_t>(iX), static_cast<int16_t>(iY));
    pkObject->SetShow(true);
}
} // namespace

void CAppInventorySystem::SetTabIndex(uint32_t uiValue)
{
    if (m_pkTabIndex)
        m_pkTabIndex->SetIntValue(uiValue);
}

// There is one saved state, so a second save before the restore overwrites the first. Without a
// form, the saved position and visibility keep their earlier values while mode and tab are still
// stored.
void CAppInventorySystem::SaveOrRestoreWindow(bool bRestore)
{
    UIObjectBase* pkForm = m_apkViewWindows[0];
    if (!bRestore)
    {
        if (pkForm)
        {
            m_kSavedWindow.m_sX = pkForm->GetScreenRect().m_sLeft;
            m_kSavedWindow.m_sY = pkForm->GetScreenRect().m_sTop;
            m_kSavedWindow.m_ucVisible = pkForm->IsShow() ? 1 : 0;
        }
        m_kSavedWindow.m_ucOpenMode = m_ucOpenMode;
        m_kSavedWindow.m_iTabIndex = static_cast<int32_t>(GetTabIndex());
        return;
    }
    if (pkForm)
        pkForm->SetPos(m_kSavedWindow.m_sX, m_kSavedWindow.m_sY);
    // The mode can only be toggled, so this must run just when it differs; toggling an equal mode
    // would leave the saved one.
    if (m_ucOpenMode != m_kSavedWindow.m_ucOpenMode)
    {
        PostModeButtonToggles();
        ToggleOpenMode();
    }
    SetTabIndex(static_cast<uint32_t>(m_kSavedWindow.m_iTabIndex));
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // Visibility is put back through the toggle command, so it is posted only if the window's
    // present state differs from the saved one.
    if (!pkForm || !pkCommands || pkForm->IsShow() == (m_kSavedWindow.m_ucVisible != 0))
        return;
    if (CAppCommandBase* pkToggle = pkCommands->CreateCommand("CID_UITOGGLEINVENTORY"))
    {
        pkToggle->SetArgument("0");
        CAppCommandQueue::GetInstance()->Post(0, pkToggle);
    }
}

// Saving comes first because the steps after it change the mode and the position. A nonzero open
// mode is toggled before the window is placed.
void CAppInventorySystem::OpenForService()
{
    SaveOrRestoreWindow(false);
    if (m_ucOpenMode)
    {
        PostModeButtonToggles();
        ToggleOpenMode();
    }
    PlaceWindowBottomCentre();
}

// Unlike OpenForService, this leaves the open mode as it is.
void CAppInventorySystem::OpenWithMarket()
{
    SaveOrRestoreWindow(false);
    PlaceWindowWithMarket();
}

void CAppInventorySystem::OpenWithMarketList()
{
    SaveOrRestoreWindow(false);
    PlaceWindowWithMarketList();
}

void CAppInventorySystem::PlaceWindowBottomCentre()
{
    UIObjectBase* pkForm = m_apkViewWindows[0];
    if (!pkForm)
        return;
    const UIPoint kSize = pkForm->GetSize();
    // The full width is subtracted, so the window's right edge meets the middle of the screen:
    // 1920 wide with a window of 300 gives x = 660.
    PlaceAndShow(pkForm, UIObjectBase::GetScreenWidth() / 2 - kSize.x,
                 UIObjectBase::GetScreenHeight() - kSize.y - SERVICE_BOTTOM_GAP);
}

// The two windows meet at the middle of the screen, the market on the left. Its top is worked out
// from the inventory's height, not its own, and so lies 10 below the inventory's top.
void CAppInventorySystem::PlaceWindowWithMarket()
{
    UIObjectBase* pkForm = m_apkViewWindows[0];
    if (!pkForm)
        return;
    const int32_t iHalfWidth = UIObjectBase::GetScreenWidth() / 2;
    const int32_t iHeight = pkForm->GetSize().y;
    PlaceAndShow(pkForm, iHalfWidth, UIObjectBase::GetScreenHeight() - iHeight - SERVICE_BOTTOM_GAP);
    if (UIObjectBase* pkMarket = FindObject("UID_PCFREEMARKET_VIEW"))
        PlaceAndShow(pkMarket, iHalfWidth - pkMarket->GetSize().x,
                     UIObjectBase::GetScreenHeight() - iHeight - MARKET_BOTTOM_GAP);
}

// On a screen 1920 wide the inventory starts at 960 + 140 = 1100. A list 600 wide starts at 960 -
// 600 + 165 = 525 and ends at 1125, so the two overlap by 25.
void CAppInventorySystem::PlaceWindowWithMarketList()
{
    UIObjectBase* pkForm = m_apkViewWindows[0];
    if (!pkForm)
        return;
    const int32_t iHalfWidth = UIObjectBase::GetScreenWidth() / 2;
    const int32_t iTop = UIObjectBase::GetScreenHeight() - pkForm->GetSize().y - SERVICE_BOTTOM_GAP;
    PlaceAndShow(pkForm, iHalfWidth + MARKET_LIST_OFFSET, iTop);
    if (UIObjectBase* pkList = FindObject("UID_PCFREEMARKET_LIST_VIEW"))
        PlaceAndShow(pkList, iHalfWidth - pkList->GetSize().x + MARKET_LIST_OVERLAP, iTop);
}
