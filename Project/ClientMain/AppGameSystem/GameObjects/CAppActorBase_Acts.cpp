// CAppActorBase's act messages (cast, hit, miss, item use) and its stun marker.
#include "CAppActorBase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AppActRecords.h"
#include "AppGameAccessors.h"
#include "CAppActorBuff.h"
#include "CAppActorPool.h"
#include "CAppAttackResult.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "NiNode.h"

namespace
{
// Turns the server's act, item and buff messages into state and visible effects on an actor. An
// act record is parsed first; its hits then either wait in the combat-result list, keyed by the
// act serial, or in text-key hit mode go out at once, and after that the caster's motion starts.
// Hits of result 2 or 3 also stun their target through SetStunned. Buffs go into the list that
// GetBuffList picks, and the two cannot-act flags are derived from the effects of the records in
// it.
constexpr int32_t SPLIT_WEAPON_CODE = 5000;
const char* const STUN_MARKER = "buff_stun00.nif";

// Null when there is no registry or the id belongs to an object that is not an actor, so callers
// must check the result. FindObject below accepts every kind of object.
CAppActorBase* FindActor(uint32_t uiID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? NiCastTo<CAppActorBase>(pkRegistry->GetObject(AppObjectID(uiID))) : nullptr;
}

CAppObjectBase* FindObject(uint32_t uiID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(AppObjectID(uiID)) : nullptr;
}

// Accepts a null root and a null or empty name and answers null for them, which lets callers pass
// GetNode() unchecked.
NiAVObject* FindModelNode(NiNode* pkRoot, const char* pcName)
{
    return pkRoot && pcName && pcName[0] ? pkRoot->FindObjectNamed(pcName) : nullptr;
}
} // namespace

void CAppActorBase::SetObjectID(AppObjectID uiObjectID)
{
    CAppObjectBase::SetObjectID(uiObjectID);
    // The list keeps its owner as a signed number, so the id 0xFFFFFFFF is stored as -1.
    m_kCombatResults.m_iOwnerID = int32_t(uiObjectID);
}

// Only unpacks the record; the work is in the virtual BeginSkillCast, which does nothing in this
// class.
void CAppActorBase::OnCastingResult(const uint8_t* pucRecord, uint32_t uiLength)
{
    AppActCasting kCast;
    if (!ReadActCasting(pucRecord, uiLength, kCast))
        return;
    const NiVector3 kTarget(kCast.m_afTarget[0], kCast.m_afTarget[1], kCast.m_afTarget[2]);
    BeginSkillCast(kCast.m_ucActKind, kCast.m_usSkillCode, kCast.m_iCastingValue, kCast.m_uiTargetID, kTarget);
}

// The steps depend on their order: leftovers of another serial are cleared before this act's
// entries are stored, and the entries are stored before the motion starts and before the split at
// the end, which works on the filled list.
void CAppActorBase::OnActSuccess(const uint8_t* pucRecord, uint32_t uiLength)
{
    AppActSuccess kAct;
    if (!ReadActSuccess(pucRecord, uiLength, kAct))
        return;
    // A new act shows what the previous one left pending; the same act adds to it.
    if (kAct.m_uiActSerial != m_kCombatResults.GetActSerial() && !m_kCombatResults.IsEmpty())
        m_kCombatResults.Clear();
    m_kActPosition = NiVector3(kAct.m_afActPosition[0], kAct.m_afActPosition[1], kAct.m_afActPosition[2]);
    m_uiTargetID = kAct.m_uiMainTargetID;
    // Emptied for every message, even one that continues the same serial, so the list describes
    // the latest message only.
    m_kActTargets.clear();

    for (const AppActResultEntry& kEntry : kAct.m_kEntries)
    {
        // Entries for targets 7, 9, 7 leave 7, 9 here. The id is noted before the lookups below,
        // so a target that is not in the registry or has an unhandled result code is still listed.
        if (std::find(m_kActTargets.begin(), m_kActTargets.end(), kEntry.m_uiTargetID) == m_kActTargets.end())
            m_kActTargets.push_back(kEntry.m_uiTargetID);
        CAppActorBase* pkTarget = FindActor(kEntry.m_uiTargetID);
        if (!pkTarget)
            continue;
        if (kEntry.m_ucResult > 3)
            continue;
        // Results 2 and 3 stun; a target that is already dead is left alone.
        if (kEntry.m_ucResult >= 2 && !CAppObjectBase::IsDead(pkTarget))
            pkTarget->SetStunned(true);
        const int32_t iDisplay = kEntry.m_ucDisplay ? 1 : 0;
        // In this mode the hit never enters the combat-result list: RouteTextKeyResult may take it
        // for an attack in flight or pending, and if it answers false the hit is applied here.
        if (m_bTextKeyHitMode)
        {
            CAppAttackResult kResult(int32_t(GetObjectID()), int32_t(kEntry.m_uiTargetID));
            kResult.SetPart(1);
            kResult.SetDamage(kEntry.m_iDamage);
            kResult.SetResult(kEntry.m_ucResult);
            kResult.SetActType(kEntry.m_ucActType);
            kResult.SetActionIndex(kAct.m_usSkillCode);
            kResult.SetSecondAmount(kEntry.m_iSecondAmount);
            kResult.SetActSerial(kAct.m_uiActSerial);
            kResult.SetCritical(kEntry.m_ucCritical);
            kResult.SetMessageActType(kAct.m_ucActKind);
            kResult.SetMessageActionIndex(kAct.m_usSkillCode);
            kResult.SetDisplayFlag(iDisplay);
            if (!RouteTextKeyResult(kResult))
                CAppObjectCombatServices::Get().ApplyAttackResult(kResult);
            continue;
        }
        CAppCombatResultList::Entry kStored;
        kStored.m_iTargetID = int32_t(kEntry.m_uiTargetID);
        kStored.m_iDamage = kEntry.m_iDamage;
        kStored.m_iResult = kEntry.m_ucResult;
        kStored.m_iActType = kEntry.m_ucActType;
        kStored.m_usActionIndex = kEntry.m_usActionIndex;
        kStored.m_iSecondAmount = kEntry.m_iSecondAmount;
        kStored.m_uiActSerial = kAct.m_uiActSerial;
        kStored.m_ucCritical = kEntry.m_ucCritical;
        kStored.m_iMessageActType = kAct.m_ucActKind;
        kStored.m_usMessageActionIndex = kAct.m_usSkillCode;
        kStored.m_iDisplayFlag = iDisplay;
        m_kCombatResults.AddResult(kStored);
    }
    // Stored even when no entry was kept, because the next message compares its serial with this
    // one to choose between adding to the pending results and clearing them.
    m_kCombatResults.SetActSerial(kAct.m_uiActSerial);
    // Only the stop point changes; the actor is not moved here.
    m_kStopPoint = NiVector3(kAct.m_afCasterPosition[0], kAct.m_afCasterPosition[1], kAct.m_afCasterPosition[2]);

    const uint32_t uiAvatar = GetAvatarObjectID();
    const bool bAvatar = GetObjectID() == uiAvatar;
    // The main target may be any object, not just an actor. The local avatar is not turned by its
    // own act message; other actors face the target if it has a node.
    if (CAppObjectBase* pkMain = FindObject(kAct.m_uiMainTargetID))
    {
        if (!bAvatar && pkMain->GetNode())
            FacePoint(pkMain->GetNode()->GetWorldTranslate());
        // Being the main target of an act interrupts what the local player was doing: the trade
        // state is resolved and, if the avatar is seated, sit state 0 is sent.
        if (pkMain->GetObjectID() == uiAvatar)
        {
            ResolveTradeState(0);
            if (pkMain->TestFlags(OBJ_STATE_SEATED))
                CAppObjectReservationServices::Get().SendSitState(0);
        }
    }

    const float fDelay = float(kAct.m_iDelay);
    const int32_t iKind = kAct.m_ucActKind;
    switch (iKind)
    {
    // Attacks. For the local avatar only the pending object is set and no motion is started here;
    // other actors play the motion the message names.
    case 0:
    case 1:
        if (bAvatar)
            CAppObjectReservationServices::Get().ReservationSetPendingObject(1, m_uiTargetID);
        else
        {
            // The motion is critical if the first entry for the main target is; critical hits on
            // other targets do not count, and without such an entry it plays as a normal attack.
            uint8_t ucCritical = 0;
            for (const AppActResultEntry& kEntry : kAct.m_kEntries)
                if (kEntry.m_uiTargetID == kAct.m_uiMainTargetID)
                {
                    ucCritical = kEntry.m_ucCritical;
                    break;
                }
            PlayAttackMotion(ucCritical != 0, kAct.m_ucMotion, fDelay);
        }
        break;
    case 2:
    case 3:
        // The local avatar is skipped here as well, and so is a skill without a row. Kinds 6, 9
        // and 10 below have neither condition and play for the avatar too.
        if (!bAvatar && CAppObjectResourceServices::Get().FindSkillRow(iKind, kAct.m_usSkillCode))
            PlaySkillMotion(iKind, kAct.m_usSkillCode, fDelay);
        break;
    case 6:
    case 9:
        PlaySkillMotion(iKind, kAct.m_usSkillCode, fDelay);
        break;
    case 10:
        PlaySkillMotion(iKind, kAct.m_usSkillCode, fDelay);
        return;
    default:
        break;
    }

    // Multi-hit acts show their results in parts.
    if (iKind <= 1)
    {
        if (m_iWeaponCode == SPLIT_WEAPON_CODE)
            CAppObjectCombatServices::Get().SplitCombatResults(m_kCombatResults, 2, 2);
    }
    else if (iKind <= 3)
    {
        const CAppSkillRow* pkRow = CAppObjectResourceServices::Get().FindSkillRow(iKind, kAct.m_usSkillCode);
        if (pkRow && pkRow->m_iHitCount > 1)
            CAppObjectCombatServices::Get().SplitCombatResults(m_kCombatResults, pkRow->m_iHitCount,
                                                               pkRow->m_iHitCount);
    }
}

// A miss concerns a single target and leaves the target id, act targets and stop point as they
// were. It shares the serial rule with OnActSuccess, so a miss and a hit of the same act can wait
// in the list together.
void CAppActorBase::OnActMiss(const uint8_t* pucRecord, uint32_t uiLength)
{
    AppActMiss kMiss;
    if (!ReadActMiss(pucRecord, uiLength, kMiss))
        return;
    if (kMiss.m_uiActSerial != m_kCombatResults.GetActSerial() && !m_kCombatResults.IsEmpty())
        m_kCombatResults.Clear();
    m_kCombatResults.SetActSerial(kMiss.m_uiActSerial);
    if (m_bTextKeyHitMode)
    {
        CAppAttackResult kResult(int32_t(GetObjectID()), int32_t(kMiss.m_uiTargetID));
        kResult.SetPart(1);
        kResult.SetActSerial(kMiss.m_uiActSerial);
        kResult.SetDamage(0);
        kResult.SetResult(CAppAttackResult::RESULT_MISS);
        kResult.SetMessageActType(kMiss.m_iActKind);
        kResult.SetMessageActionIndex(kMiss.m_usSkillCode);
        // Applied directly, without offering it to RouteTextKeyResult as a hit would be.
        CAppObjectCombatServices::Get().ApplyAttackResult(kResult);
        return;
    }
    CAppCombatResultList::Entry kStored;
    kStored.m_iTargetID = int32_t(kMiss.m_uiTargetID);
    kStored.m_iResult = CAppAttackResult::RESULT_MISS;
    kStored.m_uiActSerial = kMiss.m_uiActSerial;
    kStored.m_iMessageActType = kMiss.m_iActKind;
    kStored.m_usMessageActionIndex = kMiss.m_usSkillCode;
    m_kCombatResults.AddResult(kStored);
}

void CAppActorBase::OnItemSuccess(const uint8_t* pucRecord, uint32_t uiLength)
{
    AppItemSuccess kItem;
    if (!ReadItemSuccess(pucRecord, uiLength, kItem) || (kItem.m_ucActKind != 7 && kItem.m_ucActKind != 8))
        return;
    // The target changes even if the item turns out to have no effects to show.
    m_uiTargetID = kItem.m_uiTargetID;
    char aacFiles[4][33] = {};
    char aacNodes[4][13] = {};
    if (!CAppObjectResourceServices::Get().GetItemActionEffects(kItem.m_ucActKind, kItem.m_usIndex, aacFiles, aacNodes))
        return;
    for (uint32_t uiID : kItem.m_kObjectIDs)
    {
        CAppObjectBase* pkObject = FindObject(uiID);
        if (!pkObject)
            continue;
        // Up to four effects per object, each a file and the node that carries it. A slot with an
        // empty node name or the name "temp" is skipped, as is one whose node the object's model
        // lacks.
        for (int i = 0; i < 4; i++)
        {
            // Ends each string inside its buffer, 32 and 12 characters at most, before it is used
            // as text.
            aacFiles[i][32] = '\0';
            aacNodes[i][12] = '\0';
            if (!aacNodes[i][0] || std::strcmp(aacNodes[i], "temp") == 0)
                continue;
            if (NiAVObject* pkNode = FindModelNode(pkObject->GetNode(), aacNodes[i]))
                CAppObjectEffectServices::Get().CreateEffectOnNode(aacFiles[i], pkNode, pkObject->GetObjectID());
        }
    }
}

namespace
{
constexpr int32_t EFFECT_ACTION_LOCK = 36; // '$'
constexpr int32_t EFFECT_MOVE_LOCK = 59;   // ';'

// The cannot-act flags a buff's lasting effects set: [0] movement lock, [1] action lock.
void CollectLocks(const CAppBuffData& kData, bool abLocks[2])
{
    for (int i = 0; i < 4; i++)
    {
        // A slot counts only with a positive value: type 36 with value 0 locks nothing.
        if (kData.m_afEffectValue[i] <= 0.0f)
            continue;
        if (kData.m_aiEffectType[i] == EFFECT_ACTION_LOCK)
            abLocks[1] = true;
        else if (kData.m_aiEffectType[i] == EFFECT_MOVE_LOCK)
            abLocks[0] = true;
    }
}
} // namespace

void CAppActorBase::AddBuff(int32_t iBuffID, uint16_t usIndex, int32_t iActType, float fDuration, uint8_t ucSingleSlot,
                            int32_t iCasterID)
{
    AddBuffTo(GetBuffList(), this, iBuffID, usIndex, iActType, fDuration, ucSingleSlot, iCasterID);
}

bool CAppActorBase::AddBuffTo(CAppActorBuffList& kList, CAppActorBase* pkOwner, int32_t iBuffID, uint16_t usIndex,
                              int32_t iActType, float fDuration, uint8_t ucSingleSlot, int32_t iCasterID)
{
    CAppBuffData kData;
    if (!CAppObjectResourceServices::Get().FindBuffData(iActType, usIndex, false, kData))
        return false;
    bool abLocks[2] = {false, false};
    CollectLocks(kData, abLocks);
    // Flags are only raised here; a buff without locks must not lift those of an earlier one.
    // Lowering them is left to RemoveBuffFrom.
    for (int i = 0; i < 2; i++)
        if (abLocks[i] && pkOwner)
            pkOwner->SetCannotAct(i, true);
    // -1.0 has two roles: as input it asks for the table's time, as result it marks a permanent
    // buff. A table value of 2500 ms becomes 2.5 seconds; duration kind 2 overrides even a time
    // the server gave.
    if (kData.m_iDurationKind == 2)
        fDuration = -1.0f;
    else if (fDuration == -1.0f)
        fDuration = float(kData.m_iDurationMs) / 1000.0f;
    auto* pkBuff = new CAppActorBuff(pkOwner);
    // Benefit value 2 gives polarity 0, every other value 1.
    const int32_t iPolarity = kData.m_iBenefit != 2 ? 1 : 0;
    if (!pkBuff->SetBuff(iCasterID, iBuffID, iPolarity, ucSingleSlot, fDuration, iActType, usIndex))
    {
        // Until AddBuff hands it to the list the record belongs to this function, so a refused one
        // is deleted here.
        delete pkBuff;
        return false;
    }
    kList.AddBuff(pkBuff);
    return true;
}

void CAppActorBase::RemoveBuff(int32_t iBuffID)
{
    RemoveBuffFrom(GetBuffList(), this, iBuffID);
}

void CAppActorBase::RemoveBuffFrom(CAppActorBuffList& kList, CAppActorBase* pkOwner, int32_t iBuffID)
{
    kList.RemoveBuff(iBuffID);
    if (!pkOwner)
        return;
    // Recomputed from what is left rather than simply cleared: if two buffs lock actions and one
    // goes, the other keeps the flag set. The removal must therefore come first.
    bool abLocks[2] = {false, false};
    kList.ForEachRecord([&](CAppActorBuff* pkBuff) { CollectLocks(pkBuff->GetData(), abLocks); });
    for (int i = 0; i < 2; i++)
        pkOwner->SetCannotAct(i, abLocks[i]);
}

void CAppActorBase::AddCondition(int32_t iActType, uint16_t usIndex)
{
    auto* pkCondition = new CAppActorBuff(this);
    // SetCondition has to succeed before the data is read. A row whose condition is -1 carries
    // none, and the record is deleted instead of reaching the list.
    if (!pkCondition->SetCondition(iActType, usIndex) || pkCondition->GetData().m_iCondition == -1)
    {
        delete pkCondition;
        return;
    }
    GetBuffList().AddCondition(pkCondition);
}

bool CAppActorBase::RemoveCondition(int32_t iActType, uint16_t usIndex)
{
    return GetBuffList().RemoveCondition(iActType, usIndex);
}

void CAppActorBase::SetStunned(bool bStunned)
{
    if (!bStunned)
    {
        HideStunMarker();
        return;
    }
    if (CAppObjectWorldServices::Get().IsSeaWorldStage())
        ShowStunMarker();
    else
        m_ucStunned = 1;
}

void CAppActorBase::ShowStunMarker()
{
    // Keeps a repeated stun from stacking a second marker; any other attached effect blocks it
    // too.
    if (!m_kAttachedEffects.IsEmpty())
        return;
    NiNode* pkRoot = GetNode();
    NiAVObject* pkParent = FindModelNode(pkRoot, "head");
    if (!pkParent)
        pkParent = FindModelNode(pkRoot, "top");
    m_ucStunned = 1;
    if (!pkParent)
        return;
    // The marker is sized by the node's world scale, taken as positive: -1.5 gives 1.5. The root
    // cannot be null at this point, since a null root yields no parent node.
    m_kAttachedEffects.AddEffect(STUN_MARKER, pkParent, GetObjectID(), 1, std::fabs(pkParent->GetWorldScale()));
    // A marker added while the actor is hidden starts hidden as well.
    m_kAttachedEffects.SetHidden(pkRoot->GetAppCulled());
}

void CAppActorBase::HideStunMarker()
{
    m_kAttachedEffects.RemoveAll();
    m_ucStunned = 0;
}
