/*
 * Passes the ships' HUD calls straight on to the singletons that show them and keeps no state of
 * its own. The string table, the control HUD and the portrait system are looked up on each call,
 * and while one does not exist its call does nothing or answers false. The status window comes
 * from GetInstance and is used without a test.
 */
#include "CAppClientShipHudLinks.h"
#include "CAppPortraitSystem.h"

#include "CAppGameMessageDispatcher.h"
#include "CAppShipControlHud.h"
#include "CAppShipStatusWindow.h"
#include "CAppStringTable.h"
#include "CAppUnansweredServices.h"

// The dispatcher gets the key's table entry, not a plain text; without a string table the message
// is dropped.
void CAppClientShipHudLinks::ShowMessage(const char* pcKey)
{
    if (CAppStringTable* pkTable = CAppStringTable::GetInstancePointer())
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry(pcKey));
}

void CAppClientShipHudLinks::SetBrakeIndicator(int32_t iImage)
{
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->SetBrakeState(iImage);
}

void CAppClientShipHudLinks::SetThrottleIndicator(float fFraction)
{
    if (CAppShipControlHud* pkHud = CAppShipControlHud::GetInstancePointer())
        pkHud->SetThrottle(fFraction);
}

void CAppClientShipHudLinks::SetSpeedScale(float fTopSpeed)
{
    CAppShipStatusWindow::GetInstance()->SetMaxSpeed(fTopSpeed);
}

void CAppClientShipHudLinks::ShowShipSpeed(float fSpeed)
{
    CAppShipStatusWindow::GetInstance()->SetCurrentSpeed(fSpeed);
}

bool CAppClientShipHudLinks::IsPortraitOpen()
{
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    return pkPortrait && pkPortrait->IsShown();
}
