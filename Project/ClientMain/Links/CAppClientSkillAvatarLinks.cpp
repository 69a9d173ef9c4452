/*
 * Lets skills query and command the avatar without holding a pointer to it. Each call fetches the
 * avatar, or the target panel, afresh and keeps nothing, so the answers follow the avatar as it
 * comes and goes. Without an avatar the queries return false or null and a cast is dropped
 * silently.
 */
#include "CAppClientSkillAvatarLinks.h"

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppItemSkillServices.h"
#include "CAppSkillObjectBase.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUnansweredServices.h"
#include "NiNode.h"
#include "NiVector3.h"

bool CAppClientSkillAvatarLinks::HasAvatar()
{
    return GetAvatarActor() != nullptr;
}

bool CAppClientSkillAvatarLinks::RequestAvatarAction(CAppObjectBase* pkTarget, int32_t iActType,
                                                     CAppSkillObjectBase* pkSkill, float fX, float fY, float fZ)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    // The action takes the skill's index, not the object, so a null skill has to be refused before
    // the call.
    return pkAvatar && pkSkill && pkAvatar->RequestAction(pkTarget, iActType, pkSkill->GetSkillIndex(), fX, fY, fZ);
}

bool CAppClientSkillAvatarLinks::GetAvatarPosition(float& fX, float& fY, float& fZ)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    // An avatar can exist without a scene node and then has no position. The three outputs are
    // written only when true is returned.
    if (!pkAvatar || !pkAvatar->GetNode())
        return false;
    const NiVector3& kAt = pkAvatar->GetNode()->GetTranslate();
    fX = kAt.x;
    fY = kAt.y;
    fZ = kAt.z;
    return true;
}

CAppObjectBase* CAppClientSkillAvatarLinks::GetAvatarObject()
{
    return GetAvatar();
}

CAppObjectBase* CAppClientSkillAvatarLinks::GetCurrentTarget()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget ? pkTarget->GetTargetObject() : nullptr;
}

void CAppClientSkillAvatarLinks::SendStandUp()
{
    GetItemSkillServices().SendSitState(0);
}

// The avatar plays its own cast of the skill window's skill toward the target (-1: none) or the point.
void CAppClientSkillAvatarLinks::StartAvatarCast(int32_t iTableKind, int32_t iRow, float fCastMs, int32_t iTargetID,
                                                 float fX, float fY, float fZ)
{
    // The cast time loses its fraction, so 1500.7 ms becomes 1500. A target of -1 becomes
    // 0xFFFFFFFF in the unsigned parameter.
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->BeginOwnSkillCast(iTableKind, iRow, static_cast<int32_t>(fCastMs), static_cast<uint32_t>(iTargetID),
                                    NiVector3(fX, fY, fZ));
}

void CAppClientSkillAvatarLinks::StartAvatarSkill(int32_t, int32_t, int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eAvatarSkillStart);
}

void CAppClientSkillAvatarLinks::SetAvatarSkillPosition(float, float, float)
{
    ReportNotBuilt(CAppUnanswered::eAvatarSkillStart);
}
