#include "CAppClientEffectLinks.h"

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppAttackResult.h"
#include "CAppEffectManager.h"
#include "CAppGameOptions.h"
#include "CAppItemModelResourceManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPathEngine.h"
#include "CAppSceneOcean.h"
#include "CAppSoundManager.h"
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
    SetShipServices(&s_kLinks);
}

void CAppClientEffectLinks::Uninstall()
{
    SetObjectServices(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    SetCombatServices(nullptr);
    SetShipServices(nullptr);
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

void CAppClientEffectLinks::CreateEffectAt(const char* pcFile, const NiVector3& kPosition)
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(pcFile, kPosition, false);
}

void CAppClientEffectLinks::AttachEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (pkEffects && pkNode)
        pkEffects->CreateEffectOnNode(pcFile, pkNode, true, uiOwnerID, false, false, false);
}

void CAppClientEffectLinks::RemoveEffect(const char* pcFile, NiNode* /*pkNode*/)
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveEffectsByName(pcFile);
}

void CAppClientEffectLinks::PlaySound3D(const char* pcFile, const NiVector3& kPosition)
{
    if (CAppSoundManager* pkSounds = CAppSoundManager::GetInstancePointer())
        pkSounds->PlaySound3D(pcFile, kPosition.x, kPosition.y, kPosition.z);
}

void CAppClientEffectLinks::ApplyResult(const CAppShipResult& kResult)
{
    CAppAttackResult kApplied;
    kApplied.m_iAttackerID = kResult.m_iAttackerID;
    kApplied.m_iTargetID = kResult.m_iTargetID;
    kApplied.m_iDamage = kResult.m_iDamage;
    kApplied.m_iPartNumber = kResult.m_iPartNumber;
    kApplied.m_iDisplayKind = kResult.m_iHitKind;
    kApplied.m_iResultCode = kResult.m_iResultCode;
    kApplied.m_iEffectActType = kResult.m_iExtraKind;
    kApplied.m_usEffectSkillIndex = kResult.m_usExtraValue;
    kApplied.m_iSecondAmount = kResult.m_iExtraAmount;
    CAppAttackResult::Apply(kApplied);
}

float CAppClientEffectLinks::GetProjectileEffectDistance()
{
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    return pkOptions ? static_cast<float>(pkOptions->GetProjectileEffectDistance())
                     : CAppShipServices::GetProjectileEffectDistance();
}

int32_t CAppClientEffectLinks::GetWorldType()
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages ? pkStages->GetWorldType() : 0;
}

bool CAppClientEffectLinks::GetShipGunKeys(char cClass, const char* apcOut[4])
{
    // The sea scene's ship-gun names come in fours (fire effect, fire sound, damage effect, damage sound) for
    // the size classes S, M, B and G.
    static constexpr char CLASSES[] = {'S', 'M', 'B', 'G'};
    for (uint32_t i = 0; i < 4; i++)
    {
        if (CLASSES[i] != cClass)
            continue;
        for (uint32_t j = 0; j < 4; j++)
            apcOut[j] = CAppSceneOcean::GetShipGunName(i * 4 + j);
        return true;
    }
    return false;
}
