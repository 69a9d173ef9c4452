// CAppShipGameServices: what the ship family's handlers ask of the systems around the fleet: game messages and
// boxes, event sounds, the NPC dialog's text, the tutorial's ship and battle events, the main HUD, the crew window,
// the inventory's ship slots, the area name, the current map, the sea effects (repair, crash, shake, fog, attack
// buff), a player ship's battle mode and damage numbers. Every operation is pure: the client answers them with its
// link (CAppClientShipGameLinks), installed at start-up; its start-up check names the interface when it is missing.
// While nothing is installed (the network library's tests, a tool) CAppShipGameServicesAbsent answers. Main thread.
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

    // The installed implementation, or the absent stand-in; never null.
    static CAppShipGameServices* Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppShipGameServices* pkServices);
    static bool IsInstalled();

    // A game message of the string table by its key, formatted with the arguments.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // A box titled with the text of the title key showing the text of the text key.
    virtual void ShowMessageBox(const char* pcTitleKey, const char* pcTextKey) = 0;
    virtual void PlayEventSound(const char* pcName) = 0;
    // The NPC dialog: a text shown on a stage (-1 keeps the page), and its text replaced with a formatted one.
    virtual void ShowNpcText(const char* pcKey, std::int32_t iStage) = 0;
    virtual void SetNpcText(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // The tutorial's ship and battle events.
    virtual void OnTutorialShipEvent(std::int32_t iEvent) = 0;
    virtual void OnTutorialBattleEvent(std::int32_t iEvent) = 0;
    virtual void RefreshMainHud() = 0;
    // The crew window after a crew member was employed or dismissed.
    virtual void OnCrewEmployed() = 0;
    virtual void OnCrewDismissed() = 0;
    // The inventory's ship slot taken or emptied.
    virtual void SetInventoryShipSlot(std::int32_t iSlot) = 0;
    virtual void RemoveInventoryShipSlot(std::int32_t iSlot) = 0;
    // Area names arriving during the stage change wait for the next stage (leaving for the port).
    virtual void ResetAreaName() = 0;
    // The map table knows the current map.
    virtual bool IsCurrentMapKnown() = 0;
    // "shiprepair.nif" on the harbour's or dock's ship place or on the avatar ship, by world type.
    virtual void ShowRepairEffect(std::int32_t iWorldType) = 0;
    // "Ship_Crash_01.wav" at the object and, unless the flag is -1, "ES_Nhit001.nif" on it.
    virtual void ShowShipCrash(CAppObjectBase* pkObject, std::int32_t iEffectFlag) = 0;
    virtual void StartSeaShake(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiC) = 0;
    // A darkening fog fade of the value's length (closing in to far 3000 and near 1000), then the target cleared:
    // CloseInSeaFog.
    virtual void StartSeaFog(float fValue) = 0;
    // The fog manager's fade and the cleared target of StartSeaFog, which every answer shares.
    static void CloseInSeaFog(float fValue);
    // The main actor HUD's attack-all effect in front of the camera.
    virtual void ShowAttackBuffEffect() = 0;
    // A player ship's battle mode.
    virtual void SetShipBattleMode(CAppObjectBase* pkShip, std::uint8_t ucMode) = 0;
    // A damage number over the object.
    virtual void ShowDamageNumber(CAppObjectBase* pkObject, std::int32_t iAmount, std::int32_t iKind) = 0;
};

// The stand-in while nothing is installed: messages through the chat family's game-message output, boxes through
// the network message box, the area name reset, the current map known, the sea fog closed in, the attack buff effect
// and damage numbers shown; nothing else. Tests derive their answers from it.
class CAppShipGameServicesAbsent : public CAppShipGameServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowMessageBox(const char* pcTitleKey, const char* pcTextKey) override;
    void PlayEventSound(const char*) override {}
    void ShowNpcText(const char*, std::int32_t) override {}
    void SetNpcText(const char*, const std::vector<std::string>&) override {}
    void OnTutorialShipEvent(std::int32_t) override {}
    void OnTutorialBattleEvent(std::int32_t) override {}
    void RefreshMainHud() override {}
    void OnCrewEmployed() override {}
    void OnCrewDismissed() override {}
    void SetInventoryShipSlot(std::int32_t) override {}
    void RemoveInventoryShipSlot(std::int32_t) override {}
    void ResetAreaName() override;
    bool IsCurrentMapKnown() override { return true; }
    void ShowRepairEffect(std::int32_t) override {}
    void ShowShipCrash(CAppObjectBase*, std::int32_t) override {}
    void StartSeaShake(std::uint32_t, std::uint32_t, std::uint32_t) override {}
    void StartSeaFog(float fValue) override { CloseInSeaFog(fValue); }
    void ShowAttackBuffEffect() override;
    void SetShipBattleMode(CAppObjectBase*, std::uint8_t) override {}
    void ShowDamageNumber(CAppObjectBase* pkObject, std::int32_t iAmount, std::int32_t iKind) override;
};
