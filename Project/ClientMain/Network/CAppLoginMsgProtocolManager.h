// CAppLoginMsgProtocolManager: family 2, spoken with the login server: the account login, the world list, the
// choice of a world server and its address, a forced close, and the re-login with the login key that the
// guild-war change-over uses. Its handlers drive the login flow (CAppLoginSystem). Main thread only.
//
// Account names and passwords travel only in the login request: its record is wiped once framed and family-2
// payloads are never logged.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppLoginMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 2;
    static constexpr std::uint32_t NAME_FIELD_SIZE = 17; // account and password fields, zero-terminated
    static constexpr std::uint32_t LIST_ENTRY_SIZE = 42; // world and server entries of the world list
    static constexpr std::uint32_t WORLD_LIST_HEAD_SIZE = 8;

    CAppLoginMsgProtocolManager();

    // (2, 1), 38 bytes. False without sending for an empty account or password or one over 16 bytes.
    bool Login(const char* pcAccount, const char* pcPassword, std::uint32_t uiMode);
    // (2, 3), one empty byte.
    bool RequestWorldList();
    // (2, 5): the index of the chosen world among the world list's worlds.
    bool SelectWorldServer(std::uint16_t usServerIndex);
    // (2, 8): the login key; request-status slot 2 becomes 3 (waiting) first.
    bool LoginWithKey();

    static bool RecvLoginResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWorldList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWorldServerAddress(const char* pMsg, std::uint32_t uiLength);
    static bool RecvForcedClose(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLoginWithKeyResult(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
