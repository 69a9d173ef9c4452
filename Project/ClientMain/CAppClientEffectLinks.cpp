#include "CAppClientEffectLinks.h"

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppEffectManager.h"
#include "CAppGameOptions.h"
#include "CAppItemModelResourceManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathEngine.h"
#include "CAppStageManager.h"
#include "CAppTutorialSystem.h"
#include "NiNode.h"
#include "NiVector3.h"

namespace
{
CAppClientEffectLinks s_kLinks;
} // namespace

void CAppClientEffectLinks::Install()
{
    SetObjectServices(&s_kLinks);
    CAppSceneHooks::SetHooks(&s_kLinks);
    SetCombatServices(&s_kLinks);
}

void CAppClientEffectLinks::Uninstall()
{
    SetObjectServices(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    SetCombatServices(nullptr);
}

void CAppClientEffectLinks::CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t iFlag)
{
    // An object asks for an effect by file name at a point; the flag is its loop flag.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(pcFile, NiVector3(fX, fY, fZ), iFlag != 0);
}

bool CAppClientEffectLinks::FindOrLoadActorResource(int32_t iType, uint16_t usRecord)
{
    CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstance();
    return pkResources->Find(iType, usRecord) || pkResources->Load(iType, usRecord);
}

float CAppClientEffectLinks::GetActorCullingDistance()
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        return pkOptions->GetActorCullingDistance();
    return CAppObjectServices::GetActorCullingDistance();
}

void CAppClientEffectLinks::AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects)
        return;
    pkEffects->AttachToScene(NiCastTo<NiNode>(pkEffectGroup));
    pkEffects->AttachNodeRootToScene(NiCastTo<NiNode>(pkActorGroup));
}

void CAppClientEffectLinks::RemoveAllEffects()
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveAllEffects();
}

void CAppClientEffectLinks::RemovePointLightsFromModels(CAppSceneBase* pkScene)
{
    if (CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer())
        pkResources->RestoreSceneShaders(pkScene);
    if (CAppItemModelResourceManager* pkItems = CAppItemModelResourceManager::GetInstancePointer())
        pkItems->RestoreSceneShaders(pkScene);
}

bool CAppClientEffectLinks::GetPlayerPosition(NiVector3& kPosition) const
{
    CAppObjectBase* pkAvatar = GetAvatar();
    NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    if (!pkNode)
        return false;
    kPosition = pkNode->GetWorldTranslate();
    return true;
}

float CAppClientEffectLinks::GetLandHeight(float fX, float fY) const
{
    const CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    return pkPaths ? pkPaths->GetHeight(NiVector3(fX, fY, 0.0f)) : 0.0f;
}

void CAppClientEffectLinks::ClearWorldObjects()
{
    // Each only where it exists: a town that goes at shut-down may outlive some of them.
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->Clear();
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->Clear();
}

bool CAppClientEffectLinks::IsSeaWorld()
{
    // The combat services ask the same question as the scene hooks.
    return static_cast<const CAppClientEffectLinks*>(this)->IsSeaWorld();
}

bool CAppClientEffectLinks::IsShowHPBarOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->GetBool(CAppGameOptions::eShowHpMpBar);
}

bool CAppClientEffectLinks::IsCameraShakeOn()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions && pkOptions->IsCameraShakeOn();
}

void CAppClientEffectLinks::OnTutorialBattleEvent(int32_t iSubEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnBattleEvent(iSubEvent);
}

bool CAppClientEffectLinks::IsSeaWorld() const
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsSeaWorld();
}
