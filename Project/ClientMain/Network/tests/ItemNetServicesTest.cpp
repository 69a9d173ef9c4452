// The item families' topic services: what answers while nothing is installed, and which topics the start-up check
// names.
#include <gtest/gtest.h>

#include "CAppItemNetServices.h"
#include "CAppItemNetServicesStub.h"

// Nothing installed: every topic is named missing and its stand-in answers as a client without inventory, pet or
// windows would; the stub installed for every topic at once leaves none missing, and uninstalling restores them.
TEST(ItemNetServicesTest, StandInsAnswerNeutrallyAndTheMissingTopicsAreNamed)
{
    CAppItemNetServicesStub::Uninstall();
    EXPECT_EQ(GetMissingItemNetServices(),
              (std::vector<std::string>{"CAppItemNetMessageServices", "CAppItemNetBuffServices",
                                        "CAppItemNetWorldServices", "CAppItemNetCharacterServices",
                                        "CAppItemNetShipServices", "CAppItemNetSkillWindowServices",
                                        "CAppItemNetPetServices", "CAppItemNetPanelServices",
                                        "CAppItemNetInventoryServices", "CAppItemNetWindowServices"}));
    EXPECT_FALSE(CAppItemNetInventoryServices::Get().HasItem(3));
    EXPECT_EQ(CAppItemNetInventoryServices::Get().GetItemSlot(3), -1);
    EXPECT_TRUE(CAppItemNetInventoryServices::Get().GetItemName(1, 2).empty());
    EXPECT_TRUE(CAppItemNetWindowServices::Get().ServiceAnswer(7, 181, nullptr, 0));
    EXPECT_TRUE(CAppItemNetWorldServices::Get().RecordActorPart(7, 1, 2));
    EXPECT_EQ(CAppItemNetPetServices::Get().GetOwnPetID(), 0u);
    EXPECT_EQ(CAppItemNetPanelServices::Get().GetPanelTargetID(), 0u);
    CAppStatModSlot akSlots[3];
    EXPECT_FALSE(CAppItemNetBuffServices::Get().FindBuffRow(1, 2, akSlots));

    CAppItemNetServicesStub kStub;
    kStub.Install();
    EXPECT_TRUE(GetMissingItemNetServices().empty());
    EXPECT_EQ(&CAppItemNetShipServices::Get(), static_cast<CAppItemNetShipServices*>(&kStub));
    CAppItemNetServicesStub::Uninstall();
    EXPECT_EQ(GetMissingItemNetServices().size(), 10u);
}
