/*
 * Drives a slider and a spin button with hand-made mouse messages and checks the value, the knob
 * or arrow state and the data item behind them. A test builds the widget on a known rectangle, in
 * some cases ties it to a registry item through a data link, and then sends presses, moves and
 * releases in screen coordinates. Changes run both ways: a click or drag writes the item, and a
 * new item value moves the knob. The spin button fixture extends the slider fixture to share its
 * registry clean-up; the slider's own tests are not repeated for it.
 */
#include <memory>
#include <string>

#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "UIButton.h"
#include "UISliderBar.h"
#include "UISpinButton.h"
#include "UIWidgetTestSupport.h"

class UISliderBarTest : public UIWidgetTest
{
protected:
    void TearDown() override
    {
        // The items, their names and ids go together: an item left named would meet the next test.
        DestroyDataRegistries();
        // The base fixture is torn down last. The smart pointers local to a test body are released
        // before TearDown starts, so the widgets they held are let go ahead of the registries.
        UIWidgetTest::TearDown();
    }

    // A 100 x 10 slider at (20, 30) over 0-10 with a 10-pixel knob whose left edge runs from 0 to 90.
    NiRefPtr<UISliderBar> Slider()
    {
        NiRefPtr<UISliderBar> spSlider = new UISliderBar;
        UIRect kRect;
        kRect.Set(20, 30, 100, 10);
        spSlider->SetRect(kRect);
        spSlider->SetKnobImage(Control(nullptr, 0, 0, 10, 10));
        // The right limit comes first. 90 is the 100-pixel width less the 10-pixel knob, so at the
        // limit the knob's right edge meets the slider's.
        spSlider->SetKnobLimits(90, 0);
        spSlider->SetRange(0.0, 10.0, 1.0);
        return spSlider;
    }

    // An item of the kind in the registry with the range, and the slider's link on it.
    CAppDataItem* Bind(UISliderBar* pkSlider, nsDataType eType, std::uint32_t uiMin, std::uint32_t uiMax,
                       std::uint32_t uiStep, std::uint32_t uiValue)
    {
        const char* pcName = eType == eFLOAT ? "DID_SLIDER_FLOAT" : "DID_SLIDER_INT";
        CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate(pcName, eType);
        EXPECT_NE(pkItem, nullptr);
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded by EXPECT and null goes back to the caller, which asserts on it.
        if (pkItem == nullptr)
            return nullptr;
        // For an eFLOAT item the four numbers are the bit patterns of floats, as FloatBits gives
        // them, not whole numbers.
        pkItem->SetRange(uiMin, uiMax, uiStep);
        pkItem->SetIntValue(uiValue);
        UISliderBarDataLink* pkLink = new UISliderBarDataLink;
        EXPECT_TRUE(CAppDataRegistry::GetInstance()->AddObserver(pcName, pkLink));
        pkSlider->SetDataLink(pkLink);
        // The link has to be set before this call: a slider without one answers false, as
        // FloatItemsAndAnEmptyRange checks.
        EXPECT_TRUE(pkSlider->SetDataType(eType));
        return pkItem;
    }

    static LPARAM Local(const UIObjectBase* pkObject, int iX, int iY)
    {
        // Mouse messages carry screen positions, so (57, 5) on the slider at (20, 30) becomes (77,
        // 35).
        return At(pkObject->GetScreenRect().m_sLeft + iX, pkObject->GetScreenRect().m_sTop + iY);
    }
};

TEST_F(UISliderBarTest, KnobFollowsTheValueAndAClickSnapsTheValue)
{
    NiRefPtr<UISliderBar> spSlider = Slider();
    // The scale is 100 pixels over a span of 10, not the 90 pixels of knob travel over 10. Value 4
    // therefore puts the knob at 40, which is 60 on the screen.
    EXPECT_DOUBLE_EQ(spSlider->GetPixelsPerUnit(), 10.0);
    spSlider->SetValue(4.0);
    EXPECT_EQ(spSlider->GetKnobRect(), UIRect(40, 0, 50, 10));
    EXPECT_EQ(spSlider->GetKnobImage()->GetScreenRect(), UIRect(60, 30, 70, 40));
    // 25 is above the maximum of 10. Even 10 would place the knob at 100, so the right limit holds
    // it at 90.
    spSlider->SetValue(25.0);
    EXPECT_EQ(spSlider->GetKnobRect().m_sLeft, 90);

    // A click at 57: the 10-pixel snap gives 50, less half the knob.
    EXPECT_TRUE(spSlider->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Local(spSlider, 57, 5)));
    EXPECT_EQ(spSlider->GetKnobRect().m_sLeft, 45);
    EXPECT_DOUBLE_EQ(spSlider->GetValue(), 4.5);
    EXPECT_EQ(spSlider->GetLastSnap(), 45);
    // Within one snap of the last one the knob stays.
    spSlider->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Local(spSlider, 52, 5));
    EXPECT_EQ(spSlider->GetKnobRect().m_sLeft, 45);
    // Past the limits: the limit, and the minimum or maximum.
    spSlider->SetKnobLimits(80, 20);
    // 10 less half the knob is 5, left of the limit 20. The value becomes the minimum 0, not the
    // 2.0 that pixel 20 would stand for; likewise the click at 95 below gives 10.0 and not 8.0.
    spSlider->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Local(spSlider, 10, 5));
    EXPECT_EQ(spSlider->GetKnobRect().m_sLeft, 20);
    EXPECT_DOUBLE_EQ(spSlider->GetValue(), 0.0);
    spSlider->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Local(spSlider, 95, 5));
    EXPECT_EQ(spSlider->GetKnobRect().m_sLeft, 80);
    EXPECT_DOUBLE_EQ(spSlider->GetValue(), 10.0);
}

TEST_F(UISliderBarTest, DraggingTheKnobWritesTheItemOnlyUnderCapture)
{
    NiRefPtr<UISliderBar> spSlider = Slider();
    CAppDataItem* pkItem = Bind(spSlider, eINT, 0, 100, 1, 30);
    ASSERT_NE(pkItem, nullptr);
    // The item's range 0-100 has replaced the slider's own 0-10, so one pixel is one unit and
    // value 30 stands at pixel 30.
    EXPECT_DOUBLE_EQ(spSlider->GetPixelsPerUnit(), 1.0);
    EXPECT_EQ(spSlider->GetKnobRect().m_sLeft, 30);

    // Pressing on the knob takes the capture; moves then drag it and write the item, truncated.
    spSlider->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Local(spSlider, 33, 5));
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsCapture(spSlider));
    spSlider->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, Local(spSlider, 62, 5));
    // 62 less half the 10-pixel knob is 57. The knob centres on the mouse and does not keep the
    // 3-pixel offset at which it was grabbed.
    EXPECT_EQ(static_cast<CAppIntData*>(pkItem)->GetInt(), 57);
    EXPECT_EQ(spSlider->GetKnobRect().m_sLeft, 57);
    spSlider->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, Local(spSlider, 62, 5));
    EXPECT_FALSE(UIFocusManager::GetInstance()->IsCapture(spSlider));
    // With the capture released this move is ignored; had the drag gone on, the item would have
    // followed it to 75.
    spSlider->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, Local(spSlider, 80, 5));
    EXPECT_EQ(static_cast<CAppIntData*>(pkItem)->GetInt(), 57);

    // The item places the knob.
    pkItem->SetIntValue(12);
    EXPECT_EQ(spSlider->GetKnobRect().m_sLeft, 12);
}

TEST_F(UISliderBarTest, FloatItemsAndAnEmptyRange)
{
    NiRefPtr<UISliderBar> spSlider = Slider();
    CAppDataItem* pkItem = Bind(spSlider, eFLOAT, CAppNumericData::FloatBits(0.0f), CAppNumericData::FloatBits(1.0f),
                                CAppNumericData::FloatBits(0.1f), CAppNumericData::FloatBits(0.25f));
    ASSERT_NE(pkItem, nullptr);
    // 100 pixels over a span of 1.0, so the step of 0.1 is a 10-pixel snap. The click at 57 snaps
    // to 50, less half the knob is 45, and the item gets 0.45.
    EXPECT_DOUBLE_EQ(spSlider->GetPixelsPerUnit(), 100.0);
    EXPECT_EQ(spSlider->GetKnobRect().m_sLeft, 25);
    spSlider->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Local(spSlider, 57, 5));
    EXPECT_NEAR(static_cast<CAppFloatData*>(pkItem)->GetFloat(), 0.45f, 1e-6f);

    // Maximum equal to minimum: the knob stays at the left limit, the value at the minimum.
    NiRefPtr<UISliderBar> spEmpty = Slider();
    // A left limit of 5 tells the limit apart from a knob that was simply left at 0.
    spEmpty->SetKnobLimits(90, 5);
    spEmpty->SetRange(3.0, 3.0, 1.0);
    spEmpty->SetValue(7.0);
    EXPECT_EQ(spEmpty->GetKnobRect().m_sLeft, 5);
    spEmpty->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, Local(spEmpty, 50, 5));
    EXPECT_DOUBLE_EQ(spEmpty->GetValue(), 3.0);
    EXPECT_FALSE(Slider()->SetDataType(eINT));
}

TEST_F(UISliderBarTest, CopyTakesTheKnobLimitsAndRange)
{
    NiRefPtr<UISliderBar> spSlider = Slider();
    spSlider->SetValue(4.0);
    NiRefPtr<UIObjectBase> spClone;
    spSlider->Clone(spClone);
    UISliderBar* pkCopy = NiCastTo<UISliderBar>(spClone.Get());
    ASSERT_NE(pkCopy, nullptr);
    ASSERT_NE(pkCopy->GetKnobImage(), nullptr);
    EXPECT_NE(pkCopy->GetKnobImage(), spSlider->GetKnobImage());
    // The copied knob picture must hang on the copy; under the original's parent it would be
    // placed with the wrong slider.
    EXPECT_EQ(pkCopy->GetKnobImage()->GetParent(), pkCopy);
    EXPECT_EQ(pkCopy->GetKnobRect(), UIRect(40, 0, 50, 10));
    EXPECT_DOUBLE_EQ(pkCopy->GetPixelsPerUnit(), 10.0);
    EXPECT_DOUBLE_EQ(pkCopy->GetValue(), 4.0);
    std::int32_t iRight = 0;
    std::int32_t iLeft = 0;
    pkCopy->GetKnobLimits(iRight, iLeft);
    EXPECT_EQ(iRight, 90);
    EXPECT_EQ(iLeft, 0);
}

class UISpinButtonTest : public UISliderBarTest
{
protected:
    // A 20 x 20 spin button at (100, 100): the increase arrow on top, the decrease arrow below.
    NiRefPtr<UISpinButton> Spin()
    {
        NiRefPtr<UISpinButton> spSpin = new UISpinButton;
        UIRect kRect;
        kRect.Set(100, 100, 20, 20);
        spSpin->SetRect(kRect);
        spSpin->SetIncreaseImage(ButtonPictures(20, 10));
        NiRefPtr<UIStateImage> spDown = ButtonPictures(20, 10);
        kRect.Set(0, 10, 20, 10);
        spDown->SetRect(kRect);
        // The decrease picture was moved 10 pixels down first, so the two arrows do not overlap
        // and a press at y 105 or 115 picks one of them.
        spSpin->SetDecreaseImage(spDown);
        spSpin->UpdateRect();
        // Starting the range at 1 makes a wrap to the minimum distinct from a reset to 0.
        spSpin->SetRange(1.0, 5.0, 1.0);
        spSpin->SetValue(1.0);
        return spSpin;
    }

    // Press and release points are separate so that a test can let go of the button away from the
    // arrow.
    static void Click(UISpinButton* pkSpin, int iX, int iY, int iUpX, int iUpY)
    {
        pkSpin->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(iX, iY));
        pkSpin->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(iUpX, iUpY));
    }
};

TEST_F(UISpinButtonTest, StepsWrapRoundAtTheEnds)
{
    NiRefPtr<UISpinButton> spSpin = Spin();
    std::vector<double> kValues;
    for (int i = 0; i < 5; i++)
    {
        Click(spSpin, 105, 105, 105, 105);
        kValues.push_back(spSpin->GetValue());
    }
    EXPECT_EQ(kValues, (std::vector<double>{2, 3, 4, 5, 1}));
    // Stepping down from the minimum 1 wraps to the maximum 5; the next click goes on to 4.
    Click(spSpin, 105, 115, 105, 115);
    EXPECT_DOUBLE_EQ(spSpin->GetValue(), 5.0);
    Click(spSpin, 105, 115, 105, 115);
    EXPECT_DOUBLE_EQ(spSpin->GetValue(), 4.0);
    // A press outside both arrows steps nothing.
    Click(spSpin, 300, 300, 105, 105);
    EXPECT_DOUBLE_EQ(spSpin->GetValue(), 4.0);
}

TEST_F(UISpinButtonTest, AReleaseAnywhereStepsFiresTheLinksAndWritesTheItem)
{
    RecordingCommands kCommands({"CID_SPIN_UP", "CID_SPIN_DOWN"});
    NiRefPtr<UISpinButton> spSpin = Spin();
    spSpin->SetIncreaseLink(kCommands.ID("CID_SPIN_UP"), "up");
    spSpin->SetDecreaseLink(kCommands.ID("CID_SPIN_DOWN"), "down");
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->GetOrCreate("DID_SPIN_INT", eINT);
    // Range and value are in the item before the link is made, and linking brings both over: the
    // maximum falls from 5 to 3 and the value becomes 2.
    pkItem->SetRange(0, 3, 1);
    pkItem->SetIntValue(2);
    ASSERT_TRUE(spSpin->SetScrollDataLink("DID_SPIN_INT", eINT));
    EXPECT_DOUBLE_EQ(spSpin->GetMaximum(), 3.0);
    EXPECT_DOUBLE_EQ(spSpin->GetValue(), 2.0);

    spSpin->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(105, 105));
    EXPECT_EQ(spSpin->GetPressed(), UISpinButton::PRESSED_INCREASE);
    EXPECT_EQ(spSpin->GetIncreaseButton()->GetState(), UIButton::STATE_PUSHED);
    EXPECT_TRUE(UIFocusManager::GetInstance()->IsCapture(spSpin));
    spSpin->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(600, 400));
    EXPECT_EQ(static_cast<CAppIntData*>(pkItem)->GetInt(), 3);
    EXPECT_EQ(spSpin->GetPressed(), UISpinButton::PRESSED_NONE);
    EXPECT_EQ(spSpin->GetIncreaseButton()->GetState(), UIButton::STATE_NORMAL);
    EXPECT_FALSE(UIFocusManager::GetInstance()->IsCapture(spSpin));
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"up"}));

    Click(spSpin, 105, 115, 0, 0);
    EXPECT_EQ(static_cast<CAppIntData*>(pkItem)->GetInt(), 2);
    // Run returns just what has been fired since its last call, so the earlier "up" is not listed
    // again.
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"down"}));
    // A failed link also drops the one that was there.
    EXPECT_FALSE(spSpin->SetScrollDataLink("NoSuchItem", eINT));
    EXPECT_EQ(spSpin->GetDataLink(), nullptr);
}

TEST_F(UISpinButtonTest, MouseOverAndCopies)
{
    NiRefPtr<UISpinButton> spSpin = Spin();
    spSpin->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(105, 115));
    EXPECT_TRUE(UIMouseOverManager::GetInstance()->IsMouseOver(spSpin->GetDecreaseButton()));
    EXPECT_EQ(spSpin->GetDecreaseButton()->GetState(), UIButton::STATE_MOUSEOVER);
    spSpin->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(105, 105));
    EXPECT_TRUE(UIMouseOverManager::GetInstance()->IsMouseOver(spSpin->GetDecreaseButton()));

    NiRefPtr<UIObjectBase> spClone;
    spSpin->Clone(spClone);
    UISpinButton* pkCopy = NiCastTo<UISpinButton>(spClone.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_NE(pkCopy->GetIncreaseButton(), spSpin->GetIncreaseButton());
    EXPECT_EQ(pkCopy->GetIncreaseButton()->GetParent(), pkCopy);
    EXPECT_DOUBLE_EQ(pkCopy->GetMaximum(), 5.0);
    // The copy's rectangles are brought up to date before the click, which is aimed at screen
    // positions. The copy lies where the original does, so the values below show which of the two
    // was stepped.
    pkCopy->UpdateRect();
    Click(pkCopy, 105, 105, 105, 105);
    EXPECT_DOUBLE_EQ(pkCopy->GetValue(), 2.0);
    EXPECT_DOUBLE_EQ(spSpin->GetValue(), 1.0);
}
