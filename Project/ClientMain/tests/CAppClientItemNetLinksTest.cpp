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
        {CAppUnanswered::ePotionEffect, [&] { CAppItemNetWorldServices::Get().PlayPotionEffect(7); }},
        {CAppUnanswered::eBuffStatModifiers,
         [&]
         {
             CAppStatModSlot akSlots[3];
             EXPECT_FALSE(CAppItemNetBuffServices::Get().FindBuffRow(1, 2, akSlots));
         }},
        {CAppUnanswered::eBuffStatModifiers, [&] { CAppItemNetBuffServices::Get().AddStatModifier(true, 1, 0.5f); }},
        {CAppUnanswered::eHudBuffTime, [&] { CAppItemNetBuffServices::Get().UpdateBuffTime(1, 2, 3); }},
        {CAppUnanswered::eShipSlotLevel, [&] { CAppItemNetShipServices::Get().SetShipLevel(0, 4); }},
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

