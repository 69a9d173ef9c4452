// CAppClientChatLinks: the chat system's requests sent through the chat family's protocol manager (the speaker
// text with its item). Installed with the chatting system. Main thread only.
#pragma once

#include "CAppChattingSystem.h"

class CAppClientChatLinks : public CAppChatSender
{
public:
    // Creates the chatting system when missing and installs the links.
    static void Install();
    static void Uninstall();

    bool SendSpeakerChat(const char* pcText, std::uint8_t ucSlot) override;
};
