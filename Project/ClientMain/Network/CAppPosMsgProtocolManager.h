// CAppPosMsgProtocolManager: family 5, positions and world objects. This form holds the map-in placement of the
// player's own character (5) and the map-ready report (160) with its ready flag; the other objects' messages
// join it later. Main thread only.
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

private:
    static const CAppMsgHandlerEntry ms_akHandlers[];
    std::uint8_t m_ucMapReady = 0;
};
