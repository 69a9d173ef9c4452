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
    // The parameter family's skill messages reach the skill window.
    void SkillWindowEvent(std::int32_t iSubtype, std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC,
                          const char* pcBlock, std::uint32_t uiBlockSize) override;
    // The select and release answers and name changes reach the target panel.
    void SetPanelTarget(std::uint32_t uiObjectID, std::uint32_t uiLevel) override;
    void ClearPanelTarget() override;
    void ConfirmPanelTarget() override;
    std::uint32_t GetPanelTargetID() override;
    void ShowPanelTargetName(const char* pcName) override;
};
