#include "CAppCombatSkillList.h"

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
const char* const s_apcGroup0[] = {"ck003900", "ck000100", "ck000400", "ck004600", "ck004700", "ck004200",
                                   "ck004400", "ck000000", "ck004000", "ck004100", "ck004800", "ck004500",
                                   "ck004300", "ck000500", "ck000200", "ck000300", "ck005100", "ck005000",
                                   "ck004900", "ck000600", "ck500000", "ck008900", "ck007500", "ck007600",
                                   "ck007000", "ck007100", "ck007400", "ck007800", "ck007700", "ck007200"};
const char* const s_apcGroup1[] = {"ck001600", "ck001700", "ck002100", "ck002000", "ck002200", "ck001900", "ck001800"};
const char* const s_apcGroup2[] = {"ck000700", "ck005200", "ck000800", "ck005300", "ck001000", "ck005800",
                                   "ck000900", "ck001100", "ck005900", "ck001200", "ck005400", "ck001500",
                                   "ck005600", "ck005700", "ck001300", "ck005500", "ck500000", "ck008800",
                                   "ck008400", "ck008500", "ck008300", "ck007900", "ck008000", "ck008100",
                                   "ck008600", "ck008700", "ck009000", "ck009100", "ck009200"};
const char* const s_apcGroup3[] = {"cp007000", "cp002300", "cp006800", "cp002400", "cp006200", "cp002600",
                                   "cp006000", "cp003000", "cp006100", "cp006500", "cp002500", "cp002800",
                                   "cp006600", "cp002900", "cp006300", "cp006700", "cp002700", "cp006900",
                                   "cp006400", "ck500000", "cp008500", "cp008600", "cp008300", "cp008200",
                                   "cp008400", "cp008900", "cp009100", "cp008800", "cp008700", "cp010200"};
const char* const s_apcGroup4[] = {"cp003100", "cp003500", "cp007700", "cp007600", "cp007400", "cp003200",
                                   "cp008000", "cp007100", "cp007800", "cp003800", "cp003600", "cp003400",
                                   "cp003700", "cp003300", "cp007900", "cp007300", "cp007500", "cp007200",
                                   "cp008100", "ck500000", "cp009500", "cp009600", "cp009200", "cp009300",
                                   "cp009400", "cp009700", "cp010100", "cp009800", "cp009900", "cp010300"};

struct SkillGroup
{
    const char* const* m_ppcCodes;
    int32_t m_iCount;
    const char* m_pcTree;
};
const SkillGroup s_akGroups[CAppCombatSkillList::GROUP_COUNT] = {{s_apcGroup0, 30, "UID_WARRIOR_COMBATSKILL_TREE"},
                                                                 {s_apcGroup1, 7, ""},
                                                                 {s_apcGroup2, 29, "UID_EXPLORER_COMBATSKILL_TREE"},
                                                                 {s_apcGroup3, 30, "UID_NOBILLITY_COMBATSKILL_TREE"},
                                                                 {s_apcGroup4, 30, "UID_SOULARCHER_COMBATSKILL_TREE"}};
static_assert(sizeof s_apcGroup0 / sizeof *s_apcGroup0 == 30 && sizeof s_apcGroup1 / sizeof *s_apcGroup1 == 7 &&
              sizeof s_apcGroup2 / sizeof *s_apcGroup2 == 29 && sizeof s_apcGroup3 / sizeof *s_apcGroup3 == 30 &&
              sizeof s_apcGroup4 / sizeof *s_apcGroup4 == 30);
} // namespace

int32_t CAppCombatSkillList::GroupOfClass(int32_t iClassId)
{
    static const int32_t s_aiGroups[] = {0, 1, 2, 3, 4, 0, 0, 2, 2, 3, 3, 4, 4, 0, 0};
    return iClassId >= 0 && iClassId < 15 ? s_aiGroups[iClassId] : NO_CLASS;
}

int32_t CAppCombatSkillList::GetGroupSkillCount(int32_t iGroup)
{
    return iGroup >= 0 && iGroup < GROUP_COUNT ? s_akGroups[iGroup].m_iCount : 0;
}

const char* CAppCombatSkillList::GetGroupSkillCode(int32_t iGroup, int32_t iIndex)
{
    return iIndex >= 0 && iIndex < GetGroupSkillCount(iGroup) ? s_akGroups[iGroup].m_ppcCodes[iIndex] : nullptr;
}

int32_t CAppCombatSkillList::ActTypeOfCode(const char* pcCode)
{
    return pcCode && std::strncmp(pcCode, "cp", 2) == 0 ? 3 : 2;
}

void CAppCombatSkillList::InitForClass(int32_t iClassId)
{
    m_iClassId = iClassId;
    m_iClassGroup = GroupOfClass(iClassId);
    if (m_iClassGroup < 0 || m_iClassGroup >= GROUP_COUNT)
        return;
    const SkillGroup& kGroup = s_akGroups[m_iClassGroup];
    std::snprintf(m_acTreeName, sizeof m_acTreeName, "%s", kGroup.m_pcTree);
    m_iCount = kGroup.m_iCount;
    for (int32_t i = 0; i < kGroup.m_iCount; i++)
    {
        CAppSkillObjectBase* pkSkill = CreateSkillObject(ActTypeOfCode(kGroup.m_ppcCodes[i]), kGroup.m_ppcCodes[i]);
        if (pkSkill)
            pkSkill->SetLearnt(false);
        Place(i, pkSkill);
    }
}

void CAppCombatSkillList::Use(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget)
{
    CAppSkillServices& kServices = CAppSkillServices::Get();
    if (!pkSkill || !kServices.HasAvatar())
        return;
    const float fNone = CAppSkillServices::NO_POSITION;
    kServices.RequestAvatarAction(pkTarget, pkSkill->GetSkillTableKind(), pkSkill, fNone, fNone, fNone);
}

void CAppCombatSkillList::GroundAtAvatar(CAppSkillObjectBase* pkSkill)
{
    CAppSkillServices& kServices = CAppSkillServices::Get();
    float fX = 0.0f, fY = 0.0f, fZ = 0.0f;
    if (!kServices.GetAvatarPosition(fX, fY, fZ))
        return;
    std::vector<uint8_t> kBullets;
    kServices.GetBulletSlots(kBullets);
    kServices.RequestGroundSkill(pkSkill->GetSkillTableKind(), fX, fY, fZ, kBullets, pkSkill->GetListIndex());
}

void CAppCombatSkillList::ExecuteOnTarget(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY,
                                          float fZ, int32_t, int32_t)
{
    CAppSkillServices& kServices = CAppSkillServices::Get();
    if (!pkSkill || !kServices.HasAvatar())
        return;
    if (TargetKindOf(pkSkill->GetSkillData()) == 4)
    {
        GroundAtAvatar(pkSkill);
        return;
    }
    const CAppObjectBase* pkOn = pkTarget ? pkTarget : kServices.GetAvatarObject();
    std::vector<uint8_t> kBullets;
    kServices.GetBulletSlots(kBullets);
    kServices.RequestTargetSkill(pkSkill->GetSkillTableKind(), pkOn ? pkOn->GetSecondID() : 0xFFFFFFFFu,
                                 pkOn ? pkOn->GetObjectID() : 0xFFFFFFFFu, fX, fY, fZ, kBullets,
                                 pkSkill->GetListIndex());
}

void CAppCombatSkillList::ExecuteAtPosition(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY,
                                            float fZ, int32_t, int32_t)
{
    if (!pkSkill)
        return;
    CAppSkillServices& kServices = CAppSkillServices::Get();
    std::vector<uint8_t> kBullets;
    kServices.GetBulletSlots(kBullets);
    const int32_t iKind = TargetKindOf(pkSkill->GetSkillData());
    if (iKind == 2 && pkTarget && pkTarget->GetNode())
    {
        const NiVector3& kAt = pkTarget->GetNode()->GetTranslate();
        kServices.RequestGroundSkill(pkSkill->GetSkillTableKind(), kAt.x, kAt.y, kAt.z, kBullets,
                                     pkSkill->GetListIndex());
    }
    else if (iKind == 3)
        kServices.RequestGroundSkill(pkSkill->GetSkillTableKind(), fX, fY, fZ, kBullets, pkSkill->GetListIndex());
}

void CAppCombatSkillList::ExecuteByTargetKind(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX,
                                              float fY, float fZ, int32_t, int32_t)
{
    if (!pkSkill || !CAppSkillServices::Get().HasAvatar())
        return;
    switch (TargetKindOf(pkSkill->GetSkillData()))
    {
    case 2:
    case 3:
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
