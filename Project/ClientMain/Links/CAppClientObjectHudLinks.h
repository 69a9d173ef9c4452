// CAppClientObjectHudLinks: the client's answers to what the actors, their state flags and the input ask of the main
// HUD and the local player's status windows (CAppObjectHudServices): the main actor HUD's figures, flags and buff
// list, the character status window's stats and level, the ship status window's figures of the avatar ship, and the
// rebirth menu, the HUD's copy of the state flags and what the local player's death or sinking resets. Installed with
// the other object links at start-up
// (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectHudServices.h"

class CAppClientObjectHudLinks : public CAppObjectHudServices
{
public:
    // The avatar's land run speed (statistic 30).
    static constexpr int32_t LAND_RUN_SPEED = 400;
    // The local actor's HP and mana go to the main actor HUD (character window on land, ship window at sea); its
    // stun flag is the HUD's figure.
    void HudSetHP(int32_t iHP, int32_t iMaxHP) override;
    void HudSetMaxHP(int32_t iMaxHP) override;
    void HudSetMP(int32_t iMP) override;
    void HudSetMaxMP(int32_t iMaxMP) override;
    // Stat 30 (the run speed) is the land run speed until the character status window holds the stats; the
    // others (the attack delays 13 and 19, the reaches 14 and 20) are the character status window's (0 without it).
    int32_t GetAvatarStat(int32_t iStat) override;
    void HudSetStunned(bool bStunned) override;
    bool HudIsStunned(bool bOwn) override;
    // The avatar's camp values are kept by the HUD for the next avatar.
    void HudSetCamp(int32_t iCode, int32_t iID) override;
    // The avatar's reflect pose and the avatar ship's PvP mark are the HUD's PvP flag; the avatar's buffs live in
    // the HUD's list.
    void HudSetReflectPose(bool bOn) override;
    bool HudGetReflectPose(bool bOwn) override;
    bool HudSetPvpMark(bool bOn) override;
    CAppActorBuffList* GetAvatarBuffList() override;
    // The character status window's stat and resistance items again; its land level.
    void RefreshCharacterStatus() override;
    int32_t GetPlayerCombatLevel() override;
    // The game accessors' rebirth menu.
    void ShowRebirthMenu(bool bShow) override;
    // Not built yet.
    void SetHudStateFlags(uint32_t uiFlags) override;
    void OnAvatarDied() override;
    void OnAvatarShipSunk() override;
    int32_t GetShipStatusHP() override;
    int32_t GetShipStatusDurability() override;
    void SetShipStatusDurability(int32_t iValue, int32_t iSlot) override;
};
