/*
 * Turns effect requests from actors, attack events and shots into calls on the effect manager, the
 * current scene and the target camera. The manager and the scene are looked up on every call and
 * nothing is cached here; without them the methods do nothing or answer null or false. An actor
 * effect is created, updated, hidden and finally released through the pointer CreateActorEffect
 * returned, whereas a weapon trail is set up here and then handed to the manager.
 */
#include "CAppClientObjectEffectLinks.h"

#include "CAppCameraManager.h"
#include "CAppClientCameraShake.h"
#include "CAppEffectBase.h"
#include "CAppEffectManager.h"
#include "CAppFirePoints.h"
#include "CAppNodeEffect.h"
#include "CAppProjectileEffect.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppTargetCamera.h"
#include "CAppTracerEffect.h"
#include "NiNode.h"

namespace
{
// Asked for on each call, so that a scene change takes effect at once and no pointer to an old
// scene is kept.
CAppSceneBase* CurrentEffectScene()
{
    CAppSceneManager* pkScenes = CAppSceneManager::GetInstancePointer();
    return pkScenes ? pkScenes->GetCurrentScene() : nullptr;
}
} // namespace

void CAppClientObjectEffectLinks::CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t iFlag)
{
    // An object asks for an effect by file name at a point; the flag is its loop flag.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(pcFile, NiVector3(fX, fY, fZ), iFlag != 0);
}

void CAppClientObjectEffectLinks::AttachNodeEffect(const char* pcFile, NiNode* pkNode, uint32_t uiOwnerID)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // Differs from the call in CreateEffectOnNode in the third and the last flag, so the two
    // methods are not interchangeable.
    if (pkEffects && pkNode)
        pkEffects->CreateEffectOnNode(pcFile, pkNode, true, uiOwnerID, false, false, false);
}

NiRefPtr<NiAVObject> CAppClientObjectEffectLinks::GetEffectModel(const char* pcFile)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    // The smart pointer holds a reference, so the model stays alive for as long as the caller
    // keeps the result.
    return pkEffects ? pkEffects->GetCachedModel(pcFile) : nullptr;
}

CAppEffectBase* CAppClientObjectEffectLinks::CreateActorEffect(const char* pcFile, NiAVObject* pkNode,
                                                               uint32_t /*uiOwnerID*/, int32_t iFlag, float fScale)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    CAppEffectBase* pkEffect = pkEffects ? pkEffects->CreateActorEffect(pcFile, pkNode, 0, iFlag != 0, 1.0f) : nullptr;
    // The scale is set on the root after creation and replaces the root's own value: 2.0 gives
    // 2.0, whatever was there before. An effect without a root ignores fScale.
    if (pkEffect && pkEffect->GetRoot())
        pkEffect->GetRoot()->SetScale(fScale);
    return pkEffect;
}

// The answer is the reverse of the effect's own: true means finished. A null effect answers false,
// so a caller waiting for true must test its pointer first.
bool CAppClientObjectEffectLinks::UpdateActorEffect(CAppEffectBase* pkEffect, float fTime, float fDelta)
{
    // The effect's update answers false once it has finished.
    return pkEffect && !pkEffect->Update(fTime, fDelta);
}

void CAppClientObjectEffectLinks::SetActorEffectHidden(CAppEffectBase* pkEffect, bool bHidden)
{
    // Through the effect's own flag, which the manager's distance culling keeps.
    if (pkEffect)
        pkEffect->SetHidden(bHidden);
}

const char* CAppClientObjectEffectLinks::GetActorEffectName(CAppEffectBase* pkEffect)
{
    // The text comes from the effect itself, so do not rely on it after ReleaseActorEffect.
    return pkEffect ? pkEffect->GetName() : nullptr;
}

// The caller must drop its pointer after this call, whichever of the two ways the effect goes.
void CAppClientObjectEffectLinks::ReleaseActorEffect(CAppEffectBase* pkEffect)
{
    if (!pkEffect)
        return;
    // An actor outliving the manager still owns its effect.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveActorEffect(pkEffect);
    else
        pkEffect->Destroy();
}

void CAppClientObjectEffectLinks::CreateEffectOnNode(const char* pcFile, NiAVObject* pkNode, uint32_t uiOwnerID)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (pkEffects && pkNode)
        pkEffects->CreateEffectOnNode(pcFile, pkNode, false, uiOwnerID, false, false, true);
}

CAppAttackProjectile* CAppClientObjectEffectLinks::CreateProjectileEffect(const char* pcName,
                                                                          CAppAttackEventQueue* pkQueue,
                                                                          uint32_t uiAttackerID, int32_t iKey,
                                                                          int32_t iIndex, uint8_t ucEffectFlag)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    return pkEffects ? pkEffects->CreateProjectileEffect(pcName, pkQueue, uiAttackerID, iKey, iIndex, ucEffectFlag)
                     : nullptr;
}

bool CAppClientObjectEffectLinks::StartWeaponTrail(const CAppFirePoints* pkPoints, bool bFourPoints,
                                                   const char* const* ppcNames, bool bSecondRibbon, uint32_t uiOwnerID,
                                                   float fDuration)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects || !ppcNames)
        return false;
    // Has to agree with the shared index list passed along with it; do not change one without the
    // other.
    constexpr int32_t TRAIL_PAIRS = 300;
    const TracerIndexList& kIndices = TracerIndexList::GetShared();
    // Both kinds are handled through the base class from here on. The trail gets the addresses of
    // the fire points and of the shared list, not copies made here.
    CAppAfterImageTracer* pkTrail = bFourPoints ? new CAppDualAfterImageTracer(pkPoints, &kIndices, TRAIL_PAIRS)
                                                : new CAppAfterImageTracer(pkPoints, &kIndices, TRAIL_PAIRS);
    // Null entries become empty strings, so the setters are not handed a null pointer. The array
    // needs at least three entries: shader, texture and shader map.
    auto Name = [&](int i) { return ppcNames[i] ? ppcNames[i] : ""; };
    pkTrail->SetDuration(fDuration);
    pkTrail->SetOwnerActor(int32_t(uiOwnerID));
    pkTrail->SetShaderName(Name(0));
    pkTrail->SetTexture(Name(1));
    pkTrail->SetShaderMap(Name(2));
    // The second ribbon reads entries 3 to 5 in the same order, so the array must then hold six;
    // without it they are never touched.
    if (bSecondRibbon)
    {
        pkTrail->SetSecondShaderName(Name(3));
        pkTrail->SetSecondTexture(Name(4));
        pkTrail->SetSecondShaderMap(Name(5));
        pkTrail->SetSecondStripEnabled(true);
    }
    // The trail is handed over only when fully set up. From here on the manager has it, which is
    // why it is not deleted in this method.
    pkEffects->AddTracerEffect(pkTrail);
    return true;
}

bool CAppClientObjectEffectLinks::SceneHasRegionEffects()
{
    CAppSceneBase* pkScene = CurrentEffectScene();
    return pkScene && pkScene->HasRegionEffects();
}

NiRefPtr<NiNode> CAppClientObjectEffectLinks::GetRegionEffectAt(const NiVector3& kPosition)
{
    CAppSceneBase* pkScene = CurrentEffectScene();
    // Null stands for a missing scene as well as for whatever position the scene has no effect
    // for.
    return pkScene ? pkScene->GetRegionEffectAt(kPosition) : nullptr;
}

void CAppClientObjectEffectLinks::StartCameraShake(const CAppCameraShakeInfo& kShake, int32_t iKind)
{
    ShakeCurrentTargetCamera(iKind, kShake);
}

void CAppClientObjectEffectLinks::PreloadRecordEffects(const CAppCharacterResRecord* pkRecord)
{
    // Without the manager the preload is simply left out, and the caller is not told.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->PreloadRecordEffects(pkRecord);
}
