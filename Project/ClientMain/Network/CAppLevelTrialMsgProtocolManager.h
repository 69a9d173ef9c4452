// CAppLevelTrialMsgProtocolManager: family 33, the level trial. Its seven handlers read the answers and hand them to
// the level trial system (created when it does not exist yet): 2 the reservation result (u32), 3 the place in the
// waiting queue (u32), 4 the offer to enter (u32 seconds), 5 the tower's state (u8 state, one byte not read, u32
// remaining milliseconds, u8 floor, u8 number of floors), 8 the ranking (360 bytes), 9 the party's result (356
// bytes), 11 nothing. A payload shorter than its fields is refused. The requests are sent by the level trial
// system itself.
//
// The family's suspension flag is process-wide (the guild-war change-over sets it); while it is set every handler
// takes its message and does nothing. Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppLevelTrialMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 33;

    CAppLevelTrialMsgProtocolManager();

    static void SetSuspended(bool bSuspended) { ms_bSuspended = bSuspended; }
    static bool IsSuspended() { return ms_bSuspended; }

    static bool RecvTowerRequestResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTowerWaitOrder(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTowerEnterAsk(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTowerState(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTowerRanking(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTowerResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTowerNoOp(const char* pMsg, std::uint32_t uiLength);

private:
    // The handler, or nothing (true) while the family is suspended.
    template <Handler HANDLER> static bool WhenActive(const char* pMsg, std::uint32_t uiLength)
    {
        return ms_bSuspended || HANDLER(pMsg, uiLength);
    }

    static const CAppMsgHandlerEntry ms_akHandlers[];
    static inline bool ms_bSuspended = false;
};
