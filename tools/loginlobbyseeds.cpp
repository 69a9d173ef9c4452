// loginlobbyseeds: writes the seed inputs of the login and lobby fuzzer into a folder, one file per server message
// of a whole exchange (login, world list and address, entry, character list and selection, the lobby's return):
// a family selector byte (1: lobby, 0: login or any other), the subtype, then the payload.
//
//   loginlobbyseeds FOLDER      e.g. loginlobbyseeds fuzz/corpus/fuzz_loginlobby
//
// The world server's port in the address reply is a fixed value, so the files come out the same on every run.
// Exit code 0 on success, 1 when a file cannot be written, 2 on usage.
#include "NetPayloadBuilder.h"
#include "NetPayloadWriters.h"
#include "ToolUsage.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: loginlobbyseeds FOLDER\n"
                              "Writes the seed inputs of the login and lobby fuzzer into FOLDER.\n"
                              "No options.\n";

using nettest::Bytes;
using nettest::CharacterRecord;
using nettest::Concat;
using nettest::PayloadBuilder;

namespace
{
constexpr std::uint16_t kSeedWorldPort = 0x9E43;

struct Seed
{
    const char* m_pcName;
    std::uint8_t m_ucFamily;
    std::uint8_t m_ucSubtype;
    Bytes m_kPayload;
};

bool WriteSeed(const std::string& kFolder, const Seed& kSeed)
{
    Bytes kBytes = {static_cast<std::uint8_t>(kSeed.m_ucFamily == 3 ? 1 : 0), kSeed.m_ucSubtype};
    kBytes.insert(kBytes.end(), kSeed.m_kPayload.begin(), kSeed.m_kPayload.end());
    const std::string kPath = kFolder + "/" + kSeed.m_pcName;
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    const bool bWritten = pkFile && std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    if (!pkFile || std::fclose(pkFile) != 0 || !bWritten)
    {
        std::fprintf(stderr, "loginlobbyseeds: cannot write %s\n", kPath.c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int iArgc, char** ppcArgv)
{
    if (const int iExit = ToolUsage::Check(iArgc, ppcArgv, USAGE); iExit >= 0)
        return iExit;
    if (iArgc != 2 || ppcArgv[1][0] == '-')
    {
        std::fputs(USAGE, stderr);
        return 2;
    }
    const std::string kFolder = ppcArgv[1];
    std::error_code kError;
    std::filesystem::create_directories(kFolder, kError);

    const Seed akSeeds[] = {
        {"login_success", 2, 2, PayloadBuilder().U32(0).U32(0x11223344).U32(1).Get()},
        {"world_list", 2, 4, nettest::WorldListPayload(nettest::SampleWorlds())},
        {"world_address", 2, 6,
         PayloadBuilder().U32(0).U8(127).U8(0).U8(0).U8(1).U16(kSeedWorldPort).U32(0x55667788).Get()},
        {"enter_world", 3, 2, PayloadBuilder().U32(0).Get()},
        {"character_list", 3, 12,
         nettest::CharacterListPayload(2002, {CharacterRecord(0, "Ann", 1001), CharacterRecord(2, "Bob", 2002),
                                              CharacterRecord(4, "Cy", 4004), CharacterRecord(255, "None", 2002)})},
        {"select_ok", 3, 18, PayloadBuilder().U32(0).Get()},
        {"create_ok", 3, 14, Concat({PayloadBuilder().U32(0).Get(), CharacterRecord(3, "Newbie", 77)})},
        {"delete_ok", 3, 16, PayloadBuilder().U32(0).U32(2002).Get()},
        {"no_handler", 9, 200, PayloadBuilder().U32(1).U32(2).Get()},
        {"login_with_key", 2, 9, PayloadBuilder().U32(5).Get()},
        {"reserve_ok", 3, 22, PayloadBuilder().U32(0).Get()},
        {"lobby_start", 3, 24, PayloadBuilder().U32(0).Get()},
    };
    bool bFailed = false;
    for (const Seed& kSeed : akSeeds)
        bFailed |= !WriteSeed(kFolder, kSeed);
    if (bFailed)
        return 1;
    std::printf("loginlobbyseeds: %zu seeds written to %s\n", sizeof(akSeeds) / sizeof(akSeeds[0]), kFolder.c_str());
    return 0;
}
