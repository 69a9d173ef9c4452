#include "UITooltip.h"

#include "CAppFontManager.h"
#include "CAppMouseState.h"
#include "UIFrameImage.h"
#include "UIStaticText.h"
#include "UITestSupport.h"
#include "UITooltipManager.h"

class UITooltipTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        UIObjectBase::SetScreenSize(800, 600);
    }
    void TearDown() override
    {
        UITooltipManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UITest::TearDown();
    }
    // Whether the tooltip is shown after each of the steps.
    static std::vector<bool> Steps(UITooltip& kTooltip, int iCount, float fDelta)
    {
        std::vector<bool> kShown;
        for (int i = 0; i < iCount; i++)
        {
            kTooltip.Update(0.0f, fDelta);
            kShown.push_back(kTooltip.IsShow());
        }
        return kShown;
    }
};

TEST_F(UITooltipTest, TheTooltipShowsAfterTheHoverTimeAndHidesAfterTheFade)
{
    NiRefPtr<UIObjectBase> spTarget = Control(nullptr, 100, 100, 50, 20);
    spTarget->SetTooltipData("Open the bag");
    const struct
    {
        float m_fHover;
        std::vector<bool> m_kShown;
    } akCases[] = {{0.5f, {false, false, true, true}}, {0.0f, {true, true, true, true}}};
    for (const auto& kCase : akCases)
    {
        UITooltip kTooltip;
        kTooltip.SetHoverTime(kCase.m_fHover);
        kTooltip.SetFadeTime(0.2f);
        kTooltip.SetTarget(spTarget);
        EXPECT_TRUE(kTooltip.IsActive());
        EXPECT_EQ(Steps(kTooltip, 4, 0.2f), kCase.m_kShown) << kCase.m_fHover;
    }
    // Deactivated while appearing: hidden at the next update. While shown: hidden at the second.
    UITooltip kTooltip;
    kTooltip.SetFadeTime(1.0f);
    kTooltip.SetTarget(spTarget);
    kTooltip.Update(0.0f, 0.1f);
    EXPECT_EQ(kTooltip.GetPhase(), UITooltip::PHASE_APPEARING);
    kTooltip.SetTarget(nullptr);
    EXPECT_EQ(Steps(kTooltip, 1, 0.1f), std::vector<bool>{false});
    kTooltip.SetFadeTime(0.0f);
    kTooltip.SetTarget(spTarget);
    Steps(kTooltip, 2, 0.1f);
    EXPECT_EQ(kTooltip.GetPhase(), UITooltip::PHASE_SHOWN);
    kTooltip.SetTarget(nullptr);
    EXPECT_EQ(Steps(kTooltip, 2, 0.1f), (std::vector<bool>{true, false}));
    EXPECT_EQ(kTooltip.GetTarget(), nullptr);
    // A target without tooltip text never shows.
    NiRefPtr<UIObjectBase> spSilent = Control(nullptr, 0, 0, 10, 10);
    kTooltip.SetTarget(spSilent);
    EXPECT_EQ(Steps(kTooltip, 3, 0.5f), (std::vector<bool>{false, false, false}));
}

TEST_F(UITooltipTest, PlacementKeepsTheTooltipOnTheScreen)
{
    UITooltip kTooltip;
    kTooltip.SetFrameBorder(25);
    NiRefPtr<UIObjectBase> spTarget = Control(nullptr, 700, 100, 100, 20);
    spTarget->SetTooltipData("x");
    kTooltip.SetTarget(spTarget);
    const std::int16_t sWidth = kTooltip.GetFrame()->GetRect().GetWidth();
    const std::int16_t sHeight = kTooltip.GetFrame()->GetRect().GetHeight();
    // Beside the middle of the target, moved left by its width when it would leave the right edge.
    EXPECT_EQ(kTooltip.GetPos().x, 750 - sWidth);
    EXPECT_EQ(kTooltip.GetPos().y, 120 - 15);
    // A wide frame of 150 over a target at 700 on an 800 screen: 750 - 150.
    kTooltip.GetFrame()->SetRect(UIRect(0, 0, 150, sHeight));
    kTooltip.PlaceAt(spTarget);
    EXPECT_EQ(kTooltip.GetPos().x, 600);
    // Near the bottom edge it goes above the target.
    NiRefPtr<UIObjectBase> spLow = Control(nullptr, 100, 580, 40, 20);
    kTooltip.PlaceAt(spLow);
    EXPECT_EQ(kTooltip.GetPos().y, 580 - sHeight + 15);

    // At the pointer: below and right of a 32 x 32 cursor; above the pointer near the bottom edge.
    CAppMouseState::GetInstance()->SetPosition(200, 300);
    ASSERT_TRUE(kTooltip.ShowText("at the pointer", 0, 0));
    EXPECT_EQ(kTooltip.GetPos(), UIPoint(232, 332));
    CAppMouseState::GetInstance()->SetPosition(200, 590);
    kTooltip.ShowText("at the pointer", 3, 4);
    EXPECT_EQ(kTooltip.GetPos().y, 590 - kTooltip.GetFrame()->GetRect().GetHeight() + 4);
    EXPECT_FALSE(kTooltip.ShowText("", 0, 0));
    EXPECT_FALSE(kTooltip.IsActive());
}

TEST_F(UITooltipTest, ThePointerLeavingTheTargetDeactivates)
{
    UITooltip kTooltip;
    NiRefPtr<UIObjectBase> spTarget = Control(nullptr, 100, 100, 50, 20);
    spTarget->SetTooltipData("tip");
    kTooltip.SetTarget(spTarget);
    EXPECT_TRUE(kTooltip.OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(110, 110)));
    EXPECT_TRUE(kTooltip.IsActive());
    kTooltip.OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(10, 10));
    EXPECT_FALSE(kTooltip.IsActive());
    EXPECT_EQ(kTooltip.GetTarget(), nullptr);
}

TEST_F(UITooltipTest, TheManagerIsANoOpWithoutATooltip)
{
    UITooltipManager* pkTooltips = UITooltipManager::GetInstance();
    NiRefPtr<UIObjectBase> spTarget = Control(nullptr, 100, 100, 50, 20);
    spTarget->SetTooltipData("tip");
    pkTooltips->SetTarget(spTarget);
    pkTooltips->SetText("text");
    pkTooltips->Update(0.0f, 1.0f);
    pkTooltips->Draw(nullptr);
    EXPECT_FALSE(pkTooltips->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(0, 0)));
    EXPECT_FALSE(pkTooltips->GetTarget());
    pkTooltips->Load("NoSuchFile.xml");
    EXPECT_EQ(pkTooltips->GetTooltip(), nullptr);

    // With one: forms hand it the hovered child through the manager; a null target keeps the control.
    NiRefPtr<UITooltip> spTooltip = new UITooltip;
    pkTooltips->SetTooltip(spTooltip);
    pkTooltips->SetTarget(spTarget);
    EXPECT_EQ(pkTooltips->GetTarget().Get(), spTarget.Get());
    pkTooltips->SetTarget(nullptr);
    EXPECT_FALSE(spTooltip->IsActive());
    EXPECT_EQ(pkTooltips->GetTooltip(), spTooltip.Get());
    pkTooltips->SetText("");
    EXPECT_FALSE(spTooltip->IsActive());
    // The UI manager updates it each frame.
    pkTooltips->SetText("text");
    CAppUIManager::GetInstance()->Update(0.0f, 0.1f);
    EXPECT_TRUE(spTooltip->IsShow());
}
