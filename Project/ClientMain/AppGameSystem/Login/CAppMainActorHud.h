// CAppMainActorHud: the local player's head-up data that outlives the avatar object: the map the character is on
// (without the "map_" prefix), the saved position and heading the avatar is placed at when a world is entered,
// and the target camera's offset. The character data download fills it; the world stages' loading states build
// the land avatar from it. It is also the model of the HUD's own-character elements: the buff and debuff rows
// ("DID_AVATAR_BUFICONARRAY", "DID_AVATAR_DEBUFICONARRAY", 16 icons each, with their time texts), the stun figure
// and the sea PvP mark it keeps for the next avatar, the class portraits of the character and ship views, the HP
// and mana routing to the character window (land) or the ship window (sea), the hat and cloak visibility
// requests and the developer move-speed value "DID_MAINACTORMOVESPEED".
//
// Static state, main thread only. The avatar it creates is owned by the object registry's user (the world stage
// clears it through ReleaseAvatar when the world is left). Missing forms, controls and records are skipped.
#pragma once

#include <cstdint>
#include <string>

#include "NiVector3.h"

class CAppActorBuffList;
class CAppAvatarActor;
class CAppAvatarShip;
class CAppObjectBase;

class CAppMainActorHud
{
public:
    // The character's map code as the download sends it ("tn1"), without "map_".
    static void SetMapName(const char* pcName);
    static const char* GetMapName();
    // Where the avatar is placed on the next map: the map's code becomes the character's, with the position and
    // the heading (radians).
    static void SetWarpTarget(const char* pcMapCode, const NiVector3& kPosition, float fHeading)
    {
        SetMapName(pcMapCode);
        SetSavedPosition(kPosition);
        SetSavedHeading(fHeading);
    }
    static void SetSavedPosition(const NiVector3& kPosition) { ms_kSavedPosition = kPosition; }
    static const NiVector3& GetSavedPosition() { return ms_kSavedPosition; }
    // Radians.
    static void SetSavedHeading(float fHeading) { ms_fSavedHeading = fHeading; }
    static float GetSavedHeading() { return ms_fSavedHeading; }
    static void SetTargetOffset(const NiVector3& kOffset) { ms_kTargetOffset = kOffset; }
    static const NiVector3& GetTargetOffset() { return ms_kTargetOffset; }
    static void SetAvatarID(std::uint32_t uiID) { ms_uiAvatarID = uiID; }
    // Set when the server reports the avatar ready on the map (position family 171); cleared by Reset.
    static void SetAvatarReady(bool bReady) { ms_bAvatarReady = bReady; }
    static bool IsAvatarReady() { return ms_bAvatarReady; }
    static std::uint32_t GetAvatarID() { return ms_uiAvatarID; }

    // Builds the land avatar under the character's id at the saved position and heading, registers it and makes
    // it the avatar; the existing avatar when there is one already. Null when allocation fails.
    static CAppAvatarActor* CreateLandAvatar();
    // The item record of the hull the avatar ship is built with (the current ship; 1 until one is chosen).
    static void SetShipRecord(std::uint16_t usRecord) { ms_usShipRecord = usRecord; }
    static std::uint16_t GetShipRecord() { return ms_usShipRecord; }
    // Builds the avatar ship under the character's id at the saved position and heading with the ship model
    // cache's hull of the ship record, registers it and makes it the avatar (a land avatar this class built is
    // released first); the existing avatar ship when there is one. A hull that cannot be loaded leaves the ship
    // without a model (logged). Null when allocation fails.
    static CAppAvatarShip* CreateAvatarShip();
    // The sea tutorial's ship: the avatar ship built as CreateAvatarShip does, of the tutorial's hull record
    // (record 1, the generated hull of the demo data); the ship record of the character's own ship is kept for later.
    static CAppAvatarShip* CreateTutorialShip();
    static constexpr std::uint16_t TUTORIAL_SHIP_RECORD = 1;
    // The avatar (if it is a land avatar) takes the saved position and heading.
    static void PlaceAvatar();
    // Unregisters and deletes the land avatar and the avatar ship this class created (the world is left);
    // nothing without them. The buff list stays (its records lose their effects and their owner); both icon rows
    // are emptied in every case.
    static void ReleaseAvatar();
    // Back to the lobby: the stun figure and the PvP flag are cleared, the kept value is forgotten, the avatar is
    // released and the player's object id becomes -1. The buff list stays until ClearBuffList.
    static void ReleaseMainActor();
    // The avatar loses its movement agent before a map is loaded under it.
    static void ReleaseAvatarAgent();
    // Everything back to the start-up values (the avatar is released first).
    static void Reset();

    // The buff rows' remaining times: at most BUFF_SLOTS per row.
    static constexpr std::uint32_t BUFF_SLOTS = 16;
    static constexpr float BUFF_WARNING_SECONDS = 10.0f;
    // Below 1 s the empty text; else the whole seconds, minutes, hours or days with the string table's "SECOND",
    // "MINUTE", "HOUR" or "DAY".
    static std::string FormatRemainingTime(float fSeconds);
    // The k-th timed entry of each row writes "DID_AVATAR_LEFTBUFTIME<k>" ("DID_AVATAR_LEFTDEBUFTIME<k>"), white, or
    // red at 10 seconds and less; permanent entries (negative times) take no slot, the slots after the last entry
    // are emptied. A text is formatted again only when its whole second or its colour changes.
    static void UpdateBuffTimeTexts(const float* pfBuffs, std::uint32_t uiBuffs, const float* pfDebuffs,
                                    std::uint32_t uiDebuffs);
    // The 32 time texts empty; their data items are looked up again (call it when the data registries were made
    // again).
    static void ClearBuffTimeTexts();
    // Per frame of the world: the buff list's timers advance to the time, then the avatar's character (or, at sea,
    // ship) buff and debuff groups go through UpdateBuffTimeTexts.
    static void UpdateAvatarBuffTimes(bool bSea, float fTime);

    // The local player's buff list. It lives here, not in the avatar: the land avatar and the avatar ship both keep
    // their buffs in it, so the buffs survive the swap between them and the world loads; the current avatar owns
    // its records (their effects sit on its model).
    static CAppActorBuffList& GetEffectSet();
    // Every entry of every group deleted (the login stage, the log-out, Reset).
    static void ClearBuffList();
    // Buffs of the local player: AddBuff puts the entry into the list (nothing without the skill's effect record;
    // kept without an avatar until one is created) and shows the icon rows again; a permanent buff switches its
    // skill on in the skill window. RemoveBuff takes every entry of the id away.
    static void AddBuff(std::int32_t iBuffID, std::uint16_t usIndex, std::int32_t iActType, float fSeconds,
                        std::uint8_t ucExtra, std::int32_t iCaster);
    static void RemoveBuff(std::int32_t iBuffID);
    // A skill state of the local player: an entry of the land or sea skill-state group (by the act type's world),
    // without icons; nothing without the action's record or its state. Remove: false when none was held.
    static void AddSkillStateEntry(std::int32_t iActType, std::uint16_t usIndex);
    static bool RemoveSkillStateEntry(std::int32_t iActType, std::uint16_t usIndex);
    // Both icon rows emptied, then filled from the avatar's character groups (land avatar) or ship groups (ship),
    // at most BUFF_SLOTS each in list order; a second buff of one skill keeps the first one's slot.
    static void RefreshBuffIcons();
    // Both icon rows and the 32 time texts empty.
    static void ClearBuffDisplays();

    // The stun figure: kept for the next avatar, shown on the current one.
    static void SetFigure(bool bOn);
    static bool IsFigure() { return ms_bFigure; }
    // The sea PvP mark ("pvp_se_sur.nif" on the avatar ship, once), kept for the next ship. The land avatar's
    // reflect pose and the avatar ship's own mark setter (its state flags at model time) set it.
    static void SetPvp(bool bOn);
    static bool IsPvp() { return ms_bPvp; }

    // The local player's server values while the avatar may not exist: the value of the parameter family's
    // subtype 180 and the camp code and id of the war family's subtype 1. Each is given to the avatar when it
    // exists and to every avatar created later.
    static void SetPendingValue(std::int32_t iValue) { ms_iPendingValue = iValue; }
    static std::int32_t GetPendingValue() { return ms_iPendingValue; }
    static void SetPendingWarState(std::int32_t iCampCode, std::int32_t iCampID);
    // The copy of the local player's state flags, stored with every change the server makes to them; an avatar
    // created while the copy holds the dead bit is made dead (they survive the swap between land and sea). Cleared
    // by ReleaseMainActor and Reset.
    static void SetStateFlags(std::uint32_t uiFlags) { ms_uiStateFlags = uiFlags; }
    static std::uint32_t GetStateFlags() { return ms_uiStateFlags; }
    static std::int32_t GetPendingCampCode() { return ms_aiPendingWarState[0]; }
    static std::int32_t GetPendingCampID() { return ms_aiPendingWarState[1]; }

    // "buff_allatk.nif" 100 units in front of the current camera (the ship family's attack-all message).
    static bool ShowAllAttackEffect();

    // The class portrait in "AVATARFACE" of "UID_CHARINFOVIEW" (land) or "SHIPFACE" of "UID_SHIPINFOVIEW":
    // "<folder><N>\\<N>_<L>.png" (N the character resource's model name, L the class letter; without "_<L>" for
    // '#'). False when the control, the records or the file are missing (the portrait stays as it was).
    static bool ShowLandPortrait();
    static bool ShowShipPortrait();
    // The same class portrait in "AVATARFACE" of the character information form "UID_CHARINFOACTIONFAMEVIEW".
    static bool ShowInfoFormPortrait();
    static std::string BuildPortraitFile(const char* pcFolder, const char* pcModel, char cClassLetter);

    // The local actor's HP and mana: on land to the character window, at sea to the ship window's durability
    // and energy of the selected ship.
    static void OnHPChanged(std::int32_t iHP);
    static void OnMaxHPChanged(std::int32_t iMax);
    static void OnMPChanged(std::int32_t iMP);
    static void OnMaxMPChanged(std::int32_t iMax);

    // Where the HUD's requests go (the protocol managers by default; null restores them).
    using Sender = bool (*)(std::uint8_t ucFamily, std::uint8_t ucSubtype, const void* pvPayload,
                            std::uint16_t usLength);
    static void SetSender(Sender pfnSender);
    // Family 16 subtype 20 twice (i32 avatar id, i32 equipment slot, u8 shown): slot 0 with the hat option, then
    // slot 11 with the cloak option. False when a send failed.
    static bool SendEquipVisibility();

    // "DID_MAINACTORMOVESPEED" (1 to 10000, step 10, 460 at first) with its observer and the developer groups;
    // made once per data registry.
    static void BindDataItems();
    // The move-speed observer's work: the avatar ship in the developer ship-test state takes the value as its
    // speed (and reports it). False when nothing took it.
    static bool ApplyMoveSpeed();

private:
    static std::string ms_kMapName;
    static NiVector3 ms_kSavedPosition;
    static float ms_fSavedHeading;
    static NiVector3 ms_kTargetOffset;
    static std::uint32_t ms_uiAvatarID;
    static std::uint16_t ms_usShipRecord;
    static bool ms_bAvatarReady;
    static bool ms_bFigure;
    static bool ms_bPvp;
    static std::int32_t ms_iPendingValue;
    static std::int32_t ms_aiPendingWarState[2];
    static std::uint32_t ms_uiStateFlags;
    // A new avatar takes the kept flags: through the death step when they hold the dead bit.
    static void ApplyKeptStateFlags(CAppObjectBase* pkAvatar);
};
