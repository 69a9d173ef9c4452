/*
 * Keeps the chat services the handlers reach through Get, with the neutral object answering while
 * none is installed, and backs the whisper check with the client's keyword filter.
 */
#include "CAppChatGameServices.h"

#include "AppLogOnce.h"
#include "AppTextUtil.h"
#include "CAppWordFilter.h"

namespace
{
CAppChatGameServicesNeutral s_kNeutralChat;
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

// While there is no keyword filter, no text counts as filtered.
bool CAppChatGameServices::IsFilteredWhisper(const char* pcText)
{
    const CAppWordFilter* pkFilter = CAppWordFilter::GetKeywordFilter();
    return pkFilter && pkFilter->ContainsForbiddenWord(pcText);
}
