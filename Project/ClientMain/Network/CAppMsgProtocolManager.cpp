/*
 * Connects a family's static handler table to the network manager and gives the family one way to
 * send. Construction registers the table entry by entry, and sending puts the family and subtype
 * in front of the payload. IssueObjectCommand is separate: it turns a record into a named command
 * that runs now or waits in the object queue.
 */
#include "CAppMsgProtocolManager.h"

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppGlobalLock.h"
#include "CAppNetworkManager.h"
#include "CAppObjectCommandQueue.h"

CAppMsgProtocolManager::CAppMsgProtocolManager(std::int32_t iFamily, std::span<const CAppMsgHandlerEntry> kHandlers)
    : m_iFamily(iFamily), m_kHandlers(kHandlers)
{
    // A virtual call in a constructor runs this class's version, so a derived override of
    // RegisterAll or RegisterHandler takes no part here.
    RegisterAll();
}

CAppMsgProtocolManager::~CAppMsgProtocolManager() = default;

void CAppMsgProtocolManager::RegisterHandler(std::int32_t iSubtype, Handler pfnHandler)
{
    if (CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance())
        pkNetwork->RegisterHandler(0, m_iFamily, iSubtype, pfnHandler);
}

void CAppMsgProtocolManager::RegisterAll()
{
    for (const CAppMsgHandlerEntry& kEntry : m_kHandlers)
        RegisterHandler(kEntry.m_iSubtype, kEntry.m_pfnHandler);
}

bool CAppMsgProtocolManager::SendMsg(std::uint8_t ucSubtype, const void* pvPayload, std::uint16_t usLength) const
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    if (!pkNetwork)
        return false;
    // Family 24 with subtype 3 gives the bytes 24, 3; the family must fit one byte.
    const BYTE aucHeader[2] = {static_cast<BYTE>(m_iFamily), ucSubtype};
    return pkNetwork->Send(0, 0, aucHeader, pvPayload, usLength);
}

void CAppMsgProtocolManager::IssueObjectCommand(const char* pcCommand, const void* pvRecord, std::uint32_t uiSize,
                                                bool bRunNow)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand(pcCommand) : nullptr;
    if (!pkCommand)
        return;
    // Until it is queued the command belongs to this function, so a refused record means deleting
    // it here.
    if (uiSize != 0 && !pkCommand->SetRecord(pvRecord, uiSize))
    {
        delete pkCommand;
        return;
    }
    if (bRunNow)
    {
        pkCommand->Execute();
        delete pkCommand;
        return;
    }
    // The guard holds the global lock until the function returns, which covers the post. The
    // command is not deleted on this path, because the queue still needs it.
    CAppGlobalLockGuard kLock;
    CAppObjectCommandQueue::GetInstance()->PostLow(pkCommand);
}

CAppEmptyMsgProtocolManager::CAppEmptyMsgProtocolManager(std::int32_t iFamily) : CAppMsgProtocolManager(iFamily) {}
