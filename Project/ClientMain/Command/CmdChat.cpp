#include "CmdChat.h"

#include <cstdlib>

#include "CAppChattingSystem.h"
#include "CAppScreenSettings.h"

namespace
{
CAppChattingSystem* Chat()
{
    return CAppChattingSystem::GetInstancePointer();
}
} // namespace

bool CmdChatNumberBase::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    m_iValue = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdSendChattingMsg::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SendInputText(m_kText.c_str());
    return 0;
}

std::int32_t CmdSendCheatMsg::Execute()
{
    // Every "!" removed, every "," a blank.
    std::string kCommand;
    for (char c : m_kText)
        if (c != '!')
            kCommand.push_back(c == ',' ? ' ' : c);
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SendCheatText(kCommand.c_str());
    return 0;
}

std::int32_t CmdChangeChatInputMode::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SetInputMode(m_iValue, true);
    return 0;
}

std::int32_t CmdChangeChatInputModeBtn::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SetInputMode(m_iValue, false);
    return 0;
}

std::int32_t CmdSelectChatListItem::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->OnListItemClicked(m_iValue);
    return 0;
}

std::int32_t CmdSelectWhisperList::Execute()
{
    if (CAppChattingSystem* pkChat = Chat(); pkChat && m_iValue >= 0)
        pkChat->SelectWhisperListEntry(static_cast<std::uint32_t>(m_iValue));
    return 0;
}

std::int32_t CmdSaveChattingList::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SaveChatLog();
    return 0;
}

std::int32_t CmdUpdateChatOption::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SaveChatOption();
    return 0;
}

std::int32_t CmdChattingResize::Execute()
{
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstance();
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->StepPage(pkScreen ? static_cast<std::int32_t>(pkScreen->m_uiScreenHeight) : 768);
    return 0;
}

std::int32_t CmdChatUseEmoticon::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->InsertEmoticon(m_iValue);
    return 0;
}

std::int32_t CmdChatItemInfoToolTipShow::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->ShowItemLinkInfo(m_kText.c_str());
    return 0;
}

std::int32_t CmdChatNameInfoToolTipShow::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->OnNameLinkClicked(m_kText.c_str());
    return 0;
}
