#include "SkillMessageDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Every committed seed of fuzz_skillmessages runs through the window without a fault (ASan and UBSan watch).
TEST(SkillMessageSeeds, EverySeedRunsThroughTheWindow)
{
    const char* pcDir = std::getenv("TALUVESTA_SKILLMSG_SEEDS");
    ASSERT_NE(pcDir, nullptr);
    SkillMessageDriver kDriver;
    ASSERT_TRUE(kDriver.IsReady());
    int iSeeds = 0;
    for (const auto& kEntry : std::filesystem::directory_iterator(pcDir))
    {
        std::ifstream kFile(kEntry.path(), std::ios::binary);
        const std::vector<uint8_t> kBytes{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        kDriver.Run(kBytes.data(), kBytes.size());
        ++iSeeds;
    }
    EXPECT_GT(iSeeds, 0);
}
} // namespace
