#include "CmdClientAction.h"

#include <cfloat>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppMouseState.h"
#include "CAppSkillWindow.h"
#include "CAppTargetInfoSystem.h"

ClientActionHooks& ClientActionHooks::Get()
{
    static ClientActionHooks s_kHooks;
    return s_kHooks;
}

std::int32_t CmdTargetClosestEnemy::Execute()
{
    if (ClientActionHooks::Get().m_pfnTargetClosestEnemy)
        ClientActionHooks::Get().m_pfnTargetClosestEnemy();
    return 0;
}

std::int32_t CmdProcessTargetAct::Execute()
{
    if (const CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer(); pkSkills && pkSkills->IsCasting())
        return 0;
    CAppAvatarActor* pkAvatar = NiCastTo<CAppAvatarActor>(GetAvatar());
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    if (!pkAvatar || !pkTarget)
        return 0;
    pkAvatar->RequestAction(pkTarget, 0, -1, FLT_MAX, FLT_MAX, FLT_MAX);
    return 1;
}

std::int32_t CmdAutoPickUpItem::Execute()
{
    if (ClientActionHooks::Get().m_pfnAutoPickUp)
        ClientActionHooks::Get().m_pfnAutoPickUp();
    return 0;
}

std::int32_t CmdOpenMenubar::Execute()
{
    const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
    if (pkMouse && ClientActionHooks::Get().m_pfnOpenContextMenu)
        ClientActionHooks::Get().m_pfnOpenContextMenu(std::int32_t(pkMouse->GetPositionWord()));
    return 0;
}
