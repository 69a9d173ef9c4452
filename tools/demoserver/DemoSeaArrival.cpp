// The demo sea's arrival (families 5, 18 and 14): the character's ship is placed at the sea's centre heading north,
// then the sea's wind blows from the south-west, and the fleet arrives (its ship sails again from a port).
#include <bit>

#include "DemoServer.h"

using nettest::PayloadBuilder;

void PushSeaArrival(DemoServer& kServer, const DemoRequest& kRequest, std::uint32_t uiCharacterID)
{
    PayloadBuilder kMapIn;
    kMapIn.U32(0).U32(uiCharacterID).U32(0).U32(0).U32(0).U16(0).U32(0);
    kServer.Push(kRequest, 5, 5, kMapIn.Get());
    kServer.Push(kRequest, 18, 11, PayloadBuilder().U32(std::bit_cast<std::uint32_t>(DEMO_SEA_WIND)).Get());
    PushDemoFleet(kServer, kRequest);
}
