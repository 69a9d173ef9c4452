#include "CAppMsgProtocolManager.h"

#include "CAppNetworkManager.h"

CAppMsgProtocolManager::CAppMsgProtocolManager(std::int32_t iFamily) : m_iFamily(iFamily) {}

CAppMsgProtocolManager::~CAppMsgProtocolManager() = default;

void CAppMsgProtocolManager::RegisterHandler(std::int32_t iSubtype, Handler pfnHandler)
{
    if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
        pkNetwork->RegisterHandler(0, m_iFamily, iSubtype, pfnHandler);
}

bool CAppMsgProtocolManager::SendMsg(std::uint8_t ucSubtype, const void* pvPayload, std::uint16_t usLength) const
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    if (!pkNetwork)
        return false;
    const BYTE aucHeader[2] = {static_cast<BYTE>(m_iFamily), ucSubtype};
    return pkNetwork->Send(0, 0, aucHeader, pvPayload, usLength);
}

CAppEmptyMsgProtocolManager::CAppEmptyMsgProtocolManager(std::int32_t iFamily) : CAppMsgProtocolManager(iFamily)
{
    RegisterAll();
}

void CAppEmptyMsgProtocolManager::RegisterAll() {}
