/*
 * Adapts a ship weapon's generic shot interface to the mine, torpedo or shell effect that displays
 * it. Create has the manager make the effect, gives the effect ownership of a new link and hides
 * the model. The matching Setup call then starts the effect and shows the model. A call that does
 * not apply to the link's kind does nothing, so a caller need not check the kind first.
 */
#include "CAppShipShotEffectLink.h"

#include <memory>

#include "CAppAttackResult.h"
#include "CAppCannonShellEffect.h"
#include "CAppEffectManager.h"
#include "CAppMineThrowEffect.h"
#include "CAppTorpedoShotEffect.h"
#include "NiNode.h"

namespace
{
// Hides or shows the shot's model (the children of the effect's root); the root itself is culled by distance.
void ShowShotModel(CAppEffectBase* pkEffect, bool bShow)
{
    // Without a root the loop does not run, and empty child slots are skipped.
    NiNode* pkRoot = pkEffect ? pkEffect->GetRoot() : nullptr;
    for (uint32_t i = 0; pkRoot && i < pkRoot->GetArrayCount(); i++)
        if (NiAVObject* pkChild = pkRoot->GetAt(i))
            pkChild->SetAppCulled(!bShow);
}
} // namespace

CAppShipWeaponShot* CAppShipShotEffectLink::Create(CAppEffectManager& kManager, int32_t iKind, const char* pcProjectile,
                                                   uint32_t uiOwnerID)
{
    CAppShipShotEffectLink* pkLink = nullptr;
    switch (iKind)
    {
    case MINE:
        if (CAppMineThrowEffect* pkMine = kManager.CreateMineEffect(pcProjectile, uiOwnerID))
        {
            // The effect takes ownership through the unique_ptr at once. pkLink is kept only as a
            // plain pointer to return, so the caller must not delete it.
            pkLink = new CAppShipShotEffectLink(pkMine);
            pkMine->SetShipShot(std::unique_ptr<CAppShipWeaponShot>(pkLink));
        }
        break;
    case TORPEDO:
        if (CAppTorpedoShotEffect* pkTorpedo = kManager.CreateTorpedoEffect(pcProjectile, uiOwnerID))
        {
            pkLink = new CAppShipShotEffectLink(pkTorpedo);
            pkTorpedo->SetShipShot(std::unique_ptr<CAppShipWeaponShot>(pkLink));
        }
        break;
    case SHELL:
        if (CAppCannonShellEffect* pkShell = kManager.CreateYamatoEffect(pcProjectile, uiOwnerID))
        {
            pkLink = new CAppShipShotEffectLink(pkShell);
            pkShell->SetShipShot(std::unique_ptr<CAppShipWeaponShot>(pkLink));
        }
        break;
    default:
        break;
    }
    // pkLink is still null here for an unknown kind or when the manager made no effect.
    if (pkLink)
        ShowShotModel(pkLink->GetEffect(), false);
    return pkLink;
}

// Copies field by field, and some names differ between the two records: m_iHitKind becomes
// m_iDisplayKind, and the three extra fields become the effect act type, the skill index and the
// second amount.
CAppAttackResult* CAppShipShotEffectLink::ToAttackResult(const CAppShipResult& kResult)
{
    auto* pkResult = new CAppAttackResult;
    pkResult->m_iAttackerID = kResult.m_iAttackerID;
    pkResult->m_iTargetID = kResult.m_iTargetID;
    pkResult->m_iDamage = kResult.m_iDamage;
    pkResult->m_iPartNumber = kResult.m_iPartNumber;
    pkResult->m_iDisplayKind = kResult.m_iHitKind;
    pkResult->m_iResultCode = kResult.m_iResultCode;
    pkResult->m_iEffectActType = kResult.m_iExtraKind;
    pkResult->m_usEffectSkillIndex = kResult.m_usExtraValue;
    pkResult->m_iSecondAmount = kResult.m_iExtraAmount;
    return pkResult;
}

CAppEffectBase* CAppShipShotEffectLink::GetEffect() const
{
    if (m_pkMine)
        return m_pkMine;
    if (m_pkTorpedo)
        return m_pkTorpedo;
    // Reached when neither of the others is set, which by the one-pointer rule means a shell.
    return m_pkShell;
}

void CAppShipShotEffectLink::Show()
{
    ShowShotModel(GetEffect(), true);
}

void CAppShipShotEffectLink::SetCancelled()
{
    // Each effect ends at its next update without showing anything more.
    if (m_pkMine)
        m_pkMine->SetCancelled(true);
    else if (m_pkTorpedo)
        m_pkTorpedo->SetStop(true);
    else if (m_pkShell)
        m_pkShell->SetCancelled();
}

NiVector3 CAppShipShotEffectLink::GetPosition() const
{
    if (m_pkMine)
        return m_pkMine->GetPosition();
    if (m_pkTorpedo)
        return m_pkTorpedo->GetPosition();
    // The shell's position is read from its root node, and the line relies on exactly one of the
    // three pointers being set.
    return m_pkShell->GetRoot()->GetTranslate();
}

void CAppShipShotEffectLink::SetupMine(const NiVector3& kStart, const NiVector3& kTarget, float fLifetime,
                                       float fFlight, int32_t iValue, int32_t iSlot)
{
    if (!m_pkMine)
        return;
    m_pkMine->Setup(kStart, kTarget, fLifetime, fFlight, iValue, iSlot);
    // Shown only after Setup, so the model does not appear before its start point has been given.
    // The torpedo and shell setups keep the same order.
    Show();
}

void CAppShipShotEffectLink::SetTorpedoInfo(int32_t /*iID*/, const char* pcDamageEffect, const char* pcDamageSound,
                                            const char* pcExplosionEffect, const char* pcExplosionSound)
{
    // A torpedo with results shows the damage pair on its targets, one without them explodes where it ends.
    if (m_pkTorpedo)
        m_pkTorpedo->SetNames(pcDamageEffect, pcDamageSound, pcExplosionEffect, pcExplosionSound);
}

void CAppShipShotEffectLink::SetupTorpedo(const NiVector3& kStart, const NiVector3& kEnd, float fDuration)
{
    if (!m_pkTorpedo)
        return;
    m_pkTorpedo->Setup(kStart, kEnd, fDuration);
    Show();
}

bool CAppShipShotEffectLink::HasPassed(const NiVector3& kPoint) const
{
    // Mines and shells answer true, so a caller waiting for the point to be passed is not held up
    // by them.
    return m_pkTorpedo ? m_pkTorpedo->HasPassed(kPoint) : true;
}

void CAppShipShotEffectLink::SetTargetPoint(const NiVector3& kPoint)
{
    if (m_pkTorpedo)
        m_pkTorpedo->SetTargetPoint(kPoint);
}

void CAppShipShotEffectLink::SetHit()
{
    // The weapon showed the results itself: the torpedo ends without showing them again.
    if (m_pkTorpedo)
        m_pkTorpedo->SetStop(true);
}

// The converted record is passed straight to the effect and no pointer is kept here. The
// conversion sits inside the branches, so a mine, which takes no results, allocates nothing.
void CAppShipShotEffectLink::AddResult(const CAppShipResult& kResult)
{
    if (m_pkTorpedo)
        m_pkTorpedo->AddResult(ToAttackResult(kResult));
    else if (m_pkShell)
        m_pkShell->AddResult(ToAttackResult(kResult));
}

// Applies to shells alone; a torpedo gets its names through SetTorpedoInfo.
void CAppShipShotEffectLink::SetDamageNames(const char* pcEffect, const char* pcSound)
{
    if (m_pkShell)
        m_pkShell->SetNames(pcEffect, pcSound);
}

void CAppShipShotEffectLink::SetupShell(const NiVector3& kStart, const NiVector3& kEnd, float fSpeed, int32_t iTargetID)
{
    if (!m_pkShell)
        return;
    m_pkShell->Setup(kStart, kEnd, fSpeed, iTargetID);
    Show();
}
