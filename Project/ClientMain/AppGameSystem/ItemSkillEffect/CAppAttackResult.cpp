/*
 * Turns one server attack result into what the player sees and hears of it. Apply finds both
 * objects by id, then runs reactions and pending amounts, camera shake, skill effects, numbers,
 * captions and the chat line, and finally the pending buffs. The helpers keep no state between
 * results: each reads the result and asks the combat services, the data tables or the effect
 * manager for the rest. ApplySplit works on a whole list, either applying everything at once or
 * cutting each result into parts that are applied later. Effects, numbers and captions are left
 * out when the effect manager or the object's node is absent.
 */
#include "CAppAttackResult.h"
#include "AppActorCombatText.h"
#include "CAppCombatResultList.h"

#include <cstdio>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCallbackActor.h"
#include "CAppCameraShakeInfo.h"
#include "CAppCombatServices.h"
#include "CAppDataTableManager.h"
#include "CAppEffectManager.h"
#include "CAppFrameTimer.h"
#include "CAppMonsterActor.h"
#include "CAppMonsterShip.h"
#include "CAppNPCActor.h"
#include "CAppNPCShip.h"
#include "CAppObjectPetServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppPetActor.h"
#include "CAppShipBase.h"
#include "CAppStringTable.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "NiNode.h"

namespace
{
constexpr float HP_BAR_SECONDS = 5.0f;
constexpr int32_t SHAKE_SLOT = 4;
constexpr float SEA_TEXT_SCALE = 2.5f;
// Byte offsets in a skill action row: the skill type and the effect switch.
constexpr std::size_t ACTION_SKILL_TYPE_OFFSET = 312;
constexpr std::size_t ACTION_EFFECT_SWITCH_OFFSET = 572;

// Null both for an unknown id and when the registry has not been created.
CAppObjectBase* FindObject(int32_t iID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetObject(AppObjectID(iID)) : nullptr;
}

// An i32 of a data-table row by byte offset; the fallback when the row is shorter.
template <class Record> int32_t RowInt(const Record* pkRecord, std::size_t uiOffset, int32_t iFallback)
{
    // The whole four bytes must lie inside the record: offset 572 needs a record of at least 576
    // bytes, otherwise the fallback is returned.
    if (!pkRecord || uiOffset + sizeof(int32_t) > sizeof(Record))
        return iFallback;
    int32_t iValue;
    // Copying the bytes avoids reading an int32_t through a pointer of another type or at an
    // unaligned address.
    std::memcpy(&iValue, reinterpret_cast<const uint8_t*>(pkRecord) + uiOffset, sizeof(iValue));
    return iValue;
}

bool IsPlayerSide(const CAppObjectBase* pkObject)
{
    return NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject) || NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkObject) ||
           NiIsKindOf(CAppPetActor::ms_kTypeRecord, pkObject);
}

bool IsEnemySide(const CAppObjectBase* pkObject)
{
    return NiIsKindOf(CAppMonsterActor::ms_kTypeRecord, pkObject) ||
           NiIsKindOf(CAppMonsterShip::ms_kTypeRecord, pkObject) ||
           NiIsKindOf(CAppNPCActor::ms_kTypeRecord, pkObject) || NiIsKindOf(CAppNPCShip::ms_kTypeRecord, pkObject);
}

// Decided by class, while the HP bars and the chat line compare object ids with the avatar's id.
bool IsLocalAvatar(const CAppObjectBase* pkObject)
{
    return NiIsKindOf(CAppAvatarActor::ms_kTypeRecord, pkObject) ||
           NiIsKindOf(CAppAvatarShip::ms_kTypeRecord, pkObject);
}

// A dead target never reacts. An object that is not an actor, such as a ship, counts as action 0
// and may react. The listed states include 5 and 6, the ones React itself asks for.
bool MayReact(CAppObjectBase* pkTarget)
{
    if (CAppObjectBase::IsDead(pkTarget))
        return false;
    const CAppActorBase* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    const int32_t iAction = pkActor ? pkActor->GetActionState() : 0;
    return iAction != 5 && iAction != 6 && iAction != 8 && iAction != 9 && iAction != 10 && iAction != 13;
}

void React(const CAppAttackResult& kResult, CAppObjectBase* pkTarget, CAppCombatServices& kServices)
{
    // A result with another code but no damage, for example one absorbed to 0, does not count as a
    // hit for the pushes and action changes below.
    const bool bHit = kResult.m_iResultCode != CAppAttackResult::RESULT_MISS && kResult.m_iDamage > 0;
    const bool bCallback = NiIsKindOf(CAppCallbackActor::ms_kTypeRecord, pkTarget);
    // At sea a callback actor is knocked back and a ship is pushed. The callback test comes first,
    // and any other class gets neither.
    if (kServices.IsSeaWorld() && bHit)
    {
        if (bCallback)
            kServices.StartFirstKnockBack(pkTarget);
        else if (NiIsKindOf(CAppShipBase::ms_kTypeRecord, pkTarget))
            kServices.StartFirstPush(pkTarget);
    }
    if (bCallback)
    {
        if (bHit && MayReact(pkTarget))
        {
            if (kResult.m_iResultCode == 2)
                kServices.ChangeAction(pkTarget, 5);
            else if (kResult.m_iResultCode == 3)
                kServices.ChangeAction(pkTarget, 6);
        }
        // Runs for every callback actor, even on a miss or when MayReact refuses, because the key
        // decides which knock-back is meant. The last argument is 1 only for result code 2.
        kServices.StartKnockBackByKey(pkTarget, kResult.m_iKey, kResult.m_iResultCode == 2 ? 1 : 0);
    }
    // MayReact is asked again because the action may just have changed: a target now in state 5 or
    // 6 gets no OnHit on top. A miss passes without damage, while other codes need at least 1.
    if (MayReact(pkTarget) && (kResult.m_iResultCode == CAppAttackResult::RESULT_MISS || kResult.m_iDamage >= 1))
        kServices.OnHit(pkTarget, kResult.m_iResultCode);
}

void ApplyAmounts(const CAppAttackResult& kResult, CAppObjectBase* pkAttacker, CAppObjectBase* pkTarget,
                  CAppCombatServices& kServices)
{
    // Reactions come before the damage, so MayReact judges the target as it was before this
    // result's own amount.
    React(kResult, pkTarget, kServices);
    if (kResult.m_iResultCode == CAppAttackResult::RESULT_MISS)
        return;
    if (kResult.m_iDamage > 0)
        kServices.ApplyPendingDamage(pkTarget, kResult.m_iAttackerID, kResult.m_iPartNumber);
    // The second amount falls on the attacker, with the ids swapped, and only if it leaves HP
    // above zero. With 100 HP an amount of 99 is applied and 100 is not.
    if (kResult.m_iSecondAmount > 0 && pkAttacker->GetHP() - kResult.m_iSecondAmount > 0)
        kServices.ApplyPendingDamage(pkAttacker, kResult.m_iTargetID, kResult.m_iPartNumber);
    const uint32_t uiAvatar = GetAvatarObjectID();
    // Both bars appear when the local avatar is on either side; fights between others show none.
    if (kServices.IsShowHPBarOn() && (pkAttacker->GetObjectID() == uiAvatar || pkTarget->GetObjectID() == uiAvatar))
    {
        kServices.ShowHPBar(pkAttacker, HP_BAR_SECONDS);
        kServices.ShowHPBar(pkTarget, HP_BAR_SECONDS);
    }
    // Exactly one of the two effects plays: an attacker with its own hit effect replaces the
    // common one on the target.
    if (kServices.PlaysOwnHitEffect(pkAttacker))
        kServices.PlayOwnHitEffect(pkAttacker, pkTarget, kResult);
    else
        kServices.OnHitEffect(pkTarget, kResult);
    if (kServices.IsStunned(pkTarget) && !kServices.IsSeaWorld())
        kServices.ShowStunEffect(pkTarget);
}

void ShakeCamera(const CAppAttackResult& kResult, CAppObjectBase* pkAttacker, CAppCombatServices& kServices)
{
    // Only the local avatar's own critical results shake the view, and only while the option is
    // on.
    if (!IsLocalAvatar(pkAttacker) || !kResult.m_ucCritical || !kServices.IsCameraShakeOn())
        return;
    CAppCameraShakeInfo kShake;
    kShake.m_fStartTime = CAppFrameTimer::GetGlobal().GetAccumTime();
    kShake.m_fSign = 0.0f;
    // Codes 1 to 3 get the stronger, longer shake. Code 0 gets the weaker one, as does a miss that
    // carries the critical flag.
    const bool bStrong = kResult.m_iResultCode >= 1 && kResult.m_iResultCode <= 3;
    kShake.m_fAmplitude = bStrong ? 40.0f : 20.0f;
    kShake.m_fFrequency = bStrong ? 80.0f : 60.0f;
    kShake.m_fDuration = bStrong ? 0.15f : 0.1f;
    kServices.StartCameraShake(kShake, SHAKE_SLOT);
}

void PlaySkillEffects(const CAppAttackResult& kResult, CAppObjectBase* pkAttacker)
{
    const int32_t iAct = kResult.m_iEffectActType;
    // The default act type, ACT_TYPE_NONE (12), falls outside this range, so a result without a
    // skill stops here.
    if (iAct < 2 || iAct > 11)
        return;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    NiNode* pkNode = pkAttacker->GetNode();
    if (!pkTables || !pkEffects || !pkNode)
        return;
    const CAppSkillActionRecord* pkAction = pkTables->GetSkillActionRecord(iAct, kResult.m_usEffectSkillIndex);
    const CAppSkillActionRespRecord* pkEffect = pkTables->GetSkillActionRespRecord(iAct, kResult.m_usEffectSkillIndex);
    // A switch of -1 turns the effects off. RowInt returns the same -1 for a record too short to
    // hold the field, so that case is off as well.
    if (!pkAction || !pkEffect || RowInt(pkAction, ACTION_EFFECT_SWITCH_OFFSET, -1) == -1)
        return;
    for (const CAppSkillEffectSlot& kSlot : pkEffect->m_akInstant)
    {
        // The buffers are one byte longer than the table fields and start zeroed, so a name that
        // fills its whole field still ends in a terminator.
        char acFile[sizeof(kSlot.m_acEffectFile) + 1] = {};
        char acDummy[sizeof(kSlot.m_acTargetDummy) + 1] = {};
        std::memcpy(acFile, kSlot.m_acEffectFile, sizeof(kSlot.m_acEffectFile));
        std::memcpy(acDummy, kSlot.m_acTargetDummy, sizeof(kSlot.m_acTargetDummy));
        if (!acDummy[0])
            continue;
        // The dummy is looked up below the attacker's node, not the target's. A slot whose dummy
        // the model lacks is passed over and the next one is tried.
        if (NiAVObject* pkDummy = pkNode->FindObjectNamed(acDummy))
            pkEffects->CreateEffectOnNode(acFile, pkDummy, false, pkAttacker->GetObjectID(), false, false, true);
    }
}

void ShowNumbers(const CAppAttackResult& kResult, CAppObjectBase* pkAttacker, CAppObjectBase* pkTarget, bool bSea)
{
    if (kResult.m_iResultCode < 0 || kResult.m_iResultCode > 3)
        return;
    const bool bCritical = kResult.m_ucCritical != 0;
    if (kResult.m_iDamage > 0)
        ShowActorDamageNumber(pkTarget, kResult.m_iDamage, kResult.m_iDisplayKind, bCritical, bSea);
    if (kResult.m_iSecondAmount > 0 && pkAttacker->GetHP() - kResult.m_iSecondAmount > 0)
        ShowActorDamageNumber(pkAttacker, kResult.m_iSecondAmount, kResult.m_iDisplayKind, bCritical, bSea);
}

// At most one caption appears: the miss is tested first, so a critical flag on a miss adds
// nothing.
void ShowCaptions(const CAppAttackResult& kResult, CAppObjectBase* pkTarget, bool bSea)
{
    if (kResult.m_iResultCode == CAppAttackResult::RESULT_MISS)
        ShowActorFontEffect(pkTarget, 1, bSea);
    else if (kResult.m_iResultCode >= 0 && kResult.m_iResultCode <= 3 && kResult.m_ucCritical)
        ShowActorFontEffect(pkTarget, 0, bSea);
}

// The chat keys by side (GIVE, GET, PET_GIVE, PET_GET) and family (plain, skill): miss, critical, normal.
const char* const s_aaacChatKeys[2][4][3] = {
    {{"GIVE_DEFAULTDAMAGEMISS", "GIVE_CRIDEFAULTDAMAGE", "GIVE_DEFAULTDAMAGE"},
     {"GET_DEFAULTDAMAGEMISS", "GET_CRIDAMAGE", "GET_DAMAGE"},
     {"PET_GIVE_DEFAULTDAMAGEMISS", "PET_GIVE_CRIDEFAULTDAMAGE", "PET_GIVE_DEFAULTDAMAGE"},
     {"PET_GET_DEFAULTDAMAGEMISS", "PET_GET_CRIDAMAGE", "PET_GET_DAMAGE"}},
    {{"GIVE_SKILLMISS", "GIVE_CRISKILLDEFAULTDAMAGE", "GIVE_SKILLDEFAULTDAMAGE"},
     {"GET_SKILLMISS", "GET_CRISKILLDAMAGE", "GET_SKILLDAMAGE"},
     {"PET_GIVE_SKILLMISS", "PET_GIVE_CRISKILLDEFAULTDAMAGE", "PET_GIVE_SKILLDEFAULTDAMAGE"},
     {"PET_GET_SKILLMISS", "PET_GET_CRISKILLDAMAGE", "PET_GET_SKILLDAMAGE"}}};

// The -1 that RowInt gives for a missing field is not in this set, so such a row writes no chat
// line.
bool IsChatSkillType(int32_t iType)
{
    return (iType >= 0 && iType <= 3) || iType == 10 || iType == 11 || iType == 13 || iType == 14 || iType == 16;
}

// Builds the chat line in three choices, side, family and column, which together index
// s_aaacChatKeys. Results that involve neither the avatar nor its pet end at the first choice.
void WriteBattleChat(const CAppAttackResult& kResult, CAppObjectBase* pkAttacker, CAppObjectBase* pkTarget,
                     CAppCombatServices& kServices)
{
    const uint32_t uiAvatar = GetAvatarObjectID();
    const uint32_t uiPet = CAppObjectPetServices::Get().GetMyPetId();
    const uint32_t uiAttacker = pkAttacker->GetObjectID();
    const uint32_t uiTarget = pkTarget->GetObjectID();
    int32_t iSide;
    // The first match wins, so the avatar comes before the pet: when the avatar hits its own pet,
    // the line is written from the avatar's side as the attacker.
    if (uiAttacker == uiAvatar)
        iSide = 0;
    else if (uiTarget == uiAvatar)
        iSide = 1;
    else if (uiAttacker == uiPet)
        iSide = 2;
    else if (uiTarget == uiPet)
        iSide = 3;
    else
        return;
    if (kResult.m_iDamage <= 0)
        return;
    const int32_t iAct = kResult.m_iMessageActType;
    if (iAct == CAppAttackResult::ACT_TYPE_NONE)
        return;
    int32_t iFamily = -1; // 0 plain, 1 skill
    bool bSkillPrefix = false;
    if (iAct == 0 || iAct == 1)
        iFamily = 0;
    else if (iAct >= 2 && iAct <= 5)
    {
        const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
        const CAppSkillActionRecord* pkAction =
            pkTables ? pkTables->GetSkillActionRecord(iAct, kResult.m_usMessageSkillIndex) : nullptr;
        // These act types need a table row with an accepted skill type. Without the tables or the
        // row no line is written.
        if (!pkAction || !IsChatSkillType(RowInt(pkAction, ACTION_SKILL_TYPE_OFFSET, -1)))
            return;
        iFamily = 1;
    }
    else if (iAct == 6 || iAct == 9 || iAct == 10)
    {
        // The avatar's sides use the plain texts and the pet's sides the skill texts; both get the
        // bracketed prefix later.
        iFamily = iSide < 2 ? 0 : 1;
        bSkillPrefix = true;
    }
    if (iFamily < 0)
    {
        // Act types 7, 8, 11 and values outside 0-12 build no text: no line is added.
        return;
    }
    const int32_t iColumn = kResult.m_iResultCode == CAppAttackResult::RESULT_MISS ? 0 : (kResult.m_ucCritical ? 1 : 2);
    // For example, a critical act 6 by the avatar gives [0][0][1], GIVE_CRIDEFAULTDAMAGE, and a
    // normal act 9 by the pet gives [1][2][2], PET_GIVE_SKILLDEFAULTDAMAGE.
    const char* pcKey = s_aaacChatKeys[iFamily][iSide][iColumn];
    // The line names the other party: the target when the avatar or pet attacks, the attacker when
    // one of them is hit.
    const char* pcOther = (iSide == 0 || iSide == 2) ? pkTarget->GetName().c_str() : pkAttacker->GetName().c_str();
    CAppStringTable* pkStrings = CAppStringTable::Get();
    // The number of arguments must fit the text: column 0 takes only the name, the others the name
    // and then the damage.
    std::string kLine = iColumn == 0 ? pkStrings->FormatString(pcKey, pcOther)
                                     : pkStrings->FormatString(pcKey, pcOther, kResult.m_iDamage);
    if (bSkillPrefix)
        kLine = "[" + std::string(pkStrings->GetString("SKILL")) + "] " + kLine;
    kServices.AddBattleMessage(kLine.c_str());
    static const char* const s_apcEvent0[] = {"GET_CRIDAMAGE", "PET_GIVE_CRIDEFAULTDAMAGE", "PET_GET_CRIDAMAGE"};
    static const char* const s_apcEvent9[] = {"GET_DAMAGE", "PET_GIVE_DEFAULTDAMAGE", "PET_GET_DAMAGE"};
    // Whole keys are compared, so skill-family keys and the avatar's own GIVE keys raise no event.
    // A prefixed line on the avatar's receiving side uses a plain key and does raise one.
    for (const char* pcEventKey : s_apcEvent0)
    {
        if (std::strcmp(pcKey, pcEventKey) == 0)
            kServices.OnTutorialBattleEvent(0);
    }
    for (const char* pcEventKey : s_apcEvent9)
    {
        if (std::strcmp(pcKey, pcEventKey) == 0)
            kServices.OnTutorialBattleEvent(9);
    }
}
} // namespace

CAppObjectBase* CAppAttackResult::Apply(const CAppAttackResult& kResult)
{
    // Codes are checked before the lookup, so the helpers only see 0 to 4.
    if (kResult.m_iResultCode < 0 || kResult.m_iResultCode > RESULT_MISS)
        return nullptr;
    CAppObjectBase* pkTarget = FindObject(kResult.m_iTargetID);
    CAppObjectBase* pkAttacker = FindObject(kResult.m_iAttackerID);
    if (!pkTarget || !pkAttacker)
        return nullptr;
    CAppCombatServices& kServices = GetCombatServices();
    ApplyAmounts(kResult, pkAttacker, pkTarget, kServices);
    ShakeCamera(kResult, pkAttacker, kServices);
    PlaySkillEffects(kResult, pkAttacker);
    const bool bSea = kServices.IsSeaWorld();
    ShowNumbers(kResult, pkAttacker, pkTarget, bSea);
    ShowCaptions(kResult, pkTarget, bSea);
    WriteBattleChat(kResult, pkAttacker, pkTarget, kServices);
    // Reached for misses too, and last, after everything about the hit itself has been shown.
    kServices.ApplyPendingBuffs(pkTarget, kResult.m_iAttackerID);
    return pkTarget;
}

void CAppAttackResult::ApplySplit(CAppCombatResultList& kList, int32_t iParts, int32_t iFlag)
{
    if (iParts == 0 && iFlag == 0)
    {
        while (kList.GetSize() > 0)
        {
            // The result leaves the list before it is applied, so the list no longer holds it
            // while the services run. Empty cells are simply dropped.
            CAppAttackResult* pkResult = kList.TakeFirst();
            if (pkResult)
                Apply(*pkResult);
            delete pkResult;
        }
        return;
    }
    // Also covers negative counts; the list stays untouched. From here on the flag has no
    // influence.
    if (iParts < 2)
        return;
    // The count is fixed before the loop because the parts go onto the end of the same list.
    // Testing the live size would split the new parts again without end.
    const std::size_t uiSources = kList.GetSize();
    for (std::size_t s = 0; s < uiSources; s++)
    {
        CAppAttackResult* pkSource = kList.TakeFirst();
        if (!pkSource)
            continue;
        // Each round takes an equal share of what is left, so the parts always add up to the
        // source. Damage 100 in 3 parts gives 33, 33 and 34, and 11 gives 3, 4 and 4. An amount
        // smaller than the count leaves early parts at 0: 2 in 3 parts gives 0, 1 and 1.
        for (int32_t a = iParts; a >= 1; a--)
        {
            auto* pkPart = new CAppAttackResult(*pkSource);
            pkPart->m_iDamage = pkSource->m_iDamage / a;
            pkSource->m_iDamage -= pkPart->m_iDamage;
            pkPart->m_iSecondAmount = pkSource->m_iSecondAmount / a;
            pkSource->m_iSecondAmount -= pkPart->m_iSecondAmount;
            // Part numbers count down, so the last part carries 1, the same number as a result
            // that was never split.
            pkPart->m_iPartNumber = a;
            // Parts take the key of the attack the list is playing, which React later hands to the
            // knock-back.
            pkPart->m_iKey = kList.m_iAttackKey;
            pkPart->m_iDisplayKind = 0;
            kList.Add(pkPart);
        }
        delete pkSource;
    }
}

void ShowActorDamageNumber(CAppObjectBase* pkObject, int32_t iAmount, int32_t iDisplayKind, bool bCritical, bool bSea)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects || !pkObject || !pkObject->GetNode())
        return;
    int32_t iSet;
    // On the player side the display kind picks the digit set; for enemies it only decides the
    // plus sign.
    if (IsPlayerSide(pkObject))
        iSet = (iDisplayKind == 1 || iDisplayKind == 3) ? 2 : 0;
    else if (IsEnemySide(pkObject))
        iSet = 1;
    else
        return;
    // The longest text, a minus sign with ten digits, needs 12 bytes with its terminator.
    char acText[16];
    std::snprintf(acText, sizeof(acText), (iDisplayKind == 2 || iDisplayKind == 3) ? "+%d" : "%d", iAmount);
    pkEffects->ShowDamageNumber(iSet, acText, pkObject->GetNode(), pkObject->GetObjectID(), false,
                                bSea ? SEA_TEXT_SCALE : 1.0f, bCritical);
}

// The group follows from the object's side alone; the kind is passed on unchanged.
void ShowActorFontEffect(CAppObjectBase* pkObject, int32_t iKind, bool bSea)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects || !pkObject || !pkObject->GetNode())
        return;
    int32_t iGroup;
    if (IsPlayerSide(pkObject))
        iGroup = 0;
    else if (IsEnemySide(pkObject))
        iGroup = 1;
    else
        return;
    pkEffects->ShowFontEffect(iGroup, iKind, pkObject->GetNode(), pkObject->GetObjectID(), false,
                              bSea ? SEA_TEXT_SCALE : 1.0f);
}
