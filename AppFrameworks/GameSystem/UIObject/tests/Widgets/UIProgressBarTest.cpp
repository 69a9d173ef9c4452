/*
 * Checks how a progress bar turns its value into the length of its bar picture, and how the end
 * picture, drawing, data links and cloning follow that length. Most tests give the bar a picture
 * 100 wide, so the expected length reads as a percentage of the maximum. The bar changes the size
 * of the picture it was given, so tests keep a pointer to the picture and look at its width. No
 * renderer is needed: draws are either recorded in a log or made on a bar without pictures.
 */
#include <string>
#include <vector>

#include "CAppScalarData.h"
#include "UIFrameImage.h"
#include "UIProgressBar.h"
#include "UIWidgetTestSupport.h"

namespace
{
// A solid static image that records its draws in a shared log under its tag.
class DrawnImage : public UIStaticImage
{
    // Gives the test class its own type record below UIStaticImage, so type checks still see it as
    // a static image.
    NiDeclareTypeRecord(DrawnImage, UIStaticImage)

public:
    DrawnImage(std::vector<std::string>* pkLog, const char* pcTag, std::int16_t sWidth) : m_pkLog(pkLog), m_kTag(pcTag)
    {
        CreateSolid(sWidth, 10, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    // Logs instead of drawing and never touches the renderer, which is why the tests can pass
    // null.
    void Draw(NiRenderer*) override { m_pkLog->push_back(m_kTag); }

private:
    // Not owned; the log has to outlive the image.
    std::vector<std::string>* m_pkLog;
    std::string m_kTag;
};

// The width given here becomes the full length of a bar that takes the image.
NiRefPtr<UIStaticImage> Solid(std::int16_t sWidth)
{
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    spImage->CreateSolid(sWidth, 10, 1.0f, 1.0f, 1.0f, 1.0f);
    return spImage;
}

// Takes width and height, not right and bottom.
UIRect BarRect(int iLeft, int iTop, int iWidth, int iHeight)
{
    UIRect kRect;
    kRect.Set(static_cast<std::int16_t>(iLeft), static_cast<std::int16_t>(iTop), static_cast<std::int16_t>(iWidth),
              static_cast<std::int16_t>(iHeight));
    return kRect;
}
} // namespace

using UIProgressBarTest = UIWidgetTest;

// Length is value / maximum x full length, here 50 / 200 x 100 = 25, and the picture's width is
// set to match.
TEST_F(UIProgressBarTest, LengthIsValueOverMaximumTimesFullLength)
{
    NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
    NiRefPtr<UIStaticImage> spImage = Solid(100);
    ASSERT_TRUE(spBar->SetBarImage(spImage));
    EXPECT_DOUBLE_EQ(spBar->GetFullLength(), 100.0);
    EXPECT_EQ(spBar->GetBarStaticImage(), spImage.Get());
    spBar->SetRange(0.0, 200.0, 1.0);

    spBar->SetValue(50.0);
    EXPECT_DOUBLE_EQ(spBar->GetCurrentLength(), 25.0);
    EXPECT_EQ(spImage->GetSize().x, 25);
    // The same length again does nothing, not even to a picture changed meanwhile.
    spImage->SetImageWidth(60);
    spBar->SetValue(50.0);
    EXPECT_EQ(spImage->GetSize().x, 60);

    struct Case
    {
        double dValue;
        double dLength;
        double dStored;
    };
    // A value above the maximum fills the bar but is stored as given, while one below the minimum
    // is stored as 0. 199 gives 99.5, which the picture cuts to 99 whole pixels. 1e308 checks that
    // a huge value still ends at the full length.
    const Case akCases[] = {{400.0, 100.0, 400.0}, {-5.0, 0.0, 0.0}, {199.0, 99.5, 199.0}, {1e308, 100.0, 1e308}};
    for (const Case& kCase : akCases)
    {
        spBar->SetValue(kCase.dValue);
        EXPECT_DOUBLE_EQ(spBar->GetCurrentLength(), kCase.dLength) << kCase.dValue;
        EXPECT_DOUBLE_EQ(spBar->GetValue(), kCase.dStored) << kCase.dValue;
        EXPECT_EQ(spImage->GetSize().x, static_cast<std::int16_t>(kCase.dLength)) << kCase.dValue;
    }
}

// There is no sensible ratio for such a maximum: zero would divide by zero and -10 would turn 50
// into a negative length. Both must give length 0 and a picture of width 0.
TEST_F(UIProgressBarTest, MaximumOfZeroOrBelowGivesAnEmptyBar)
{
    for (double dMax : {0.0, -10.0})
    {
        NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
        NiRefPtr<UIStaticImage> spImage = Solid(100);
        spBar->SetBarImage(spImage);
        spBar->SetRange(0.0, dMax, 1.0);
        spBar->SetValue(50.0);
        EXPECT_DOUBLE_EQ(spBar->GetCurrentLength(), 0.0) << dMax;
        EXPECT_EQ(spImage->GetSize().x, 0) << dMax;
    }
}

TEST_F(UIProgressBarTest, NullImagesAreRefused)
{
    NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
    EXPECT_FALSE(spBar->SetBarImage(nullptr));
    EXPECT_FALSE(spBar->SetEndImage(nullptr));
    EXPECT_FALSE(spBar->SetStartImage(nullptr));
    EXPECT_FALSE(spBar->GetBarImage());
    // With no pictures set, changing the range and value, drawing and updating must all get by
    // without one.
    spBar->SetRange(0.0, 10.0, 1.0);
    spBar->SetValue(5.0);
    spBar->Draw(nullptr);
    spBar->Update(0.0f, 0.1f);
    spBar->UpdateRect();
}

// The end picture sits where the filled part stops, shifted by the width of the start picture, and
// moves whenever the value changes.
TEST_F(UIProgressBarTest, EndImageFollowsTheBarAfterTheStartImage)
{
    std::vector<std::string> kLog;
    NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
    spBar->SetRect(BarRect(10, 20, 100, 10));
    NiRefPtr<UIObjectBase> spBarImage = new DrawnImage(&kLog, "bar", 100);
    NiRefPtr<UIObjectBase> spEnd = new DrawnImage(&kLog, "end", 4);
    NiRefPtr<UIObjectBase> spStart = new DrawnImage(&kLog, "start", 8);
    spBar->SetBarImage(spBarImage);
    spBar->SetEndImage(spEnd);
    // Set last on purpose to no effect on the result: the end picture still leaves room for it.
    spBar->SetStartImage(spStart);
    EXPECT_EQ(spEnd->GetParent(), spBar.Get());
    EXPECT_EQ(spStart->GetPos(), UIPoint(0, 0));
    spBar->SetRange(0.0, 100.0, 1.0);

    spBar->SetValue(30.0);
    // Start width 8 plus length 30.
    EXPECT_EQ(spEnd->GetPos(), UIPoint(38, 0));
    // Screen positions are worked out here: the bar's (10, 20) plus (38, 0) gives (48, 20).
    spBar->UpdateRect();
    EXPECT_EQ(spEnd->GetScreenPos(), UIPoint(48, 20));

    spBar->Draw(nullptr);
    // The end picture comes last, so it lies on top where pictures overlap.
    EXPECT_EQ(kLog, (std::vector<std::string>{"bar", "start", "end"}));

    // Empty or hidden: nothing is drawn, not even the start image.
    kLog.clear();
    spBar->SetValue(0.0);
    spBar->Draw(nullptr);
    // Back to a visible length, so that being hidden is the only reason left for drawing nothing.
    spBar->SetValue(30.0);
    spBar->SetShow(false);
    spBar->Draw(nullptr);
    EXPECT_TRUE(kLog.empty());
}

TEST_F(UIProgressBarTest, EachBarKindTakesTheLength)
{
    WriteWidgetBmp("uiwidget.bmp");
    // A state-image bar resizes every state.
    NiRefPtr<UIProgressBar> spStateBar = new UIProgressBar;
    NiRefPtr<UIStateImage> spStates = ButtonPictures(80, 10, 2);
    spStateBar->SetBarImage(spStates);
    spStateBar->SetRange(0.0, 4.0, 1.0);
    spStateBar->SetValue(1.0);
    // A quarter of 80. The rectangle of state 1 is checked too, since a state left at its old
    // width would show a full bar once selected.
    EXPECT_EQ(spStates->GetSize().x, 20);
    EXPECT_EQ(spStates->GetStateRect(1)->GetWidth(), 20);

    // A horizontal frame bar is resized and stretches with the progress bar, which takes its new full length.
    NiRefPtr<UIProgressBar> spFrameBar = new UIProgressBar;
    spFrameBar->SetRect(BarRect(0, 0, 100, 10));
    NiRefPtr<UIFrameImage> spFrame = new UIFrameImage;
    spFrame->SetRect(BarRect(0, 0, 100, 10));
    spFrame->SetFrameType(UIFrameImage::TYPE_HORIZONTAL);
    spFrameBar->SetBarImage(spFrame);
    spFrameBar->SetRange(0.0, 100.0, 1.0);
    spFrameBar->SetValue(100.0);
    // Resizing the progress bar while it is full moves its full length from 100 to 150, so the
    // value 50 below gives 75 instead of 50.
    spFrameBar->SetRect(BarRect(0, 0, 150, 10));
    EXPECT_EQ(spFrame->GetSize(), UIPoint(150, 10));
    EXPECT_DOUBLE_EQ(spFrameBar->GetFullLength(), 150.0);
    EXPECT_DOUBLE_EQ(spFrameBar->GetCurrentLength(), 150.0);
    spFrameBar->SetValue(50.0);
    EXPECT_EQ(spFrame->GetSize(), UIPoint(75, 10));
}

// A link copies both the range and the value of its data item into the bar whenever the item
// reports a change, so the bar needs no SetRange call of its own.
TEST_F(UIProgressBarTest, DataLinkTakesRangeAndValueOfNumbersWithARange)
{
    CAppIntData kInt(1);
    CAppFloatData kFloat(2);
    CAppDoubleData kDouble(3);
    CAppUIntData kNoRange(4);
    NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
    spBar->SetBarImage(Solid(100));

    kInt.SetRange(0, 200, 1);
    kInt.AddObserver(new UIProgressBarDataLink);
    // The link is fetched back from the item, so that item and bar share the same one.
    spBar->SetDataLink(static_cast<UIDataLink*>(kInt.GetObserver(0)));
    kInt.SetIntValue(50);
    EXPECT_DOUBLE_EQ(spBar->GetMax(), 200.0);
    EXPECT_DOUBLE_EQ(spBar->GetCurrentLength(), 25.0);
    // The setter takes unsigned bits; the item must read them back as -20, which gives an empty
    // bar. Read as unsigned, they would fill it.
    kInt.SetIntValue(static_cast<std::uint32_t>(-20));
    EXPECT_DOUBLE_EQ(spBar->GetCurrentLength(), 0.0);

    // Float items take range and value as the bit pattern of the float: 0.5 of 2.0 gives 25 of
    // 100.
    kFloat.SetRange(0, CAppNumericData::FloatBits(2.0f), 0);
    kFloat.AddObserver(new UIProgressBarDataLink);
    spBar->SetDataLink(static_cast<UIDataLink*>(kFloat.GetObserver(0)));
    kFloat.SetIntValue(CAppNumericData::FloatBits(0.5f));
    EXPECT_DOUBLE_EQ(spBar->GetMax(), 2.0);
    EXPECT_DOUBLE_EQ(spBar->GetCurrentLength(), 25.0);

    // A double item, or a number without a range, leaves the bar as it was.
    for (CAppDataItem* pkItem : {static_cast<CAppDataItem*>(&kDouble), static_cast<CAppDataItem*>(&kNoRange)})
    {
        UIProgressBarDataLink* pkLink = new UIProgressBarDataLink;
        pkItem->AddObserver(pkLink);
        spBar->SetDataLink(pkLink);
        // Notifies by hand, as no value is changed here. Maximum 2 and length 25 are still those
        // of the float item.
        pkItem->Notify(0, 0, nullptr);
        EXPECT_DOUBLE_EQ(spBar->GetMax(), 2.0);
        EXPECT_DOUBLE_EQ(spBar->GetCurrentLength(), 25.0);
    }
    // Lets go of the last link while the data items still exist.
    spBar->SetDataLink(nullptr);
}

// A clone needs its own pictures, because setting a value resizes them and a shared one would
// change both bars.
TEST_F(UIProgressBarTest, CloneHasItsOwnImagesAndLength)
{
    NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
    spBar->SetBarImage(Solid(100));
    spBar->SetEndImage(Solid(4));
    spBar->SetStartImage(Solid(8));
    spBar->SetRange(0.0, 10.0, 1.0);
    spBar->SetValue(4.0);

    NiRefPtr<UIObjectBase> spCopy;
    spBar->Clone(spCopy);
    UIProgressBar* pkCopy = NiCastTo<UIProgressBar>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_DOUBLE_EQ(pkCopy->GetCurrentLength(), 40.0);
    EXPECT_DOUBLE_EQ(pkCopy->GetMax(), 10.0);
    ASSERT_TRUE(pkCopy->GetBarImage() && pkCopy->GetEndImage() && pkCopy->GetStartImage());
    EXPECT_NE(pkCopy->GetBarImage(), spBar->GetBarImage());
    EXPECT_EQ(pkCopy->GetBarImage()->GetParent(), pkCopy);
    pkCopy->SetValue(10.0);
    // The copy reaches 100, so it took over the full length and not the 40 its picture had when
    // cloned. The source stays at 40.
    EXPECT_EQ(pkCopy->GetBarImage()->GetSize().x, 100);
    EXPECT_EQ(spBar->GetBarImage()->GetSize().x, 40);
    // Copying into an object that is not a progress bar must be refused.
    EXPECT_FALSE(spBar->CopyTo(new UIStaticImage));
}
