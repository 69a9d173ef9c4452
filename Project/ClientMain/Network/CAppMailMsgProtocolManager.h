// CAppMailMsgProtocolManager: family 24, in-game mail: sending a mail with a title, a text, money and an item;
// the received mails page by page, reading, taking money and items out, deleting; the same list, read and delete
// for the box of kept sent mails. The handlers reach the note system through CAppMailNetServices; without
// installed services a handler takes nothing (false). Entry counts are checked against the payload before any
// entry is read, and names, titles and texts are read within their fields. While the guild war moves the
// connection between servers the family is suspended: every handler takes its message and does nothing, every
// request answers true unsent. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppMsgProtocolManager.h"

class CAppMailNetServices;

class CAppMailMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 24;
    static constexpr std::uint32_t NAME_UNITS = 27;
    static constexpr std::uint32_t TITLE_UNITS = 29;
    static constexpr std::uint32_t MAX_TEXT_UNITS = 300;
    static constexpr std::uint32_t MAIL_ENTRY_SIZE = 134;
    static constexpr std::uint32_t KEPT_ENTRY_SIZE = 131;

    CAppMailMsgProtocolManager();
    static CAppMailMsgProtocolManager* Get();
    static void SetServices(CAppMailNetServices* pkServices);
    static CAppMailNetServices* GetServices();
    // The message box key of a send result (0 included), or null for the empty box of other codes.
    static const char* GetSendResultKey(std::uint32_t uiResult);
    static void SetSuspended(bool bSuspended) { ms_bSuspended = bSuspended; }
    static bool IsSuspended() { return ms_bSuspended; }

    // (24, 1) / (24, 14): u8 page.
    bool SendMailListRequest(std::uint8_t ucPage);
    bool SendKeptMailListRequest(std::uint8_t ucPage);
    // (24, 3): money flag, item index (255 none), receiver, title, money, four slots, the text with its
    // terminator and a zero unit: 148 bytes and two per code unit of the text. A receiver over 26, a title over
    // 28 or a text over 300 code units is not sent (false).
    bool SendMail(const char* pcReceiver, const char* pcTitle, const char* pcText, double dMoney,
                  std::uint32_t uiItemIndex);
    // (24, 6 / 8 / 10 / 12 / 16 / 18): u32 mail id.
    bool SendMailRead(std::uint32_t uiID);
    bool SendMailDelete(std::uint32_t uiID);
    bool SendMailTakeMoney(std::uint32_t uiID);
    bool SendMailTakeItem(std::uint32_t uiID);
    bool SendKeptMailRead(std::uint32_t uiID);
    bool SendKeptMailDelete(std::uint32_t uiID);

    static bool RecvMailList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvSendMailResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvNewMail(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMailContent(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMailDeleted(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTakeMoneyResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvTakeItemResult(const char* pMsg, std::uint32_t uiLength);
    static bool RecvKeptMailList(const char* pMsg, std::uint32_t uiLength);
    static bool RecvKeptMailContent(const char* pMsg, std::uint32_t uiLength);
    static bool RecvKeptMailDeleted(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMailBoxNotice20(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMailBoxNotice21(const char* pMsg, std::uint32_t uiLength);

private:
    bool SendID(std::uint8_t ucSubtype, std::uint32_t uiID);
    // The message, or nothing (true) while the family is suspended.
    bool SendUnlessSuspended(std::uint8_t ucSubtype, const void* pvData, std::uint16_t usLength) const;
    // The handler, or nothing (true) while the family is suspended.
    template <Handler HANDLER> static bool WhenActive(const char* pMsg, std::uint32_t uiLength)
    {
        return ms_bSuspended || HANDLER(pMsg, uiLength);
    }

    static const CAppMsgHandlerEntry ms_akHandlers[];
    // The receiver of the last mail sent, for the refusal's message.
    static inline std::string ms_kReceiver;
    static inline bool ms_bSuspended = false;
};
