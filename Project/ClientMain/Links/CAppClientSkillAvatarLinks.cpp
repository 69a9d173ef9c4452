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
    return pkAvatar && pkSkill && pkAvatar->RequestAction(pkTarget, iActType, pkSkill->GetSkillIndex(), fX, fY, fZ);
}

bool CAppClientSkillAvatarLinks::GetAvatarPosition(float& fX, float& fY, float& fZ)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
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

void CAppClientSkillAvatarLinks::StartAvatarCast(int32_t, int32_t, float, int32_t, float, float, float)
{
    ReportNotBuilt(CAppUnanswered::eAvatarSkillStart);
}

void CAppClientSkillAvatarLinks::StartAvatarSkill(int32_t, int32_t, int32_t, int32_t)
{
    ReportNotBuilt(CAppUnanswered::eAvatarSkillStart);
}

void CAppClientSkillAvatarLinks::SetAvatarSkillPosition(float, float, float)
{
    ReportNotBuilt(CAppUnanswered::eAvatarSkillStart);
}
