// The battle countdowns and result banners as registered short-lived screen objects: the counts each frame shows,
// the countdown window and its caption by region, the banners' controls and times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppBattleResultText.h"
#include "CAppBattleStartCountdown.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFontManager.h"
#include "CAppFrameTimer.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppStringTable.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppUIManager.h"
#include "UIForm.h"
#include "UIIDRegistry.h"
#include "UITooltipManager.h"

// Drives the screen object manager with a clock that moves only when a test calls Frame, so the
// seconds shown are exact. Strings are built in memory and windows are bare forms registered under
// the names that the code under test looks up.
class CAppBattleScreenTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppPathManager::Create();
        UIObjectBase::SetScreenSize(1000, 800);
        m_pkManager = CAppTimeLimitObjectManager::GetInstance();
        std::vector<std::uint8_t> kImage;
        // The last field binds the placeholder n to a printf format: with n=%d and the value 3,
        // "back in &<n> s" is shown as "back in 3 s".
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tNORMAL\tBATTLEAREAOVER\tLeaving the area\r\n"
                                                    "1\tNORMAL\tBATTLESTART_INAREA\tback in &<n> s\tn=%d\r\n"
                                                    "1\tNORMAL\tGW_RESURRECT_TIME\trise in &<n> s\tn=%s\r\n"
                                                    "__END\r\n",
                                                    kImage));
        ASSERT_TRUE(
            CAppStringTable::GetInstance()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
    }
    void TearDown() override
    {
        // The screen objects go first, while the windows and strings they use still exist.
        CAppTimeLimitObjectManager::DestroyInstance();
        CAppStringTable::DestroyInstance();
        UITooltipManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        CAppUIManager::DestroyInstance();
        UIIDRegistry::DestroyInstance();
        CAppDevDataControlManager::DestroyInstance();
        DestroyDataRegistries();
        UIObjectBase::SetScreenSize(0, 0);
        CAppPathManager::Destroy();
    }
    // A form of the name with one child of each name.
    UIForm* AddForm(const char* pcForm, std::initializer_list<const char*> kChildren)
    {
        UIIDRegistry* pkIDs = UIIDRegistry::GetInstance();
        UIForm* pkForm = new UIForm;
        // Objects are found by registered id, so a form without this step could not be reached
        // through Find.
        pkForm->SetID(pkIDs->RegisterID(pcForm));
        for (const char* pcChild : kChildren)
        {
            UIForm* pkChild = new UIForm;
            pkChild->SetID(pkIDs->RegisterID(pcChild));
            pkForm->AddChildNode(pkChild);
        }
        CAppUIManager::GetInstance()->AddForm(2, pkForm);
        return pkForm;
    }
    static UIObjectBase* Find(const char* pcName) { return CAppUIManager::GetInstance()->FindObject(pcName); }
    static std::uint32_t CountItem()
    {
        CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find("DID_PVPSTARTCOUNT");
        // 9999 means that the item does not exist, which keeps a missing item apart from a count
        // of 0.
        return pkItem ? static_cast<CAppUIntData*>(pkItem)->GetUInt() : 9999u;
    }
    // One frame of the main loop's clock.
    void Frame(float fSeconds)
    {
        // The clock moves before the update, so the objects see the time at the end of the frame.
        CAppFrameTimer::GetGlobal().Advance(fSeconds);
        m_pkManager->Update(CAppFrameTimer::GetGlobal().GetAccumTime(), fSeconds);
    }

    CAppTimeLimitObjectManager* m_pkManager = nullptr;
};

TEST_F(CAppBattleScreenTextTest, AreaWarningCountsDownThenShowsRingOutForOneFrame)
{
    auto* pkCountdown = new CAppBattleStartCountdown;
    pkCountdown->Start(3.0f, 1);
    ASSERT_NE(m_pkManager->Add(pkCountdown, CAppBattleStartCountdown::REGISTRY_NAME, 0, true), 0);
    EXPECT_STREQ(pkCountdown->GetFirstLine(), "Leaving the area");
    std::vector<std::string> kSeconds;
    for (int i = 0; i < 3; ++i)
    {
        // The line is read before the frame passes, so a start of 3.0 gives 3, 2 and 1. After the
        // third frame the time left is 0 and "Ring Out" takes the first line.
        kSeconds.push_back(pkCountdown->GetSecondLine());
        Frame(1.0f);
    }
    EXPECT_EQ(kSeconds, (std::vector<std::string>{"back in 3 s", "back in 2 s", "back in 1 s"}));
    ASSERT_EQ(m_pkManager->Find(1), pkCountdown);
    EXPECT_STREQ(pkCountdown->GetFirstLine(), "Ring Out");
    EXPECT_STREQ(pkCountdown->GetSecondLine(), "");
    EXPECT_FLOAT_EQ(pkCountdown->GetRemainingTime(), 0.0f);
    // However short, the next frame after zero removes the object.
    Frame(0.016f);
    EXPECT_EQ(m_pkManager->GetCount(), 0u);
}

TEST_F(CAppBattleScreenTextTest, StartCounterFillsTheItemHidesItsWindowAtZeroAndRefusesASecondCounter)
{
    UIForm* pkWindow = AddForm("UID_BATTLESTARTCOUNT_MSG_VIEW", {"UID_BATTLESTARTCOUNT_TEXT"});
    // Hidden first, so that finding it shown below proves that the countdown did it.
    pkWindow->SetShow(false);
    auto* pkCountdown = new CAppBattleStartCountdown;
    pkCountdown->Start(2.5f, 0);
    ASSERT_NE(m_pkManager->Add(pkCountdown, CAppBattleStartCountdown::REGISTRY_NAME, 0, true), 0);
    EXPECT_TRUE(pkWindow->IsShow());
    EXPECT_FALSE(Find("UID_BATTLESTARTCOUNT_TEXT")->IsShow());
    // Part seconds are cut off, not rounded: 2.5 shows as 2.
    EXPECT_EQ(CountItem(), 2u);
    auto* pkSecond = new CAppBattleStartCountdown;
    pkSecond->Start(9.0f, 0);
    // With 0 as the third argument a name already in use makes Add refuse and return 0. The result
    // banner passes 2, and there the new object takes the place of the old.
    EXPECT_EQ(m_pkManager->Add(pkSecond, CAppBattleStartCountdown::REGISTRY_NAME, 0, true), 0);
    Frame(1.0f);
    // 2.5 - 1.0 leaves 1.5, shown as 1. This is the first counter's time; the 9 seconds of the
    // refused one have no effect.
    EXPECT_EQ(CountItem(), 1u);
    Frame(1.0f);
    // The time is now overrun, 2.5 against 3.0 seconds, yet the count stops at 0 and does not wrap
    // in its unsigned item.
    Frame(1.0f);
    EXPECT_EQ(CountItem(), 0u);
    EXPECT_FALSE(pkWindow->IsShow());
    Frame(0.1f);
    EXPECT_EQ(m_pkManager->GetCount(), 0u);
}

TEST_F(CAppBattleScreenTextTest, RegionOneKeepsTheCounterCaption)
{
    // The region has to be set before Start, which decides whether the caption shows. The path
    // manager is made anew for each test, so the value does not carry over.
    g_pkAppPathManager->m_iRegion = 1;
    AddForm("UID_BATTLESTARTCOUNT_MSG_VIEW", {"UID_BATTLESTARTCOUNT_TEXT"});
    // Start alone sets the caption, so this counter is never given to the manager and can live on
    // the stack.
    CAppBattleStartCountdown kCountdown;
    kCountdown.Start(5.0f, 0);
    EXPECT_TRUE(Find("UID_BATTLESTARTCOUNT_TEXT")->IsShow());
}

TEST_F(CAppBattleScreenTextTest, ResurrectionTimerShowsItsSecondsAndResultBannersShowForTheirTime)
{
    CAppBattleStartCountdown kTimer;
    kTimer.Start(4.7f, 2);
    // Kind 2 puts its count into the first line, 4.7 again cut to 4, and has no second text.
    EXPECT_STREQ(kTimer.GetFirstLine(), "rise in 4 s");
    EXPECT_NE(kTimer.GetFirstText(), nullptr);
    EXPECT_EQ(kTimer.GetSecondText(), nullptr);

    AddForm("UID_LOSETEXT_ANI", {"UID_LOSEANITEXTSTATE"});
    UIObjectBase* pkBanner = Find("UID_LOSETEXT_ANI");
    pkBanner->SetShow(false);
    auto* pkResult = new CAppBattleResultText;
    pkResult->Start(CAppBattleResultText::RESULT_LOSE, 3.0f);
    ASSERT_NE(m_pkManager->Add(pkResult, CAppBattleResultText::REGISTRY_NAME, 2, true), 0);
    EXPECT_TRUE(pkBanner->IsShow());
    EXPECT_TRUE(Find("UID_LOSEANITEXTSTATE")->IsShow());
    // 2.9 of the 3.0 seconds have passed, so the banner must still be there.
    Frame(2.9f);
    EXPECT_EQ(m_pkManager->GetCount(), 1u);
    // A second banner replaces the first and restarts the time: the first going leaves it shown.
    auto* pkAgain = new CAppBattleResultText;
    pkAgain->Start(CAppBattleResultText::RESULT_LOSE, 3.0f);
    m_pkManager->Add(pkAgain, CAppBattleResultText::REGISTRY_NAME, 2, true);
    EXPECT_EQ(m_pkManager->GetCount(), 1u);
    EXPECT_TRUE(pkBanner->IsShow());
    // 2.9 + 0.2 = 3.1 would be past the end of the first banner. One object still being there
    // shows that the second counts its own 3.0 seconds from its start.
    Frame(0.2f);
    EXPECT_EQ(m_pkManager->GetCount(), 1u);
    EXPECT_TRUE(pkBanner->IsShow());
    // The second banner has now had 0.2 + 3.0 = 3.2 seconds, so it ends and hides both controls.
    Frame(3.0f);
    EXPECT_EQ(m_pkManager->GetCount(), 0u);
    EXPECT_FALSE(pkBanner->IsShow());
    EXPECT_FALSE(Find("UID_LOSEANITEXTSTATE")->IsShow());
}
