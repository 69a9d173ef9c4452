/*
 * Cleans a command line when the argument is set and sends it through the chat protocol manager
 * when the command runs.
 */
#include "CmdSendCheatMsg.h"

#include "CAppChatMsgProtocolManager.h"
#include "CAppCommandManager.h"
#include "CAppNetworkManager.h"

namespace
{
// Longer command lines are not sent.
constexpr std::size_t MAX_LINE = 512;
} // namespace

bool CmdSendCheatMsg::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // The old text is cleared first, as the command may be reused; a null argument leaves it
    // untouched. For example, "!give,5" becomes "give 5".
    m_kText.clear();
    for (const char* pc = pcArgument; *pc; ++pc)
    {
        if (*pc == '!')
            continue;
        m_kText += *pc == ',' ? ' ' : *pc;
    }
    return true;
}

std::int32_t CmdSendCheatMsg::Execute()
{
    // The longest line sent has 511 characters, counted after the '!' signs are gone.
    if (m_kText.empty() || m_kText.size() >= MAX_LINE)
        return 0;
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    if (auto* pkChat = pkNetwork ? static_cast<CAppChatMsgProtocolManager*>(
                                       pkNetwork->GetProtocolManager(CAppChatMsgProtocolManager::FAMILY))
                                 : nullptr)
        pkChat->SendCheat(m_kText.c_str());
    return 0;
}

void RegisterCheatCommand()
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    if (!pkCommands)
        return;
    // The lookup comes before the allocation, so no prototype is made for a name already taken.
    if (pkCommands->GetCommandID(CmdSendCheatMsg::NAME) < 0)
        RegisterCommand(CmdSendCheatMsg::NAME, new CmdSendCheatMsg);
}
