// CAppClientItemUseMessageLinks: the client's answers to what the item use asks of the player's messages: the game
// message dispatcher's lines, the centre line, OK boxes, sounds, the string table's texts and the keyword filter
// (CAppItemUseMessageServices): the game message dispatcher, the centre-message manager, the message boxes, the
// event sounds, the string table and the keyword filter. Installed with the other item-use links
// (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUseMessageServices.h"

class CAppClientItemUseMessageLinks : public CAppItemUseMessageServices
{
public:
    void ShowMessage(const char* pcKey, const char* pcArgument) override;
    void ShowCenterMessage(const char* pcKey) override;
    void ShowBox(const char* pcKey, const char* pcCaption) override;
    void PlaySound(const char* pcName) override;
    std::string GetText(const char* pcKey) override;
    bool IsFilteredText(const std::string& kText) override;
};
