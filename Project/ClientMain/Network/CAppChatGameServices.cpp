#include "CAppChatGameServices.h"

#include "AppLogOnce.h"
#include "AppTextUtil.h"
#include "CAppWordFilter.h"

namespace
{
// Before the client installs its chat links (a library's own test, a tool): the first call says so in the debug log;
// nothing is shown, posted or played.
class NotInstalledChatServices final : public CAppChatGameServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override { Missing(); }
    void OnHeadNoticeAccepted() override { Missing(); }
    void ShowHeadNotice(std::uint8_t ucType, std::uint32_t uiObjectID, const char* pcText) override { Missing(); }
    void HideHeadNotice(std::uint32_t uiObjectID) override { Missing(); }
    void OpenPartyBoard() override { Missing(); }
    void ClearPartyBoard() override { Missing(); }
    void AddPartyBoardEntry(const CAppPartyBoardEntryInfo& kEntry) override { Missing(); }
    void RemovePartyBoardEntry(std::uint32_t uiObjectID) override { Missing(); }
    void PlaySocialAction(std::uint32_t uiObjectID, std::uint16_t usAction) override { Missing(); }
    void AddScheduledNotice(const CAppScheduledNoticeInfo& kNotice) override { Missing(); }
    void RemoveScheduledNotice(std::uint32_t uiNoticeID) override { Missing(); }
    void SetQuizAllWin() override { Missing(); }

private:
    void Missing()
    {
        WriteLogOnce(m_bReported,
                     "chat family services are not installed: its notices, boards and messages reach no window");
    }

    bool m_bReported = false;
};

CAppChatGameServices* ChatServicesSlot(bool bSet, CAppChatGameServices* pkServices)
{
    static NotInstalledChatServices s_kNeutralChat;
    static CAppChatGameServices* s_pkChatServices = nullptr;
    if (bSet)
        s_pkChatServices = pkServices;
    return s_pkChatServices ? s_pkChatServices : &s_kNeutralChat;
}
} // namespace

CAppChatGameServices* CAppChatGameServices::Get()
{
    return ChatServicesSlot(false, nullptr);
}

void CAppChatGameServices::Set(CAppChatGameServices* pkServices)
{
    ChatServicesSlot(true, pkServices);
}

bool CAppChatGameServices::IsFilteredWhisper(const char* pcText)
{
    const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    return pkFilter && pkFilter->ContainsForbiddenWord(pcText);
}
