// CAppPetSkillList: every pet skill of the pet skill table (act type 10), unlearnt until the summoned pet's five
// skill slots name them. Pet skills are never used through the list. Main thread only.
#pragma once

#include "CAppSkillList.h"

class CAppPetSkillList : public CAppSkillList
{
public:
    static constexpr int32_t ACT_TYPE = 10;
    static constexpr int32_t PET_SLOTS = 5;

    // Fills the list from the table's rows until the first missing one; stops at 64 positions.
    void LoadPetSkills();
    void ResetLearnt();
    // The skill at the position each of the pet's slots names gets that slot number and is learnt.
    void ApplyPetSlots();
    int32_t GetLoadedCount() const { return m_iLoadedCount; }

    void Use(CAppSkillObjectBase*, CAppObjectBase*) override {}
    void ExecuteOnTarget(CAppSkillObjectBase*, CAppObjectBase*, float, float, float, int32_t, int32_t) override {}
    void ExecuteAtPosition(CAppSkillObjectBase*, CAppObjectBase*, float, float, float, int32_t, int32_t) override {}
    void ExecuteByTargetKind(CAppSkillObjectBase*, CAppObjectBase*, float, float, float, int32_t, int32_t) override {}

private:
    int32_t m_iLoadedCount = 0;
};
