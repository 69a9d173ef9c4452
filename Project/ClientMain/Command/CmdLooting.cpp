/*
 * Passes a chosen loot row to PickUp and a close request to CloseLooting, looking the system up
 * each run.
 */
#include "CmdLooting.h"

#include "CAppLootingSystem.h"

std::int32_t CmdLootingItem::Execute()
{
    if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
        pkLoot->PickUp(GetSelectedIndex());
    return 0;
}

std::int32_t CmdCloseLootingUI::Execute()
{
    if (CAppLootingSystem* pkLoot = CAppLootingSystem::GetInstancePointer())
        pkLoot->CloseLooting();
    return 0;
}
