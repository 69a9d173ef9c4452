/*
 * Turns an icon's argument into a pet action id for the pet command bar, with NO_ACTION marking a
 * rejected argument until Execute drops it.
 */
#include "CmdPetCommandBar.h"

#include <cstdio>

#include "CAppPetCommandBar.h"
#include "CAppPetServices.h"

namespace
{
constexpr std::int32_t WORLD_SEA = 2;
} // namespace

bool CmdPetCommandSlot::SetActionInRange(const char* pcArgument, std::int32_t iFirst, std::int32_t iLast)
{
    int iValue = NO_ACTION;
    char cTail = 0;
    // The extra %c catches trailing text: "12" reads one item and passes, "12x" reads two and is
    // rejected.
    const bool bRead = pcArgument && std::sscanf(pcArgument, "%d%c", &iValue, &cTail) == 1;
    m_iAction = bRead && iValue >= iFirst && iValue <= iLast ? iValue : NO_ACTION;
    return m_iAction != NO_ACTION;
}

std::int32_t CmdPetCommandSlot::Execute()
{
    if (m_iAction == NO_ACTION || CAppPetServices::Get().GetWorldType() == WORLD_SEA)
        return 0;
    if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
        pkCommands->UseAction(m_iAction);
    return 0;
}
