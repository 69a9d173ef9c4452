#include "CAppClientObjectHudLinks.h"

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientEffectLinks.h"
#include "CAppInputController.h"
#include "CAppMainActorHud.h"
#include "CAppOceanSystem.h"
#include "CAppReservedTarget.h"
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
        return CAppClientEffectLinks::LAND_RUN_SPEED;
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

// Until the ship status window keeps the avatar ship's figures, the avatar reads 0 at sea, as before.
int32_t CAppClientObjectHudLinks::GetShipStatusHP()
{
    ReportNotBuilt(CAppUnanswered::eShipStatusFigures);
    return 0;
}

int32_t CAppClientObjectHudLinks::GetShipStatusDurability()
{
    ReportNotBuilt(CAppUnanswered::eShipStatusFigures);
    return 0;
}

void CAppClientObjectHudLinks::SetShipStatusDurability(int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eShipStatusFigures);
}
