// CAppGameMessageOutputAbsent: the game message output of tests that check only some of the texts: no NPC dialog
// is open and every text is dropped; tests derive from it and record what they check.
#pragma once

#include "CAppGameMessageOutput.h"

class CAppGameMessageOutputAbsent : public CAppGameMessageOutput
{
public:
    void AddChatLine(int32_t, const char*) override {}
    void AddCenterMessage(const char*) override {}
    bool IsTalking() const override { return false; }
    void SetPortraitScript(const char*) override {}
    void ShowMessageBox(const char*, const char*, int32_t, int32_t, bool) override {}
};
