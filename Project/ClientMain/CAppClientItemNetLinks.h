// CAppClientItemNetLinks: the client's answers to what the parameter, item, ground item, item use and item link
// families ask (CAppItemNetServices): their game messages go through the game message dispatcher, their chat
// system lines into the chatting system, their event sounds to the event sound player, a successful job change to the
// job change system. The inventory, the windows and the pet system those families also feed are not built yet, so those
// questions keep the neutral answers. Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetLinks : public CAppItemNetServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowSystemLine(const char* pcKey, bool bSecondFlag) override;
    void PlayEventSound(const char* pcName) override;
    void OnJobChanged(std::uint32_t uiNewClass) override;
    // The take answer (entry id, corpse id) reaches the looting system.
    void ShowLoot(std::uint32_t uiEntryID, std::uint32_t uiObjectID) override;
};
