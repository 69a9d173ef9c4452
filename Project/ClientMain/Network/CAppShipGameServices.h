// CAppShipGameServices: what the ship family's handlers ask of the systems around the fleet that this client
// builds elsewhere or not yet: game messages and boxes, event sounds, the NPC dialog's text, the tutorial's ship
// and battle events, the main HUD, the crew window, the inventory's ship slots, the sea effects (repair, crash,
// shake, fog, attack buff) and a player ship's battle mode. The default sends messages to the chat family's
// game-message output and boxes through the network message box; the rest does nothing until its system installs
// an implementation. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppObjectBase;

class CAppShipGameServices
{
public:
    // How far the sea fog closes in.
    static constexpr float SEA_FOG_FAR = 3000.0f;
    static constexpr float SEA_FOG_NEAR = 1000.0f;

    virtual ~CAppShipGameServices() = default;

    // The installed implementation, or the default.
    static CAppShipGameServices* Get();
    // Installs one (null restores the default); the caller keeps ownership.
    static void Set(CAppShipGameServices* pkServices);

    // A game message of the string table by its key, formatted with the arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs);
    // A box titled with the text of the title key showing the text of the text key.
    virtual void ShowMessageBox(const char* pcTitleKey, const char* pcTextKey);
    virtual void PlayEventSound(const char* pcName) {}
    // The NPC dialog: a text shown on a stage (-1 keeps the page), and its text replaced with a formatted one.
    virtual void ShowNpcText(const char* pcKey, std::int32_t iStage) {}
    virtual void SetNpcText(const char* pcKey, const std::vector<std::string>& kArgs) {}
    virtual void OnTutorialShipEvent(std::int32_t iEvent) {}
    virtual void OnTutorialBattleEvent(std::int32_t iEvent) {}
    virtual void RefreshMainHud() {}
    virtual void OnCrewEmployed() {}
    virtual void OnCrewDismissed() {}
    virtual void SetInventoryShipSlot(std::int32_t iSlot) {}
    virtual void RemoveInventoryShipSlot(std::int32_t iSlot) {}
    // Area names arriving during the stage change wait for the next stage (leaving for the port).
    virtual void ResetAreaName();
    // The map table knows the current map.
    virtual bool IsCurrentMapKnown() { return true; }
    // "shiprepair.nif" on the harbour's or dock's ship place or on the avatar ship, by world type.
    virtual void ShowRepairEffect(std::int32_t iWorldType) {}
    // "Ship_Crash_01.wav" at the object and, unless the flag is -1, "ES_Nhit001.nif" on it.
    virtual void ShowShipCrash(CAppObjectBase* pkObject, std::int32_t iEffectFlag) {}
    virtual void StartSeaShake(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC) {}
    // A darkening fog fade of the value's length (closing in to far 3000 and near 1000), then the target cleared.
    virtual void StartSeaFog(float fValue);
    // The main actor HUD's attack-all effect in front of the camera.
    virtual void ShowAttackBuffEffect();
    virtual void SetShipBattleMode(CAppObjectBase* pkShip, std::uint8_t ucMode) {}
    // A damage number over the object.
    virtual void ShowDamageNumber(CAppObjectBase* pkObject, std::int32_t iAmount, std::int32_t iKind);
};
