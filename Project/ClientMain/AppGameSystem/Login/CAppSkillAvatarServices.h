// CAppSkillAvatarServices: what the skill lists, the skill-use checker and the skill windows ask of the avatar: whether
// there is one, its action request for a skill, its position and object, the target panel's target, standing up, and
// its own cast and skill start. Every operation is pure: the client answers them with its skill avatar link
// (CAppClientSkillAvatarLinks), installed with the other skill links at start-up; its start-up check names the topic
// when it is missing (GetMissingSkillServices). While nothing is installed (a library's own test, a tool) a neutral
// stand-in answers and says so once in the debug log; tests derive their doubles from CAppSkillAvatarServicesStub of
// the login test support. Main thread only.
#pragma once

#include <cstdint>

class CAppObjectBase;
class CAppSkillObjectBase;

class CAppSkillAvatarServices
{
public:
    virtual ~CAppSkillAvatarServices();
    // The installed implementation, or the stand-in; never null.
    static CAppSkillAvatarServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppSkillAvatarServices* pkServices);
    static bool IsInstalled();

    virtual bool HasAvatar() = 0;
    // The avatar's action request for a skill; false without an avatar.
    virtual bool RequestAvatarAction(CAppObjectBase* pkTarget, int32_t iActType, CAppSkillObjectBase* pkSkill, float fX,
                                     float fY, float fZ) = 0;
    virtual bool GetAvatarPosition(float& fX, float& fY, float& fZ) = 0;
    virtual CAppObjectBase* GetAvatarObject() = 0;
    // The target panel's current target object, null without one.
    virtual CAppObjectBase* GetCurrentTarget() = 0;
    // The seated avatar stands up (position family 8 {0}).
    virtual void SendStandUp() = 0;
    // The avatar's cast action, its skill start, and the area skill's position it keeps.
    virtual void StartAvatarCast(int32_t iActType, int32_t iRow, float fCastMs, int32_t iTargetID, float fX, float fY,
                                 float fZ) = 0;
    virtual void StartAvatarSkill(int32_t iActType, int32_t iRow, int32_t iValue, int32_t iTargetID) = 0;
    virtual void SetAvatarSkillPosition(float fX, float fY, float fZ) = 0;
};
