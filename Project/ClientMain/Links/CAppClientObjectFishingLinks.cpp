/*
 * Forwards requests for fishing state, lines, floats and catch models to CAppFishingSystem and
 * keeps no data of its own. The queries and removals check GetInstancePointer and answer false or
 * do nothing without a system, while the calls that create, clone or toggle use GetInstance
 * directly. EndFishing also reaches the avatar's own fishing state through the object registry.
 */
#include "CAppClientObjectFishingLinks.h"

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppFishingLine.h"
#include "CAppFishingState.h"
#include "CAppFishingSystem.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "NiNode.h"
#include "NiVector3.h"

bool CAppClientObjectFishingLinks::IsFishingActive()
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer();
    return pkFishing && pkFishing->IsFishing();
}

void CAppClientObjectFishingLinks::RemoveFishingLine(uint32_t uiObjectID)
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->DeleteLine(uiObjectID);
}

void CAppClientObjectFishingLinks::RemoveFishingFloat(uint32_t uiObjectID)
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->RemoveFloat(uiObjectID);
}

NiNode* CAppClientObjectFishingLinks::CreateFishingFloat(int32_t iKind, uint32_t uiObjectID, const NiVector3& kSpot)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    // Kind 0 clones the float model, any other value the pull model. spModel holds the clone until
    // AttachFloat has run; a null clone or one whose root is no NiNode casts to null, so nothing
    // is attached and the caller gets nullptr.
    NiRefPtr<NiAVObject> spModel = iKind == 0 ? pkFishing->CloneFloatModel() : pkFishing->CloneFloatPullModel();
    auto* pkFloat = NiCastTo<NiNode>(static_cast<NiAVObject*>(spModel));
    return pkFloat ? pkFishing->AttachFloat(uiObjectID, pkFloat, kSpot.x, kSpot.y, kSpot.z) : nullptr;
}

void CAppClientObjectFishingLinks::SetFishingLine(uint32_t uiObjectID, const NiVector3& kRod, const NiVector3& kEnd)
{
    CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstance();
    // A line found under the id only gets new ends; one is created just for an id without a line.
    if (CAppFishingLine* pkLine = pkFishing->FindLine(uiObjectID))
        pkLine->SetEnds(kRod, kEnd);
    else
        pkFishing->CreateLine(uiObjectID, kRod, kEnd);
}

NiRefPtr<NiAVObject> CAppClientObjectFishingLinks::LoadFishingCatch(int32_t iModel)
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
        // A model outside 0 to 2 gives null, so the caller must check the result.
        return nullptr;
    }
}

void CAppClientObjectFishingLinks::EndFishing()
{
    // The local player's fishing ends after its catch was shown: its fishing pose goes and so does the flag.
    ClearFishingFlag();
    // The system's flag is handled first, so it goes even when the avatar is not registered, is no
    // CAppUserActor or has no fishing state.
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    auto* pkAvatar =
        NiCastTo<CAppUserActor>(pkRegistry ? pkRegistry->GetObject(AppObjectID(GetAvatarObjectID())) : nullptr);
    if (CAppFishingState* pkState = pkAvatar ? pkAvatar->GetFishingState() : nullptr)
        pkState->SetFishing(false);
}

void CAppClientObjectFishingLinks::ClearFishingFlag()
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->SetFishing(false);
}

void CAppClientObjectFishingLinks::ToggleFishing()
{
    CAppFishingSystem::GetInstance()->ToggleFishing();
}
