/*
 * Applies the outcomes of skills, items, hits and deaths to the game objects they name. A command
 * takes raw bytes through SetRecord, which refuses null or short data, and Execute later reads the
 * fields back by fixed byte offset and passes them to the object concerned. Execute does nothing
 * while no record is held, that is while m_uiLength is zero. Objects are looked up by ID only when
 * Execute runs, so one that has gone is normally skipped; CmdDie and CmdHP can instead post a copy
 * of themselves for a later try. RegisterActCommands enters the commands under their names.
 */
#include "CmdAct.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppCallbackActor.h"
#include "CAppCommandManager.h"
#include "CAppDelayedActionList.h"
#include "CAppEffectManager.h"
#include "CAppGlobalLock.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectStateFlags.h"
#include "CAppObjectWorldServices.h"
#include "CAppTutorialSystem.h"
#include "CmdEffect.h"
#include "NiVector3.h"
#include "ObjectCommandTarget.h"

namespace
{
// The act type of a buff put on by an object that may already be gone.
constexpr std::uint8_t ACT_TYPE_BUFF_OBJECT = 9;
// Byte offsets into the CmdActSuccess record: one byte of act type, then directly after it the
// two-byte index.
constexpr std::uint32_t ACT_TYPE_OFFSET = 26;
constexpr std::uint32_t ACT_INDEX_OFFSET = 27;
// The tutorial's battle event of a monster the player killed.
constexpr std::int32_t BATTLE_EVENT_KILL_MONSTER = 1;
constexpr std::uint32_t DEATH_REASON = 8;
const char* const POTION_EFFECT = "item_potion_c0000.nif";
const char* const POTION_SOUND = "hcc_skill_9003.mp3";
const char* const DAMAGE_CIRCLE_EFFECT = "hmt_skill_0079_damagecircle.nif";

// Gives null when there is no registry, and also when the ID belongs to an object that is not a
// CAppActorBase, so callers need only one test.
CAppActorBase* FindActActor(std::uint32_t uiID)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    return pkRegistry ? NiCastTo<CAppActorBase>(pkRegistry->GetObject(AppObjectID(uiID))) : nullptr;
}
} // namespace

// A refused record leaves the one held before, and its length, untouched.
bool CmdActRecord::SetRecord(const void* pvData, std::uint32_t uiSize)
{
    if (!pvData || uiSize < GetMinLength())
        return false;
    // Data that is too long is cut, not refused: the copy stops at the smallest of the size given,
    // the command's own maximum and the buffer's capacity.
    m_uiLength = std::min({uiSize, GetMaxLength(), CAPACITY});
    std::memcpy(m_aucRecord, pvData, m_uiLength);
    return true;
}

// Reads four bytes at any offset, aligned or not, hence the memcpy. A word that does not fit
// wholly inside the record reads as 0: with a length of 10, offset 6 is read (6 + 4 = 10) but
// offset 8 gives 0.
std::uint32_t CmdActRecord::WordAt(std::uint32_t uiOffset) const
{
    std::uint32_t uiValue = 0;
    if (uiOffset + sizeof uiValue <= m_uiLength)
        std::memcpy(&uiValue, m_aucRecord + uiOffset, sizeof uiValue);
    return uiValue;
}

std::int32_t CmdCastingResult::Execute()
{
    // The length test comes first because WordAt on an empty record gives 0, which would then be
    // looked up as an ID.
    if (CAppActorBase* pkActor = m_uiLength ? FindActActor(WordAt(0)) : nullptr)
        pkActor->OnCastingResult(m_aucRecord, m_uiLength);
    return 0;
}

std::int32_t CmdActCastingCancel::Execute()
{
    if (CAppActorBase* pkActor = m_uiLength ? FindActActor(WordAt(0)) : nullptr)
        pkActor->CancelCasting();
    return 0;
}

std::int32_t CmdActCastingTimeChange::Execute()
{
    // The actor's ID is at offset 4 here, not at 0 as in the other casting commands; the new time
    // follows at 8.
    if (CAppActorBase* pkActor = m_uiLength ? FindActActor(WordAt(4)) : nullptr)
        pkActor->ChangeCastingTime(std::int32_t(WordAt(8)));
    return 0;
}

// A caster that is present handles the whole record itself. The code below that is only for an
// absent caster and works on the target, whose ID is at offset 4.
std::int32_t CmdActSuccess::Execute()
{
    if (!m_uiLength)
        return 0;
    const std::uint32_t uiCaster = WordAt(0);
    if (CAppActorBase* pkCaster = FindActActor(uiCaster))
    {
        pkCaster->OnActSuccess(m_aucRecord, m_uiLength);
        return 0;
    }
    // The caster is gone (or never seen, as a war object's own skill): the skill's visual plays on the target
    // and the caster's buffs still show there.
    if (m_aucRecord[ACT_TYPE_OFFSET] != ACT_TYPE_BUFF_OBJECT)
        return 0;
    CAppActorBase* pkTarget = FindActActor(WordAt(4));
    if (!pkTarget)
        return 0;
    std::uint16_t usIndex = 0;
    std::memcpy(&usIndex, m_aucRecord + ACT_INDEX_OFFSET, sizeof usIndex);
    // The motion needs a skill row for the index, but the caster's effects are attached below with
    // or without one.
    if (CAppObjectResourceServices::Get().FindSkillRow(ACT_TYPE_BUFF_OBJECT, usIndex))
        pkTarget->PlaySkillMotion(ACT_TYPE_BUFF_OBJECT, usIndex, 0.0f);
    pkTarget->GetBuffList().AttachCasterEffects(std::int32_t(uiCaster));
    return 0;
}

std::int32_t CmdItemSuccess::Execute()
{
    if (CAppActorBase* pkActor = m_uiLength ? FindActActor(WordAt(0)) : nullptr)
        pkActor->OnItemSuccess(m_aucRecord, m_uiLength);
    return 0;
}

std::int32_t CmdActMiss::Execute()
{
    CAppActorBase* pkActor = m_uiLength ? FindActActor(WordAt(0)) : nullptr;
    if (!pkActor)
        return 0;
    // For the own character the gate's pending act is cleared before the actor handles the miss.
    if (pkActor->GetObjectID() == GetAvatarObjectID())
        CAppActionRequestGate::GetInstance()->SetActPending(false);
    pkActor->OnActMiss(m_aucRecord, m_uiLength);
    return 0;
}

// The record starts with a single flag byte, so the ID sits unaligned at offset 1. A nonzero flag
// stuns and zero ends the stun; a dead actor is left alone in both cases.
std::int32_t CmdStun::Execute()
{
    if (!m_uiLength)
        return 0;
    std::uint32_t uiID = 0;
    std::memcpy(&uiID, m_aucRecord + 1, sizeof uiID);
    CAppActorBase* pkActor = FindActActor(uiID);
    if (pkActor && !CAppObjectBase::IsDead(pkActor))
        pkActor->SetStunned(m_aucRecord[0] != 0);
    return 0;
}

bool CmdDie::SetRecord(const void* pvData, std::uint32_t uiSize)
{
    if (!CmdActRecord::SetRecord(pvData, uiSize))
        return false;
    // Only the own character's kills are tried again for an object that is not there yet.
    m_bRetry = WordAt(4) == GetAvatarObjectID();
    return true;
}

std::int32_t CmdDie::Execute()
{
    // Held until Execute returns, through the early returns as well.
    CAppGlobalLockGuard kLock;
    if (!m_uiLength)
        return 0;
    const std::uint32_t uiDead = WordAt(0);
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(uiDead)) : nullptr;
    if (!pkObject)
    {
        if (m_bRetry)
        {
            CmdDie* pkCopy = new CmdDie;
            // The base SetRecord is called on purpose by name: it copies the bytes without running
            // the CmdDie override, so m_bRetry is not worked out again for the copy.
            pkCopy->CmdActRecord::SetRecord(m_aucRecord, m_uiLength);
            CAppObjectCommandQueue::GetInstance()->PostLow(pkCopy);
        }
        return 0;
    }
    if (!NiCastTo<CAppActorBase>(pkObject))
        return 0;
    if (GetAvatarActor())
    {
        CAppDelayedActionList* pkDelayed = CAppDelayedActionList::GetInstancePointer();
        // An object that still has HP is put on the delayed list and not flagged here; one at 0 HP
        // or below is flagged dead at once.
        if (pkObject->GetHP() > 0 && pkDelayed)
            pkDelayed->PushDeath(std::int32_t(uiDead));
        else if (pkObject->GetHP() <= 0)
            UpdateObjectStateFlags(pkObject, pkObject->GetStateFlags() | OBJ_STATE_DEAD, DEATH_REASON);
    }
    // With an avatar ship the object is flagged whatever its HP. The IsNotDead test avoids
    // flagging it a second time.
    if (GetAvatarShip() && CAppObjectBase::IsNotDead(pkObject))
        UpdateObjectStateFlags(pkObject, pkObject->GetStateFlags() | OBJ_STATE_DEAD, DEATH_REASON);
    // Offset 4 holds the killer. The tutorial is told even when the death was only put on the
    // delayed list above.
    if (WordAt(4) == GetAvatarObjectID() && pkObject->IsObjectType(obj_tbl_monster))
        if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
            pkTutorial->OnBattleEvent(BATTLE_EVENT_KILL_MONSTER);
    return 0;
}

bool CmdHP::SetRecord(const void* pvData, std::uint32_t uiSize)
{
    if (!CmdActRecord::SetRecord(pvData, uiSize))
        return false;
    // Only the own character's changes are tried again for an object that is not there yet.
    m_bRetry = WordAt(4) == GetAvatarObjectID();
    return true;
}

// Record layout by offset: new HP at 0, the object changed at 4, kind at 8, source at 12, signed
// delta at 16. The kind picks the visuals, and whichever case is taken applies the change exactly
// once.
std::int32_t CmdHP::Execute()
{
    CAppGlobalLockGuard kLock;
    if (!m_uiLength)
        return 0;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(WordAt(4))) : nullptr;
    if (!pkObject)
    {
        if (m_bRetry)
        {
            CmdHP* pkCopy = new CmdHP;
            pkCopy->CmdActRecord::SetRecord(m_aucRecord, m_uiLength);
            CAppObjectCommandQueue::GetInstance()->PostLow(pkCopy);
        }
        return 0;
    }
    CAppHPChange kChange;
    kChange.m_iNewHP = std::int32_t(WordAt(0));
    kChange.m_iKind = std::int32_t(WordAt(8));
    kChange.m_iValue = -1;
    kChange.m_ucDelayed = 1;
    kChange.m_uiSourceID = WordAt(12);
    kChange.m_iDelta = std::int32_t(WordAt(16));
    // The floating number shows the size without the sign, so a delta of -120 shows as 120, while
    // kChange keeps -120.
    const std::int32_t iAmount = kChange.m_iDelta < 0 ? -kChange.m_iDelta : kChange.m_iDelta;
    auto* pkActor = NiCastTo<CAppCallbackActor>(pkObject);
    switch (kChange.m_iKind)
    {
    case 2:
        pkObject->ApplyHPChange(kChange);
        // The sound is nested in the effect's test, so an object without attach node 4 gets the HP
        // change but neither effect nor sound.
        if (NiNode* pkNode = pkActor ? pkActor->GetAttachNode(4) : nullptr)
        {
            CAppObjectEffectServices::Get().CreateEffectOnNode(POTION_EFFECT, pkNode, pkObject->GetObjectID());
            if (pkObject->GetNode())
                CAppObjectWorldServices::Get().PlaySoundAt(POTION_SOUND, pkObject->GetNode()->GetWorldTranslate());
        }
        break;
    case 3:
    case 7:
    case 15:
        ShowFloatingNumber(pkObject->GetObjectID(), iAmount, 2);
        pkObject->ApplyHPChange(kChange);
        break;
    case 4:
    case 12:
    case 17:
        ShowFloatingNumber(pkObject->GetObjectID(), iAmount, 0);
        pkObject->ApplyHPChange(kChange);
        // Kind 17 is shown like 4 and 12, with the circle added on attach node 2 when the actor
        // has that node.
        if (kChange.m_iKind == 17)
            if (NiNode* pkNode = pkActor ? pkActor->GetAttachNode(2) : nullptr)
                CAppObjectEffectServices::Get().CreateEffectOnNode(DAMAGE_CIRCLE_EFFECT, pkNode,
                                                                   pkObject->GetObjectID());
        break;
    case 5:
    case 11:
        // When the source is no longer registered, the kind becomes 0 before the change is
        // applied. pkRegistry cannot be null here, since pkObject came from it.
        if (!pkRegistry->GetObject(AppObjectID(kChange.m_uiSourceID)))
            kChange.m_iKind = 0;
        pkObject->ApplyHPChange(kChange);
        break;
    default:
        pkObject->ApplyHPChange(kChange);
        break;
    }
    return 0;
}

bool CmdDashAttackAlter::SetRecord(const void* pvData, std::uint32_t uiSize)
{
    if (!CmdActRecord::SetRecord(pvData, uiSize))
        return false;
    // The end point takes bytes 12 to 23; a NaN or infinite coordinate makes the result false.
    float afEnd[3] = {};
    std::memcpy(afEnd, m_aucRecord + 12, sizeof afEnd);
    return std::isfinite(afEnd[0]) && std::isfinite(afEnd[1]) && std::isfinite(afEnd[2]);
}

std::int32_t CmdDashAttackAlter::Execute()
{
    auto* pkActor = NiCastTo<CAppCallbackActor>(m_uiLength ? FindActActor(WordAt(0)) : nullptr);
    if (!pkActor)
        return 0;
    float afEnd[3] = {};
    std::memcpy(afEnd, m_aucRecord + 12, sizeof afEnd);
    // Byte 24 comes directly after the three floats of the end point (12 + 12 = 24).
    pkActor->DashAttack(WordAt(8), WordAt(4), NiVector3(afEnd[0], afEnd[1], afEnd[2]), m_aucRecord[24]);
    return 0;
}

namespace
{
// The three floats at the offset; false when one is not finite.
bool PointAt(const std::uint8_t* pucRecord, std::uint32_t uiOffset, NiVector3& kPoint)
{
    float afValues[3];
    std::memcpy(afValues, pucRecord + uiOffset, sizeof afValues);
    kPoint = NiVector3(afValues[0], afValues[1], afValues[2]);
    return std::isfinite(afValues[0]) && std::isfinite(afValues[1]) && std::isfinite(afValues[2]);
}
} // namespace

bool CmdExploMine::SetRecord(const void* pvData, std::uint32_t uiSize)
{
    NiVector3 kPoint;
    // The order matters: null and size are tested before PointAt reads the bytes, and the base
    // copies them last, so a bad point leaves the earlier record in place.
    return pvData && uiSize >= GetMinLength() && PointAt(static_cast<const std::uint8_t*>(pvData), 0, kPoint) &&
           CmdActRecord::SetRecord(pvData, uiSize);
}

std::int32_t CmdExploMine::Execute()
{
    NiVector3 kPoint;
    if (!m_uiLength || !PointAt(m_aucRecord, 0, kPoint))
        return 0;
    // The effect needs the effect manager; the sound is played without it too.
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->CreateEffectAt(EFFECT, kPoint, false);
    CAppObjectWorldServices::Get().PlaySoundAt(SOUND, kPoint);
    return 0;
}

bool CmdPushPosAfterDamage::SetRecord(const void* pvData, std::uint32_t uiSize)
{
    NiVector3 kPoint;
    const auto* pucData = static_cast<const std::uint8_t*>(pvData);
    // The two points lie back to back, bytes 12 to 23 and 24 to 35, and both must be finite before
    // anything is stored. kPoint is only scratch space for the test.
    return pvData && uiSize >= GetMinLength() && PointAt(pucData, 12, kPoint) && PointAt(pucData, 24, kPoint) &&
           CmdActRecord::SetRecord(pvData, uiSize);
}

std::int32_t CmdPushPosAfterDamage::Execute()
{
    NiVector3 kPoint1;
    NiVector3 kPoint2;
    if (!m_uiLength || !PointAt(m_aucRecord, 12, kPoint1) || !PointAt(m_aucRecord, 24, kPoint2))
        return 0;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(AppObjectID(WordAt(0))) : nullptr;
    // The push needs both the command target and the object; if either is absent the record is
    // dropped without another try.
    if (ObjectCommandTarget* pkObjects = ObjectCommandTarget::Get(); pkObjects && pkObject)
        pkObjects->PushBackAfterDamage(*pkObject, std::int32_t(WordAt(4)), std::int32_t(WordAt(8)), kPoint1, kPoint2);
    return 0;
}

// No pointer to the new commands is kept here; RegisterCommand receives the only one, along with
// the name.
void RegisterActCommands()
{
    RegisterCommand(CmdCastingResult::NAME, new CmdCastingResult);
    RegisterCommand(CmdActCastingCancel::NAME, new CmdActCastingCancel);
    RegisterCommand(CmdActCastingTimeChange::NAME, new CmdActCastingTimeChange);
    RegisterCommand(CmdActSuccess::NAME, new CmdActSuccess);
    RegisterCommand(CmdItemSuccess::NAME, new CmdItemSuccess);
    RegisterCommand(CmdActMiss::NAME, new CmdActMiss);
    RegisterCommand(CmdStun::NAME, new CmdStun);
    RegisterCommand(CmdDie::NAME, new CmdDie);
    RegisterCommand(CmdHP::NAME, new CmdHP);
    RegisterCommand(CmdDashAttackAlter::NAME, new CmdDashAttackAlter);
    RegisterCommand(CmdExploMine::NAME, new CmdExploMine);
    RegisterCommand(CmdPushPosAfterDamage::NAME, new CmdPushPosAfterDamage);
}
