// CAppClientObjectSkillWindowLinks: the client's answers to what the avatar, the input and the target tracker ask of
// the skill window and the skill-targeting systems around it (CAppObjectSkillWindowServices): CAppSkillWindow, the
// input controller's area-skill cursor and the bonus skill quiz. Installed with the other object links at start-up
// (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectSkillWindowServices.h"

class CAppClientObjectSkillWindowLinks : public CAppObjectSkillWindowServices
{
public:
    // The skill window's selection, arming, casting and skill use (CAppSkillWindow).
    bool SkillWindowHasSelectedSkill() override;
    bool SkillWindowHasArmedSkill() override;
    void SkillWindowDisarmSkill() override;
    void SkillWindowCancelCasting() override;
    bool SkillWindowIsCasting() override;
    void SkillWindowOnCastCancelled() override;
    void SkillWindowChangeCastingTime(int32_t iValue) override;
    void SkillWindowUseSkill(uint32_t uiTargetID, int32_t iSkill, float fX, float fY, float fZ) override;
    // The combat icons' tint (the avatar's weapon admits the skill or not).
    void SkillWindowRefreshIcons() override;
    // The input controller's area-skill cursor (its range is the skill's own).
    void SetAreaSkillTargeting(bool bOn) override;
    bool IsBonusSkillQuizRunning() override;
    const CAppSkillRow* GetBonusSkillQuizRow() override;
    void SetPlainCursor() override;
};
