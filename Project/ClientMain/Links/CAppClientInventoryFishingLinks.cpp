/*
 * Hands the inventory's fishing question and its two requests to the fishing system; while no such
 * system exists, the question is answered with false.
 */
#include "CAppClientInventoryFishingLinks.h"

#include "CAppFishingSystem.h"

bool CAppClientInventoryFishingLinks::IsFishing()
{
    const CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    return pkFishing && pkFishing->IsFishing();
}

void CAppClientInventoryFishingLinks::ToggleFishing()
{
    CAppFishingSystem::GetInstance()->ToggleFishing();
}

void CAppClientInventoryFishingLinks::StopFishing()
{
    CAppFishingSystem::GetInstance()->CancelFishing();
}
