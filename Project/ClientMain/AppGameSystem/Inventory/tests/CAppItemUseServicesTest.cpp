// The item use's topic services: what answers while nothing is installed, and which topics the start-up check
// names.
#include <gtest/gtest.h>

#include "CAppItemUseServices.h"
#include "CAppItemUseServicesStub.h"

// Nothing installed: every topic is named missing and its stand-in answers as a client without windows, network or
// pet would; the stub installed for every topic at once leaves none missing, and uninstalling restores them.
TEST(ItemUseServicesTest, StandInsAnswerNeutrallyAndTheMissingTopicsAreNamed)
{
    CAppItemUseServicesStub::Uninstall();
    EXPECT_EQ(
        GetMissingItemUseServices(),
        (std::vector<std::string>{"CAppItemUseMessageServices", "CAppItemUseBoxServices", "CAppItemUseSpeakerServices",
                                  "CAppItemUseWorldServices", "CAppItemUseStatusServices", "CAppItemUseLearnServices",
                                  "CAppItemUsePetServices", "CAppItemUseWindowServices", "CAppItemUseRequestServices",
                                  "CAppItemUseSocialServices"}));
    EXPECT_EQ(CAppItemUseMessageServices::Get().GetText("KEY"), "KEY");
    EXPECT_EQ(CAppItemUseBoxServices::Get().OpenConfirmation("KEY", nullptr, "CID_X", ""), -1);
    std::string kText = "kept";
    EXPECT_FALSE(CAppItemUseBoxServices::Get().GetNameInputText(kText));
    EXPECT_FALSE(CAppItemUseSpeakerServices::Get().SendSpeaker("Ahoy", 3));
    EXPECT_EQ(CAppItemUseWorldServices::Get().GetWorld(), CAppItemUseWorldServices::WORLD_LAND);
    EXPECT_EQ(CAppItemUseWorldServices::Get().GetMapType(), -1);
    int32_t iValue = 0, iMax = 0;
    CAppItemUseStatusServices::Get().GetHP(iValue, iMax);
    EXPECT_LT(iValue, iMax) << "a living character below its maximum";
    EXPECT_TRUE(CAppItemUseStatusServices::Get().CanUseItemCode("i0001"));
    EXPECT_EQ(CAppItemUseLearnServices::Get().CheckSkillParent(2, nullptr), -1);
    EXPECT_FALSE(CAppItemUsePetServices::Get().HasSummonedPet());
    EXPECT_FALSE(CAppItemUseWindowServices::Get().IsShiftHeld());

    CAppItemUseServicesStub kStub;
    kStub.Install();
    EXPECT_TRUE(GetMissingItemUseServices().empty());
    EXPECT_EQ(&CAppItemUseSocialServices::Get(), static_cast<CAppItemUseSocialServices*>(&kStub));
    EXPECT_EQ(&CAppItemUseRequestServices::Get(), static_cast<CAppItemUseRequestServices*>(&kStub));
    CAppItemUseServicesStub::Uninstall();
    EXPECT_EQ(GetMissingItemUseServices().size(), 10u);
}
