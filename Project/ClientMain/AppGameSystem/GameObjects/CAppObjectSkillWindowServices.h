// CAppObjectSkillWindowServices: what the avatar, the input and the target tracker ask of the skill window and the
// skill-targeting systems around it: the selected and armed skill, casting and its cancel, a changed casting time, a
// skill use, the icons' tint after a weapon change, the input controller's area-skill cursor, and whether the bonus
// skill quiz runs and with which skill. Every operation is pure: the client answers them with its skill window link
// (CAppClientObjectSkillWindowLinks), installed at start-up with the other object links; its start-up check names the
// topic when it is missing. While nothing is installed (the libraries' own tests, a tool)
// CAppObjectSkillWindowServicesAbsent answers: no skill window. Main thread.
#pragma once

#include <cstdint>

struct CAppSkillRow;

class CAppObjectSkillWindowServices
{
public:
    virtual ~CAppObjectSkillWindowServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectSkillWindowServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectSkillWindowServices* pkServices);
    static bool IsInstalled();

    // The skill window's selected skill; the bonus skill quiz runs, and the skill-action row of its skill (null
    // without one).
    virtual bool SkillWindowHasSelectedSkill() = 0;
    virtual bool IsBonusSkillQuizRunning() = 0;
    virtual const CAppSkillRow* GetBonusSkillQuizRow() = 0;
    // The skill window's armed skill and its casting.
    virtual bool SkillWindowHasArmedSkill() = 0;
    virtual void SkillWindowDisarmSkill() = 0;
    virtual void SkillWindowCancelCasting() = 0;
    virtual bool SkillWindowIsCasting() = 0;
    // The skill window's casting bar and skill selection after a cancel; a changed casting time.
    virtual void SkillWindowOnCastCancelled() = 0;
    virtual void SkillWindowChangeCastingTime(int32_t iValue) = 0;
    // The input controller's area-skill cursor on or off; the plain mouse cursor (cursor 0).
    virtual void SetAreaSkillTargeting(bool bOn) = 0;
    virtual void SetPlainCursor() = 0;
    // The skill window's skill use (request kind 3), and its icons' tint after the avatar's equipment changed.
    virtual void SkillWindowUseSkill(uint32_t uiTargetID, int32_t iSkill, float fX, float fY, float fZ) = 0;
    virtual void SkillWindowRefreshIcons() = 0;
};

// The stand-in while nothing is installed: no skill selected, armed or casting, no quiz, nothing to refresh. Tests
// derive their skill window answers from it.
class CAppObjectSkillWindowServicesAbsent : public CAppObjectSkillWindowServices
{
public:
    bool SkillWindowHasSelectedSkill() override { return false; }
    bool IsBonusSkillQuizRunning() override { return false; }
    const CAppSkillRow* GetBonusSkillQuizRow() override { return nullptr; }
    bool SkillWindowHasArmedSkill() override { return false; }
    void SkillWindowDisarmSkill() override {}
    void SkillWindowCancelCasting() override {}
    bool SkillWindowIsCasting() override { return false; }
    void SkillWindowOnCastCancelled() override {}
    void SkillWindowChangeCastingTime(int32_t) override {}
    void SetAreaSkillTargeting(bool) override {}
    void SetPlainCursor() override {}
    void SkillWindowUseSkill(uint32_t, int32_t, float, float, float) override {}
    void SkillWindowRefreshIcons() override {}
};
