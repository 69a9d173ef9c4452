// CAppScheduledNoticeServices: what the scheduled notices ask of the client: the calendar clock and the GM notice
// display. Answered by the client's scheduled-notice link (Links/); tests install a fake with a clock of their own.
// Not owned; main thread only.
#pragma once

#include <cstdint>

class CAppScheduledNoticeServices
{
public:
    virtual ~CAppScheduledNoticeServices() = default;
    // The current calendar time in seconds since 1970 UTC.
    virtual std::int64_t GetCalendarTime() = 0;
    // One line through the GM notice display.
    virtual void ShowNoticeLine(const char* pcText) = 0;
};
