// CAppPosMsgProtocolManager: family 5, positions and world objects: the map-in placement of the player's own
// character (5), the map-ready report (160) with its ready flag, and the other objects' appearance (10), removal
// (40) and walks (80), which become object commands posted to the loader threads' low lane, position results
// (62, 161), objects' state flags (50), the own character's warp (70), stops (93), the dock entry (102, 103), the
// echo (253 answered by 254), the target-position request (100), the drops (23) for the looting system and the area
// entries (172) for the area-name message, other ships' courses (81), the avatar ship's placement (76) and
// server stops (89). Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppPosMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 5;

    CAppPosMsgProtocolManager();

    // (5, 160), one byte: the ready flag as it was before the call; the flag then becomes 1.
    bool SendMapReady();
    void SetMapReadyFlag(std::uint8_t ucFlag) { m_ucMapReady = ucFlag; }
    std::uint8_t GetMapReadyFlag() const { return m_ucMapReady; }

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
    // Subtypes taken and ignored.
    static bool RecvIgnored(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
    std::uint8_t m_ucMapReady = 0;
};
