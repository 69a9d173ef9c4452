// The bonus-skill quiz over the demo layout, with a fake clock and the recording skill services as the sender: the
// cards and keys the start builds, right and wrong keys, the time bar running out, the result and its banner, the lit
// icon timing out, the settings file's times, and the commands the network handlers issue.
#include "CAppBonusSkillQuizSystem.h"
#include "CmdBonusSkillQuiz.h"
#include "SkillTableFixture.h"
#include "TestPaths.h"

#include "CAppBattleResultText.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppUIManager.h"
#include "UIManagersTeardown.h"
#include "UIStateImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
class CAppBonusSkillQuizSystemTest : public SkillTableFixture
{
protected:
    void SetUp() override
    {
        SkillTableFixture::SetUp();
        const std::string kFolderPath = TestPath("TALUVESTA_DEMO_UI", "source:data/UI");
        const char* pcFolder = kFolderPath.c_str();
        // The settings folder the quiz reads its times from: a scratch folder.
        char acFolder[] = "/tmp/bonusquizXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        m_kSettings = acFolder;
        m_bOwnPaths = g_pkAppPathManager == nullptr;
        if (m_bOwnPaths)
            CAppPathManager::Create();
        m_kSavedSettingPath = g_pkAppPathManager->m_szSettingPath;
        std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s/", acFolder);
        UIObjectBase::SetScreenSize(1024, 768);
        CreateDataRegistries();
        m_bStarted = true;
        ASSERT_TRUE(
            CAppUIManager::GetInstance()->LoadLayout((std::string(pcFolder) + "/BonusSkillQuiz.xml").c_str(), 2));
        m_pkQuiz = CAppBonusSkillQuizSystem::GetInstance();
        m_pkQuiz->Create();
    }
    void TearDown() override
    {
        CAppBonusSkillQuizSystem::DestroyInstance();
        CAppTimeLimitObjectManager::DestroyInstance();
        if (m_bStarted)
        {
            DestroyUIManagers();
            DestroyDataRegistries();
        }
        if (g_pkAppPathManager && !m_kSettings.empty())
        {
            std::snprintf(g_pkAppPathManager->m_szSettingPath, CAppPathManager::PATH_SIZE, "%s",
                          m_kSavedSettingPath.c_str());
            if (m_bOwnPaths)
                CAppPathManager::Destroy();
            std::error_code kIgnored;
            std::filesystem::remove_all(m_kSettings, kIgnored);
        }
        SkillTableFixture::TearDown();
    }
    // Cards of the faces and numbers (the last card's are the server's secret), keys 0, 1, 2 (the fourth is 3).
    bool Start(const std::vector<std::uint8_t>& kCards, float fSeconds = 10.0f)
    {
        const std::uint8_t aucKeys[3] = {0, 1, 2};
        return m_pkQuiz->StartQuiz(fSeconds, 2, 1, std::int32_t(kCards.size() / 2) - 1, kCards.data(),
                                   std::uint32_t(kCards.size()), aucKeys);
    }
    static std::int32_t State(const char* pcName)
    {
        const auto* pkImage = NiCastTo<UIStateImage>(CAppUIManager::GetInstance()->FindObject(pcName));
        return pkImage ? std::int32_t(pkImage->GetState()) : -1;
    }
    static bool Shown(const char* pcName)
    {
        const UIObjectBase* pkObject = CAppUIManager::GetInstance()->FindObject(pcName);
        return pkObject && pkObject->IsShow();
    }
    static std::int32_t IntOf(const char* pcName)
    {
        const auto* pkItem = static_cast<const CAppNumericData*>(CAppDataRegistry::GetInstance()->Find(pcName));
        return pkItem ? pkItem->GetInt() : -1;
    }
    void Tick(float fNow)
    {
        m_kServices.m_fTime = fNow;
        m_pkQuiz->Update(fNow, 0.1f);
    }
    std::vector<std::string>& Calls() { return m_kServices.m_kCalls; }

    CAppBonusSkillQuizSystem* m_pkQuiz = nullptr;
    bool m_bStarted = false;
    bool m_bOwnPaths = false;
    std::string m_kSettings;
    std::string m_kSavedSettingPath;
};

TEST_F(CAppBonusSkillQuizSystemTest, AStartBuildsTheCardsAndKeysAndSetsTheResultNumberByCount)
{
    // Faces 1 and 0 with numbers 5 and 2, then the last card (face 3, number hidden).
    ASSERT_TRUE(Start({1, 5, 0, 2, 9, 9}));
    EXPECT_EQ(m_pkQuiz->GetCardCount(), 3);
    EXPECT_EQ(State("UID_QUESTIONCARD3_0"), 1);
    EXPECT_EQ(State("UID_QUESTIONCARD3_1"), 0);
    EXPECT_EQ(State("UID_QUESTIONCARD3_2"), 3);
    EXPECT_EQ(State("UID_QUESTIONNUMBER3_0"), 4);
    EXPECT_EQ(State("UID_QUESTIONNUMBER3_2"), 0);
    EXPECT_FALSE(Shown("UID_QUESTIONNUMBER3_0"));
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(State(("UID_BONUSQUIZ_SLOT_" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(IntOf("DID_BONUSRESULTNUMBER"), 21);

    // Two cards and four cards give 31; shown, the quiz shows its backdrop, keys, bar and the row of its count.
    ASSERT_TRUE(Start({1, 5, 9, 9}));
    EXPECT_EQ(IntOf("DID_BONUSRESULTNUMBER"), 31);
    ASSERT_TRUE(Start({1, 5, 0, 2, 2, 1, 9, 9}));
    EXPECT_EQ(IntOf("DID_BONUSRESULTNUMBER"), 31);
    m_pkQuiz->ShowQuiz(true);
    EXPECT_TRUE(m_pkQuiz->IsQuizShown());
    for (const char* pcView :
         {"UID_BONUSQUIZ_1_ACTIONKEY_VIEW", "UID_BONUSQUIZ_1_PROGRESSBAR_VIEW", "UID_BONUSQUIZ_TYPE_4"})
        EXPECT_TRUE(Shown(pcView)) << pcView;
    EXPECT_FALSE(Shown("UID_BONUSQUIZ_TYPE_3"));
}

TEST_F(CAppBonusSkillQuizSystemTest, StartsWithMoreCardsThanControlsOrMissingPairsAreRefused)
{
    std::vector<std::uint8_t> kFive(10, 1);
    EXPECT_FALSE(Start(kFive));
    EXPECT_EQ(m_pkQuiz->GetCardCount(), 0);
    // The start's answer then shows nothing.
    CmdBonusGameStartResult kShow;
    kShow.Execute();
    EXPECT_FALSE(m_pkQuiz->IsQuizShown());
    const std::uint8_t aucKeys[3] = {0, 1, 2};
    const std::uint8_t aucCards[3] = {1, 5, 0};
    EXPECT_FALSE(m_pkQuiz->StartQuiz(10.0f, 2, 1, 1, aucCards, sizeof aucCards, aucKeys));
}

TEST_F(CAppBonusSkillQuizSystemTest, RightKeysAnswerEveryCardAndSendTheFaces)
{
    ASSERT_TRUE(Start({1, 5, 0, 2, 9, 9}));
    m_pkQuiz->ShowQuiz(true);
    Calls().clear();
    m_pkQuiz->Answer(1);
    EXPECT_EQ(State("UID_QUESTIONCARD3_0"), 8);
    EXPECT_TRUE(Shown("UID_QUESTIONNUMBER3_0"));
    EXPECT_EQ(m_pkQuiz->GetPlayerPlusNumber(), 5);
    m_pkQuiz->Answer(0);
    EXPECT_EQ(m_pkQuiz->GetPlayerPlusNumber(), 7);
    EXPECT_TRUE(Calls().empty());
    // The last card is always face 3: the fourth key.
    m_pkQuiz->Answer(3);
    EXPECT_EQ(m_pkQuiz->GetAnsweredCount(), 3);
    ASSERT_EQ(Calls(), std::vector<std::string>{"6/78 1 3 1 0 3"});
    EXPECT_EQ(m_pkQuiz->GetTimeLimit(), 0.0f);
    // Nothing more is taken once every card is answered.
    m_pkQuiz->Answer(3);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(CAppBonusSkillQuizSystemTest, AWrongKeyCancelsAfterTheDelayButIsIgnoredOnTheLastCard)
{
    // No settings file: the delay never passes.
    EXPECT_EQ(m_pkQuiz->GetNotAnswerDelay(), CAppBonusSkillQuizSystem::MISSING_TIME);
    ASSERT_TRUE(Start({1, 5, 9, 9}));
    m_pkQuiz->ShowQuiz(true);
    Calls().clear();
    // The last card: a wrong key changes nothing.
    m_pkQuiz->Answer(1);
    m_pkQuiz->Answer(2);
    EXPECT_EQ(m_pkQuiz->GetAnsweredCount(), 1);
    EXPECT_EQ(m_pkQuiz->GetWrongAnswerTime(), 0.0f);
    EXPECT_TRUE(Calls().empty());

    // An earlier card: the card shows its wrong face, the bar stops, and the delay later the quiz is cancelled.
    {
        CAppBonusSkillQuizSystem::DestroyInstance();
        std::ofstream(std::string(g_pkAppPathManager->m_szSettingPath) + CAppBonusSkillQuizSystem::SETTINGS_FILE)
            << "[BONUSSKILLUITIME]\nWAITBONUSUITIME=2\nWINLOSEUITIME=3\nNOTANSWERDELAYTIME=1.5\n";
        m_pkQuiz = CAppBonusSkillQuizSystem::GetInstance();
        std::remove(
            (std::string(g_pkAppPathManager->m_szSettingPath) + CAppBonusSkillQuizSystem::SETTINGS_FILE).c_str());
        m_pkQuiz->Create();
    }
    EXPECT_EQ(m_pkQuiz->GetNotAnswerDelay(), 1.5f);
    m_kServices.m_fTime = 20.0f;
    ASSERT_TRUE(Start({1, 5, 0, 2, 9, 9}));
    m_pkQuiz->ShowQuiz(true);
    Calls().clear();
    m_pkQuiz->Answer(2);
    EXPECT_EQ(State("UID_QUESTIONCARD3_0"), 1 + 4);
    EXPECT_EQ(m_pkQuiz->GetTimeLimit(), 0.0f);
    Tick(21.4f);
    EXPECT_TRUE(m_pkQuiz->IsQuizShown());
    EXPECT_TRUE(Calls().empty());
    Tick(21.6f);
    EXPECT_FALSE(m_pkQuiz->IsQuizShown());
    EXPECT_EQ(Calls(), std::vector<std::string>{"6/80"});
}

TEST_F(CAppBonusSkillQuizSystemTest, TheBarRunningOutCancelsOrSendsTheAnswersAsTimedOutOnTheLastCard)
{
    // Before the last card: cancelled.
    m_kServices.m_fTime = 5.0f;
    ASSERT_TRUE(Start({1, 5, 9, 9}, 4.0f));
    m_pkQuiz->ShowQuiz(true);
    Calls().clear();
    Tick(8.0f);
    EXPECT_TRUE(Calls().empty());
    const auto* pkBar =
        static_cast<const CAppNumericData*>(CAppDataRegistry::GetInstance()->Find("DID_BONUSSKILLTIMEBAR"));
    ASSERT_NE(pkBar, nullptr);
    EXPECT_FLOAT_EQ(pkBar->GetFloat(), 1.0f);
    Tick(9.5f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"6/80"});
    EXPECT_FALSE(m_pkQuiz->IsQuizShown());

    // On the last card: the answers so far go out as timed out, and the quiz stays for the result.
    m_kServices.m_fTime = 10.0f;
    ASSERT_TRUE(Start({1, 5, 9, 9}, 4.0f));
    m_pkQuiz->ShowQuiz(true);
    m_pkQuiz->Answer(1);
    Calls().clear();
    Tick(14.5f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"6/78 0 1 1"});
    EXPECT_TRUE(m_pkQuiz->IsQuizShown());
    EXPECT_EQ(m_pkQuiz->GetTimeLimit(), 0.0f);
}

TEST_F(CAppBonusSkillQuizSystemTest, TheResultShowsItsTotalsThenTheResultViewWithTheBannerThenCloses)
{
    CAppBonusSkillQuizSystem::DestroyInstance();
    const std::string kFile =
        std::string(g_pkAppPathManager->m_szSettingPath) + CAppBonusSkillQuizSystem::SETTINGS_FILE;
    std::ofstream(kFile) << "[BONUSSKILLUITIME]\nWAITBONUSUITIME=2\nWINLOSEUITIME=3\n";
    m_pkQuiz = CAppBonusSkillQuizSystem::GetInstance();
    std::remove(kFile.c_str());
    m_pkQuiz->Create();

    m_kServices.m_fTime = 1.0f;
    ASSERT_TRUE(Start({1, 5, 9, 9}));
    m_pkQuiz->ShowQuiz(true);
    m_pkQuiz->Answer(1);
    m_pkQuiz->Answer(3);
    // Won with the last card 4 (5 + 4 = 9) against the server's 7.
    CmdSuccessBonusSkill kResult;
    const std::uint8_t aucRecord[7] = {1, 4, 7, 0, 0, 0, 0};
    ASSERT_TRUE(kResult.SetRecord(aucRecord, sizeof aucRecord));
    EXPECT_FALSE(kResult.SetRecord(aucRecord, 6));
    kResult.Execute();
    EXPECT_TRUE(m_pkQuiz->IsResultShowing());
    EXPECT_TRUE(Shown("UID_QUESTIONNUMBER2_1"));
    EXPECT_EQ(State("UID_QUESTIONNUMBER2_1"), 3);
    EXPECT_EQ(State("UID_BONUSRESULTNUMBERCARD"), 8);
    EXPECT_EQ(State("UID_BONUSPCRESULTNUMBERCARD"), 6);
    // Keys are not taken while the result shows.
    m_pkQuiz->Answer(1);
    Tick(2.5f);
    EXPECT_TRUE(m_pkQuiz->IsQuizShown());
    Tick(3.5f);
    EXPECT_FALSE(m_pkQuiz->IsQuizShown());
    EXPECT_TRUE(m_pkQuiz->IsResultViewShown());
    EXPECT_FALSE(m_pkQuiz->IsResultShowing());
    auto* pkBanner = CAppTimeLimitObjectManager::GetInstance()->FindByName(CAppBattleResultText::REGISTRY_NAME);
    ASSERT_NE(pkBanner, nullptr);
    Tick(7.0f);
    EXPECT_FALSE(m_pkQuiz->IsResultViewShown());
}

TEST_F(CAppBonusSkillQuizSystemTest, TheLitIconTurnsRedAgainWhenItsTimePassesAndTellsTheServer)
{
    const auto* pkIcons =
        static_cast<const CAppIconListData*>(CAppDataRegistry::GetInstance()->Find("DID_UIBONUSSKILLEXECUTEICON"));
    ASSERT_NE(pkIcons, nullptr);
    ASSERT_NE(pkIcons->GetAt(0), nullptr);
    EXPECT_FLOAT_EQ(pkIcons->GetAt(0)->GetColor().g, 0.3f);
    m_kServices.m_fTime = 10.0f;
    CmdBonusGameStart kArm;
    const float fSeconds = 5.0f;
    ASSERT_TRUE(kArm.SetRecord(&fSeconds, sizeof fSeconds));
    kArm.Execute();
    EXPECT_TRUE(m_pkQuiz->IsExecuteReady());
    EXPECT_FLOAT_EQ(pkIcons->GetAt(0)->GetColor().g, 1.0f);
    Tick(15.0f);
    EXPECT_TRUE(m_pkQuiz->IsExecuteReady());
    Calls().clear();
    Tick(15.5f);
    EXPECT_FALSE(m_pkQuiz->IsExecuteReady());
    EXPECT_FLOAT_EQ(pkIcons->GetAt(0)->GetColor().g, 0.3f);
    EXPECT_EQ(Calls(), std::vector<std::string>{"6/80"});
}

TEST_F(CAppBonusSkillQuizSystemTest, TheKeyCommandAnswersOnlyWhileTheQuizIsShown)
{
    ASSERT_TRUE(Start({1, 5, 9, 9}));
    CmdUseBonusSkillSlot kKey;
    ASSERT_TRUE(kKey.SetArgument("1"));
    kKey.Execute();
    EXPECT_EQ(m_pkQuiz->GetAnsweredCount(), 0);
    CmdBonusGameStartResult kShow;
    kShow.Execute();
    ASSERT_TRUE(m_pkQuiz->IsQuizShown());
    kKey.Execute();
    EXPECT_EQ(m_pkQuiz->GetAnsweredCount(), 1);
    // A refused key (empty, no number, null) answers nothing even while the quiz is shown.
    for (const char* pcRefused : {"", "x", static_cast<const char*>(nullptr)})
    {
        CmdUseBonusSkillSlot kRefused;
        EXPECT_FALSE(kRefused.SetArgument(pcRefused));
        kRefused.Execute();
        EXPECT_EQ(m_pkQuiz->GetAnsweredCount(), 1);
    }
    // No avatar: keys are not taken.
    m_kServices.m_bAvatar = false;
    CmdUseBonusSkillSlot kLast;
    ASSERT_TRUE(kLast.SetArgument("3"));
    kLast.Execute();
    EXPECT_EQ(m_pkQuiz->GetAnsweredCount(), 1);
}
} // namespace
