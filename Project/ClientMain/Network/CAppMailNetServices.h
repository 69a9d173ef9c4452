// CAppMailNetServices: what the mail family (24) asks of the client: the note system's received-mail box (0) and
// kept-sent-mail box (2), the new-mail notice and the message boxes. Every operation is answered by the client's
// mail link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A mail of a box list: the received-mail entry (134 bytes) or the kept-sent-mail entry (131 bytes); the name
// is the sender's in box 0 and the receiver's in box 2.
struct CAppMailEntry
{
    std::uint32_t m_uiID = 0;
    std::uint32_t m_uiValue = 0;
    std::uint8_t m_aucValues[2] = {};
    std::string m_kName;
    std::string m_kTitle;
    std::uint16_t m_usYear = 0;
    std::uint8_t m_ucMonth = 0;
    std::uint8_t m_ucDay = 0;
    std::uint8_t m_ucValue128 = 0;
    // The byte at 129 as sent (a list entry's game-master flag, a new mail's unread count); m_bRead is it as a flag.
    std::uint8_t m_ucValue129 = 0;
    bool m_bRead = false;
    std::uint32_t m_uiType = 0;
};

// One attachment slot of a mail's content.
struct CAppMailAttachment
{
    std::string m_kItemCode;
    std::uint16_t m_usA = 0;
    std::uint16_t m_usB = 0;
};

class CAppMailNetServices
{
public:
    static constexpr std::int32_t RECEIVED_BOX = 0;
    static constexpr std::int32_t KEPT_BOX = 2;

    virtual ~CAppMailNetServices() = default;

    // A message box of the key's text, formatted with the arguments; a game message the same way.
    virtual void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    virtual void AddMail(std::int32_t iBox, const CAppMailEntry& kEntry) = 0;
    // The server's copy of a mail just sent (send result 0), for the kept-sent-mail box.
    virtual void AddSentMail(const CAppMailEntry& kEntry) = 0;
    // The send result's message box (every code; 7 names the receiver).
    virtual void OnSendResult(std::uint32_t uiResult, const std::string& kReceiver) = 0;
    virtual void SetPage(std::int32_t iPage, std::int32_t iPageCount, std::int32_t iValue) = 0;
    virtual void Refresh(std::int32_t iBox) = 0;
    virtual void OnNewMail(const CAppMailEntry& kEntry) = 0;
    // The content of a mail of a box: its text, money and the four attachment slots.
    virtual void SetMailContent(std::int32_t iBox, std::uint32_t uiID, const std::string& kText, double dMoney,
                                const CAppMailAttachment (&akSlots)[4]) = 0;
    virtual void RemoveMail(std::int32_t iBox, std::uint32_t uiID) = 0;
    // The received-mail box's answer to taking the money (every result but 24) and to taking the item.
    virtual void OnTakeMoney(std::uint32_t uiResult) = 0;
    virtual void OnTakeItem(std::uint32_t uiID, std::uint32_t uiValue) = 0;
    // The box's notice operations with their records (valid during the call).
    virtual void OnBoxNotice(const char* pcRecord, std::uint32_t uiSize) = 0;
    virtual void OnBoxNotice2(const char* pcRecord, std::uint32_t uiSize) = 0;
};
