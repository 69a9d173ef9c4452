// CAppPartyMsgProtocolManager: family 11, parties. Its handlers read the party's list (20: u32 not read, u32 loot
// mode, u32 party id, u32 leader id, u8 count, count member records of 68 bytes), a member joining (21: one member
// record), a member leaving (90: u32 member id, u32 leave kind, 1 dismissed) and the party's end (134, nothing
// read) and hand them to the party system (created when it does not exist yet). A payload shorter than its fields,
// or a list whose count runs past its end, is refused whole. The sends are the party system's requests. Main
// thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppPartyMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 11;

    CAppPartyMsgProtocolManager();
    // The manager of the running network manager, or null.
    static CAppPartyMsgProtocolManager* Get();

    // (11, 10): u32 second id, u32 object id, u8 flag (0 an invitation, 1 from the party board).
    bool SendPartyMake(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucFlag) const;
    // (11, 60): u32 second id, u32 object id.
    bool SendPartyInvite(std::uint32_t uiSecondID, std::uint32_t uiObjectID) const;
    // (11, 70): one filler byte.
    bool SendPartyLeave() const;
    // (11, 80): u32 member id.
    bool SendPartyDismiss(std::uint32_t uiMemberID) const;

    static bool RecvPartyInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyMemberAdded(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberLeft(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyDisbanded(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
