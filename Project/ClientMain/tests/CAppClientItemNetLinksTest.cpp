// What the item families ask of the pet system through the client's item links, and the services whose systems are
// not built naming themselves when asked.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "AppCharacterTables.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppClientItemNetLinks.h"
#include "CAppCrewEmploySystem.h"
#include "CAppDataTableManager.h"
#include "CAppItemNetServices.h"
#include "CAppPetSystem.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppUnansweredServices.h"
#include "CmdShipWindows.h"
#include "CmdStatusWindows.h"
#include "ItemTableTree.h"
#include "LoginExchangeFixture.h"
#include "TestFolder.h"

#include <cstring>

namespace
{
class ClientItemNetLinksTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppClientItemNetLinks::Install(); }
    void TearDown() override
    {
        CAppClientItemNetLinks::Uninstall();
        CAppPetSystem::DestroyInstance();
    }
};

// Before, the running client never had a summoned pet: a pet rename was refused and the pet's own messages were
// taken for another object's.
TEST_F(ClientItemNetLinksTest, ThePetSystemsSummonedPetIsTheFamiliesOwnPet)
{
    ASSERT_TRUE(GetMissingItemNetServices().empty());
    EXPECT_EQ(CAppItemNetPetServices::Get().GetOwnPetID(), 0u);
    EXPECT_FALSE(CAppItemNetPetServices::Get().HasSummonedPet());
    CAppPetSystem::GetInstance()->SetPet(14, 1, "pet");
    EXPECT_EQ(CAppItemNetPetServices::Get().GetOwnPetID(), 14u);
    EXPECT_TRUE(CAppItemNetPetServices::Get().HasSummonedPet());
    EXPECT_FALSE(CAppItemNetPetServices::Get().IsPetBusy()) << "the pet is not in the world";
    CAppPetSystem::GetInstance()->ClearPet();
    EXPECT_FALSE(CAppItemNetPetServices::Get().HasSummonedPet());
}

// A sea level-up's value becomes the durability of the ship in the slot the family names; the window shows it only
// for its selected slot, and a slot without a ship takes nothing.
TEST_F(ClientItemNetLinksTest, ASeaLevelUpSetsTheSlotShipsDurability)
{
    CAppShipStatusWindow::DestroyInstance();
    CAppShipStatusWindow* pkShips = CAppShipStatusWindow::GetInstance();
    pkShips->ResetSlots(3);
    for (std::int32_t iSlot : {0, 2})
    {
        pkShips->GetOrCreateShip(iSlot)->SetMaxDurability(500);
        pkShips->GetOrCreateShip(iSlot)->SetCurDurability(100);
        pkShips->ShowShip(iSlot);
    }
    pkShips->SelectShip(2);
    ASSERT_EQ(CAppItemNetShipServices::Get().GetCurrentShipSlot(), 2);
    struct Case
    {
        std::int32_t iSlot;
        std::uint32_t uiValue;
        std::int32_t iSlot0, iSlot2, iShown;
    };
    const Case akCases[] = {
        {2, 420, 100, 420, 420}, // the selected ship: stored and shown
        {0, 250, 250, 420, 420}, // another ship: stored only
        {1, 300, 250, 420, 420}, // an open slot without a ship
        {9, 300, 250, 420, 420}, // a closed slot
    };
    for (const Case& kCase : akCases)
    {
        CAppItemNetShipServices::Get().SetShipDurability(kCase.iSlot, kCase.uiValue);
        EXPECT_EQ(pkShips->GetShip(0)->GetCurDurability(), kCase.iSlot0) << kCase.iSlot;
        EXPECT_EQ(pkShips->GetShip(2)->GetCurDurability(), kCase.iSlot2) << kCase.iSlot;
        EXPECT_EQ(pkShips->GetLastDurability(), kCase.iShown) << kCase.iSlot;
        EXPECT_EQ(pkShips->GetShip(1), nullptr);
    }
    CAppShipStatusWindow::DestroyInstance();
}

// A buff's stat modifiers add to the status window's additive bonus or multiplier at their index, the removal's
// negated amounts take them off again, indexes outside the window's are dropped and the character's log-out clears
// them.
TEST_F(ClientItemNetLinksTest, StatModifiersAddToTheStatusWindowsBonusesAndMultipliers)
{
    CAppCharacterStatusWindow::DestroyInstance();
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    const std::int32_t iLast = CAppCharacterStatusWindow::STAT_MOD_COUNT - 1;
    struct Case
    {
        bool bMultiplier;
        std::int32_t iIndex;
        float fAmount;
        float fBonus, fMultiplier; // at the index afterwards
    };
    const Case akCases[] = {
        {false, 0, 12.0f, 12.0f, 0.0f},       {false, 0, 3.0f, 15.0f, 0.0f}, {true, 0, 0.25f, 15.0f, 0.25f},
        {false, 0, -12.0f, 3.0f, 0.25f},      {true, 0, -0.25f, 3.0f, 0.0f}, {true, iLast, 1.5f, 0.0f, 1.5f},
        {false, iLast + 1, 9.0f, 0.0f, 0.0f}, {true, -1, 9.0f, 0.0f, 0.0f},
    };
    for (const Case& kCase : akCases)
    {
        CAppItemNetBuffServices::Get().AddStatModifier(kCase.bMultiplier, kCase.iIndex, kCase.fAmount);
        EXPECT_FLOAT_EQ(pkStatus->GetStatModifier(false, kCase.iIndex), kCase.fBonus) << kCase.iIndex;
        EXPECT_FLOAT_EQ(pkStatus->GetStatModifier(true, kCase.iIndex), kCase.fMultiplier) << kCase.iIndex;
    }
    EXPECT_FLOAT_EQ(pkStatus->GetStatModifier(false, 1), 0.0f) << "a neighbour keeps nothing";
    pkStatus->Reset();
    EXPECT_EQ(pkStatus->GetStatModifier(false, 0), 0.0f);
    EXPECT_EQ(pkStatus->GetStatModifier(true, iLast), 0.0f);
    CAppCharacterStatusWindow::DestroyInstance();
}

TEST_F(ClientItemNetLinksTest, ServicesWhoseSystemIsNotBuiltNameThemselvesWhenAsked)
{
    struct Case
    {
        CAppUnanswered eService;
        std::function<void()> fnCall;
    };
    const std::uint8_t aucClass[4] = {1, 2, 3, 4};
    const std::vector<Case> kCases = {
        {CAppUnanswered::eWorldObjectValues, [&] { CAppItemNetWorldServices::Get().SetObjectLevel(7, 0, 12); }},
        {CAppUnanswered::eWorldObjectValues, [&] { CAppItemNetWorldServices::Get().SetPetActorValue(7, 3); }},
        {CAppUnanswered::eWorldObjectValues, [&] { CAppItemNetWorldServices::Get().SetActorEquipValue(7, 3); }},
        {CAppUnanswered::eWorldObjectValues, [&] { CAppItemNetWorldServices::Get().SetActorClassValues(7, aucClass); }},
        {CAppUnanswered::eWorldObjectValues, [&] { CAppItemNetWorldServices::Get().SetShipNameValue(7, "ship", 3); }},
        {CAppUnanswered::eWorldObjectValues, [&] { CAppItemNetWorldServices::Get().SetGroundObjectValue(7, 3); }},
        {CAppUnanswered::eActorPartList,
         [&] { EXPECT_TRUE(CAppItemNetWorldServices::Get().RecordActorPart(7, 1, 2)); }},
        {CAppUnanswered::eActorPartList, [&] { CAppItemNetWorldServices::Get().SetLinkAppearance(7, 3); }},
        {CAppUnanswered::eActorPartList, [&] { CAppItemNetWorldServices::Get().RefreshEquipAppearance(7); }},
        {CAppUnanswered::eBuffTableRows,
         [&]
         {
             CAppStatModSlot akSlots[3];
             EXPECT_FALSE(CAppItemNetBuffServices::Get().FindBuffRow(1, 2, akSlots));
         }},
        {CAppUnanswered::eHudBuffTime, [&] { CAppItemNetBuffServices::Get().UpdateBuffTime(1, 2, 3); }},
        {CAppUnanswered::ePetSkillSlotOpening, [&] { CAppItemNetPetServices::Get().OpenPetSkillSlots(9, 255); }},
    };
    for (const Case& kCase : kCases)
    {
        const std::uint32_t uiBefore = GetNotBuiltCallCount(kCase.eService);
        kCase.fnCall();
        EXPECT_EQ(GetNotBuiltCallCount(kCase.eService), uiBefore + 1) << GetUnansweredService(kCase.eService).pcService;
    }
}

// The status point and crew commands reach the server through the client's links, byte for byte.
class ClientItemNetLinksSendTest : public LoginExchangeFixture
{
protected:
    static constexpr DWORD SERVER = 0;

    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadCrewTables());
        CAppClientItemNetLinks::Install();
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
    }
    void TearDown() override
    {
        CAppCrewEmploySystem::DestroyInstance();
        CAppCharacterStatusWindow::DestroyInstance();
        CAppClientItemNetLinks::Uninstall();
        LoginExchangeFixture::TearDown();
    }

    TestFolder m_kTableFolder;
    ItemTableTree m_kTables{m_kTableFolder.Path()};
};

TEST_F(ClientItemNetLinksSendTest, AStatPointAndAHiredCrewGoOutAtOnce)
{
    CAppCharacterStatusWindow::GetInstance();
    // "05" and "6" spend nothing; the next request the server sees is the "5".
    for (const char* pcArgument : {"05", "6", "5"})
    {
        CmdStatePoint kCommand;
        kCommand.SetArgument(pcArgument);
        kCommand.Execute();
    }
    Expect(SERVER, 8, 34, nettest::Bytes{5});

    // "3,1" hires crew 3 into slot 1 without a question or a money check: its number, the slot and the crew
    // record's code in 12 terminated bytes.
    CAppCrewEmploySystem::GetInstance();
    const CAppCrewRecord* pkCrew = CAppDataTableManager::GetInstance()->GetCrewRecord(3);
    ASSERT_NE(pkCrew, nullptr);
    CmdSendCrewEmploy kHire;
    kHire.SetArgument("3,1");
    kHire.Execute();
    nettest::Bytes kExpected = {3, 0, 1};
    char acCode[12] = {};
    std::memcpy(acCode, pkCrew->m_kHead.m_acCode, sizeof acCode - 1);
    kExpected.insert(kExpected.end(), acCode, acCode + sizeof acCode);
    Expect(SERVER, 14, 120, kExpected);
}
} // namespace

