#include "CAppClientObjectHudLinks.h"

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppInputController.h"
#include "CAppMainActorHud.h"
#include "CAppOceanSystem.h"
#include "CAppReservedTarget.h"
#include "CAppShipStatusWindow.h"
#include "CAppSkillWindow.h"
#include "CAppUnansweredServices.h"
#include "CAppUserShipControl.h"
#include "CSysCursor.h"

void CAppClientObjectHudLinks::HudSetHP(int32_t iHP, int32_t /*iMaxHP*/)
{
    CAppMainActorHud::OnHPChanged(iHP);
}

void CAppClientObjectHudLinks::HudSetMaxHP(int32_t iMaxHP)
{
    CAppMainActorHud::OnMaxHPChanged(iMaxHP);
}

void CAppClientObjectHudLinks::HudSetMP(int32_t iMP)
{
    CAppMainActorHud::OnMPChanged(iMP);
}

void CAppClientObjectHudLinks::HudSetMaxMP(int32_t iMaxMP)
{
    CAppMainActorHud::OnMaxMPChanged(iMaxMP);
}

int32_t CAppClientObjectHudLinks::GetAvatarStat(int32_t iStat)
{
    if (iStat == 30)
        return LAND_RUN_SPEED;
    // The attack delays and reaches the server's statistics put into the character status window.
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetStat(iStat) : 0;
}

void CAppClientObjectHudLinks::HudSetStunned(bool bStunned)
{
    // The actor has shown or hidden its marker already; the HUD keeps the figure for the next avatar.
    CAppMainActorHud::SetFigure(bStunned);
}

bool CAppClientObjectHudLinks::HudIsStunned(bool /*bOwn*/)
{
    return CAppMainActorHud::IsFigure();
}

void CAppClientObjectHudLinks::HudSetCamp(int32_t iCode, int32_t iID)
{
    CAppMainActorHud::SetPendingWarState(iCode, iID);
}

void CAppClientObjectHudLinks::HudSetReflectPose(bool bOn)
{
    CAppMainActorHud::SetPvp(bOn);
}

bool CAppClientObjectHudLinks::HudGetReflectPose(bool /*bOwn*/)
{
    return CAppMainActorHud::IsPvp();
}

bool CAppClientObjectHudLinks::HudSetPvpMark(bool bOn)
{
    CAppMainActorHud::SetPvp(bOn);
    return true;
}

CAppActorBuffList* CAppClientObjectHudLinks::GetAvatarBuffList()
{
    return &CAppMainActorHud::GetEffectSet();
}

void CAppClientObjectHudLinks::RefreshCharacterStatus()
{
    if (CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer())
        pkWindow->RefreshStats();
}

int32_t CAppClientObjectHudLinks::GetPlayerCombatLevel()
{
    const CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    return pkWindow ? pkWindow->GetLevel(0) : 0;
}

void CAppClientObjectHudLinks::ShowRebirthMenu(bool bShow)
{
    ::ShowRebirthMenu(bShow);
}

void CAppClientObjectHudLinks::SetHudStateFlags(uint32_t uiFlags)
{
    CAppMainActorHud::SetStateFlags(uiFlags);
}

// The dead avatar leaves nothing running: no walk toward a clicked point or the cursor, no armed skill, no pending
// reserved object. (The main HUD keeps no toggle of its own to switch off.)
void CAppClientObjectHudLinks::OnAvatarDied()
{
    if (CAppInputController* pkInput = CAppInputController::GetInstancePointer())
        pkInput->SetMode(CAppInputController::eModeIdle);
    if (CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer())
        pkSkills->DisarmSkill();
    if (CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstancePointer())
        pkReserved->SetPendingObject(0, -1);
}

// The sunk ship's pointer and battle controls go back to their rest: cursor 0, the user ship control reset.
void CAppClientObjectHudLinks::OnAvatarShipSunk()
{
    if (CSysCursor* pkCursor = CSysCursor::GetInstancePointer())
        pkCursor->SetCurrentCursor(0);
    if (CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer())
        pkOcean->GetUserShipControl().Reset();
}

// At sea the avatar's HP and durability are the ship status window's current ship's durability (0 without one).
int32_t CAppClientObjectHudLinks::GetShipStatusHP()
{
    return GetShipStatusDurability();
}

int32_t CAppClientObjectHudLinks::GetShipStatusDurability()
{
    const CAppShipStatusWindow* pkShips = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkShips ? pkShips->GetCurrentShip() : nullptr;
    return pkShip ? pkShip->GetCurDurability() : 0;
}

// The slot's durability (-1: the selected slot's); the window shows it when it is the selected ship.
void CAppClientObjectHudLinks::SetShipStatusDurability(int32_t iValue, int32_t iShipSlot)
{
    if (CAppShipStatusWindow* pkShips = CAppShipStatusWindow::GetInstancePointer())
        pkShips->SetCurrentDurability(iShipSlot < 0 ? pkShips->GetSelectedSlot() : iShipSlot, iValue);
}
