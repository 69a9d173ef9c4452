// netrecvseeds: writes the seed inputs of the network receive-path fuzzer into a folder, one file per case: a set
// selector (index % 6, high bit: the handshake comes first), the size of the pieces the input is fed in, and the
// frames as the library itself reads them, scrambled with the key and sequence the fuzzer's handshake hands over.
//
//   netrecvseeds FOLDER
//
// Every frame is checked to carry its own length before anything is written. The block time of the frames is a
// fixed moment, so the files come out the same on every run. Exit code 0 on success, 1 on failure, 2 on usage.
#include "NetCrypt.h"
#include "ToolUsage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The usage text: --help prints it; a wrong option or argument prints it on stderr (exit code 2).
constexpr const char* USAGE = "usage: netrecvseeds FOLDER\n"
                              "Writes the seed inputs of the network receive-path fuzzer into FOLDER.\n"
                              "No options.\n";

namespace
{
constexpr DWORD kSeedKey = 0x12345678; // the key the fuzzer's handshake hands over
constexpr DWORD kSeedSequence = 100;
constexpr INT64 kSeedTime = 1797188383;

std::vector<BYTE> SeedFrame(int iMode, BYTE ucFamily, BYTE ucSubtype, DWORD dwSequence,
                            const std::vector<BYTE>& kPayload)
{
    const bool bBlock = ucFamily != 0 && iMode != 0;
    const WORD usLength = static_cast<WORD>((bBlock ? 16 : 4) + kPayload.size());
    std::vector<BYTE> kFrame = {static_cast<BYTE>(usLength & 0xFF), static_cast<BYTE>(usLength >> 8), ucFamily,
                                ucSubtype};
    if (bBlock)
    {
        BYTE aucPlain[12];
        std::memcpy(aucPlain, &dwSequence, 4);
        std::memcpy(aucPlain + 4, &kSeedTime, 8);
        kFrame.resize(16);
        Scramble(iMode, kSeedKey, kFrame.data() + 4, aucPlain, 12);
    }
    const size_t uiAt = kFrame.size();
    kFrame.resize(usLength);
    Scramble(ucFamily == 0 ? 1 : iMode, kSeedKey, kFrame.data() + uiAt, kPayload.data(),
             static_cast<int>(kPayload.size()));
    return kFrame;
}

struct Seed
{
    const char* m_pcName;
    BYTE m_ucSelector; // set index % 6, high bit: handshake first
    BYTE m_ucPiece;
    std::vector<std::vector<BYTE>> m_kFrames;
};

std::vector<Seed> Seeds()
{
    const std::vector<BYTE> kKeyPayload = {100, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0};
    return {
        {"listen_mode2_game",
         0x82,
         96,
         {SeedFrame(2, 5, 8, kSeedSequence + 1, {0xAB}), SeedFrame(2, 9, 1, kSeedSequence + 2, {1, 2, 3})}},
        {"listen_mode2_wrong_sequence", 0x82, 7, {SeedFrame(2, 5, 8, kSeedSequence + 30, {0xAB})}},
        {"listen_mode1_game", 0x81, 3, {SeedFrame(1, 20, 2, kSeedSequence + 1, std::vector<BYTE>(64, 0x5A))}},
        {"listen_mode0_game", 0x00, 1, {SeedFrame(0, 5, 8, 0, {1, 2})}},
        {"listen_echo",
         0x02,
         96,
         {SeedFrame(0, 0, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8}), SeedFrame(2, 5, 1, kSeedSequence + 1, {9})}},
        {"connect_key", 0x05, 5, {SeedFrame(0, 0, 1, 0, kKeyPayload), SeedFrame(2, 7, 9, 0, {1, 2, 3})}},
        {"connect_mode2_game", 0x85, 96, {SeedFrame(2, 7, 9, 0, std::vector<BYTE>(300, 7))}},
        {"connect_keepalive", 0x84, 2, {SeedFrame(0, 0, 3, 0, {0}), SeedFrame(1, 3, 4, 0, {})}},
        // The second frame's length (2) is shorter than a frame header: the reader must refuse it.
        {"connect_mode0_short_length", 0x03, 4, {SeedFrame(0, 5, 1, 0, {1}), std::vector<BYTE>{2, 0, 5, 1}}},
    };
}

// Frames of a header's size or more carry their own length; shorter length fields are deliberate.
bool IsWellFormed(const Seed& kSeed)
{
    for (const std::vector<BYTE>& kFrame : kSeed.m_kFrames)
    {
        if (kFrame.size() < 4)
            return false;
        const size_t uiLength = kFrame[0] | (kFrame[1] << 8);
        if (uiLength >= 4 && uiLength != kFrame.size())
            return false;
    }
    return true;
}

bool WriteSeed(const std::string& kPath, const Seed& kSeed)
{
    std::vector<BYTE> kBytes = {kSeed.m_ucSelector, kSeed.m_ucPiece};
    for (const std::vector<BYTE>& kFrame : kSeed.m_kFrames)
        kBytes.insert(kBytes.end(), kFrame.begin(), kFrame.end());
    FILE* pkFile = std::fopen(kPath.c_str(), "wb");
    if (!pkFile)
        return false;
    const bool bWritten = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    return std::fclose(pkFile) == 0 && bWritten;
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
    const std::vector<Seed> kSeeds = Seeds();
    for (const Seed& kSeed : kSeeds)
    {
        if (!IsWellFormed(kSeed))
        {
            std::fprintf(stderr, "netrecvseeds: %s holds a frame whose length field is not its size\n",
                         kSeed.m_pcName);
            return 1;
        }
    }
    for (const Seed& kSeed : kSeeds)
    {
        const std::string kPath = std::string(ppcArgv[1]) + "/" + kSeed.m_pcName;
        if (!WriteSeed(kPath, kSeed))
        {
            std::fprintf(stderr, "netrecvseeds: cannot write %s\n", kPath.c_str());
            return 1;
        }
    }
    std::printf("netrecvseeds: %zu seeds written to %s\n", kSeeds.size(), ppcArgv[1]);
    return 0;
}
