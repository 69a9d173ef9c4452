/*
 * Keeps the naval skills at fixed list positions and turns each use of one into a request to the
 * server-facing service. InitNavalSkills has to run first, since it creates the objects whose
 * table kind and list index identify the skill in every request. Use picks the request from the
 * skill type and cast time, while ExecuteByTargetKind picks one of the two other Execute methods
 * from the target kind. Nothing here changes a skill after set-up: a null skill or an unlisted
 * type or kind ends the call with no request.
 */
#include "CAppNavalSkillList.h"

#include "AppSkillTables.h"
#include "CAppObjectBase.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"

#include <vector>

namespace
{
// The position in this array is the skill's list position, so moving a code changes which index it
// answers to.
const char* const s_apcNavalSkills[CAppNavalSkillList::CAPACITY] = {
    "sksinso00", "skpogye00", "skjojun00", "skwehyu00", "skpokba00", "skchain00", "skadomi00", "skhwaks00", "skstst000",
    "skgwant00", "skrange00", "skunpro00", "skgyeon00", "skjilju00", "skwinds00", "skpagoe00", "skransh00", "skadest00",
    "skyeonb00", "skgeunj00", "skangae00", "skhide000", "skdarks00", "skchung00", "skload000", "skflash00", "skavoid00",
    "skjaesa00", "skhambo00", "sksiles00", "skchiyu00", "skshipr00", "skchund00", "skendur00", "sksick000", "skspecs00",
    "skturn000", "skyuck000", "skjunja00", "skgyeol00", "skjunso00", "skshotm00", "skdouca00", "sklimit00"};
} // namespace

const char* CAppNavalSkillList::GetSkillCode(int32_t iIndex)
{
    // Index 0 gives the first code and 43 the last; -1 or 44 gives null instead of reading outside
    // the array.
    return iIndex >= 0 && iIndex < CAPACITY ? s_apcNavalSkills[iIndex] : nullptr;
}

void CAppNavalSkillList::InitNavalSkills()
{
    // The count covers all positions from the start, including those whose object could not be
    // created.
    m_iCount = CAPACITY;
    for (int32_t i = 0; i < CAPACITY; i++)
    {
        CAppSkillObjectBase* pkSkill = CreateSkillObject(ACT_TYPE, s_apcNavalSkills[i]);
        if (pkSkill)
            pkSkill->SetLearnt(false);
        // A null result is placed as well, so a failed creation does not shift the skills after
        // it.
        Place(i, pkSkill);
    }
}

void CAppNavalSkillList::Use(CAppSkillObjectBase* pkSkill, CAppObjectBase*)
{
    const CAppSkillActionRecord* pkRecord = pkSkill ? pkSkill->GetSkillData() : nullptr;
    if (!pkRecord)
        return;
    // Passed for all three coordinates, because these requests carry no position.
    const float fNone = CAppSkillRequestServices::NO_POSITION;
    const int32_t iKind = pkSkill->GetSkillTableKind();
    const uint8_t ucSlot = pkSkill->GetListIndex();
    switch (SkillTypeOf(pkRecord))
    {
    case 0:
        // Type 0 splits on the cast time: 1500 ms sends a cast request, 0 ms sends the naval-skill
        // request at once. Neither names a target.
        if (pkRecord->m_iCastMs != 0)
            CAppSkillRequestServices::Get().RequestCast(iKind, ucSlot, nullptr, fNone, fNone, fNone);
        else
            CAppSkillRequestServices::Get().RequestNavalSkill(iKind, ucSlot, 3, 0);
        break;
    case 2:
        CAppSkillRequestServices::Get().RequestNavalSkill(iKind, ucSlot, 3, 0);
        break;
    case 3:
        CAppSkillRequestServices::Get().RequestCast(iKind, ucSlot, nullptr, fNone, fNone, fNone);
        break;
    default:
        break;
    }
}

// The target and position arguments are ignored; the target is read from the avatar service at the
// moment of the call.
void CAppNavalSkillList::ExecuteOnTarget(CAppSkillObjectBase* pkSkill, CAppObjectBase*, float, float, float, int32_t,
                                         int32_t)
{
    if (!pkSkill)
        return;
    // Only a player target counts; anything else goes as none.
    const CAppObjectBase* pkTarget = CAppSkillAvatarServices::Get().GetCurrentTarget();
    const uint32_t uiTarget = pkTarget && pkTarget->GetObjectTableType() == 0 ? pkTarget->GetObjectID() : 0;
    CAppSkillRequestServices::Get().RequestNavalSkill(pkSkill->GetSkillTableKind(), pkSkill->GetListIndex(), 3,
                                                      uiTarget);
}

void CAppNavalSkillList::ExecuteAtPosition(CAppSkillObjectBase* pkSkill, CAppObjectBase*, float fX, float fY, float fZ,
                                           int32_t, int32_t iWeapon)
{
    if (!pkSkill)
        return;
    std::vector<uint8_t> kShells;
    CAppSkillEquipmentServices::Get().GetShellSlots(iWeapon, kShells);
    // A failed shell check ends the call before any request, and the slots gathered above are
    // dropped.
    if (!CAppSkillEquipmentServices::Get().CheckShells(pkSkill, iWeapon))
        return;
    CAppSkillRequestServices::Get().RequestNavalPosition(fX, fY, fZ, pkSkill->GetSkillTableKind(), iWeapon, kShells,
                                                         pkSkill->GetListIndex());
}

void CAppNavalSkillList::ExecuteByTargetKind(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY,
                                             float fZ, int32_t iMode, int32_t iWeapon)
{
    if (!pkSkill)
        return;
    const float fNone = CAppSkillRequestServices::NO_POSITION;
    switch (TargetKindOf(pkSkill->GetSkillData()))
    {
    // Kinds 0, 1 and 5 need no point on the map, so the caller's coordinates, mode and weapon are
    // replaced by fixed values.
    case 0:
    case 1:
    case 5:
        ExecuteOnTarget(pkSkill, pkTarget, fNone, fNone, fNone, 3, 0);
        break;
    // Kinds 2 and 3 pass the caller's point and weapon on, since the shells depend on that weapon.
    case 2:
    case 3:
        ExecuteAtPosition(pkSkill, pkTarget, fX, fY, fZ, iMode, iWeapon);
        break;
    default:
        break;
    }
}
