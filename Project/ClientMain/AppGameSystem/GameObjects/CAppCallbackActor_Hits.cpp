// CAppCallbackActor: what an attack result does to a callback actor: the knock-backs of its A entries and the hit
// effects of its resource row.
#include "CAppCallbackActor.h"

#include <string>

#include "AppCharacterTables.h"
#include "AppTextUtil.h"
#include "CAppAttackResult.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectWorldServices.h"
#include "NiNode.h"

namespace
{
// ShowDamageEffect plays these fixed files whatever the row holds; only the sound and the dummy
// come from the resource row, unlike ShowHitEffect, whose effect names are row fields too.
const char* const DAMAGE_EFFECT = "Mon_Damage_Melee.nif";
const char* const CRITICAL_DAMAGE_EFFECT = "Mon_Damage_MeleeCri.nif";

// A fixed-size text field of the row, ended.
template <std::size_t N> std::string RowText(const char (&acField)[N])
{
    return FixedFieldText(acField, N);
}
} // namespace

bool CAppCallbackActor::IsShown(const CAppObjectBase* pkObject)
{
    // A null object, one without a node and one whose node is culled all count as not shown; both
    // effect methods test this before they search the node for a dummy.
    return pkObject && pkObject->GetNode() && !pkObject->GetNode()->GetAppCulled();
}

void CAppCallbackActor::PlayAt(const char* pcEffect, const char* pcSound, const NiVector3& kEffectAt,
                               const NiVector3& kSoundAt)
{
    // Effect and sound are tested apart, so a row that names just one of them still plays that
    // one.
    if (pcEffect && pcEffect[0])
        CAppObjectEffectServices::Get().CreateEffectAt(pcEffect, kEffectAt.x, kEffectAt.y, kEffectAt.z, 0);
    if (pcSound && pcSound[0])
        CAppObjectWorldServices::Get().PlaySoundAt(pcSound, kSoundAt);
}

bool CAppCallbackActor::StartFirstKnockBack()
{
    if (m_kKnockBackA.empty())
        return false;
    // A copy, not a reference: RemoveKnockBackA takes the entry out of the vector before the push
    // reads the target and source.
    const KnockBackEntry kEntry = m_kKnockBackA.front();
    RemoveKnockBackA(0);
    GetKnockBack().PushDirect(kEntry.m_kTarget, KNOCK_BACK_SPEED, kEntry.m_uiSourceID, true, 0);
    return true;
}

bool CAppCallbackActor::StartKnockBackBySerial(uint32_t uiActSerial, bool bStagger)
{
    for (uint32_t i = 0; i < m_kKnockBackA.size(); ++i)
    {
        if (m_kKnockBackA[i].m_uiActSerial != uiActSerial)
            continue;
        // Copied for the same reason as in StartFirstKnockBack. Removing inside the loop works
        // because the method returns right after and does not use the index again.
        const KnockBackEntry kEntry = m_kKnockBackA[i];
        RemoveKnockBackA(i);
        GetKnockBack().Push(kEntry.m_kTarget, KNOCK_BACK_SPEED, kEntry.m_uiSourceID, bStagger, 0);
        return true;
    }
    return false;
}

void CAppCallbackActor::ShowDamageEffect(const CAppAttackResult& kResult)
{
    const CAppCharacterResRecord* pkRow = GetCharacterResRecord();
    if (!pkRow || kResult.GetDamage() < 1 || !IsShown(this))
        return;
    const std::string kDummy = RowText(pkRow->m_acDamageDummy);
    // An empty dummy name leads to the return below, so a row without a damage dummy shows neither
    // effect nor sound.
    NiAVObject* pkNode = kDummy.empty() ? nullptr : GetNode()->FindObjectNamed(kDummy.c_str());
    if (!pkNode)
        return;
    const bool bCritical = kResult.GetCritical() != 0;
    const std::string kSound = bCritical ? RowText(pkRow->m_acCriticalSound) : RowText(pkRow->m_acDamageSound);
    const NiVector3 kAt = pkNode->GetWorldTranslate();
    PlayAt(bCritical ? CRITICAL_DAMAGE_EFFECT : DAMAGE_EFFECT, kSound.c_str(), kAt, kAt);
}

void CAppCallbackActor::ShowHitEffect(const CAppAttackResult& kResult, CAppObjectBase* pkTarget)
{
    const CAppCharacterResRecord* pkRow = GetCharacterResRecord();
    // Visibility is asked of the target, where the effect appears; the attacker's own node may be
    // hidden.
    if (!pkRow || kResult.GetDamage() <= 0 || !IsShown(pkTarget))
        return;
    const std::string kDummy = RowText(pkRow->m_acProjectileDamageDummy);
    NiAVObject* pkNode = kDummy.empty() ? nullptr : pkTarget->GetNode()->FindObjectNamed(kDummy.c_str());
    if (!pkNode)
        return;
    const bool bCritical = kResult.GetCritical() != 0;
    const std::string kEffect =
        bCritical ? RowText(pkRow->m_acProjectileCriticalEffect) : RowText(pkRow->m_acProjectileDamageEffect);
    const std::string kSound =
        bCritical ? RowText(pkRow->m_acProjectileCriticalSound) : RowText(pkRow->m_acProjectileDamageSound);
    const NiVector3 kAt = pkNode->GetWorldTranslate();
    // The effect sits on the target but the sound comes from this actor's head; without a head
    // node both use the target's dummy.
    PlayAt(kEffect.c_str(), kSound.c_str(), kAt, GetHeadNode() ? GetHeadNode()->GetWorldTranslate() : kAt);
}

bool CAppCallbackActor::HasOwnHitEffect() const
{
    const CAppCharacterResRecord* pkRow = GetCharacterResRecord();
    return pkRow && pkRow->m_iProjectile == 1;
}
