// CAppObjectHudServices: what the actors, their state flags and the input ask of the main HUD and the local player's
// status windows: the state flags, HP and mana figures, stun, camp, reflect pose and PvP mark the HUD keeps, the buff
// list the avatar keeps its buffs in, the avatar ship's HP and durability figures, the character status's stats and
// level, the rebirth menu, and what the local player's death resets. Every operation is pure: the client answers them
// with its HUD link (CAppClientObjectHudLinks), installed at start-up with the other object links; its start-up check
// names the topic when it is missing. While nothing is installed (the libraries' own tests, a tool)
// CAppObjectHudServicesAbsent answers: no HUD, the actor's own flags. Main thread.
#pragma once

#include <cstdint>

class CAppActorBuffList;

class CAppObjectHudServices
{
public:
    virtual ~CAppObjectHudServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectHudServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectHudServices* pkServices);
    static bool IsInstalled();

    // The main HUD's copy of the local player's state flags.
    virtual void SetHudStateFlags(uint32_t uiFlags) = 0;
    // What the local player's death resets: the walk toward a clicked point or the cursor, the armed skill and the
    // pending reserved object; the sinking of the avatar ship: the user ship control and the cursor.
    virtual void OnAvatarDied() = 0;
    virtual void OnAvatarShipSunk() = 0;
    // The rebirth menu (shown on the local player's death, hidden on revival).
    virtual void ShowRebirthMenu(bool bShow) = 0;
    // The main-actor HUD and the status windows of the local player: HP and mana, the character status's stats
    // refreshed, the avatar ship's HP and durability.
    virtual void HudSetHP(int32_t iHP, int32_t iMaxHP) = 0;
    virtual void HudSetMaxHP(int32_t iMaxHP) = 0;
    virtual void HudSetMP(int32_t iMP) = 0;
    virtual void HudSetMaxMP(int32_t iMaxMP) = 0;
    virtual void RefreshCharacterStatus() = 0;
    virtual int32_t GetShipStatusHP() = 0;
    virtual int32_t GetShipStatusDurability() = 0;
    virtual void SetShipStatusDurability(int32_t iValue, int32_t iSlot) = 0;
    // A character status stat of the local player (13 melee delay, 14 melee reach, 19 ranged delay, 20 ranged
    // reach, 30 run speed).
    virtual int32_t GetAvatarStat(int32_t iStat) = 0;
    // The local player's combat level (the character status).
    virtual int32_t GetPlayerCombatLevel() = 0;
    // The main-actor HUD's copies of the local avatar's stun flag, camp values and reflect pose; without a HUD the
    // actor's own flags answer.
    virtual void HudSetStunned(bool bStunned) = 0;
    virtual bool HudIsStunned(bool bOwn) = 0;
    virtual void HudSetCamp(int32_t iCode, int32_t iID) = 0;
    // The reflect pose of the land avatar and the PvP mark of the avatar ship are the HUD's one sea PvP flag.
    virtual void HudSetReflectPose(bool bOn) = 0;
    virtual bool HudGetReflectPose(bool bOwn) = 0;
    // The avatar ship's PvP mark set or cleared: true when the HUD took it (and shows the mark itself).
    virtual bool HudSetPvpMark(bool bOn) = 0;
    // The HUD's buff list, which the local player's avatar (land or ship) keeps its buffs and conditions in;
    // null: the avatar keeps its own.
    virtual CAppActorBuffList* GetAvatarBuffList() = 0;
};

// The stand-in while nothing is installed: no HUD (the actor's own flags answer), no status figures, the rebirth menu
// of the game accessors. Tests derive their HUD answers from it.
class CAppObjectHudServicesAbsent : public CAppObjectHudServices
{
public:
    void SetHudStateFlags(uint32_t) override {}
    void OnAvatarDied() override {}
    void OnAvatarShipSunk() override {}
    void ShowRebirthMenu(bool bShow) override;
    void HudSetHP(int32_t, int32_t) override {}
    void HudSetMaxHP(int32_t) override {}
    void HudSetMP(int32_t) override {}
    void HudSetMaxMP(int32_t) override {}
    void RefreshCharacterStatus() override {}
    int32_t GetShipStatusHP() override { return 0; }
    int32_t GetShipStatusDurability() override { return 0; }
    void SetShipStatusDurability(int32_t, int32_t) override {}
    int32_t GetAvatarStat(int32_t) override { return 0; }
    int32_t GetPlayerCombatLevel() override { return 0; }
    void HudSetStunned(bool) override {}
    bool HudIsStunned(bool bOwn) override { return bOwn; }
    void HudSetCamp(int32_t, int32_t) override {}
    void HudSetReflectPose(bool) override {}
    bool HudGetReflectPose(bool bOwn) override { return bOwn; }
    bool HudSetPvpMark(bool) override { return false; }
    CAppActorBuffList* GetAvatarBuffList() override { return nullptr; }
};
