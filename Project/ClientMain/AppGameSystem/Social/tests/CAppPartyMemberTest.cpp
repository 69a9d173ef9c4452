// A party member's mini view state: bars and level text on land, at sea and aboard, and the buff icons with one
// buff per group.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "CAppPartyMember.h"
#include "CAppPartyMemberServices.h"

namespace
{
struct FakeMemberServices : CAppPartyMemberServices
{
    // Buff index -> group text; indices above 100 have no records.
    std::map<std::uint16_t, std::string> m_kGroups;

    std::int32_t GetMapType(const std::string& kMapCode) override { return kMapCode.rfind("S_", 0) == 0 ? 3 : 0; }
    bool GetBuffInfo(std::uint8_t, std::uint16_t usIndex, std::string& kGroup, std::string& kIconSet) override
    {
        const auto kFound = m_kGroups.find(usIndex);
        if (kFound == m_kGroups.end())
            return false;
        kGroup = kFound->second;
        kIconSet = "icon" + std::to_string(usIndex);
        return true;
    }
    std::string GetFaceFile(std::uint8_t, std::uint8_t, bool) override { return std::string(); }
};

class CAppPartyMemberTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppPartyMember::SetServices(&m_kServices);
        std::uint8_t aucRecord[CAppPartyMember::RECORD_SIZE] = {};
        const std::uint32_t uiID = 7001;
        std::memcpy(aucRecord, &uiID, 4);
        m_pkMember = std::make_unique<CAppPartyMember>(aucRecord);
    }
    void TearDown() override { CAppPartyMember::SetServices(nullptr); }

    FakeMemberServices m_kServices;
    std::unique_ptr<CAppPartyMember> m_pkMember;
};

TEST_F(CAppPartyMemberTest, SeaMembersShowDurabilityWithTheSentHPRate)
{
    m_pkMember->SetLevel(0, 20);
    m_pkMember->SetLevel(1, 35);
    m_pkMember->SetMap("T_001");
    EXPECT_TRUE(m_pkMember->IsHPBarShown());
    EXPECT_FALSE(m_pkMember->IsDurabilityBarShown());
    EXPECT_EQ(m_pkMember->GetLevelText(), "20");

    m_pkMember->SetMap("S_001");
    m_pkMember->SetHPRate(0.4f);
    EXPECT_FALSE(m_pkMember->IsHPBarShown());
    EXPECT_TRUE(m_pkMember->IsMPBarShown());
    EXPECT_TRUE(m_pkMember->IsDurabilityBarShown());
    EXPECT_FLOAT_EQ(m_pkMember->GetDurabilityBarValue(), 0.4f);
    EXPECT_EQ(m_pkMember->GetLevelText(), "35");
    // A land level change at sea leaves the Level text.
    m_pkMember->SetLevel(0, 21);
    EXPECT_EQ(m_pkMember->GetLevelText(), "35");
    EXPECT_EQ(m_pkMember->GetLevel(0), 21);

    // Aboard on a land map: durability and the sea level; leaving the ship changes nothing until the next map.
    m_pkMember->SetMap("T_001");
    m_pkMember->SetAboard(true);
    EXPECT_TRUE(m_pkMember->IsDurabilityBarShown());
    EXPECT_EQ(m_pkMember->GetLevelText(), "35");
    m_pkMember->SetAboard(false);
    EXPECT_TRUE(m_pkMember->IsDurabilityBarShown());
    m_pkMember->SetMap("T_001");
    EXPECT_FALSE(m_pkMember->IsDurabilityBarShown());
}

TEST_F(CAppPartyMemberTest, BuffsOfOneGroupNeverStandSideBySide)
{
    m_kServices.m_kGroups = {{1, "STRENGTH_A1"}, {2, "SPEEDBUFF"}, {3, "STRENGTH_B2"}, {4, "STRENGTHXX"}};
    m_pkMember->AddBuff({1, 1});
    m_pkMember->AddBuff({1, 2});
    // Shares the first nine characters with buff 1: buff 1 goes, buff 3 is last.
    m_pkMember->AddBuff({1, 3});
    EXPECT_EQ(m_pkMember->GetBuffIcons(), (std::vector<std::string>{"icon2", "icon3"}));
    // "STRENGTHX" differs from "STRENGTH_" at the ninth character: both stay.
    m_pkMember->AddBuff({1, 4});
    EXPECT_EQ(m_pkMember->GetBuffIcons(), (std::vector<std::string>{"icon2", "icon3", "icon4"}));
    m_pkMember->RemoveBuff({1, 2});
    EXPECT_EQ(m_pkMember->GetBuffIcons(), (std::vector<std::string>{"icon3", "icon4"}));
    // A buff without records stops the icons at it.
    m_pkMember->AddBuff({1, 200});
    m_pkMember->AddBuff({1, 2});
    EXPECT_EQ(m_pkMember->GetBuffIcons(), (std::vector<std::string>{"icon3", "icon4"}));
    EXPECT_EQ(m_pkMember->GetBuffs().size(), 4u);
}

TEST_F(CAppPartyMemberTest, TenIconsAtMostAndRateZeroEmptiesThem)
{
    for (std::uint16_t i = 1; i <= 12; ++i)
        m_kServices.m_kGroups[i] = "GROUP_" + std::to_string(100 + i);
    for (std::uint16_t i = 1; i <= 12; ++i)
        m_pkMember->AddBuff({0, i});
    EXPECT_EQ(m_pkMember->GetBuffIcons().size(), 10u);
    m_pkMember->SetHPRate(0.0f);
    EXPECT_TRUE(m_pkMember->GetBuffIcons().empty());
    // A status with rate 0 and buffs: the rate first, then the buffs, which show.
    m_pkMember->DeleteAllBuffs();
    m_pkMember->SetHPRate(0.0f);
    m_pkMember->AddBuff({0, 1});
    EXPECT_EQ(m_pkMember->GetBuffIcons(), std::vector<std::string>{"icon1"});
}

TEST_F(CAppPartyMemberTest, LoggingOffHidesTheReadyMarkAndKeepsTheMember)
{
    EXPECT_EQ(m_pkMember->GetMemberID(), 7001u);
    EXPECT_TRUE(m_pkMember->IsReadyMarkShown());
    m_pkMember->SetOnline(false);
    EXPECT_TRUE(m_pkMember->IsOffline());
    EXPECT_FALSE(m_pkMember->IsReadyMarkShown());
    m_pkMember->SetMemberID(8001);
    m_pkMember->SetOnline(true);
    EXPECT_EQ(m_pkMember->GetMemberID(), 8001u);
    EXPECT_FALSE(m_pkMember->IsOffline());
}
} // namespace
