#include "CAppDockSystem.h"

#include "CAppShipStatusWindow.h"
#include "CAppUIManager.h"
#include "CAppUserShip.h"

CAppDockSystem::CAppDockSystem() : m_spWorkingShip(new CAppShipData)
{
    ms_pkInstance = this;
}

CAppDockSystem::~CAppDockSystem() = default;

CAppDockSystem* CAppDockSystem::GetInstance()
{
    if (!ms_pkInstance)
        new CAppDockSystem();
    return ms_pkInstance;
}

bool CAppDockSystem::BindViews()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    m_bBound = pkUI && pkUI->FindObject("UID_DOCK_HAVESHIPSLOT_VIEW");
    return m_bBound;
}

void CAppDockSystem::BuildShip(uint8_t ucSlot, uint16_t usBodySerial)
{
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    CAppShipData* pkShip = pkFleet->GetOrCreateShip(ucSlot);
    if (!pkShip)
        return;
    pkShip->SetPartKey(0, usBodySerial);
    pkFleet->ShowShip(ucSlot);
    m_ucCurrentSlot = ucSlot;
}

void CAppDockSystem::LoadShip(CAppUserShip* pkPreview, CAppShipData* pkData)
{
    m_spWorkingShip = pkData ? pkData : new CAppShipData;
    const uint8_t ucSlot = m_spWorkingShip->GetSlotIndex();
    m_ucCurrentSlot = ucSlot;
    if (!pkPreview)
        return;
    for (int32_t i = 0; i < CAppUserShip::PART_SLOTS; ++i)
        pkPreview->SetPartItem(i, m_spWorkingShip->GetPartItem(i));
}
