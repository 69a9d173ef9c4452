// The NPC portrait dialog against a recording client: opening by NPC kind and distance, stages and their buttons,
// the QUEST button's animation, the distance watch, the quest lists and closing the NPC service windows.
#include "CAppPortraitSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "CAppPortraitData.h"
#include "CAppQuestListHelper.h"

namespace
{
class PortraitTestServices : public CAppPortraitServices
{
public:
    float GetDistanceToNpc(std::uint32_t) override { return m_fDistance; }
    bool IsPlayerOnShip() override { return m_bShip; }
    bool ShouldRestoreShipControl() override { return false; }
    void ShowShipControlForm(bool bShow) override { m_kShipForm.push_back(bShow); }
    bool ReportMeetNpc(std::uint32_t) override { return m_bMeetReport; }
    bool IsNpcEngaged(std::uint32_t) override { return m_bEngaged; }
    bool HasNewQuest(std::uint32_t) override { return m_bNewQuest; }
    void OpenNpcQuestList() override { ++m_iQuestListOpened; }
    void HideQuestRewardForms() override {}
    bool LoadScript(CAppPortraitData& kData, const char* pcPath, const char*, const char* pcDefault) override
    {
        m_kLoaded = pcPath;
        m_kDefault = pcDefault;
        return kData.LoadFromMemory(m_kXml.data(), m_kXml.size(), {"hello", "shop", "quest talk"});
    }
    std::string GetScriptFolder() override { return "scripts/"; }
    std::string GetString(const char* pcKey) override { return std::string("[") + pcKey + "]"; }
    std::int32_t GetCommandID(const char* pcName) override { return std::int32_t(std::string(pcName).size()); }
    void PlayEventSound(const char* pcName) override { m_kSounds.push_back(pcName); }
    bool ShowPortraitImage(const char* pcPath, const char* pcFallback) override
    {
        m_kImage = pcPath;
        m_kFallback = pcFallback;
        return true;
    }
    std::string GetActorFolder(std::int32_t) override { return "actors\\"; }
    void ClearNpcBalloon(std::uint32_t) override {}
    void ClearTalkTarget() override { ++m_iTalkTargetCleared; }
    void EnterTalkMode() override { m_bTalkMode = true; }
    void LeaveTalkMode() override { m_bTalkMode = false; }
    bool HideLayerForms() override { return false; }
    bool HasControl(const char*) override { return true; }
    void ShowControl(const char* pcUID, bool bShow) override
    {
        if (bShow)
            m_kShown.insert(pcUID);
        else
            m_kShown.erase(pcUID);
    }
    void SetMenuButton(std::int32_t iButton, bool bShow, const std::string& kCaption,
                       const std::vector<CAppPortraitLink>& kLinks) override
    {
        m_abButtons[iButton] = bShow;
        m_akCaptions[iButton] = kCaption;
        m_akLinks[iButton] = kLinks;
    }
    bool IsServiceWindowOpen(CAppPortraitWindow eWindow) override { return m_kOpen.count(eWindow) != 0; }
    void CloseServiceWindow(CAppPortraitWindow eWindow) override
    {
        m_kOpen.erase(eWindow);
        m_kClosed.push_back(eWindow);
    }

    float m_fDistance = 100.0f;
    bool m_bShip = false, m_bMeetReport = false, m_bEngaged = false, m_bNewQuest = false, m_bTalkMode = false;
    int m_iQuestListOpened = 0, m_iTalkTargetCleared = 0;
    std::string m_kXml, m_kLoaded, m_kDefault, m_kImage, m_kFallback;
    std::vector<bool> m_kShipForm;
    std::vector<std::string> m_kSounds;
    std::set<std::string> m_kShown;
    bool m_abButtons[6] = {};
    std::string m_akCaptions[6];
    std::vector<CAppPortraitLink> m_akLinks[6];
    std::set<CAppPortraitWindow> m_kOpen;
    std::vector<CAppPortraitWindow> m_kClosed;
};

// Stage 0 with three menus (QUEST, SHOP with an argument, BYE with "NONE"), stage 1 with one, stage 2 the last.
const char* const PORTRAIT_XML =
    "<portrait npccode=\"me0001\">"
    "<stage id=\"0\"><menu title=\"QUEST\"><command id=\"CID_SHOWQUESTLIST\" data=\"NONE\"/></menu>"
    "<menu title=\"SHOP\"><command id=\"CID_PORTRAIT_CHANGESTATE\" data=\"1\"/><command id=\"CID_X\" data=\"7\"/>"
    "</menu><menu title=\"BYE\"><command id=\"CID_PORTRAIT_EXIT\" data=\"NONE\"/></menu></stage>"
    "<stage id=\"1\"><menu title=\"BACK\"><command id=\"CID_PORTRAIT_CHANGESTATE\" data=\"0\"/></menu></stage>"
    "<stage id=\"2\"/></portrait>";

class PortraitSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kServices.m_kXml = PORTRAIT_XML;
        CAppPortraitSystem::SetServices(&m_kServices);
        m_pkSystem = CAppPortraitSystem::GetInstance();
        m_kNpc = {7, 2, "me0001", "Mira", "merchant_a", 3};
    }
    void TearDown() override
    {
        CAppPortraitSystem::DestroyInstance();
        CAppPortraitSystem::SetServices(nullptr);
    }

    PortraitTestServices m_kServices;
    CAppPortraitSystem* m_pkSystem = nullptr;
    CAppPortraitNpc m_kNpc;
};

TEST_F(PortraitSystemTest, OpeningFollowsTheNpcKindAndTheDistance)
{
    struct Case
    {
        const char* pcName;
        std::int32_t iType;
        float fDistance;
        bool bShip, bEngaged, bMeetReport, bOpens;
    } const akCases[] = {
        {"merchant near", 2, 500.0f, false, false, false, true},
        {"merchant just too far", 2, 500.5f, false, false, false, false},
        {"merchant with a meet report opens anyway", 2, 10.0f, false, false, true, true},
        {"citizen", 5, 10.0f, false, false, false, true},
        {"guard", 4, 10.0f, false, false, false, true},
        {"guard in an escort", 4, 10.0f, false, true, false, false},
        {"guard with a meet report", 4, 10.0f, false, false, true, false},
        {"monster", 1, 10.0f, false, false, false, false},
        {"merchant from a ship at 4000", 2, 4000.0f, true, false, false, true},
        {"merchant from a ship at 4001", 2, 4001.0f, true, false, false, false},
        {"gone", 2, -1.0f, false, false, false, false},
    };
    for (const Case& kCase : akCases)
    {
        m_pkSystem->Close();
        m_kServices.m_fDistance = kCase.fDistance;
        m_kServices.m_bShip = kCase.bShip;
        m_kServices.m_bEngaged = kCase.bEngaged;
        m_kServices.m_bMeetReport = kCase.bMeetReport;
        m_kNpc.m_iObjectType = kCase.iType;
        m_pkSystem->Open(m_kNpc);
        EXPECT_EQ(m_pkSystem->IsTalking(), kCase.bOpens) << kCase.pcName;
        EXPECT_EQ(m_pkSystem->IsShown(), kCase.bOpens) << kCase.pcName;
    }
}

TEST_F(PortraitSystemTest, AStageShowsItsButtonsAndTheirCommands)
{
    m_pkSystem->Open(m_kNpc);
    EXPECT_EQ(m_kServices.m_kLoaded, "scripts/portrait_me0001.xml");
    EXPECT_EQ(m_kServices.m_kDefault, "portrait_GroceryShop.xml");
    EXPECT_EQ(m_kServices.m_kImage, "actors\\merchant_a\\p_merchant_a_me0001.png");
    EXPECT_EQ(m_kServices.m_kFallback, "actors\\merchant_a\\p_merchant_a.png");
    EXPECT_EQ(m_pkSystem->GetName(), "Mira");
    EXPECT_EQ(m_pkSystem->GetStage(), 0);
    EXPECT_EQ(m_pkSystem->GetText(), "hello");
    EXPECT_TRUE(m_kServices.m_bTalkMode);
    const bool abShown[6] = {true, true, true, false, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_kServices.m_abButtons[i], abShown[i]) << i;
    EXPECT_EQ(m_kServices.m_akCaptions[1], "[SHOP]");
    ASSERT_EQ(m_kServices.m_akLinks[1].size(), 2u);
    EXPECT_TRUE(m_kServices.m_akLinks[1][0].m_bHasArgument);
    EXPECT_EQ(m_kServices.m_akLinks[1][0].m_kArgument, "1");
    EXPECT_EQ(m_kServices.m_akLinks[1][1].m_iCommand, 5); // the fake's id of "CID_X"
    ASSERT_EQ(m_kServices.m_akLinks[2].size(), 1u);
    EXPECT_FALSE(m_kServices.m_akLinks[2][0].m_bHasArgument); // "NONE"

    EXPECT_TRUE(m_pkSystem->ChangeStage(1));
    EXPECT_EQ(m_pkSystem->GetPreviousStage(), 0);
    EXPECT_FALSE(m_kServices.m_abButtons[1]);
    EXPECT_FALSE(m_pkSystem->ChangeStage(3)); // a stage the script lacks
    EXPECT_EQ(m_pkSystem->GetStage(), 1);
    m_pkSystem->ShowQuestDialog("done?");
    EXPECT_EQ(m_pkSystem->GetStage(), 2);
    EXPECT_EQ(m_pkSystem->GetText(), "done?");
}

TEST_F(PortraitSystemTest, TheQuestAnimationNeedsANewQuestOnStageZero)
{
    m_pkSystem->Open(m_kNpc);
    EXPECT_FALSE(m_pkSystem->IsQuestAnimationShown(0));
    m_kServices.m_bNewQuest = true;
    m_pkSystem->ChangeStage(0);
    EXPECT_TRUE(m_pkSystem->IsQuestAnimationShown(0));
    EXPECT_TRUE(m_kServices.m_kShown.count("UID_BTNANI_0"));
    m_pkSystem->ChangeStage(1);
    EXPECT_FALSE(m_pkSystem->IsQuestAnimationShown(0));
}

TEST_F(PortraitSystemTest, WalkingAwayClosesWithinASecond)
{
    for (const float fDistance : {700.0f, 701.0f})
    {
        m_kServices.m_fDistance = 100.0f;
        m_pkSystem->Open(m_kNpc);
        ASSERT_TRUE(m_pkSystem->IsTalking());
        m_kServices.m_fDistance = fDistance;
        m_pkSystem->CheckDistance(0.5f);
        EXPECT_TRUE(m_pkSystem->IsTalking()); // not measured yet
        m_pkSystem->CheckDistance(0.5f);
        EXPECT_EQ(m_pkSystem->IsTalking(), fDistance <= 700.0f) << fDistance;
        m_pkSystem->Close();
    }
    // On a ship the closing distance is 4200.
    m_kServices.m_bShip = true;
    m_kServices.m_fDistance = 100.0f;
    m_pkSystem->Open(m_kNpc);
    m_kServices.m_fDistance = 4200.0f;
    m_pkSystem->CheckDistance(1.0f);
    EXPECT_TRUE(m_pkSystem->IsTalking());
    m_kServices.m_fDistance = 4201.0f;
    m_pkSystem->CheckDistance(1.0f);
    EXPECT_FALSE(m_pkSystem->IsTalking());
}

TEST_F(PortraitSystemTest, QuestListsTakeTenRowsAndScrollFromSix)
{
    m_pkSystem->ClearQuestLists();
    for (int i = 0; i < 11; ++i)
        m_pkSystem->AddNewQuestLine(i == 3, ("quest " + std::to_string(i)).c_str(), false, 10 + i);
    for (int i = 0; i < 5; ++i)
        m_pkSystem->AddRunningLine("running", true, 5);
    m_pkSystem->RefreshQuestLists();
    ASSERT_EQ(m_pkSystem->GetNewQuestRows().size(), 10u);
    EXPECT_TRUE(m_pkSystem->GetNewQuestRows()[3].m_bFirstFlag); // drawn grey
    EXPECT_EQ(m_pkSystem->GetNewQuestRows()[9].m_kTitle, "quest 9");
    EXPECT_TRUE(m_pkSystem->IsScrollShown(0));
    EXPECT_EQ(m_pkSystem->GetScrollRange(0), 5u);
    EXPECT_FALSE(m_pkSystem->IsScrollShown(1));
    EXPECT_EQ(m_pkSystem->GetScrollRange(1), 0u);
    m_pkSystem->AddCompletableLine("report", false, 3);
    m_pkSystem->RefreshQuestLists();
    EXPECT_TRUE(m_pkSystem->IsScrollShown(1));
    EXPECT_TRUE(m_kServices.m_kShown.count("UID_INGPASS_SCROLL"));
    m_pkSystem->ClearQuestLists();
    EXPECT_TRUE(m_pkSystem->GetNewQuestRows().empty());
    EXPECT_EQ(m_pkSystem->GetScrollRange(0), 0u);
}

TEST_F(PortraitSystemTest, ClosingClosesTheOpenServiceWindows)
{
    m_pkSystem->Open(m_kNpc);
    m_kServices.m_kOpen = {CAppPortraitWindow::eBank, CAppPortraitWindow::eItemSeal};
    m_pkSystem->Close();
    EXPECT_EQ(m_kServices.m_kClosed,
              (std::vector<CAppPortraitWindow>{CAppPortraitWindow::eBank, CAppPortraitWindow::eItemSeal}));
    EXPECT_FALSE(m_pkSystem->IsTalking());
    EXPECT_FALSE(m_kServices.m_bTalkMode);
    EXPECT_EQ(m_kServices.m_iTalkTargetCleared, 1);
    EXPECT_EQ(m_kServices.m_kSounds.back(), "portraitclose");
    EXPECT_TRUE(m_kServices.m_kShown.empty());

    // Escape: from stage 1 back to stage 0 closing the windows, from stage 0 the dialog closes.
    m_pkSystem->Open(m_kNpc);
    m_pkSystem->ChangeStage(1);
    m_kServices.m_kOpen = {CAppPortraitWindow::eNpcShop};
    m_pkSystem->Back();
    EXPECT_EQ(m_pkSystem->GetStage(), 0);
    EXPECT_TRUE(m_kServices.m_kOpen.empty());
    m_pkSystem->Back();
    EXPECT_FALSE(m_pkSystem->IsTalking());
}

TEST(PortraitDefaultsTest, OccupationsHaveTheirDefaultScripts)
{
    EXPECT_STREQ(CAppPortraitSystem::GetDefaultScriptFile(0), "portrait_Port.xml");
    EXPECT_STREQ(CAppPortraitSystem::GetDefaultScriptFile(22), "portrait_GuildMaster.xml");
    EXPECT_STREQ(CAppPortraitSystem::GetDefaultScriptFile(32), "portrait_tower.xml");
    EXPECT_EQ(CAppPortraitSystem::GetDefaultScriptFile(33), nullptr);
    EXPECT_EQ(CAppPortraitSystem::GetDefaultScriptFile(-1), nullptr);
}
} // namespace

namespace
{
// Titles are cut at whole characters: 21 bytes whole, 22 bytes to 21 and "...", a double-byte character that
// would cross the limit left out (code page 949 lead bytes).
TEST(QuestTitleCutTest, TitlesAreCutAtCharacterBoundaries)
{
    const std::string k21(21, 'a');
    const std::string kHan = "\xB0\xA1"; // one double-byte character
    struct Case
    {
        std::string kTitle;
        std::size_t uiMax;
        std::string kShown;
    } const akCases[] = {
        {k21, 21, k21},
        {k21 + "b", 21, k21 + "..."},
        {std::string(20, 'a') + kHan, 21, std::string(20, 'a') + "..."},
        {std::string(19, 'a') + kHan + "c", 21, std::string(19, 'a') + kHan + "..."},
        {kHan + kHan + kHan, 5, kHan + kHan + "..."},
        {"", 21, ""},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(CAppQuestListHelper::CutTitle(kCase.kTitle.c_str(), kCase.uiMax), kCase.kShown) << kCase.kTitle;
}

TEST_F(PortraitSystemTest, NpcListRowsShowTitlesCutAt35Bytes)
{
    m_pkSystem->AddNewQuestLine(false, std::string(36, 'q').c_str(), false, 1);
    m_pkSystem->AddRunningLine(std::string(35, 'r').c_str(), false, 1);
    EXPECT_EQ(m_pkSystem->GetNewQuestRows()[0].m_kTitle, std::string(35, 'q') + "...");
    EXPECT_EQ(m_pkSystem->GetRunningRows()[0].m_kTitle, std::string(35, 'r'));
}
} // namespace
