// The demo server's item services (item-use family 15): the character of the level trial's land level (slot 4 of
// the "demo" account, combat level 15) carries an upper-body item to upgrade, an upgrade stone and a crystal in
// its bag, rows the demo tables give an upgrade (gameclient's build writes them with "tabletool set"), and a random
// box. An upgrade request (15, 12) is answered with a success (15, 14, code 100: the item one level up) and the
// stone and crystal it named consumed (7, 90, reason 38); opening the box (7, 150) gives 500 gelt in place of an
// item (10, 200, kind 23) and takes the box (7, 90). The server keeps each item's level and each box opened, and
// trusts none of the requests' serials but those it gave.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <set>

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
// Their inventory indexes, above those of the download's other items; the box's is the demo script's argument.
constexpr std::uint8_t FIRST_INVEN_INDEX = 60;
constexpr std::uint32_t BOX_GELT = 500, CHARACTER_GELT = 12345, BOX_COMPENSATION = 23, BOX_OPENED = 32;
constexpr std::uint8_t SERVICE_LEVEL = 15;
constexpr std::int32_t UPGRADE_SUCCESS = 100;
constexpr std::uint32_t CONSUMED = 38;
constexpr std::uint8_t MAX_LEVEL = 8;

// Each world slot's upgrade level of the target, and the slots whose box is opened.
std::map<DWORD, std::uint8_t> s_kLevels;
std::set<DWORD> s_kOpenedBoxes;

std::uint16_t U16At(const DemoRequest& kRequest, std::uint32_t uiOffset)
{
    return static_cast<std::uint16_t>(kRequest.m_pucPayload[uiOffset] | (kRequest.m_pucPayload[uiOffset + 1] << 8));
}

// The upgrade request: i32 position, u16 target, u16 stone, u8 stack count, five u16 stack serials from 10.
void OnUpgrade(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    const std::uint16_t usTarget = U16At(kRequest, 4), usStone = U16At(kRequest, 6), usCrystal = U16At(kRequest, 10);
    std::uint8_t& ucLevel = s_kLevels[kRequest.m_dwSlot];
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
    const std::uint16_t usSerial = U16At(kRequest, 6);
    const bool bKnown = kRequest.m_pucPayload[0] == BOX_KIND && usSerial == BOX_SERIAL &&
                        s_kOpenedBoxes.insert(kRequest.m_dwSlot).second;
    std::printf("random box: open request for item %u%s\n", usSerial, bKnown ? "" : " refused");
    std::fflush(stdout);
    if (!bKnown)
        return;
    // The payment record: u32 kind, f64 amount, f64 money after it.
    const double adValues[2] = {double(BOX_GELT), double(CHARACTER_GELT + BOX_GELT)};
    PayloadBuilder kPay;
    kPay.U32(BOX_COMPENSATION);
    for (double dValue : adValues)
    {
        std::uint64_t ullBits = 0;
        std::memcpy(&ullBits, &dValue, sizeof ullBits);
        kPay.U32(static_cast<std::uint32_t>(ullBits)).U32(static_cast<std::uint32_t>(ullBits >> 32));
    }
    kServer.Push(kRequest, MONEY_FAMILY, 200, kPay.Get());
    kServer.Push(kRequest, ITEM_FAMILY, 90, PayloadBuilder().U32(BOX_OPENED).U16(BOX_SERIAL).Get());
    std::printf("random box: %u gelt given\n", BOX_GELT);
    std::fflush(stdout);
}

const DemoHandler s_akHandlers[] = {{12, 30, OnUpgrade}};
const DemoHandler s_akItemHandlers[] = {{150, 9, OnOpenBox}};
} // namespace demoitemservice

void AppendItemServiceBag(const DemoCharacter* pkCharacter, std::vector<nettest::ShortItem>& kItems)
{
    using namespace demoitemservice;
    if (!pkCharacter || pkCharacter->m_ucLandLevel != SERVICE_LEVEL)
        return;
    const nettest::ShortItem akBag[] = {{UPPER_KIND, UPPER_RECORD, 0, 3, FIRST_INVEN_INDEX, TARGET_SERIAL, 0},
                                        {STONE_KIND, 0, 0, 4, FIRST_INVEN_INDEX + 1, STONE_SERIAL, 0},
                                        {CRYSTAL_KIND, 0, 0, 5, FIRST_INVEN_INDEX + 2, CRYSTAL_SERIAL, 0},
                                        {BOX_KIND, 0, 0, 6, FIRST_INVEN_INDEX + 3, BOX_SERIAL, 0}};
    kItems.insert(kItems.end(), std::begin(akBag), std::end(akBag));
}

void RegisterItemServiceFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demoitemservice::FAMILY, demoitemservice::s_akHandlers,
                           std::size(demoitemservice::s_akHandlers));
    // The item family's own handlers stay; the box's open request joins them.
    kServer.AddHandlers(demoitemservice::ITEM_FAMILY, demoitemservice::s_akItemHandlers,
                        std::size(demoitemservice::s_akItemHandlers));
}
