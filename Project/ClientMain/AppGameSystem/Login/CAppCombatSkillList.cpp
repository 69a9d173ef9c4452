/*
 * Fills a class's combat skill list from a fixed code table and turns skill uses into requests to
 * the skill services. InitForClass maps the class to a group, and that one index picks both the
 * tree name and the row of codes. Use only asks the avatar to act; the Execute methods send the
 * request itself, choosing between a target and a ground request by the skill's target kind. The
 * bullet slots are read afresh for each request rather than kept.
 */
#include "CAppCombatSkillList.h"

#include "AppClassSkillCodes.h"
#include "AppSkillTables.h"
#include "CAppObjectBase.h"
#include "CAppSkillObjectBase.h"
#include "CAppSkillServices.h"
#include "NiNode.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// The tree of each group's skills in the skill window (the pirates have none); the codes are the base class rows'.
const char* const s_apcTrees[CAppCombatSkillList::GROUP_COUNT] = {
    "UID_WARRIOR_COMBATSKILL_TREE", "", "UID_EXPLORER_COMBATSKILL_TREE", "UID_NOBILLITY_COMBATSKILL_TREE",
    "UID_SOULARCHER_COMBATSKILL_TREE"};
// The tree names and the code table are indexed by the same group number, so a group added to one
// must be added to the other.
static_assert(CAppCombatSkillList::GROUP_COUNT == AppClassSkillCodes::ROW_COUNT);
} // namespace

int32_t CAppCombatSkillList::GroupOfClass(int32_t iClassId)
{
    // Indexed by class id: class 7 gives group 2, class 11 gives group 4. A negative id or one
    // from 15 up gives NO_CLASS (21), which InitForClass turns away because it is not below
    // GROUP_COUNT.
    static const int32_t s_aiGroups[] = {0, 1, 2, 3, 4, 0, 0, 2, 2, 3, 3, 4, 4, 0, 0};
    return iClassId >= 0 && iClassId < 15 ? s_aiGroups[iClassId] : NO_CLASS;
}

int32_t CAppCombatSkillList::GetGroupSkillCount(int32_t iGroup)
{
    return AppClassSkillCodes::GetCount(iGroup);
}

const char* CAppCombatSkillList::GetGroupSkillCode(int32_t iGroup, int32_t iIndex)
{
    return AppClassSkillCodes::GetCode(iGroup, iIndex);
}

int32_t CAppCombatSkillList::ActTypeOfCode(const char* pcCode)
{
    // The null test comes first so strncmp never sees a null; a null code counts as 2.
    return pcCode && std::strncmp(pcCode, "cp", 2) == 0 ? 3 : 2;
}

void CAppCombatSkillList::InitForClass(int32_t iClassId)
{
    m_iClassId = iClassId;
    m_iClassGroup = GroupOfClass(iClassId);
    // For a class without a group only the class and group fields have changed by now; the tree
    // name, the count and the placed skills stay as they were.
    if (m_iClassGroup < 0 || m_iClassGroup >= GROUP_COUNT)
        return;
    std::snprintf(m_acTreeName, sizeof m_acTreeName, "%s", s_apcTrees[m_iClassGroup]);
    m_iCount = GetGroupSkillCount(m_iClassGroup);
    for (int32_t i = 0; i < m_iCount; i++)
    {
        const char* pcCode = GetGroupSkillCode(m_iClassGroup, i);
        CAppSkillObjectBase* pkSkill = CreateSkillObject(ActTypeOfCode(pcCode), pcCode);
        if (pkSkill)
            pkSkill->SetLearnt(false);
        // Called for a null skill too, so that i remains the position in the fixed table and a
        // code without an object does not shift the skills after it.
        Place(i, pkSkill);
    }
}

void CAppCombatSkillList::Use(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget)
{
    if (!pkSkill || !CAppSkillAvatarServices::Get().HasAvatar())
        return;
    const float fNone = CAppSkillRequestServices::NO_POSITION;
    CAppSkillAvatarServices::Get().RequestAvatarAction(pkTarget, pkSkill->GetSkillTableKind(), pkSkill, fNone, fNone,
                                                       fNone);
}

// Uses pkSkill without a test, so callers must have checked it. Nothing is sent when the avatar's
// position cannot be had.
void CAppCombatSkillList::GroundAtAvatar(CAppSkillObjectBase* pkSkill)
{
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    if (!CAppSkillAvatarServices::Get().GetAvatarPosition(fX, fY, fZ))
        return;
    std::vector<uint8_t> kBullets;
    CAppSkillEquipmentServices::Get().GetBulletSlots(kBullets);
    CAppSkillRequestServices::Get().RequestGroundSkill(pkSkill->GetSkillTableKind(), fX, fY, fZ, kBullets,
                                                       pkSkill->GetListIndex());
}

void CAppCombatSkillList::ExecuteOnTarget(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY,
                                          float fZ, int32_t, int32_t)
{
    if (!pkSkill || !CAppSkillAvatarServices::Get().HasAvatar())
        return;
    // Kind 4 ignores both the target and the given point and uses the avatar's own position.
    if (TargetKindOf(pkSkill->GetSkillData()) == 4)
    {
        GroundAtAvatar(pkSkill);
        return;
    }
    // Without a target the avatar's own object takes its place; if that is null as well, both ids
    // go out as 0xFFFFFFFF.
    const CAppObjectBase* pkOn = pkTarget ? pkTarget : CAppSkillAvatarServices::Get().GetAvatarObject();
    std::vector<uint8_t> kBullets;
    CAppSkillEquipmentServices::Get().GetBulletSlots(kBullets);
    CAppSkillRequestServices::Get().RequestTargetSkill(
        pkSkill->GetSkillTableKind(), pkOn ? pkOn->GetSecondID() : 0xFFFFFFFFu,
        pkOn ? pkOn->GetObjectID() : 0xFFFFFFFFu, fX, fY, fZ, kBullets, pkSkill->GetListIndex());
}

void CAppCombatSkillList::ExecuteAtPosition(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY,
                                            float fZ, int32_t, int32_t)
{
    if (!pkSkill)
        return;
    std::vector<uint8_t> kBullets;
    CAppSkillEquipmentServices::Get().GetBulletSlots(kBullets);
    const int32_t iKind = TargetKindOf(pkSkill->GetSkillData());
    // Kind 2 takes the point from the target's node and ignores fX, fY and fZ. Without a target or
    // a node it sends nothing, because the other branch accepts kind 3 only.
    if (iKind == 2 && pkTarget && pkTarget->GetNode())
    {
        const NiVector3& kAt = pkTarget->GetNode()->GetTranslate();
        CAppSkillRequestServices::Get().RequestGroundSkill(pkSkill->GetSkillTableKind(), kAt.x, kAt.y, kAt.z, kBullets,
                                                           pkSkill->GetListIndex());
    }
    else if (iKind == 3)
        CAppSkillRequestServices::Get().RequestGroundSkill(pkSkill->GetSkillTableKind(), fX, fY, fZ, kBullets,
                                                           pkSkill->GetListIndex());
}

void CAppCombatSkillList::ExecuteByTargetKind(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX,
                                              float fY, float fZ, int32_t, int32_t)
{
    if (!pkSkill || !CAppSkillAvatarServices::Get().HasAvatar())
        return;
    switch (TargetKindOf(pkSkill->GetSkillData()))
    {
    case 2:
    case 3:
        // The 3 and 0 fill the mode and weapon parameters, which the overrides in this class leave
        // unnamed and do not read.
        ExecuteAtPosition(pkSkill, pkTarget, fX, fY, fZ, 3, 0);
        break;
    case 4:
        GroundAtAvatar(pkSkill);
        break;
    case 0:
    case 1:
    case 5:
        ExecuteOnTarget(pkSkill, pkTarget, fX, fY, fZ, 3, 0);
        break;
    default:
        break;
    }
}
