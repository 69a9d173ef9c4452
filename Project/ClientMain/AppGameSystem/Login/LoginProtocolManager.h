// The network manager's protocol manager of a message family, for the login front end's senders.
#pragma once

#include "CAppNetworkManager.h"

// The family's manager, or null without a network manager.
template <class Manager> Manager* LoginProtocolManager()
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    return pkNetwork ? static_cast<Manager*>(pkNetwork->GetProtocolManager(Manager::FAMILY)) : nullptr;
}
