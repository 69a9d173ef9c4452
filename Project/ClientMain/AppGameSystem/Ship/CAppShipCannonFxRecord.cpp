/*
 * Plays the cannon effects of one ship side and hands the hit results to the effect services.
 * PlayBroadside applies its results in the same call, while StartMultiHit stores them in
 * m_kResults and Update deals them out step by step, paced by m_fLastHitTime and m_fHitInterval.
 * Update therefore has to be called with times from the same clock as GetShipWorld().GetTime().
 */
#include "CAppShipCannonFxRecord.h"

#include "CAppObjectRegistry.h"
#include "CAppOceanMonster.h"
#include "CAppShipBase.h"
#include "CAppShipServices.h"
#include "NiTypeRecord.h"

namespace
{
// The target's damage node (attach node 2, else 4) when it exists and is shown.
NiNode* VisibleHitNode(int32_t iTargetID)
{
    CAppObjectBase* pkTarget = CAppObjectRegistry::GetInstance()->GetObject(static_cast<AppObjectID>(iTargetID));
    CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    // A target that is gone, is not an actor or is culled gives null, and the callers then skip
    // its effects but not its result.
    if (!pkActor || !pkActor->GetNode() || pkActor->GetNode()->GetAppCulled())
        return nullptr;
    return pkActor->GetAttachNode(2) ? pkActor->GetAttachNode(2) : pkActor->GetAttachNode(4);
}
} // namespace

void CAppShipCannonFxRecord::LoadKeys()
{
    const char* apcKeys[4] = {"", "", "", ""};
    // On failure the keys stay as they are. While m_kFireEffect is empty, the next PlayBroadside
    // or PlayFire asks again.
    if (!GetShipWorld().GetShipGunKeys(m_pkOwner->GetSizeClass(), apcKeys))
        return;
    // Assigning a null pointer to a std::string is undefined, so a missing key becomes an empty
    // string.
    m_kFireEffect = apcKeys[0] ? apcKeys[0] : "";
    m_kFireSound = apcKeys[1] ? apcKeys[1] : "";
    m_kDamageEffect = apcKeys[2] ? apcKeys[2] : "";
    m_kDamageSound = apcKeys[3] ? apcKeys[3] : "";
}

NiVector3 CAppShipCannonFxRecord::AnchorPosition() const
{
    // The sound anchor goes first, then the cannon, then the ship's own node, so a sound has a
    // position even on a model without cannon nodes.
    if (m_spAnchor)
        return m_spAnchor->GetWorldTranslate();
    if (m_spCannon)
        return m_spCannon->GetWorldTranslate();
    return m_pkOwner->GetNode() ? m_pkOwner->GetNode()->GetWorldTranslate() : NiVector3();
}

void CAppShipCannonFxRecord::Fire()
{
    NiNode* pkNode = m_pkOwner->GetNode();
    // A culled ship shows and sounds nothing, but PlayBroadside still goes on to its targets.
    if (!pkNode || pkNode->GetAppCulled())
        return;
    if (m_spCannon)
        GetShipEffects().AttachEffect(m_kFireEffect.c_str(), m_spCannon, m_pkOwner->GetObjectID());
    GetShipEffects().PlaySound3D(m_kFireSound.c_str(), AnchorPosition());
}

void CAppShipCannonFxRecord::PlayBroadside(uint8_t ucKind, uint16_t usSkill, int32_t iAttackerID,
                                           const std::vector<CAppShipHitEntry>& kEntries, int32_t iSerial)
{
    if (m_kFireEffect.empty())
        LoadKeys();
    m_kResults.clear();
    m_iSerial = iSerial;
    Fire();
    for (const CAppShipHitEntry& kEntry : kEntries)
    {
        CAppShipResult kResult = CAppShipBroadsideRecord::ResultOf(kEntry, iAttackerID, false);
        (void)ucKind;
        (void)usSkill;
        // Applied before the visibility test, so a hidden target still gets its result.
        GetShipEffects().ApplyResult(kResult);
        NiNode* pkHit = VisibleHitNode(kEntry.m_iTargetID);
        if (!pkHit)
            continue;
        // No null check is needed here: VisibleHitNode has just found the same ID with a node.
        CAppObjectBase* pkTarget =
            CAppObjectRegistry::GetInstance()->GetObject(static_cast<AppObjectID>(kEntry.m_iTargetID));
        const NiVector3 kAt = pkTarget->GetNode()->GetWorldTranslate();
        GetShipEffects().AttachEffect(m_kDamageEffect.c_str(), pkHit, m_pkOwner->GetObjectID());
        GetShipEffects().PlaySound3D(m_kDamageSound.c_str(), kAt);
        if (kResult.m_iResultCode == 1 && NiIsKindOf(CAppOceanMonster::ms_kTypeRecord, pkTarget))
            GetShipEffects().PlaySound3D("Mon_Scream_02.wav", kAt);
    }
}

void CAppShipCannonFxRecord::PlayFire()
{
    if (m_kFireEffect.empty())
        LoadKeys();
    m_kResults.clear();
    Fire();
}

void CAppShipCannonFxRecord::StartMultiHit(uint8_t ucKind, uint16_t usSkill, int32_t iAttackerID,
                                           const std::vector<CAppShipHitEntry>& kEntries, int32_t iSerial)
{
    m_kResults.clear();
    m_iSerial = iSerial;
    CAppShipSkill kSkill;
    if (!GetShipWorld().GetShipSkill(ucKind, usSkill, kSkill))
        return;
    m_ucKind = ucKind;
    m_usSkill = usSkill;
    // At least one hit, since the count divides the interval here and the damage in Update.
    m_iHitsLeft = kSkill.m_iHitCount > 0 ? kSkill.m_iHitCount : 1;
    // The skill's whole time is spread over its hits: 1500 ms and 3 hits give a step every 0.5 s.
    m_fHitInterval = (static_cast<float>(kSkill.m_iTotalMs) / 1000.0f) / static_cast<float>(m_iHitsLeft);
    NiNode* pkNode = m_pkOwner->GetNode();
    if (m_spLeftMuzzle && m_spRightMuzzle && pkNode && !pkNode->GetAppCulled())
    {
        GetShipEffects().AttachEffect(kSkill.m_pcFireEffect, m_spLeftMuzzle, m_pkOwner->GetObjectID());
        GetShipEffects().AttachEffect(kSkill.m_pcFireEffect, m_spRightMuzzle, m_pkOwner->GetObjectID());
        GetShipEffects().PlaySound3D(kSkill.m_pcFireSound, AnchorPosition());
    }
    if (NiNode* pkCenter = m_pkOwner->GetAttachNode(4))
    {
        GetShipEffects().AttachEffect(kSkill.m_pcCastEffect, pkCenter, m_pkOwner->GetObjectID());
        GetShipEffects().PlaySound3D(kSkill.m_pcCastSound, pkCenter->GetWorldTranslate());
    }
    // Counting from now puts the first step one interval after the cast, not at once.
    m_fLastHitTime = GetShipWorld().GetTime();
    for (const CAppShipHitEntry& kEntry : kEntries)
        m_kResults.push_back(CAppShipBroadsideRecord::ResultOf(kEntry, iAttackerID, true));
    m_bActive = true;
}

void CAppShipCannonFxRecord::Update(float fTime)
{
    if ((m_fLastHitTime == 0.0f && !m_bActive) || !(fTime - m_fLastHitTime > m_fHitInterval))
        return;
    m_fLastHitTime = fTime;
    CAppShipSkill kSkill;
    const bool bSkill = GetShipWorld().GetShipSkill(m_ucKind, m_usSkill, kSkill);
    const int32_t iHits = m_iHitsLeft > 0 ? m_iHitsLeft : 1;
    // Dividing by the hits still left spreads the rounding: damage 10 over 3 hits goes out as 10/3
    // = 3, then 7/2 = 3, then 4/1 = 4, so the total is kept.
    for (CAppShipResult& kResult : m_kResults)
    {
        // This step's share; the remainder waits for the next steps and the last step takes what is left.
        const int32_t iShare = kResult.m_iDamage / iHits;
        const int32_t iSecondShare = kResult.m_iExtraAmount / iHits;
        CAppShipResult kStep = kResult;
        kStep.m_iDamage = iShare;
        kStep.m_iExtraAmount = iSecondShare;
        // The part number counts down and is 1 on the last step.
        kStep.m_iPartNumber = iHits;
        GetShipEffects().ApplyResult(kStep);
        kResult.m_iDamage -= iShare;
        kResult.m_iExtraAmount -= iSecondShare;
        // Without the skill's data only the effects are dropped; the shares above are still
        // applied.
        if (NiNode* pkHit = bSkill ? VisibleHitNode(kResult.m_iTargetID) : nullptr)
        {
            GetShipEffects().AttachEffect(kSkill.m_pcHitEffect, pkHit, m_pkOwner->GetObjectID());
            GetShipEffects().PlaySound3D(kSkill.m_pcHitSound, pkHit->GetWorldTranslate());
        }
    }
    if (iHits <= 1)
    {
        // A zero time together with a cleared m_bActive is the idle state that the test at the top
        // of Update looks for.
        m_fLastHitTime = 0.0f;
        m_fHitInterval = 0.0f;
        m_kResults.clear();
        m_bActive = false;
        m_iHitsLeft = 0;
    }
    else
    {
        m_iHitsLeft--;
    }
}
