/*
 * Passes the speaker box calls to the chatting system, fetched anew each time; without it the
 * calls that return a result give false and the others do nothing.
 */
#include "CAppClientItemUseSpeakerLinks.h"

#include "CAppChattingSystem.h"

bool CAppClientItemUseSpeakerLinks::OpenSpeakerBox(uint8_t ucInvenIndex)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    return pkChat && pkChat->ShowSpeakerInput(ucInvenIndex);
}

bool CAppClientItemUseSpeakerLinks::GetSpeakerText(std::string& kText)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    // Without a chatting system kText keeps its old content, so the result must be tested before
    // the text is used.
    return pkChat && pkChat->GetSpeakerText(kText);
}

void CAppClientItemUseSpeakerLinks::HideSpeakerBox(bool bClearText)
{
    // The flag is inverted on the way: bClearText true arrives as false.
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->HideSpeakerInput(!bClearText);
}

void CAppClientItemUseSpeakerLinks::SetChatInputMode(int32_t iMode)
{
    if (CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer())
        pkChat->SetInputMode(iMode, false);
}

bool CAppClientItemUseSpeakerLinks::SendSpeaker(const char* pcText, uint8_t ucInvenIndex)
{
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    return pkChat && pkChat->SendChatMessage(pcText, ucInvenIndex);
}
