// What several item-use links share: the string table's texts of a key, the message boxes' kinds and the network
// manager's protocol manager of a message family.
#pragma once

#include <cstdint>
#include <string>

#include "CAppNetworkManager.h"
#include "CAppStringTable.h"

namespace item_use
{
// Message boxes of the item use open in the middle of the screen, not modal.
constexpr std::int32_t BOX_OK = 0;
constexpr std::int32_t BOX_OK_CANCEL = 1;
constexpr std::int32_t BOX_CENTRED = 1;

// The key's text, with "%s" (or the first parameter) replaced by the value when there is one; the key itself
// without a string table.
inline std::string KeyText(const char* pcKey, const char* pcValue)
{
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    if (!pkTable)
        return pcKey ? pcKey : "";
    const char* pcText = pcValue ? pkTable->FormatString(pcKey, pcValue) : pkTable->GetString(pcKey);
    return pcText ? pcText : "";
}

// The family's protocol manager, or null without a network manager.
template <class Manager> Manager* Family()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<Manager*>(pkNetwork->GetProtocolManager(Manager::FAMILY)) : nullptr;
}
} // namespace item_use
