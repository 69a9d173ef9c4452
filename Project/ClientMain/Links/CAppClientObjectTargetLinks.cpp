/*
 * Passes target questions and commands to the target info system, which holds the current target.
 * Before that system exists the id query gives 0xFFFFFFFF, the object query gives null, and
 * clearing or releasing does nothing.
 */
#include "CAppClientObjectTargetLinks.h"

#include "CAppObjectBase.h"
#include "CAppTargetInfoSystem.h"

uint32_t CAppClientObjectTargetLinks::GetTargetId()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget ? static_cast<uint32_t>(pkTarget->GetTargetId()) : 0xFFFFFFFFu;
}

CAppObjectBase* CAppClientObjectTargetLinks::GetTargetObject()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget ? pkTarget->GetTargetObject() : nullptr;
}

void CAppClientObjectTargetLinks::ClearTarget()
{
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->ClearTarget();
}

void CAppClientObjectTargetLinks::ReleaseTarget()
{
    if (CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer())
        pkTarget->ReleaseTarget();
}

void CAppClientObjectTargetLinks::SelectTargetById(uint32_t uiObjectID)
{
    CAppTargetInfoSystem::GetInstance()->SelectTargetById(uiObjectID);
}

bool CAppClientObjectTargetLinks::TargetPanelHitTest(int16_t sX, int16_t sY)
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    return pkTarget && pkTarget->IsPointOnView(sX, sY);
}

void CAppClientObjectTargetLinks::SetCurrentTarget(uint32_t uiObjectID)
{
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkCurrent = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    // Selects only on a change, so setting the same target repeatedly does not run the selection
    // again. With object 7 as the target, a call with 7 does nothing and a call with 8 selects 8.
    // When there is no target object, the id is always passed on.
    if (!pkCurrent || pkCurrent->GetObjectID() != uiObjectID)
        SelectTargetById(uiObjectID);
}
