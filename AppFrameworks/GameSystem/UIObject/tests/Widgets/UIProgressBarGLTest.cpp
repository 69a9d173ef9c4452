// A progress bar drawn on the offscreen GL device through the renderer, against a golden picture: a bar picture
// of two colour halves showing 60 of 100 from its left, an 8-pixel start cap before it and a 4-pixel end cap at
// its right end. The bar picture is a PNG file of our own written by the test.
#include <cstdio>

#include "UIGLTestSupport.h"
#include "UIProgressBar.h"

class UIProgressBarGLTest : public UIGLTest
{
protected:
    void TearDown() override
    {
        std::remove("uiprogress.png");
        UIGLTest::TearDown();
    }
};

TEST_F(UIProgressBarGLTest, ABarShowingItsValueBetweenItsCaps)
{
    // 120 x 10: a blue left half and a green right half.
    NiTestPicture kBar(120, 10, 0x3060C0);
    kBar.FillRect(60, 0, 60, 10, 0.2f, 0.75f, 0.4f);
    ASSERT_TRUE(kBar.WritePNG("uiprogress.png"));
    NiRefPtr<UIStaticImage> spBarImage = new UIStaticImage;
    ASSERT_TRUE(spBarImage->SetImageFile("uiprogress.png", 0, 0, 120, 10));
    spBarImage->SetPos(8, 0);
    NiRefPtr<UIStaticImage> spStart = new UIStaticImage;
    ASSERT_TRUE(spStart->CreateSolid(8, 10, 0.9f, 0.9f, 0.9f, 1.0f));
    NiRefPtr<UIStaticImage> spEnd = new UIStaticImage;
    ASSERT_TRUE(spEnd->CreateSolid(4, 10, 1.0f, 0.8f, 0.1f, 1.0f));

    NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
    spBar->SetRect(UIRect(20, 40, 152, 50));
    ASSERT_TRUE(spBar->SetBarImage(spBarImage));
    ASSERT_TRUE(spBar->SetEndImage(spEnd));
    ASSERT_TRUE(spBar->SetStartImage(spStart));
    spBar->SetRange(0.0, 100.0, 1.0);
    spBar->SetValue(60.0);
    spBar->UpdateRect();
    ASSERT_EQ(spEnd->GetScreenPos(), UIPoint(20 + 8 + 72, 40));

    ASSERT_NO_FATAL_FAILURE(DrawFrame({spBar}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_progressbar"), 4));
    EXPECT_EQ(kActual.At(30, 45), kActual.At(80, 45));  // the blue half
    EXPECT_NE(kActual.At(90, 45), kActual.At(80, 45));  // the green half's first 12 pixels
    EXPECT_NE(kActual.At(101, 45), kActual.At(90, 45)); // the end cap
    EXPECT_EQ(kActual.At(110, 45), kActual.At(10, 10)); // the rest of the bar is not drawn
    EXPECT_NE(kActual.At(22, 45), kActual.At(30, 45));  // the start cap
}
