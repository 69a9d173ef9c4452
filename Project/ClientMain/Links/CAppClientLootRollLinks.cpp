/*
 * Registers one static object as the loot roll window's service and answers its questions from the
 * status window and the data tables. Install must run before the window can reach this object
 * through the service pointer.
 */
#include "CAppClientLootRollLinks.h"

#include "CAppCharacterStatusWindow.h"
#include "CAppDataTableManager.h"
#include "CAppPartyMsgProtocolManager.h"

namespace
{
CAppClientLootRollLinks s_kLootRollLinks;
} // namespace

void CAppClientLootRollLinks::Install()
{
    CAppLootRollServices::Set(&s_kLootRollLinks);
}

void CAppClientLootRollLinks::Uninstall()
{
    // Clears the pointer only while it is still this object, so a service set later by other code
    // stays registered.
    if (CAppLootRollServices::Get() == &s_kLootRollLinks)
        CAppLootRollServices::Set(nullptr);
}

bool CAppClientLootRollLinks::CanUseItem(const char* pcCode)
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    // Without the status window every item counts as usable.
    return !pkStatus || pkStatus->CanUseItemCode(pcCode);
}

std::string CAppClientLootRollLinks::GetItemName(const char* pcCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::Get();
    // The condition covers both pointers, so the table is asked only when manager and code exist;
    // otherwise the name ends up empty.
    const char* pcName = pkTables && pcCode ? pkTables->GetItemNameByCode(pcCode) : nullptr;
    return pcName ? pcName : "";
}

void CAppClientLootRollLinks::SendLootAnswer(std::uint32_t uiChoice)
{
    if (const CAppPartyMsgProtocolManager* pkParty = CAppPartyMsgProtocolManager::Get())
        pkParty->SendLootDiceAnswer(uiChoice);
}
