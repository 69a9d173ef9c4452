// Centre lines, an animation frame and the quest mini-view drawn through the renderer on the offscreen GL device
// match the pictures composed on the CPU from the screen textures they hand the renderer; a few colour checks make
// sure the picture shows the fade, the one frame piece and the view's width.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "NiMBCString2D.h"
#include "NiScreenTexture.h"
#include "NiTestPicture.h"
#include "NiTexturingProperty.h"
#include "TestFolder.h"
#include "UIAnimationImage.h"
#include "UIAnimationKey.h"
#include "UIAnimationTrack.h"
#include "UICenterSysMsgManager.h"
#include "UIGLTestSupport.h"
#include "UIQuestMiniViewEntry.h"
#include "UIQuestMiniViewManager.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"

namespace
{
// A quest entry with fixed texts, so that the view can be drawn without quest data. The tests do
// not call UpdateTexts themselves; the texts appear when the view calls the override.
class PictureQuestEntry : public UIQuestMiniViewEntry
{
public:
    // Only the pointers are kept, so the strings must outlive the entry. The tests pass literals,
    // which do.
    PictureQuestEntry(const char* pcTitle, const char* pcLine) : m_pcTitle(pcTitle), m_pcLine(pcLine) {}
    void UpdateTexts() override
    {
        GetTitle()->SetText(m_pcTitle, true);
        GetLine(0)->SetText(m_pcLine, true);
        SetTextCount(2);
    }

private:
    const char* m_pcTitle;
    const char* m_pcLine;
};
} // namespace

class UIPictureGLTest : public UIGLTest
{
protected:
    UIPictureGLTest() : UIGLTest(256, 160) {}
    void TearDown() override
    {
        // Both managers are singletons and would carry their lines and entries into the next test.
        // They go before the base class takes down the rest of the UI.
        UIQuestMiniViewManager::DestroyInstance();
        UICenterSysMsgManager::DestroyInstance();
        UIGLTest::TearDown();
    }

    static NiRefPtr<UIForm> AddForm(std::int16_t sX, std::int16_t sY, std::int16_t sW, std::int16_t sH,
                                    const char* pcUID)
    {
        // The form is registered with the UI manager, whose Render call in DrawUI then reaches it
        // and its children. It is also returned so that a test can add child nodes.
        NiRefPtr<UIForm> spForm = Form(sX, sY, sW, sH, pcUID);
        CAppUIManager::GetInstance()->AddForm(2, spForm);
        return spForm;
    }

    // Draws the UI manager's layers in one frame and answers the captured picture.
    NiTestPicture DrawUI()
    {
        // EXPECT is used because ASSERT cannot leave a function that returns a value. The
        // screen-space camera must be set inside the frame and before Render, as the UI's
        // rectangles are in pixels; the picture is read after EndFrame.
        EXPECT_TRUE(BeginFrame());
        m_spRenderer->SetScreenSpaceCameraData();
        CAppUIManager::GetInstance()->Render(m_spRenderer);
        EndFrame();
        return Picture();
    }

    static void ComposeText(NiTestPicture& kPicture, UIStaticText* pkText)
    {
        // A text may take its glyphs from several font pages, each with its own screen texture.
        // Pages the text does not use answer null and are skipped. The ASSERT leaves only this
        // helper, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
        NiMBCString2D* pkString = pkText->GetTextObject();
        ASSERT_NE(pkString, nullptr);
        for (std::uint32_t ui = 0; ui < NiMBCFont::MAX_PAGES; ++ui)
        {
            NiRefPtr<NiScreenTexture> spPage = pkString->GetPageScreenTexture(static_cast<std::uint8_t>(ui));
            if (spPage)
                kPicture.Compose(*spPage);
        }
    }

    // The largest red channel within the rectangle.
    static int MaxRed(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop, std::uint32_t uiRight,
                      std::uint32_t uiBottom)
    {
        // Right and bottom are exclusive, and the scan stops at the picture's edge. An empty area
        // gives 0. Red is the third byte from the bottom, as in 0xRRGGBB.
        int iMax = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiBottom && uiY < kPicture.GetHeight(); ++uiY)
        {
            for (std::uint32_t uiX = uiLeft; uiX < uiRight && uiX < kPicture.GetWidth(); ++uiX)
                iMax = std::max(iMax, int((kPicture.At(uiX, uiY) >> 16) & 0xFF));
        }
        return iMax;
    }
};

TEST_F(UIPictureGLTest, CentreLinesMidFadeMatchTheirComposedPicture)
{
    TestFolder kFolder;
    // Lines are held for 1 second and then fade by one step every 0.3 seconds. The updates below
    // are chosen just above these times.
    kFolder.WriteFile("CenterSystemMsg.ini", "[FONT]\r\nCOLOR=255,255,255\r\n[TIME]\r\nANISTART_TIME=1\r\n"
                                             "ALPHAHIDE_TIME=0.3\r\n");
    NiRefPtr<UIForm> spArea = AddForm(0, 0, 256, 80, "UID_CENTERSYSTEMMSG");
    // Plain pointers are enough here: the form keeps its child nodes after spText goes out of
    // scope.
    UIStaticText* apkLines[3] = {};
    for (int i = 0; i < 3; i++)
    {
        NiRefPtr<UIStaticText> spText = new UIStaticText;
        spText->SetID(ID(("UID_SYS" + std::to_string(i)).c_str()));
        UIRect kRect;
        kRect.Set(8, static_cast<std::int16_t>(8 + 24 * i), 240, 20);
        spText->SetRect(kRect);
        spArea->AddChildNode(spText);
        apkLines[i] = spText;
    }
    UICenterSysMsgManager* pkLines = UICenterSysMsgManager::GetInstance();
    pkLines->LoadSettings(kFolder.Path("CenterSystemMsg.ini").c_str());
    pkLines->AddMessage("Fading away");
    // The hold ends with the first step; four more take the line to half alpha.
    pkLines->Update(1.1f);
    // Each 0.31 is a little over the step time of 0.3, so every call passes one step.
    for (int i = 0; i < 4; i++)
        pkLines->Update(0.31f);
    pkLines->AddMessage("Newest line");
    ASSERT_NEAR(pkLines->GetLine(1).GetAlpha(), 0.5f, 1e-4f);

    const NiTestPicture kActual = DrawUI();
    // The background is pure dark blue with no red, so MaxRed sees nothing but text. The third
    // line is not composed, so the match also proves that it draws nothing.
    NiTestPicture kExpected(256, 160, 0x000040);
    ASSERT_NO_FATAL_FAILURE(ComposeText(kExpected, apkLines[0]));
    ASSERT_NO_FATAL_FAILURE(ComposeText(kExpected, apkLines[1]));
    EXPECT_TRUE(PicturesMatch(kActual, kExpected, 3, "centre_lines"));
    // The newest line is white; the fading one about half as bright.
    EXPECT_GT(MaxRed(kActual, 8, 8, 248, 28), 240);
    // Half alpha over a background without red gives about 255 * 0.5 = 127; the bounds leave room
    // for glyph smoothing and rounding.
    const int iFading = MaxRed(kActual, 8, 32, 248, 52);
    EXPECT_GT(iFading, 110);
    EXPECT_LT(iFading, 145);
}

TEST_F(UIPictureGLTest, AnAnimationFrameShowsOnePieceInItsColour)
{
    NiRefPtr<UIForm> spForm = AddForm(0, 0, 256, 160, "UID_ANIMATION_FORM");
    NiRefPtr<UIStaticImage> spSolid = new UIStaticImage;
    ASSERT_TRUE(spSolid->CreateSolid(8, 8, 1.0f, 1.0f, 1.0f, 1.0f));
    NiRefPtr<UIAnimationImage> spImage = new UIAnimationImage;
    UIRect kRect;
    kRect.Set(16, 24, 200, 40);
    spImage->SetRect(kRect);
    spForm->AddChildNode(spImage);
    // Every texel of the solid is white, so the colour on screen is the piece colour itself,
    // however the texture is stretched over the 32 x 32 piece.
    spImage->SetTexture(0, spSolid->GetScreenImage()->GetTexturingProperty()->GetBaseMap()->GetTexture());
    for (int i = 0; i < 4; i++)
    {
        // The four pieces stand 40 apart and are 32 wide, which leaves gaps of 8 pixels between
        // them. With the image at x 16 they start at 16, 56, 96 and 136.
        kRect.Set(static_cast<std::int16_t>(40 * i), 0, 32, 32);
        spImage->AddPiece(0, UIAnimationPiece::KIND_TEXTURE, 0, 0, kRect, NiColorA(1.0f, 0.2f, 0.2f, 1.0f));
    }
    // The track and its keys are created with plain pointers and handed on through AddKey and
    // AddTrack; the test does not delete them.
    UIAnimationTrack* pkFrames = new UIAnimationTrack;
    pkFrames->SetCycleType(UIAnimationTrack::eCycleLoop);
    pkFrames->SetFrequency(0.1f);
    UIAnimationKey* pkFirst = UIAnimationKey::Create(UIAnimationKey::eFRAME);
    UIAnimationKey* pkLast = UIAnimationKey::Create(UIAnimationKey::eFRAME);
    // The last key gets both its place in the track, frame 3, and its value, the text "3". The
    // first key keeps its defaults.
    pkLast->SetFrame(3);
    ASSERT_TRUE(pkLast->ReadValue("3"));
    pkFrames->AddKey(pkFirst, spImage);
    pkFrames->AddKey(pkLast, spImage);
    spImage->AddTrack(pkFrames);
    spImage->Play(0);
    // Each step of 0.15 is longer than the frequency of 0.1, so each moves the track on, and after
    // two it stands on frame 2.
    spImage->Update(0.0f, 0.15f);
    spImage->Update(0.0f, 0.15f);
    ASSERT_EQ(pkFrames->GetCurrentFrame(), 2);

    const NiTestPicture kActual = DrawUI();
    NiTestPicture kExpected(256, 160, 0x000040);
    // A white texture tinted by the piece colour: the third piece at the image's place.
    ASSERT_EQ(spImage->GetScreenTexture(0)->GetRectCount(), 1u);
    // Frame 2 selects the piece with index 2: x is 16 + 40 * 2 = 96, and y is the image's own 24.
    kExpected.FillRect(16 + 80, 24, 32, 32, 1.0f, 0.2f, 0.2f);
    EXPECT_TRUE(PicturesMatch(kActual, kExpected, 3, "animation_frame"));
    // Only the third piece (x 96 to 128) is drawn, in its red tint.
    EXPECT_GT(MaxRed(kActual, 100, 28, 124, 52), 240);
    // This area holds the first two pieces (x 16 to 48 and 56 to 88), the next one most of the
    // fourth, which starts at 136. Neither may show any red.
    EXPECT_LT(MaxRed(kActual, 16, 24, 90, 56), 10);
    EXPECT_LT(MaxRed(kActual, 138, 24, 216, 56), 10);
}

TEST_F(UIPictureGLTest, TheQuestViewMatchesItsComposedPicture)
{
    NiRefPtr<UIForm> spView = AddForm(60, 10, 186, 140, "UID_QUESTMINI_VIEW");
    UIQuestMiniViewManager* pkView = UIQuestMiniViewManager::GetInstance();
    ASSERT_TRUE(pkView->Init());
    pkView->AddEntry(new PictureQuestEntry("Rats in the cellar", "3 of 5 rats"));
    pkView->AddEntry(new PictureQuestEntry("Letter to the harbour", "Find the harbour master"));

    const NiTestPicture kActual = DrawUI();
    NiTestPicture kExpected(256, 160, 0x000040);
    // The two entries added above are looked up at 20 and 21, not at 0 and 1. Only their titles
    // and first lines are composed, so anything else the view drew would break the match.
    for (std::int32_t i = 20; i < 22; i++)
    {
        ASSERT_NO_FATAL_FAILURE(ComposeText(kExpected, pkView->GetEntry(i)->GetTitle()));
        ASSERT_NO_FATAL_FAILURE(ComposeText(kExpected, pkView->GetEntry(i)->GetLine(0)));
    }
    EXPECT_TRUE(PicturesMatch(kActual, kExpected, 3, "quest_view"));
    // Titles are light blue: blue above red.
    bool bBlueTitle = false;
    // Scans the view's full width, 60 to 60 + 186 = 246, over its top 15 rows, where the first
    // title stands. Both loops end at the first match.
    for (std::uint32_t uiX = 60; uiX < 246 && !bBlueTitle; ++uiX)
    {
        for (std::uint32_t uiY = 10; uiY < 25 && !bBlueTitle; ++uiY)
        {
            // The range for red rules out both other candidates: the background has red 0 and blue
            // of only 64, and white text would have red near 255.
            const std::uint32_t ui = kActual.At(uiX, uiY);
            bBlueTitle = (ui & 0xFF) > 200 && ((ui >> 16) & 0xFF) > 100 && ((ui >> 16) & 0xFF) < 160;
        }
    }
    EXPECT_TRUE(bBlueTitle);
}
