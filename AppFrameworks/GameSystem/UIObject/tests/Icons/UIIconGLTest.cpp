// Icons and the windows that explain things, drawn on the offscreen GL device through the renderer against golden
// pictures: an icon with a count, a cool-down two fifths run and the lock mask; a tooltip beside the pointer; a
// vertical scroll bar at half its range. The pictures are PNG
// files of our own written by the test (flat colours, so that faults show as wrong blocks).
#include <cstdint>
#include <functional>
#include <string>

#include "CAppFontManager.h"
#include "CAppMouseState.h"
#include "UICommonUIManager.h"
#include "UIGLTestSupport.h"
#include "UIIcon.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UIScrollBar.h"
#include "UIStateImage.h"
#include "UIThumb.h"
#include "UITooltip.h"

namespace
{
// An RGBA picture whose pixels come from the function as 0xAARRGGBB.
std::string IconGLPng(std::uint32_t uiWidth, std::uint32_t uiHeight,
                      const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& kPixel)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    kSpec.kRows.resize(std::size_t(uiWidth) * uiHeight * 4);
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
        {
            const std::uint32_t uiARGB = kPixel(uiX, uiY);
            std::uint8_t* pucTexel = kSpec.kRows.data() + (std::size_t(uiY) * uiWidth + uiX) * 4;
            pucTexel[0] = std::uint8_t(uiARGB >> 16);
            pucTexel[1] = std::uint8_t(uiARGB >> 8);
            pucTexel[2] = std::uint8_t(uiARGB);
            pucTexel[3] = std::uint8_t(uiARGB >> 24);
        }
    }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

// A 3-pixel light edge around a fill, within a cell of the size.
std::uint32_t IconGLBevel(std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiSize, std::uint32_t uiFill,
                          std::uint32_t uiEdge)
{
    const bool bEdge = uiX < 3 || uiY < 3 || uiX >= uiSize - 3 || uiY >= uiSize - 3;
    return bEdge ? uiEdge : uiFill;
}

bool WriteIconGLFile(const char* pcPath, const std::string& kBytes)
{
    FILE* pkFile = std::fopen(pcPath, "wb");
    if (pkFile == nullptr)
        return false;
    const bool bOk = std::fwrite(kBytes.data(), 1, kBytes.size(), pkFile) == kBytes.size();
    return std::fclose(pkFile) == 0 && bOk;
}
} // namespace

class UIIconGLTest : public UIGLTest
{
protected:
    void SetUp() override
    {
        UIGLTest::SetUp();
        WriteCommonPictures(m_kFolder);
        // Icon sheet: every cell a colour of its own with a light edge.
        m_kFolder.WriteIcon("SKL.png", IconGLPng(512, 64,
                                                 [](std::uint32_t uiX, std::uint32_t uiY)
                                                 {
                                                     const std::uint32_t uiCell = uiY / 32 * 16 + uiX / 32;
                                                     const std::uint32_t uiFill =
                                                         0xFF000000u | ((uiCell * 0x3B) & 0xFF) << 16 |
                                                         ((0x90 + uiCell * 0x25) & 0xFF) << 8 | 0x60;
                                                     return IconGLBevel(uiX % 32, uiY % 32, 32, uiFill, 0xFFF0F0E0u);
                                                 }));
        // Cool-down states: state n darkens the top n / 72 of its 32 x 32 cell.
        m_kFolder.WriteTexture("cooltime.png", IconGLPng(512, 160,
                                                         [](std::uint32_t uiX, std::uint32_t uiY)
                                                         {
                                                             const std::uint32_t uiState = uiY / 32 * 16 + uiX / 32;
                                                             return (uiY % 32) * 72 < uiState * 32 ? 0xB0000000u
                                                                                                   : 0x00000000u;
                                                         }));
        // The lock mask: a translucent red block.
        m_kFolder.WriteTexture("IconMask.png",
                               IconGLPng(16, 16, [](std::uint32_t, std::uint32_t) { return 0x90D02020u; }));
    }
    void TearDown() override
    {
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UIGLTest::TearDown();
        std::remove("uitipframe.png");
        std::remove("uiscroll.png");
    }

    IconFolderScope m_kFolder;
};

TEST_F(UIIconGLTest, AnIconWithCountCoolDownAndLockMask)
{
    NiRefPtr<UIIcon> spIcon = new UIIcon("SKL3");
    NiRefPtr<UIStaticImage> spPicture = UIIconManager::GetInstance()->GetIcon("SKL3", 32);
    ASSERT_TRUE(spPicture);
    spIcon->SetImage(spPicture);
    UIRect kRect;
    kRect.Set(40, 40, 32, 32);
    spIcon->SetRect(kRect);
    // A plain one beside it, for comparison.
    NiRefPtr<UIIcon> spPlain = new UIIcon("SKL5");
    NiRefPtr<UIStaticImage> spPlainPicture = UIIconManager::GetInstance()->GetIcon("SKL5", 32);
    ASSERT_TRUE(spPlainPicture);
    spPlain->SetImage(spPlainPicture);
    kRect.Set(120, 40, 32, 32);
    spPlain->SetRect(kRect);

    spIcon->SetCount(12);
    spIcon->PlayEffect(0, 5.0f, 2.0f);
    ASSERT_NE(spIcon->GetEffect(0), nullptr);
    spIcon->ShowLockMask(true);
    spIcon->Update(0.0f, 0.001f);
    spPlain->Update(0.0f, 0.001f);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({spIcon, spPlain}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_icon_count_cooldown_lock"), 4));
    // The plain icon's fill shows as written (cell 5); the cool-down darkens the top of the other icon only.
    const std::uint32_t uiFill5 = ((5 * 0x3B) & 0xFF) << 16 | ((0x90 + 5 * 0x25) & 0xFF) << 8 | 0x60;
    EXPECT_EQ(kActual.At(136, 60), uiFill5);
    EXPECT_NE(kActual.At(56, 44), kActual.At(56, 66));
}

TEST_F(UIIconGLTest, ATooltipBesideThePointer)
{
    // A frame of 24 x 24: a light edge around a dark fill, 8-pixel corners.
    ASSERT_TRUE(WriteIconGLFile("uitipframe.png", IconGLPng(24, 24,
                                                            [](std::uint32_t uiX, std::uint32_t uiY)
                                                            {
                                                                const bool bEdge =
                                                                    uiX == 0 || uiY == 0 || uiX == 23 || uiY == 23;
                                                                return bEdge ? 0xFFC8C8B0u : 0xF0202838u;
                                                            })));
    UITooltip kTooltip("uitipframe.png", UIRect(0, 0, 24, 24), 8, "TestSans", 12);
    kTooltip.SetHoverTime(0.0f);
    kTooltip.SetFadeTime(0.0f);
    kTooltip.SetTextColor(1.0f, 0.9f, 0.5f, 1.0f);
    CAppMouseState::GetInstance()->SetPosition(30, 50);
    ASSERT_TRUE(kTooltip.ShowText("Open the bag", 0, 0));
    kTooltip.Update(0.0f, 0.1f);
    ASSERT_TRUE(kTooltip.IsShow());
    // Below and right of the 32 x 32 cursor.
    EXPECT_EQ(kTooltip.GetPos(), UIPoint(62, 82));

    ASSERT_NO_FATAL_FAILURE(DrawFrame({&kTooltip}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_tooltip"), 4));
    EXPECT_EQ(kActual.At(62, 82), 0xC8C8B0u); // the frame's corner
    EXPECT_EQ(kActual.At(61, 82), 0x00003Fu); // the background just left of it
}

TEST_F(UIIconGLTest, AVerticalScrollBarAtHalfItsRange)
{
    // Rows of 20 x 20 cells, four states each: the decrease arrow, the thumb, the increase arrow.
    ASSERT_TRUE(WriteIconGLFile(
        "uiscroll.png", IconGLPng(80, 60,
                                  [](std::uint32_t uiX, std::uint32_t uiY)
                                  {
                                      static const std::uint32_t s_auiRows[3] = {0xFF4060A0u, 0xFFC0A040u, 0xFF40A060u};
                                      const std::uint32_t uiCellX = uiX % 20;
                                      const std::uint32_t uiCellY = uiY % 20;
                                      // A lighter middle on the arrows.
                                      const bool bMiddle =
                                          uiY / 20 != 1 && uiCellX >= 7 && uiCellX < 13 && uiCellY >= 7 && uiCellY < 13;
                                      return bMiddle
                                                 ? 0xFFF0F0F0u
                                                 : IconGLBevel(uiCellX, uiCellY, 20, s_auiRows[uiY / 20], 0xFF202020u);
                                  })));
    const auto Part = [](std::int16_t sRow, std::int16_t sY)
    {
        NiRefPtr<UIStateImage> spImage = new UIStateImage;
        EXPECT_TRUE(spImage->SetImageFile("uiscroll.png"));
        for (std::int16_t s = 0; s < 4; ++s)
            spImage->AddStateRect(static_cast<std::int16_t>(20 * s), static_cast<std::int16_t>(20 * sRow),
                                  static_cast<std::int16_t>(20 * s + 20), static_cast<std::int16_t>(20 * sRow + 20));
        UIRect kRect;
        kRect.Set(0, sY, 20, 20);
        spImage->SetRect(kRect);
        spImage->SetState(0);
        return spImage;
    };
    NiRefPtr<UIScrollBar> spBar = new UIScrollBar;
    spBar->SetDecreaseImage(Part(0, 0));
    spBar->SetIncreaseImage(Part(2, 120));
    spBar->SetThumbImage(Part(1, 20));
    UIRect kRect;
    kRect.Set(100, 30, 20, 140);
    spBar->SetRect(kRect);
    spBar->SetRange(0.0, 8.0, 1.0);
    spBar->SetValue(4.0, true);
    // The track runs 20 to 120 and the thumb travels 80: value 4 of 8 puts it at 60.
    ASSERT_EQ(spBar->GetThumb()->GetRect().m_sTop, 60);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({spBar}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_scrollbar"), 4));
    EXPECT_EQ(kActual.At(110, 30 + 60 + 10), 0xC0A040u);  // the thumb's middle
    EXPECT_EQ(kActual.At(110, 30 + 10), 0xF0F0F0u);       // the decrease arrow's middle
    EXPECT_EQ(kActual.At(110, 30 + 120 + 10), 0xF0F0F0u); // the increase arrow's middle
    EXPECT_EQ(kActual.At(110, 30 + 40), 0x00003Fu);       // the empty track above the thumb
}
