// netfamilyseeds: writes the seed inputs of the world message-family fuzzer into a folder, one file per server
// message of the demo run's entry into the world (the download's basic record, an empty block, the quick-slot
// block, the map-in placement, the town's walking player appearing, walking and leaving, the welcome chat line),
// a cheat echo, a party-board list, a scheduled notice, the act family's fight results (whole and one byte short),
// an act error and an attendance check, a
// suspended basic record and a message without handler: a family byte (bit 7 sets the suspension flags), the
// subtype, then the payload.
//
//   netfamilyseeds FOLDER      e.g. netfamilyseeds fuzz/corpus/fuzz_netfamilies
//
// Exit code 0 on success, 1 when a file cannot be written, 2 on usage.
#include "NetPayloadBuilder.h"

#include <bit>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

using nettest::Bytes;
using nettest::PayloadBuilder;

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

// A scheduled notice with two texts.
Bytes ScheduledNotice()
{
    PayloadBuilder kNotice;
    kNotice.U32(1).U32(100).U32(0).U32(200).U32(0).U32(60).U8(2);
    return kNotice.Name("first").Fill(12).Name("second").Fill(12).Get();
}

bool WriteSeed(const std::string& kFolder, const Seed& kSeed)
{
    Bytes kBytes = {kSeed.m_ucFamily, kSeed.m_ucSubtype};
    kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
    const std::string kPath = kFolder + "/" + kSeed.m_pcName;
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    const bool bWritten = pkFile && std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    if (!pkFile || std::fclose(pkFile) != 0 || !bWritten)
    {
        std::fprintf(stderr, "netfamilyseeds: cannot write %s\n", kPath.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (iArgc != 2 || ppcArgv[1][0] == '-')
    {
        std::fprintf(stderr, "usage: netfamilyseeds FOLDER\n");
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
    const Seed akSeeds[] = {
        {"basic_record", 17, 2, BasicRecord()},
        {"basic_record_suspended", 17 | 0x80, 2, BasicRecord()},
        {"empty_block", 17, 11, PayloadBuilder().U32(0).Fill(12).Get()},
        {"quick_slots", 17, 41, kQuickSlots.Get()},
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
        {"scheduled_notice", 9, 65, ScheduledNotice()},
        // The act family: whole result records and records one byte short, an act error and the attendance.
        {"act_success", 6, 23, PayloadBuilder().U32(6001).Fill(620).Get()},
        {"act_success_short", 6, 23, PayloadBuilder().U32(1001).Fill(619).Get()},
        {"casting_result", 6, 5, PayloadBuilder().U32(1001).Fill(27).Get()},
        {"die", 6, 40, PayloadBuilder().U32(1001).U32(6001).U32(0).Get()},
        {"die_short", 6, 40, PayloadBuilder().U32(1001).U32(6001).Get()},
        {"act_error", 6, 37, PayloadBuilder().U32(0).U32(11).Get()},
        {"attendance", 6, 136, PayloadBuilder().U32(1).U32(3).U32(7).Get()},
        {"ship_act", 6, 13, PayloadBuilder().U32(6001).Fill(8).Get()},
    };
    bool bFailed = false;
    for (const Seed& kSeed : akSeeds)
        bFailed |= !WriteSeed(kFolder, kSeed);
    if (bFailed)
        return 1;
    std::printf("netfamilyseeds: %zu seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]), kFolder.c_str());
    return 0;
}
