/*
 * Moves a torpedo model along a timed straight line and hands out its attack results on arrival.
 * Setup fixes the line and the clock, Update derives each position from the elapsed time and tests
 * it against the target point and the results' targets, and ShowHit then applies the results or
 * plays the miss. Update answers false once the run has arrived or was stopped. The destructor
 * gives the shot key back, so the release does not depend on how the run ended.
 */
#include "CAppTorpedoShotEffect.h"

#include <cmath>

#include "CAppAttackResult.h"
#include "CAppCallbackActor.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppOceanMonster.h"
#include "CAppProjectileEffect.h"
#include "CAppShipWeaponShot.h"

namespace
{
constexpr const char* TORPEDO_SCREAM = "Mon_Scream_02.wav";

float TorpedoDot(const NiVector3& kA, const NiVector3& kB)
{
    return kA.x * kB.x + kA.y * kB.y + kA.z * kB.z;
}
} // namespace

CAppTorpedoShotEffect::CAppTorpedoShotEffect(uint32_t uiOwnerID, NiAVObject* pkModel)
    : m_spRoot(new NiNode(0)), m_uiOwnerID(uiOwnerID)
{
    if (pkModel)
        m_spRoot->AddChildNode(pkModel);
}

CAppTorpedoShotEffect::~CAppTorpedoShotEffect()
{
    // Only a shot that was given a key is released, and only while its owner can still be found.
    if (m_bHasShot && CAppProjectileEffect::FindObject(int32_t(m_uiOwnerID)))
        CAppObjectCombatServices::Get().ReleaseWeaponShot(m_uiOwnerID, CAppObjectCombatServices::WEAPON_SHOT_TORPEDO,
                                                          m_iShotKey);
}

void CAppTorpedoShotEffect::SetNames(const char* pcHitEffect, const char* pcHitSound, const char* pcMissEffect,
                                     const char* pcMissSound)
{
    m_kHitEffect = pcHitEffect ? pcHitEffect : "";
    m_kHitSound = pcHitSound ? pcHitSound : "";
    m_kMissEffect = pcMissEffect ? pcMissEffect : "";
    m_kMissSound = pcMissSound ? pcMissSound : "";
}

void CAppTorpedoShotEffect::Setup(const NiVector3& kStart, const NiVector3& kEnd, float fDuration)
{
    m_kStart = m_kCurrent = kStart;
    // This resets the aim to the end point, so a point given to SetTargetPoint lasts only when it
    // is set after Setup.
    m_kEnd = m_kTarget = kEnd;
    m_kTravel = kEnd - kStart;
    m_fDuration = fDuration;
    m_fStartTime = CAppObjectWorldServices::Get().GetGlobalTime();
    m_bStarted = true;
    m_spRoot->SetRotate(CAppProjectileEffect::LevelHeading(m_kTravel));
}

void CAppTorpedoShotEffect::SetTargetPoint(const NiVector3& kPoint)
{
    m_kTarget = NiVector3(kPoint.x, kPoint.y, 0.0f);
}

void CAppTorpedoShotEffect::SetShotKey(int32_t iKey)
{
    m_iShotKey = iKey;
    m_bHasShot = true;
}

void CAppTorpedoShotEffect::AddResult(CAppAttackResult* pkResult)
{
    if (pkResult)
        m_kResults.emplace_back(pkResult);
}

bool CAppTorpedoShotEffect::HasPassed(const NiVector3& kPoint) const
{
    const NiVector3 kAhead = kPoint - m_kCurrent;
    return TorpedoDot(m_kTravel, kAhead) < 0.0f || kAhead.Length() < HIT_DISTANCE;
}

bool CAppTorpedoShotEffect::Update(float fTime, float /*fDeltaTime*/)
{
    // Stopping skips ShowHit, so results still held are deleted with the effect without being
    // applied.
    if (m_bStop)
        return false;
    if (!m_bStarted || fTime == m_fStartTime)
        return true;
    // A run without a duration is over at once.
    const float fShare = m_fDuration > 0.0f ? (fTime - m_fStartTime) / m_fDuration : 1.0f;
    NiVector3 kPosition = m_kStart + m_kTravel * fShare;
    // The depth counts updates, not seconds: from z 0 it takes 100 updates to reach -50. It
    // replaces the height that the line itself would give.
    kPosition.z = m_kCurrent.z <= DEPTH ? DEPTH : m_kCurrent.z - SINK_STEP;

    auto Reached = [this, &kPosition](const NiVector3& kPoint)
    {
        // A negative dot product puts the point behind the direction of travel, which catches a
        // fast torpedo that jumps over the 10-unit range between two updates.
        const NiVector3 kAhead = kPoint - kPosition;
        return TorpedoDot(m_kTravel, kAhead) < 0.0f || kAhead.Length() < HIT_DISTANCE;
    };
    bool bArrived = m_fDuration <= 0.0f || Reached(m_kTarget);
    for (const std::unique_ptr<CAppAttackResult>& spResult : m_kResults)
    {
        if (bArrived)
            break;
        // A target that is gone or has no node ends the run too, and one reached target is enough
        // for all results to be shown.
        CAppObjectBase* pkTarget = CAppProjectileEffect::FindObject(spResult->GetTargetID());
        bArrived = !pkTarget || !pkTarget->GetNode() || Reached(pkTarget->GetNode()->GetTranslate());
    }
    if (bArrived)
    {
        m_bStarted = false;
        m_kCurrent = kPosition;
        ShowHit(kPosition);
        return false;
    }
    m_kCurrent = kPosition;
    m_spRoot->SetTranslate(kPosition);
    m_spRoot->Update(fTime, true);
    return true;
}

void CAppTorpedoShotEffect::ShowHit(const NiVector3& kPosition)
{
    if (m_kResults.empty())
    {
        if (!m_kMissEffect.empty())
            CAppObjectEffectServices::Get().CreateEffectAt(m_kMissEffect.c_str(), kPosition.x, kPosition.y, kPosition.z,
                                                           0);
        if (!m_kMissSound.empty())
            CAppObjectWorldServices::Get().PlaySoundAt(m_kMissSound.c_str(), kPosition);
        return;
    }
    std::vector<std::unique_ptr<CAppAttackResult>> kResults;
    // The list is emptied before anything is applied, so calls made from the loop cannot change
    // what it walks over.
    kResults.swap(m_kResults);
    for (const std::unique_ptr<CAppAttackResult>& spResult : kResults)
    {
        // The result takes effect first; the checks below only decide whether its effect and
        // sounds are played.
        CAppObjectCombatServices::Get().ApplyAttackResult(*spResult);
        auto* pkTarget = NiCastTo<CAppActorBase>(CAppProjectileEffect::FindObject(spResult->GetTargetID()));
        if (!pkTarget || !pkTarget->GetNode() || pkTarget->GetNode()->GetAppCulled())
            continue;
        if (NiIsKindOf(CAppCallbackActor::ms_kTypeRecord, pkTarget) && !pkTarget->GetActorManager())
            continue;
        const NiVector3 kAt = pkTarget->GetNode()->GetTranslate();
        if (NiNode* pkNode = pkTarget->GetAttachNode(2); pkNode && !m_kHitEffect.empty())
            CAppObjectEffectServices::Get().CreateEffectOnNode(m_kHitEffect.c_str(), pkNode, pkTarget->GetObjectID());
        if (!m_kHitSound.empty())
            CAppObjectWorldServices::Get().PlaySoundAt(m_kHitSound.c_str(), kAt);
        if (spResult->GetResult() == 1 && NiIsKindOf(CAppOceanMonster::ms_kTypeRecord, pkTarget))
            CAppObjectWorldServices::Get().PlaySoundAt(TORPEDO_SCREAM, kAt);
    }
}

void CAppTorpedoShotEffect::SetShipShot(std::unique_ptr<CAppShipWeaponShot> spShot)
{
    m_spShipShot = std::move(spShot);
}
