// What the item use reads through the client's item-use links: the character's and the current ship's figures, the
// appearance value, the fleet, the bank and the summoned pet; the services whose systems are not built name
// themselves when asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AppClassRules.h"
#include "CAppBankSystem.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientItemUseLinks.h"
#include "CAppFreeMarketSystem.h"
#include "CAppItemUseServices.h"
#include "CAppPetSystem.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppUnansweredServices.h"

namespace
{
class ClientItemUseLinksTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppClientItemUseLinks::Install(); }
    void TearDown() override
    {
        CAppClientItemUseLinks::Uninstall();
        CAppCharacterStatusWindow::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        CAppBankSystem::DestroyInstance();
        CAppPetSystem::DestroyInstance();
        CAppFreeMarketSystem::DestroyInstance();
    }
};

// Before, the running client answered every figure as one of two, so a potion or an energy item was used at full
// HP, ACT or energy, and the appearance items started from appearance 0.
TEST_F(ClientItemUseLinksTest, TheFiguresComeFromTheStatusWindowsAndTheCurrentShip)
{
    ASSERT_TRUE(GetMissingItemUseServices().empty());
    int32_t iValue = -1, iMax = -1;
    CAppItemUseStatusServices::Get().GetShipEnergy(iValue, iMax);
    EXPECT_EQ(iValue, 0) << "no ship";
    EXPECT_EQ(iMax, 0);

    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    pkStatus->SetMaxHP(300);
    pkStatus->SetHP(120);
    pkStatus->SetMaxACT(80);
    pkStatus->SetACT(80);
    pkStatus->SetFeature(0x01020304u);
    CAppItemUseStatusServices::Get().GetHP(iValue, iMax);
    EXPECT_EQ(iValue, 120);
    EXPECT_EQ(iMax, 300);
    CAppItemUseStatusServices::Get().GetACT(iValue, iMax);
    EXPECT_EQ(iValue, 80);
    EXPECT_EQ(iMax, 80);
    EXPECT_EQ(CAppItemUseStatusServices::Get().GetFeature(), 0x01020304u);

    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    pkFleet->ResetSlots(1);
    CAppShipData* pkShip = pkFleet->GetOrCreateShip(0);
    pkShip->SetMaxDurability(500);
    pkShip->SetCurDurability(450);
    pkShip->SetMaxEnergy(60);
    pkShip->SetCurEnergy(15);
    pkFleet->SelectShip(0);
    CAppItemUseStatusServices::Get().GetShipHP(iValue, iMax);
    EXPECT_EQ(iValue, 450);
    EXPECT_EQ(iMax, 500);
    CAppItemUseStatusServices::Get().GetShipEnergy(iValue, iMax);
    EXPECT_EQ(iValue, 15);
    EXPECT_EQ(iMax, 60);

    EXPECT_FALSE(CAppItemUsePetServices::Get().HasSummonedPet());
    CAppPetSystem::GetInstance()->SetPet(14, 1, "pet");
    EXPECT_TRUE(CAppItemUsePetServices::Get().HasSummonedPet());
    EXPECT_EQ(CAppItemUsePetServices::Get().GetPetState(nullptr), 0) << "no pet record";
    EXPECT_EQ(CAppItemUsePetServices::Get().GetPetOutFlag(nullptr), 0);
    EXPECT_EQ(CAppItemUseWindowServices::Get().GetBankBagSlotCount(),
              CAppBankSystem::GetInstance()->GetSlotCount(CAppBankSystem::PERSONAL));
    EXPECT_FALSE(CAppItemUseStatusServices::Get().IsAvatarDead()) << "no avatar";
}

TEST_F(ClientItemUseLinksTest, ServicesWhoseSystemIsNotBuiltNameThemselvesWhenAsked)
{
    struct Case
    {
        CAppUnanswered eService;
        std::function<void()> fnCall;
    };
    const std::vector<Case> kCases = {
        {CAppUnanswered::eSavePointReturnFlag, [&] { CAppItemUseWorldServices::Get().RaisePositionFlag(); }},
        {CAppUnanswered::eClassResetRule, [&] { EXPECT_FALSE(CAppItemUseLearnServices::Get().CanResetClass()); }},
    };
    for (const Case& kCase : kCases)
    {
        const std::uint32_t uiBefore = GetNotBuiltCallCount(kCase.eService);
        kCase.fnCall();
        EXPECT_EQ(GetNotBuiltCallCount(kCase.eService), uiBefore + 1) << GetUnansweredService(kCase.eService).pcService;
    }
}
} // namespace

// The class reset's confirmation names the origin class of the character's class, not the class itself.
TEST_F(ClientItemUseLinksTest, TheOriginClassNameIsTheStatusWindowsOriginClass)
{
    EXPECT_EQ(CAppItemUseLearnServices::Get().GetOriginClassName(), "") << "no character yet";
    // The blaster (7) is of the explorers' line (2).
    CAppCharacterStatusWindow::GetInstance()->SetClassType(7);
    const std::string kExplorer = GetClassName(2);
    ASSERT_NE(kExplorer, GetClassName(7));
    EXPECT_EQ(CAppItemUseLearnServices::Get().GetOriginClassName(), kExplorer);
}

// The market slot item counts the own shop's slots: none before the server sent the shop, then its capacity.
TEST_F(ClientItemUseLinksTest, TheMarketSlotCountIsTheOwnShopsCapacity)
{
    EXPECT_EQ(CAppItemUseWindowServices::Get().GetMarketSlotCount(), 0);
    CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstance();
    EXPECT_EQ(CAppItemUseWindowServices::Get().GetMarketSlotCount(), 0);
    const std::string kRecord = std::string("b01\0\0\0\0", 7) + std::string(107, '\0');
    pkMarket->OnMyShopInfo(60, 18, true, kRecord.data(), static_cast<std::uint32_t>(kRecord.size()));
    EXPECT_EQ(CAppItemUseWindowServices::Get().GetMarketSlotCount(), 18);
    pkMarket->OnCapacity(19);
    EXPECT_EQ(CAppItemUseWindowServices::Get().GetMarketSlotCount(), 19);
}
