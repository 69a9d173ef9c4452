// The demo server's item services (item-use family 15): the character of the level trial's land level (slot 4 of
// the "demo" account, combat level 15) carries an upper-body item to upgrade, an upgrade stone and a crystal in
// its bag, rows the demo tables give an upgrade (gameclient's build writes them with "tabletool set"), and a random
// box. An upgrade request (15, 12) is answered with a success (15, 14, code 100: the item one level up) and the
// stone and crystal it named consumed (7, 90, reason 38); opening the box (7, 150) gives 500 gelt in place of an
// item (10, 200, kind 23) and takes the box (7, 90). The bag also holds an upper-body item with two sealed options
// (the download's seal block, 17, 16) and the material its seal cost row asks for: the seal request (15, 5) is
// answered with the two options drawn (15, 7, code 0) and the material consumed (7, 90). A combat pet and a pet
// combine item complete the bag, the pet's record following the download as the pet item data (7, 190); the
// combine request (15, 41) raises the pet's courage by 500 (15, 43, code 0, no critical) and consumes the combine
// item (7, 90). The server keeps each
// item's level, each box opened and each seal broken, and trusts none of the requests' serials but those it gave.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace demoitemservice
{
constexpr std::uint8_t FAMILY = 15;
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint8_t UPPER_KIND = 1, STONE_KIND = 33, CRYSTAL_KIND = 34, BOX_KIND = 32;
constexpr std::uint8_t MONEY_FAMILY = 10;
// The demo tables' rows: the upper body's record 3 takes upgrades, stone and crystal records 0 match it.
constexpr std::uint16_t UPPER_RECORD = 3;
constexpr std::uint16_t TARGET_SERIAL = 40, STONE_SERIAL = 41, CRYSTAL_SERIAL = 42, BOX_SERIAL = 43;
// The sealed item is the upper body's record 2 (land level 1, so seal cost row 0), the material the standard
// material's record 0 that row names.
constexpr std::uint8_t MATERIAL_KIND = 28;
constexpr std::uint16_t SEALED_RECORD = 2, SEALED_SERIAL = 44, MATERIAL_SERIAL = 45;
constexpr std::uint8_t SEALED_OPTIONS = 2;
// The drawn options: option id, sign and value of each.
struct DrawnOption
{
    std::uint16_t m_usID;
    char m_cSign;
    float m_fValue;
};
constexpr DrawnOption SEAL_DRAWS[SEALED_OPTIONS] = {{1, '+', 5.0f}, {2, '+', 3.0f}};
// The pet (record 0 of the pet table) at bag cell 9 and the pet combine item at cell 10.
constexpr std::uint8_t PET_KIND = 44, PET_COMBINE_KIND = 45;
constexpr std::uint16_t PET_SERIAL = 46, PET_COMBINE_SERIAL = 47, PET_CELL = 9;
constexpr std::uint32_t PET_COURAGE = 3000, PET_COURAGE_GAIN = 500;
// Their inventory indexes, above those of the download's other items; the box's is the demo script's argument.
constexpr std::uint8_t FIRST_INVEN_INDEX = 60;
constexpr std::uint32_t BOX_GELT = 500, CHARACTER_GELT = DEMO_CHARACTER_GELT, BOX_COMPENSATION = 23, BOX_OPENED = 32;
constexpr std::uint8_t SERVICE_LEVEL = 15;
constexpr std::int32_t UPGRADE_SUCCESS = 100;
constexpr std::uint32_t CONSUMED = 38;
constexpr std::uint8_t MAX_LEVEL = 8;

// A connection's upgrade level of the target, and whether its box is opened, its seal broken and its pet combined.
struct ItemServiceState
{
    std::uint8_t m_ucLevel = 0;
    bool m_bBoxOpened = false;
    bool m_bSealBroken = false;
    bool m_bPetCombined = false;
};

ItemServiceState& StateOf(DemoServer& kServer, const DemoRequest& kRequest)
{
    return kServer.Slot(kRequest).State<ItemServiceState>();
}

// True the first time, when it sets the flag.
bool FirstTime(bool& bDone)
{
    return !std::exchange(bDone, true);
}

// The upgrade request: i32 position, u16 target, u16 stone, u8 stack count, five u16 stack serials from 10.
void OnUpgrade(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const std::uint16_t usTarget = DemoU16At(kRequest.m_pucPayload + 4), usStone = DemoU16At(kRequest.m_pucPayload + 6),
                        usCrystal = DemoU16At(kRequest.m_pucPayload + 10);
    std::uint8_t& ucLevel = StateOf(kServer, kRequest).m_ucLevel;
    const bool bKnown = usTarget == TARGET_SERIAL && usStone == STONE_SERIAL && usCrystal == CRYSTAL_SERIAL &&
                        kRequest.m_pucPayload[8] >= 1 && ucLevel < MAX_LEVEL;
    std::printf("upgrade: request for item %u with stone %u and crystal %u%s\n", usTarget, usStone, usCrystal,
                bKnown ? "" : " refused");
    std::fflush(stdout);
    if (!bKnown)
        return;
    ++ucLevel;
    // The upgrade state: byte 0 the kind of the last change (3 a rise), byte 1 the level.
    const std::uint16_t usState = static_cast<std::uint16_t>(3 | (ucLevel << 8));
    PayloadBuilder kResult;
    kResult.U32(pkCharacter->m_uiID).U32(UPGRADE_SUCCESS).U16(TARGET_SERIAL).U16(usState).U32(18).U16(0);
    kServer.Reply(kRequest, 14, kResult.Get());
    for (std::uint16_t usSerial : {STONE_SERIAL, CRYSTAL_SERIAL})
        kServer.Push(kRequest, ITEM_FAMILY, 90, PayloadBuilder().U32(CONSUMED).U16(usSerial).Get());
    std::printf("upgrade: item %u is now +%u\n", usTarget, ucLevel);
    std::fflush(stdout);
}

// The open request: i32 item kind, u16 table index, u16 serial, u8 inventory index.
void OnOpenBox(DemoServer& kServer, const DemoRequest& kRequest)
{
    if (!DemoSelectedCharacter(kServer, kRequest))
        return;
    const std::uint16_t usSerial = DemoU16At(kRequest.m_pucPayload + 6);
    const bool bKnown = kRequest.m_pucPayload[0] == BOX_KIND && usSerial == BOX_SERIAL &&
                        FirstTime(StateOf(kServer, kRequest).m_bBoxOpened);
    std::printf("random box: open request for item %u%s\n", usSerial, bKnown ? "" : " refused");
    std::fflush(stdout);
    if (!bKnown)
        return;
    // The payment record: u32 kind, f64 amount, f64 money after it.
    const double adValues[2] = {double(BOX_GELT), double(CHARACTER_GELT + BOX_GELT)};
    PayloadBuilder kPay;
    kPay.U32(BOX_COMPENSATION);
    for (double dValue : adValues)
        DemoF64(kPay, dValue);
    kServer.Push(kRequest, MONEY_FAMILY, 200, kPay.Get());
    kServer.Push(kRequest, ITEM_FAMILY, 90, PayloadBuilder().U32(BOX_OPENED).U16(BOX_SERIAL).Get());
    std::printf("random box: %u gelt given\n", BOX_GELT);
    std::fflush(stdout);
}

// The seal request: i32 position, u16 target, five u16 materials of the cost row, u16 slot 0's material, u16 help.
void OnSeal(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const std::uint16_t usTarget = DemoU16At(kRequest.m_pucPayload + 4),
                        usMaterial = DemoU16At(kRequest.m_pucPayload + 16);
    const bool bKnown = usTarget == SEALED_SERIAL && usMaterial == MATERIAL_SERIAL &&
                        DemoU16At(kRequest.m_pucPayload + 6) == MATERIAL_SERIAL &&
                        FirstTime(StateOf(kServer, kRequest).m_bSealBroken);
    std::printf("seal: request for item %u with material %u%s\n", usTarget, usMaterial, bKnown ? "" : " refused");
    std::fflush(stdout);
    if (!bKnown)
        return;
    // The result: object id, code 0, the serial, the option count, five 8-byte records (u16 id, sign, a pad
    // byte, f32 value), an unused i32 and the extra count.
    PayloadBuilder kResult;
    kResult.U32(pkCharacter->m_uiID).U32(0).U16(SEALED_SERIAL).U8(SEALED_OPTIONS);
    for (const DrawnOption& kDraw : SEAL_DRAWS)
    {
        kResult.U16(kDraw.m_usID).U8(static_cast<std::uint8_t>(kDraw.m_cSign)).U8(0);
        DemoF32(kResult, kDraw.m_fValue);
    }
    kResult.Fill(8 * (5 - SEALED_OPTIONS)).U32(0).U8(0);
    kServer.Reply(kRequest, 7, kResult.Get());
    kServer.Push(kRequest, ITEM_FAMILY, 90, PayloadBuilder().U32(CONSUMED).U16(MATERIAL_SERIAL).Get());
    std::printf("seal: item %u has %u options\n", usTarget, SEALED_OPTIONS);
    std::fflush(stdout);
}

// The combine request: u16 pet, u16 combine item, u16 help (0xFFFF none).
void OnPetCombine(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const std::uint16_t usPet = DemoU16At(kRequest.m_pucPayload + 0), usCombine = DemoU16At(kRequest.m_pucPayload + 2);
    const bool bKnown =
        usPet == PET_SERIAL && usCombine == PET_COMBINE_SERIAL && FirstTime(StateOf(kServer, kRequest).m_bPetCombined);
    std::printf("pet combine: request for pet %u with item %u%s\n", usPet, usCombine, bKnown ? "" : " refused");
    std::fflush(stdout);
    if (!bKnown)
        return;
    // The result: object id, the pet's serial, code 0, grade 0, the three traits and their grades, critical 2
    // (none).
    PayloadBuilder kResult;
    kResult.U32(pkCharacter->m_uiID).U16(PET_SERIAL).U32(0).U32(0);
    kResult.U32(PET_COURAGE + PET_COURAGE_GAIN).U32(2000).U32(1000).U32(2).U32(3).U32(3).U32(2);
    kServer.Reply(kRequest, 43, kResult.Get());
    kServer.Push(kRequest, ITEM_FAMILY, 90, PayloadBuilder().U32(CONSUMED).U16(PET_COMBINE_SERIAL).Get());
    std::printf("pet combine: pet %u has courage %u\n", usPet, PET_COURAGE + PET_COURAGE_GAIN);
    std::fflush(stdout);
}

const DemoHandler s_akHandlers[] = {{12, 30, OnUpgrade}, {5, 20, OnSeal}, {41, 6, OnPetCombine}};
const DemoHandler s_akItemHandlers[] = {{150, 9, OnOpenBox}};
} // namespace demoitemservice

void AppendItemServiceBag(const DemoCharacter* pkCharacter, std::vector<nettest::ShortItem>& kItems)
{
    using namespace demoitemservice;
    if (!pkCharacter || pkCharacter->m_ucLandLevel != SERVICE_LEVEL)
        return;
    const nettest::ShortItem akBag[] = {
        {UPPER_KIND, UPPER_RECORD, 0, 3, FIRST_INVEN_INDEX, TARGET_SERIAL, 0},
        {STONE_KIND, 0, 0, 4, FIRST_INVEN_INDEX + 1, STONE_SERIAL, 0},
        {CRYSTAL_KIND, 0, 0, 5, FIRST_INVEN_INDEX + 2, CRYSTAL_SERIAL, 0},
        {BOX_KIND, 0, 0, 6, FIRST_INVEN_INDEX + 3, BOX_SERIAL, 0},
        {UPPER_KIND, SEALED_RECORD, 0, 7, FIRST_INVEN_INDEX + 4, SEALED_SERIAL, 0},
        {MATERIAL_KIND, 0, 0, 8, FIRST_INVEN_INDEX + 5, MATERIAL_SERIAL, 0},
        {PET_KIND, 0, 0, PET_CELL, FIRST_INVEN_INDEX + 6, PET_SERIAL, 0},
        {PET_COMBINE_KIND, 0, 0, PET_CELL + 1, FIRST_INVEN_INDEX + 7, PET_COMBINE_SERIAL, 0}};
    kItems.insert(kItems.end(), std::begin(akBag), std::end(akBag));
}

void PushItemServiceSeals(DemoServer& kServer, const DemoRequest& kRequest, const DemoCharacter* pkCharacter)
{
    using namespace demoitemservice;
    if (!pkCharacter || pkCharacter->m_ucLandLevel != SERVICE_LEVEL)
        return;
    // One record: the inventory index, the option count and five option records, the sealed ones of id 0xFFFF.
    PayloadBuilder kSeals;
    kSeals.U16(1).U8(FIRST_INVEN_INDEX + 4).U8(SEALED_OPTIONS);
    for (std::uint8_t i = 0; i < 5; ++i)
        kSeals.U16(i < SEALED_OPTIONS ? 0xFFFF : 0).Fill(6);
    kServer.Reply(kRequest, 16, kSeals.Get());
    // The pet item data (kind 0: a bag item's record by its serial): a level-10 combat pet at grade 0, not
    // summoned, its traits courage 3000, patience 2000 and wisdom 1000 (grades B, C, C), no skills.
    const DemoPetValues kValues{10, 0.0, 0, {std::int32_t(PET_COURAGE), 2000, 1000}, {2, 3, 3}, 100, 50};
    PayloadBuilder kPet;
    kPet.U32(0).U16(PET_CELL).U16(PET_SERIAL).Append(DemoPetRecord(kValues));
    kServer.Push(kRequest, ITEM_FAMILY, 190, kPet.Get());
}

void RegisterItemServiceFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demoitemservice::FAMILY, demoitemservice::s_akHandlers,
                           std::size(demoitemservice::s_akHandlers));
    // The item family's own handlers stay; the box's open request joins them.
    kServer.AddHandlers(demoitemservice::ITEM_FAMILY, demoitemservice::s_akItemHandlers,
                        std::size(demoitemservice::s_akItemHandlers));
}
