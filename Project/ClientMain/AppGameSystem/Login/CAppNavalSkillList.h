// CAppNavalSkillList: the 44 naval combat skills in their fixed order. A use goes straight to the action request
// gate: a cast request, a naval-skill request on the current player target, or a position request with the
// ship weapon's shells. Main thread only.
#pragma once

#include "CAppSkillList.h"

class CAppNavalSkillList : public CAppSkillList
{
public:
    static constexpr int32_t CAPACITY = 44;
    static constexpr int32_t ACT_TYPE = 4;

    static const char* GetSkillCode(int32_t iIndex);
    void InitNavalSkills();
    int32_t GetCapacity() const { return CAPACITY; }

    void Use(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget) override;
    void ExecuteOnTarget(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                         int32_t iMode, int32_t iWeapon) override;
    void ExecuteAtPosition(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                           int32_t iMode, int32_t iWeapon) override;
    void ExecuteByTargetKind(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget, float fX, float fY, float fZ,
                             int32_t iMode, int32_t iWeapon) override;
};
