// The territory data with its tax, ranking and guard messages as the guild-war system applies them.
#include "CGWTerritoryData.h"

#include <cstring>
#include <gtest/gtest.h>

#include "CAppGuildWarSystem.h"
#include "GuildWarTestFakes.h"

namespace
{
// Builds guild-war messages byte by byte, hands them to CAppGuildWarSystem, and checks what
// reached CGWTerritoryData, the fake forms and the fake world's log. The owner record that
// SendTaxInfo fills is what guard heads, the tax window, rate changes and tax collection later
// read, so those tests send it first. Territories run from 0 to 3, and 4 is used for a place
// outside them. The handlers return false for a message one byte short, but true for a complete
// one that changes nothing.
void PutU32(std::vector<char>& kMsg, std::size_t uiOffset, std::uint32_t uiValue)
{
    std::memcpy(kMsg.data() + uiOffset, &uiValue, 4);
}

// Writes each character into the low byte of a two-byte unit and leaves the high byte alone, so
// the buffer must be zeroed beforehand. No terminator is written either; the zeros after the text
// serve as one. "Owners" at offset 4 fills bytes 4, 6, 8, 10, 12 and 14.
void PutUnits(std::vector<char>& kMsg, std::size_t uiOffset, const char* pcAscii)
{
    for (std::size_t i = 0; pcAscii[i]; ++i)
        kMsg[uiOffset + 2 * i] = pcAscii[i];
}

class TerritoryDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CGWTerritoryData::Create();
        m_pkWar = CAppGuildWarSystem::GetInstance();
        m_pkForms = new GuildWarFakeForms;
        // Forms and world write into one log, so a single search or size check covers both.
        m_pkForms->m_pkLog = &m_kWorld.m_kLog;
        m_pkWar->SetForms(m_pkForms);
        CAppGuildWarWorld::Set(&m_kWorld);
        // Cleared last, so whatever the setup logged cannot satisfy or upset a test's checks.
        m_kWorld.m_kLog.clear();
    }
    void TearDown() override
    {
        // The war system is destroyed while the territory data and the world still exist, the
        // reverse of the order in which they are needed.
        CAppGuildWarSystem::DestroyInstance();
        CGWTerritoryData::DestroyInstance();
        CAppGuildWarWorld::Set(nullptr);
    }
    // 80/55 for territory 1, owned by "Owners" with a maximum rate of 10.
    void SendTaxInfo()
    {
        // Territory at 0, owner name at 4, emblem at 44, money at 56 and maximum rate at 60. Only
        // territory 1 gets an owner, which leaves territory 0 as the unowned town for the guard
        // test.
        std::vector<char> kMsg(64, 0);
        PutU32(kMsg, 0, 1);
        PutUnits(kMsg, 4, "Owners");
        PutU32(kMsg, 44, 0x00050003u);
        PutU32(kMsg, 48, 5);
        PutU32(kMsg, 52, 6);
        PutU32(kMsg, 56, 7000);
        PutU32(kMsg, 60, 10);
        ASSERT_TRUE(m_pkWar->OnTaxInfo(kMsg.data(), 64));
    }

    GuildWarFakeWorld m_kWorld;
    GuildWarFakeForms* m_pkForms = nullptr;
    CAppGuildWarSystem* m_pkWar = nullptr;
};

TEST_F(TerritoryDataTest, ResetKeepsOwnersAndRankingsButClearsTheReservationAndSides)
{
    CGWTerritoryData* pkData = CGWTerritoryData::GetInstance();
    EXPECT_EQ(pkData->GetTerritory(2)->m_kNameKey, "GW_SYSTEM_GLOSTERN");
    EXPECT_EQ(pkData->GetTerritory(3)->m_kRequestKey, "GW_SYSTEM_CHERRYTOWNREQ");
    EXPECT_EQ(pkData->GetTerritory(4), nullptr);
    pkData->GetOwner(0)->m_kGuildName = "Kept";
    pkData->GetRanking(0)->push_back(CGWRankEntry{});
    pkData->GetReservation().m_uiTerritory = 2;
    pkData->GetReservation().m_uiState = 1;
    pkData->GetSide(1)->m_uiCapturedPoints = 3;
    // A second Create resets the existing object in place, so pointers taken earlier stay valid.
    // Owners and rankings survive, while the reservation returns to territory 4 and state 2, and
    // the sides lose their points and emblem.
    CGWTerritoryData::Create();
    EXPECT_EQ(CGWTerritoryData::GetInstance(), pkData);
    EXPECT_EQ(pkData->GetOwner(0)->m_kGuildName, "Kept");
    EXPECT_EQ(pkData->GetRanking(0)->size(), 1u);
    EXPECT_EQ(pkData->GetReservation().m_uiTerritory, 4u);
    EXPECT_EQ(pkData->GetReservation().m_uiState, 2u);
    EXPECT_EQ(pkData->GetSide(1)->m_uiCapturedPoints, 0u);
    EXPECT_EQ(pkData->GetSide(1)->m_uiEmblem, GW_NO_EMBLEM);
}

TEST_F(TerritoryDataTest, TaxRatesReplaceOnlyTheRatesAndTaxInfoRefreshesTheGuards)
{
    SendTaxInfo();
    EXPECT_TRUE(m_kWorld.Has("guard heads"));
    std::vector<char> kRates(16, 0);
    // One rate per territory in order: 11, 12, 13, 14, so territory 1 must end up with 12. That is
    // above its maximum of 10 and is stored as sent; the limit applies to ChangeTaxRate.
    for (std::uint32_t i = 0; i < 4; ++i)
        PutU32(kRates, 4 * i, 11 + i);
    ASSERT_TRUE(m_pkWar->OnTaxRates(kRates.data(), 16));
    const CGWOwnerRecord& kOwner = *CGWTerritoryData::GetInstance()->GetOwner(1);
    EXPECT_EQ(kOwner.m_uiTaxRate, 12u);
    EXPECT_EQ(kOwner.m_kGuildName, "Owners");
    EXPECT_EQ(kOwner.m_uiEmblem, 0x00050003u);
    EXPECT_EQ(kOwner.m_uiMoney, 7000u);
    EXPECT_EQ(kOwner.m_uiMaxTaxRate, 10u);
    EXPECT_FALSE(m_pkWar->OnTaxRates(kRates.data(), 15));
}

TEST_F(TerritoryDataTest, GuardsShowTheOwnerOnlyInTheFourTowns)
{
    SendTaxInfo();
    std::string kGuild;
    std::uint32_t uiEmblem = 0;
    m_kWorld.m_uiTownTerritory = 4; // a map outside the four towns
    EXPECT_FALSE(m_pkWar->GetGuardHeadInfo(34, kGuild, uiEmblem));
    m_kWorld.m_uiTownTerritory = 0; // a town nobody owns
    EXPECT_FALSE(m_pkWar->GetGuardHeadInfo(34, kGuild, uiEmblem));
    m_kWorld.m_uiTownTerritory = 1;
    // In the same owned town 33 is refused and 34 accepted, so the first argument matters as well
    // as the town.
    EXPECT_FALSE(m_pkWar->GetGuardHeadInfo(33, kGuild, uiEmblem));
    ASSERT_TRUE(m_pkWar->GetGuardHeadInfo(34, kGuild, uiEmblem));
    EXPECT_EQ(kGuild, "Owners");
    EXPECT_EQ(uiEmblem, 0x00050003u);
}

TEST_F(TerritoryDataTest, OnlyTheOwningLeaderOpensTheTaxWindow)
{
    SendTaxInfo();
    m_kWorld.m_uiTownTerritory = 1;
    const struct
    {
        const char* m_pcGuild;
        std::int32_t m_iGrade;
        const char* m_pcRefusal; // null: the window opens
    } akCases[] = {
        {"Owners", 5, nullptr},
        {"Owners", 4, "box FAILURE|GW_NO_AUTHORY_OPEN_TAX_INFO|modal"},
        {"Others", 5, "box FAILURE|GW_NO_AUTHORY_DRAWOUT_TAX|modal"},
        {"", 6, "box FAILURE|GW_NO_AUTHORY_DRAWOUT_TAX|modal"},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::string(kCase.m_pcGuild) + std::to_string(kCase.m_iGrade));
        // The cases share one world and one set of forms, so an earlier refusal or opened window
        // has to be wiped first.
        m_kWorld.m_kLog.clear();
        m_pkForms->m_abShown[CAppGuildWarForms::eManage] = false;
        m_kWorld.m_kGuild = kCase.m_pcGuild;
        m_kWorld.m_iGrade = kCase.m_iGrade;
        // The owning guild needs grade 5; grade 4 is refused for lack of authority. Another guild,
        // or no guild even at grade 6, gets the other refusal.
        EXPECT_EQ(m_pkWar->OpenManage(), kCase.m_pcRefusal == nullptr);
        EXPECT_EQ(m_pkForms->m_abShown[CAppGuildWarForms::eManage], kCase.m_pcRefusal == nullptr);
        if (kCase.m_pcRefusal)
        {
            EXPECT_TRUE(m_kWorld.Has(kCase.m_pcRefusal));
        }
    }
    // Even the owners' leader is refused on a map outside the four towns.
    m_kWorld.m_uiTownTerritory = 4;
    m_kWorld.m_kGuild = "Owners";
    m_kWorld.m_iGrade = 5;
    EXPECT_FALSE(m_pkWar->OpenManage());
}

TEST_F(TerritoryDataTest, ARateAtTheMaximumIsSentAndOneAboveIsRefusedWithTheMaximum)
{
    SendTaxInfo();
    m_kWorld.m_uiTownTerritory = 1;
    EXPECT_TRUE(m_pkWar->ChangeTaxRate(10));
    EXPECT_TRUE(m_kWorld.Has("send 52 1 10"));
    // The requested rate is kept as the new rate as soon as it is sent, apart from the current
    // one.
    EXPECT_EQ(CGWTerritoryData::GetInstance()->GetOwner(1)->m_uiNewTaxRate, 10u);
    m_kWorld.m_kLog.clear();
    EXPECT_FALSE(m_pkWar->ChangeTaxRate(11));
    EXPECT_TRUE(m_kWorld.Has("box FAILURE|<GW_NO_OVER_MAX_TAX_RATE>|modal"));
    // The box is the only entry, which proves that nothing was sent for the refused rate.
    EXPECT_EQ(m_kWorld.m_kLog.size(), 1u);
    EXPECT_EQ(CGWTerritoryData::GetInstance()->GetOwner(1)->m_uiNewTaxRate, 10u);
    // The money goes out only when there is some.
    EXPECT_TRUE(m_pkWar->CollectTaxMoney());
    EXPECT_TRUE(m_kWorld.Has("send 56 1 7000"));
    std::vector<char> kDrawn(12, 0);
    PutU32(kDrawn, 0, 1);
    ASSERT_TRUE(m_pkWar->OnTaxDrawnOut(kDrawn.data(), 12));
    EXPECT_TRUE(m_kWorld.Has("box  |SEND_DRAWOUT_TAX_MAIL|modal"));
    // The drawn-out message for territory 1 left no money there, so a second collection has
    // nothing to send.
    EXPECT_FALSE(m_pkWar->CollectTaxMoney());
}

TEST_F(TerritoryDataTest, RankingsAreRefilledCutToTenAndAnEmptyOneStillShows)
{
    std::vector<char> kMsg(568, 0);
    PutU32(kMsg, 0, 2);
    // Ten slots: names of 40 bytes each from offset 4, points of 4 bytes each from 444, falling
    // from 100 to 91.
    for (std::uint32_t i = 0; i < 10; ++i)
    {
        PutUnits(kMsg, 4 + 40 * i, "G");
        PutU32(kMsg, 444 + 4 * i, 100 - i);
    }
    // The count claims one entry more than the message has slots for. It must be cut to ten, which
    // makes 91 the last points value.
    PutU32(kMsg, 564, 11);
    ASSERT_TRUE(m_pkWar->OnRanking(kMsg.data(), 568));
    EXPECT_EQ(CGWTerritoryData::GetInstance()->GetRanking(2)->size(), 10u);
    EXPECT_EQ(m_pkForms->m_kRanking.back().m_uiPoints, 91u);
    m_pkForms->m_abShown[CAppGuildWarForms::eRank] = false;
    // The names and points are still in the buffer, so the count alone decides that the ranking is
    // emptied. The window flag was cleared above to show that this message opens it again.
    PutU32(kMsg, 564, 0);
    ASSERT_TRUE(m_pkWar->OnRanking(kMsg.data(), 568));
    EXPECT_TRUE(CGWTerritoryData::GetInstance()->GetRanking(2)->empty());
    EXPECT_TRUE(m_pkForms->m_kRanking.empty());
    EXPECT_TRUE(m_pkForms->m_abShown[CAppGuildWarForms::eRank]);
    // A territory outside the four changes nothing.
    PutU32(kMsg, 0, 4);
    m_pkForms->m_abShown[CAppGuildWarForms::eRank] = false;
    ASSERT_TRUE(m_pkWar->OnRanking(kMsg.data(), 568));
    EXPECT_FALSE(m_pkForms->m_abShown[CAppGuildWarForms::eRank]);
    EXPECT_FALSE(m_pkWar->OnRanking(kMsg.data(), 567));
}

TEST_F(TerritoryDataTest, TerritoryInfoIsStoredAndShownUnlessRefused)
{
    std::vector<char> kMsg(64, 0);
    PutU32(kMsg, 4, 3);
    PutU32(kMsg, 8, 5);
    PutU32(kMsg, 12, 24);
    PutU32(kMsg, 16, 3600);
    PutUnits(kMsg, 20, "Holders");
    PutU32(kMsg, 60, 7);
    // A non-zero first value marks a refusal: the message is still accepted as well formed, but no
    // window opens. The same bytes with 0 there are stored and shown.
    PutU32(kMsg, 0, 1);
    ASSERT_TRUE(m_pkWar->OnTerritoryInfo(kMsg.data(), 64));
    EXPECT_FALSE(m_pkForms->m_abShown[CAppGuildWarForms::eInfo]);
    PutU32(kMsg, 0, 0);
    ASSERT_TRUE(m_pkWar->OnTerritoryInfo(kMsg.data(), 64));
    // The 3600 sent at offset 16 is shown divided by 60, as 60; the other numbers appear as sent.
    EXPECT_TRUE(m_kWorld.Has("info 5 24 60 Holders 7"));
    EXPECT_EQ(CGWTerritoryData::GetInstance()->GetTerritory(3)->m_uiMinMembers, 5u);
    EXPECT_EQ(CGWTerritoryData::GetInstance()->GetOwner(3)->m_uiTaxRate, 7u);
}

} // namespace
