/*
 * Turns a clicked icon's text into an action number and, outside the sea world, hands it to the
 * social action system if that exists.
 */
#include "CmdSocialAction.h"

#include <cstdio>

#include "CAppItemUseWorldServices.h"
#include "CAppSocialActionSystem.h"

bool CmdUseSocialActionSlot::SetArgument(const char* pcArgument)
{
    int iValue = -1;
    char cTail = 0;
    // The %c catches trailing text: "7" converts one item and gives 7, "7x" converts two and gives
    // -1.
    m_iAction = pcArgument && std::sscanf(pcArgument, "%d%c", &iValue, &cTail) == 1 ? iValue : -1;
    return false;
}

std::int32_t CmdUseSocialActionSlot::Execute()
{
    if (CAppItemUseWorldServices::Get().GetWorld() == CAppItemUseWorldServices::WORLD_SEA)
        return 0;
    if (CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstancePointer())
        pkActions->PerformAction(m_iAction);
    return 0;
}
