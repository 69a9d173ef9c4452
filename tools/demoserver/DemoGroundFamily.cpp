// The ground item family (12): a pick-up request of the entered character (170: u32 7, the entry's second value, the
// entry id) for the demo monster's loot is answered with a successful pick-up (171: code 0, the entry id, the corpse
// holding it), the item it gave, an item obtained record of reason 2 (7, 80), and the loot's removal from the ground
// (5, 40). Any other entry, or the loot taken already, is refused with code 20. Leaving a corpse (161) is taken.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoPayload.h"
#include "DemoServer.h"

namespace
{
constexpr std::uint8_t GROUND_FAMILY = 12;
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint8_t POSITION_FAMILY = 5;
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
    kServer.Push(kRequest, ITEM_FAMILY, 80,
                 DemoItemObtained(PICKUP_REASON, DEMO_LOOT_ITEM_KIND, DEMO_LOOT_ITEM_INDEX, 1, 0, LOOT_POSITION,
                                  LOOT_SERIAL, static_cast<std::uint8_t>(LOOT_POSITION)));
    kServer.Push(kRequest, POSITION_FAMILY, 40, nettest::PayloadBuilder().U32(DEMO_LOOT_ID).U32(0).Get());
}

void OnLeaveCorpse(DemoServer&, const DemoRequest&) {}

const DemoHandler s_akGroundHandlers[] = {{170, 12, OnPickup}, {161, 8, OnLeaveCorpse}};
} // namespace

void RegisterGroundFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(GROUND_FAMILY, s_akGroundHandlers, std::size(s_akGroundHandlers));
}
