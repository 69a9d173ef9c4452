/*
 * Forwards each question a skill asks about its surroundings to the system that holds the answer
 * and keeps no state of its own. The stage manager is looked up afresh on every call, and a
 * missing one reads as no.
 */
#include "CAppClientSkillWorldLinks.h"

#include "CAppItemSkillServices.h"
#include "CAppMainActorHud.h"
#include "CAppObjectFishingServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppOceanSkillToolState.h"
#include "CAppSkillToolState.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"

bool CAppClientSkillWorldLinks::IsFishing()
{
    return CAppObjectFishingServices::Get().IsFishingActive();
}

bool CAppClientSkillWorldLinks::IsLandWorld()
{
    return GetItemSkillServices().IsLandWorld();
}

// A port also counts as a land map in IsLandMap, so the two answers can both be true.
bool CAppClientSkillWorldLinks::IsDockOrPortWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && (pkStages->IsDockWorld() || pkStages->IsPortWorld());
}

// Land and port worlds stand on a land map.
bool CAppClientSkillWorldLinks::IsLandMap()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && (pkStages->IsLandWorld() || pkStages->IsPortWorld());
}

// The main HUD's stun figure: while it is on, skills wait.
bool CAppClientSkillWorldLinks::IsFigureMode()
{
    return CAppMainActorHud::IsFigure();
}

// The tool stage's land or sea skill tool.
bool CAppClientSkillWorldLinks::IsSkillToolState()
{
    // The tool state sits three steps down, manager, stage, state, and a null at any step ends in
    // false; NiIsKindOf also accepts classes derived from either tool state.
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    const CAppStageBase* pkStage = pkStages ? pkStages->GetCurrentStage() : nullptr;
    const CAppStageStateBase* pkState = pkStage ? pkStage->GetCurrentState() : nullptr;
    return pkState && (NiIsKindOf(CAppSkillToolState::ms_kTypeRecord, pkState) ||
                       NiIsKindOf(CAppOceanSkillToolState::ms_kTypeRecord, pkState));
}

float CAppClientSkillWorldLinks::GetGlobalTime()
{
    return CAppObjectWorldServices::Get().GetGlobalTime();
}

void CAppClientSkillWorldLinks::ShowMessage(const char* pcKey)
{
    GetItemSkillServices().ShowMessage(pcKey);
}
