#include "UIScrollBar.h"

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "UIButton.h"
#include "UIStateImage.h"
#include "UIThumb.h"
#include "UIWidgetTestSupport.h"

// A scrolled control that records what the bar tells it.
class ScrollTarget : public UIObjectBase
{
public:
    void ScrollUp() override { m_kCalls.push_back("up"); }
    void ScrollDown() override { m_kCalls.push_back("down"); }
    void SetScrollPos(double dPosition) override { m_kCalls.push_back("pos " + std::to_string(int(dPosition))); }
    std::vector<std::string> m_kCalls;
};

namespace
{
NiRefPtr<UIStateImage> BarPicture(std::int16_t sX, std::int16_t sY, std::int16_t sW, std::int16_t sH)
{
    NiRefPtr<UIStateImage> spImage = ButtonPictures(sW, sH);
    UIRect kRect;
    kRect.Set(sX, sY, sW, sH);
    spImage->SetRect(kRect);
    return spImage;
}
} // namespace

class UIScrollBarTest : public UIWidgetTest
{
protected:
    // A vertical bar at (100, 100), 20 x 140: the decrease arrow at the top, the increase arrow at the bottom, a
    // 20-pixel thumb, so the track runs from 20 to 120 (100 pixels) and the thumb travels 80.
    NiRefPtr<UIScrollBar> VerticalBar(double dMaximum = 8.0)
    {
        NiRefPtr<UIScrollBar> spBar = new UIScrollBar;
        spBar->SetDecreaseImage(BarPicture(0, 0, 20, 20));
        spBar->SetIncreaseImage(BarPicture(0, 120, 20, 20));
        spBar->SetThumbImage(BarPicture(0, 20, 20, 20));
        UIRect kRect;
        kRect.Set(100, 100, 20, 140);
        spBar->SetRect(kRect);
        spBar->SetRange(0.0, dMaximum, 1.0);
        spBar->SetTarget(m_spTarget);
        return spBar;
    }
    std::int16_t ThumbTop(const UIScrollBar& kBar) const { return kBar.GetThumb()->GetRect().m_sTop; }

    NiRefPtr<ScrollTarget> m_spTarget = new ScrollTarget;
};

TEST_F(UIScrollBarTest, TheValueStaysWithinTheSpan)
{
    NiRefPtr<UIScrollBar> spBar = new UIScrollBar;
    spBar->SetRange(5.0, 20.0, 1.0);
    const struct
    {
        double m_dIn, m_dOut;
    } akCases[] = {{30.0, 15.0}, {-2.0, 0.0}, {7.5, 7.5}, {15.0, 15.0}};
    for (const auto& kCase : akCases)
    {
        spBar->SetValue(kCase.m_dIn, false);
        EXPECT_EQ(spBar->GetValue(), kCase.m_dOut) << kCase.m_dIn;
    }
    // A range whose maximum is not above its minimum pins the value at 0.
    spBar->SetRange(3.0, 3.0, 1.0);
    spBar->SetValue(2.0, true);
    EXPECT_EQ(spBar->GetValue(), 0.0);
}

TEST_F(UIScrollBarTest, TheThumbStandsForTheValueOnTheTrack)
{
    NiRefPtr<UIScrollBar> spBar = VerticalBar();
    EXPECT_EQ(spBar->GetTrack(), UIRect(0, 20, 20, 120));
    std::int16_t sMin = 0, sMax = 0;
    spBar->GetThumb()->GetMoveRange(sMin, sMax);
    EXPECT_EQ(sMin, 20);
    EXPECT_EQ(sMax, 100);
    const struct
    {
        double m_dValue;
        std::int16_t m_sTop;
    } akCases[] = {{4.0, 60}, {0.0, 20}, {8.0, 100}, {1.0, 30}, {3.0, 50}};
    for (const auto& kCase : akCases)
    {
        spBar->SetValue(kCase.m_dValue, true);
        EXPECT_EQ(ThumbTop(*spBar), kCase.m_sTop) << kCase.m_dValue;
    }
    // A span below 1 keeps the thumb at the track's start whatever the value.
    spBar->SetRange(2.0, 2.5, 1.0);
    spBar->SetValue(0.4, true);
    EXPECT_EQ(ThumbTop(*spBar), 20);
}

TEST_F(UIScrollBarTest, DraggingTheThumbSetsTheValueWithoutSnapping)
{
    RecordingCommands kCommands({"CID_UISCROLLPOSITION"});
    NiRefPtr<UIScrollBar> spBar = VerticalBar();
    spBar->SetThumbLink(kCommands.ID("CID_UISCROLLPOSITION"), "UID_LIST");
    // The thumb lies at (100, 120) on the screen; press it and pull it 25 pixels down.
    EXPECT_TRUE(spBar->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 125)));
    EXPECT_EQ(spBar->GetPressedPart(), UIScrollBar::PART_THUMB);
    EXPECT_TRUE(spBar->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(110, 150)));
    EXPECT_EQ(spBar->GetValue(), 2.0);
    EXPECT_EQ(ThumbTop(*spBar), 45); // within one step of value 2's place (40): left where the mouse put it
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"UID_LIST,2.000000"});
    EXPECT_EQ(m_spTarget->m_kCalls, std::vector<std::string>{"pos 2"});
    // The thumb cannot leave its travel range.
    spBar->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(110, 400));
    EXPECT_EQ(ThumbTop(*spBar), 100);
    EXPECT_EQ(spBar->GetValue(), 8.0);
    spBar->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(110, 400));
    EXPECT_FALSE(spBar->GetThumb()->IsDragging());
    // Moves after the release do not drag.
    spBar->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(110, 150));
    EXPECT_EQ(spBar->GetValue(), 8.0);
}

TEST_F(UIScrollBarTest, ArrowsTellTheTargetAtThePressAndStepOnTheRelease)
{
    RecordingCommands kCommands({"CID_DOWN", "CID_UP"});
    NiRefPtr<UIScrollBar> spBar = VerticalBar();
    spBar->SetIncreaseLink(kCommands.ID("CID_DOWN"), "more");
    spBar->SetDecreaseLink(kCommands.ID("CID_UP"), "less");
    spBar->SetValue(3.0, true);

    spBar->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 230));
    EXPECT_EQ(m_spTarget->m_kCalls, std::vector<std::string>{"down"});
    EXPECT_EQ(spBar->GetValue(), 3.0);
    EXPECT_EQ(spBar->GetIncreaseButton()->GetState(), UIButton::STATE_PUSHED);
    // Released far from the arrow: the value still steps and the arrow's links fire.
    spBar->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(500, 500));
    EXPECT_EQ(spBar->GetValue(), 4.0);
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"more"});
    EXPECT_EQ(spBar->GetIncreaseButton()->GetState(), UIButton::STATE_NORMAL);
    EXPECT_EQ(spBar->GetPressedPart(), UIScrollBar::PART_NONE);

    spBar->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 105));
    spBar->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(110, 105));
    EXPECT_EQ(spBar->GetValue(), 3.0);
    EXPECT_EQ(m_spTarget->m_kCalls, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"less"});
}

TEST_F(UIScrollBarTest, TrackClicksAndTheWheelStepOnce)
{
    RecordingCommands kCommands({"CID_UISCROLLPOSITION"});
    NiRefPtr<UIScrollBar> spBar = VerticalBar();
    spBar->SetThumbLink(kCommands.ID("CID_UISCROLLPOSITION"), "UID_LIST");
    spBar->SetValue(4.0, true); // thumb at 160..180 on the screen
    spBar->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 130));
    spBar->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(110, 130));
    EXPECT_EQ(spBar->GetValue(), 3.0);
    spBar->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 210));
    spBar->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(110, 210));
    EXPECT_EQ(spBar->GetValue(), 4.0);
    // A track click reaches the thumb's links but not the target directly.
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"UID_LIST,3.000000", "UID_LIST,4.000000"}));
    EXPECT_TRUE(m_spTarget->m_kCalls.empty());

    // A turn away from the user lowers the value; towards the user raises it.
    spBar->OnMouseWheel(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), At(110, 150));
    EXPECT_EQ(spBar->GetValue(), 3.0);
    spBar->OnMouseWheel(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), At(110, 150));
    EXPECT_EQ(spBar->GetValue(), 4.0);
    EXPECT_EQ(m_spTarget->m_kCalls, (std::vector<std::string>{"pos 3", "pos 4"}));
    EXPECT_EQ(kCommands.Run().size(), 2u);
}

TEST_F(UIScrollBarTest, TheTrackRunsBetweenTheArrowsWhereverTheyAre)
{
    const struct
    {
        bool m_bHorizontal;
        UIRect m_kDecrease, m_kIncrease, m_kTrack;
    } akCases[] = {
        // Horizontal, 140 x 20: both arrows at the right end, then one at each end, then both at the left end.
        {true, {100, 0, 120, 20}, {120, 0, 140, 20}, {0, 0, 100, 20}},
        {true, {0, 0, 20, 20}, {120, 0, 140, 20}, {20, 0, 120, 20}},
        {true, {0, 0, 20, 20}, {20, 0, 40, 20}, {40, 0, 140, 20}},
        // Vertical, 20 x 140: both arrows at the bottom, both at the top.
        {false, {0, 100, 20, 120}, {0, 120, 20, 140}, {0, 0, 20, 100}},
        {false, {0, 0, 20, 20}, {0, 20, 20, 40}, {0, 40, 20, 140}},
    };
    for (const auto& kCase : akCases)
    {
        NiRefPtr<UIScrollBar> spBar = new UIScrollBar;
        spBar->SetHorizontal(kCase.m_bHorizontal);
        const UIRect& kD = kCase.m_kDecrease;
        const UIRect& kI = kCase.m_kIncrease;
        spBar->SetDecreaseImage(BarPicture(kD.m_sLeft, kD.m_sTop, kD.GetWidth(), kD.GetHeight()));
        spBar->SetIncreaseImage(BarPicture(kI.m_sLeft, kI.m_sTop, kI.GetWidth(), kI.GetHeight()));
        UIRect kRect;
        kRect.Set(0, 0, kCase.m_bHorizontal ? 140 : 20, kCase.m_bHorizontal ? 20 : 140);
        spBar->SetRect(kRect);
        EXPECT_EQ(spBar->GetTrack(), kCase.m_kTrack) << kCase.m_bHorizontal << " " << kD.m_sLeft << "," << kD.m_sTop;
    }
}

TEST_F(UIScrollBarTest, ADataItemGivesTheRangeAndFollowsTheValue)
{
    CreateDataRegistries();
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate("ScrollValue", eINT);
    ASSERT_NE(pkItem, nullptr);
    pkItem->SetRange(0, 10, 2);
    NiRefPtr<UIScrollBar> spBar = VerticalBar();
    EXPECT_FALSE(spBar->SetScrollDataLink("NoSuchItem", eINT));
    EXPECT_EQ(spBar->GetDataLink(), nullptr);
    ASSERT_TRUE(spBar->SetScrollDataLink("ScrollValue", eINT));
    EXPECT_EQ(spBar->GetMax(), 10.0);
    EXPECT_EQ(spBar->GetStep(), 2.0);
    // The bar writes its value into the item, truncated toward zero ...
    spBar->SetValue(5.5, false);
    EXPECT_EQ(static_cast<CAppNumericData*>(pkItem)->GetInt(), 5);
    // ... and the item moves the bar.
    pkItem->SetIntValue(7);
    EXPECT_EQ(spBar->GetValue(), 7.0);
    EXPECT_EQ(ThumbTop(*spBar), 20 + 56);
    // A new range (a list refilled) reaches the bar with the item's next value; the value stays within it.
    pkItem->SetRange(0, 4, 1);
    pkItem->SetIntValue(6);
    EXPECT_EQ(spBar->GetMax(), 4.0);
    EXPECT_EQ(spBar->GetStep(), 1.0);
    EXPECT_EQ(spBar->GetValue(), 4.0);
    spBar = nullptr;
    DestroyDataRegistries();
}

TEST_F(UIScrollBarTest, ACopyDragsItsOwnThumbAndTheTargetIsNotKept)
{
    NiRefPtr<UIScrollBar> spBar = VerticalBar();
    spBar->SetValue(4.0, true);
    NiRefPtr<UIObjectBase> spObject;
    spBar->Clone(spObject);
    UIScrollBar* pkCopy = NiCastTo<UIScrollBar>(spObject.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_NE(pkCopy->GetThumb(), spBar->GetThumb());
    EXPECT_EQ(pkCopy->GetThumb()->GetParent(), pkCopy);
    EXPECT_EQ(pkCopy->GetThumbImage()->GetParent(), pkCopy);
    EXPECT_EQ(pkCopy->GetValue(), 4.0);
    EXPECT_EQ(pkCopy->GetTarget(), nullptr);
    pkCopy->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 165));
    pkCopy->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(110, 145));
    pkCopy->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(110, 145));
    EXPECT_EQ(pkCopy->GetValue(), 2.0);
    EXPECT_EQ(spBar->GetValue(), 4.0);
}

TEST_F(UIScrollBarTest, AScrolledControlThatIsGoneIsForgotten)
{
    NiRefPtr<UIScrollBar> spBar = VerticalBar();
    {
        NiRefPtr<ScrollTarget> spTarget = new ScrollTarget;
        spBar->SetTarget(spTarget);
    }
    EXPECT_EQ(spBar->GetTarget(), nullptr);
    spBar->OnMouseWheel(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), At(110, 150));
    spBar->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(110, 230));
    spBar->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(110, 230));
    EXPECT_EQ(spBar->GetValue(), 2.0);
}
