/*
 * Prepares the models of monsters and pets and works out how fast their motions play. Both
 * CreateModel methods turn a bare root node into a model instance through InstanceForRoot, then
 * let SetupCreatureModel attach or keep it, scale it, add the spawn effect and refresh the head
 * height. The model must be in place before the later steps, which work on the actor's nodes.
 */
#include "CAppMonsterActor.h"

#include <cmath>

#include "AppCharacterTables.h"
#include "CAppActorModelInstance.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppPetActor.h"
#include "NiNode.h"

void SetupCreatureModel(CAppCallbackActor& kActor, CAppActorModelInstance* pkModel, const char* pcModelText, int32_t iA,
                        int32_t iB, int32_t iC, bool bNoSpawnEffect)
{
    if (!kActor.GetModelInstance())
        kActor.CAppCallbackActor::CreateModel(pkModel, pcModelText, iA, iB, iC, 9);
    else
    {
        // The actor keeps its own model (a pooled one); a model offered besides it is not taken.
        if (pkModel && pkModel != kActor.GetModelInstance())
            delete pkModel;
        kActor.BindStateCallback();
    }
    const CAppCharacterResRecord* pkResource = kActor.GetCharacterResRecord();
    if (NiNode* pkNode = kActor.GetNode(); pkNode && pkResource && pkResource->m_iScale != 100)
    {
        // The scale is a percentage: 150 gives 1.5, and fabs turns a negative value positive. The
        // update below carries it into the world transforms at once.
        pkNode->SetScale(std::fabs(static_cast<float>(pkResource->m_iScale) * 0.01f));
        pkNode->Update(CAppObjectWorldServices::Get().GetGlobalTime(), true);
    }
    if (!bNoSpawnEffect)
        CAppObjectEffectServices::Get().AttachNodeEffect("rejen_monsjen.nif", kActor.GetAttachNode(DUMMY_CENTER),
                                                         kActor.GetObjectID());
    kActor.UpdateHeadHeight();
}

float GetCreatureSpeedFactor(const CAppCallbackActor& kActor, int32_t iKind)
{
    // The qualified call is essential: CAppMonsterActor's GetSpeedFactor override comes here, so a
    // virtual call would recurse without end.
    if (iKind == 1)
        return kActor.CAppCallbackActor::GetSpeedFactor(1);
    if (iKind != 0)
        return 1.0f;
    const CAppCharacterRecord* pkRow = kActor.GetCharData();
    // A missing row counts as time 0 and ends in the neutral factor 1, as does a zero delay, which
    // could not be divided by. A time of 1200 over a delay of 800 gives 1.5.
    const int32_t iAttackTime = pkRow ? pkRow->m_aiPhysicalMotionMs[0] : 0;
    if (kActor.GetMotionDelay() == 0.0f || iAttackTime == 0)
        return 1.0f;
    return static_cast<float>(iAttackTime) / kActor.GetMotionDelay();
}

namespace
{
// The factories pass a pooled actor's own model root: its instance is kept; any other root becomes a new one.
CAppActorModelInstance* InstanceForRoot(CAppCallbackActor& kActor, NiNode* pkModelRoot)
{
    // Returning the held instance lets SetupCreatureModel recognise it and not delete it. For a
    // different root on an actor that has a model, the new instance made below is deleted there
    // and the held one stays.
    CAppActorModelInstance* pkModel = kActor.GetModelInstance();
    if (pkModel && pkModel->GetRoot() == pkModelRoot)
        return pkModel;
    return new CAppActorModelInstance(pkModelRoot ? pkModelRoot : new NiNode(0), nullptr);
}
} // namespace

void CAppMonsterActor::CreateModel(NiNode* pkModelRoot, const char* pcModelText, int32_t iA, int32_t iB, int32_t iC,
                                   int32_t iNoSpawnEffect)
{
    SetupCreatureModel(*this, InstanceForRoot(*this, pkModelRoot), pcModelText, iA, iB, iC, iNoSpawnEffect != 0);
}

void CAppPetActor::CreateModel(NiNode* pkModelRoot, const char* pcModelText, int32_t iA, int32_t iB, int32_t iC,
                               int32_t iNoSpawnEffect)
{
    SetupCreatureModel(*this, InstanceForRoot(*this, pkModelRoot), pcModelText, iA, iB, iC, iNoSpawnEffect != 0);
}
