// The guild-war windows on a 1024 x 768 UI screen with forms of their names: the arranged boxes, the timer's
// modes, the result's order and own entry, the ranking rows, the request's selection and the score's base icons.
#include "CGWFormMap.h"

#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppGuildWarSystem.h"
#include "CAppScalarData.h"
#include "CGWRankUI.h"
#include "CGWRequestUI.h"
#include "CGWResultUI.h"
#include "CGWScoreUI.h"
#include "CGWTerritoryData.h"
#include "CGWTimerUI.h"
#include "UITestSupport.h"

namespace
{
// Gives each test a fresh registry, territory data, ten empty forms and a form map. The forms
// carry just the ids the windows search for, so the tests read results from data items, form
// rectangles and the controllers' getters.
class GuildWarWindowsTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        CreateDataRegistries();
        CGWTerritoryData::Create();
        for (const char* pcForm : {"UID_GW_INFO_FORM", "UID_GW_REQUEST_FORM", "UID_GW_TIMER_FORM", "UID_GW_MAIN_FORM",
                                   "UID_GW_RESULT_FORM", "UID_GW_START_FORM", "UID_GW_MANAGE_FORM", "UID_GW_RANK_FORM",
                                   "UID_GW_RESERVATECANCEL_MB", "UID_GW_JOINCANCEL_MB"})
        {
            // Every form starts at 0, 0 with the size 200 x 100; the position checks in the tests
            // depend on these numbers.
            NiRefPtr<UIForm> spForm = Form(0, 0, 200, 100, pcForm);
            if (std::string(pcForm) == "UID_GW_MAIN_FORM")
                for (const char* pcBase : {"UID_DEFENCE_BASE_%d", "UID_OFFENCE_BASE_%d"})
                    for (int i = 1; i <= 5; ++i)
                    {
                        char acName[32];
                        std::snprintf(acName, sizeof(acName), pcBase, i);
                        // The icons start shown, so a hidden icon later proves that the score
                        // window hid it and was not merely left alone.
                        Control(spForm, 0, 0, 10, 10, acName)->SetShow(true);
                    }
            ASSERT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spForm));
        }
        // Created after the forms because the windows look for them while being built: the timer
        // adds its data items only if its form is found.
        m_pkMap.reset(CGWFormMap::Create());
    }
    void TearDown() override
    {
        // The windows go first, while the data registries that their items belong to still exist.
        m_pkMap.reset();
        CGWTerritoryData::DestroyInstance();
        DestroyDataRegistries();
        UITest::TearDown();
    }
    // The lookup goes through the controller, so it also exercises the controller's form id. It
    // expects a valid key, as the result of GetForm is used unchecked.
    UIForm* FormOf(std::int32_t iKey) const { return m_pkMap->GetForm(iKey)->FindForm(); }
    static std::string Text(const char* pcItem)
    {
        auto* pkItem = static_cast<CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcItem));
        return pkItem ? pkItem->GetText() : "<none>";
    }

    std::unique_ptr<CGWFormMap> m_pkMap;
};

TEST_F(GuildWarWindowsTest, TheWindowsStartHiddenAndTheBoxesMeetAtTheScreenCentre)
{
    for (std::int32_t iKey = 0; iKey < CAppGuildWarForms::eFormCount; ++iKey)
    {
        ASSERT_NE(m_pkMap->GetForm(iKey), nullptr) << iKey;
        EXPECT_FALSE(m_pkMap->IsFormShown(iKey));
        EXPECT_FALSE(FormOf(iKey)->IsShow());
    }
    EXPECT_EQ(m_pkMap->IndexOf("UID_GW_RANK_FORM"), 7);
    // An unknown name answers 10, one past the last key, 9.
    EXPECT_EQ(m_pkMap->IndexOf("UID_NOT_A_GW_FORM"), 10);
    // The fixture placed the form at 0, so 220 shows that the map moved it.
    EXPECT_EQ(FormOf(CAppGuildWarForms::eTimer)->GetRect().m_sLeft, 220);

    m_pkMap->ShowReservationBox("title", "text");
    EXPECT_EQ(Text("DID_GW_RESERVATE_MB_TITLEBAR"), "title");
    UIForm* pkFirst = FormOf(CAppGuildWarForms::eReservateBox);
    // One box alone is centred: (1024 - 200) / 2 = 412 across and (768 - 100) / 2 = 334 down.
    EXPECT_EQ(pkFirst->GetRect().m_sLeft, 512 - 100);
    EXPECT_EQ(pkFirst->GetRect().m_sTop, 384 - 50);
    m_pkMap->ShowJoinBox("join", "now");
    UIForm* pkSecond = FormOf(CAppGuildWarForms::eJoinBox);
    // With two boxes shown, the pair is centred instead: the first moves left to 312 and ends at
    // 512, where the second begins. Both keep the top at 334.
    EXPECT_EQ(pkFirst->GetRect().m_sLeft, 512 - 200);
    EXPECT_EQ(pkSecond->GetRect().m_sLeft, 512);
    EXPECT_EQ(pkSecond->GetRect().m_sTop, 384 - 50);
    EXPECT_EQ(m_pkMap->CountArrangedShown(), 2u);
}

TEST_F(GuildWarWindowsTest, TheTimerCountsUpInModeZeroAndDownToZeroInModeTwo)
{
    auto* pkTimer = static_cast<CGWTimerUI*>(m_pkMap->GetForm(CAppGuildWarForms::eTimer));
    m_pkMap->StartTimer(0, 0.0f, 0.0f);
    EXPECT_EQ(pkTimer->GetCommand(), "CID_GW_TIMER_CANCLE");
    EXPECT_EQ(Text("DID_GW_TIMER_MIN") + ":" + Text("DID_GW_TIMER_SEC"), "00:00");
    m_pkMap->ShowForm(CAppGuildWarForms::eTimer, true);
    // Mode 0 shows the elapsed time, so 65.5 seconds are cut to 65 and read 01:05. The time moves
    // only because StartTimer also set the timer running.
    m_pkMap->UpdateShown(0.0f, 65.5f);
    EXPECT_EQ(Text("DID_GW_TIMER_MIN") + ":" + Text("DID_GW_TIMER_SEC"), "01:05");

    // Mode 2 shows the remaining time: 70 - 5 = 65 gives 01:05 again, and a further 100 seconds
    // stop at zero instead of going negative. The form is still shown from the first half, so
    // UpdateShown keeps reaching it.
    m_pkMap->StartTimer(2, 70.0f, 0.0f);
    EXPECT_EQ(pkTimer->GetCommand(), "CID_GW_TIMER_EXIT");
    m_pkMap->UpdateShown(0.0f, 5.0f);
    EXPECT_EQ(Text("DID_GW_TIMER_MIN") + ":" + Text("DID_GW_TIMER_SEC"), "01:05");
    m_pkMap->UpdateShown(0.0f, 100.0f);
    EXPECT_EQ(Text("DID_GW_TIMER_MIN") + ":" + Text("DID_GW_TIMER_SEC"), "00:00");

    // Minutes above 99 show 99.
    m_pkMap->StartTimer(5, 7200.0f, 0.0f);
    // 7200 seconds are 120 minutes, more than two digits can hold.
    EXPECT_EQ(pkTimer->GetMinutesText(), "99");
    EXPECT_EQ(CUIBase::TwoDigits(7), "07");
    EXPECT_EQ(CUIBase::TwoDigits(120), "99");
}

TEST_F(GuildWarWindowsTest, TheResultListsHigherPointsFirstKeepsEqualOrderAndFillsTheOwnSide)
{
    // Side 1 makes the own entry land in the offence items further down, while the defence name
    // stays empty.
    CGWTerritoryData::GetInstance()->GetReservation().m_uiSide = 1;
    CGWBattleResult kResult;
    kResult.m_uiResult = 0;
    const struct
    {
        // The two nines are there to catch a sort that swaps equal entries, and "Five" comes first
        // in the input so that an unsorted list would fail.
        const char* m_pcName;
        std::uint8_t m_ucPoints;
    } akAttackers[] = {{"Five", 5}, {"NineA", 9}, {"NineB", 9}, {"Zero", 0}};
    for (const auto& kEntry : akAttackers)
    {
        CGWResultMember kMember;
        kMember.m_kName = kEntry.m_pcName;
        kMember.m_ucPoints = kEntry.m_ucPoints;
        kMember.m_ucClass = 3;
        // List 0 holds the attackers here, unlike the score window, where side 0 is the defence.
        kResult.m_akMembers[0].push_back(kMember);
    }
    auto* pkResult = static_cast<CGWResultUI*>(m_pkMap->GetForm(CAppGuildWarForms::eResult));
    pkResult->ShowResult(kResult, 1, "Five", 90.0f);
    const std::vector<CGWResultMember>& kMembers = pkResult->GetMembers(0);
    ASSERT_EQ(kMembers.size(), 4u);
    EXPECT_EQ(kMembers[0].m_kName, "NineA");
    EXPECT_EQ(kMembers[0].m_uiRank, 1u);
    EXPECT_EQ(kMembers[1].m_kName, "NineB");
    EXPECT_EQ(kMembers[2].m_kName, "Five");
    EXPECT_EQ(kMembers[3].m_uiRank, 4u);
    EXPECT_TRUE(m_pkMap->IsFormShown(CAppGuildWarForms::eResult));
    EXPECT_EQ(Text("DID_GW_RESULT_OFFENCE_MY_NAME"), "Five");
    // The rank is the place after sorting: both nines come before "Five", which makes it third
    // although it was added first.
    EXPECT_EQ(Text("DID_GW_RESULT_OFFENCE_MY_RANK"), "3");
    EXPECT_EQ(Text("DID_GW_RESULT_OFFENCE_MY_CLASS"), "3");
    EXPECT_EQ(Text("DID_GW_RESULT_DEFENCE_MY_NAME"), "");
    // The last argument of ShowResult, 90 seconds, is a countdown: 01:30, then 29 seconds after
    // one more second.
    EXPECT_EQ(Text("DID_GW_RESULT_WAIT_TIME_MIN") + ":" + Text("DID_GW_RESULT_WAIT_TIME_SEC"), "01:30");
    m_pkMap->UpdateShown(0.0f, 1.0f);
    EXPECT_EQ(Text("DID_GW_RESULT_WAIT_TIME_SEC"), "29");
}

TEST_F(GuildWarWindowsTest, ARankingOfOneLeavesTheNineRowsAtTheirDefaults)
{
    CGWRankEntry kFirst;
    kFirst.m_kGuildName = "Top";
    kFirst.m_uiPoints = 77;
    m_pkMap->ShowRanking({kFirst});
    auto* pkRank = static_cast<CGWRankUI*>(m_pkMap->GetForm(CAppGuildWarForms::eRank));
    EXPECT_TRUE(m_pkMap->IsFormShown(CAppGuildWarForms::eRank));
    EXPECT_EQ(pkRank->GetFirstName(), "Top");
    EXPECT_EQ(Text("DID_GW_RANK_1ST_GUILD_NAME"), "Top");
    // The first place has its own items, so row i stands for rank i + 2, and the nine rows cover
    // ranks 2 to 10.
    for (std::size_t i = 0; i < 9; ++i)
    {
        const CGWRankUI::Row& kRow = pkRank->GetRow(i);
        EXPECT_EQ(kRow.m_uiRank, i + 2);
        EXPECT_EQ(kRow.m_kIcon, "emb000");
        EXPECT_FALSE(kRow.m_bIconShown);
        EXPECT_TRUE(kRow.m_kName.empty());
        EXPECT_EQ(kRow.m_uiPoints, 0u);
    }
    CGWRankEntry kSecond;
    kSecond.m_kGuildName = "Next";
    kSecond.m_uiEmblem = 0x00070000u; // tab 0, index 7
    // Showing a longer ranking over the old one fills row 0 from the second entry, and its icon
    // becomes visible with the emblem's index as the picture number.
    m_pkMap->ShowRanking({kFirst, kSecond});
    EXPECT_EQ(pkRank->GetRow(0).m_kName, "Next");
    EXPECT_EQ(pkRank->GetRow(0).m_kIcon, "emb007");
    EXPECT_TRUE(pkRank->GetRow(0).m_bIconShown);
}

TEST_F(GuildWarWindowsTest, TheRequestSelectsAtMostTwentyFourMembersOfTheOwnGroup)
{
    std::vector<CAppGuildMember> kMembers;
    // The last three members each break one condition: 27 is in another group, 28 is offline and
    // 29 is an applicant. That leaves members 0 to 26 as rows.
    for (std::uint32_t i = 0; i < 30; ++i)
    {
        CAppGuildMember kMember;
        kMember.m_uiID = 100 + i;
        kMember.m_kName = "M" + std::to_string(i);
        kMember.m_iGrade = i == 29 ? 0 : 2; // an applicant is not listed
        kMember.m_ucOnline = i == 28 ? 0 : 1;
        kMember.m_iGroup = i == 27 ? 2 : 1;
        kMembers.push_back(kMember);
    }
    auto* pkRequest = static_cast<CGWRequestUI*>(m_pkMap->GetForm(CAppGuildWarForms::eRequest));
    pkRequest->Set("title", 5, 24, 60, kMembers, "M0");
    EXPECT_EQ(pkRequest->GetRowCount(), 27u);
    // The count of members online ignores the group: 30 less the offline one and the applicant is
    // 28, one more than the rows.
    EXPECT_EQ(pkRequest->GetLoggedIn(), 28u);
    // The 25th click is answered with true although the limit of 24 keeps the row unselected; the
    // answer tells that the row exists, not that it was taken.
    for (std::size_t i = 0; i < 25; ++i)
        EXPECT_TRUE(pkRequest->SelectRow(i));
    EXPECT_EQ(pkRequest->GetSelectedIDs().size(), 24u);
    EXPECT_FALSE(pkRequest->IsRowSelected(24));
    EXPECT_TRUE(pkRequest->SelectRow(3)); // a second click takes it out
    EXPECT_FALSE(pkRequest->IsRowSelected(3));
    EXPECT_EQ(pkRequest->GetSelectedIDs().size(), 23u);
    // Rows run from 0 to 26, so 27 is the first index refused.
    EXPECT_FALSE(pkRequest->SelectRow(27));
}

TEST_F(GuildWarWindowsTest, CapturedPointsLightBaseIconsFromFiveDownward)
{
    auto* pkScore = static_cast<CGWScoreUI*>(m_pkMap->GetForm(CAppGuildWarForms::eScore));
    EXPECT_FALSE(pkScore->IsBaseLit(0, 5));
    // One point lights only icon 5 of the defence; six points for the offence are more than there
    // are icons and light all five.
    m_pkMap->SetCapturedPoints(1, 6);
    EXPECT_TRUE(pkScore->IsBaseLit(0, 5));
    EXPECT_FALSE(pkScore->IsBaseLit(0, 4));
    for (std::uint32_t i = 1; i <= 5; ++i)
        EXPECT_TRUE(pkScore->IsBaseLit(1, i));
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    EXPECT_TRUE(pkUI->FindObject("UID_DEFENCE_BASE_5")->IsShow());
    EXPECT_FALSE(pkUI->FindObject("UID_DEFENCE_BASE_4")->IsShow());
    EXPECT_TRUE(FormOf(CAppGuildWarForms::eScore)->IsPassThrough());
    m_pkMap->SetScores(3, 4);
    std::uint32_t uiOffence = 0, uiDefence = 0;
    // Starting from 0, the values prove that the offence comes back first, in the same order as
    // SetScores takes it.
    m_pkMap->GetScores(uiOffence, uiDefence);
    EXPECT_EQ(uiOffence, 3u);
    EXPECT_EQ(uiDefence, 4u);
    m_pkMap->ResetScore();
    EXPECT_FALSE(pkScore->IsBaseLit(1, 5));
}

} // namespace
