// CAppMsgProtocolManager: the base of the per-family protocol managers. A manager holds its family's send
// functions and, from its constructor on, has its receive handlers registered in the network manager's table.
// The network manager creates and deletes every manager (CreateProtocolManagers / DeleteProtocolManagers); game
// code reaches one with CAppNetworkManager::GetProtocolManager(family).
//
// A handler gets the payload behind the header and block and the payload's length; it reads the payload through
// CAppMsgReader and returns false for a message that is short, whose counts run past its end, or that its
// family marks as failed. Main thread only: handlers run inside CAppNetworkManager::Update.
#pragma once

#include <cstdint>
#include <span>

using Handler = bool (*)(const char* pMsg, std::uint32_t uiLength);

// One receive handler of a family: the subtype it answers and the function.
struct CAppMsgHandlerEntry
{
    std::int32_t m_iSubtype;
    Handler m_pfnHandler;
};

class CAppMsgProtocolManager
{
public:
    // Registers the family's receive handlers (a table that outlives the manager), in the table's order.
    explicit CAppMsgProtocolManager(std::int32_t iFamily, std::span<const CAppMsgHandlerEntry> kHandlers = {});
    virtual ~CAppMsgProtocolManager();
    CAppMsgProtocolManager(const CAppMsgProtocolManager&) = delete;
    CAppMsgProtocolManager& operator=(const CAppMsgProtocolManager&) = delete;

    // Stores the handler in the network manager's table under this family; a later one replaces it.
    virtual void RegisterHandler(std::int32_t iSubtype, Handler pfnHandler);
    // Registers every receive handler of the family's table (the constructor has done so once).
    virtual void RegisterAll();

    std::int32_t GetFamily() const { return m_iFamily; }
    // Builds the registered command of that name with a copy of the record (no record when uiSize is 0) and runs
    // it at once (the own character's object), or posts it to the low lane of the object command queue. A name
    // the registry does not know, or a record the command refuses, builds nothing.
    static void IssueObjectCommand(const char* pcCommand, const void* pvRecord, std::uint32_t uiSize, bool bRunNow);

protected:
    // Sends one message of this family through the network manager (process 0, socket 0); false when it was
    // refused or there is no network manager.
    bool SendMsg(std::uint8_t ucSubtype, const void* pvPayload, std::uint16_t usLength) const;

    std::int32_t m_iFamily;
    std::span<const CAppMsgHandlerEntry> m_kHandlers;
};

// The manager of a family whose messages this client does not handle yet: no handler, no send function.
class CAppEmptyMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    explicit CAppEmptyMsgProtocolManager(std::int32_t iFamily = 1);
};
