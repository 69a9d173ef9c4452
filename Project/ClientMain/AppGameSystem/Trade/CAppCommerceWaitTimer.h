// CAppCommerceWaitTimer: the timed command that waits for the trade-goods prices behind the wait box. After 2 s,
// once the shop holds prices asked by this request, it closes the box and opens the window the shop's state names;
// after 10 s without them it closes the box and reports "SERVER_FAIL_RECV". It also ends when the wait box has
// been closed another way. Owned by CTimerCommandMgr; main thread only.
#pragma once

#include "CTimerCommand.h"

class CAppCommerceWaitTimer : public CTimerCommand
{
public:
    static constexpr const char* TIMER_NAME = "TIMER_CMD_COMMERCE_WAIT_INFO";
    static constexpr float WAIT_SECONDS = 10.0f;
    static constexpr float MIN_WAIT_SECONDS = 2.0f;

    bool OnTick(float fNow) override;
    bool OnExpire() override;
};
