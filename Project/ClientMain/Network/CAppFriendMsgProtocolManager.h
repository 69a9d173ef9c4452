// CAppFriendMsgProtocolManager: family 26, the friend list and the refuse list: adding a friend by name with the
// friend's consent, deleting one, the friends' online state and whereabouts, and the refuse list's names. The
// handlers reach the community window through CAppFriendNetServices; without installed services a handler takes
// nothing (false). The requests waiting for the player's answer are kept here until answered, so that one
// answer reaches every request of that name. Names are read within their 54-byte fields. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CAppMsgProtocolManager.h"

class CAppFriendNetServices;
struct CAppFriendRequest;

class CAppFriendMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 26;
    static constexpr std::uint32_t NAME_UNITS = 27;
    // The longest name (in bytes of multi-byte text) a friend request carries.
    static constexpr std::size_t MAX_NAME_BYTES = 26;

    CAppFriendMsgProtocolManager();
    ~CAppFriendMsgProtocolManager() override;
    static CAppFriendMsgProtocolManager* Get();
    static void SetServices(CAppFriendNetServices* pkServices);
    static CAppFriendNetServices* GetServices();
    // The message box key of a friend-set result (2 to 15), or null for a code with no text.
    static const char* GetResultKey(std::uint32_t uiResult);

    // (26, 1): the name, 54 bytes UTF-16; a name longer than 26 bytes is not sent (false).
    bool SendFriendAdd(const char* pcName);
    // (26, 4): u32 a, u32 b of the pending request, u32 answer (0 consent, 1 refusal).
    bool SendFriendAddAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiAnswer);
    // Answers every pending request of the name (a refusal with "FRIENDREFUSE_MSG2" each) and drops them; the
    // number answered.
    std::uint32_t AnswerRequests(const std::string& kName, std::uint32_t uiAnswer);
    // (26, 6): u8 friend list index.
    bool SendFriendDelete(std::uint8_t ucIndex);
    // (26, 10): the name, 54 bytes UTF-16, zero-filled.
    bool SendCutAdd(const char* pcName);
    // (26, 12): u8 refuse list index.
    bool SendCutDelete(std::uint8_t ucIndex);

    static bool RecvFriendAddResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFriendRequest(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFriendAdded(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFriendDeleted(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFriendState(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFriendLocation(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCutAdded(const char* pMsg, std::uint32_t uiLength);
    static bool RecvCutDeleted(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFriendAddResponse(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFriendRename(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
