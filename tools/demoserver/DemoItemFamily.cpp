// The item family (7): an equipment move of the entered character (60: two 12-byte places {i32 storage, u16 slot,
// u8 item kind, u8, u16 item index, u16 serial}, the source first) between the bag (storage 0) and the equipment
// (storage 1) is answered with the item's new place (100: u16 serial, u32 storage, u16 slot) and the character's new
// look (10: its id, the equipment slot, the item kind or 255 when the slot is emptied, the item index, a value, the
// result 0, the upgrade level). Any other move is refused with "no such item" (70, code 3).
#include <cstdio>
#include <cstring>
#include <iterator>

#include "DemoServer.h"

namespace demoitem
{
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint32_t PLACE_SIZE = 12;
constexpr std::uint32_t BAG = 0;
constexpr std::uint32_t EQUIPMENT = 1;
constexpr std::uint16_t EQUIPMENT_SLOTS = 18;
constexpr std::uint16_t BAG_SLOTS = 18;
constexpr std::uint8_t ITEM_KINDS = 42;
constexpr std::uint8_t EMPTIED = 255;
constexpr std::uint32_t NO_SUCH_ITEM = 3;

struct Place
{
    std::uint32_t m_uiStorage = 0;
    std::uint16_t m_usSlot = 0;
    std::uint8_t m_ucKind = 0;
    std::uint16_t m_usIndex = 0;
    std::uint16_t m_usSerial = 0;
};

Place ReadPlace(const std::uint8_t* pucAt)
{
    Place kPlace;
    std::memcpy(&kPlace.m_uiStorage, pucAt, 4);
    std::memcpy(&kPlace.m_usSlot, pucAt + 4, 2);
    kPlace.m_ucKind = pucAt[6];
    std::memcpy(&kPlace.m_usIndex, pucAt + 8, 2);
    std::memcpy(&kPlace.m_usSerial, pucAt + 10, 2);
    return kPlace;
}

void OnEquipMove(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const Place kFrom = ReadPlace(kRequest.m_pucPayload);
    const Place kTo = ReadPlace(kRequest.m_pucPayload + PLACE_SIZE);
    const bool bWear = kFrom.m_uiStorage == BAG && kTo.m_uiStorage == EQUIPMENT;
    const bool bTakeOff = kFrom.m_uiStorage == EQUIPMENT && kTo.m_uiStorage == BAG;
    const std::uint16_t usEquipSlot = bWear ? kTo.m_usSlot : kFrom.m_usSlot;
    const std::uint16_t usBagSlot = bWear ? kFrom.m_usSlot : kTo.m_usSlot;
    // A bag slot of 0xFFFF asks for the first free one.
    if ((!bWear && !bTakeOff) || usEquipSlot >= EQUIPMENT_SLOTS || (usBagSlot >= BAG_SLOTS && usBagSlot != 0xFFFF) ||
        kFrom.m_ucKind >= ITEM_KINDS)
    {
        std::printf("  equipment move refused\n");
        std::fflush(stdout);
        kServer.Reply(kRequest, 70, nettest::PayloadBuilder().U32(NO_SUCH_ITEM).Get());
        return;
    }
    std::printf("  %s item %u in equipment slot %u\n", bWear ? "wears" : "takes off", unsigned(kFrom.m_usSerial),
                unsigned(usEquipSlot));
    std::fflush(stdout);
    kServer.Reply(kRequest, 100,
                  nettest::PayloadBuilder().U16(kFrom.m_usSerial).U32(kTo.m_uiStorage).U16(kTo.m_usSlot).Get());
    kServer.Reply(kRequest, 10,
                  nettest::PayloadBuilder()
                      .U32(pkCharacter->m_uiID)
                      .U8(std::uint8_t(usEquipSlot))
                      .U8(bWear ? kFrom.m_ucKind : EMPTIED)
                      .U16(kFrom.m_usIndex)
                      .U16(0)
                      .U32(0)
                      .U16(0)
                      .Get());
}

const DemoHandler s_akItemHandlers[] = {{60, 2 * PLACE_SIZE, OnEquipMove}};
} // namespace demoitem

void RegisterItemFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demoitem::ITEM_FAMILY, demoitem::s_akItemHandlers, std::size(demoitem::s_akItemHandlers));
}
