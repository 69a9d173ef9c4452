// CAppNetworkManager: the client's network front end and the owner of the network library. It configures and opens
// one connecting connection set, creates the protocol managers of every message family, keeps the handler table
// (100 families x 256 subtypes) through which each server message reaches its handler, connects slot 0 to the
// login, world and instance servers, and tells the login flow and the player when a connection is ready or lost.
//
// A singleton: Create at the client's start-up, Destroy at its shut-down. Main thread only: Update runs the
// library's pass, in which every handler and every connection event is called. Failure: results (false); a
// library that did not start leaves the client without network (Send refuses, no handler runs).
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"
#include "CNetWork.h"

class CAppNetworkManager : public CNetWork
{
public:
    static constexpr std::int32_t FAMILY_COUNT = 100;
    static constexpr std::int32_t SUBTYPE_COUNT = 256;

    // What the connection of slot 0 is for.
    enum eServerKind : std::int32_t
    {
        eServerNone = 0,         // after Disconnect(0); the guild-war instance server
        eServerLogin = 1,        // login server
        eServerLeavingLogin = 3, // closing the login connection to go to the world server
        eServerWorld = 4,        // world server
        eServerSilent = 6        // a close that must stay silent
    };

    // The instance, made and started when there is none.
    static CAppNetworkManager* Create();
    // The instance or null; never creates.
    static CAppNetworkManager* GetInstance() { return ms_pkInstance; }
    static void Destroy();

    ~CAppNetworkManager() override;

    void CreateProtocolManagers();
    void DeleteProtocolManagers();
    // Opens the client's connection set; false when the library did not start.
    bool InitNetwork();
    bool IsStarted() const { return m_bStarted; }

    // False while the library is not started, or when the library refused the message.
    bool Send(DWORD processIndex, DWORD socketIndex, const BYTE header[2], const void* payload, WORD length);
    // The manager of the family (0 to 99), or null.
    CAppMsgProtocolManager* GetProtocolManager(std::int32_t iFamily) const;
    // Stores the handler under family and subtype (the process index is not used); false outside the table.
    bool RegisterHandler(DWORD processIndex, std::int32_t iFamily, std::int32_t iSubtype, Handler pfnHandler);
    Handler GetHandler(std::int32_t iFamily, std::int32_t iSubtype) const;

    bool OnReceive(DWORD processIndex, DWORD socketIndex, const BYTE* message, const BYTE* payload,
                   DWORD payloadLength) override;
    void AcceptClientCheck(DWORD processIndex, DWORD socketIndex, DWORD serial) override;
    void OnClose(DWORD processIndex, DWORD socketIndex, DWORD serial) override;
    // A connect of the connect thread that failed takes OnClose's path for the slot's kind.
    void OnConnectResult(DWORD processIndex, DWORD socketIndex, int result) override;
    // The registered handler's result for the payload; false for process indexes other than 0, a family above
    // 99, a subtype above 255, or no handler.
    bool DispatchMessage(DWORD processIndex, DWORD socketIndex, std::int32_t iFamily, std::int32_t iSubtype,
                         const char* pcPayload, std::uint32_t uiLength);

    // Slot 0 to the login server at the dotted address (the login port); false while slot 0 is open or when the
    // connect is refused.
    bool ConnectByIP(const char* pcDottedIP, std::int32_t iKind);
    // Slot 0 to the address (network byte order) and port; false while slot 0 is open or when the connect is
    // refused, the kind unchanged then.
    bool ConnectTo(std::uint32_t uiAddress, std::uint16_t usPort, std::int32_t iKind);
    bool ConnectToChecked(std::uint32_t uiAddress, std::uint16_t usPort, std::int32_t iKind);
    // Closes slot 0 with the kind its close is to be handled by; false when slot 0 is not connected.
    bool Disconnect(std::int32_t iKind);
    void SetServerKind(std::int32_t iKind) { m_iServerKind = iKind; }
    std::int32_t GetServerKind() const { return m_iServerKind; }

    // The in-game watchdog: every 3 s in login state 19 with slot 0 down, one "ERR_CLOSEFROMSERVER" box per loss.
    void CheckConnection(float fDeltaSeconds);
    // The library's pass (every handler runs here), then the watchdog; guarded against faults.
    void Update(float fAccumulateTime, float fDeltaTime);

    // Debug read-back of the watchdog.
    bool IsWatchArmed() const { return m_bWatchConnection; }

private:
    CAppNetworkManager();
    void OnConnectionLost();

    static inline CAppNetworkManager* ms_pkInstance = nullptr;

    Handler m_apfnHandlers[FAMILY_COUNT][SUBTYPE_COUNT] = {};
    CAppMsgProtocolManager* m_apkProtocolManagers[FAMILY_COUNT] = {};
    std::int32_t m_iServerKind = eServerNone;
    bool m_bStarted = false;
    bool m_bWatchConnection = true;
    float m_fCheckTimer = 0.0f;
};
