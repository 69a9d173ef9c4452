// The ground item family (12): a pick-up request (170: three u32 a, c, b) of the entered character is answered
// with a successful pick-up (171: code 0, the object a, the value b) and the item it gave, an item obtained record
// of reason 2 (7, 80) for the demo's loot.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoServer.h"

namespace
{
constexpr std::uint8_t GROUND_FAMILY = 12;
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint32_t OBTAINED_RECORD_SIZE = 516;
constexpr std::uint32_t PICKUP_REASON = 2;
constexpr std::uint16_t LOOT_ITEM_INDEX = 42;
constexpr std::uint16_t LOOT_POSITION = 3;
constexpr std::uint16_t LOOT_SERIAL = 501;

void OnPickup(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::uint32_t uiObject = 0;
    std::uint32_t uiValue = 0;
    std::memcpy(&uiObject, kRequest.m_pucPayload, 4);
    std::memcpy(&uiValue, kRequest.m_pucPayload + 8, 4);
    std::printf("  pick-up of object %u\n", uiObject);
    std::fflush(stdout);
    kServer.Reply(kRequest, 171, nettest::PayloadBuilder().U32(0).U32(uiObject).U32(uiValue).Get());
    nettest::PayloadBuilder kRecord;
    kRecord.U32(PICKUP_REASON).U8(1).U16(LOOT_ITEM_INDEX).U16(0).U16(1).U32(0).U8(0).U16(LOOT_POSITION);
    nettest::Bytes kBytes = kRecord.U16(LOOT_SERIAL).U8(LOOT_POSITION).Get();
    kBytes.resize(OBTAINED_RECORD_SIZE, 0);
    kServer.Push(kRequest, ITEM_FAMILY, 80, kBytes);
}

const DemoHandler s_akGroundHandlers[] = {{170, 12, OnPickup}};
} // namespace

void RegisterGroundFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(GROUND_FAMILY, s_akGroundHandlers, std::size(s_akGroundHandlers));
}
