/*
 * Keeps the drop text until Execute passes it to the inventory; without an inventory nothing moves
 * and the answer is still 0.
 */
#include "CmdMoveInvenTabItem.h"

#include "CAppInventorySystem.h"

bool CmdMoveInvenTabItem::SetArgument(const char* pcArgument)
{
    m_kArgument = pcArgument ? pcArgument : "";
    return true;
}

std::int32_t CmdMoveInvenTabItem::Execute()
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->DropOnTabButton(m_kArgument.c_str());
    return 0;
}
