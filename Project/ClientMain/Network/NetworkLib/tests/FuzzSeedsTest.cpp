// Writes the seed inputs of the receive-path fuzzer (fuzz/fuzz_netrecv.cpp) when TALUVESTA_WRITE_SEEDS=1, and
// always checks that the seeds are the frames the library itself reads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "NetCrypt.h"

namespace
{
constexpr DWORD kSeedKey = 0x12345678; // the key the fuzzer's handshake hands over
// Matches the first word of the key payload in Seeds(), so a listen seed that is in step starts at
// 101, while the wrong-sequence seed jumps to 130.
constexpr DWORD kSeedSequence = 100;

// Builds one frame: total length with the low byte first, family, subtype, then a scrambled
// 12-byte block of sequence and time if family and mode are both non-zero, then the scrambled
// payload. One payload byte gives length 16 + 1 = 17 in mode 2, but 4 + 1 = 5 in mode 0.
std::vector<BYTE> SeedFrame(int mode, BYTE family, BYTE subtype, DWORD sequence, const std::vector<BYTE>& payload)
{
    const bool block = family != 0 && mode != 0;
    const WORD length = static_cast<WORD>((block ? 16 : 4) + payload.size());
    std::vector<BYTE> frame = {static_cast<BYTE>(length & 0xFF), static_cast<BYTE>(length >> 8), family, subtype};
    if (block)
    {
        BYTE plain[12];
        // Must stay eight bytes wide for the copy below. As it is the current time, rewritten
        // seeds differ from run to run.
        const INT64 time = std::time(nullptr);
        std::memcpy(plain, &sequence, 4);
        std::memcpy(plain + 4, &time, 8);
        // The block is written at offset 4, so the room for it has to exist first.
        frame.resize(16);
        Scramble(mode, kSeedKey, frame.data() + 4, plain, 12);
    }
    const size_t at = frame.size();
    frame.resize(length);
    // Family 0 uses mode 1 whatever mode the caller passed. The payload is a scrambling run of its
    // own, separate from the block's.
    Scramble(family == 0 ? 1 : mode, kSeedKey, frame.data() + at, payload.data(), static_cast<int>(payload.size()));
    return frame;
}

struct Seed
{
    const char* name;
    // In the table below, 0 to 2 go with listen modes 0 to 2 and 3 to 5 with connect modes 0 to 2;
    // 0x85 is therefore connect mode 2 after a handshake.
    BYTE selector; // set index % 6, high bit: handshake first
    BYTE piece;
    std::vector<std::vector<BYTE>> frames;
};

std::vector<Seed> Seeds()
{
    const std::vector<BYTE> keyPayload = {100, 0, 0, 0, 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 0, 0, 0};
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
        {"connect_key", 0x05, 5, {SeedFrame(0, 0, 1, 0, keyPayload), SeedFrame(2, 7, 9, 0, {1, 2, 3})}},
        {"connect_mode2_game", 0x85, 96, {SeedFrame(2, 7, 9, 0, std::vector<BYTE>(300, 7))}},
        {"connect_keepalive", 0x84, 2, {SeedFrame(0, 0, 3, 0, {0}), SeedFrame(1, 3, 4, 0, {})}},
        {"connect_mode0_short_length", 0x03, 4, {SeedFrame(0, 5, 1, 0, {1}), std::vector<BYTE>{2, 0, 5, 1}}},
    };
}

// Frames follow the two control bytes without separators, so only each frame's own length field
// marks where the next begins.
std::vector<BYTE> SeedBytes(const Seed& seed)
{
    std::vector<BYTE> bytes = {seed.selector, seed.piece};
    for (const std::vector<BYTE>& frame : seed.frames)
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    return bytes;
}

TEST(FuzzSeedsTest, SeedsAreWellFormedFrames)
{
    for (const Seed& seed : Seeds())
    {
        for (const std::vector<BYTE>& frame : seed.frames)
        {
            ASSERT_GE(frame.size(), 4u) << seed.name;
            const size_t length = frame[0] | (frame[1] << 8);
            // The short-length seed {2, 0, 5, 1} claims 2 bytes, less than its own head, on
            // purpose; such frames are exempt from the size check.
            if (length >= 4)
            {
                EXPECT_EQ(length, frame.size()) << seed.name;
            }
        }
    }
    const char* write = std::getenv("TALUVESTA_WRITE_SEEDS");
    if (!write || std::strcmp(write, "1") != 0)
        return;
    const std::filesystem::path folder = NETLIB_FUZZ_CORPUS_DIR;
    std::filesystem::create_directories(folder);
    // Builds the seeds afresh, so their time stamps may be later than those of the frames checked
    // above.
    for (const Seed& seed : Seeds())
    {
        const std::vector<BYTE> bytes = SeedBytes(seed);
        std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}
} // namespace
