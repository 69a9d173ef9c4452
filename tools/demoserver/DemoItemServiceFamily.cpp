// The demo server's item services (item-use family 15): the character of the level trial's land level (slot 4 of
// the "demo" account, combat level 15) carries an upper-body item to upgrade, an upgrade stone and a crystal in
// its bag, rows the demo tables give an upgrade (gameclient's build writes them with "tabletool set"). An upgrade
// request (15, 12) is answered with a success (15, 14, code 100: the item one level up) and the stone and crystal
// it named consumed (7, 90, reason 38). The server keeps each item's level and trusts none of the request's
// serials but those it gave.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>

#include "DemoServer.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace demoitemservice
{
constexpr std::uint8_t FAMILY = 15;
constexpr std::uint8_t ITEM_FAMILY = 7;
constexpr std::uint8_t UPPER_KIND = 1, STONE_KIND = 33, CRYSTAL_KIND = 34;
// The demo tables' rows: the upper body's record 3 takes upgrades, stone and crystal records 0 match it.
constexpr std::uint16_t UPPER_RECORD = 3;
constexpr std::uint16_t TARGET_SERIAL = 40, STONE_SERIAL = 41, CRYSTAL_SERIAL = 42;
constexpr std::uint8_t SERVICE_LEVEL = 15;
constexpr std::int32_t UPGRADE_SUCCESS = 100;
constexpr std::uint32_t CONSUMED = 38;
constexpr std::uint8_t MAX_LEVEL = 8;

// Each world slot's upgrade level of the target.
std::map<DWORD, std::uint8_t> s_kLevels;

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

const DemoHandler s_akHandlers[] = {{12, 30, OnUpgrade}};
} // namespace demoitemservice

void AppendItemServiceBag(const DemoCharacter* pkCharacter, std::vector<nettest::ShortItem>& kItems)
{
    using namespace demoitemservice;
    if (!pkCharacter || pkCharacter->m_ucLandLevel != SERVICE_LEVEL)
        return;
    const nettest::ShortItem akBag[] = {{UPPER_KIND, UPPER_RECORD, 0, 3, 0, TARGET_SERIAL, 0},
                                        {STONE_KIND, 0, 0, 4, 0, STONE_SERIAL, 0},
                                        {CRYSTAL_KIND, 0, 0, 5, 0, CRYSTAL_SERIAL, 0}};
    for (nettest::ShortItem kItem : akBag)
    {
        kItem.m_ucInvenIndex = static_cast<std::uint8_t>(kItems.size());
        kItems.push_back(kItem);
    }
}

void RegisterItemServiceFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(demoitemservice::FAMILY, demoitemservice::s_akHandlers,
                           std::size(demoitemservice::s_akHandlers));
}
