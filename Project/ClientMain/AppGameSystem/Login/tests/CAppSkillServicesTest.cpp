// The skill services before the client installs its links: neutral answers, and one line in the debug log that
// says nothing is installed, however often they are asked.
#include "CAppSkillServices.h"
#include "AppLog.h"
#include "CAppSkillServicesStub.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
std::size_t CountInDebugLog(const std::string& kPart)
{
    FlushLog();
    std::ifstream kFile("Logs/Log.txt", std::ios::binary);
    std::stringstream kText;
    kText << kFile.rdbuf();
    const std::string kLog = kText.str();
    std::size_t stCount = 0;
    for (std::size_t stAt = kLog.find(kPart); stAt != std::string::npos; stAt = kLog.find(kPart, stAt + 1))
        ++stCount;
    return stCount;
}

TEST(CAppSkillServicesTest, WithNothingInstalledTheAnswersAreNeutralAndTheLogSaysSoOnce)
{
    CAppSkillServices::Set(nullptr);
    CAppSkillServices& kServices = CAppSkillServices::Get();
    EXPECT_FALSE(kServices.HasAvatar());
    EXPECT_EQ(kServices.GetAvatarObject(), nullptr);
    EXPECT_TRUE(kServices.IsLandWorld());
    EXPECT_EQ(kServices.FindQuickSlotOf(nullptr), CAppSkillServices::NO_QUICK_SLOT);
    std::vector<uint8_t> kSlots{1, 2};
    kServices.GetBulletSlots(kSlots);
    EXPECT_TRUE(kSlots.empty());
    EXPECT_FALSE(kServices.SendCastCancel());
    EXPECT_EQ(CountInDebugLog("skill services are not installed"), 1u);

    // An installed double answers instead; removing it brings the stand-in back without a second line.
    struct AvatarServices : CAppSkillServicesStub
    {
        bool HasAvatar() override { return true; }
    } kAvatar;
    CAppSkillServices::Set(&kAvatar);
    EXPECT_TRUE(CAppSkillServices::Get().HasAvatar());
    CAppSkillServices::Set(nullptr);
    EXPECT_FALSE(CAppSkillServices::Get().HasAvatar());
    EXPECT_EQ(&CAppSkillServices::Get(), &kServices);
    EXPECT_EQ(CountInDebugLog("skill services are not installed"), 1u);
}
} // namespace
