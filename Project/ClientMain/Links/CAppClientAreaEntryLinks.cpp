/*
 * Passes one area code to the water, fog, ambient light and scene background in turn, each of
 * which looks up its own settings. Install registers the single static instance that receives the
 * call.
 */
#include "CAppClientAreaEntryLinks.h"

#include "CAppFogManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppStageManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"

namespace
{
CAppClientAreaEntryLinks s_kAreaEntryLinks;
} // namespace

void CAppClientAreaEntryLinks::Install()
{
    CAppAreaEntryServices::Set(&s_kAreaEntryLinks);
}

void CAppClientAreaEntryLinks::Uninstall()
{
    // Clears the slot only while it still holds this instance, so a replacement installed later
    // stays.
    if (CAppAreaEntryServices::Get() == &s_kAreaEntryLinks)
        CAppAreaEntryServices::Set(nullptr);
}

void CAppClientAreaEntryLinks::OnAreaEntered(const char* pcAreaCode)
{
    if (!pcAreaCode)
        return;
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Water is loaded only in the sea world; the steps below run on every map.
    if (pkStages && pkStages->GetWorldType() == eWorldSea)
        CAppWaterManager::GetInstance()->LoadMapOceanSettings(pcAreaCode);
    CAppFogManager::GetInstance()->StartTransition(pcAreaCode);
    CAppWorldLight::GetInstance()->LoadMapGlobalAmbient(pcAreaCode);
    const CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    if (CAppSceneBase* pkScene = pkScenes ? pkScenes->GetCurrentScene() : nullptr)
        pkScene->SetBackgroundColorFromTable(pcAreaCode);
}
