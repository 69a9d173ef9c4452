/*
 * Decides whether a skill can be used by running a chain of checks that stops at the first
 * failure. Check picks the chain by the skill's table kind: combat, naval or pet. Some helpers
 * show their own message, others leave that to the chain, which turns the outcome into one of the
 * enum's answers. The combat and naval chains depend on the world side, casting and bypass fields,
 * which are set beforehand through the setters; other facts come from the service singletons. The
 * combat and pet chains end in CheckTarget, which decides who the skill is used on.
 */
#include "CAppSkillUseChecker.h"

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "AppSkillTables.h"
#include "CAppActorBase.h"
#include "CAppAvatarActor.h"
#include "CAppDataTableManager.h"
#include "CAppPetActor.h"
#include "CAppSkillList.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"
#include "CAppSkillWindow.h"

#include <cstring>
#include <string>

namespace
{
// Parent chains deeper than this are taken as a cycle of a hostile table and refused.
constexpr int32_t MAX_PARENT_DEPTH = 8;

// A table text field may fill its whole width without a terminator, so strnlen bounds the read by
// the field's size.
std::string FieldText(const char* pcField, std::size_t uiWidth)
{
    return std::string(pcField, strnlen(pcField, uiWidth));
}

bool HasLetter(const std::string& kLetters, char cLetter)
{
    return kLetters.find(cLetter) != std::string::npos;
}

// Compares the record's group code within the field's width; a missing skill or record never
// matches.
bool IsSkill(const CAppSkillObjectBase* pkSkill, const char* pcGroup)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    return pkRecord && std::strncmp(pkRecord->m_acPrototypeCode, pcGroup, sizeof pkRecord->m_acPrototypeCode) == 0;
}

// Turns a weapon type into the letter used in the records' weapon field: 1 gives 'S', while 3 and
// anything outside 0 to 7 give 0, meaning no letter.
char WeaponLetter(int32_t iType)
{
    static const char s_acLetters[8] = {'D', 'S', 'T', 0, 'P', 'R', 'A', 'C'};
    return iType >= 0 && iType < 8 ? s_acLetters[iType] : 0;
}

// The target's character record allows taming and its level is within the avatar's combat level.
bool IsTameableFor(const CAppActorBase* pkActor, int32_t iCombatLevel)
{
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCharacterRecord* pkRow =
        pkTables ? pkTables->GetCharacterRecord(pkActor->GetObjectTableType(), pkActor->GetTableRecord()) : nullptr;
    // Only the low byte of the base level is compared, so a stored 0x0105 counts as level 5.
    return pkRow && pkRow->m_iTameable != 0 && (pkRow->m_iBaseLevel & 0xFF) <= iCombatLevel;
}

void Tell(const char* pcKey)
{
    CAppSkillWorldServices::Get().ShowMessage(pcKey);
}
} // namespace

CAppSkillUseChecker* CAppSkillUseChecker::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppSkillUseChecker;
    return ms_pkInstance;
}

int32_t CAppSkillUseChecker::Check(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget)
{
    if (!pkSkill)
        return eREFUSE;
    switch (pkSkill->GetSkillTableKind())
    {
    case 2:
    case 3:
        return CheckCombatSkill(pkSkill, pkTarget);
    case 4:
    case 5:
        // The naval chain answers only yes or no, so a naval skill never gets eARM, eUSE_TARGET or
        // eUSE_SELF from here.
        return CheckNavalSkill(pkSkill) ? eUSE : eREFUSE;
    case 10:
        return CheckPetSkill(pkSkill, pkTarget);
    default:
        return eREFUSE;
    }
}

int32_t CAppSkillUseChecker::CheckPetSkill(const CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget)
{
    if (!pkSkill)
        return eREFUSE;
    if (pkSkill->GetSkillType() == 1)
    {
        CAppSkillWorldServices::Get().ShowMessage("ERR_PASSIVESKILLCANTUSE");
        return eREFUSE;
    }
    int32_t iType = 0;
    int32_t iKind = 0;
    int32_t iLevel = 0;
    // The pet must report type 1 and kind 2 and the skill must be learnt; this refusal shows no
    // message.
    if (!CAppSkillPetServices::Get().GetPetInfo(iType, iKind, iLevel) || iType != 1 || iKind != 2 ||
        !pkSkill->IsLearnt())
        return eREFUSE;
    // A cooling skill is armed before the target is looked at, so eARM does not say that the
    // target fits.
    if (!CheckCooldown(pkSkill))
        return eARM;
    const int32_t iResult = CheckTarget(pkSkill, pkTarget);
    if (iResult == eREFUSE)
        CAppSkillWorldServices::Get().ShowMessage("ERR_WRONGTARGET");
    return iResult;
}

// The first failing check decides both the answer and the message, so moving a check changes what
// the player is told. eARM can be returned before the level, parent, weapon, bullet, health and
// target checks have run, so it does not promise that the skill would pass them.
int32_t CAppSkillUseChecker::CheckCombatSkill(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget)
{
    if (m_ucBypass)
        return eUSE;
    if (!pkSkill)
    {
        Tell("ERR_WRONGSKILL");
        return eREFUSE;
    }
    // The type comes from the record when there is one and from the object only without one. Type
    // 1 is passive: the group ck500000 is accepted all the same, and a passive skill without a
    // record is refused silently.
    if (CAppSkillList::SkillTypeOf(pkSkill->GetSkillData()) == 1 ||
        (!pkSkill->GetSkillData() && pkSkill->GetSkillType() == 1))
    {
        if (IsSkill(pkSkill, "ck500000"))
            return eUSE;
        if (!pkSkill->GetSkillData())
            return eREFUSE;
        Tell("ERR_PASSIVESKILLCANTUSE");
        return eREFUSE;
    }
    if (CAppSkillWorldServices::Get().IsFishing())
    {
        Tell("SKILLINNOTUSE");
        return eREFUSE;
    }
    if (!CheckArea(0))
        return eREFUSE;
    // The state check can ask for arming as well as refuse, so its answer is passed on as it is
    // and only eUSE goes on.
    if (const int32_t iState = CheckActorState(); iState != eUSE)
        return iState;
    if (!CheckActionPoints(pkSkill))
        return eREFUSE;
    // The terms are tried in order: during a cast neither timer is asked, so no cooldown message
    // appears.
    if (m_ucCasting || !CheckCooldown(pkSkill) || !CheckSecondTimer(pkSkill))
        return eARM;
    if (!CheckHasLevel(pkSkill))
        return eREFUSE;
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    // Without a skill window there is no list to search, and CheckParentsLearnt then answers
    // false.
    if (!CheckParentsLearnt(pkSkill, pkWindow ? pkWindow->GetCombatList() : nullptr))
    {
        Tell("ERR_WRONGSKILL");
        Tell("LEARN_SKILL_FAIL_BY_PARENT");
        return eREFUSE;
    }
    if (!CheckWeapon(pkSkill))
    {
        Tell("ERR_WORONGWEAPONTYPE");
        return eREFUSE;
    }
    if (!CAppSkillEquipmentServices::Get().CheckBullets(pkSkill) || !CheckHealth(pkSkill))
        return eREFUSE;
    return CheckTarget(pkSkill, pkTarget);
}

bool CAppSkillUseChecker::CheckNavalSkill(CAppSkillObjectBase* pkSkill)
{
    if (m_ucBypass)
        return true;
    if (!pkSkill || !CheckArea(1) || !CheckShipState() || !CheckActionPoints(pkSkill))
        return false;
    // A running cast is cancelled here instead of arming the skill as CheckCombatSkill does. This
    // comes before the cooldown, level, parent and ship class checks, so the cast is cancelled
    // even when one of them then refuses.
    if (m_ucCasting)
        if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
            pkWindow->CancelCasting();
    if (!CheckCooldown(pkSkill) || !CheckSecondTimer(pkSkill) || !CheckHasLevel(pkSkill))
        return false;
    CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
    if (!CheckParentsLearnt(pkSkill, pkWindow ? pkWindow->GetNavalList() : nullptr))
    {
        Tell("ERR_WRONGSKILL");
        Tell("LEARN_SKILL_FAIL_BY_PARENT");
        return false;
    }
    return CAppSkillShipServices::Get().IsShipClassOk(pkSkill);
}

// Side 0 stands for land skills and 1 for naval ones. It must equal the side last given to
// SetWorldSide, and a dock or port world refuses both.
bool CAppSkillUseChecker::CheckArea(int32_t iSide)
{
    if (m_iWorldSide == iSide && !CAppSkillWorldServices::Get().IsDockOrPortWorld())
        return true;
    Tell("ERR_WRONGAREA");
    return false;
}

// Maps the avatar's action state to an answer: four states refuse, six arm the skill, and the rest
// go on to the figure mode and pending action tests. Standing up is requested only after all of
// these have passed, and a seated avatar still gets eUSE in the same call.
int32_t CAppSkillUseChecker::CheckActorState()
{
    const CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(CAppSkillAvatarServices::Get().GetAvatarObject());
    if (!pkAvatar)
        return eREFUSE;
    switch (pkAvatar->GetActionState())
    {
    case 8:
    case 9:
    case 10:
    case 14:
        return eREFUSE;
    case 2:
    case 3:
    case 5:
    case 6:
    case 12:
    case 13:
        return eARM;
    default:
        break;
    }
    if (CAppSkillWorldServices::Get().IsFigureMode() || CAppSkillRequestServices::Get().IsActPending())
        return eARM;
    if (pkAvatar->IsSeated())
        CAppSkillAvatarServices::Get().SendStandUp();
    return eUSE;
}

bool CAppSkillUseChecker::CheckShipState()
{
    switch (CAppSkillShipServices::Get().GetShipSkillState())
    {
    case 0:
        return true;
    case 2:
        Tell("SKILLINNOTUSE");
        return false;
    case 3:
        Tell("ERR_SKILLUSING");
        return false;
    // State 1, no avatar ship, ends here and is refused without a message.
    default:
        return false;
    }
}

// A skill without a record passes, as there is no cost to compare, and a cost equal to the points
// held passes too. The points are those of the current world side.
bool CAppSkillUseChecker::CheckActionPoints(const CAppSkillObjectBase* pkSkill)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    if (!pkRecord || pkRecord->m_iActUse <= CAppSkillCharacterServices::Get().GetActionPoints(m_iWorldSide))
        return true;
    Tell(m_iWorldSide == 0 ? "SKILLERRMSG2" : "SKILLERRMSG3");
    return false;
}

bool CAppSkillUseChecker::CheckCooldown(const CAppSkillObjectBase* pkSkill)
{
    if (pkSkill->IsCooldownDone())
        return true;
    if (!CAppSkillWorldServices::Get().IsLandWorld())
        Tell("ERR_SKILLCOOLTIME");
    // A switched-on toggle can always be switched off.
    return CAppSkillList::SkillTypeOf(pkSkill->GetSkillData()) == 2 && pkSkill->IsToggled();
}

// Tests the timer that the skill window's StartGlobalCooldown sets to half a second. Unlike
// CheckCooldown it makes no exception for toggles.
bool CAppSkillUseChecker::CheckSecondTimer(const CAppSkillObjectBase* pkSkill)
{
    if (pkSkill->IsSecondCooldownDone())
        return true;
    if (!CAppSkillWorldServices::Get().IsLandWorld())
        Tell("ERR_SKILLCOOLTIME");
    return false;
}

bool CAppSkillUseChecker::CheckHasLevel(const CAppSkillObjectBase* pkSkill)
{
    const CAppSkillActionRecord* pkRecord = pkSkill->GetSkillData();
    if (!pkRecord)
        return false;
    const std::string kGroup = FieldText(pkRecord->m_acPrototypeCode, sizeof pkRecord->m_acPrototypeCode);
    // The group code is looked up as a record code to find the group's base record. A skill still
    // on that record has no level yet: with a base record numbered 40, a skill on 40 is refused
    // and one on 41 passes.
    const CAppSkillActionRecord* pkBase = CAppSkillList::FindRecord(pkSkill->GetSkillTableKind(), kGroup.c_str());
    if (pkBase && pkBase->m_kHead.m_iNumber == pkRecord->m_kHead.m_iNumber)
    {
        Tell("ERR_NOLEVELSKILL");
        return false;
    }
    return true;
}

// Climbs the skill tree recursively: the skill must be learnt, then each required code is resolved
// to a record, that record's group is searched in the list, and the held skill is checked in the
// same way. iDepth starts at 0 and a call at depth 9 is refused, so a table whose parents form a
// loop still ends.
bool CAppSkillUseChecker::CheckParentsLearnt(const CAppSkillObjectBase* pkSkill, const CAppSkillList* pkList,
                                             int32_t iDepth)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    if (!pkList || !pkRecord || !pkSkill->IsLearnt() || iDepth > MAX_PARENT_DEPTH)
        return false;
    bool bResult = true;
    for (const auto& acParent : pkRecord->m_aacRequiredSkills)
    {
        const std::string kCode = FieldText(acParent, sizeof acParent);
        // An empty code or "*" ends the requirements, so entries after it are not read.
        if (kCode.empty() || kCode == "*")
            break;
        const CAppSkillActionRecord* pkParent = CAppSkillList::FindRecord(pkSkill->GetSkillTableKind(), kCode.c_str());
        if (!pkParent)
            return false;
        const std::string kGroup = FieldText(pkParent->m_acPrototypeCode, sizeof pkParent->m_acPrototypeCode);
        // The list is searched by group, so a parent counts at whichever level it is held, as long
        // as that level is above zero.
        const CAppSkillObjectBase* pkHeld = pkList->GetAt(pkList->FindIndexByGroupCode(kGroup.c_str()));
        if (!pkHeld)
        {
            bResult = false;
            continue;
        }
        const CAppSkillActionRecord* pkHeldRecord = pkHeld->GetSkillData();
        if (!pkHeldRecord || !pkHeld->IsLearnt() || pkHeldRecord->m_iLevel <= 0)
            return false;
        bResult = CheckParentsLearnt(pkHeld, pkList, iDepth + 1);
    }
    return bResult;
}

// 'B' accepts when the second slot holds equipment and 'X' accepts whatever weapon is held, even
// one without a letter. Otherwise the held weapon's letter must be in the field: "ST" accepts type
// 1 (S) but not type 0 (D).
bool CAppSkillUseChecker::CheckWeapon(const CAppSkillObjectBase* pkSkill)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    if (!pkRecord)
        return false;
    const std::string kLetters = FieldText(pkRecord->m_acWeaponType, sizeof pkRecord->m_acWeaponType);
    if (HasLetter(kLetters, 'B') && CAppSkillEquipmentServices::Get().HasSecondSlotEquipment())
        return true;
    const char cLetter = WeaponLetter(CAppSkillEquipmentServices::Get().GetAvatarWeaponType());
    return HasLetter(kLetters, 'X') || (cLetter != 0 && HasLetter(kLetters, cLetter));
}

bool CAppSkillUseChecker::CheckHealth(const CAppSkillObjectBase* pkSkill)
{
    const CAppObjectBase* pkAvatar = CAppSkillAvatarServices::Get().GetAvatarObject();
    // Without an avatar or a positive maximum both values become 1, which gives 100 percent:
    // nothing is divided by zero and the skill passes.
    const float fMax = pkAvatar && pkAvatar->GetMaxHP() > 0 ? static_cast<float>(pkAvatar->GetMaxHP()) : 1.0f;
    const float fHP = pkAvatar && pkAvatar->GetMaxHP() > 0 ? static_cast<float>(pkAvatar->GetHP()) : 1.0f;
    const float fPercent = fHP / fMax * 100.0f;
    // With 30 of 200 HP, 15 percent, cp007100 passes its floor of 10 while ck004100 is refused by
    // its floor of 20.
    if ((IsSkill(pkSkill, "cp007100") && fPercent <= 10.0f) || (IsSkill(pkSkill, "ck004100") && fPercent <= 20.0f))
    {
        Tell("SKILLINNOTUSE");
        return false;
    }
    return true;
}

// Reads the record's target letters in a fixed order where the first match decides: M with O, M
// alone, O or P, E, then H.
int32_t CAppSkillUseChecker::CheckTarget(const CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    CAppObjectBase* pkAvatarObject = CAppSkillAvatarServices::Get().GetAvatarObject();
    if (!pkAvatarObject || !pkRecord)
        return eREFUSE;
    const int32_t iKind = CAppSkillList::TargetKindOf(pkRecord);
    // These kinds are accepted before the letters are read, with or without a target.
    if (iKind == 2 || iKind == 3 || iKind == 4)
        return eUSE;
    const std::string kLetters = FieldText(pkRecord->m_acTarget, sizeof pkRecord->m_acTarget);
    const bool bAvatarDead = CAppObjectBase::IsDead(pkAvatarObject);
    if (!pkTarget)
    {
        if (HasLetter(kLetters, 'M'))
            return eUSE_SELF;
        if (HasLetter(kLetters, 'H'))
            return IsSkill(pkSkill, "pk0000016") && !bAvatarDead ? eREFUSE : eUSE_SELF;
        return eREFUSE;
    }
    const auto* pkActor = NiCastTo<CAppActorBase>(pkTarget);
    if (!pkActor)
        return eUSE_TARGET;
    const auto* pkAvatar = NiCastTo<CAppActorBase>(pkAvatarObject);
    const int32_t iMine = pkAvatar ? pkAvatar->GetCampCode() : 0;
    const int32_t iTheirs = pkActor->GetCampCode();
    // Both camps must be non-zero, and they match when both are at most 10000, both are above it,
    // or either is 2. So 5 and 12000 differ, while 2 and 12000 match.
    const bool bSameSide =
        iMine != 0 && iTheirs != 0 &&
        ((iMine <= 10000 && iTheirs <= 10000) || (iMine > 10000 && iTheirs > 10000) || iMine == 2 || iTheirs == 2);
    const bool bIsAvatar = NiIsKindOf(CAppAvatarActor::ms_kTypeRecord, pkTarget);
    const bool bIsPet = NiIsKindOf(CAppPetActor::ms_kTypeRecord, pkTarget);
    if (IsSkill(pkSkill, "cp006600") && !IsTameableFor(pkActor, CAppSkillCharacterServices::Get().GetCombatLevel()))
    {
        Tell("ERR_WRONGTARGET");
        return eUSE_TARGET;
    }
    const bool bM = HasLetter(kLetters, 'M');
    const bool bO = HasLetter(kLetters, 'O');
    if (bM && bO)
        return bSameSide ? eUSE : eUSE_SELF;
    if (bM)
        return bIsAvatar ? eUSE : eUSE_SELF;
    if (bO || HasLetter(kLetters, 'P'))
    {
        const std::string kClasses = FieldText(pkRecord->m_aacJobs[0], sizeof pkRecord->m_aacJobs[0]);
        // With "T" as the first job entry a pet is refused but the avatar may be the target;
        // otherwise it is the avatar that is refused.
        if (kClasses == "T")
        {
            if (IsSkill(pkSkill, "pk0000030") && !bAvatarDead)
                return eREFUSE;
            return bIsPet ? eREFUSE : eUSE;
        }
        return bIsAvatar ? eREFUSE : eUSE;
    }
    if (HasLetter(kLetters, 'E'))
    {
        if (bIsAvatar || bIsPet || CAppObjectBase::IsDead(pkTarget))
            return eREFUSE;
        if (bSameSide)
            return eUSE;
        if (iKind != 4)
            Tell("ERR_NOTARGET");
        return eUSE_TARGET;
    }
    if (HasLetter(kLetters, 'H'))
    {
        if (IsSkill(pkSkill, "pk0000016") && !bAvatarDead)
            return eREFUSE;
        return bIsAvatar ? eUSE : eUSE_SELF;
    }
    if (iKind != 4)
        Tell("ERR_WRONGTARGET");
    return eUSE_TARGET;
}
