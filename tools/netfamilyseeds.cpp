// netfamilyseeds: writes the seed inputs of the world message-family fuzzer into a folder, one file per server
// message of the demo run's entry into the world (the download's basic record, an empty block, the quick-slot
// block, the item, item update, cargo, bank and ship blocks, the map-in placement, the dock entry and its refusal, a
// state change, a warp and a stop, the town's walking player appearing, walking and leaving, the welcome chat line), a
// cheat echo, a party-board list, a scheduled notice, the sea's winds and the two plain notices, the act family's fight
// results (whole and one byte short), an act error and an attendance check, a suspended basic record and a message
// without handler, then the item families' messages of the demo's fight (experience, level-up, the pick-up answer and
// the item obtained), equipment, buffs, links and renames with their count and slot edges; the ship family's demo
// answers (the ship's information, the port entry, the selection and repair results) and its records at their edge
// lengths (an unterminated ship name, a damage record, tuning and removed-parts lists at and past their counts, a
// suspended sea shake), a player's look with a class, the level trial's answers at their edges, and the bank's and
// item fusion's answers (the demo's deposit, 508-byte bank item records and 245-byte option entries at their count
// edges): a family byte (bit 7 sets the suspension flags), the subtype, then the payload.
//
//   netfamilyseeds FOLDER      e.g. netfamilyseeds fuzz/corpus/fuzz_netfamilies
//
// Exit code 0 on success, 1 when a file cannot be written, 2 on usage.
#include "NetPayloadWriters.h"
#include "ToolUsage.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: netfamilyseeds FOLDER\n"
                              "       netfamilyseeds --chat FOLDER\n"
                              "       netfamilyseeds --shop FOLDER\n"
                              "       netfamilyseeds --party FOLDER\n"
                              "       netfamilyseeds --guild FOLDER\n"
                              "       netfamilyseeds --mail FOLDER\n"
                              "       netfamilyseeds --trade FOLDER\n"
                              "       netfamilyseeds --guildwar FOLDER\n"
                              "       netfamilyseeds --bank FOLDER\n"
                              "       netfamilyseeds --market FOLDER\n"
                              "       netfamilyseeds --itemservice FOLDER\n"
                              "Writes the seed inputs of the world message-family fuzzer into FOLDER.\n"
                              "  --chat  the chat fuzzer's seeds instead: the subtype, the payload's u16 length,\n"
                              "          the payload, then an item tag's content.\n"
                              "  --shop  the shop fuzzer's seeds instead: the shop's, the cash list's and the\n"
                              "          cash mall's answers (family, subtype, payload).\n"
                              "  --party the party fuzzer's seeds: a family selector, the subtype, the payload.\n"
                              "  --guild the guild fuzzer's seeds instead: the family byte, the subtype, the\n"
                              "          payload's u16 length, the payload, then an emblem cell number.\n"
                              "  --mail  the mail fuzzer's seeds instead: a family choice (0 mail, 1 download,\n"
                              "          2 chat), the subtype, the payload.\n"
                              "  --trade the trade fuzzer's seeds instead: a family choice (0 trade, 1 party,\n"
                              "          2 battle; 0x80 no trade open), the subtype, the payload.\n"
                              "  --guildwar the guild-war fuzzer's seeds instead: the switch byte, the family\n"
                              "          byte (bit 0: the login answer), the subtype, the payload.\n"
                              "  --bank  the bank fuzzer's seeds instead: flags (1 download, 2 shared bank\n"
                              "          shown, 0x80 suspended), the subtype, the payload.\n"
                              "  --market the free market fuzzer's seeds instead: flags, the subtype, the\n"
                              "          payload.\n"
                              "  --itemservice the item service fuzzer's seeds instead: the family byte (7, 15\n"
                              "          or 36), the subtype, the payload.\n";

using nettest::Bytes;
using nettest::PayloadBuilder;
using nettest::PetLook;
using nettest::PlayerLook;
using nettest::ShipLook;

namespace
{
struct Seed
{
    const char* m_pcName;
    std::uint8_t m_ucFamily;
    std::uint8_t m_ucSubtype;
    Bytes m_kPayload;
};

Bytes BasicRecord()
{
    PayloadBuilder kRecord;
    kRecord.U32(0).U32(1001).Name("Ann").U32(0).U32(0).U8(0).U8(0).U8(0).Text("tn1", 7);
    kRecord.U32(std::bit_cast<std::uint32_t>(0.0f)).U32(std::bit_cast<std::uint32_t>(-600.0f)).U32(0);
    kRecord.U8(1).U8(1).Fill(32).U32(100).U32(100).U16(16384).U8(4).U16(0).Fill(4).U8(0).Fill(32);
    kRecord.Text("tn1", 7).Text("", 10).Text("tn1", 7).Text("", 1);
    return kRecord.Get();
}

// Another player's look with the class index at 6 and the sex at 7.
Bytes PlayerClassLook(std::uint8_t ucClass, std::uint8_t ucSex)
{
    Bytes kLook = PlayerLook(6001, "Bob", 5, "", 0);
    kLook[6] = static_cast<Bytes::value_type>(ucClass);
    kLook[7] = static_cast<Bytes::value_type>(ucSex);
    return kLook;
}

// A bank item record of the demo's consumable at the cell (0xFFFF: the first free one) in storage 3 or 4.
Bytes BankItem(std::uint8_t ucStorage, std::uint16_t usCell, std::uint16_t usSerial, std::uint8_t ucType = 22)
{
    PayloadBuilder kRecord;
    nettest::PutBankItemRecord(kRecord, ucType, 1, ucStorage, usCell, usSerial);
    return kRecord.Get();
}

// A fusion option list of the entries (inventory index, cell, location, option count); ucCount is the list's count.
Bytes FusionList(std::uint16_t usCount, std::initializer_list<std::array<std::uint8_t, 4>> kEntries)
{
    PayloadBuilder kList;
    kList.U16(usCount);
    for (const auto& aucEntry : kEntries)
        nettest::PutFusionOptionEntry(kList, aucEntry[0], aucEntry[1], aucEntry[2], aucEntry[3], 100 * aucEntry[0]);
    return kList.Get();
}

// A fusion option change of the item's serial: its count, cell, location and the ten slots of an entry.
Bytes FusionUpdate(std::uint16_t usSerial, std::uint8_t ucCount, std::uint16_t usCell, std::uint8_t ucLocation)
{
    const Bytes kList = FusionList(1, {{0, 0, 0, 0}});
    return PayloadBuilder()
        .U16(usSerial)
        .U8(ucCount)
        .U16(usCell)
        .U8(ucLocation)
        .Append(Bytes(kList.begin() + 7, kList.end()))
        .Get();
}

// A fusion result record: the acting player (0xFFFFFFFF: the fuzzer's own, which has no avatar), result, serial.
Bytes FusionResult(std::uint32_t uiObjectID, std::uint32_t uiResult, std::uint16_t usSerial)
{
    return PayloadBuilder().U32(uiObjectID).U32(uiResult).U16(usSerial).U32(0).U32(1).U32(2).U32(3).U32(1).U32(
        std::bit_cast<std::uint32_t>(2.5f)).Get();
}

// The level trial's tower state: state, a byte not read, remaining milliseconds, floor, number of floors.
Bytes TowerState(std::uint8_t ucState, std::uint32_t uiMs, std::uint8_t ucFloor, std::uint8_t ucCount)
{
    return PayloadBuilder().U8(ucState).U8(0).U32(uiMs).U8(ucFloor).U8(ucCount).Get();
}

// The demo server's welcome line.
Bytes ChatLine()
{
    const char acText[] = "Welcome to the demo town!";
    PayloadBuilder kLine;
    kLine.U8(0).U32(0).U8(11).Name("Harbourmaster").U8(sizeof acText - 1);
    return kLine.Text(acText, sizeof acText).Get();
}

// A party-board list with one compact entry.
Bytes PartyBoard()
{
    PayloadBuilder kList;
    kList.U8(1).U32(40).U16(1).U32(1002).U16(1).U8(6).U16('C').U16('y').U16(0).U8(3).Text("tn1", 3);
    return kList.U8(1).U8(2).U8(3).U8(4).U8(5).U8(0).U8(3).Text("lfg", 3).Get();
}

// The demo town's walking player as it appears.
Bytes CreateObject()
{
    PayloadBuilder kRecord;
    kRecord.U32(0).U8(0).U16(0).U32(6001).U32(0).U32(0).U32(0).U32(std::bit_cast<std::uint32_t>(-400.0f)).U32(0);
    return kRecord.U16(0).U8(0).U32(0).U32(0).U8(0).U8(0).U32(100).U32(100).U32(100).U32(100).U8(0).Get();
}

// The demo ship's information: a hull in part slot 0, the name filling its field without a terminator.
Bytes ShipInfo(const char* pcName)
{
    PayloadBuilder kInfo;
    kInfo.U32(0).U8(0).U32(1000).U32(0).U32(1000).U32(500).U32(500).Text(pcName, 7).U16(1);
    for (int i = 1; i < 13; ++i)
        kInfo.U16(0xFFFF);
    return kInfo.Get();
}

// A scheduled notice with two texts.
Bytes ScheduledNotice()
{
    PayloadBuilder kNotice;
    kNotice.U32(1).U32(100).U32(0).U32(200).U32(0).U32(60).U8(2);
    return kNotice.Name("first").Fill(12).Name("second").Fill(12).Get();
}

// The item obtained record of a picked-up item.
Bytes ItemObtained()
{
    PayloadBuilder kRecord;
    kRecord.U32(2).U8(1).U16(42).U16(0).U16(1).U32(0).U8(0).U16(3).U16(501).U8(3);
    Bytes kBytes = kRecord.Get();
    kBytes.resize(516, 0);
    return kBytes;
}

// Equipment of all 18 slots, or fewer.
Bytes EquipAll(int iSlots)
{
    PayloadBuilder kAll;
    kAll.U32(0).U32(6001).Fill(2);
    for (int i = 0; i < iSlots; ++i)
        kAll.U8(static_cast<std::uint8_t>(i)).U16(static_cast<std::uint16_t>(100 + i)).U16(0).Fill(4).U8(1);
    return kAll.Get();
}

// Another player's full information (7/30): the object id, the word that must be 0, the appearance value at 16,
// 18 equipment entries of 10 bytes from 18 (the first iFilled with an item, the rest empty), cut or padded to the
// size.
Bytes PlayerAllInfo(std::uint32_t uiObjectID, std::uint32_t uiWord, int iFilled, std::size_t stSize = 208)
{
    PayloadBuilder kInfo;
    kInfo.U32(uiObjectID).U32(uiWord).Fill(8).U16(0x0203);
    for (int i = 0; i < 18; ++i)
    {
        if (i < iFilled)
            kInfo.U8(static_cast<std::uint8_t>(i % 10)).U16(i == 1 ? 0xFFFF : static_cast<std::uint16_t>(100 + i));
        else
            kInfo.U8(255).U16(0);
        kInfo.U16(static_cast<std::uint16_t>(i)).Fill(4).U8(static_cast<std::uint8_t>(i & 3));
    }
    Bytes kBytes = kInfo.Get();
    kBytes.resize(stSize, 0);
    return kBytes;
}

// Three bag items, the second at the slot the fuzzer's inventory refuses, the third without a slot.
Bytes ItemBlock()
{
    return nettest::ItemBlockPayload(0, 43,
                                     {{22, 0, 0, 0, 0, 1, 0}, {22, 1, 0, 7, 1, 2, 3}, {22, 2, 0, 0xFFFF, 2, 3, 0}});
}

// A bank block with one full record and one empty record; the shared form carries its time.
Bytes BankBlock(bool bShared)
{
    PayloadBuilder kBank;
    kBank.U32(0).U8(28).U8(0).U16(2).U32(5000);
    if (bShared)
        kBank.U32(86400);
    nettest::PutFullItemRecord(kBank, 22, 1, 3, 11);
    nettest::PutFullItemRecord(kBank, 22, 2, 0xFFFF, 12);
    return kBank.Get();
}

// Two open ship slots and one ship.
Bytes ShipBlock()
{
    PayloadBuilder kShips;
    kShips.U32(0).U8(2).U8(0).U8(1).U8(0);
    nettest::PutShipRecord(kShips, 0);
    return kShips.Get();
}

// The message without its last bytes.
Bytes Cut(Bytes kBytes, std::size_t stCount)
{
    kBytes.resize(stCount < kBytes.size() ? kBytes.size() - stCount : 0);
    return kBytes;
}

// Writes one seed file; false (with the reason on stderr) when it cannot be written whole.
bool WriteSeedFile(const std::string& kFolder, const char* pcName, const Bytes& kBytes)
{
    const std::string kPath = kFolder + "/" + pcName;
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    const bool bWritten = pkFile && std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    if (!pkFile || std::fclose(pkFile) != 0 || !bWritten)
    {
        std::fprintf(stderr, "netfamilyseeds: cannot write %s\n", kPath.c_str());
        return false;
    }
    return true;
}

bool WriteSeed(const std::string& kFolder, const Seed& kSeed)
{
    Bytes kBytes = {kSeed.m_ucFamily, kSeed.m_ucSubtype};
    kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
    return WriteSeedFile(kFolder, kSeed.m_pcName, kBytes);
}

// A party battle line-up (25, 58): party 32, leader slot 0, the claimed count and that many 62-byte records
// present: class, face, level, a name filling its 27 UTF-16 units, the object id at byte 58.
Bytes TeamMembers(std::uint8_t ucCount, std::uint32_t uiPresent)
{
    PayloadBuilder kList;
    kList.U32(32).U8(0).U8(ucCount);
    for (std::uint32_t i = 0; i < uiPresent; ++i)
    {
        kList.U8(2).U8(1).U16(30);
        for (int u = 0; u < 27; ++u)
            kList.U16('A' + u % 26);
        kList.U32(6001 + i);
    }
    return kList.Get();
}

// A party member record (68 bytes): id, offline flag, name, class, face, two bytes, ready flag.
Bytes PartyMember(std::uint32_t uiID, const char* pcName)
{
    return PayloadBuilder().U32(uiID).U8(0).Name(pcName).Fill(4).U8(1).U8(2).Fill(2).U8(1).Get();
}

// The party's list: loot mode, party id, leader, the claimed count and that many records present.
Bytes PartyList(std::uint8_t ucCount, std::uint32_t uiPresent)
{
    PayloadBuilder kList;
    kList.U32(0).U32(1).U32(55).U32(1001).U8(ucCount);
    for (std::uint32_t i = 0; i < uiPresent; ++i)
        kList.Append(PartyMember(6001 + i, "Ann"));
    return kList.Get();
}

// A map marker record (1281 bytes): the count byte, then 64 entries of 20 bytes (x, y, a code text, two values),
// the first of them filled.
Bytes MarkerRecord(std::uint8_t ucCount, std::uint32_t uiFilled)
{
    PayloadBuilder kRecord;
    kRecord.U8(ucCount);
    for (std::uint32_t i = 0; i < 64; ++i)
    {
        if (i < uiFilled)
            kRecord.U32(100 * i).U32(200 * i).Text("n1", 4).U32(i).U32(1);
        else
            kRecord.Fill(20);
    }
    return kRecord.Get();
}

// The social and trade families' records at their count edges: a party request, a price board and a trade item
// with the claimed and present counts, a received mail entry and a market list entry.
Bytes PartyRequest()
{
    return PayloadBuilder().U32(1).U32(2).Name("Ann").U8(1).U32(30000).U32(3).U32(4).U8(5).U8(6).Get();
}

Bytes PriceBoard(std::uint16_t usCount, std::uint32_t uiPresent)
{
    PayloadBuilder kBoard;
    kBoard.U16(3).U16(4).U16(usCount);
    for (std::uint32_t i = 0; i < uiPresent; ++i)
        kBoard.U8(static_cast<std::uint8_t>(i)).U32(i).U32(1000 + i);
    return kBoard.Get();
}

Bytes TradeItem(std::uint8_t ucPairs, std::uint32_t uiPresent)
{
    PayloadBuilder kItem;
    kItem.U32(1001).U16(3).U8(1).U16(44).U16(0).U16(0).U32(0).Fill(208, 7).U8(ucPairs).U8(0).Fill(240);
    for (std::uint32_t i = 0; i < uiPresent; ++i)
        kItem.U32(i).U32(100 + i);
    return kItem.Get();
}

Bytes MailEntry(std::uint32_t uiID)
{
    return PayloadBuilder()
        .U32(uiID)
        .U32(0)
        .U8(0)
        .U8(0)
        .Name("Ann")
        .Wide("Hello", 58)
        .U16(2026)
        .U8(12)
        .U8(17)
        .Fill(2)
        .U8(0)
        .U8(1)
        .U32(0)
        .Get();
}

Bytes MailList(std::uint8_t ucCount, std::uint32_t uiPresent)
{
    PayloadBuilder kList;
    kList.U32(0).U8(0).U8(1).U8(ucCount);
    for (std::uint32_t i = 0; i < uiPresent; ++i)
        kList.Append(MailEntry(11 + i));
    return kList.Get();
}

Bytes MarketList(std::uint16_t usCount, std::uint32_t uiPresent)
{
    PayloadBuilder kList;
    kList.U32(0).U32(0).U32(4).U32(5).U16(usCount);
    for (std::uint32_t i = 0; i < uiPresent; ++i)
        kList.U32(1).U32(7001 + i).Name("Eve").U16(3);
    return kList.Get();
}
} // namespace

// The chat fuzzer's seeds: received lines (the welcome, a name tag and an item tag in a player's line, an
// unterminated name, a length past the end), a cheat echo, object speech at the last line and past it, a short
// object speech, an empty echo and a social action of an unknown object, each followed by an item tag's content.
static int WriteChatSeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const char acTagged[] = "<n|Bob|6001> look <i|5,12||u:3|d:-1> <e|3>";
    PayloadBuilder kTagged;
    kTagged.U8(0).U32(6001).U8(0).Name("Bob").U8(sizeof acTagged - 1).Text(acTagged, sizeof acTagged);
    Bytes kLongName = PayloadBuilder().U8(1).U32(5).U8(4).Fill(54, 'A').U8(2).Text("hi", 3).Get();
    Bytes kPastEnd = PayloadBuilder().U8(0).U32(5).U8(0).Name("Bob").U8(200).Text("short", 6).Get();
    struct ChatSeed
    {
        const char* m_pcName;
        std::uint8_t m_ucSubtype;
        Bytes m_kPayload;
        const char* m_pcRest;
    } const akSeeds[] = {
        {"welcome", 50, ChatLine(), "5,12||u:3|d:-1"},
        {"tagged_line", 50, kTagged.Get(), "2,7||s:2,40,a,1.50,|f:1,9,3,-4,0.25,|b:|d:-1"},
        {"long_name", 50, kLongName, "Bob|77"},
        {"past_end", 50, kPastEnd, "2,7||s:6,1,a,1.00,1,a,1.00,1,a,1.00,1,a,1.00,1,a,1.00,1,a,1.00,"},
        {"cheat_echo", 35, PayloadBuilder().U32(0).U8(0).Text("x >> OK partyfree", 18).Get(), "48,1"},
        {"cheat_empty", 35, Bytes(), "<n|abc|77> hi <e|3>"},
        {"obj_chat_last", 68, PayloadBuilder().U32(7001).U32(11).Get(), "5,12|p:Rex,2,1,1,"},
        {"obj_chat_past", 68, PayloadBuilder().U32(7001).U32(12).Get(), "5,12|d:99999999999"},
        {"obj_chat_short", 68, PayloadBuilder().U32(7001).U16(3).Get(), "0,0|u:-128"},
        {"social_unknown", 61, PayloadBuilder().U32(424242).U16(13).Get(), "<i|5,1"},
        {"pet_tag", 50, ChatLine(), "44,3||p:Pip,2,1,-1,12,345.50,3,0,1,2,|d:66"},
    };
    bool bFailed = false;
    for (const ChatSeed& kSeed : akSeeds)
    {
        Bytes kBytes = {kSeed.m_ucSubtype, static_cast<std::uint8_t>(kSeed.m_kPayload.size() & 0xFF),
                        static_cast<std::uint8_t>(kSeed.m_kPayload.size() >> 8)};
        kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
        kBytes.insert(kBytes.end(), kSeed.m_pcRest, kSeed.m_pcRest + std::strlen(kSeed.m_pcRest));
        const std::string kPath = kFolder + "/" + kSeed.m_pcName;
        FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        const bool bWritten = pkFile && std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
        if (!pkFile || std::fclose(pkFile) != 0 || !bWritten)
        {
            std::fprintf(stderr, "netfamilyseeds: cannot write %s\n", kPath.c_str());
            bFailed = true;
        }
    }
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu chat seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]),
                kFolder.c_str());
    return 0;
}

// The shop fuzzer's seeds: the purchase and sale results, the price level, area prices at and past their
// bounds, the fee, cash lists (one record, a count past the end), a moved item and web keys (ended and not).
int WriteShopSeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    PayloadBuilder kArea;
    kArea.U16(5).U16(1).U16(2);
    for (int i = 0; i < 2; ++i)
        kArea.U8(3).U32(std::bit_cast<std::uint32_t>(0.5f)).U32(std::bit_cast<std::uint32_t>(1.234f));
    PayloadBuilder kCash;
    kCash.U32(0).U8(25).Fill(3).U8(1).U32(7).Name("Hero").U8(22).U16(1).U16(1).U16(0).U8(0).Text("note", 21);
    const Seed akSeeds[] = {
        {"buy_done", 10, 40, PayloadBuilder().U32(0).Get()},
        {"buy_price_changed", 10, 40, PayloadBuilder().U32(3).Get()},
        {"sell_bag_full", 10, 60, PayloadBuilder().U32(6).Get()},
        {"price_level", 10, 71, PayloadBuilder().U32(33).U32(2).Get()},
        {"area_prices", 10, 72, kArea.Get()},
        {"area_past_table", 10, 72, PayloadBuilder().U16(5).U16(20).U16(0).Get()},
        {"area_count_51", 10, 72, PayloadBuilder().U16(5).U16(1).U16(51).Fill(9 * 51).Get()},
        {"price_fee", 10, 200, PayloadBuilder().U32(31).U32(0).U32(0).U32(0).U32(0).Get()},
        {"cash_list", 7, 181, kCash.Get()},
        {"cash_list_past_end", 7, 181, PayloadBuilder().U32(0).U8(3).Fill(3).U8(2).Fill(87).Get()},
        {"cash_moved", 7, 183, PayloadBuilder().U32(0).U32(7).Get()},
        {"cash_bag_full", 7, 183, PayloadBuilder().U32(7).U32(0).Get()},
        {"web_key", 17, 101, PayloadBuilder().U32(0).Text("k1", 3).Get()},
        {"web_key_unended", 17, 101, PayloadBuilder().U32(0).Text("k1", 2).Get()},
        {"web_key_refused", 17, 101, PayloadBuilder().U32(4).Get()},
    };
    bool bFailed = false;
    for (const Seed& kSeed : akSeeds)
        bFailed = !WriteSeed(kFolder, kSeed) || bFailed;
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu shop seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]),
                kFolder.c_str());
    return 0;
}

// The party fuzzer's seeds: a family selector (0 party, 1 friend, 2 download, 3 chat, 4 battle), the subtype, then
// the payload: the tests' party list, member, status, log-on and consent messages, a count past the payload, a
// friend request and friend lists, head notices, and party battle line-ups (three records, seven, a count past the
// payload).
static int WritePartySeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const auto Member = [](std::uint32_t uiID, const char* pcName)
    { return PayloadBuilder().U32(uiID).U8(0).Name(pcName).Fill(4).U8(1).U8(0).Fill(2).U8(0).Get(); };
    const auto List = [](std::uint8_t ucCount, const Bytes& kMembers)
    { return PayloadBuilder().U32(0).U32(2).U32(55).U32(2002).U8(ucCount).Append(kMembers).Get(); };
    const Bytes kThree =
        PayloadBuilder().Append(Member(7001, "Cid")).Append(Member(7002, "Dee")).Append(Member(7003, "Eve")).Get();
    const auto Bits = [](float fX) { return std::bit_cast<std::uint32_t>(fX); };
    const Bytes kStatus = PayloadBuilder()
                              .U32(7001)
                              .U32(Bits(0.0f))
                              .U32(Bits(0.5f))
                              .Text("S_001", 7)
                              .Fill(12)
                              .U8(4)
                              .U8(5)
                              .U8(1)
                              .U8(2)
                              .U8(1)
                              .U16(300)
                              .U8(1)
                              .U16(301)
                              .Get();
    Bytes kUnterminated(54, 'A');
    const Bytes kOnlineID = PayloadBuilder().U32(8001).Get();
    kUnterminated.insert(kUnterminated.end(), kOnlineID.begin(), kOnlineID.end());
    const Bytes kFriend = PayloadBuilder().U32(0).U32(0).U8(3).Name("Ash").U32(1).U8(10).U8(20).U8(1).U32(6001).U32(77).Get();
    // The download's friend list of ten (more than the window's eight rows), one cut short, the refuse list of two.
    PayloadBuilder kFriends;
    kFriends.U32(0).U8(10);
    for (std::uint8_t i = 0; i < 10; ++i)
        kFriends.U8(i).Wide(i % 2 ? "Birch" : "Ash", 54).U32(1).U8(10).U8(20).U8(i % 2);
    const Bytes kFriendList = kFriends.Get();
    const Bytes kFriendListCut(kFriendList.begin(), kFriendList.begin() + 5 + 62 * 3 + 20);
    const Bytes kRefuseList = PayloadBuilder().U32(0).U8(2).U8(0).Wide("Pest", 54).U8(1).Wide("Nuisance", 54).Get();
    const Seed akSeeds[] = {
        {"friend_list", 2, 77, kFriendList},
        {"friend_list_past_end", 2, 77, kFriendListCut},
        {"refuse_list", 2, 79, kRefuseList},
        {"party_list", 0, 20, List(3, kThree)},
        {"party_list_past_end", 0, 20, List(255, kThree)},
        {"party_member", 0, 21, Member(7004, "Fay")},
        {"party_status", 0, 150, kStatus},
        {"party_buff", 0, 153, PayloadBuilder().U32(7001).U8(1).U8(1).U16(5).Get()},
        {"party_logon_unterminated", 0, 111, kUnterminated},
        {"party_consent", 0, 141, PayloadBuilder().U32(1).Get()},
        {"party_ready_inform", 0, 157, PayloadBuilder().U32(7001).U8(1).Get()},
        {"party_loot_mode", 0, 122, PayloadBuilder().U32(7).Get()},
        {"friend_request", 1, 3, PayloadBuilder().U32(5).U32(6).Name("Ash").Get()},
        {"friend_request_short", 1, 3, PayloadBuilder().U32(5).U16(6).Get()},
        {"friend_added", 1, 5, kFriend},
        {"friend_online_quiet", 1, 8, PayloadBuilder().U8(3).U8(1).U32(6001).U32(77).U8(1).Get()},
        {"head_notice", 3, 2, PayloadBuilder().U32(6001).U8(1).Text("trade at the docks", 19).Get()},
        {"head_notice_accepted", 3, 1, PayloadBuilder().U32(0).Get()},
        {"battle_lineup", 4, 58, TeamMembers(3, 3)},
        {"battle_lineup_seven", 4, 58, TeamMembers(7, 7)},
        {"battle_lineup_past_end", 4, 58, TeamMembers(6, 2)},
    };
    bool bFailed = false;
    for (const Seed& kSeed : akSeeds)
        bFailed = !WriteSeed(kFolder, kSeed) || bFailed;
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu party seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]),
                kFolder.c_str());
    return 0;
}

// One guild member record of 81 bytes.
static Bytes GuildMemberRecord(std::uint32_t uiID, std::uint32_t uiGrade, const char* pcName, std::uint8_t ucOnline)
{
    return PayloadBuilder()
        .U32(uiID)
        .U32(uiGrade)
        .Wide(pcName, 54)
        .U8(30)
        .U8(12)
        .U32(1)
        .U8(ucOnline)
        .U32(900 + uiID)
        .U32(1000 + uiID)
        .U32(7)
        .Get();
}

// The guild fuzzer's seeds: the own guild's record (a master's, an applicant's, one short), member lists (the
// demo's ten members, an online member twice, a count past the end), applicant lists (three, a count past the end),
// guild list pages (more pages flagged, a count past the end), a new member, an emblem change of 0xFFFFFFFF, another
// character's guild information, an unterminated invitation and a create result; byte 0 is 1 for the character
// data's family (17) and 0 for the guild family (27), bit 7 the send-block flag; a u32 emblem cell number ends each.
static int WriteGuildSeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const auto Record = [](std::uint32_t uiNoGuild, std::uint32_t uiMemberGrade)
    {
        return PayloadBuilder()
            .U32(uiNoGuild)
            .U32(71)
            .U32(1)
            .Wide("Tide", 38)
            .U32(1)
            .U32(uiMemberGrade)
            .U32(33)
            .U32(900)
            .Wide("meet at the docks", 258)
            .Wide("we sail", 130)
            .U32(0x00030001)
            .Get();
    };
    const auto Members = [](std::uint8_t ucCount, std::uint32_t uiRecords, bool bTwice)
    {
        PayloadBuilder kList;
        kList.U32(0).U8(ucCount);
        for (std::uint32_t i = 0; i < uiRecords; ++i)
        {
            const Bytes kMember = GuildMemberRecord(bTwice ? 5 : i + 1, i == 0 ? 5 : 1, "Crew", 1);
            kList.Append(kMember);
        }
        return kList.Get();
    };
    const auto Candidates = [](std::uint8_t ucCount, std::uint32_t uiRecords)
    {
        PayloadBuilder kList;
        kList.U32(0).U8(ucCount);
        for (std::uint32_t i = 0; i < uiRecords; ++i)
            kList.U32(300 + i).Wide("Hopeful", 54).U8(11).U8(12).U32(2);
        return kList.Get();
    };
    const auto Page = [](std::uint16_t usMore, std::uint16_t usCount, std::uint32_t uiRecords)
    {
        PayloadBuilder kPage;
        kPage.U32(0).U16(usMore).U16(usCount);
        for (std::uint32_t i = 0; i < uiRecords; ++i)
            kPage.U32(71 + i).Wide("Tide", 38).U32(i + 1).Wide("Boss", 54);
        return kPage.Get();
    };
    Bytes kShortRecord = Record(0, 5);
    kShortRecord.resize(300);
    struct GuildSeed
    {
        const char* m_pcName;
        std::uint8_t m_ucFamily;
        std::uint8_t m_ucSubtype;
        Bytes m_kPayload;
        std::uint32_t m_uiCell;
    } const akSeeds[] = {
        {"record_master", 1, 85, Record(0, 5), 9},
        {"record_applicant", 1, 85, Record(0, 0), 0},
        {"record_blocked", 0x81, 85, Record(0, 5), 1},
        {"record_short", 1, 85, kShortRecord, 2},
        {"members_ten", 1, 87, Members(10, 10, false), 63},
        {"members_twice", 1, 87, Members(2, 2, true), 64},
        {"members_past_end", 1, 87, Members(3, 2, false), 0xFFFFFFFFu},
        {"candidates_three", 1, 89, Candidates(3, 3), 5},
        {"candidates_past_end", 1, 89, Candidates(4, 3), 6},
        {"list_page_more", 0, 6, Page(1, 2, 2), 7},
        {"list_page_past_end", 0, 6, Page(0, 3, 2), 8},
        {"member_added", 0, 28, GuildMemberRecord(9, 1, "Newcomer", 0), 10},
        {"emblem_none", 0, 19, PayloadBuilder().U32(71).U32(0).U32(0xFFFFFFFFu).Get(), 11},
        {"object_guild", 0, 68,
         PayloadBuilder().U32(0).U32(5001).Wide("Tide", 38).U32(2).U32(71).U32(0xFFFFFFFFu).Get(), 12},
        {"invite_unterminated", 0, 40, PayloadBuilder().U32(1).U32(2).Fill(54, 'A').Fill(38, 'B').Get(), 13},
        {"create_result", 0, 2,
         PayloadBuilder().U32(0).U32(71).Wide("Tide", 38).U32(0).Wide("Me", 54).U32(10).U8(40).Get(), 14},
    };
    bool bFailed = false;
    for (const GuildSeed& kSeed : akSeeds)
    {
        Bytes kBytes = {kSeed.m_ucFamily, kSeed.m_ucSubtype, static_cast<std::uint8_t>(kSeed.m_kPayload.size() & 0xFF),
                        static_cast<std::uint8_t>(kSeed.m_kPayload.size() >> 8)};
        kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
        for (int i = 0; i < 4; ++i)
            kBytes.push_back(static_cast<std::uint8_t>(kSeed.m_uiCell >> (8 * i)));
        bFailed = !WriteSeedFile(kFolder, kSeed.m_pcName, kBytes) || bFailed;
    }
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu guild seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]),
                kFolder.c_str());
    return 0;
}

// The mail fuzzer's seeds: mail pages (a game master's letter with items, a count past the payload), a new letter,
// details with two items, deletion, gelt and item results, the recipient's reading, the download's counts and
// notices (a count of 255 with one record), board lists (declared sizes 1 and 64001, an unterminated text) and a
// single post, notices (11 lines, a short one), each led by the family choice.
static int WriteMailSeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    PayloadBuilder kGameMaster;
    kGameMaster.U32(0).U8(17).U8(3).U8(2);
    kGameMaster.U32(1).U32(2).U8(0).U8(0).Name("GM").Wide("Reward", 58).U16(2026).U8(12).U8(1).Fill(2).U8(3).U8(1).U32(0);
    kGameMaster.Append(MailEntry(2));
    PayloadBuilder kDetails;
    kDetails.U32(0).U32(1).U32(0).U32(0).Text("A0001", 10).U16(1).U16(0).Text("B0001", 10).U16(2).U16(0).Fill(28);
    kDetails.Wide("line\r\nline", 40);
    PayloadBuilder kNotice;
    kNotice.U32(7).U32(0).U32(0).U32(0xFFFFFFFF).U32(0x7FFFFFFF).U32(0).U8(2).Wide("first", 66).Wide("second", 66);
    kNotice.Fill(8 * 66);
    const Bytes kRecord = kNotice.Get();
    PayloadBuilder kPost;
    kPost.U32(6001).U16(7).U8(8).Wide("Rowa", 8).U8(3).Text("tn1", 3).U8(1).U8(0).U8(1).U8(2).U8(3).U8(1).U8(4).Text("join", 4);
    const Bytes kPostBytes = kPost.Get();
    PayloadBuilder kRecordPost;
    kRecordPost.U8(1).U32(6002).U16(7).Name("Mira").Text("tn1", 7).U32(0).U32(1).U8(1).U8(2).U8(3).U32(1);
    kRecordPost.Fill(22, 'x');
    const Seed akSeeds[] = {
        {"mail_gm_page", 0, 2, kGameMaster.Get()},
        {"mail_page_overcount", 0, 2, MailList(9, 1)},
        {"mail_new", 0, 5, MailEntry(30)},
        {"mail_details", 0, 7, kDetails.Get()},
        {"mail_deleted", 0, 9, PayloadBuilder().U32(0).U32(2).Get()},
        {"mail_gelt_paid", 0, 11, PayloadBuilder().U32(0).Get()},
        {"mail_items_given", 0, 13, PayloadBuilder().U32(0).U32(1).U32(1).Get()},
        {"mail_sent_result", 0, 4, PayloadBuilder().U32(0).U32(900).Name("Ann").Wide("Hi", 58).U32(0).Get()},
        {"mail_recipient_read", 0, 20, PayloadBuilder().U32(900).Get()},
        {"down_mail_counts", 1, 75, PayloadBuilder().U32(0).U8(17).U8(3).U8(1).Get()},
        {"down_notices_overcount", 1, 111, PayloadBuilder().U32(0).U8(255).Append(kRecord).Get()},
        {"board_list", 2, 7,
         PayloadBuilder().U8(1).U32(static_cast<std::uint32_t>(kPostBytes.size() + 2)).U16(1).Append(kPostBytes).Get()},
        {"board_list_size_1", 2, 7, PayloadBuilder().U8(1).U32(1).U16(1).Append(kPostBytes).Get()},
        {"board_list_size_64001", 2, 7, PayloadBuilder().U8(1).U32(64001).U16(1).Append(kPostBytes).Get()},
        {"board_post", 2, 9, kRecordPost.Get()},
        {"board_post_cut", 2, 9, Cut(kRecordPost.Get(), 30)},
        {"notice_add", 2, 65, kRecord},
        {"notice_eleven_lines", 2, 65, PayloadBuilder().U32(8).Fill(16).U32(0).U8(11).Fill(11 * 66, 'a').Get()},
        {"notice_short", 2, 65, Cut(kRecord, 600)},
        {"notice_remove", 2, 67, PayloadBuilder().U32(7).Get()},
    };
    bool bFailed = false;
    for (const Seed& kSeed : akSeeds)
        bFailed |= !WriteSeed(kFolder, kSeed);
    return bFailed ? 1 : 0;
}

// The trade fuzzer's seeds: a family choice (low bits modulo 3: 0 trade, 1 party, 2 battle; 0x80 leaves the trade
// closed, 0x40 turns the trade-refuse option on, 0x20 answers notices with yes), the subtype, then the payload:
// trade requests waiting and refused, the trade's start, items with five and nine seal records and one cut short,
// gelt, locks, confirmations, results and a cancel; party requests (one with an unterminated name), the loot roll
// whole and short; duel and team challenges from a present and an absent requester.
static int WriteTradeSeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const auto Item = [](std::uint32_t uiOwner, std::uint8_t ucSeals, std::uint32_t uiPresent, std::uint32_t uiExpiry)
    {
        PayloadBuilder kItem;
        kItem.U32(uiOwner).U16(3).U8(1).U16(12).U16(0).U16(2).U32(uiExpiry).Fill(208, 7).U8(ucSeals).U8(0).Fill(240);
        for (std::uint32_t i = 0; i < uiPresent; ++i)
            kItem.U32(i).U32(100 + i);
        return kItem.Get();
    };
    const auto Gelt = [](std::uint32_t uiObjectID, double dAmount)
    {
        const auto ullBits = std::bit_cast<std::uint64_t>(dAmount);
        return PayloadBuilder()
            .U32(uiObjectID)
            .U32(static_cast<std::uint32_t>(ullBits))
            .U32(static_cast<std::uint32_t>(ullBits >> 32))
            .Get();
    };
    PayloadBuilder kLoot;
    kLoot.U8(1).Text("it01", 10).U16(1).Fill(2).U32(0).U32(0).U32(15500);
    Bytes kUnterminated = PayloadBuilder().U32(1).U32(2).Get();
    kUnterminated.insert(kUnterminated.end(), 60, 'A');
    const struct
    {
        const char* m_pcName;
        std::uint8_t m_ucChoice;
        std::uint8_t m_ucSubtype;
        Bytes m_kPayload;
    } akSeeds[] = {
        {"trade_request", 0x80, 102, PayloadBuilder().U32(7).U32(6001).Name("Bob").U32(15000).Get()},
        {"trade_request_refused", 0xC0, 102, PayloadBuilder().U32(7).U32(6003).Name("Cid").U32(15000).Get()},
        {"trade_request_result", 0x80, 101, PayloadBuilder().U32(0).U32(6001).Get()},
        {"trade_answer_result", 0x80, 104, PayloadBuilder().U32(0).U32(6001).U32(0).Get()},
        {"trade_answered", 0x80, 105, PayloadBuilder().U32(6001).U32(0).Get()},
        {"trade_start", 0x80, 110, PayloadBuilder().U32(7).U32(6001).Name("Bob").Get()},
        {"trade_item_seals5", 0, 122, Item(6001, 5, 5, 0)},
        {"trade_item_seals9", 0, 122, Item(6001, 9, 9, 0)},
        {"trade_item_past_end", 0, 122, Item(6001, 4, 2, 0)},
        {"trade_item_own_expiry", 0, 122, Item(2002, 0, 0, 1700003600)},
        {"trade_item_removed", 0, 125, PayloadBuilder().U32(6001).U32(4).Get()},
        {"trade_gelt_own", 0, 128, Gelt(2002, 2000000000.0)},
        {"trade_gelt_partner", 0, 128, Gelt(6001, 1.5)},
        {"trade_locked", 0, 152, PayloadBuilder().U32(6001).U32(1).Get()},
        {"trade_confirmed", 0, 142, PayloadBuilder().U32(6001).Get()},
        {"trade_result_full", 0, 160, PayloadBuilder().U32(3).U32(6001).Get()},
        {"trade_result_done", 0, 160, PayloadBuilder().U32(0).U32(6001).Get()},
        {"trade_cancelled", 0, 163, PayloadBuilder().U8(1).U8(1).U32(0).Get()},
        {"party_request", 1, 11, PartyRequest()},
        {"party_request_yes", 0x21, 11, PartyRequest()},
        {"party_request_unterminated", 1, 11, kUnterminated},
        {"party_join_request", 1, 62, PayloadBuilder().U32(0).Append(PartyRequest()).Get()},
        {"loot_roll", 1, 161, kLoot.Get()},
        {"loot_roll_short", 1, 161, PayloadBuilder().U8(1).Text("it01", 10).Get()},
        {"duel_ask", 2, 12, PayloadBuilder().U32(7).U32(6001).U32(15000).U32(0x3D4CCCCD).Get()},
        {"duel_ask_absent", 2, 12, PayloadBuilder().U32(7).U32(6000).U32(15000).U32(0x3D4CCCCD).Get()},
        {"team_ask", 2, 52, PayloadBuilder().U32(7).U32(6001).U32(3).U32(15000).U32(0x3F800000).Get()},
    };
    bool bFailed = false;
    for (const auto& kSeed : akSeeds)
    {
        Bytes kBytes = {kSeed.m_ucChoice, kSeed.m_ucSubtype};
        kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
        const std::string kPath = kFolder + "/" + kSeed.m_pcName;
        FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        const bool bWritten = pkFile && std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
        if (!pkFile || std::fclose(pkFile) != 0 || !bWritten)
        {
            std::fprintf(stderr, "netfamilyseeds: cannot write %s\n", kPath.c_str());
            bFailed = true;
        }
    }
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu trade seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]),
                kFolder.c_str());
    return 0;
}

// The guild-war fuzzer's seeds: the switch byte, the family byte (bit 0: the login answer 2/9), the subtype, then
// the payload: the demo battle's messages and the family's records at their edges (names filling their fields,
// counts past their records' capacity, a short address answer).
static int WriteGuildWarSeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const auto CallIn = []()
    {
        return PayloadBuilder()
            .U32(1)
            .U32(1)
            .Text("BATTLE01", 8)
            .Text("PORTAL000001", 12)
            .Text("HOME", 8)
            .Text("HOMEGATE", 12)
            .U32(0)
            .U32(0)
            .U32(0)
            .U32(120)
            .U32(600)
            .U32(60)
            .Get();
    };
    const auto Result = [](std::uint32_t uiCount)
    {
        PayloadBuilder kResult;
        kResult.U32(0);
        for (int iSide = 0; iSide < 2; ++iSide)
        {
            kResult.Wide(iSide == 0 ? "Tide" : "Reef", 40);
            for (int i = 0; i < 24; ++i)
                kResult.Text(i == 0 ? "Captain" : "Crew", 28);
            for (int i = 0; i < 24; ++i)
                kResult.U8(10).U8(12).U8(3).U8(static_cast<std::uint8_t>(i % 9));
            kResult.U32(uiCount).U32(40);
        }
        return kResult.Get();
    };
    const auto Ranking = [](std::uint32_t uiCount)
    {
        PayloadBuilder kRanking;
        kRanking.U32(1);
        for (int i = 0; i < 10; ++i)
            kRanking.Wide("Tide", 40);
        for (int i = 0; i < 10; ++i)
            kRanking.U32(0);
        for (int i = 0; i < 10; ++i)
            kRanking.U32(100 - i);
        for (int i = 0; i < 10; ++i)
            kRanking.U32(i);
        for (int i = 0; i < 10; ++i)
            kRanking.U32(0x00010000u * i);
        kRanking.U32(uiCount);
        return kRanking.Get();
    };
    const auto Death = [](std::int32_t iKind)
    {
        return PayloadBuilder()
            .U32(1000)
            .Text("Killer", 28)
            .Text("Victim", 28)
            .U32(0)
            .U32(0)
            .U32(0)
            .U32(static_cast<std::uint32_t>(iKind))
            .U32(1)
            .U32(30)
            .Get();
    };
    Bytes kShortAddress = PayloadBuilder().U32(0).U32(0x0100007F).U16(9100).U8(0).Get();
    kShortAddress.resize(10);
    struct GuildWarSeed
    {
        const char* m_pcName;
        std::uint8_t m_ucSwitch;
        std::uint8_t m_ucFamily;
        std::uint8_t m_ucSubtype;
        Bytes m_kPayload;
    } const akSeeds[] = {
        {"reservation_ok", 3, 0, 2, PayloadBuilder().U32(0).U32(1).U16(20).U16(30).Get()},
        {"reservation_state_none", 3, 0, 63, PayloadBuilder().U32(4).U16(0).U16(0).Get()},
        {"cancel_few_guilds", 2, 0, 4, PayloadBuilder().U32(3).Get()},
        {"call_in_full_names", 3, 0, 12, CallIn()},
        {"battle_address", 4, 0, 6, PayloadBuilder().U32(0).U32(0x0100007F).U16(9100).U8(0).Get()},
        {"battle_address_short", 4, 0, 6, kShortAddress},
        {"move_ready", 8, 0, 8, PayloadBuilder().U32(0).Get()},
        {"portal_refused", 0, 0, 61, PayloadBuilder().U32(1).Get()},
        {"login_again", 20, 1, 9, PayloadBuilder().U32(2).Get()},
        {"login_refused", 20, 1, 9, PayloadBuilder().U32(5).Get()},
        {"home_portal_full", 2, 0, 64, PayloadBuilder().Text("HOMEGROU", 8).Text("HOMEGATE0001", 12).Get()},
        {"phase_info", 2, 0, 16, PayloadBuilder().U32(0).U32(0).U32(10).U32(1).U32(2).Get()},
        {"phase_battle", 2, 0, 17, PayloadBuilder().U32(1).U32(130).U32(3).U32(4).Get()},
        {"phase_over", 2, 0, 17, PayloadBuilder().U32(3).U32(0).U32(3).U32(4).Get()},
        {"score", 2, 0, 34, PayloadBuilder().U32(5).U32(2).Get()},
        {"obtain_score", 2, 0, 35, PayloadBuilder().Text("Scorer", 28).U32(1).U32(0).U32(3).Get()},
        {"user_entered", 2, 0, 31, PayloadBuilder().U32(0).U32(5).U32(0).Text("Newcomer", 28).U32(0).U32(0).Get()},
        {"point_taken", 2, 0, 36, PayloadBuilder().U32(77).Text("gwpoint00001", 12).U32(1).U32(0).U32(0).U32(0).Get()},
        {"avatar_killed", 2, 0, 37, Death(0)},
        {"point_destroyed", 2, 0, 37, Death(1)},
        {"guild_names", 2, 0, 39, PayloadBuilder().Wide("Reef", 40).Wide("Tide", 40).U32(0x00050001).U32(0).Get()},
        {"result", 2, 0, 40, Result(3)},
        {"result_count_25", 2, 0, 40, Result(25)},
        {"respawn", 2, 0, 32, PayloadBuilder().U32(1000).U32(0).U32(0).U32(0).Get()},
        {"resurrect", 2, 0, 33, PayloadBuilder().U32(1000).U32(0).U32(0).Get()},
        {"territory_info", 3, 0, 14,
         PayloadBuilder().U32(0).U32(1).U32(5).U32(24).U32(3600).Wide("Tide", 40).U32(7).Get()},
        {"ranking", 3, 0, 51, Ranking(3)},
        {"ranking_count_11", 3, 0, 51, Ranking(11)},
        {"tax_info", 3, 0, 55,
         PayloadBuilder().U32(1).Wide("Tide", 40).U32(0x00030001).U32(5).U32(6).U32(7000).U32(10).Get()},
        {"tax_rate_changed", 3, 0, 53, PayloadBuilder().U32(1).U32(0).U32(8).Get()},
        {"tax_drawn_out", 3, 0, 57, PayloadBuilder().U32(1).U32(0).U32(0).Get()},
        {"tax_rates", 3, 0, 59, PayloadBuilder().U32(1).U32(2).U32(3).U32(4).Get()},
        {"notice_home", 2, 0, 100, PayloadBuilder().U32(0).Get()},
        {"notice_server_dead", 3, 0, 100, PayloadBuilder().U32(8).Get()},
    };
    bool bFailed = false;
    for (const GuildWarSeed& kSeed : akSeeds)
    {
        Bytes kBytes = {kSeed.m_ucSwitch, kSeed.m_ucFamily, kSeed.m_ucSubtype};
        kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
        bFailed = !WriteSeedFile(kFolder, kSeed.m_pcName, kBytes) || bFailed;
    }
    return bFailed ? 1 : 0;
}

// The bank fuzzer's seeds: flags (bit 0 the download, whose subtype byte's low bit picks the shared block; bit 1 the
// shared storage shown; bit 7 suspended), the subtype, then the payload: the download's blocks whole, with a count
// past their end and with records beyond the storage; bank item records for a slot, for the first free slot and
// beyond the storage, seal and fusion counts over their capacity, a record cut short; the results, gelt, amounts,
// slot counts and the shared period.
static int WriteBankSeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const auto BankItem = [](std::uint8_t ucStorage, std::uint16_t usSlot, std::uint16_t usSerial)
    {
        PayloadBuilder kItem;
        nettest::PutBankItemRecord(kItem, 22, 1, ucStorage, usSlot, usSerial);
        return kItem.Get();
    };
    Bytes kOverCounts = BankItem(3, 5, 40);
    kOverCounts[17] = 200; // seal count
    kOverCounts[58] = 99;  // fusion count
    PayloadBuilder kLying;
    kLying.U32(0).U8(56).U8(0).U16(500).U32(10);
    nettest::PutFullItemRecord(kLying, 22, 1, 3, 31);
    PayloadBuilder kBeyond;
    kBeyond.U32(0).U8(250).U8(0).U16(2).U32(10);
    nettest::PutFullItemRecord(kBeyond, 22, 1, 84, 32);
    nettest::PutFullItemRecord(kBeyond, 22, 1, 0xFFFE, 33);
    const struct
    {
        const char* m_pcName;
        std::uint8_t m_ucFlags;
        std::uint8_t m_ucSubtype;
        Bytes m_kPayload;
    } akSeeds[] = {
        {"download_personal", 1, 0, BankBlock(false)},
        {"download_shared", 1, 1, BankBlock(true)},
        {"download_count_past_end", 1, 0, kLying.Get()},
        {"download_beyond_storage", 1, 0, kBeyond.Get()},
        {"download_suspended", 0x81, 0, BankBlock(false)},
        {"item_added", 0, 10, BankItem(3, 4, 21)},
        {"item_added_first_free", 0, 10, BankItem(3, 0xFFFF, 22)},
        {"item_added_beyond", 0, 10, BankItem(3, 84, 23)},
        {"item_added_shared", 2, 40, BankItem(4, 2, 24)},
        {"item_added_over_counts", 0, 10, kOverCounts},
        {"item_added_cut", 0, 10, Cut(BankItem(3, 4, 25), 1)},
        {"item_removed", 0, 11, PayloadBuilder().U16(601).Get()},
        {"deposit_paid", 0, 1, PayloadBuilder().U32(0).Get()},
        {"withdraw_error", 0, 3, PayloadBuilder().U32(19).Get()},
        {"gelt", 0, 6, PayloadBuilder().U32(0).U32(0xFFFFFFFF).Get()},
        {"shared_gelt", 2, 36, PayloadBuilder().U32(0).U32(70).Get()},
        {"move_result", 0, 13, PayloadBuilder().U32(0).Get()},
        {"swap_result", 0, 15, PayloadBuilder().U32(13).Get()},
        {"amount", 0, 16, PayloadBuilder().U8(1).U8(0).U16(60).Get()},
        {"slot_count", 0, 20, PayloadBuilder().U16(0xFFFF).Get()},
        {"shared_period", 0, 50, PayloadBuilder().U8(1).U16(28).U32(1900000000).Get()},
        {"suspended_item", 0x80, 10, BankItem(3, 4, 26)},
    };
    bool bFailed = false;
    for (const auto& kSeed : akSeeds)
    {
        Bytes kBytes = {kSeed.m_ucFlags, kSeed.m_ucSubtype};
        kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
        bFailed |= !WriteSeedFile(kFolder, kSeed.m_pcName, kBytes);
    }
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu bank seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]),
                kFolder.c_str());
    return 0;
}

// One personal shop record: index, id, seller, name, the item count, then 510-byte item records (a consumable of
// serial id + i at 50 gelt each, with seal and fusion counts as given).
static Bytes MarketShop(std::uint16_t usIndex, std::uint32_t uiID, const char* pcName, std::uint8_t ucCount,
                        std::uint8_t ucItems, std::uint8_t ucSeals = 0, std::uint8_t ucFusions = 0)
{
    PayloadBuilder kShop;
    kShop.U16(usIndex).U32(uiID).Wide("Seller", 54).Wide(pcName, 46).U8(ucCount);
    for (std::uint8_t i = 0; i < ucItems; ++i)
        kShop.U8(22)
            .U16(1)
            .U16(0)
            .U16(4)
            .U32(50)
            .U16(static_cast<std::uint16_t>(uiID + i))
            .U8(i)
            .Fill(2)
            .U8(ucSeals)
            .Fill(40)
            .U8(ucFusions)
            .Fill(240)
            .U32(0)
            .Fill(208);
    return kShop.Get();
}

// The free market fuzzer's seeds: flags (bit 0 the own shop window open, bit 1 selling, bit 2 search on), the
// subtype, then the payload: list pages (more to follow, the last, a count past the end, a length past the end,
// 25 items), the own shop's record, items added and taken back, opening and closing, shops added and closed with
// their stamps, purchases, sales, capacity and renames.
static int WriteMarketSeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    const auto Page =
        [](std::int32_t iStamp, std::uint16_t usCount, const std::vector<Bytes>& kShops, std::uint32_t uiLie = 0)
    {
        PayloadBuilder kPage;
        kPage.U32(0).U32(0).U32(9).U32(static_cast<std::uint32_t>(iStamp)).U16(usCount);
        for (const Bytes& kShop : kShops)
            kPage.U32(uiLie ? uiLie : static_cast<std::uint32_t>(kShop.size())).Append(kShop);
        return kPage.Get();
    };
    PayloadBuilder kAdded;
    kAdded.U32(0)
        .U8(22)
        .U16(1)
        .U16(3)
        .U16(0)
        .Fill(3)
        .U8(2)
        .U8(9)
        .U16(901)
        .U32(75)
        .U8(9)
        .Fill(40)
        .U8(12)
        .Fill(240)
        .U32(0)
        .Fill(208);
    const struct
    {
        const char* m_pcName;
        std::uint8_t m_ucFlags;
        std::uint8_t m_ucSubtype;
        Bytes m_kPayload;
    } akSeeds[] = {
        {"list_more", 0, 5, Page(-1, 1, {MarketShop(7, 700, "Stall", 1, 1)})},
        {"list_last", 0, 5, Page(8, 2, {MarketShop(7, 700, "Stall", 1, 1), MarketShop(8, 800, "Bows", 0, 0)})},
        {"list_count_past_end", 0, 5, Page(8, 60000, {MarketShop(7, 700, "Stall", 1, 1)})},
        {"list_length_past_end", 0, 5, Page(8, 1, {MarketShop(7, 700, "Stall", 1, 1)}, 100000)},
        {"list_25_items", 4, 5, Page(8, 1, {MarketShop(9, 900, "Heap", 25, 25, 9, 30)})},
        {"own_shop", 1, 1,
         PayloadBuilder().U32(0).U32(45).U8(6).U8(0).Text("b01", 7).Append(MarketShop(0, 0, "", 2, 2)).Get()},
        {"own_shop_cut", 1, 1, PayloadBuilder().U32(0).U32(45).U8(6).U8(1).Text("b01", 7).Fill(50).Get()},
        {"selling_time", 0, 2, PayloadBuilder().U32(3600).Get()},
        {"item_added", 1, 11, kAdded.Get()},
        {"item_added_cut", 1, 11, Cut(kAdded.Get(), 100)},
        {"item_taken_back", 1, 21, PayloadBuilder().U32(0).U16(300).Get()},
        {"shop_opened", 1, 41, PayloadBuilder().U32(0).U16(5).U32(300).Get()},
        {"shop_added", 4, 42, PayloadBuilder().U32(20).Append(MarketShop(3, 200, "Better", 1, 1)).Get()},
        {"shop_added_old_stamp", 0, 42, PayloadBuilder().U32(1).Append(MarketShop(3, 400, "Late", 0, 0)).Get()},
        {"own_shop_closed", 2, 51, PayloadBuilder().U32(0).U8(5).Get()},
        {"shop_closed", 0, 52, PayloadBuilder().U32(20).U16(0).U32(100).Get()},
        {"buy_result", 0, 61, PayloadBuilder().U32(0).U32(20).U32(200).U16(200).U16(3).Get()},
        {"buy_no_money", 0, 61, PayloadBuilder().U32(26).Get()},
        {"item_sold", 2, 62, PayloadBuilder().U32(0).U16(300).U16(2).Wide("Buyer", 54).Get()},
        {"capacity", 0, 70, PayloadBuilder().U8(255).Get()},
        {"seller_renamed", 0, 80, PayloadBuilder().U32(200).Wide("Newname", 54).Get()},
    };
    bool bFailed = false;
    for (const auto& kSeed : akSeeds)
    {
        Bytes kBytes = {kSeed.m_ucFlags, kSeed.m_ucSubtype};
        kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
        bFailed |= !WriteSeedFile(kFolder, kSeed.m_pcName, kBytes);
    }
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu free market seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]),
                kFolder.c_str());
    return 0;
}

// An item seal result: the acting player, the code, the item's serial, the option count, five 8-byte option records
// (option 3 + i, the sign, the value as a float), four bytes not read, then the extra byte.
static Bytes SealResult(std::uint32_t uiObjectID, std::uint32_t uiCode, std::uint8_t ucCount, char cSign, float fValue,
                        std::uint8_t ucExtra)
{
    PayloadBuilder kResult;
    kResult.U32(uiObjectID).U32(uiCode).U16(100).U8(ucCount);
    for (std::uint16_t i = 0; i < 5; ++i)
        kResult.U16(static_cast<std::uint16_t>(3 + i))
            .U8(static_cast<std::uint8_t>(cSign))
            .U8(0)
            .U32(std::bit_cast<std::uint32_t>(fValue));
    return kResult.Fill(4).U8(ucExtra).Get();
}

// An item upgrade result: the acting player, the code, the item's serial, the state (the level in the high byte), the
// equipment position and the item word.
static Bytes UpgradeResult(std::uint32_t uiObjectID, std::uint32_t uiCode, std::uint16_t usSerial,
                           std::uint16_t usState, std::uint32_t uiPosition, std::uint16_t usItemWord)
{
    return PayloadBuilder()
        .U32(uiObjectID)
        .U32(uiCode)
        .U16(usSerial)
        .U16(usState)
        .U32(uiPosition)
        .U16(usItemWord)
        .Get();
}

// A fuse option result (36/2, 36/4): the object, the code, the item, the drawn option 7 of the sign kind and value.
static Bytes FuseResult(std::uint32_t uiObjectID, std::uint32_t uiCode, std::uint16_t usSerial, std::uint32_t uiSign,
                        float fValue)
{
    std::uint32_t uiBits = 0;
    std::memcpy(&uiBits, &fValue, 4);
    return PayloadBuilder().U32(uiObjectID).U32(uiCode).U16(usSerial).Fill(12).U32(7).U32(uiSign).U32(uiBits).Get();
}

// The item service fuzzer's seeds: the family byte (7, 15 or 36), the subtype, then the payload: the upgrade's
// refusal and results (the own success, a code without a message, another player's destroyed item, a record cut
// short), the seal's refusal, success, failure and nine records over the five an item holds, the reseal's refusal
// and success, a consumed upgrade help, a fusion option change with eleven options over the ten an entry holds,
// the fuse option window's own success, failure, unknown code, short result and refusal, the window's item
// gaining options, the fusion extension's own answer, another player's and a short one, and the pet combine's
// refusal and results (a critical success, an unknown code, traits far past 10000, a record cut short) for the
// fuzzer's pet (serial 106).
static Bytes PetCombineResult(std::int32_t iCode, std::int32_t iTrait, std::int32_t iCritical)
{
    return PayloadBuilder()
        .U32(0)
        .U16(106)
        .U32(static_cast<std::uint32_t>(iCode))
        .U32(2)
        .U32(static_cast<std::uint32_t>(iTrait))
        .U32(500)
        .U32(static_cast<std::uint32_t>(iTrait))
        .U32(1)
        .U32(2)
        .U32(3)
        .U32(static_cast<std::uint32_t>(iCritical))
        .Get();
}

static int WriteItemServiceSeeds(const std::string& kFolder)
{
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);
    PayloadBuilder kFusion;
    kFusion.U16(2).U8(11).U16(1).U8(1);
    for (std::uint32_t i = 0; i < 10; ++i)
        kFusion.U32(i).U32(i);
    kFusion.Fill(160);
    const Bytes kUpgraded = UpgradeResult(1, 100, 100, 0x0100, 18, 0);
    const Bytes kFuseSuccess = FuseResult(1, 0, 100, 1, 0.125f);
    PayloadBuilder kFuseItem;
    kFuseItem.U16(100).U8(3).U16(0).U8(0);
    for (std::uint32_t i = 0; i < 10; ++i)
        kFuseItem.U32(7 + i).U32(1);
    kFuseItem.Fill(160);
    const struct
    {
        const char* m_pcName;
        std::uint8_t m_ucFamily;
        std::uint8_t m_ucSubtype;
        Bytes m_kPayload;
    } akSeeds[] = {
        {"upgrade_refused", 15, 13, PayloadBuilder().U32(40).Get()},
        {"upgrade_success", 15, 14, kUpgraded},
        {"upgrade_unknown_code", 15, 14, UpgradeResult(1, 3, 100, 0x0500, 18, 0)},
        {"upgrade_other_destroyed", 15, 14, UpgradeResult(7, 2, 55, 0, 4, 9)},
        {"upgrade_short", 15, 14, Cut(kUpgraded, 8)},
        {"seal_refused", 15, 6, PayloadBuilder().U32(5).Get()},
        {"seal_success", 15, 7, SealResult(1, 0, 3, '*', 0.125f, 2)},
        {"seal_failure", 15, 7, SealResult(1, 1, 0, '*', 0.125f, 0)},
        {"seal_nine_records", 15, 7, SealResult(1, 0, 9, '*', 0.125f, 2)},
        {"reseal_refused", 15, 51, PayloadBuilder().U32(3).Get()},
        {"reseal_success", 15, 52, SealResult(1, 0, 2, '+', 2.0f, 0)},
        {"consumed_help", 7, 90, PayloadBuilder().U32(38).U16(103).Get()},
        {"fusion_eleven_options", 36, 7, kFusion.Get()},
        {"fuse_success", 36, 2, kFuseSuccess},
        {"fuse_delete_failure", 36, 4, FuseResult(1, 4, 100, 0, 0.0f)},
        {"fuse_unknown_code", 36, 2, FuseResult(1, 9, 100, 1, -0.05f)},
        {"fuse_short", 36, 2, Cut(kFuseSuccess, 20)},
        {"fuse_refused", 36, 6, PayloadBuilder().U32(2).Get()},
        {"fuse_item_options", 36, 7, kFuseItem.Get()},
        {"extension_own", 36, 9, PayloadBuilder().U32(1).U16(100).Get()},
        {"extension_other", 36, 9, PayloadBuilder().U32(7).U16(100).Get()},
        {"extension_short", 36, 9, PayloadBuilder().U32(1).Get()},
        {"pet_combine_refused", 15, 42, PayloadBuilder().U32(3).Get()},
        {"pet_combine_critical", 15, 43, PetCombineResult(0, 2000, 1)},
        {"pet_combine_unknown_code", 15, 43, PetCombineResult(9, 2000, 2)},
        {"pet_combine_huge_traits", 15, 43, PetCombineResult(0, 2000000000, 0)},
        {"pet_combine_short", 15, 43, Cut(PetCombineResult(0, 2000, 2), 30)},
    };
    bool bFailed = false;
    for (const auto& kSeed : akSeeds)
    {
        Bytes kBytes = {kSeed.m_ucFamily, kSeed.m_ucSubtype};
        kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
        bFailed |= !WriteSeedFile(kFolder, kSeed.m_pcName, kBytes);
    }
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu item service seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]),
                kFolder.c_str());
    return 0;
}

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE,
                                           {"--chat", "--shop", "--party", "--guild", "--mail", "--trade", "--guildwar",
                                            "--bank", "--market", "--itemservice"});
        iExit >= 0)
        return iExit;
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--chat")
        return WriteChatSeeds(ppcArgv[2]);
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--shop")
        return WriteShopSeeds(ppcArgv[2]);
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--party")
        return WritePartySeeds(ppcArgv[2]);
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--guild")
        return WriteGuildSeeds(ppcArgv[2]);
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--mail")
        return WriteMailSeeds(ppcArgv[2]);
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--trade")
        return WriteTradeSeeds(ppcArgv[2]);
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--guildwar")
        return WriteGuildWarSeeds(ppcArgv[2]);
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--bank")
        return WriteBankSeeds(ppcArgv[2]);
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--market")
        return WriteMarketSeeds(ppcArgv[2]);
    if (iArgc == 3 && std::string(ppcArgv[1]) == "--itemservice")
        return WriteItemServiceSeeds(ppcArgv[2]);
    if (iArgc != 2 || ppcArgv[1][0] == '-')
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string kFolder = ppcArgv[1];
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);

    PayloadBuilder kQuickSlots;
    kQuickSlots.U32(0);
    for (int i = 0; i < 3; ++i)
        kQuickSlots.U8(255).U16(0xFFFF);
    kQuickSlots.U16(0xFFFF).U16(0xFFFF).U8(0);
    // The demo fisher's: the bait linked to the first weapon set, bullets to the third.
    PayloadBuilder kLinkedQuickSlots;
    kLinkedQuickSlots.U32(0).U8(38).U16(0).U8(255).U16(0xFFFF).U8(24).U16(7);
    kLinkedQuickSlots.U16(0xFFFF).U16(0xFFFF).U8(0);
    const Seed akSeeds[] = {
        {"basic_record", 17, 2, BasicRecord()},
        {"basic_record_suspended", 17 | 0x80, 2, BasicRecord()},
        {"empty_block", 17, 11, PayloadBuilder().U32(0).Fill(12).Get()},
        {"quick_slots", 17, 41, kQuickSlots.Get()},
        {"quick_slots_linked", 17, 41, kLinkedQuickSlots.Get()},
        {"item_block", 17, 11, ItemBlock()},
        {"item_block_suspended", 17 | 0x80, 11, ItemBlock()},
        {"bank_block", 17, 121, BankBlock(false)},
        {"shared_bank_block", 17, 123, BankBlock(true)},
        {"ship_block", 17, 21, ShipBlock()},
        {"skill_block", 17, 31,
         PayloadBuilder().U32(0).U32(3).U32(1).U8(1).U8(0).U8(2).U8(2).U8(4).U16(13).U8(4).U8(7).U16(0).Get()},
        {"skill_block_cut", 17, 31, PayloadBuilder().U32(0).U32(3).U32(1).U8(1).U8(0).U8(3).U8(2).U8(4).U16(13).Get()},
        {"skill_cooldowns", 17, 32, PayloadBuilder().U8(2).U8(4).U32(1500).U8(7).U32(0xFFFFFFFFu).Get()},
        {"item_upgrades", 17, 12, PayloadBuilder().U16(2).U8(0).U8(0).U8(3).U8(2).U8(0).U8(5).Get()},
        {"cargo_block", 17, 17,
         PayloadBuilder().U32(0).U16(12).U16(1).U8(41).U16(1).U8(2).U16(7).U8(9).U16(21).U16(30).Get()},
        {"map_in", 5, 5,
         PayloadBuilder()
             .U32(0)
             .U32(1001)
             .U32(0)
             .U32(std::bit_cast<std::uint32_t>(-600.0f))
             .U32(0)
             .U16(16384)
             .U32(0)
             .Get()},
        {"no_handler", 9, 200, PayloadBuilder().U32(1).U32(2).Get()},
        {"fishing_cast", 29, 3,
         PayloadBuilder()
             .U32(1)
             .U32(1001)
             .U32(std::bit_cast<std::uint32_t>(300.0f))
             .U32(std::bit_cast<std::uint32_t>(-40.0f))
             .Get()},
        {"fishing_result", 29, 5,
         PayloadBuilder()
             .U32(1)
             .U32(1001)
             .U8(0)
             .U32(std::bit_cast<std::uint32_t>(300.0f))
             .U32(std::bit_cast<std::uint32_t>(-40.0f))
             .U8(37)
             .U16(4)
             .Get()},
        {"fishing_refused", 29, 2, PayloadBuilder().U32(5).Get()},
        {"fishing_catch", 29, 9, PayloadBuilder().Text("fi0001", 10).U16(3).Get()},
        {"chat_welcome", 9, 50, ChatLine()},
        {"cheat_echo", 9, 35, PayloadBuilder().U32(0).U8(0).Text("solocheck, >> OK", 17).Get()},
        {"party_board", 9, 7, PartyBoard()},
        {"create_object", 5, 10, CreateObject()},
        {"move_actor", 5, 80,
         PayloadBuilder()
             .U32(6001)
             .Fill(12)
             .U32(std::bit_cast<std::uint32_t>(200.0f))
             .U32(std::bit_cast<std::uint32_t>(-400.0f))
             .U32(0)
             .U32(0)
             .U8(0)
             .Get()},
        {"remove_object", 5, 40, PayloadBuilder().U32(6001).U32(0).Get()},
        {"dock_enter", 5, 102, PayloadBuilder().U32(1).Get()},
        {"object_state", 5, 50, PayloadBuilder().U32(6001).U32(0x40).Get()},
        {"warp_avatar", 5, 70,
         PayloadBuilder()
             .U32(1)
             .U32(std::bit_cast<std::uint32_t>(20.0f))
             .U32(std::bit_cast<std::uint32_t>(-580.0f))
             .U32(0)
             .Get()},
        {"stop_actor", 5, 93, PayloadBuilder().U32(6001).U32(0).Get()},
        {"drop_announced", 5, 23,
         PayloadBuilder()
             .U32(9001)
             .U8(4)
             .U16(1)
             .U16(0)
             .U16(1)
             .U8(0)
             .U32(0)
             .U32(1001)
             .U32(0xFFFFFFFFu)
             .U8(0)
             .U32(6001)
             .U32(77)
             .U8(0)
             .Get()},
        {"drop_look", 5, 21, PayloadBuilder().U32(9001).U8(4).U16(1).U16(0).U16(1).U32(0).Get()},
        {"drop_look_money", 5, 21, PayloadBuilder().U32(9002).U8(255).U16(0xFFFF).U16(0).U16(0).U32(300).Get()},
        {"dock_enter_fail", 5, 103, PayloadBuilder().U32(24).Get()},
        // The looks, steps, places and lists of the position family, whole and cut.
        {"ship_look", 5, 19, ShipLook(6001, 0xFFFF, 2, "Gulls", 1)},
        {"ship_look_no_guild", 5, 19, ShipLook(6001, 4, 2, "Gulls", 0)},
        {"player_look", 5, 20, PlayerLook(6001, "Bob's", 1, "Gulls", 1)},
        {"player_look_short", 5, 20, Cut(PlayerLook(6001, "Bob", 5, "", 0), 1)},
        {"npc_look", 5, 25, PayloadBuilder().U32(5001).U32(3).U32(4).Get()},
        {"guard_look", 5, 27, PayloadBuilder().U32(5001).U32(7).Get()},
        {"pet_look", 5, 31, PetLook(8001, "Rex", "Bob")},
        {"pet_look_short", 5, 31, PayloadBuilder().U32(8001).Wide("Rex", 52).U16(1).Get()},
        {"keyboard_step", 5, 79,
         PayloadBuilder()
             .U32(6001)
             .U32(std::bit_cast<std::uint32_t>(10.0f))
             .U32(std::bit_cast<std::uint32_t>(20.0f))
             .U32(0)
             .U32(std::bit_cast<std::uint32_t>(1.0f))
             .U32(0)
             .U32(0)
             .U32(0)
             .U8(1)
             .U8(100)
             .U8(0)
             .Get()},
        {"pooled_place", 5, 90,
         PayloadBuilder()
             .U32(6001)
             .U32(std::bit_cast<std::uint32_t>(5.0f))
             .U32(std::bit_cast<std::uint32_t>(6.0f))
             .U32(0)
             .Get()},
        {"tutorial_position", 5, 115, {}},
        {"avatar_ready", 5, 171, {}},
        {"party_list", 11, 20, PartyList(2, 2)},
        {"party_list_overcount", 11, 20, PartyList(9, 1)},
        {"party_member_added", 11, 21, PartyMember(6002, "Cid")},
        {"party_member_left", 11, 90, PayloadBuilder().U32(6001).U32(1).Get()},
        {"party_disbanded", 11, 134, {}},
        {"map_npc_list", 5, 173, MarkerRecord(2, 2)},
        {"map_marker_list2", 5, 174, MarkerRecord(1, 1)},
        {"map_marker_list3_overcount", 5, 175, MarkerRecord(255, 64)},
        {"map_marker_short", 5, 173, PayloadBuilder().U8(1).Fill(1279).Get()},
        {"save_point", 5, 181, PayloadBuilder().U32(0).Get()},
        {"object_value", 5, 190, PayloadBuilder().U32(6001).U32(12).Get()},
        {"map_out_same_map", 5, 150, PayloadBuilder().Text("tn1", 7).Fill(12).U16(16384).U8(6).Fill(2).Get()},
        {"scheduled_notice", 9, 65, ScheduledNotice()},
        {"wind_north", 18, 11, PayloadBuilder().U32(std::bit_cast<std::uint32_t>(0.0f)).Get()},
        {"wind_east", 18, 11, PayloadBuilder().U32(std::bit_cast<std::uint32_t>(1.5707964f)).Get()},
        {"notice_plain", 18, 1, PayloadBuilder().U32(0).Get()},
        {"notice_other", 18, 10, PayloadBuilder().U32(3).U32(4).Get()},
        {"exp_land", 8, 20, PayloadBuilder().U32(0).U32(0).U32(0x40590000).Get()},
        {"level_up_own", 8, 30, PayloadBuilder().U8(0).Fill(3).U8(2).U32(1001).U32(120).U32(80).U32(20).Get()},
        {"level_up_other", 8, 30, PayloadBuilder().U8(1).Fill(3).U8(2).U32(6001).U32(120).U32(80).U32(20).Get()},
        {"buff_list_past_end", 8, 151, PayloadBuilder().U32(1001).U8(9).U8(1).U16(2).U32(3).U8(4).Get()},
        {"stat_list", 8, 51, PayloadBuilder().U8(2).U32(8).U32(120).U32(9).U32(80).Get()},
        {"add_buff", 8, 149, PayloadBuilder().U32(6001).U8(9).U16(12).U16(3).Fill(2).U8(4).U32(55).Get()},
        {"add_buff_own", 8, 149, PayloadBuilder().U32(1001).U8(2).U16(1).U16(12).Fill(2).U8(0).U32(6001).Get()},
        {"skill_state_other", 8, 104, PayloadBuilder().U32(6001).U8(2).U16(1).Get()},
        {"skill_state_own_removed", 8, 105, PayloadBuilder().U32(1001).U8(2).U16(1).Get()},
        {"skill_state_list", 8, 106, PayloadBuilder().U32(6001).U8(2).U8(2).U16(0).U8(2).U16(1).Get()},
        {"skill_state_list_past_end", 8, 106, PayloadBuilder().U32(6001).U8(3).U8(2).U16(0).Get()},
        {"pickup_result", 12, 171, PayloadBuilder().U32(0).U32(9001).U32(1).Get()},
        {"sea_state", 12, 10, PayloadBuilder().U16(3).U8(2).Get()},
        {"item_obtained", 7, 80, ItemObtained()},
        {"equip_all", 7, 50, EquipAll(18)},
        {"equip_all_short", 7, 50, EquipAll(17)},
        {"player_all_info", 7, 30, PlayerAllInfo(6001, 0, 3)},
        {"player_all_info_empty", 7, 30, PlayerAllInfo(6001, 0, 0)},
        {"player_all_info_full", 7, 30, PlayerAllInfo(6001, 0, 18, 300)},
        {"player_all_info_refused", 7, 30, PlayerAllInfo(6001, 1, 3)},
        {"player_all_info_own", 7, 30, PlayerAllInfo(1001, 0, 3)},
        {"player_all_info_short", 7, 30, PlayerAllInfo(6001, 0, 3, 207)},
        {"bag_size_small", 7, 0, PayloadBuilder().U16(5).Get()},
        {"item_swap", 7, 63, PayloadBuilder().U16(1).U8(2).U16(3).U8(4).Get()},
        {"item_cooldown", 7, 192, PayloadBuilder().U8(3).U32(2500).Get()},
        {"item_cooldown_short", 7, 192, PayloadBuilder().U8(3).U16(1).Get()},
        {"ship_equip", 7, 31, PayloadBuilder().U32(1001).U32(0).Name("Gull").U32(1).Fill(26, 0xFF).Get()},
        {"rename_result", 15, 36, PayloadBuilder().U32(0).Get()},
        {"object_rename", 15, 37, PayloadBuilder().U32(6001).Name("Bob's").Get()},
        {"class_change", 15, 54, PayloadBuilder().U32(0).U32(6001).U32(0x01020304).Get()},
        {"service_answer", 15, 13, PayloadBuilder().U32(0).Fill(20, 7).Get()},
        {"link_item", 16, 3, PayloadBuilder().U16(5).U32(24).U8(2).Get()},
        {"inven_mode", 16, 11, PayloadBuilder().U32(0).U32(6).Get()},
        {"ship_info", 14, 10, ShipInfo("Gull")},
        {"ship_info_full_name", 14, 10, ShipInfo("Cormora")},
        {"ship_enter_port", 14, 100, PayloadBuilder().U8(0).U8(1).Get()},
        {"ship_select", 14, 31, PayloadBuilder().U32(0).U8(0).Get()},
        {"ship_repair", 14, 83, PayloadBuilder().U32(0).Get()},
        {"ship_sail_refused", 14, 41, PayloadBuilder().U32(42).Get()},
        {"ship_crew_employ", 14, 121, PayloadBuilder().U32(0).U16(3).U8(0).Get()},
        {"ship_damage", 14, 158, PayloadBuilder().U32(7001).U32(4).U32(10).U32(900).U32(7002).U32(0xFFFFFF9C).Get()},
        {"ship_durability", 14, 154, PayloadBuilder().U8(0).U32(800).U8(3).U32(7002).U32(0xFFFFFF9C).Get()},
        {"ship_tuning", 14, 187, PayloadBuilder().U8(2).U16(500).U16(501).Get()},
        {"ship_tuning_past_count", 14, 187, PayloadBuilder().U8(3).U16(500).U16(501).Get()},
        {"ship_parts_removed", 14, 189, PayloadBuilder().U8(2).U16(4).U16(500).U16(5).U16(999).Get()},
        {"ship_parts_past_count", 14, 189, PayloadBuilder().U8(9).U16(4).U16(500).Get()},
        {"ship_shake_suspended", 14 | 0x80, 205, PayloadBuilder().U32(1).U32(2).U32(3).U32(4).Get()},
        // The act family: whole result records and records one byte short, an act error and the attendance.
        {"act_success", 6, 23, PayloadBuilder().U32(6001).Fill(620).Get()},
        {"act_success_short", 6, 23, PayloadBuilder().U32(1001).Fill(619).Get()},
        {"casting_result", 6, 5, PayloadBuilder().U32(1001).Fill(27).Get()},
        {"die", 6, 40, PayloadBuilder().U32(1001).U32(6001).U32(0).Get()},
        {"die_short", 6, 40, PayloadBuilder().U32(1001).U32(6001).Get()},
        {"act_error", 6, 37, PayloadBuilder().U32(0).U32(11).Get()},
        {"attendance", 6, 136, PayloadBuilder().U32(1).U32(3).U32(7).Get()},
        {"ship_act", 6, 13, PayloadBuilder().U32(6001).Fill(8).Get()},
        // The demo fight's hit and death of its monster, and the act family's other messages at their edges.
        {"act_success_monster", 6, 23,
         PayloadBuilder().U32(1001).U32(7001).Fill(38).U8(1).U32(7001).Fill(14).Fill(559).Get()},
        {"die_monster", 6, 40, PayloadBuilder().U32(1001).U32(7001).U32(0).Get()},
        {"act_stop", 6, 2, PayloadBuilder().U32(6001).Get()},
        {"cool_time", 6, 3, PayloadBuilder().U8(255).U32(1500).Get()},
        {"cool_time_short", 6, 3, PayloadBuilder().U8(4).U16(0).Get()},
        {"mine_act", 6, 32, PayloadBuilder().U32(6001).Fill(12).Get()},
        {"explo_mine", 6, 47, PayloadBuilder().U32(0).U32(0).U32(0).Get()},
        {"explo_mine_short", 6, 47, PayloadBuilder().U32(0).U32(0).Fill(3).Get()},
        {"explo_mine_long", 6, 47, PayloadBuilder().U32(0).U32(0).U32(0).U32(9).Get()},
        // A push back after a hit of another object (the second word is not the own id): exact, short and long.
        {"push_after_damage", 6, 61, PayloadBuilder().U32(6001).U32(7001).U32(3).U32(2).Fill(24).Get()},
        {"push_after_damage_short", 6, 61, PayloadBuilder().U32(6001).U32(7001).U32(3).U32(2).Fill(19).Get()},
        {"push_after_damage_long", 6, 61, PayloadBuilder().U32(6001).U32(7001).U32(3).U32(2).Fill(30).Get()},
        {"skill_add", 6, 52, PayloadBuilder().U8(1).U8(3).U16(0xFFFE).Get()},
        {"stun", 6, 60, PayloadBuilder().U8(2).U32(6001).Get()},
        {"stun_short", 6, 60, PayloadBuilder().U8(2).U16(6001).Get()},
        {"bonus_start_result", 6, 77,
         PayloadBuilder().U8(30).U8(2).U16(500).U8(7).U8(8).U8(9).U8(4).Fill(16, 'q').Get()},
        {"bonus_skill", 6, 79, PayloadBuilder().U8(1).U8(2).U8(3).U8(15).Get()},
        {"bonus_start", 6, 82, PayloadBuilder().U8(10).Get()},
        {"pet_summon", 6, 101, PayloadBuilder().U32(1).Fill(20).Get()},
        {"pet_skill_list", 6, 123, PayloadBuilder().U32(10).U32(20).Get()},
        // A player's look with a class and sex of the tables (the hunter line, male): its class and body change.
        {"player_look_class", 5, 20, PlayerClassLook(8, 0)},
        // The level trial: a stay's tower states (the counted ones restart the exit countdown), a state past the
        // table and one a byte short, the reservation results, the waiting place, the offer to enter, the ranking
        // and the party's result whole and a byte short, the empty subtype and a suspended state.
        {"tower_inside", 33, 5, TowerState(1, 120000, 0, 5)},
        {"tower_waiting", 33, 5, TowerState(0, 59999, 0, 5)},
        {"tower_ready", 33, 5, TowerState(2, 50000, 1, 5)},
        {"tower_hunt", 33, 5, TowerState(3, 40000, 1, 5)},
        {"tower_next_floor", 33, 5, TowerState(4, 30000, 2, 5)},
        {"tower_state_unknown", 33, 5, TowerState(9, 0xFFFFFFFF, 255, 255)},
        {"tower_state_short", 33, 5, Cut(TowerState(0, 1000, 0, 1), 1)},
        {"tower_request_ok", 33, 2, PayloadBuilder().U32(0).Get()},
        {"tower_request_boss", 33, 2, PayloadBuilder().U32(2).Get()},
        {"tower_request_cancelled", 33, 2, PayloadBuilder().U32(4).Get()},
        {"tower_wait_order", 33, 3, PayloadBuilder().U32(3).Get()},
        {"tower_enter_ask", 33, 4, PayloadBuilder().U32(75).Get()},
        {"tower_enter_ask_negative", 33, 4, PayloadBuilder().U32(0xFFFFFFF0).Get()},
        {"tower_ranking", 33, 8, PayloadBuilder().U8(3).Fill(12, 1).U8(4).U32(600).Wide("Ann", 54).Fill(288).Get()},
        {"tower_ranking_short", 33, 8, PayloadBuilder().Fill(359).Get()},
        {"tower_result", 33, 9,
         PayloadBuilder().U8(1).U8(1).U8(0).U8(20).U8(5).Wide("Ann", 54).Fill(290).U8(3).U32(700).U16(0).Get()},
        {"tower_result_short", 33, 9, PayloadBuilder().Fill(355).Get()},
        {"tower_noop", 33, 11, PayloadBuilder().U8(0).Get()},
        {"tower_suspended", 33 | 0x80, 5, TowerState(0, 30000, 0, 5)},
        // The bank: the demo's deposit and its answers, the error table's edges, money, items at a cell, at the
        // first free cell, in the shared bank and one byte short, removal, moves and drops, amounts, slot counts at
        // and past three pages, the shared period's events and a suspended slot count.
        {"bank_deposit_paid", 35, 1, PayloadBuilder().U32(0).Get()},
        {"bank_deposit_shared_full", 35, 31, PayloadBuilder().U32(4).Get()},
        {"bank_withdraw_unknown_code", 35, 3, PayloadBuilder().U32(20).Get()},
        {"bank_money", 35, 6, PayloadBuilder().U32(0).U32(5000).Get()},
        {"bank_shared_money", 35, 36, PayloadBuilder().U32(0).U32(0xFFFFFFFF).Get()},
        {"bank_item_added", 35, 10, BankItem(3, 5, 901)},
        {"bank_item_first_free", 35, 10, BankItem(3, 0xFFFF, 902)},
        {"bank_item_pet", 35, 10, BankItem(3, 6, 903, 44)},
        {"bank_item_shared", 35, 40, BankItem(4, 83, 904)},
        {"bank_item_no_bank_storage", 35, 10, BankItem(2, 1, 905)},
        {"bank_item_short", 35, 10, Cut(BankItem(3, 5, 906), 1)},
        {"bank_item_removed", 35, 11, PayloadBuilder().U16(901).Get()},
        {"bank_move", 35, 13, PayloadBuilder().U32(0).Get()},
        {"bank_drop_refused", 35, 15, PayloadBuilder().U32(16).Get()},
        {"bank_amount", 35, 16, PayloadBuilder().U8(7).U8(0).U16(60).Get()},
        {"bank_slots", 35, 20, PayloadBuilder().U16(84).Get()},
        {"bank_slots_huge", 35, 20, PayloadBuilder().U16(0xFFFF).Get()},
        {"bank_period_started", 35, 50, PayloadBuilder().U8(0).U16(1).U32(1700000000).Get()},
        {"bank_period_unknown", 35, 50, PayloadBuilder().U8(3).U16(0).U32(0).Get()},
        {"bank_suspended", 35 | 0x80, 20, PayloadBuilder().U16(56).Get()},
        // Item fusion: option lists (none, three entries with counts 3, 10 and 11, a count past the payload), an
        // option change, create and delete results, a refusal, an extension and a short result.
        {"fusion_options_none", 36, 5, PayloadBuilder().U16(0).Get()},
        {"fusion_options", 36, 5, FusionList(3, {{1, 4, 0, 3}, {2, 1, 1, 10}, {3, 6, 1, 11}})},
        {"fusion_options_past_end", 36, 5, FusionList(2, {{1, 4, 0, 3}})},
        {"fusion_option_changed", 36, 7, FusionUpdate(2, 4, 1, 1)},
        {"fusion_create_failed", 36, 2, FusionResult(0xFFFFFFFF, 1, 1)},
        {"fusion_delete_done", 36, 4, FusionResult(0xFFFFFFFF, 3, 2)},
        {"fusion_create_other", 36, 2, FusionResult(77, 0, 3)},
        {"fusion_result_short", 36, 2, Cut(FusionResult(0xFFFFFFFF, 0, 1), 1)},
        {"fusion_refused", 36, 6, PayloadBuilder().U32(3).Get()},
        {"fusion_extension", 36, 9, PayloadBuilder().U32(0xFFFFFFFF).U16(2).Get()},
        // The local player's buff removal with its skill's act type and index, its kept value, the camp values of
        // the war family (own, another's, short), and the attack-all effect.
        {"del_buff_own", 8, 150, PayloadBuilder().U32(1001).U32(77).U8(3).U8(2).U16(300).Get()},
        {"object_value_own", 8, 180, PayloadBuilder().U32(1001).U32(42).Get()},
        {"camp_own", 25, 1, PayloadBuilder().U32(1001).U32(3).U32(77).Get()},
        {"camp_other", 25, 1, PayloadBuilder().U32(6001).U32(2).U32(5).Get()},
        {"camp_short", 25, 1, PayloadBuilder().U32(1001).U32(3).Get()},
        {"attack_all_effect", 14, 207, PayloadBuilder().Get()},
        // The party's other messages: a request, results, outcomes, member states, the loot roll and its events.
        {"party_make_request", 11, 11, PartyRequest()},
        {"party_join_request", 11, 62, PayloadBuilder().U32(0).Append(PartyRequest()).Get()},
        {"party_result", 11, 81, PayloadBuilder().U32(5).U32(6001).Get()},
        {"party_invite_outcome", 11, 15, PayloadBuilder().U8(0).U32(0).U32(0).Name("Ann").Get()},
        {"party_member_info", 11, 150,
         PayloadBuilder()
             .U32(6001)
             .U32(0x42C80000)
             .U32(12)
             .Text("tn1", 7)
             .Fill(12)
             .U8(4)
             .U8(5)
             .U8(1)
             .U8(2)
             .Fill(12)
             .Get()},
        {"party_member_moved", 11, 152, PayloadBuilder().U32(6001).Text("tn1", 7).Fill(12).U8(1).Get()},
        {"party_member_gauge", 11, 154, PayloadBuilder().U32(6001).U32(1).U8(40).Get()},
        {"party_leader", 11, 105, PayloadBuilder().U32(1001).Get()},
        {"party_loot_dice", 11, 161, PayloadBuilder().Fill(24, 1).Get()},
        {"party_dice_result", 11, 163, PayloadBuilder().Text("Ann", 27).Text("it01", 10).U32(6).U32(2).Get()},
        // The trade family: shop results, the price board at and past its 50 entries and past its payload, a trade
        // item with 5 and with 9 counted pairs, a request, the end and a payment.
        {"shop_buy_result", 10, 40, PayloadBuilder().U32(3).Get()},
        {"price_board_50", 10, 72, PriceBoard(50, 50)},
        {"price_board_60", 10, 72, PriceBoard(60, 60)},
        {"price_board_overcount", 10, 72, PriceBoard(61, 60)},
        {"trade_item_pairs5", 10, 122, TradeItem(5, 5)},
        {"trade_item_pairs9", 10, 122, TradeItem(9, 9)},
        {"trade_item_short", 10, 122, TradeItem(3, 2)},
        {"trade_request", 10, 102, PayloadBuilder().U32(1).U32(2).Name("Bob").U32(15000).Get()},
        {"trade_end", 10, 160, PayloadBuilder().U32(3).U32(1001).Get()},
        {"commerce_pay", 10, 200, PayloadBuilder().U32(14).Fill(8).U32(0).U32(0x40590000).Get()},
        // The quest family: a new quest, the states at and past their count, an end, a reward and a suspended one.
        {"quest_add", 13, 100, PayloadBuilder().U16(12).U8(1).Get()},
        {"quest_states", 13, 146, PayloadBuilder().U8(2).U16(40).U8(2).U16(41).U8(1).Get()},
        {"quest_states_overcount", 13, 146, PayloadBuilder().U8(9).U16(40).U8(2).Get()},
        {"quest_end", 13, 40, PayloadBuilder().U8(1).U32(2).Get()},
        {"quest_reward_result", 13, 131, PayloadBuilder().U32(4).U8(1).Get()},
        {"quest_suspended", 13 | 0x80, 100, PayloadBuilder().U16(12).U8(1).Get()},
        // The quest runtime: works in and outside a quest, completion, a time limit, a cool-down, an escort, and
        // the download's quest list and history, whole and with counts past their end.
        {"quest_add_first", 13, 100, PayloadBuilder().U16(3).U8(2).Get()},
        {"quest_work_count", 13, 110, PayloadBuilder().U8(2).U8(0).U16(7).Get()},
        {"quest_work_count_index3", 13, 110, PayloadBuilder().U8(2).U8(3).U16(1).Get()},
        {"quest_work_pass_index255", 13, 120, PayloadBuilder().U8(2).U8(255).U8(1).Get()},
        {"quest_complete", 13, 121, PayloadBuilder().U8(2).U8(1).Get()},
        {"quest_limit_time", 13, 163, PayloadBuilder().U16(3).U32(90500).Get()},
        {"quest_cool_time", 13, 165, PayloadBuilder().U16(3).U32(3725).Get()},
        {"quest_cool_time_huge", 13, 165, PayloadBuilder().U16(3).U32(0xFFFFFFFFu).Get()},
        {"quest_escort_path", 13, 162, PayloadBuilder().U32(5001).U32(9).U16(2).Get()},
        {"quest_download", 17, 61,
         PayloadBuilder()
             .U32(0)
             .U8(2)
             .U8(2)
             .U16(3)
             .U16(12)
             .U16(1)
             .U16(0)
             .U8(1)
             .U8(0)
             .U32(1)
             .U8(4)
             .U16(9)
             .Fill(12)
             .Get()},
        {"quest_download_overcount", 17, 61, PayloadBuilder().U32(0).U8(3).U8(2).U16(3).Fill(12).Get()},
        {"quest_history", 17, 71, PayloadBuilder().U32(0).U8(2).U16(2).U16(3).U16(4).U16(1).Get()},
        {"quest_repeat_list", 17, 91, PayloadBuilder().U32(0).U32(2).U16(3).U32(60).U16(1).Get()},
        // The friend family: a request, a friend added and an answer.
        {"friend_request", 26, 3, PayloadBuilder().U32(1).U32(2).Name("Ann").Get()},
        {"friend_added", 26, 5,
         PayloadBuilder().U32(0).U32(0).U8(4).Name("Ann").U32(5).U8(1).U8(2).U8(3).U32(6).U32(7).Get()},
        {"friend_response", 26, 14,
         PayloadBuilder().U32(0).U8(4).Name("Ann").U32(5).U8(1).U8(2).U8(3).U32(6).U32(7).Get()},
        // The mail family: the list with its entries, past its payload, the kept list, a content and a send result.
        {"mail_list", 24, 2, MailList(2, 2)},
        {"mail_list_overcount", 24, 2, MailList(3, 2)},
        {"mail_kept_list", 24, 15, PayloadBuilder().U32(0).U8(1).Append(MailEntry(21)).Get()},
        {"mail_content", 24, 7,
         PayloadBuilder().U32(0).U32(11).Fill(8).Text("it01", 10).U16(1).U16(2).Fill(42).Wide("see you", 16).Get()},
        {"mail_send_result", 24, 4, PayloadBuilder().U32(7).U32(1).Name("Bob").Wide("Hi", 58).U32(0).Get()},
        // The free market family: a market, the list within and past its payload, results, a buy and a sale.
        {"market_content", 28, 1, PayloadBuilder().U32(0).U32(1).U32(2).U8(1).Fill(40).Get()},
        {"market_list", 28, 5, MarketList(2, 2)},
        {"market_list_overcount", 28, 5, MarketList(300, 2)},
        {"market_register_result", 28, 11, PayloadBuilder().U32(0).Fill(20).Get()},
        {"market_buy_result", 28, 61, PayloadBuilder().U32(0).U32(3).U32(9).U16(1).U16(2).Get()},
        {"market_item_sold", 28, 62, PayloadBuilder().U32(1).U16(2).U16(3).Wide("Eve", 8).Get()},
        // The guild family: the demo's guild shown over the other player, the list with more pages, a count past
        // the payload, names filling their fields, the answers that change the own guild and its members.
        {"guild_object_info", 27, 68,
         PayloadBuilder().U32(0).U32(6001).Wide("Tide", 38).U32(2).U32(12).U32(0x00030001).Get()},
        {"guild_object_info_none", 27, 68, PayloadBuilder().U32(0).U32(1001).Wide("", 38).U32(3).U32(0).U32(0).Get()},
        {"guild_list", 27, 6,
         PayloadBuilder().U32(0).U16(1).U16(1).U32(12).Wide("abcdefghijklmnopqrs", 38).U32(2).Name("Ann").Get()},
        {"guild_list_overcount", 27, 6,
         PayloadBuilder().U32(0).U16(0).U16(400).U32(12).Wide("Tide", 38).U32(2).Name("Ann").Get()},
        {"guild_invite_accepted", 27, 43,
         PayloadBuilder().U8(0).U32(0).U32(12).U32(1).Wide("Tide", 38).U32(2).Name("Ann").U32(50).Get()},
        {"guild_join_answered", 27, 27,
         PayloadBuilder().U8(1).U32(0).U32(12).U32(1).Wide("Tide", 38).U32(2).Name("Ann").U32(50).Get()},
        {"guild_member_add", 27, 28,
         PayloadBuilder().U32(6001).U32(1).Name("Bob").U8(20).U8(3).U32(2).U8(1).U32(1).U32(2).U32(3).Get()},
        {"guild_member_remove_own", 27, 29, PayloadBuilder().U32(1).U32(1001).Get()},
        {"guild_member_login", 27, 32, PayloadBuilder().U8(0).U8(1).U32(6001).U32(1).U32(2).U32(3).Get()},
        {"guild_member_grade_master", 27, 53, PayloadBuilder().U32(5).U32(6001).Get()},
        {"guild_notice_open", 27, 16, PayloadBuilder().U32(0).Fill(41, 'n').Get()},
        {"guild_member_text", 27, 48, PayloadBuilder().U32(0).Fill(258, 'a').U32(6001).Get()},
        {"guild_transfer_ask", 27, 59, PayloadBuilder().U32(6001).Fill(80, 'b').Get()},
        {"guild_upgrade", 27, 13, PayloadBuilder().U32(0).U32(0).U8(40).Get()},
        {"guild_candidate_add", 27, 24, PayloadBuilder().U32(6002).Name("Eve").U8(5).U8(6).U32(11).Get()},
        // The guild-war family: the server move's answers, a notice, the records at their sizes and past their
        // capacities.
        {"gw_server_address", 80, 6, PayloadBuilder().U32(0).U32(0x0100007F).U16(7001).U8(1).Get()},
        {"gw_select_server", 80, 61, PayloadBuilder().U32(5).Get()},
        {"gw_notice_dead", 80, 100, PayloadBuilder().U32(8).Get()},
        {"gw_force_join", 80, 21, PayloadBuilder().U32(2).Get()},
        {"gw_reservation", 80, 2, PayloadBuilder().U32(0).U32(1).U16(3).U16(4).Get()},
        {"gw_reservate_info", 80, 12, PayloadBuilder().U32(1).U32(0).Fill(40, 's').Fill(24).Get()},
        {"gw_territory_info", 80, 14,
         PayloadBuilder().U32(0).U32(2).U32(5).U32(24).U32(1800).Wide("Tide", 40).U32(3).Get()},
        {"gw_tax_info", 80, 55, PayloadBuilder().U32(1).Wide("Tide", 40).U32(0).U32(0).U32(10).U32(500).U32(30).Get()},
        {"gw_tax_no_territory", 80, 53, PayloadBuilder().U32(4).U32(0).U32(20).Get()},
        {"gw_territory_list", 80, 51, PayloadBuilder().U32(1).Fill(440, 't').Fill(120, 1).U32(10).Get()},
        {"gw_territory_list_overcount", 80, 51, PayloadBuilder().U32(1).Fill(440, 't').Fill(120, 1).U32(11).Get()},
        {"gw_war_result", 80, 40,
         PayloadBuilder().U32(1).Fill(808, 'r').U32(24).U32(100).Fill(808, 'q').U32(3).U32(50).Get()},
        {"gw_war_result_overcount", 80, 40,
         PayloadBuilder().U32(1).Fill(808, 'r').U32(25).U32(100).Fill(808, 'q').U32(3).U32(50).Get()},
        {"gw_war_die", 80, 37,
         PayloadBuilder().U32(1001).Fill(56, 'n').U32(10).U32(20).U32(0).U32(0).U32(0).U32(30).Get()},
        // The duel and team battle family: the demo's duel (ask, start, ring-out, finish), a team's members past
        // the kept six and past the payload, result codes.
        {"duel_ask", 25, 12, PayloadBuilder().U32(7).U32(6001).U32(15000).U32(0x3D4CCCCD).Get()},
        {"duel_start", 25, 20,
         PayloadBuilder().U32(6001).U32(0x41200000).U32(0x41A00000).U32(0).U32(1).U32(60000).Get()},
        {"duel_ring_out", 25, 30, PayloadBuilder().U8(1).U32(5000).Get()},
        {"duel_finish", 25, 21, PayloadBuilder().U32(1001).U32(1).Get()},
        {"duel_request_refused", 25, 11, PayloadBuilder().U32(21).Get()},
        {"team_cancel_result", 25, 60, PayloadBuilder().U32(2).Get()},
        {"team_members", 25, 58, PayloadBuilder().U32(1).U8(0).U8(7).Fill(7 * 62, 'm').Get()},
        {"team_members_overcount", 25, 58, PayloadBuilder().U32(1).U8(0).U8(200).Fill(62, 'm').Get()},
        {"team_start", 25, 56,
         PayloadBuilder().U32(1).U32(2).U16(3).U8(4).Fill(12).U32(5).U32(6).U32(0x3F000000).Get()},
        {"war_finish_skip", 25, 3, PayloadBuilder().U32(1001).U8(1).U8(1).Get()},
        // The announcements the duel and party battle commands run: results, a death and a pose, a start on a map
        // with its code, line-ups of 0, 6 and 9 records with names filling their UTF-16 fields, one record short, the
        // finish of each kind, members leaving for each reason, ring-offs and living counts.
        {"duel_ask_result", 25, 15, PayloadBuilder().U32(6001).U32(0).Get()},
        {"duel_die", 25, 2, PayloadBuilder().U32(6001).Get()},
        {"war_finish_won", 25, 3, PayloadBuilder().U32(1001).U8(1).U8(0).Get()},
        {"team_answer_result", 25, 55, PayloadBuilder().U32(6001).U32(1).Get()},
        {"team_start_map", 25, 56,
         PayloadBuilder()
             .U32(32)
             .Text("a01_001", 7)
             .U32(0x41200000)
             .U32(0x41A00000)
             .U32(0)
             .U32(0)
             .U32(10000)
             .U32(0x3C23D70A)
             .Get()},
        {"team_members_none", 25, 58, PayloadBuilder().U32(32).U8(0).U8(0).Get()},
        {"team_members_six", 25, 58, TeamMembers(6, 6)},
        {"team_members_nine", 25, 58, TeamMembers(9, 9)},
        {"team_members_short", 25, 58, TeamMembers(6, 5)},
        {"team_finish_result", 25, 61, PayloadBuilder().U32(32).U32(0).Get()},
        {"team_finish_cancel", 25, 61, PayloadBuilder().U32(31).U32(1).Get()},
        {"team_member_out_2", 25, 62, PayloadBuilder().U32(31).U32(6001).U32(2).Get()},
        {"team_member_out_4", 25, 62, PayloadBuilder().U32(31).U32(1001).U32(4).Get()},
        {"team_ring_off", 25, 70, PayloadBuilder().U8(1).U32(15000).Get()},
        {"team_ring_back", 25, 70, PayloadBuilder().U8(0).U32(0).Get()},
        {"team_live_count", 25, 71, PayloadBuilder().U32(32).U16(3).Get()},
        // The pet's parameter messages: the stats block, single words (one past the block), traits and grades
        // (index 3 past the three traits), the grade, MP, and a summon result cut short.
        {"pet_stats_block", 8, 52, PayloadBuilder().Fill(4 * 58, 3).Get()},
        {"pet_stat_words", 8, 53, PayloadBuilder().U8(3).U32(28).U32(7).U32(55).U32(9).U32(10).U32(40).Get()},
        {"pet_stat_words_overcount", 8, 53, PayloadBuilder().U8(200).U32(12).U32(1).Get()},
        {"pet_trait", 8, 25, PayloadBuilder().U32(1).U32(4200).Get()},
        {"pet_trait_index_3", 8, 26, PayloadBuilder().U32(3).U32(1).Get()},
        {"pet_grade", 8, 27, PayloadBuilder().U32(900).U16(7).U32(2).Get()},
        {"pet_mp", 8, 13, PayloadBuilder().U32(150).Get()},
        {"pet_summon_ok", 6, 101,
         PayloadBuilder().U32(0).U32(900).U16(7).U32(3000).Fill(8).U32(1).Fill(50, 0xFF).Get()},
        {"pet_summon_short", 6, 101, PayloadBuilder().U32(0).U32(900).Get()},
        // The pet item data: the bag's pet item by serial, the shared bank's by slot, and a record cut short.
        {"pet_item_data_bag", 7, 190, PayloadBuilder().U32(0).U16(12).U16(106).Fill(208, 1).Get()},
        {"pet_item_data_bank", 7, 190, PayloadBuilder().U32(4).U16(5).U16(903).Fill(208, 2).Get()},
        {"pet_item_data_short", 7, 190, PayloadBuilder().U32(3).U16(5).U16(903).Fill(100, 2).Get()},
    };
    bool bFailed = false;
    for (const Seed& kSeed : akSeeds)
        bFailed |= !WriteSeed(kFolder, kSeed);
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]), kFolder.c_str());
    return 0;
}
