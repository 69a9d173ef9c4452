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

    CAppFishingMsgProtocolManager();

    static CAppFishingMsgProtocolManager* Get();

    // (29, 10): {u8 take 1 / let go 0; char[10] code, zero-filled; u16 number}.
    bool SendFishingLoot(bool bTake, const char* pcCode, std::uint16_t usNumber);

    // False for a payload shorter than the catch; a code that fills its field is cut to nine characters.
    static bool RecvFishingCatch(const char* pMsg, std::uint32_t uiLength);
    static bool RecvFishingLootResult(const char* pMsg, std::uint32_t uiLength);

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
};
