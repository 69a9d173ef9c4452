/*
 * Carries out targeting, acting on the target, automatic pick-up and opening the context menu.
 * Part of the commands call function pointers held in ClientActionHooks and do nothing while the
 * pointer is unset; the others work directly on the avatar, the target system and the object
 * registry. Those direct ones return 1 once they have passed a request on, and 0 when they stopped
 * early.
 */
#include "CmdClientAction.h"

#include "CAppPetSystem.h"

#include <cfloat>
#include <cstdlib>
#include <cstring>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppMouseState.h"
#include "CAppObjectRegistry.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"

// One shared set of hooks, made on the first call, so code that runs during static initialisation
// can already fill it.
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
    // A cast in progress blocks the action; a missing skill window does not.
    if (const CAppSkillWindow* pkSkills = CAppSkillWindow::GetInstancePointer(); pkSkills && pkSkills->IsCasting())
        return 0;
    CAppAvatarActor* pkAvatar = NiCastTo<CAppAvatarActor>(GetAvatar());
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    if (!pkAvatar || !pkTarget)
        return 0;
    pkAvatar->RequestAction(pkTarget, 0, -1, FLT_MAX, FLT_MAX, FLT_MAX);
    // 1 tells that the request was made, not that the action was carried out.
    return 1;
}

bool CmdSetTarget::SetArgument(const char* pcArgument)
{
    if (!pcArgument || !*pcArgument)
        return false;
    // The two words must match exactly, capitals included; other text is read as a number.
    if (std::strcmp(pcArgument, "AVATAR") == 0)
        m_iObjectID = std::int32_t(GetAvatarObjectID());
    else if (std::strcmp(pcArgument, "PET") == 0)
    {
        const CAppPetSystem* pkPets = CAppPetSystem::GetInstancePointer();
        // No pet gives -1, the value Execute takes as no object.
        m_iObjectID = pkPets && pkPets->GetPetID() != CAppPetSystem::NO_PET ? std::int32_t(pkPets->GetPetID()) : -1;
    }
    else
        m_iObjectID = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdSetTarget::Execute()
{
    constexpr std::int32_t PORT_WORLD = 1;
    CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // An object that is already the target is not selected again, and in the port world targets
    // stay as they are. Without a stage manager the world test is skipped.
    if (!pkTargets || pkTargets->GetTargetId() == m_iObjectID ||
        (pkStages && pkStages->GetWorldType() == PORT_WORLD))
        return 0;
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry && m_iObjectID != -1 ? pkRegistry->GetObject(AppObjectID(m_iObjectID)) : nullptr;
    if (!pkObject)
        return 0;
    pkTargets->SelectTarget(pkObject);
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
    // The hook receives the mouse position as a single 32-bit word.
    if (pkMouse && ClientActionHooks::Get().m_pfnOpenContextMenu)
        ClientActionHooks::Get().m_pfnOpenContextMenu(std::int32_t(pkMouse->GetPositionWord()));
    return 0;
}
