// Family 17 of the demo server: the download of the selected character. The basic record places the character on
// the demo town (the "gm" account's on the demo sea) with 12345 gelt; the item block carries a few consumables in the
// bag and the character's outfit in its equipment slots, the skill block a few of the class's land skills and naval
// skills of the demo skill tables with points to spend, the fleet block one open ship slot, the guild block the
// character's own guild (DemoGuildFamily.cpp), the personal bank 30 items
// in its 56 slots and the shared bank (asked for after the personal bank's answer) 3 items with a period of three days,
// every other block request is answered with an empty block of its answer subtype, and the quick-slot block, which
// completes the download on the client, goes out last, once every block was asked for.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <vector>

#include <optional>

#include "DemoPayload.h"
#include "DemoServer.h"
#include "DemoSkillTables.h"
#include "NetPayloadWriters.h"

using nettest::PayloadBuilder;

namespace downloadfamily
{
constexpr std::uint8_t FAMILY = 17;
// The blocks the client asks for after the basic record.
constexpr std::uint8_t BLOCKS[] = {20, 10, 120, 30, 50, 60, 70, 90, 72, 84, 110, 40, 74, 76, 78, 80, 82};
constexpr std::uint32_t ALL_BLOCKS = (1u << std::size(BLOCKS)) - 1;
// The item table type of consumables.
constexpr std::uint8_t CONSUME_ITEM_TYPE = 22;
// The item storage of the worn equipment.
constexpr std::uint8_t EQUIP_STORAGE = 1;
// The money of every character (gelt).
constexpr double DEMO_MONEY = DEMO_CHARACTER_GELT;

// The skill block: result, points, reset points, count and {act type, slot number, row} per skill; slot numbers
// start at 1 and differ from the list positions.
nettest::Bytes SkillBlock()
{
    PayloadBuilder kBlock;
    using namespace DemoSkillTables;
    kBlock.U32(0).U32(std::uint32_t(DEMO_SKILL_POINTS[0])).U32(std::uint32_t(DEMO_SKILL_POINTS[1]));
    kBlock.U8(std::uint8_t(DEMO_RESET_POINTS[0])).U8(std::uint8_t(DEMO_RESET_POINTS[1]));
    kBlock.U8(static_cast<std::uint8_t>(std::size(DEMO_SKILLS)));
    std::uint8_t ucSlot = 1;
    for (const DemoSkill& kSkill : DEMO_SKILLS)
        kBlock.U8(kSkill.m_ucActType).U8(ucSlot++).U16(DemoSkillTables::RowOf(kSkill.m_iCodeIndex, kSkill.m_iLevel));
    return kBlock.Get();
}

void OnStart(DemoServer& kServer, const DemoRequest& kRequest)
{
    const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest);
    if (!pkCharacter)
        return;
    DemoSlot& kSlot = kServer.Slot(kRequest);
    kSlot.m_oDownloadRequests = 0;
    const DemoAccount* pkAccount = kServer.FindAccount(kSlot.m_kAccount);
    const char* pcMap = pkAccount ? pkAccount->m_kMapCode.c_str() : DEMO_MAP_CODE;
    PayloadBuilder kRecord;
    kRecord.U32(0).U32(pkCharacter->m_uiID).Name(pkCharacter->m_kName.c_str());
    kRecord.U32(0).U32(0).U8(0).U8(std::uint8_t(DemoSkillTables::DEMO_CLASS)).U8(0); // feature, look, race, class, sex
    kRecord.Text(pcMap, 7);
    DemoF32(DemoF32(DemoF32(kRecord, DEMO_START_X), DEMO_START_Y), 0.0f);
    kRecord.U8(pkCharacter->m_ucLandLevel).U8(1).Fill(8).Fill(8).Fill(8); // levels, experience, unread
    DemoF64(kRecord, DEMO_MONEY);
    kRecord.U32(100).U32(100).U16(DEMO_START_HEADING).U8(4).U16(0).Fill(4).U8(0).Fill(32);
    kRecord.Text(pcMap, 7).Text("", 10).Text(pcMap, 7).Text("", 1);
    kServer.Reply(kRequest, 2, kRecord.Get());
}

// A bank block: result, slot count, record count, gelt (the shared bank's period end), then full item records of
// the demo consumables in the first slots, serials from usFirstSerial.
nettest::Bytes BankBlock(std::uint8_t ucSlots, std::uint16_t usItems, std::uint32_t uiGelt, bool bShared,
                         std::uint16_t usFirstSerial)
{
    PayloadBuilder kBank;
    kBank.U32(0).U8(ucSlots).U8(0).U16(usItems).U32(uiGelt);
    if (bShared)
        kBank.U32(static_cast<std::uint32_t>(std::time(nullptr) + 3 * 86400));
    for (std::uint16_t us = 0; us < usItems; ++us)
        nettest::PutFullItemRecord(kBank, CONSUME_ITEM_TYPE, static_cast<std::uint16_t>(us % 3), us,
                                   static_cast<std::uint16_t>(usFirstSerial + us));
    return kBank.Get();
}

// The item block: the bag's consumables, then what the character wears (as its summary in the character list) in
// the equipment storage at its part slots.
nettest::Bytes ItemBlock(const DemoCharacter* pkCharacter)
{
    std::vector<nettest::ShortItem> kItems = {{CONSUME_ITEM_TYPE, 0, 0, 0, 0, 1, 0},
                                              {CONSUME_ITEM_TYPE, 1, 0, 1, 1, 2, 0},
                                              {CONSUME_ITEM_TYPE, 2, 0, 0xFFFF, 2, 3, 0}};
    // The demo fisher holds the fishing rod in place of the main hand's weapon.
    const bool bFisher = IsDemoFisher(pkCharacter);
    if (pkCharacter)
        for (const DemoWornItem& kWorn : pkCharacter->m_kWorn)
        {
            const auto ucNext = static_cast<std::uint8_t>(kItems.size());
            const bool bRod = bFisher && kWorn.m_ucPartSlot == DEMO_ROD_PART_SLOT;
            kItems.push_back({bRod ? DEMO_ROD_KIND : kWorn.m_ucKind, bRod ? std::uint16_t(0) : kWorn.m_usRecord,
                              EQUIP_STORAGE, kWorn.m_ucPartSlot, ucNext, static_cast<std::uint16_t>(ucNext + 1), 0});
        }
    AppendItemServiceBag(pkCharacter, kItems);
    AppendFishingBag(pkCharacter, kItems);
    // The worn pet item (DemoPetFamily.cpp).
    AddDemoPetItem(kItems);
    // The bag's size counts 18 before its cells: 18 + 24 opens the first view's 24 cells.
    return nettest::ItemBlockPayload(0, 18 + 24, kItems);
}

void OnBlock(DemoServer& kServer, const DemoRequest& kRequest)
{
    std::optional<std::uint32_t>& oRequests = kServer.Slot(kRequest).m_oDownloadRequests;
    if (!oRequests)
    {
        std::printf("  refused: no download running\n");
        return;
    }
    for (std::size_t i = 0; i < std::size(BLOCKS); ++i)
        if (BLOCKS[i] == kRequest.m_ucSubtype)
            *oRequests |= 1u << i;
    if (kRequest.m_ucSubtype == 10)
    {
        kServer.Reply(kRequest, 11, ItemBlock(DemoSelectedCharacter(kServer, kRequest)));
        // The worn pet item's record (DemoPetFamily.cpp).
        PushDemoPetData(kServer, kRequest);
        PushItemServiceSeals(kServer, kRequest, DemoSelectedCharacter(kServer, kRequest));
    }
    else if (kRequest.m_ucSubtype == 30)
        kServer.Reply(kRequest, 31, SkillBlock());
    // The fleet block: one ship slot open, slot 0 current, no ship records (the demo ship arrives as 14, 10).
    else if (kRequest.m_ucSubtype == 20)
        kServer.Reply(kRequest, 21, PayloadBuilder().U32(0).U8(1).U8(0).U8(0).Fill(9).Get());
    // The banker's personal bank: two pages, 30 items.
    else if (kRequest.m_ucSubtype == 120)
        kServer.Reply(kRequest, 121, BankBlock(56, 30, 50000, false, 5001));
    // The friend and refuse lists (DemoCommunityFamily.cpp).
    else if (kRequest.m_ucSubtype == 76)
        kServer.Reply(kRequest, 77, DemoFriendListBlock());
    else if (kRequest.m_ucSubtype == 78)
        kServer.Reply(kRequest, 79, DemoRefuseListBlock());
    // The guild record of the character's own guild.
    else if (kRequest.m_ucSubtype == 84)
    {
        if (const DemoCharacter* pkCharacter = DemoSelectedCharacter(kServer, kRequest))
            kServer.Reply(kRequest, 85, DemoGuildRecord(*pkCharacter));
    }
    // An empty block: result 0 and zero sizes and counts.
    else if (kRequest.m_ucSubtype != 40)
        kServer.Reply(kRequest, static_cast<std::uint8_t>(kRequest.m_ucSubtype + 1),
                      PayloadBuilder().U32(0).Fill(12).Get());
    // A session handed over by the guild war asks only for items, buffs and quick slots, the quick slots last.
    const bool bHandedOver = kRequest.m_ucSubtype == 40 && IsGuildWarHandover(kServer, kRequest.m_dwSlot);
    if (*oRequests != ALL_BLOCKS && !bHandedOver)
        return;
    // No quick-slot entries; the weapon sets' linked entries: the fisher's bait on its first set (the rod's),
    // nothing for anyone else.
    PayloadBuilder kQuickSlots;
    kQuickSlots.U32(0);
    if (IsDemoFisher(DemoSelectedCharacter(kServer, kRequest)))
        kQuickSlots.U8(DEMO_BAIT_KIND).U16(DEMO_BAIT_INDEX);
    else
        kQuickSlots.U8(255).U16(0xFFFF);
    for (int i = 1; i < 3; ++i)
        kQuickSlots.U8(255).U16(0xFFFF);
    kQuickSlots.U16(0xFFFF).U16(0xFFFF).U8(0);
    kServer.Reply(kRequest, 41, kQuickSlots.Get());
    oRequests.reset();
}

// The shared bank is asked for after the personal bank's answer, also once the download is complete: one page, 3
// items, a period of three days.
void OnSharedBank(DemoServer& kServer, const DemoRequest& kRequest)
{
    kServer.Reply(kRequest, 123, BankBlock(28, 3, 700, true, 6001));
}

const DemoHandler s_akHandlers[] = {
    {1, 1, OnStart},  {10, 1, OnBlock}, {20, 1, OnBlock}, {30, 1, OnBlock}, {40, 1, OnBlock},  {50, 1, OnBlock},
    {60, 1, OnBlock}, {70, 1, OnBlock}, {72, 1, OnBlock}, {74, 1, OnBlock}, {76, 1, OnBlock},  {78, 1, OnBlock},
    {80, 1, OnBlock}, {82, 1, OnBlock}, {84, 1, OnBlock}, {90, 1, OnBlock}, {110, 1, OnBlock}, {120, 1, OnBlock},
    {122, 1, OnSharedBank},
};
} // namespace downloadfamily

void RegisterDownloadFamily(DemoServer& kServer)
{
    kServer.RegisterFamily(downloadfamily::FAMILY, downloadfamily::s_akHandlers,
                           std::size(downloadfamily::s_akHandlers));
}
