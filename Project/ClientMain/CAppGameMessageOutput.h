// CAppGameMessageOutput: where the game message dispatcher sends a text: the chat window's system lines, the
// centre-screen system messages, the open NPC dialog and the message boxes. The systems that show them install an
// implementation; the default one drops every text, so messages dispatched before (or without) those systems
// are lost quietly rather than shown wrongly. Main thread.
#pragma once

#include <cstdint>

class CAppGameMessageOutput
{
public:
    virtual ~CAppGameMessageOutput() = default;

    // One chat line of the kind (11: system).
    virtual void AddChatLine(int32_t iChatKind, const char* pcText) {}
    virtual void AddCenterMessage(const char* pcText) {}
    // True while an NPC dialog is open.
    virtual bool IsTalking() const { return false; }
    // Replaces the open NPC dialog's text.
    virtual void SetPortraitScript(const char* pcText) {}
    virtual void ShowMessageBox(const char* pcTitle, const char* pcText, int32_t iKind, int32_t iPosition, bool bModal)
    {
    }
};
