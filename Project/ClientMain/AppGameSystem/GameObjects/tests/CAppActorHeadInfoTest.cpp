/*
 * Checks the state of a head display without drawing it: visibility and fade, speech balloon,
 * guild emblem, mark image, boards and HP form. Each test builds a head directly on a local actor,
 * which is declared first so that it outlives the head pointing to it. Time reaches the head in
 * two ways: Update takes world positions and a camera and decides visibility, while Update2D takes
 * only a frame time and a screen position and is enough to step the speech. Answers from outside
 * the head, such as the emblem index and the current target, come from the fixture's m_kServices,
 * which a test sets before the call that asks for them.
 */
#include "GameObjectsFixture.h"

#include "CAppActorHeadInfo.h"
#include "CAppFogManager.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "NiCamera.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"

namespace
{
class HeadInfoTest : public GameObjectsFixture
{
protected:
    void SetUp() override
    {
        GameObjectsFixture::SetUp();
        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 100000.0f, false));
        m_spCamera->Update(0.0f);
    }
    void TearDown() override
    {
        // One test switches the server fog on in this singleton; left alive, it would hide the
        // heads of later tests.
        CAppFogManager::DestroyInstance();
        GameObjectsFixture::TearDown();
    }
    // Updates a head at a distance straight ahead of a camera and viewer at the origin.
    void UpdateAt(CAppActorHeadInfo& kHead, float fDistance, float fFrameTime = 0.0f)
    {
        kHead.Update(fFrameTime, NiVector3(fDistance, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f), m_spCamera, 800, 600);
    }
    NiRefPtr<NiCamera> m_spCamera;
};

// The visible cases fit 1 - distance / 8000 with a floor of 0.3: 1000 gives 0.875, 4000 gives 0.5,
// and 7000 would give 0.125 but is held at 0.3. The display distance itself still counts as
// visible; 10001 does not.
TEST_F(HeadInfoTest, AlphaFadesWithDistanceDownToThreeTenthsAndStopsAtTheDisplayDistance)
{
    CAppUserActor kUser(1);
    CAppActorHeadInfo kHead(&kUser);
    ASSERT_EQ(kHead.GetDisplayDistance(), 10000.0f);
    const struct
    {
        float m_fDistance;
        bool m_bVisible;
        float m_fAlpha;
    } akCases[] = {{1000.0f, true, 0.875f},
                   {4000.0f, true, 0.5f},
                   {7000.0f, true, 0.3f},
                   {10000.0f, true, 0.3f},
                   {10001.0f, false, 0.0f}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_fDistance);
        UpdateAt(kHead, kCase.m_fDistance);
        EXPECT_EQ(kHead.IsVisible(), kCase.m_bVisible);
        // A hidden head's alpha and screen position are not checked, so the 0.0 in the last row is
        // never compared.
        if (kCase.m_bVisible)
        {
            EXPECT_NEAR(kHead.GetAlpha(), kCase.m_fAlpha, 1e-6f);
            // A point straight ahead projects to the middle of the 800 x 600 screen.
            EXPECT_EQ(kHead.GetScreenX(), 400);
            EXPECT_EQ(kHead.GetScreenY(), 300);
        }
    }
    // A head behind the camera cannot be projected.
    kHead.Update(0.0f, NiVector3(-100.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f), m_spCamera, 800, 600);
    EXPECT_FALSE(kHead.IsVisible());
    // The same head was visible at 1000 in the first case, so only the fog can hide it here.
    CAppFogManager::GetInstance()->SetServerFogActive(true);
    UpdateAt(kHead, 1000.0f);
    EXPECT_FALSE(kHead.IsVisible());
}

// A slash splits the text into pieces, and a piece ends only once its time is past 3 seconds. The
// first piece is still up at 2.9 and gives way at 3.1.
TEST_F(HeadInfoTest, SpeechPiecesShowThreeSecondsEachThenHideUnlessKept)
{
    CAppUserActor kUser(1);
    CAppActorHeadInfo kHead(&kUser);
    kHead.SetChatText("first/second", false);
    EXPECT_TRUE(kHead.IsChatBalloonShown());
    EXPECT_EQ(kHead.GetCurrentLine(), "first");
    kHead.Update2D(2.9f, 100, 100);
    EXPECT_EQ(kHead.GetCurrentLine(), "first");
    kHead.Update2D(0.2f, 100, 100);
    EXPECT_EQ(kHead.GetCurrentLine(), "second");
    // The timer starts again from zero with the new piece. Had the 0.1 left over from the first
    // been carried on, this step would reach 3.1 and hide the balloon.
    kHead.Update2D(3.0f, 100, 100);
    EXPECT_TRUE(kHead.IsChatBalloonShown()); // not past the 3-second delay yet
    kHead.Update2D(0.1f, 100, 100);
    EXPECT_FALSE(kHead.IsChatBalloonShown());

    kHead.SetChatText("kept", true);
    kHead.Update2D(30.0f, 100, 100);
    EXPECT_TRUE(kHead.IsChatBalloonShown());
    kHead.ClearChat();
    EXPECT_FALSE(kHead.IsChatBalloonShown());
    kHead.SetChatText(nullptr, false);
    EXPECT_FALSE(kHead.IsChatBalloonShown());
}

TEST_F(HeadInfoTest, NpcLinesRestartWithinTwoThousandAndHideFartherAway)
{
    CAppNPCActor kNpc(2, obj_tbl_merchant);
    CAppActorHeadInfo kHead(&kNpc);
    kHead.SetChatText("hello", false);
    // Hidden by hand first, so that the balloon seen after the next update must have been brought
    // back by the distance check.
    kHead.ShowChatBalloon(false);
    UpdateAt(kHead, 1500.0f);
    EXPECT_TRUE(kHead.IsChatBalloonShown());
    EXPECT_EQ(kHead.GetHideDelay(), 15.0f);
    // The limit is exclusive: exactly 2000 already counts as too far.
    UpdateAt(kHead, 2000.0f);
    EXPECT_FALSE(kHead.IsChatBalloonShown());
}

// The cases fit the wider of line and name plus 20, cut to the maximum: a line of 30 under a name
// of 50 gives 70, a line of 100 gives 120, and a line of 300 would give 320 but stops at 300.
TEST_F(HeadInfoTest, BalloonWidthIsTheNameWidthPlusTwentyOrTheMaximum)
{
    const struct
    {
        int32_t m_iLine, m_iName, m_iMax, m_iWidth;
    } akCases[] = {{30, 50, 300, 70}, {50, 50, 300, 70}, {100, 50, 300, 120}, {300, 50, 300, 300}, {400, 50, 300, 300}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppActorHeadInfo::BalloonWidth(kCase.m_iLine, kCase.m_iName, kCase.m_iMax), kCase.m_iWidth)
            << kCase.m_iLine;
    CAppUserActor kUser(1);
    CAppActorHeadInfo kHead(&kUser);
    kHead.SetNameText("LongName", NiColorA(1, 1, 1, 1));
    kHead.SetChatText("hi", false);
    EXPECT_EQ(kHead.GetBalloonWidth(), CAppActorHeadInfo::TextWidth("LongName") + 20);
}

// The accepted row comes last because the checks after the loop start from a shown emblem with
// index 3. Index 512 and -1 are refused with a good key, and the two bad keys are refused with a
// good index, so each row fails for one reason.
TEST_F(HeadInfoTest, EmblemKeysAndIndexesOutsideTheirRangesAreIgnored)
{
    CAppUserActor kUser(1);
    CAppActorHeadInfo kHead(&kUser);
    const struct
    {
        uint32_t m_uiKey;
        int32_t m_iIndex;
        bool m_bShown;
    } akCases[] = {{0x00010001u, 512, false},
                   {0x80000001u, 3, false},
                   {0x00010081u, 3, false},
                   {0x00010001u, -1, false},
                   {0x00010001u, 3, true}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_uiKey);
        // The services give this index when SetGuildEmblem asks for it, so it has to be set before
        // the call.
        m_kServices.m_iEmblem = kCase.m_iIndex;
        kHead.SetGuildEmblem(kCase.m_uiKey);
        EXPECT_EQ(kHead.IsEmblemShown(), kCase.m_bShown);
    }
    EXPECT_EQ(kHead.GetEmblemIndex(), 3);
    kHead.CheckGuildEmblem(0x0001FFFFu);
    EXPECT_FALSE(kHead.IsEmblemShown());
    // Only players and user ships carry an emblem.
    CAppMonsterActor kMonster(2);
    CAppActorHeadInfo kMonsterHead(&kMonster);
    // Key and index are the pair just accepted for a user, which leaves the owner's kind as the
    // only reason for refusal.
    kMonsterHead.SetGuildEmblem(0x00010001u);
    EXPECT_FALSE(kMonsterHead.IsEmblemShown());
}

TEST_F(HeadInfoTest, MarkImageSitsLeftOfTheNameAndFollowsTheMarkFlag)
{
    CAppUserActor kUser(1);
    CAppActorHeadInfo kHead(&kUser);
    ASSERT_NE(kHead.GetNameLine(), nullptr);
    NiRefPtr<UIStaticImage> spMark = new UIStaticImage;
    // The flag is set while there is no image yet; the head remembers it and applies it when the
    // image arrives.
    kHead.ShowMark(true);
    kHead.SetMarkImage(spMark);
    EXPECT_TRUE(spMark->IsShow());
    // Setting the name also places the mark again, 18 pixels left of the name line at the same
    // height.
    kHead.SetNameText("Maelis", NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    const UIPoint kName = kHead.GetNameLine()->GetPos();
    EXPECT_EQ(spMark->GetPos(), UIPoint(static_cast<int16_t>(kName.x - 18), kName.y));
    kHead.ShowMark(false);
    EXPECT_FALSE(spMark->IsShow());
    EXPECT_FALSE(kHead.IsMarkShown());
    // Taken away, the image leaves the head's form.
    kHead.SetMarkImage(nullptr);
    // The test's own reference keeps the image alive after the head lets go, so its parent can
    // still be read.
    EXPECT_EQ(spMark->GetParent(), nullptr);
}

// Without a board the toggle does nothing and returns false. With one, the first toggle swaps full
// for compact and keeps the icon; the second hides both and sets the icon back to 3.
TEST_F(HeadInfoTest, CompactToggledTwiceHidesBothBoardsAndResetsTheIcon)
{
    CAppUserActor kUser(1);
    CAppActorHeadInfo kHead(&kUser);
    EXPECT_FALSE(kHead.ToggleBoardCompact());
    kHead.ShowBoard(true);
    kHead.SetBoardIcon(1);
    EXPECT_TRUE(kHead.IsFullBoardShown());
    EXPECT_TRUE(kHead.ToggleBoardCompact());
    EXPECT_TRUE(kHead.IsCompactBoardShown());
    EXPECT_FALSE(kHead.IsFullBoardShown());
    EXPECT_EQ(kHead.GetBoardIcon(), 1);
    EXPECT_TRUE(kHead.ToggleBoardCompact());
    EXPECT_FALSE(kHead.IsBoardShown());
    EXPECT_EQ(kHead.GetBoardIcon(), 3);
}

TEST_F(HeadInfoTest, HPFormHidesWhenItsTimerRunsOutUnlessTheOwnerIsTheTarget)
{
    CAppMonsterActor kMonster(1);
    CAppActorHeadInfo kHead(&kMonster);
    kHead.ShowHPBar(true);
    kHead.SetHPFormTimer(5.0f);
    // 4 of the 5 seconds pass, leaving 1. The next step of 2 seconds overruns the timer, and only
    // being the target keeps the form up.
    UpdateAt(kHead, 100.0f, 4.0f);
    EXPECT_TRUE(kHead.IsHPFormShown());
    m_kServices.m_pkTarget = &kMonster;
    UpdateAt(kHead, 100.0f, 2.0f);
    EXPECT_TRUE(kHead.IsHPFormShown());
    // Cleared so that the timer decides again, and so that the services keep no pointer to the
    // local monster after the test.
    m_kServices.m_pkTarget = nullptr;
    kHead.SetHPFormTimer(1.0f);
    UpdateAt(kHead, 100.0f, 2.0f);
    EXPECT_FALSE(kHead.IsHPFormShown());
    kHead.SetHPBar(25, 100);
    EXPECT_EQ(kHead.GetHPBarValue(), 0.25f);
    // A maximum of 0 is ignored and the bar keeps its earlier 25 / 100 instead of dividing by
    // zero.
    kHead.SetHPBar(50, 0);
    EXPECT_EQ(kHead.GetHPBarValue(), 0.25f);
    // From the owner's own points, negative HP counting as 0.
    kMonster.SetMaxHP(200);
    CAppHPChange kChange;
    kChange.m_iNewHP = 50;
    kMonster.ApplyHPChange(kChange);
    kHead.RefreshHPBarFromOwner();
    EXPECT_EQ(kHead.GetHPBarValue(), 0.25f);
    kChange.m_iNewHP = -5;
    kMonster.ApplyHPChange(kChange);
    kHead.RefreshHPBarFromOwner();
    EXPECT_EQ(kHead.GetHPBarValue(), 0.0f);
}
} // namespace
