// CAppChatGameServicesStub: every CAppChatGameServices operation answered neutrally, for the doubles of tests, fuzz
// targets and tools that answer or record only some of them. A double derives from it and overrides what it looks at.
#pragma once

#include "CAppChatGameServices.h"

class CAppChatGameServicesStub : public CAppChatGameServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override {}
    void OnHeadNoticeAccepted() override {}
    void ShowHeadNotice(std::uint8_t ucType, std::uint32_t uiObjectID, const char* pcText) override {}
    void HideHeadNotice(std::uint32_t uiObjectID) override {}
    void OpenPartyBoard() override {}
    void ClearPartyBoard() override {}
    void AddPartyBoardEntry(const CAppPartyBoardEntryInfo& kEntry) override {}
    void RemovePartyBoardEntry(std::uint32_t uiObjectID) override {}
    void PlaySocialAction(std::uint32_t uiObjectID, std::uint16_t usAction) override {}
    void AddScheduledNotice(const CAppScheduledNoticeInfo& kNotice) override {}
    void RemoveScheduledNotice(std::uint32_t uiNoticeID) override {}
    void SetQuizAllWin() override {}
};
