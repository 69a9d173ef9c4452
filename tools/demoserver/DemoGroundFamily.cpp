// The ground item family (12): a pick-up request of the entered character (170: u32 7, the entry's second value, the
// entry id) for the demo monster's loot is answered with a successful pick-up (171: code 0, the entry id, the corpse
// holding it), the item it gave, an item obtained record of reason 2 (7, 80), and the loot's removal from the ground
// (5, 40). Any other entry, or the loot taken already, is refused with code 20. Leaving a corpse (161) is taken.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoServer.h"

namespace
{
constexpr std::uint8_t GROUND_FAMILY = 12;
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint8_t POSITION_FAMILY = 5;
constexpr std::uint32_t OBTAINED_RECORD_SIZE = 516;
constexpr std::uint32_t PICKUP_REASON = 2;
constexpr std::uint32_t PICKUP_REFUSED = 20;
constexpr std::uint16_t LOOT_POSITION = 3;
constexpr std::uint16_t LOOT_SERIAL = 501;

void OnPickup(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    std::uint32_t uiSecondValue = 0;
    std::uint32_t uiEntry = 0;
    std::memcpy(&uiSecondValue, kRequest.m_pucPayload + 4, 4);
    std::memcpy(&uiEntry, kRequest.m_pucPayload + 8, 4);
    DemoSlot& kSlot = kServer.Slot(kRequest);
    if (uiEntry != DEMO_LOOT_ID || uiSecondValue != DEMO_LOOT_SECOND_VALUE || !kSlot.m_oTownStep ||
        !kSlot.m_bLootOnGround)
    {
        std::printf("  pick-up of entry %u refused\n", uiEntry);
        std::fflush(stdout);
        kServer.Reply(kRequest, 171, nettest::PayloadBuilder().U32(PICKUP_REFUSED).U32(uiEntry).U32(0).Get());
        return;
    }
    kSlot.m_bLootOnGround = false;
    std::printf("  pick-up of object %u\n", uiEntry);
    std::fflush(stdout);
    kServer.Reply(kRequest, 171, nettest::PayloadBuilder().U32(0).U32(uiEntry).U32(DEMO_MONSTER_ID).Get());
    nettest::PayloadBuilder kRecord;
    kRecord.U32(PICKUP_REASON)
        .U8(DEMO_LOOT_ITEM_KIND)
        .U16(DEMO_LOOT_ITEM_INDEX)
        .U16(0)
        .U16(1)
        .U32(0)
        .U8(0)
        .U16(LOOT_POSITION);
    nettest::Bytes kBytes = kRecord.U16(LOOT_SERIAL).U8(LOOT_POSITION).Get();
    kBytes.resize(OBTAINED_RECORD_SIZE, 0);
    kServer.Push(kRequest, ITEM_FAMILY, 80, kBytes);
    kServer.Push(kRequest, POSITION_FAMILY, 40, nettest::PayloadBuilder().U32(DEMO_LOOT_ID).U32(0).Get());
}

void OnLeaveCorpse(DemoServer&, const DemoRequest&) {}

const DemoHandler s_akGroundHandlers[] = {{170, 12, OnPickup}, {161, 8, OnLeaveCorpse}};
} // namespace

void RegisterGroundFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(GROUND_FAMILY, s_akGroundHandlers, std::size(s_akGroundHandlers));
}
