// CAppMainActorHud: the local player's head-up data that outlives the avatar object: the map the character is on
// (without the "map_" prefix), the saved position and heading the avatar is placed at when a world is entered,
// and the target camera's offset. The character data download fills it; the world stages' loading states build
// the land avatar from it.
//
// Static state, main thread only. The avatar it creates is owned by the object registry's user (the world stage
// clears it through ReleaseAvatar when the world is left).
#pragma once

#include <cstdint>
#include <string>

#include "NiVector3.h"

class CAppAvatarActor;
class CAppAvatarShip;

class CAppMainActorHud
{
public:
    // The character's map code as the download sends it ("tn1"), without "map_".
    static void SetMapName(const char* pcName);
    static const char* GetMapName();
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
    // The avatar (if it is a land avatar) takes the saved position and heading.
    static void PlaceAvatar();
    // Unregisters and deletes the land avatar and the avatar ship this class created (the world is left);
    // nothing without them.
    static void ReleaseAvatar();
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
    // The avatar's character (or, at sea, ship) buff and debuff groups through UpdateBuffTimeTexts.
    static void UpdateAvatarBuffTimes(bool bSea);

private:
    static std::string ms_kMapName;
    static NiVector3 ms_kSavedPosition;
    static float ms_fSavedHeading;
    static NiVector3 ms_kTargetOffset;
    static std::uint32_t ms_uiAvatarID;
    static std::uint16_t ms_usShipRecord;
    static bool ms_bAvatarReady;
};
