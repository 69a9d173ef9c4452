// CAppPetActor: a pet on land, pooled for reuse by CAppActorPool; its model set-up and attack speed are the
// monsters' (SetupCreatureModel). Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppMonsterActor.h"

class CAppPetActor : public CAppCallbackActor
{
    NiDeclareTypeRecord(CAppPetActor, CAppCallbackActor)

public:
    explicit CAppPetActor(AppObjectID uiObjectID) : CAppCallbackActor(uiObjectID, obj_tbl_pet) {}

    using CAppCallbackActor::CreateModel;
    void CreateModel(CAppActorModelInstance* pkModel, const char* pcModelText, int32_t iA, int32_t iB, int32_t iC,
                     int32_t iNoSpawnEffect)
    {
        SetupCreatureModel(*this, pkModel, pcModelText, iA, iB, iC, iNoSpawnEffect != 0);
    }
    void CreateModel(NiNode* pkModelRoot, const char* pcModelText, int32_t iA, int32_t iB, int32_t iC,
                     int32_t iNoSpawnEffect);
    float GetSpeedFactor(int32_t iKind) const override { return GetCreatureSpeedFactor(*this, iKind); }
};
