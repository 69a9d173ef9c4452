// A progress bar drawn through the renderer on the offscreen GL device: a red bar at 40 of 100 with a green start
// cap and a blue end marker. The expected picture is filled on the CPU from the bar's arithmetic: the start cap,
// the shown part of the bar after it, the marker at the bar's end, and the background everywhere else.
#include "NiDX9GLRendererTest.h"
#include "NiTestPicture.h"
#include "UIProgressBar.h"
#include "UIStaticImage.h"

#include <gtest/gtest.h>

namespace
{
NiRefPtr<UIStaticImage> SolidBlock(std::int16_t sWidth, std::int16_t sHeight, float fR, float fG, float fB)
{
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    spImage->CreateSolid(sWidth, sHeight, fR, fG, fB, 1.0f);
    return spImage;
}

// Every channel within 2 of the other's (the clear colour is rounded by the device).
bool Near(std::uint32_t uiA, std::uint32_t uiB)
{
    for (int iShift : {0, 8, 16})
    {
        const int iDiff = int((uiA >> iShift) & 0xFF) - int((uiB >> iShift) & 0xFF);
        if (iDiff < -2 || iDiff > 2)
            return false;
    }
    return true;
}
} // namespace

class UIProgressBarGLTest : public NiDX9GLRendererTest
{
protected:
    UIProgressBarGLTest() : NiDX9GLRendererTest(true, 128, 32) {}
    void SetUp() override
    {
        NiDX9GLRendererTest::SetUp();
        UIObjectBase::SetScreenSize(128, 32);
    }
    void TearDown() override
    {
        UIObjectBase::SetScreenSize(0, 0);
        NiDX9GLRendererTest::TearDown();
    }
};

TEST_F(UIProgressBarGLTest, BarStartAndEndImagesShowTheValue)
{
    NiRefPtr<UIProgressBar> spBar = new UIProgressBar;
    UIRect kRect;
    kRect.Set(10, 8, 100, 16);
    spBar->SetRect(kRect);
    ASSERT_TRUE(spBar->SetBarImage(SolidBlock(100, 16, 1.0f, 0.0f, 0.0f)));
    ASSERT_TRUE(spBar->SetEndImage(SolidBlock(4, 16, 0.0f, 0.0f, 1.0f)));
    ASSERT_TRUE(spBar->SetStartImage(SolidBlock(6, 16, 0.0f, 1.0f, 0.0f)));
    // The bar itself starts after the start cap.
    spBar->GetBarImage()->SetPos(6, 0);
    spBar->SetRange(0.0, 100.0, 1.0);
    spBar->SetValue(40.0);
    spBar->UpdateRect();

    ASSERT_TRUE(BeginFrame());
    spBar->Draw(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    const NiTestPicture kActual = Picture();
    ASSERT_EQ(kActual.GetWidth(), 128u);

    NiTestPicture kExpected(128, 32, 0x000040);
    kExpected.FillRect(16, 8, 40, 16, 1.0f, 0.0f, 0.0f, 1.0f);
    kExpected.FillRect(10, 8, 6, 16, 0.0f, 1.0f, 0.0f, 1.0f);
    kExpected.FillRect(56, 8, 4, 16, 0.0f, 0.0f, 1.0f, 1.0f);
    int iWrong = 0;
    for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < 128; ++uiX)
            iWrong += Near(kActual.At(uiX, uiY), kExpected.At(uiX, uiY)) ? 0 : 1;
    }
    EXPECT_EQ(iWrong, 0);
    EXPECT_EQ(kActual.At(30, 12), 0xFF0000u);
    EXPECT_EQ(kActual.At(12, 12), 0x00FF00u);
    EXPECT_EQ(kActual.At(57, 12), 0x0000FFu);
    EXPECT_TRUE(Near(kActual.At(80, 12), 0x000040u));

    // Empty, nothing is drawn: not even the start cap.
    spBar->SetValue(0.0);
    ASSERT_TRUE(BeginFrame());
    spBar->Draw(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    EXPECT_TRUE(Near(Picture().At(12, 12), 0x000040u));
}
