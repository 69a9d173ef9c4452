// CAppEffectManager's projectile effects.
#include "CAppEffectManager.h"

#include "CAppProjectileEffect.h"

CAppProjectileEffect* CAppEffectManager::CreateProjectileEffect(const char* pcName, CAppAttackEventQueue* pkQueue,
                                                                uint32_t uiAttackerID, int32_t iKey, int32_t iIndex,
                                                                uint8_t ucEffectFlag)
{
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
    AddEffect(pkEffect);
    return pkEffect;
}
