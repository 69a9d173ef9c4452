#include "SkillMessageDriver.h"
#include "TestPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// Every committed seed of fuzz_skillmessages runs through the window without a fault (ASan and UBSan watch), and
// the window never names a skill its lists freed.
TEST(SkillMessageSeeds, EverySeedRunsThroughTheWindow)
{
    const std::string kDirPath = TestPath("TALUVESTA_SKILLMSG_SEEDS", "source:fuzz/corpus/fuzz_skillmessages");
    const char* pcDir = kDirPath.c_str();
    SkillMessageDriver kDriver;
    ASSERT_TRUE(kDriver.IsReady());
    int iSeeds = 0;
    for (const auto& kEntry : std::filesystem::directory_iterator(pcDir))
    {
        std::ifstream kFile(kEntry.path(), std::ios::binary);
        const std::vector<uint8_t> kBytes{std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(kDriver.Run(kBytes.data(), kBytes.size())) << kEntry.path();
        ++iSeeds;
    }
    EXPECT_GT(iSeeds, 0);
}
} // namespace
