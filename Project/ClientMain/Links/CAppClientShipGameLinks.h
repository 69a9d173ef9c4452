// CAppClientShipGameLinks: the client's answers to what the ship family's handlers ask of the systems around the
// fleet (CAppShipGameServices): game messages through the chat family's output, boxes through the network message
// box, event sounds, the tutorial's ship and battle events, the area name, the map table's current map, the main
// actor HUD's attack buff effect and damage numbers, the NPC dialog's texts, the sea effects (the repair and crash
// effects through the effect manager, the sea shake through the target camera) and a ship's battle mode. The main
// HUD's refresh, the crew window and the inventory's ship slots are not built yet: they answer through their named
// stand-ins (CAppUnansweredServices). Installed with the ship links at start-up. Main thread.
#pragma once

#include "CAppShipGameServices.h"

class CAppClientShipGameLinks : public CAppShipGameServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowMessageBox(const char* pcTitleKey, const char* pcTextKey) override;
    // The event sound settings' 2D sound.
    void PlayEventSound(const char* pcName) override;
    void OnTutorialShipEvent(std::int32_t iEvent) override;
    void OnTutorialBattleEvent(std::int32_t iEvent) override;
    void ResetAreaName() override;
    bool IsCurrentMapKnown() override;
    void ShowAttackBuffEffect() override;
    void ShowDamageNumber(CAppObjectBase* pkObject, std::int32_t iAmount, std::int32_t iKind) override;
    // Not built yet.
    void ShowNpcText(const char* pcKey, std::int32_t iStage) override;
    void SetNpcText(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void RefreshMainHud() override;
    void OnCrewEmployed() override;
    void OnCrewDismissed() override;
    void SetInventoryShipSlot(std::int32_t iSlot) override;
    void RemoveInventoryShipSlot(std::int32_t iSlot) override;
    void ShowRepairEffect(std::int32_t iWorldType) override;
    void ShowShipCrash(CAppObjectBase* pkObject, std::int32_t iEffectFlag) override;
    void StartSeaShake(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC) override;
    void StartSeaFog(float fValue) override;
    void SetShipBattleMode(CAppObjectBase* pkShip, std::uint8_t ucMode) override;
};
