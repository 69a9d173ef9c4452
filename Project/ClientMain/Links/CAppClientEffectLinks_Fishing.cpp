// CAppClientEffectLinks' fishing, region-effect and skill-end answers: the fishing system's floats, lines, catch
// models, flag and toggle for the actors' fishing steps, the current scene's region effects for moving actors, and the
// act family's skill-end request with the pet's area-skill cursor.
#include "CAppClientEffectLinks.h"

#include "AppGameAccessors.h"
#include "CAppActMsgProtocolManager.h"
#include "CAppActorManager.h"
#include "CAppCallbackActor.h"
#include "CAppFishingLine.h"
#include "CAppFishingState.h"
#include "CAppFishingSystem.h"
#include "CAppInputController.h"
#include "CAppObjectRegistry.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppUserActor.h"
#include "NiNode.h"
#include "NiVector3.h"

namespace
{
CAppSceneBase* CurrentScene()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return pkScenes ? pkScenes->GetCurrentScene() : nullptr;
}
} // namespace

bool CAppClientEffectLinks::IsFishingActive()
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    return pkFishing && pkFishing->IsFishing();
}

void CAppClientEffectLinks::ClearFishingFlag()
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->SetFishing(false);
}

void CAppClientEffectLinks::ToggleFishing()
{
    CAppFishingSystem::GetInstance()->ToggleFishing();
}

void CAppClientEffectLinks::EndPetPointerMode()
{
    CAppInputController* pkInput = CAppInputController::GetInstancePointer();
    if (pkInput && pkInput->IsPetAreaSkillTargeting())
        pkInput->SetPetAreaSkillTargeting(false, 1.0f);
}

void CAppClientEffectLinks::RemoveFishingLine(uint32_t uiObjectID)
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->DeleteLine(uiObjectID);
}

void CAppClientEffectLinks::RemoveFishingFloat(uint32_t uiObjectID)
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->RemoveFloat(uiObjectID);
}

NiNode* CAppClientEffectLinks::CreateFishingFloat(int32_t iKind, uint32_t uiObjectID, const NiVector3& kSpot)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    NiRefPtr<NiAVObject> spModel = iKind == 0 ? pkFishing->CloneFloatModel() : pkFishing->CloneFloatPullModel();
    auto* pkFloat = NiCastTo<NiNode>(static_cast<NiAVObject*>(spModel));
    return pkFloat ? pkFishing->AttachFloat(uiObjectID, pkFloat, kSpot.x, kSpot.y, kSpot.z) : nullptr;
}

void CAppClientEffectLinks::SetFishingLine(uint32_t uiObjectID, const NiVector3& kRod, const NiVector3& kEnd)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    if (CAppFishingLine* pkLine = pkFishing->FindLine(uiObjectID))
        pkLine->SetEnds(kRod, kEnd);
    else
        pkFishing->CreateLine(uiObjectID, kRod, kEnd);
}

NiRefPtr<NiAVObject> CAppClientEffectLinks::LoadFishingCatch(int32_t iModel)
{
    // A fish, another catch in its box, or the empty hook of a failure.
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    switch (iModel)
    {
    case 0:
        return pkFishing->CloneFishModel();
    case 1:
        return pkFishing->CloneBoxModel();
    case 2:
        return pkFishing->CloneFloatIdleModel();
    default:
        return nullptr;
    }
}

void CAppClientEffectLinks::EndFishing()
{
    // The local player's fishing ends after its catch was shown: its fishing pose goes and so does the flag.
    ClearFishingFlag();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    auto* pkAvatar =
        NiCastTo<CAppUserActor>(pkRegistry ? pkRegistry->GetObject(AppObjectID(GetAvatarObjectID())) : nullptr);
    if (CAppFishingState* pkState = pkAvatar ? pkAvatar->GetFishingState() : nullptr)
        pkState->SetFishing(false);
}

void CAppClientEffectLinks::ResetFishing()
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->Clear();
}

bool CAppClientEffectLinks::SceneHasRegionEffects()
{
    CAppSceneBase* pkScene = CurrentScene();
    return pkScene && pkScene->HasRegionEffects();
}

NiRefPtr<NiNode> CAppClientEffectLinks::GetRegionEffectAt(const NiVector3& kPosition)
{
    CAppSceneBase* pkScene = CurrentScene();
    return pkScene ? pkScene->GetRegionEffectAt(kPosition) : nullptr;
}

void CAppClientEffectLinks::DetachRegionEffects()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkRegistry)
        return;
    pkRegistry->ForEach(
        [](CAppObjectBase* pkObject)
        {
            if (auto* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
                pkActor->GetStateCallback().DetachRegionEffect();
            return false;
        });
}

bool CAppClientEffectLinks::SendSkillEnd(bool bPet, uint16_t usSkillID)
{
    CAppActMsgProtocolManager* pkAct = CAppActMsgProtocolManager::Get();
    return pkAct && pkAct->SendSkillEnd(bPet, usSkillID);
}
