// CAppSkillUseChecker: decides on the client whether a skill may be used now, on what, and what the player is
// told when not. Check answers 0 (refused), 1 or 2 (use on the target), 3 (use on the avatar) or 4 (arm the
// skill and fire it when the reservation allows). The checks send nothing, except that a seated avatar stands up
// and a naval skill cancels a running cast. World facts come from CAppSkillServices.
//
// An AppSingletonBase singleton created on first use. Main thread only.
#pragma once

#include "AppSingletonBase.h"

#include <cstdint>

class CAppObjectBase;
class CAppSkillList;
class CAppSkillObjectBase;

class CAppSkillUseChecker : public AppSingletonBase<CAppSkillUseChecker>
{
public:
    enum : int32_t
    {
        eREFUSE = 0,
        eUSE = 1,
        eUSE_TARGET = 2,
        eUSE_SELF = 3,
        eARM = 4
    };

    static CAppSkillUseChecker* GetInstance();

    int32_t Check(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget);
    int32_t CheckCombatSkill(CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget);
    bool CheckNavalSkill(CAppSkillObjectBase* pkSkill);
    int32_t CheckTarget(const CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget);
    // Pet skills (table kind 10): passive refused, the summoned pet's record, cooldown (arm) and target.
    int32_t CheckPetSkill(const CAppSkillObjectBase* pkSkill, CAppObjectBase* pkTarget);

    bool CheckArea(int32_t iSide);
    int32_t CheckActorState();
    bool CheckShipState();
    bool CheckActionPoints(const CAppSkillObjectBase* pkSkill);
    bool CheckCooldown(const CAppSkillObjectBase* pkSkill);
    bool CheckSecondTimer(const CAppSkillObjectBase* pkSkill);
    bool CheckHasLevel(const CAppSkillObjectBase* pkSkill);
    // The parents of a skill are learnt in the list (the combat list, or the naval list for false).
    bool CheckParentsLearnt(const CAppSkillObjectBase* pkSkill, const CAppSkillList* pkList, int32_t iDepth = 0);
    bool CheckWeapon(const CAppSkillObjectBase* pkSkill);
    bool CheckHealth(const CAppSkillObjectBase* pkSkill);

    void SetWorldSide(int32_t iSide) { m_iWorldSide = iSide; }
    int32_t GetWorldSide() const { return m_iWorldSide; }
    void SetCastingFlag(bool bOn) { m_ucCasting = bOn ? 1 : 0; }
    bool IsNotCasting() const { return m_ucCasting == 0; }
    void SetBypass(bool bOn) { m_ucBypass = bOn ? 1 : 0; }
    bool GetBypass() const { return m_ucBypass != 0; }

private:
    int32_t m_iWorldSide = 0;
    uint8_t m_ucCasting = 0;
    uint8_t m_ucBypass = 0;
};
