/*
 * Checks UIStaticImage, which shows one area of a texture as a single screen rectangle. The tests
 * build images from a blank texture or a solid colour, then move, resize, fade, copy or press
 * them, and read the rectangle that would be drawn. Presses count only once a command is linked,
 * and the command runs later, when its queue is swapped and executed. The last test looks at the
 * highlight image that a control creates and pulses.
 */
#include <cmath>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "NiPixelData.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexelFormat.h"
#include "NiTexturingProperty.h"
#include "UIStaticImage.h"
#include "UITestSupport.h"

namespace
{
// The pixels are never filled in, as the tests look only at positions, sizes and texture
// coordinates.
NiRefPtr<NiSourceTexture> MakeTexture(std::uint32_t uiSize)
{
    NiRefPtr<NiPixelData> spPixels = NiPixelData::Create(uiSize, uiSize, NiTexelFormat::RGBA32);
    return NiSourceTexture::CreateFromPixelData(spPixels);
}

int s_iRuns = 0;

// A command whose only effect is to count its runs, so a test can tell a queued command from one
// that has been executed.
class CmdCount : public CAppCommandBase
{
    AppDeclareCommand(CmdCount, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return ++s_iRuns;
    }
};

const NiScreenTexture::ScreenRect& First(const UIStaticImage* pkImage)
{
    return pkImage->GetScreenImage()->GetScreenRect(0);
}
} // namespace

using UIStaticImageTest = UITest;

TEST_F(UIStaticImageTest, ClippingAgainstTheScreen)
{
    struct Case
    {
        std::int16_t sLeft, sTop;
        bool bClipping;
        std::int16_t sPixLeft, sTexLeft, sPixWidth, sPixTop, sPixHeight;
    };
    // The screen is 1024 x 768. At (1000, 750) a 50 x 30 image keeps 1024 - 1000 = 24 columns and
    // 768 - 750 = 18 rows. At -80 the texture start still moves on by 80 to 84, while the width
    // stops at 0 instead of going negative.
    const Case akCases[] = {
        {-10, 5, true, 0, 14, 40, 5, 30},        // 10 off the left: texture 10 further, 10 narrower
        {-80, 5, true, 0, 84, 0, 5, 30},         // wholly off the left
        {1000, 750, true, 1000, 4, 24, 750, 18}, // cut on the right and at the bottom
        {-10, 5, false, -10, 4, 50, 5, 30},      // clipping off: the screen rectangle as it is
    };
    NiRefPtr<NiSourceTexture> spTexture = MakeTexture(64);
    for (const Case& kCase : akCases)
    {
        NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
        spImage->SetClipping(kCase.bClipping);
        ASSERT_TRUE(spImage->SetImage(spTexture, 4, 6, 50, 30));
        spImage->SetPos(kCase.sLeft, kCase.sTop);
        const NiScreenTexture::ScreenRect& kRect = First(spImage);
        EXPECT_EQ(kRect.m_sPixLeft, kCase.sPixLeft) << kCase.sLeft;
        EXPECT_EQ(kRect.m_sTexLeft, kCase.sTexLeft) << kCase.sLeft;
        EXPECT_EQ(kRect.m_sPixWidth, kCase.sPixWidth) << kCase.sLeft;
        EXPECT_EQ(kRect.m_sPixTop, kCase.sPixTop) << kCase.sLeft;
        EXPECT_EQ(kRect.m_sPixHeight, kCase.sPixHeight) << kCase.sLeft;
    }
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    EXPECT_FALSE(spImage->SetImage(nullptr, 0, 0, 5, 5));
    EXPECT_EQ(spImage->GetScreenImage(), nullptr);
}

TEST_F(UIStaticImageTest, ResizingCutsThePicture)
{
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    ASSERT_TRUE(spImage->SetImage(MakeTexture(64), 8, 2, 40, 20));
    spImage->SetImageWidth(40);
    EXPECT_EQ(First(spImage).m_sPixWidth, 40);
    spImage->SetImageWidth(25);
    EXPECT_EQ(First(spImage).m_sPixWidth, 25);
    // The height and the texture start are unchanged, which shows that the picture is cut at the
    // right and not scaled.
    EXPECT_EQ(First(spImage).m_sPixHeight, 20);
    EXPECT_EQ(First(spImage).m_sTexLeft, 8);
    EXPECT_EQ(spImage->GetRect().GetWidth(), 25);
    spImage->SetImageSize(10, 5);
    EXPECT_EQ(spImage->GetScreenRect(), UIRect(0, 0, 10, 5));

    // Inline images of flowing text are at most 18 wide and vanish outside the range.
    NiRefPtr<NiScreenTexture> spScreen = spImage->GetScreenImage();
    // The image's own rectangle is replaced by three of 18 x 30 at x 0, 50 and 90, so one call
    // covers each outcome of the clipping.
    spScreen->RemoveAllScreenRects();
    for (std::int16_t sLeft : {0, 50, 90})
        spScreen->AddScreenRect(0, sLeft, 30, 18, 0, 0);
    spImage->ClipToHorizontalRange(0, 100);
    // The rectangle that starts on the lower bound itself ends with width 0. The one at 50 fits
    // whole, and the one at 90 is cut to 100 - 90 = 10.
    EXPECT_EQ(spScreen->GetScreenRect(0).m_sPixWidth, 0);
    EXPECT_EQ(spScreen->GetScreenRect(1).m_sPixWidth, 18);
    EXPECT_EQ(spScreen->GetScreenRect(2).m_sPixWidth, 10);
}

TEST_F(UIStaticImageTest, SolidsAlphaAndClones)
{
    // The counter is static and other tests create solids too, so the names are checked relative
    // to its value at this point. Each solid takes one number.
    const std::int32_t iFirst = UIStaticImage::GetPixelDataCounter();
    NiRefPtr<UIStaticImage> spA = new UIStaticImage;
    NiRefPtr<UIStaticImage> spB = new UIStaticImage;
    ASSERT_TRUE(spA->CreateSolid(4, 3, 1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(spB->CreateSolid(2, 2, 0.0f, 1.0f, 0.0f, 0.5f));
    const auto Name = [](UIStaticImage* pkImage)
    {
        NiTexturingProperty* pkTexturing = pkImage->GetScreenImage()->GetTexturingProperty();
        return std::string(static_cast<const char*>(pkTexturing->GetBaseMap()->GetTexture()->GetName()));
    };
    EXPECT_EQ(Name(spA), "CreatePixelData " + std::to_string(iFirst));
    EXPECT_EQ(Name(spB), "CreatePixelData " + std::to_string(iFirst + 1));
    EXPECT_TRUE(spA->IsSolid());
    EXPECT_EQ(First(spB).m_kColor.a, 0.5f);
    // A solid needs a width above 0.
    EXPECT_FALSE(spA->CreateSolid(0, 3, 1.0f, 1.0f, 1.0f, 1.0f));

    spA->SetAlpha(0.25f);
    EXPECT_EQ(First(spA).m_kColor.a, 0.25f);
    EXPECT_EQ(spA->GetAlpha(), 0.25f);
    NiRefPtr<UIStaticImage> spEmpty = new UIStaticImage;
    spEmpty->SetAlpha(0.25f);
    // Without a screen image there is nothing to hold the alpha, so the call has no effect.
    EXPECT_EQ(spEmpty->GetAlpha(), 0.0f);

    NiRefPtr<UIObjectBase> spCopy;
    spA->Clone(spCopy);
    UIStaticImage* pkCopy = NiCastTo<UIStaticImage>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    ASSERT_NE(pkCopy->GetScreenImage(), nullptr);
    // The copy needs its own screen image; with a shared one, moving or fading the copy would
    // change the original too.
    EXPECT_NE(pkCopy->GetScreenImage(), spA->GetScreenImage());
    EXPECT_TRUE(pkCopy->IsSolid());
    EXPECT_EQ(First(pkCopy).m_sPixWidth, 4);
}

TEST_F(UIStaticImageTest, HitAndPressOnlyWithCommandLinks)
{
    CAppCommandManager::Create();
    const std::int32_t iID = CAppCommandManager::GetInstance()->Register("CID_IMAGE", new CmdCount);
    NiRefPtr<UIStaticImage> spImage = new UIStaticImage;
    ASSERT_TRUE(spImage->CreateSolid(20, 20, 1.0f, 1.0f, 1.0f, 1.0f));
    // Without a command link the image lets the mouse through to whatever lies below it.
    EXPECT_EQ(spImage->HitTest(5, 5), nullptr);
    EXPECT_FALSE(spImage->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)));
    spImage->AddCommandLink(iID, nullptr);
    EXPECT_EQ(spImage->HitTest(5, 5), spImage.Get());
    // x 50 lies outside the 20 x 20 image, so this press is refused even though a command is
    // linked.
    EXPECT_FALSE(spImage->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(50, 5)));
    EXPECT_TRUE(spImage->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5)));
    // A press only queues the command. Swap makes it ready and ExecuteLane0 runs it. The count of
    // 1 also shows that the two refused presses queued nothing.
    CAppCommandQueue::GetInstance()->Swap();
    CAppCommandQueue::GetInstance()->ExecuteLane0();
    EXPECT_EQ(s_iRuns, 1);
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
}

TEST_F(UIStaticImageTest, HighlightImagePulses)
{
    NiRefPtr<UITestControl> spControl = Control(nullptr, 10, 10, 30, 20);
    spControl->CreateHighlightImage();
    UIStaticImage* pkHighlight = NiCastTo<UIStaticImage>(spControl->GetHighlightImage());
    ASSERT_NE(pkHighlight, nullptr);
    // The highlight covers the control exactly. The expected rectangle is given by its edges: 10 +
    // 30 = 40 and 10 + 20 = 30.
    EXPECT_EQ(pkHighlight->GetScreenRect(), UIRect(10, 10, 40, 30));
    spControl->Update(0.5f, 0.1f);
    // A sine runs from -1 to 1, so the pulse stays between 0 and 0.5; at this moment it is (0.141
    // + 1) / 4, about 0.285.
    EXPECT_FLOAT_EQ(pkHighlight->GetAlpha(), (std::sin(3.0f) + 1.0f) / 4.0f);
    // The pulse goes to the highlight image alone; nothing is recorded in the control's own
    // m_kAlphas.
    EXPECT_TRUE(spControl->m_kAlphas.empty());
    NiRefPtr<UITestControl> spEmpty = Control(nullptr, 0, 0, 0, 0);
    spEmpty->CreateHighlightImage();
    // A control without any area gets no highlight, just as CreateSolid refuses a width of 0.
    EXPECT_EQ(spEmpty->GetHighlightImage(), nullptr);
}
