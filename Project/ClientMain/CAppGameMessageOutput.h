// CAppGameMessageOutput: where the game message dispatcher sends a text: the chat window's system lines, the
// centre-screen system messages, the open NPC dialog and the message boxes. Every operation is pure: the client
// answers them with its message output (CAppClientMessageOutput), installed for the life of its UI; until then the
// dispatcher drops every text, so messages dispatched before those systems exist are lost rather than shown
// wrongly. Tests derive from the neutral stand-in of the client's test support (CAppGameMessageOutputAbsent).
// Main thread.
#pragma once

#include <cstdint>

class CAppGameMessageOutput
{
public:
    virtual ~CAppGameMessageOutput() = default;

    // One chat line of the kind (11: system).
    virtual void AddChatLine(int32_t iChatKind, const char* pcText) = 0;
    virtual void AddCenterMessage(const char* pcText) = 0;
    // True while an NPC dialog is open.
    virtual bool IsTalking() const = 0;
    // Replaces the open NPC dialog's text.
    virtual void SetPortraitScript(const char* pcText) = 0;
    virtual void ShowMessageBox(const char* pcTitle, const char* pcText, int32_t iKind, int32_t iPosition,
                                bool bModal) = 0;
};
