// The ship family (14): the demo fleet is one ship with a hull in slot 0 and guns in slot 7, pushed when the character
// enters the world. Going from land to the port (20) is allowed at once (21, then the port entry 100 with its go flag);
// a ship selection (30) answers 31 for the slot asked; sailing (40) succeeds and the map-out answer (5, 150) sends the
// ship to the demo sea; going ashore (50) and repairs (80, 82) succeed, repairs with the "gauge full" result since the
// demo ship is never damaged. Sailing back from the sea to a port (60) is allowed at once (the port entry 100 with its
// go flag).
#include <bit>
#include <cstdio>
#include <iterator>

#include "DemoServer.h"

using nettest::PayloadBuilder;

namespace shipfamily
{
constexpr std::uint8_t FAMILY = 14;
constexpr std::uint32_t SUCCESS = 0;
constexpr std::uint32_t GAUGE_FULL = 28;

void OnLandToPort(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    kServer.Reply(kRequest, 21, PayloadBuilder().U32(SUCCESS).Get());
    kServer.Reply(kRequest, 100, PayloadBuilder().U8(0).U8(1).Get());
}

void OnSeaToPort(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    // The sea's merchant ship and monster ship stay behind.
    kServer.Slot(kRequest).LeaveSea();
    kServer.Reply(kRequest, 100, PayloadBuilder().U8(0).U8(1).Get());
}

void OnSelectShip(DemoServer& kServer, const DemoRequest& kRequest)
{
    const std::uint8_t ucSlot = kRequest.m_pucPayload[0];
    // Only the demo ship's slot holds a ship.
    kServer.Reply(kRequest, 31, PayloadBuilder().U32(ucSlot == 0 ? SUCCESS : 1).U8(ucSlot).Get());
}

void OnPortToSea(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    kServer.Reply(kRequest, 41, PayloadBuilder().U32(SUCCESS).Get());
    // The map-out answer: the sea's code, the ship's place before the harbour and its heading, kind 3 (a sea map).
    DemoPushMapOut(kServer, kRequest, DEMO_SEA_MAP_CODE, 0.0f, 0.0f, 3);
}

template <std::uint8_t ANSWER, std::uint32_t RESULT> void OnResult(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (DemoSelectedCharacter(kServer, kRequest))
        kServer.Reply(kRequest, ANSWER, PayloadBuilder().U32(RESULT).Get());
}

const DemoHandler s_akHandlers[] = {
    {20, 1, OnLandToPort},
    {30, 1, OnSelectShip},
    {40, 1, OnPortToSea},
    {50, 1, OnResult<51, SUCCESS>},
    {60, 1, OnSeaToPort},
    {80, 9, OnResult<81, GAUGE_FULL>},
    {82, 9, OnResult<83, GAUGE_FULL>},
};
} // namespace shipfamily

void RegisterShipFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(shipfamily::FAMILY, shipfamily::s_akHandlers, std::size(shipfamily::s_akHandlers));
}

void PushDemoFleet(DemoServer& kServer, const DemoRequest& kRequest)
{
    PayloadBuilder kInfo;
    kInfo.U32(0).U8(0).U32(1000).U32(0).U32(1000).U32(500).U32(500).Text("Gull", 7);
    // The hull in slot 0 and the normal guns in slot 7.
    kInfo.U16(DEMO_SHIP_HULL_ITEM);
    for (int i = 1; i < 13; ++i)
        kInfo.U16(i == 7 ? DEMO_SHIP_CANNON_ITEM : 0xFFFF);
    kServer.Push(kRequest, shipfamily::FAMILY, 10, kInfo.Get());
}
