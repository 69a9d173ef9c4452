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
    CAppItemNetServices* pkServices = CAppItemNetServices::Get();
    ASSERT_TRUE(CAppItemNetServices::IsInstalled());
    EXPECT_EQ(pkServices->GetOwnPetID(), 0u);
    EXPECT_FALSE(pkServices->HasSummonedPet());
    CAppPetSystem::GetInstance()->SetPet(14, 1, "pet");
    EXPECT_EQ(pkServices->GetOwnPetID(), 14u);
    EXPECT_TRUE(pkServices->HasSummonedPet());
    EXPECT_FALSE(pkServices->IsPetBusy()) << "the pet is not in the world";
    CAppPetSystem::GetInstance()->ClearPet();
    EXPECT_FALSE(pkServices->HasSummonedPet());
}

TEST_F(ClientItemNetLinksTest, ServicesWhoseSystemIsNotBuiltNameThemselvesWhenAsked)
{
    CAppItemNetServices& kServices = *CAppItemNetServices::Get();
    struct Case
    {
        CAppUnanswered eService;
        std::function<void()> fnCall;
    };
    const std::uint8_t aucClass[4] = {1, 2, 3, 4};
    const std::vector<Case> kCases = {
        {CAppUnanswered::eWorldObjectValues, [&] { kServices.SetObjectLevel(7, 0, 12); }},
        {CAppUnanswered::eWorldObjectValues, [&] { kServices.SetPetActorValue(7, 3); }},
        {CAppUnanswered::eWorldObjectValues, [&] { kServices.SetActorEquipValue(7, 3); }},
        {CAppUnanswered::eWorldObjectValues, [&] { kServices.SetActorClassValues(7, aucClass); }},
        {CAppUnanswered::eWorldObjectValues, [&] { kServices.SetShipNameValue(7, "ship", 3); }},
        {CAppUnanswered::eWorldObjectValues, [&] { kServices.SetGroundObjectValue(7, 3); }},
        {CAppUnanswered::eActorPartList, [&] { EXPECT_TRUE(kServices.RecordActorPart(7, 1, 2)); }},
        {CAppUnanswered::eActorPartList, [&] { kServices.SetLinkAppearance(7, 3); }},
        {CAppUnanswered::eActorPartList, [&] { kServices.RefreshEquipAppearance(7); }},
        {CAppUnanswered::ePotionEffect, [&] { kServices.PlayPotionEffect(7); }},
        {CAppUnanswered::eBuffStatModifiers,
         [&]
         {
             CAppStatModSlot akSlots[3];
             EXPECT_FALSE(kServices.FindBuffRow(1, 2, akSlots));
         }},
        {CAppUnanswered::eBuffStatModifiers, [&] { kServices.AddStatModifier(true, 1, 0.5f); }},
        {CAppUnanswered::eHudBuffTime, [&] { kServices.UpdateBuffTime(1, 2, 3); }},
        {CAppUnanswered::eShipSlotLevel, [&] { kServices.SetShipLevel(0, 4); }},
        {CAppUnanswered::ePetSkillSlotOpening, [&] { kServices.OpenPetSkillSlots(9, 255); }},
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

