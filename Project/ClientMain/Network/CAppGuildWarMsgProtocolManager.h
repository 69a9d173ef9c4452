// CAppGuildWarMsgProtocolManager: family 80, the guild war. This client sends the requests of entering the world:
// the tax information of every territory (after the character download's blocks), and the reservation state and
// the tax rates (when the world was entered from the character selection); the war's other requests and its
// answers come with the guild-war system. Main thread only.
#pragma once

#include <cstdint>

#include "CAppMsgProtocolManager.h"

class CAppGuildWarMsgProtocolManager : public CAppMsgProtocolManager
{
public:
    static constexpr std::int32_t FAMILY = 80;
    // Territories are numbered 0 to TERRITORY_CNT - 1.
    static constexpr std::uint32_t TERRITORY_CNT = 4;

    CAppGuildWarMsgProtocolManager() : CAppMsgProtocolManager(FAMILY) {}

    // (80, 54): the territory's tax information.
    bool SendRequestTaxInfo(std::uint32_t uiTerritory);
    // (80, 58) and (80, 62), one byte each.
    bool SendRequestTaxRates();
    bool SendRequestReservationState();
};
