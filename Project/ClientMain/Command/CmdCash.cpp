#include "CmdCash.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "CAppCashListSystem.h"
#include "CAppCashMallSystem.h"

std::int32_t CmdToggleUICashItemList::Execute()
{
    CAppCashListSystem::GetInstance()->Toggle();
    return 0;
}

std::int32_t CmdMoveToInvenCashItem::Execute()
{
    const char* pcText = m_kArgument.GetText();
    char* pcEnd = nullptr;
    errno = 0;
    const long lRow = std::strtol(pcText, &pcEnd, 10);
    if (pcEnd == pcText || errno != 0 || lRow < 0 || lRow > INT_MAX)
        return 0;
    CAppCashListSystem::GetInstance()->MoveToInventory(static_cast<std::int32_t>(lRow),
                                                       CAppCashListSystem::ANY_BAG_SLOT);
    return 0;
}

std::int32_t CmdToggleCashMall::Execute()
{
    CAppCashMallSystem::GetInstance()->Toggle();
    return 0;
}
