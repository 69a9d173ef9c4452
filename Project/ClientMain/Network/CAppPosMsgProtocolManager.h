// CAppPosMsgProtocolManager: family 5, positions and world objects: the map-in placement of the player's own
// character (5), the map-ready report (160) with its ready flag, and the other objects' appearance (10), removal
// (40) and walks (80), which become object commands posted to the loader threads' low lane, position results
// (62, 161), objects' state flags (50), the own character's warp (70), stops (93), the dock entry (102, 103), the
// echo (253 answered by 254), the target-position request (100), the drops (23) for the looting system and the area
// entries (172) for the area-name message, other ships' courses (81), the avatar ship's placement (76),
// server stops (89), the looks of players, ships, ground items, NPCs, guards and pets (19-31) as object commands,
// other players' keyboard steps (79), pooled actors' places (90), the tutorial position (115), the avatar's ready
// report (171), the map's three marker lists (173-175), the save-point answer (181) and objects' value words (190); the
// sea move requests (75, 77) and the dock request (101). Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class NiVector3;

class CAppPosMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 5;

    CAppPosMsgProtocolManager();
    // The manager of the client's network manager, or null.
    static CAppPosMsgProtocolManager* Get();

    // (5, 160), one byte: the ready flag as it was before the call; the flag then becomes 1.
    bool SendMapReady();
    void SetMapReadyFlag(std::uint8_t ucFlag) { m_ucMapReady = ucFlag; }
    std::uint8_t GetMapReadyFlag() const { return m_ucMapReady; }
    // The client waits for its map again (a jump on the same map): the waiting mark is set and (5, 160) sent.
    void MarkWaiting() { m_bWaiting = true; }
    bool IsWaiting() const { return m_bWaiting; }
    bool SendStateByte();

    // (5, 75): u32 value (the destination heading's float bits), the current position, the destination; 28 bytes.
    // The tick of the send is kept.
    bool SendSeaMoveRequest(std::uint32_t uiValue, const NiVector3& kFrom, const NiVector3& kTo);
    std::uint32_t GetSeaMoveTick() const { return m_uiSeaMoveTick; }
    // (5, 77) and (5, 101): one filler byte each.
    bool SendSeaMoveStop();
    bool SendDockEnter();
    // (5, 8): one byte, 1 to sit down and 0 to stand up.
    bool SendSitState(std::uint8_t ucValue);
    // (5, 170): follow an object, named by its second id and server id (8 bytes).
    bool SendFollowRequest(std::uint32_t uiSecondID, std::uint32_t uiServerID);
    // (5, 100): from the town into the dock through the dock's keeper, named by its second id and object id.
    bool SendTownToDock(std::int32_t iSecondID, std::int32_t iObjectID);

    // (5, 5): u32 value, u32 own object id at 4, position at 8, u16 heading at 20, u32 value at 22. The own id and
    // the placement go to the main-actor HUD; the land avatar is built there when none exists yet, else moved.
    static bool RecvMapIn(const char* pMsg, std::uint32_t uiLength);

    // (5, 10): the creation record (type at 4, record at 5, id at 7, second id at 11, value at 15, x and y at 19
    // and 23, heading at 31, ...). Types 6 and 7 and the own id create nothing; the height is the scene's ground
    // under (x, y), or 0 where there is none. Posts a CmdCreateObject.
    static bool RecvCreateObject(const char* pMsg, std::uint32_t uiLength);
    // (5, 40): u32 id, u32 value; posts a CmdRemoveObject.
    static bool RecvRemoveObject(const char* pMsg, std::uint32_t uiLength);
    // (5, 80): u32 id, three u32, the destination at 16, u32 at 28, u8 at 32. Another object's walk posts a
    // CmdMoveActor; the own character's moves are its movement's own.
    static bool RecvMoveActor(const char* pMsg, std::uint32_t uiLength);
    // (5, 62) and (5, 161): true for a result of 0, false otherwise.
    static bool RecvPosResult(const char* pMsg, std::uint32_t uiLength);
    // (5, 78): always false.
    static bool RecvRefused(const char* pMsg, std::uint32_t uiLength);
    // (5, 253): the u32 goes back as (5, 254); the send's result.
    static bool RecvEcho(const char* pMsg, std::uint32_t uiLength);
    bool SendEcho(std::uint32_t uiValue);
    // (5, 50): u32 id, u32 state flags. The object (the own id: the avatar) takes the flags as a plain state
    // change, unless they carry death (bit 1), which the act family brings.
    static bool RecvObjectState(const char* pMsg, std::uint32_t uiLength);
    // (5, 70): u32 flag, position at 4. Without an avatar false; a zero flag changes nothing; otherwise the
    // reserved target and the click marker go and the avatar stands at the position at once.
    static bool RecvWarpAvatar(const char* pMsg, std::uint32_t uiLength);
    // (5, 23): a dropped entry (33 bytes) for the looting system; a dead holder takes it at once.
    static bool RecvDropAnnounced(const char* pMsg, std::uint32_t uiLength);
    // (5, 21): a dropped item's look, posted as CmdRecvDropItemVisualInfo.
    static bool RecvDropItemVisualInfo(const char* pMsg, std::uint32_t uiLength);
    // (5, 172): u8 discovery flag, u8 area type, area code (at most 12 bytes). A discovered area joins the
    // explored areas (an unknown one ends the handler with false); the area-name message shows the area for
    // five seconds, or queues it during a map change.
    static bool RecvAreaEntered(const char* pMsg, std::uint32_t uiLength);
    // (5, 93): u32 id, u32. The actor stops where it stands.
    static bool RecvStopActor(const char* pMsg, std::uint32_t uiLength);
    // (5, 100): the target's two values; nothing is sent (false) when either is -1.
    bool SendTargetPosition(std::int32_t iValue1, std::int32_t iValue2);
    // (5, 110): the portal request: i32, u16, u8 (7 bytes).
    bool SendUsePortal(std::int32_t iFirst, std::uint16_t usSecond, std::uint8_t ucThird);
    // (5, 180): the save-point request: the NPC's second id, its server object id, then the area text in 10 bytes
    // (cut to 9 characters, NUL-terminated; null counts as empty).
    bool SendSavePoint(std::int32_t iNpcSecondID, std::int32_t iNpcObjectID, const char* pcAreaText);
    // (5, 102): u32 flag. A non-zero flag leaves the town's idle state for its exit state, which then changes to
    // the dock stage on "map_dock" with entry mode 2; false outside the town's idle state or on an unknown map.
    static bool RecvDockEnter(const char* pMsg, std::uint32_t uiLength);
    // (5, 103): u32 code; code 24 tells the player the level is too low.
    static bool RecvDockEnterFail(const char* pMsg, std::uint32_t uiLength);
    // (5, 150): the 24-byte map-out answer, run through the map-out command (false when shorter).
    static bool RecvMapOutResult(const char* pMsg, std::uint32_t uiLength);
    // (5, 81): u32 id, the target's x and y at 16 and 20, the final heading (radians) at 28, u32 at 32, the turn
    // rate in degrees at 36. Another ship more than two units away turns toward the target at the larger of its
    // half distance times 0.003 and that rate and sails there (at full speed from a standstill); a nearer one
    // takes the final heading and is marked arrived. The own ship and unknown or unbuilt ships change nothing.
    static bool RecvMoveShip(const char* pMsg, std::uint32_t uiLength);
    // (5, 76): u32 flag, position at 4. A non-zero flag places the avatar ship there (nothing without one).
    static bool RecvShipPosition(const char* pMsg, std::uint32_t uiLength);
    // (5, 89): u32 id, position at 4. The own character stands there at once (its saved position too); another
    // actor's CmdBreakActor is posted: it goes there and stops.
    static bool RecvBreakActor(const char* pMsg, std::uint32_t uiLength);
    // (5, 19): a player ship's look (74 bytes; the name field of 38 bytes at 26); posts CmdRecvShipVisualInfo.
    static bool RecvShipVisualInfo(const char* pMsg, std::uint32_t uiLength);
    // (5, 20): another player's look (the guild name of 38 bytes at 22, the character's 54-byte name field at 68);
    // posts CmdRecvPlayerVisualInfo.
    static bool RecvPlayerVisualInfo(const char* pMsg, std::uint32_t uiLength);
    // (5, 25): u32 id and the NPC's two state values; posts CmdRecvNPCVisualInfo.
    static bool RecvNPCVisualInfo(const char* pMsg, std::uint32_t uiLength);
    // (5, 27): u32 guard id, u32 value; posts CmdVisualInfoGuard.
    static bool RecvGuardVisualInfo(const char* pMsg, std::uint32_t uiLength);
    // (5, 31): u32 pet id and two 54-byte records (a 52-byte UTF-16 name and a u16): the pet's and its owner's;
    // posts CmdVisualInfoPet.
    static bool RecvPetVisualInfo(const char* pMsg, std::uint32_t uiLength);
    // (5, 79): another player's keyboard step: id, position at 4, unit direction at 16, u32 at 28, running byte at
    // 32, speed percent at 33, direction code at 34. Walks the player at once (the own id: nothing).
    static bool RecvKeyboardMoveActor(const char* pMsg, std::uint32_t uiLength);
    // (5, 90): u32 id, position at 4: a server stop (BreakActor): the actor of that id stops there.
    static bool RecvPooledActorPosition(const char* pMsg, std::uint32_t uiLength);
    // (5, 115): the tutorial's position is reached; the area-name message's shown mark is cleared.
    static bool RecvTutorialPosition(const char* pMsg, std::uint32_t uiLength);
    // (5, 171): the avatar is ready on the map.
    static bool RecvAvatarReady(const char* pMsg, std::uint32_t uiLength);
    // (5, 173), (5, 174), (5, 175): the current map's marker record (1281 bytes: a count, then 64 entries of 20
    // bytes) for the marker store's NPC list, second or third list, kept only when that map has none in the list
    // yet (a new NPC list refreshes the quest marks); false for a record shorter than 1281 bytes.
    static bool RecvMapObjectAdd(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMapObjectRemove(const char* pMsg, std::uint32_t uiLength);
    static bool RecvMapObjectUpdate(const char* pMsg, std::uint32_t uiLength);
    // (5, 181): u32 result. On success the map becomes a save point of the character: the first on a map whose
    // code begins with "as1" ("SAVEPOINT_MSG5"), else the second ("SAVEPOINT_MSG2").
    static bool RecvSavePointResult(const char* pMsg, std::uint32_t uiLength);
    // (5, 190): u32 id, u32 value: an existing object keeps the value as its value word.
    static bool RecvObjectValue(const char* pMsg, std::uint32_t uiLength);
    // Subtypes taken and ignored.
    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
    std::uint8_t m_ucMapReady = 0;
    bool m_bWaiting = false;
    std::uint32_t m_uiSeaMoveTick = 0;
};
