/*
 * Connects incoming notice and mail messages to the client's notice system, GM notice display and
 * mail manager. One object implements two service interfaces and is registered with both the
 * notice system and the download protocol manager. Notice data becomes heap-made
 * CAppScheduledNotice records, added singly by AnswerAdd or as a whole set by
 * ReplaceScheduledNotices. An answer whose manager does not exist is dropped, not kept for later.
 */
#include "CAppClientScheduledNoticeLinks.h"

#include <ctime>

#include "CAppChatGameServices.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppNoteSystemManager.h"
#include "CAppScheduledNotice.h"
#include "CAppScheduledNoticeSystem.h"
#include "UIGMNoticeManager.h"

namespace
{
CAppClientScheduledNoticeLinks s_kScheduledNoticeLinks;

// The new record goes straight into AddNoticeRecord as a raw pointer; nothing here keeps or
// deletes it.
CAppScheduledNotice* NewScheduledNotice(const CAppScheduledNoticeInfo& kNotice)
{
    return new CAppScheduledNotice(kNotice.m_uiNoticeID, kNotice.m_llStartTime, kNotice.m_llEndTime,
                                   kNotice.m_uiInterval, kNotice.m_kTexts);
}
} // namespace

void CAppClientScheduledNoticeLinks::Install()
{
    CAppScheduledNoticeSystem::SetServices(&s_kScheduledNoticeLinks);
    CAppDownMsgProtocolManager::SetNoticeServices(&s_kScheduledNoticeLinks);
}

void CAppClientScheduledNoticeLinks::Uninstall()
{
    // Each registration is cleared only if it still points at this object, so services set by
    // other code after Install stay in place.
    if (CAppScheduledNoticeSystem::GetServices() == &s_kScheduledNoticeLinks)
        CAppScheduledNoticeSystem::SetServices(nullptr);
    if (CAppDownMsgProtocolManager::GetNoticeServices() == &s_kScheduledNoticeLinks)
        CAppDownMsgProtocolManager::SetNoticeServices(nullptr);
}

void CAppClientScheduledNoticeLinks::AnswerAdd(const CAppScheduledNoticeInfo& kNotice)
{
    // The system is looked up before the record is made, so no record is allocated without a
    // taker.
    if (CAppScheduledNoticeSystem* pkNotices = CAppScheduledNoticeSystem::GetInstancePointer())
        pkNotices->AddNoticeRecord(NewScheduledNotice(kNotice));
}

void CAppClientScheduledNoticeLinks::AnswerRemove(std::uint32_t uiNoticeID)
{
    if (CAppScheduledNoticeSystem* pkNotices = CAppScheduledNoticeSystem::GetInstancePointer())
        pkNotices->RemoveNoticeRecord(uiNoticeID);
}

std::int64_t CAppClientScheduledNoticeLinks::GetCalendarTime()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

void CAppClientScheduledNoticeLinks::ShowNoticeLine(const char* pcText)
{
    if (UIGMNoticeManager* pkNotices = UIGMNoticeManager::GetInstancePointer())
        pkNotices->AddMessage(pcText);
}

void CAppClientScheduledNoticeLinks::SetMailCounts(std::uint8_t ucReceived, std::uint8_t ucUnread, std::uint8_t ucSent)
{
    if (CAppNoteSystemManager* pkMail = CAppNoteSystemManager::GetInstancePointer())
        pkMail->SetCounts(ucReceived, ucUnread, ucSent);
}

void CAppClientScheduledNoticeLinks::ReplaceScheduledNotices(const std::vector<CAppScheduledNoticeInfo>& kNotices)
{
    CAppScheduledNoticeSystem* pkSystem = CAppScheduledNoticeSystem::GetInstancePointer();
    if (!pkSystem)
        return;
    // The old set goes first, so the list replaces and does not merge: an empty list leaves no
    // notices.
    pkSystem->RemoveAllNotices();
    for (const CAppScheduledNoticeInfo& kNotice : kNotices)
        pkSystem->AddNoticeRecord(NewScheduledNotice(kNotice));
}
