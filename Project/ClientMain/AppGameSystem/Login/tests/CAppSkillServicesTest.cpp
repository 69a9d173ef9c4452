// The skill services before the client installs its links: neutral answers, and one line in the debug log that
// says nothing is installed, however often they are asked.
#include "CAppSkillServices.h"
#include "AppLog.h"
#include "CAppSkillServicesStub.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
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

// Each topic's stand-in says once that nothing answers it.
void ExpectEachSaidOnce(std::initializer_list<const char*> kTopics)
{
    for (const char* pcTopic : kTopics)
        EXPECT_EQ(CountInDebugLog(std::string("skill services are not installed: ") + pcTopic), 1u) << pcTopic;
}

TEST(CAppSkillServicesTest, WithNothingInstalledTheAnswersAreNeutralAndTheLogSaysSoOnce)
{
    CAppSkillServicesStub::Uninstall();
    CAppSkillAvatarServices& kAvatarStandIn = CAppSkillAvatarServices::Get();
    EXPECT_FALSE(kAvatarStandIn.HasAvatar());
    EXPECT_EQ(kAvatarStandIn.GetAvatarObject(), nullptr);
    EXPECT_TRUE(CAppSkillWorldServices::Get().IsLandWorld());
    EXPECT_EQ(CAppSkillQuickSlotServices::Get().FindQuickSlotOf(nullptr), CAppSkillQuickSlotServices::NO_QUICK_SLOT);
    std::vector<uint8_t> kSlots{1, 2};
    CAppSkillEquipmentServices::Get().GetBulletSlots(kSlots);
    EXPECT_TRUE(kSlots.empty());
    EXPECT_FALSE(CAppSkillNetServices::Get().SendCastCancel());
    const auto kAsked = {"CAppSkillAvatarServices", "CAppSkillWorldServices", "CAppSkillQuickSlotServices",
                         "CAppSkillEquipmentServices", "CAppSkillNetServices"};
    ExpectEachSaidOnce(kAsked);
    EXPECT_EQ(GetMissingSkillServices().size(), 11u);

    // An installed double answers instead; removing it brings the stand-in back without a second line.
    struct AvatarServices : CAppSkillServicesStub
    {
        bool HasAvatar() override { return true; }
    } kAvatar;
    kAvatar.Install();
    EXPECT_TRUE(CAppSkillAvatarServices::Get().HasAvatar());
    EXPECT_TRUE(GetMissingSkillServices().empty());
    CAppSkillServicesStub::Uninstall();
    EXPECT_FALSE(CAppSkillAvatarServices::Get().HasAvatar());
    EXPECT_EQ(&CAppSkillAvatarServices::Get(), &kAvatarStandIn);
    ExpectEachSaidOnce(kAsked);
}
} // namespace
