/*
 * Connects the dock and harbour screens to the fleet that CAppShipStatusWindow holds. Each
 * constructor stores its object in ms_pkInstance, which is why GetInstance can drop the result of
 * new. Ship data comes from the fleet: BuildShip keys and shows a fleet ship, while Open picks a
 * slot and passes it to ShowShipStats. The shown slot, -1 for none, also decides whether Update
 * turns the heading.
 */
#include "CAppDockWindows.h"

#include "CAppShipStatusWindow.h"
#include "CAppUIManager.h"
#include "NiNode.h"

CAppDockSystem::CAppDockSystem()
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
    // Only the key of the body slot is set here; the part item and the size class stay as they
    // were. When no ship was returned, the current slot is left unchanged too.
    pkShip->SetPartKey(0, usBodySerial);
    pkFleet->ShowShip(ucSlot);
    m_ucCurrentSlot = ucSlot;
}

CAppDockShipInfo::CAppDockShipInfo()
{
    ms_pkInstance = this;
    CreateItems();
    ResetFigures();
}

CAppDockShipInfo::~CAppDockShipInfo() = default;

CAppDockShipInfo* CAppDockShipInfo::GetInstance()
{
    if (!ms_pkInstance)
        new CAppDockShipInfo();
    return ms_pkInstance;
}

void CAppDockShipInfo::Open()
{
    m_bOpen = true;
    // The reset comes first because ShowShipStats leaves the texts alone for a slot without a
    // ship, so an earlier ship's figures would otherwise stay on the panel.
    ResetFigures();
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    uint8_t ucSelected = pkFleet->GetSelectedSlot();
    if (ucSelected == CAppShipStatusWindow::NO_SLOT)
        ucSelected = pkFleet->GetFirstShipSlot();
    m_iShownSlot = ucSelected == CAppShipStatusWindow::NO_SLOT ? -1 : ucSelected;
    ShowShipStats(m_iShownSlot);
}

void CAppDockShipInfo::Close()
{
    m_bOpen = false;
    m_iShownSlot = -1;
}

void CAppDockShipInfo::Update(float, float)
{
    if (m_bOpen && m_iShownSlot >= 0)
        m_fHeading += TURN_STEP;
}

void CAppDockShipInfo::ShowSlot(int32_t iSlot)
{
    m_iShownSlot = iSlot;
    ShowShipStats(iSlot);
}

void CAppDockShipInfo::RemoveShip(int32_t iSlot)
{
    if (m_iShownSlot == iSlot)
        m_iShownSlot = -1;
}

CAppPortShipDisplay::CAppPortShipDisplay()
{
    ms_pkInstance = this;
}

CAppPortShipDisplay::~CAppPortShipDisplay() = default;

CAppPortShipDisplay* CAppPortShipDisplay::GetInstance()
{
    if (!ms_pkInstance)
        new CAppPortShipDisplay();
    return ms_pkInstance;
}

void CAppPortShipDisplay::Setup(NiNode* pkSceneRoot)
{
    m_bHasShipPlace = pkSceneRoot && pkSceneRoot->FindObjectNamed("main ship") != nullptr;
}
