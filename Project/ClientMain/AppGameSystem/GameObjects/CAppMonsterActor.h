// CAppMonsterActor: a monster on land, pooled for reuse by CAppActorPool. Drawn at its resource record's scale,
// it appears with the spawn effect "rejen_monsjen.nif" on its "center" node unless the creation says otherwise,
// and plays attacks at its character row's attack time over the delay the attack message gave. Pets
// (CAppPetActor) share the model set-up and the attack speed. Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppCallbackActor.h"

// The model set-up of pets and monsters: the callback actor's model (the factories' form, with 9 as its last
// value) unless the actor has one already (then only its state callback is bound again), the resource scale
// when it is not 100 percent, and the spawn effect unless bNoSpawnEffect.
void SetupCreatureModel(CAppCallbackActor& kActor, CAppActorModelInstance* pkModel, const char* pcModelText, int32_t iA,
                        int32_t iB, int32_t iC, bool bNoSpawnEffect);
// Attacks and skills (kind 0): character row attack time / motion delay when both are set, else 1; kind 1 as the
// callback actor; others 1.
float GetCreatureSpeedFactor(const CAppCallbackActor& kActor, int32_t iKind);

class CAppMonsterActor : public CAppCallbackActor
{
    NiDeclareTypeRecord(CAppMonsterActor, CAppCallbackActor)

public:
    explicit CAppMonsterActor(AppObjectID uiObjectID) : CAppCallbackActor(uiObjectID, obj_tbl_monster) {}

    using CAppCallbackActor::CreateModel;
    // The factories' form; the last value set means no spawn effect.
    void CreateModel(CAppActorModelInstance* pkModel, const char* pcModelText, int32_t iA, int32_t iB, int32_t iC,
                     int32_t iNoSpawnEffect)
    {
        SetupCreatureModel(*this, pkModel, pcModelText, iA, iB, iC, iNoSpawnEffect != 0);
    }
    void CreateModel(NiNode* pkModelRoot, const char* pcModelText, int32_t iA, int32_t iB, int32_t iC,
                     int32_t iNoSpawnEffect);
    float GetSpeedFactor(int32_t iKind) const override { return GetCreatureSpeedFactor(*this, iKind); }
};
