// What several item-use links share: the message boxes' kinds and the network manager's protocol manager of a
// message family that has no Get of its own.
#pragma once

#include <cstdint>

#include "CAppNetworkManager.h"

namespace item_use
{
// Message boxes of the item use open in the middle of the screen, not modal.
constexpr std::int32_t BOX_OK = 0;
constexpr std::int32_t BOX_OK_CANCEL = 1;
constexpr std::int32_t BOX_CENTRED = 1;

// The family's protocol manager, or null without a network manager; for the managers without a Get of their own
// (the chat family).
template <class Manager> Manager* Family()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<Manager*>(pkNetwork->GetProtocolManager(Manager::FAMILY)) : nullptr;
}
} // namespace item_use
