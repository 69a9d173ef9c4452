// CAppClientMailLinks: the client's answers to what the mail family asks (CAppMailNetServices): the family's
// entries become letters of the mail window's lists (CAppNoteSystemManager), its results go to the manager, and
// its messages and boxes to the client's output. A list entry's bytes 8, 9 and 129 are its replied, read and
// game-master flags, a new mail's byte 9 its game-master flag and byte 129 the new unread count. Installed while
// the game's singletons exist; without the manager the letters are dropped. Main thread only.
#pragma once

#include "CAppMailNetServices.h"

class CAppClientMailLinks : public CAppMailNetServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void AddMail(std::int32_t iBox, const CAppMailEntry& kEntry) override;
    void AddSentMail(const CAppMailEntry& kEntry) override;
    void OnSendResult(std::uint32_t uiResult, const std::string& kReceiver) override;
    void SetPage(std::int32_t iPage, std::int32_t iPageCount, std::int32_t iValue) override;
    void Refresh(std::int32_t iBox) override;
    void OnNewMail(const CAppMailEntry& kEntry) override;
    void SetMailContent(std::int32_t iBox, std::uint32_t uiID, const std::string& kText, double dMoney,
                        const CAppMailAttachment (&akSlots)[4]) override;
    void RemoveMail(std::int32_t iBox, std::uint32_t uiID) override;
    void OnTakeMoney(std::uint32_t uiResult) override;
    void OnTakeItem(std::uint32_t uiID, std::uint32_t uiValue) override;
    void OnBoxNotice(const char* pcRecord, std::uint32_t uiSize) override;
    void OnBoxNotice2(const char* pcRecord, std::uint32_t uiSize) override;
};
