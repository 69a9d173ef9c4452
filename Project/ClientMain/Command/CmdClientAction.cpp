#include "CmdClientAction.h"

#include "CAppMouseState.h"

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
