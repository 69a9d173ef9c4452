/*
 * Flies a cannon shell in a straight line and delivers its attack results as it passes their
 * targets. Setup fixes the line, velocity and flight time and must run before Update moves
 * anything. Update then advances the shell, applies each result once its target has been reached,
 * and returns false when the shell is finished or cancelled.
 */
#include "CAppCannonShellEffect.h"

#include <algorithm>

#include "CAppActorBase.h"
#include "CAppAttackResult.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppProjectileEffect.h"
#include "CAppShipWeaponShot.h"

CAppCannonShellEffect::CAppCannonShellEffect(uint32_t uiOwnerID, NiAVObject* pkModel)
    : m_spRoot(new NiNode(0)), m_uiOwnerID(uiOwnerID)
{
    if (pkModel)
        m_spRoot->AddChildNode(pkModel);
}

CAppCannonShellEffect::~CAppCannonShellEffect() = default;

void CAppCannonShellEffect::SetNames(const char* pcHitEffect, const char* pcHitSound)
{
    // Null becomes an empty name, which Update takes as no effect or no sound.
    m_kHitEffect = pcHitEffect ? pcHitEffect : "";
    m_kHitSound = pcHitSound ? pcHitSound : "";
}

void CAppCannonShellEffect::Setup(const NiVector3& kStart, const NiVector3& kEnd, float fSpeed, int32_t iArgument)
{
    m_kStart = kStart;
    m_kEnd = kEnd;
    m_iArgument = iArgument;
    const NiVector3 kLine = kEnd - kStart;
    const float fLength = kLine.Length();
    // Equal start and end points give a zero direction instead of a division by zero. From (0,0,0)
    // to (30,40,0) at speed 10 the direction is (0.6,0.8,0) and the flight lasts 5 seconds.
    m_kDirection = fLength > 0.0f ? kLine * (1.0f / fLength) : NiVector3(0.0f, 0.0f, 0.0f);
    // A shell without speed is over at its next update instead of never.
    m_kVelocity = m_kDirection * std::max(fSpeed, 0.0f);
    m_fRemaining = fSpeed > 0.0f ? fLength / fSpeed : 0.0f;
    m_spRoot->SetRotate(CAppProjectileEffect::LevelHeading(kLine));
    m_spRoot->SetTranslate(kStart);
    m_spRoot->Update(0.0f, true);
    m_bActive = true;
}

// The shell takes ownership, so the caller must not delete the result afterwards.
void CAppCannonShellEffect::AddResult(CAppAttackResult* pkResult)
{
    if (pkResult)
        m_kResults.emplace_back(pkResult);
}

// The pointer is only lent and ends when Update erases that result.
CAppAttackResult* CAppCannonShellEffect::GetResult(std::size_t uiIndex) const
{
    return uiIndex < m_kResults.size() ? m_kResults[uiIndex].get() : nullptr;
}

bool CAppCannonShellEffect::Update(float fTime, float fDeltaTime)
{
    // A cancelled shell ends without applying results or releasing the owner's weapon shot.
    if (m_bCancelled)
        return false;
    if (!m_bActive)
        return true;
    m_fRemaining = std::max(m_fRemaining - fDeltaTime, 0.0f);
    const NiVector3 kPosition = m_spRoot->GetTranslate() + m_kVelocity * fDeltaTime;
    const NiVector3 kTravel = kPosition - m_kStart;
    for (auto kIt = m_kResults.begin(); kIt != m_kResults.end();)
    {
        auto* pkTarget = NiCastTo<CAppActorBase>(CAppProjectileEffect::FindObject((*kIt)->GetTargetID()));
        // A result whose target has gone or has no node is dropped without being applied.
        if (!pkTarget || !pkTarget->GetNode())
        {
            kIt = m_kResults.erase(kIt);
            continue;
        }
        const NiVector3 kToTarget = pkTarget->GetNode()->GetTranslate() - m_kStart;
        const float fDistance = kToTarget.Length();
        // The travelled path is projected onto the line from the start to the target. With a
        // target 40 ahead, a travel of 30 waits and 45 applies. A target at the start point gives
        // 0 against 0 and is hit at once.
        const float fProjected =
            fDistance > 0.0f ? (kTravel.x * kToTarget.x + kTravel.y * kToTarget.y + kTravel.z * kToTarget.z) / fDistance
                             : 0.0f;
        if (fProjected < fDistance)
        {
            ++kIt;
            continue;
        }
        CAppObjectCombatServices::Get().ApplyAttackResult(**kIt);
        // The result is already applied, so a target without this attach node loses only the
        // effect and the sound.
        if (NiNode* pkNode = pkTarget->GetAttachNode(2))
        {
            if (!m_kHitEffect.empty())
                CAppObjectEffectServices::Get().CreateEffectOnNode(m_kHitEffect.c_str(), pkNode,
                                                                   pkTarget->GetObjectID());
            if (!m_kHitSound.empty())
                CAppObjectWorldServices::Get().PlaySoundAt(m_kHitSound.c_str(), pkNode->GetWorldTranslate());
        }
        kIt = m_kResults.erase(kIt);
    }
    m_spRoot->SetTranslate(kPosition);
    m_spRoot->Update(fTime, true);
    if (m_fRemaining > 0.0f)
        return true;
    // The weapon shot is released only while its owner is still registered.
    if (CAppProjectileEffect::FindObject(int32_t(m_uiOwnerID)))
        CAppObjectCombatServices::Get().ReleaseWeaponShot(m_uiOwnerID, CAppObjectCombatServices::WEAPON_SHOT_CANNON,
                                                          m_iArgument);
    return false;
}

void CAppCannonShellEffect::SetShipShot(std::unique_ptr<CAppShipWeaponShot> spShot)
{
    // The shell now owns the shot, and one set earlier is let go.
    m_spShipShot = std::move(spShot);
}
