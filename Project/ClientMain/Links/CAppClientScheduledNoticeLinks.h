// CAppClientScheduledNoticeLinks: the client's answers to what the scheduled notices ask
// (CAppScheduledNoticeServices: the calendar clock and the GM notice display) and to the download family's mail
// counts and notice set (CAppDownNoticeServices); the chat family's notice messages reach the notices through
// AnswerAdd and AnswerRemove. Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppDownNoticeServices.h"
#include "CAppScheduledNoticeServices.h"

struct CAppScheduledNoticeInfo;

class CAppClientScheduledNoticeLinks : public CAppScheduledNoticeServices, public CAppDownNoticeServices
{
public:
    static void Install();
    static void Uninstall();

    static void AnswerAdd(const CAppScheduledNoticeInfo& kNotice);
    static void AnswerRemove(std::uint32_t uiNoticeID);

    std::int64_t GetCalendarTime() override;
    void ShowNoticeLine(const char* pcText) override;
    void SetMailCounts(std::uint8_t ucReceived, std::uint8_t ucUnread, std::uint8_t ucSent) override;
    void ReplaceScheduledNotices(const std::vector<CAppScheduledNoticeInfo>& kNotices) override;
};
