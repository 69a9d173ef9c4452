// CAppPartyMsgProtocolManager: family 11, parties. The sends are the party commands' and the party system's
// requests (making, inviting, answering, leaving, dismissing, the leader, the loot division, disbanding, the
// party-versus-party ready flag and the loot roll's answer). The handlers read the requests, results and outcomes,
// the party's list (20: u32 not read, u32 loot division, u32 party id, u32 leader id, u8 count, count member
// records of 68 bytes), members joining, leaving, going off- and online, every member state (150 to 160) and the
// loot rolls, and hand them to the party system (created when it does not exist yet). A payload shorter than its
// fields, or a list whose count runs past its end, is refused whole; records handed over whole are bounded by the
// message. Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppPartyMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 11;
    static constexpr std::uint32_t NAME_UNITS = 27;

    CAppPartyMsgProtocolManager();
    // The manager of the running network manager, or null.
    static CAppPartyMsgProtocolManager* Get();

    // (11, 10): u32 second id, u32 object id, u8 flag (0 an invitation, 1 from the party board).
    bool SendPartyMake(std::uint32_t uiSecondID, std::uint32_t uiObjectID, std::uint8_t ucFlag) const;
    // (11, 13): u8 answer (0 yes, 1 no, 2 expired), u32 a, u32 b of the request, u8 its flag.
    bool SendPartyMakeAnswer(std::uint8_t ucAnswer, std::uint32_t uiA, std::uint32_t uiB, std::uint8_t ucFlag) const;
    // (11, 60): u32 second id, u32 object id.
    bool SendPartyInvite(std::uint32_t uiSecondID, std::uint32_t uiObjectID) const;
    // (11, 63): u8 answer, u32 a, u32 b.
    bool SendPartyInviteAnswer(std::uint8_t ucAnswer, std::uint32_t uiA, std::uint32_t uiB) const;
    // (11, 70): one filler byte.
    bool SendPartyLeave() const;
    // (11, 80): u32 member id.
    bool SendPartyDismiss(std::uint32_t uiMemberID) const;
    // (11, 100): u32 member id.
    bool SendPartyChangeBoss(std::uint32_t uiMemberID) const;
    // (11, 120): u32 loot division (0 default to 5 unique).
    bool SendPartyLoot(std::uint32_t uiDivision) const;
    // (11, 130): one filler byte.
    bool SendPartyBreak() const;
    // (11, 140): u8 the current ready flag.
    bool SendPartyPvpReady(std::uint8_t ucFlag) const;
    // (11, 162): u32 answer (1 bid, 2 give up); the loot window is hidden after sending.
    bool SendLootDiceAnswer(std::uint32_t uiAnswer) const;

    static bool RecvPartyMakeRequest(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyJoinRequest(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyMakeResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvInviteResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvInviteOutcome(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyMemberAdded(const char* pMsg, std::uint32_t uiLength);
    static bool RecvResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvResultWithObject(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberLeft(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLeaderChanged(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberOffline(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberOnline(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLootDivision(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPartyDisbanded(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPvpReadyResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberInfo(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberHP(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberMoved(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberBuff(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberGauge(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberPickUp(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberPosition(const char* pMsg, std::uint32_t uiLength);
    static bool RecvPvpReadyInform(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberState(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberRecord(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMemberLevel(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLootDice(const char* pMsg, std::uint32_t uiLength);
    static bool RecvLootDiceResult(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
