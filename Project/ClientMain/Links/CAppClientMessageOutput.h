// CAppClientMessageOutput: where the client's game message dispatcher sends texts: centre-screen system messages
// to the centre lines (UICenterSysMsgManager) and message boxes to UIMessageBoxManager, each reached through its
// accessor, chat lines to the chatting system, and the NPC dialog's text to the portrait system while it talks.
// The application object installs it for the life of its UI. Main thread.
#pragma once

#include "CAppGameMessageOutput.h"

class CAppClientMessageOutput : public CAppGameMessageOutput
{
public:
    // Chat lines go to the chatting system as lines of their kind.
    void AddChatLine(int32_t iChatKind, const char* pcText) override;
    void AddCenterMessage(const char* pcText) override;
    // The portrait system's talk (false without it).
    bool IsTalking() const override;
    void SetPortraitScript(const char* pcText) override;
    void ShowMessageBox(const char* pcTitle, const char* pcText, int32_t iKind, int32_t iPosition,
                        bool bModal) override;
};
