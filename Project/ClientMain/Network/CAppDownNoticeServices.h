// CAppDownNoticeServices: what the download family's mail counts (17, 75) and scheduled notices (17, 111) ask of
// the client: the mail window's letter counts and the scheduled notice set. Answered by the client's links
// (Links/); without installed services the handlers take nothing (false). Not owned; main thread only.
#pragma once

#include <cstdint>
#include <vector>

struct CAppScheduledNoticeInfo;

class CAppDownNoticeServices
{
public:
    virtual ~CAppDownNoticeServices() = default;
    // The received total, the unread count and the sent total of the log-in.
    virtual void SetMailCounts(std::uint8_t ucReceived, std::uint8_t ucUnread, std::uint8_t ucSent) = 0;
    // Every scheduled notice is replaced by these.
    virtual void ReplaceScheduledNotices(const std::vector<CAppScheduledNoticeInfo>& kNotices) = 0;
};
