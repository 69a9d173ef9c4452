#include "CAppChatGameServices.h"

#include "AppTextUtil.h"
#include "CAppWordFilter.h"

namespace
{
CAppChatGameServices* ChatServicesSlot(bool bSet, CAppChatGameServices* pkServices)
{
    static CAppChatGameServices s_kNeutralChat;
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
