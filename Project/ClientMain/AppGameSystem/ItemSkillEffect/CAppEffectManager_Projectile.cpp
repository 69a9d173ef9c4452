// CAppEffectManager's projectile effects.
#include "CAppEffectManager.h"

#include <cstring>

#include "CAppCannonShellEffect.h"
#include "CAppMineThrowEffect.h"
#include "CAppProjectileEffect.h"
#include "CAppTorpedoShotEffect.h"

namespace
{
// A clone of a shot model of the effect folder; null for no name, "empty.nif" or a missing file.
NiRefPtr<NiAVObject> CloneShotModel(CAppEffectManager& kManager, const char* pcName)
{
    // The null and empty tests come first because strcmp must not be given a null pointer.
    if (!pcName || !pcName[0] || std::strcmp(pcName, "empty.nif") == 0)
        return nullptr;
    NiRefPtr<NiAVObject> spModel = kManager.GetCachedModel(pcName);
    return spModel ? CAppEffectManager::CloneModel(spModel) : nullptr;
}

// Shared by the torpedo, cannon shell and mine creators. Shot needs a constructor taking the owner
// id and the clone, a SetName, and a type that AddEffect accepts.
template <class Shot> Shot* ListShot(CAppEffectManager& kManager, const char* pcName, uint32_t uiOwnerID)
{
    NiRefPtr<NiAVObject> spClone = CloneShotModel(kManager, pcName);
    if (!spClone)
        return nullptr;
    auto* pkShot = new Shot(uiOwnerID, spClone);
    // The shot is named before it is handed to the manager, so it is never listed without its
    // name.
    pkShot->SetName(pcName);
    kManager.AddEffect(pkShot);
    return pkShot;
}
} // namespace

CAppProjectileEffect* CAppEffectManager::CreateProjectileEffect(const char* pcName, CAppAttackEventQueue* pkQueue,
                                                                uint32_t uiAttackerID, int32_t iKey, int32_t iIndex,
                                                                uint8_t ucEffectFlag)
{
    // Only a missing name is refused here; "empty.nif" gets no special treatment, unlike in
    // CloneShotModel, and goes to the cache lookup like any other name.
    if (!pcName || !pcName[0])
        return nullptr;
    NiRefPtr<NiAVObject> spModel = GetCachedModel(pcName);
    if (!spModel)
        return nullptr;
    NiRefPtr<NiAVObject> spClone = CloneModel(spModel);
    // A launcher's per-shot flag asks for hit effects attached to the target.
    CAppProjectileEffect* pkEffect =
        ucEffectFlag
            ? new CAppAttachedHitProjectileEffect(spClone, pcName, pkQueue, uiAttackerID, iKey, iIndex, ucEffectFlag)
            : new CAppProjectileEffect(spClone, pcName, pkQueue, uiAttackerID, iKey, iIndex, ucEffectFlag);
    // From here the manager lists the effect, and the returned pointer is for setting up the shot,
    // not for deleting it.
    AddEffect(pkEffect);
    return pkEffect;
}

CAppTorpedoShotEffect* CAppEffectManager::CreateTorpedoEffect(const char* pcName, uint32_t uiOwnerID)
{
    // Null means that there is nothing to show: no name, "empty.nif" or no model. Callers have to
    // expect it, as with the two creators below.
    return ListShot<CAppTorpedoShotEffect>(*this, pcName, uiOwnerID);
}

CAppCannonShellEffect* CAppEffectManager::CreateYamatoEffect(const char* pcName, uint32_t uiOwnerID)
{
    return ListShot<CAppCannonShellEffect>(*this, pcName, uiOwnerID);
}

CAppMineThrowEffect* CAppEffectManager::CreateMineEffect(const char* pcName, uint32_t uiOwnerID)
{
    return ListShot<CAppMineThrowEffect>(*this, pcName, uiOwnerID);
}
