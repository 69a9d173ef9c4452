// UI pictures, texts and buttons drawn on the offscreen GL device through the renderer, against a golden picture:
// a picture file cut and clipped at the left edge, a translucent solid block, a picture from pixel data, static
// text with a name tag and an emoticon tag on a background, a text box with an emoticon, and one button in each of
// its four states.
#include "NiPixelData.h"
#include "UIButton.h"
#include "UIGLTestSupport.h"
#include "UIStaticText.h"
#include "UITextBox.h"

#include <cstdio>

namespace
{
using UIWidgetGLTest = UIGLTest;

// A 32 x 32 picture: four coloured quarters with a white frame.
NiTestPicture Quarters()
{
    NiTestPicture kPicture(32, 32, 0xC03020);
    kPicture.FillRect(16, 0, 16, 16, 0.1f, 0.6f, 0.2f);
    kPicture.FillRect(0, 16, 16, 16, 0.2f, 0.3f, 0.9f);
    kPicture.FillRect(16, 16, 16, 16, 0.9f, 0.8f, 0.1f);
    kPicture.FillRect(0, 0, 32, 1, 1.0f, 1.0f, 1.0f);
    kPicture.FillRect(0, 31, 32, 1, 1.0f, 1.0f, 1.0f);
    return kPicture;
}

// Button pictures of 56 x 24 side by side: normal (steel), pushed (dark), mouse-over (light), disabled (grey), each
// with a darker frame.
NiTestPicture ButtonStrip()
{
    NiTestPicture kPicture(224, 24, 0);
    const float afColors[4][3] = {{0.3f, 0.4f, 0.6f}, {0.15f, 0.2f, 0.35f}, {0.5f, 0.65f, 0.9f}, {0.45f, 0.45f, 0.45f}};
    for (int i = 0; i < 4; ++i)
    {
        kPicture.FillRect(56 * i, 0, 56, 24, afColors[i][0] * 0.5f, afColors[i][1] * 0.5f, afColors[i][2] * 0.5f);
        kPicture.FillRect(56 * i + 2, 2, 52, 20, afColors[i][0], afColors[i][1], afColors[i][2]);
    }
    return kPicture;
}

TEST_F(UIWidgetGLTest, PicturesTaggedTextsAndTheFourButtonStates)
{
    ASSERT_TRUE(Quarters().WritePNG("uiquarters.png"));
    ASSERT_TRUE(ButtonStrip().WritePNG("uibuttons.png"));

    // The picture's middle 24 x 24, once whole and once 10 pixels off the left edge.
    NiRefPtr<UIStaticImage> spCut = new UIStaticImage;
    ASSERT_TRUE(spCut->SetImageFile("uiquarters.png", 4, 4, 24, 24));
    spCut->SetPos(30, 6);
    NiRefPtr<UIStaticImage> spClipped = new UIStaticImage;
    ASSERT_TRUE(spClipped->SetImageFile("uiquarters.png", 4, 4, 24, 24));
    spClipped->SetPos(-10, 6);
    NiRefPtr<UIStaticImage> spSolid = new UIStaticImage;
    ASSERT_TRUE(spSolid->CreateSolid(40, 16, 0.2f, 0.9f, 0.3f, 0.5f));
    spSolid->SetPos(48, 20);
    // A horizontal ramp from pixel data.
    NiRefPtr<NiPixelData> spRamp = new NiPixelData(32, 8, NiTexelFormat::RGBA32);
    for (std::uint32_t ui = 0; ui < 32 * 8; ++ui)
    {
        std::uint8_t* puc = spRamp->GetPixels() + ui * 4;
        puc[0] = std::uint8_t((ui % 32) * 8);
        puc[1] = 64;
        puc[2] = std::uint8_t(255 - (ui % 32) * 8);
        puc[3] = 255;
    }
    NiRefPtr<UIStaticImage> spPixels = new UIStaticImage;
    ASSERT_TRUE(spPixels->SetImageFromPixelData(spRamp, 32, 8));
    spPixels->SetPos(100, 10);

    NiRefPtr<UIStaticText> spTagged = new UIStaticText;
    UIRect kRect;
    kRect.Set(4, 44, 248, 20);
    spTagged->SetRect(kRect);
    spTagged->SetFont("TestSans", 12);
    spTagged->SetColor(NiColorA(0.6f, 1.0f, 0.6f, 1.0f));
    ASSERT_EQ(spTagged->SetText("<n|Hero|12> hello <e|3> there", true), 1);
    // A label on a translucent background (a background follows a text).
    NiRefPtr<UIStaticText> spLabel = new UIStaticText;
    kRect.Set(120, 120, 120, 16);
    spLabel->SetRect(kRect);
    spLabel->SetFont("TestSans", 12);
    ASSERT_EQ(spLabel->SetText("On a background", true), 1);
    spLabel->SetBackground(0.9f, 0.9f, 0.9f, 0.5f);

    NiRefPtr<UITextBox> spBox = new UITextBox;
    kRect.Set(4, 70, 160, 40);
    spBox->SetRect(kRect);
    spBox->SetFontName("TestSans");
    spBox->SetFontSize(12);
    spBox->SetText("First line\\nthe second line, broken to the box");

    NiRefPtr<UIButton> aspButtons[4];
    for (int i = 0; i < 4; ++i)
    {
        aspButtons[i] = new UIButton;
        kRect.Set(static_cast<std::int16_t>(4 + 62 * i), 150, 56, 24);
        aspButtons[i]->SetRect(kRect);
        NiRefPtr<UIStateImage> spStates = new UIStateImage;
        ASSERT_TRUE(spStates->SetImageFile("uibuttons.png"));
        for (std::int16_t s = 0; s < 4; ++s)
            spStates->AddStateRect(static_cast<std::int16_t>(56 * s), 0, static_cast<std::int16_t>(56 * (s + 1)), 24);
        kRect.Set(0, 0, 56, 24);
        spStates->SetRect(kRect);
        spStates->SetState(0);
        aspButtons[i]->SetStateImage(spStates);
        NiRefPtr<UIStaticText> spCaption = new UIStaticText;
        kRect.Set(0, 0, 56, 24);
        spCaption->SetRect(kRect);
        spCaption->SetFont("TestSans", 12);
        spCaption->SetTextAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_CENTER);
        spCaption->SetText("Go", true);
        aspButtons[i]->SetCaption(spCaption);
        aspButtons[i]->SetPushOffset(2);
    }
    // Pushed by a press, hovered, disabled.
    aspButtons[1]->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, At(66 + 20, 160));
    aspButtons[2]->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, At(128 + 20, 160));
    aspButtons[3]->SetDisable(true);
    ASSERT_EQ(aspButtons[1]->GetState(), UIButton::STATE_PUSHED);
    ASSERT_EQ(aspButtons[2]->GetStateImage()->GetState(), 2u);
    ASSERT_EQ(aspButtons[3]->GetStateImage()->GetState(), 3u);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({spCut, spClipped, spSolid, spPixels, spTagged, spLabel, spBox, aspButtons[0],
                                       aspButtons[1], aspButtons[2], aspButtons[3]}));
    const NiTestPicture kActual = Picture();
    ASSERT_EQ(kActual.GetWidth(), 256u);
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_pictures_texts_buttons"), 4));
    // Checks that do not depend on the golden: the clipped picture starts at the screen's left edge with the
    // picture's column 14 (4 + 10), the four buttons show their own colours.
    EXPECT_EQ(kActual.At(0, 10), Quarters().At(14, 8));
    EXPECT_EQ(kActual.At(0, 24), Quarters().At(14, 22));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(kActual.At(std::uint32_t(4 + 62 * i + 50), 150 + 19),
                  ButtonStrip().At(std::uint32_t(56 * i + 50), 19))
            << "button " << i;
    aspButtons[1]->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, At(0, 0));
    std::remove("uiquarters.png");
    std::remove("uibuttons.png");
}
} // namespace
