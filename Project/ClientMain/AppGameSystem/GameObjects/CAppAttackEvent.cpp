/*
 * Holds one attack's targets with their pending results and turns them into projectiles one at a
 * time. Targets are added by index, then each FireNext call creates the projectile for the current
 * index, plays the shot effect and sound, aims it and moves the target's results onto it. When no
 * projectile can be sent, ApplyTargetNow delivers that target's results at once. A target is
 * deleted as soon as its results are taken, and the destructor deletes those still waiting.
 */
#include "CAppAttackEvent.h"

#include <cstring>

#include "CAppActorBase.h"
#include "CAppAttackEventTarget.h"
#include "CAppAttackProjectile.h"
#include "CAppAttackResult.h"
#include "CAppCallbackActor.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "NiNode.h"

namespace
{
// Names longer than the buffer are cut. strncpy writes no terminator when the source fills the
// space, so the last byte is set by hand. A null name leaves the buffer as it was.
void CopyEventName(char (&acOut)[CAppAttackEvent::NAME_LENGTH], const char* pcName)
{
    if (!pcName)
        return;
    std::strncpy(acOut, pcName, sizeof(acOut) - 1);
    acOut[sizeof(acOut) - 1] = '\0';
}
} // namespace

CAppAttackEvent::CAppAttackEvent(CAppActorBase* pkAttacker, int32_t iKey, bool bTracerUse, uint8_t ucEffectFlag,
                                 float fSpeed, int32_t iProjectileType, const Names& kNames)
    : m_iKey(iKey), m_pkAttacker(pkAttacker), m_fSpeed(fSpeed), m_iProjectileType(iProjectileType),
      m_ucEffectFlag(ucEffectFlag), m_ucTracerFlag(bTracerUse ? 1 : 0)
{
    // The order is a contract with FireNext, which picks names by number: 0 projectile, 1 and 2
    // shot effect and sound, 3 and 4 default result, 5 and 6 target result, 7 tracer, 8 result
    // node.
    const char* const apcNames[9] = {
        kNames.m_pcProjectile,          kNames.m_pcShotEffect,         kNames.m_pcShotSound,
        kNames.m_pcDefaultResultEffect, kNames.m_pcDefaultResultSound, kNames.m_pcTargetResultEffect,
        kNames.m_pcTargetResultSound,   kNames.m_pcTracerEffect,       kNames.m_pcTargetResultNode};
    for (int i = 0; i < 9; i++)
        CopyEventName(m_aacNames[i], apcNames[i]);
}

CAppAttackEvent::~CAppAttackEvent()
{
    for (CAppAttackEventTarget*& pkTarget : m_apkTargets)
    {
        delete pkTarget;
        pkTarget = nullptr;
    }
}

CAppAttackEventTarget* CAppAttackEvent::NewTarget(int32_t iIndex)
{
    if (iIndex < 0 || iIndex >= MAX_TARGETS)
        return nullptr;
    // Replacing a target lowers the count before it is raised again below, so filling the same
    // index twice still counts as one target.
    if (m_apkTargets[iIndex])
    {
        delete m_apkTargets[iIndex];
        --m_iTargetCount;
    }
    m_apkTargets[iIndex] = new CAppAttackEventTarget;
    ++m_iTargetCount;
    return m_apkTargets[iIndex];
}

CAppAttackEventTarget* CAppAttackEvent::AddPositionTarget(NiAVObject* pkStart, float fX, float fY, float fZ,
                                                          int32_t iIndex)
{
    CAppAttackEventTarget* pkTarget = NewTarget(iIndex);
    if (pkTarget)
    {
        pkTarget->SetPositionTarget(pkStart, fX, fY, fZ);
        // The flag belongs to the whole event, not to the target, and the last add decides it.
        // FireNext reads whichever target is current in that one mode, so an event should hold
        // targets of a single kind.
        m_ucPositionTargets = 1;
    }
    return pkTarget;
}

CAppAttackEventTarget* CAppAttackEvent::AddActorTarget(NiAVObject* pkStart, int32_t iTargetID, NiAVObject* pkHit,
                                                       int32_t iIndex)
{
    CAppAttackEventTarget* pkTarget = NewTarget(iIndex);
    if (pkTarget)
    {
        pkTarget->SetActorTarget(pkStart, iTargetID, pkHit);
        m_ucPositionTargets = 0;
    }
    return pkTarget;
}

// The index is compared with the number of targets, so targets are expected to fill the slots from
// 0 without gaps. A slot whose target has been fired or applied gives null.
CAppAttackEventTarget* CAppAttackEvent::GetTarget(int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < m_iTargetCount && iIndex < MAX_TARGETS ? m_apkTargets[iIndex] : nullptr;
}

// The slot must be occupied; FireNext checks this before calling. The results taken from the
// target belong to this method, which deletes each one after applying it.
void CAppAttackEvent::ApplyTargetNow(int32_t iIndex)
{
    CAppAttackEventTarget* pkTarget = m_apkTargets[iIndex];
    CAppAttackResult* apkResults[CAppAttackEventTarget::MAX_RESULTS] = {};
    const int32_t iCount = pkTarget->TakeResults(apkResults);
    for (int32_t i = 0; i < iCount; i++)
    {
        if (apkResults[i])
            CAppObjectCombatServices::Get().ApplyAttackResult(*apkResults[i]);
        delete apkResults[i];
    }
    delete pkTarget;
    m_apkTargets[iIndex] = nullptr;
}

bool CAppAttackEvent::FireNext(CAppAttackProjectile*& pkEffect, CAppAttackEventQueue* pkQueue, int32_t& iIndex)
{
    pkEffect = nullptr;
    const int32_t iCurrent = m_iCurrentIndex;
    if (iCurrent < 0 || iCurrent >= MAX_TARGETS || !m_apkTargets[iCurrent])
        return false;
    // An event without an attacker passes 0xFFFFFFFF as the owner of its effects.
    const uint32_t uiAttackerID = m_pkAttacker ? m_pkAttacker->GetObjectID() : 0xFFFFFFFFu;
    pkEffect = CAppObjectEffectServices::Get().CreateProjectileEffect(m_aacNames[0], pkQueue, uiAttackerID, m_iKey,
                                                                      iCurrent, m_ucEffectFlag);
    // No projectile means nothing will arrive later to deliver the results, so they are applied
    // now instead of being lost.
    if (!pkEffect)
    {
        ApplyTargetNow(iCurrent);
        return false;
    }
    pkEffect->SetResultNames(m_aacNames[5], m_aacNames[6], m_aacNames[3], m_aacNames[4], m_aacNames[8]);
    CAppAttackEventTarget* pkTarget = m_apkTargets[iCurrent];
    NiAVObject* pkStart = nullptr;
    NiAVObject* pkHit = nullptr;
    int32_t iTargetID = -1;
    float afPosition[3] = {};
    if (m_ucPositionTargets)
        pkTarget->GetPositionTarget(pkStart, afPosition);
    else
        pkTarget->GetActorTarget(pkStart, iTargetID, pkHit);
    // A position target needs only the start node, while an actor target also needs the node to
    // hit.
    if (!pkStart || (!m_ucPositionTargets && !pkHit))
    {
        ApplyTargetNow(iCurrent);
        return false;
    }

    CAppObjectEffectServices::Get().CreateEffectOnNode(m_aacNames[1], pkStart, uiAttackerID);
    NiNode* pkHead = m_pkAttacker ? m_pkAttacker->GetHeadNode() : nullptr;
    // The shot is heard from the attacker's head, or from the projectile's start node when there
    // is no attacker or no head node.
    CAppObjectWorldServices::Get().PlaySoundAt(m_aacNames[2],
                                               pkHead ? pkHead->GetWorldTranslate() : pkStart->GetWorldTranslate());
    // A skill that asks for a tracer gets a tail of its tracer texture behind every projectile.
    const char* pcTracer = m_ucTracerFlag && m_aacNames[7][0] ? m_aacNames[7] : nullptr;
    if (m_ucPositionTargets)
        pkEffect->SetTargetPosition(pkStart, afPosition[0], afPosition[1], afPosition[2], m_fSpeed, pcTracer,
                                    m_iProjectileType, NiIsKindOf(CAppCallbackActor::ms_kTypeRecord, m_pkAttacker));
    else
        pkEffect->SetTargetActor(pkStart, pkHit, iTargetID, m_fSpeed, pcTracer, m_iProjectileType);
    // The results pass to the projectile and are not deleted here, unlike in ApplyTargetNow. They
    // have to be taken out before the target is deleted.
    CAppAttackResult* apkResults[CAppAttackEventTarget::MAX_RESULTS] = {};
    const int32_t iCount = pkTarget->TakeResults(apkResults);
    for (int32_t i = 0; i < iCount; i++)
        if (apkResults[i])
            pkEffect->AddAttackResult(apkResults[i]);
    delete pkTarget;
    m_apkTargets[iCurrent] = nullptr;
    // The index is written only when a projectile was sent; on the earlier returns the caller's
    // value is unchanged.
    iIndex = iCurrent;
    ++m_iCurrentIndex;
    // True means more targets are waiting. With three targets and the index starting at 0,
    // successful calls return true, true, false, so false can also follow a projectile that was
    // sent.
    return m_iCurrentIndex != m_iTargetCount;
}
