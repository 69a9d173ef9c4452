#include "CAppChatGameServices.h"

#include "AppLogOnce.h"
#include "AppTextUtil.h"
#include "CAppWordFilter.h"

namespace
{
// Before the client installs its chat links (a library's own test, a tool): nothing is shown, posted or played (Get
// says so in the debug log once).
class NotInstalledChatServices final : public CAppChatGameServices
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

NotInstalledChatServices s_kNeutralChat;
CAppChatGameServices* s_pkChatServices = nullptr;
} // namespace

CAppChatGameServices* CAppChatGameServices::Get()
{
    static bool s_bSaid = false;
    return &InstalledOrStandIn(
        s_pkChatServices, s_kNeutralChat, s_bSaid,
        "chat family services are not installed: its notices, boards and messages reach no window");
}

void CAppChatGameServices::Set(CAppChatGameServices* pkServices)
{
    s_pkChatServices = pkServices;
}

bool CAppChatGameServices::IsFilteredWhisper(const char* pcText)
{
    const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    return pkFilter && pkFilter->ContainsForbiddenWord(pcText);
}
