#include "CAppClientChatLinks.h"

#include "CAppChatMsgProtocolManager.h"
#include "CAppNetworkManager.h"

namespace
{
CAppClientChatLinks s_kChatLinks;
} // namespace

void CAppClientChatLinks::Install()
{
    CAppChattingSystem::GetInstance()->SetSender(&s_kChatLinks);
}

void CAppClientChatLinks::Uninstall()
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->SetSender(nullptr);
}

bool CAppClientChatLinks::SendSpeakerChat(const char* pcText, std::uint8_t ucSlot)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    auto* pkChat = pkNetwork ? static_cast<CAppChatMsgProtocolManager*>(
                                   pkNetwork->GetProtocolManager(CAppChatMsgProtocolManager::FAMILY))
                             : nullptr;
    return pkChat && pkChat->SendSpeakerChat(pcText, ucSlot);
}
