// CAppClientInventoryMessageLinks: the client's answers to what the inventory asks about the player's messages, the
// event sounds and the string table's texts (CAppInventoryMessageServices): through the game message dispatcher, the
// string table and the event sounds. Installed with the other inventory links (CAppClientInventoryLinks). Main thread
// only.
#pragma once

#include "CAppInventoryMessageServices.h"

class CAppClientInventoryMessageLinks final : public CAppInventoryMessageServices
{
public:
    // The string table's entry of the key through the game message dispatcher, formatted with the arguments.
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    // The key's text in the screen's centre line.
    void ShowCenterMessage(const char* pcKey) override;
    void PlaySound(const char* pcName) override;
    // The string table's text of the key (the key itself when missing).
    std::string GetText(const char* pcKey) override;
};
