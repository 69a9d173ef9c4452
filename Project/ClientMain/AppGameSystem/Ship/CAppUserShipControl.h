// CAppUserShipControl: the control of the local player's ship at sea. It turns the assigned keys into turn,
// throttle and brake states of the avatar ship and camera steps and zooms, fires the current battle mode's attacks
// (at most every 0.5 s), steers the ship towards a clicked sea point (showing the steering fan), enters the port
// on a click on its entrance, sets the cursor by what lies under it (port entrance 6, loot 3, lootable 10) and
// highlights hovered actors, opens loot and NPC talk on a right click, shows the weapon casting bar in battle and
// requests battle-mode changes from the server (0.5 s apart while unanswered). The ocean system embeds it; the
// mode objects and the fan are owned here. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "NiRefPtr.h"
#include "NiVector3.h"
#include "windef.h"

class CAppAvatarShip;
class CAppDataItem;
class CAppObjectBase;
class CAppShipBattleMode;
class CAppSteeringFan;
class NiNode;

class CAppUserShipControl
{
public:
    // The thirteen key-map entries the control uses, in field order, and their entry numbers in the key map.
    enum KeySlot : int32_t
    {
        KEY_FORWARD,
        KEY_BACKWARD,
        KEY_LEFT_TURN,
        KEY_RIGHT_TURN,
        KEY_LEFT_STEP,
        KEY_RIGHT_STEP,
        KEY_BRAKE,
        KEY_FRONT_ATTACK,
        KEY_LEFT_ATTACK,
        KEY_RIGHT_ATTACK,
        KEY_BACK_ATTACK,
        KEY_ZOOM_IN,
        KEY_ZOOM_OUT,
        KEY_COUNT
    };
    static constexpr float ATTACK_REPEAT = 0.5f;
    static constexpr float CLICK_INTERVAL = 1.0f;
    static constexpr float MODE_REQUEST_INTERVAL = 0.5f;
    static constexpr uint32_t MODE_LOCK_FLAG = 0x40;
    static constexpr float LOOT_DISTANCE = 3000.0f;
    static constexpr float TALK_DISTANCE = 4000.0f;
    // A right button released this far from where it went down is a drag.
    static constexpr float DRAG_DISTANCE = 100.0f;
    static constexpr float STEP_YAW = 30.0f;
    enum Cursor : int32_t
    {
        CURSOR_LOOT = 3,
        CURSOR_PORT = 6,
        CURSOR_LOOTABLE = 10
    };

    // The key name of a key-map entry (the key map installs it; without one the default names are used).
    using KeyNameSource = const char* (*)(uint32_t uiEntry);
    static void SetKeyNameSource(KeyNameSource pfnSource) { ms_pfnKeyNames = pfnSource; }
    // The sea point under the cursor; false when nothing is hit (the scene installs it).
    using SeaPickFunction = bool (*)(NiVector3& kPoint);
    static void SetSeaPickFunction(SeaPickFunction pfnPick) { ms_pfnSeaPick = pfnPick; }
    static bool PickSea(NiVector3& kPoint) { return ms_pfnSeaPick && ms_pfnSeaPick(kPoint); }
    // The ocean control's mode root; without one the current scene's control-interface group (node 16) becomes
    // it. Null when neither exists.
    static NiNode* EnsureModeRoot();
    static const char* GetDefaultKeyName(int32_t iSlot);
    static uint32_t GetKeyMapEntry(int32_t iSlot);

    CAppUserShipControl();
    virtual ~CAppUserShipControl();
    CAppUserShipControl(const CAppUserShipControl&) = delete;
    CAppUserShipControl& operator=(const CAppUserShipControl&) = delete;

    void SetShip(CAppAvatarShip* pkShip) { m_pkShip = pkShip; }
    CAppAvatarShip* GetShip() const { return m_pkShip; }
    void SetModeRoot(NiNode* pkRoot);
    NiNode* GetModeRoot() const { return m_spModeRoot; }
    CAppShipBattleMode* GetCurrentMode() const { return m_pkCurrentMode; }
    CAppShipBattleMode* GetGeneralMode() const { return m_upGeneralMode.get(); }
    CAppShipBattleMode* GetWeaponMode() const { return m_upWeaponMode.get(); }
    // Builds the general mode once (true when it exists afterwards): in stage state 5 a range of 5000, otherwise
    // the cannon range and hit radius the ship services report for the fitted guns (false without guns).
    bool CreateGeneralMode(CAppAvatarShip* pkShip);
    // Builds the special-weapon mode once (true when it exists afterwards) from the first letter of the ship
    // body's class text (G, H, A, M, R; as is, so lower case makes none); without a special weapon fitted the
    // message "SHIP_CWEAPON_NOT_EQUIPED" and false.
    bool CreateWeaponMode(CAppAvatarShip* pkShip);
    // Installs a mode object (the control owns it).
    void SetGeneralMode(std::unique_ptr<CAppShipBattleMode> upMode);
    void SetWeaponMode(std::unique_ptr<CAppShipBattleMode> upMode, int32_t iWeaponType);
    int32_t GetBattleMode() const { return m_iBattleMode; }
    // The weapon type (1-5) of the weapon mode, 0 without one.
    int32_t GetWeaponType() const { return m_iWeaponType; }
    int32_t GetRequestedMode() const { return m_iRequestedMode; }
    bool IsBrakeHeld() const { return m_bBrake; }
    CAppSteeringFan* GetSteeringFan() const { return m_upFan.get(); }
    uint32_t GetKey(int32_t iSlot) const { return iSlot >= 0 && iSlot < KEY_COUNT ? m_auiKeys[iSlot] : 0; }

    // Reads the thirteen keys from the key names.
    void LoadKeys();
    virtual void Update(float fTime, float fDeltaTime);
    bool OnMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    virtual bool OnLButtonDown();
    // Keeps the point under the cursor; the release compares with it.
    bool OnRButtonDown();
    // A click (not a drag) on a lootable object opens its loot within 3000 (everything at once with Ctrl or the
    // automatic acquisition), on another object selects it and talks to an NPC within 4000 that is not hostile.
    // False without an object under the cursor or for a drag.
    bool OnRButtonUp();
    // The weapon casting bar "UID_SHIPWEAPON_CASTINGBAR", when the layout has it.
    void ShowCastingBar(bool bShow);
    void ToggleShipMode();
    void ToggleBattleMode();
    // Applies a battle mode the server (or the sea tutorial) put in force: 0 navigation, 1 general, 2 weapon.
    void SetBattleMode(int32_t iMode);
    // The server's cooldown record for the current battle mode; false without one or for a short record.
    bool StartCooldown(const uint8_t* pucRecord, size_t uiSize);
    void StopSteering();
    void HideSteeringFan();
    // The controlled ship was given an object to follow: the click steer ends (its fan goes) so the ship's own
    // update sails after the object. Nothing without a ship or while it follows nothing.
    void UpdateFollow();
    // Leaving the sea: out of battle mode, fan deleted, request cleared, mode root released.
    void Reset();
    // Deletes the fan and the mode objects.
    void Release();

    // The attack-key repeat timer shared by the whole program (tests start it from a known value).
    static void SetAttackRepeatTimer(float fSeconds) { ms_fAttackTimer = fSeconds; }

private:
    void RequestBattleMode(int32_t iMode);
    NiNode* FindModeRoot();
    // The cursor and highlight of what lies under the cursor (frame steps after the battle mode).
    void UpdateHover();
    // The object's distance to the ship's position (heights left out when horizontal); huge without nodes.
    float DistanceToShip(const CAppObjectBase* pkObject, bool bHorizontal) const;
    bool IsKeyHeld(int32_t iSlot) const;
    static bool HasKeyboardFocus();
    static bool IsEditBoxFocused();
    // The mouse lies on a form of the UI.
    static bool IsCursorOverUI();
    static float Now();

    CAppAvatarShip* m_pkShip = nullptr;
    CAppShipBattleMode* m_pkCurrentMode = nullptr;
    std::unique_ptr<CAppShipBattleMode> m_upWeaponMode;
    std::unique_ptr<CAppShipBattleMode> m_upGeneralMode;
    float m_fLastClick;
    float m_fLastRequest = -1000.0f;
    bool m_bBrake = false;
    int32_t m_iBattleMode = 0;
    int32_t m_iRequestedMode = 0;
    NiRefPtr<NiNode> m_spModeRoot;
    std::unique_ptr<CAppSteeringFan> m_upFan;
    CAppDataItem* m_pkProgress = nullptr;
    CAppDataItem* m_pkWeaponType = nullptr;
    int32_t m_iWeaponType = 0;
    uint32_t m_auiKeys[KEY_COUNT] = {};
    NiVector3 m_kRightDown = NiVector3(0.0f, 0.0f, 0.0f);

    static inline KeyNameSource ms_pfnKeyNames = nullptr;
    static inline SeaPickFunction ms_pfnSeaPick = nullptr;
    static inline float ms_fAttackTimer = ATTACK_REPEAT;
};
