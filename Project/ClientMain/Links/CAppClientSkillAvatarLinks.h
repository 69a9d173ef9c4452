// CAppClientSkillAvatarLinks: the client's answers to what the skills ask of the avatar: whether there is one, its
// action request for a skill, its position and object, the target panel's target, standing up, and its own cast and
// skill start (CAppSkillAvatarServices): the avatar actor, its node, the target panel and the position family's sit
// state; the avatar's own skill start and its kept skill position are not built yet (they answer through the list of
// unanswered services).
// Installed with the other skill links (CAppClientSkillLinks). Main thread only.
#pragma once

#include "CAppSkillAvatarServices.h"

class CAppClientSkillAvatarLinks : public CAppSkillAvatarServices
{
public:
    bool HasAvatar() override;
    bool RequestAvatarAction(CAppObjectBase* pkTarget, int32_t iActType, CAppSkillObjectBase* pkSkill, float fX,
                             float fY, float fZ) override;
    bool GetAvatarPosition(float& fX, float& fY, float& fZ) override;
    CAppObjectBase* GetAvatarObject() override;
    CAppObjectBase* GetCurrentTarget() override;
    void SendStandUp() override;
    void StartAvatarCast(int32_t iActType, int32_t iRow, float fCastMs, int32_t iTargetID, float fX, float fY,
                         float fZ) override;
    void StartAvatarSkill(int32_t iActType, int32_t iRow, int32_t iValue, int32_t iTargetID) override;
    void SetAvatarSkillPosition(float fX, float fY, float fZ) override;
};
