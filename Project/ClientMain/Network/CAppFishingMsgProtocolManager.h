// CAppFishingMsgProtocolManager: family 29, fishing. Here it carries the catch the loot window offers: subtype 9
// names the caught item by its code (a 10-byte field, at most nine characters and a terminator) with a u16 number;
// the fishing system keeps both, is marked as looting a catch and the loot window shows it. Subtype 11 answers the
// take or let-go request: result 0 closes the catch window quietly. The request (10) sends back the kept catch.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppFishingMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 29;
    static constexpr std::uint32_t CATCH_SIZE = 12;
    static constexpr std::uint32_t ACTION_SIZE = 16;
    static constexpr std::uint32_t RESULT_SIZE = 20;

    CAppFishingMsgProtocolManager();

    static CAppFishingMsgProtocolManager* Get();

    // (29, 1): {u32 1000; f32 x, y of the cast point; u32 the fishing skill's list position; u8 the bait's bag index}.
    bool SendFishingStart(float fX, float fY, std::uint32_t uiSkillPosition, std::uint8_t ucBait);
    // (29, 6): one byte, 0.
    bool SendFishingCancel();
    // (29, 10): {u8 take 1 / let go 0; char[10] code, zero-filled; u16 number}.
    bool SendFishingLoot(bool bTake, const char* pcCode, std::uint16_t usNumber);

    // A refused cast (non-zero result) shows its message and ends the avatar's fishing; false when the avatar has
    // no fishing state.
    static bool RecvFishingStartResult(const char* pMsg, std::uint32_t uiLength);
    // {u32 second id, u32 object id, f32 x, f32 y}: the command of the subtype is posted.
    static bool RecvFishingStart(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFishingPull(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFishingCancel(const char* pMsg, std::uint32_t uiLength);
    // {u32 second id, u32 object id, u8 caught, f32 x, f32 y, u8 item kind (255 none), u16 item index}.
    static bool RecvFishingResult(const char* pMsg, std::uint32_t uiLength);
    // The local fishing flag clears.
    static bool RecvFishingEnd(const char* pMsg, std::uint32_t uiLength);
    // False for a payload shorter than the catch; a code that fills its field is cut to nine characters.
    static bool RecvFishingCatch(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFishingLootResult(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
