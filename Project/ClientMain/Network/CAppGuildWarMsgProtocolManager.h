// CAppGuildWarMsgProtocolManager: family 80, the guild war. This client sends its tax-information request, which the
// character download asks for every territory; the war's other requests and its answers come with the guild-war
// system. Main thread only.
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
};
