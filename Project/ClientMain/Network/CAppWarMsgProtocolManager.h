// CAppWarMsgProtocolManager: family 25, duels (PvP) and team battles (TvT), and the camp values that decide who is
// hostile to whom. A fight is asked for, answered, started, watched over (ring-outs, members leaving, the count of
// living members), surrendered and finished. Result handlers show the message of the codes listed for them (every
// other code shows nothing); a challenge becomes a request notice (CAppBattleServices); the reports become the
// duel and party battle announcements (CmdDuel.h, CmdPartyBattle.h) posted to lane 1 of the command queue, or, for
// those the fight's end may race with a sea stage's update, run at once while the world is the sea.
//
// Camp values (subtype 1: u32 object id, u32 camp code, u32 camp id): the local player's avatar takes them at
// once and the main actor HUD keeps them for every later avatar (while no avatar exists only the HUD keeps them);
// another actor takes them when it exists, through CmdWarAlterHTTCode on the low lane of the object command queue
// (the loader thread, under the global lock). Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppWarMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 25;
    static constexpr std::uint32_t TVT_MEMBER_SIZE = 62;

    CAppWarMsgProtocolManager();

    static CAppWarMsgProtocolManager* Get();

    // (25, 10) {u32 second id, u32 object id, f32 rate}.
    bool SendWarPvpRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID, float fRate);
    // (25, 13) {u32 answer (0 accepts), u32 second id, u32 object id}.
    bool SendWarPvpAnswer(std::uint32_t uiAnswer, std::uint32_t uiSecondID, std::uint32_t uiObjectID);
    // (25, 25), (25, 59), (25, 65): one byte 0.
    bool SendSurrender();
    // (25, 50) {u32 second id, u32 object id, f32 rate}.
    bool SendWarTvtAskRequest(std::uint32_t uiSecondID, std::uint32_t uiObjectID, float fRate);
    // (25, 53) {u32 answer, the three values of the ask}.
    bool SendWarTvtAnswer(std::uint32_t uiAnswer, std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC);
    bool SendWarTvtCancel();
    bool SendWarTvtSurrender();

    // Every handler refuses (false) a payload shorter than its fields.
    static bool RecvAlterCampCode(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarDie(const char* pMsg, std::uint32_t uiLength);
    // A non-zero skip byte builds nothing.
    static bool RecvWarFinish(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPvpRequestResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPvpAsk(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPvpAnswerResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPvpAnswer(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPvpStart(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPvpFinish(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSurrenderResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarPvpRingOut(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarTvtAskResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarTvtAsk(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarTvtAnswerResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarTvtAnswer(const char* pMsg, std::uint32_t uiLength);
    static bool RecvWarTvtStart(const char* pMsg, std::uint32_t uiLength);
    // At most six member records are kept; the count may not claim more records than the payload holds.
    static bool RecvWarTvtMember(const char* pMsg, std::uint32_t uiLength);
    // False in every case, after showing the message of codes 2, 4 and 5.
    static bool RecvWarTvtCancelResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTvtFinish(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTvtMemberOut(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTvtSurrenderResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTvtRingOff(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTvtLiveMemberCount(const char* pMsg, std::uint32_t uiLength);

    // The message key of a war result code, or null for a code without one.
    static const char* ResultKey(std::uint32_t uiResult);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
