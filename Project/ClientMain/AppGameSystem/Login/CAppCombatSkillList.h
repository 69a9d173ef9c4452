// CAppCombatSkillList: the land combat skills of the player's class group, at the positions of the group's fixed
// table (30, 7, 29, 30, 30 skills for groups 0-4; the fishing skill "ck500000" in every group but 1). A use
// becomes the avatar's action request; the avatar later executes it through the gate's target or ground request.
// Main thread only.
#pragma once

#include "CAppSkillList.h"

class CAppCombatSkillList : public CAppSkillList
{
public:
    static constexpr int32_t NO_CLASS = 21;
    static constexpr int32_t GROUP_COUNT = 5;

    // The group of a class (21 for a class outside the table).
    static int32_t GroupOfClass(int32_t iClassId);
    static int32_t GetGroupSkillCount(int32_t iGroup);
    // The fixed table's code at a position of a group (null past it).
    static const char* GetGroupSkillCode(int32_t iGroup, int32_t iIndex);
    // 2 for "ck" codes, 3 for "cp" codes.
    static int32_t ActTypeOfCode(const char* pcCode);

    // Stores the class, takes its group's tree name and fills the group's fixed table with unlearnt skills.
    void InitForClass(int32_t iClassId);
    int32_t GetClassGroup() const { return m_iClassGroup; }
    int32_t GetClassId() const { return m_iClassId; }
    const char* GetTreeName() const { return m_acTreeName; }

    void Use(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget) override;
    void ExecuteOnTarget(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                         int32_t iMode, int32_t iWeapon) override;
    void ExecuteAtPosition(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                           int32_t iMode, int32_t iWeapon) override;
    void ExecuteByTargetKind(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                             int32_t iMode, int32_t iWeapon) override;

private:
    void GroundAtAvatar(CAppSkillObjectBase* pkSkill);

    char m_acTreeName[260] = {};
    int32_t m_iClassGroup = NO_CLASS;
    int32_t m_iClassId = NO_CLASS;
};
