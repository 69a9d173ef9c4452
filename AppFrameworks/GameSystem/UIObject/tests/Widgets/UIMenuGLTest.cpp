// A popup menu with its sub-menu open and a row of tabs, drawn on the offscreen GL device through the renderer as
// the UI manager draws its layers, against golden pictures. The pictures are PNG files of our own written by the
// test: four button states of a menu row and a tab, and a menu frame.
#include <cstdint>
#include <cstdio>
#include <string>

#include "ImageFixtureWriters.h"
#include "UIButton.h"
#include "UICheckButton.h"
#include "UIGLTestSupport.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITabControl.h"

namespace
{
// Four states side by side, each w x h: normal, pushed, mouse-over, disabled, with a dark 1-pixel edge.
bool WriteMenuGLStates(const char* pcPath, std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    static const std::uint32_t s_auiStates[4] = {0x3A4A6A, 0x202A40, 0x5A78B0, 0x505050};
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth * 4;
    kSpec.uiHeight = uiHeight;
    kSpec.kRows.resize(std::size_t(kSpec.uiWidth) * uiHeight * 4);
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
    {
        for (std::uint32_t uiX = 0; uiX < kSpec.uiWidth; ++uiX)
        {
            const std::uint32_t uiCellX = uiX % uiWidth;
            const bool bEdge = uiCellX == 0 || uiY == 0 || uiCellX == uiWidth - 1 || uiY == uiHeight - 1;
            const std::uint32_t uiRGB = bEdge ? 0x101018 : s_auiStates[uiX / uiWidth];
            std::uint8_t* pucTexel = kSpec.kRows.data() + (std::size_t(uiY) * kSpec.uiWidth + uiX) * 4;
            pucTexel[0] = std::uint8_t(uiRGB >> 16);
            pucTexel[1] = std::uint8_t(uiRGB >> 8);
            pucTexel[2] = std::uint8_t(uiRGB);
            pucTexel[3] = 255;
        }
    }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    FILE* pkFile = std::fopen(pcPath, "wb");
    if (pkFile == nullptr)
        return false;
    const bool bOk = std::fwrite(kFile.data(), 1, kFile.size(), pkFile) == kFile.size();
    return std::fclose(pkFile) == 0 && bOk;
}

NiRefPtr<UIStateImage> MenuGLStates(const char* pcPath, std::int16_t sWidth, std::int16_t sHeight)
{
    NiRefPtr<UIStateImage> spImage = new UIStateImage;
    EXPECT_TRUE(spImage->SetImageFile(pcPath));
    for (std::int16_t s = 0; s < 4; ++s)
        spImage->AddStateRect(static_cast<std::int16_t>(sWidth * s), 0, static_cast<std::int16_t>(sWidth * (s + 1)),
                              sHeight);
    UIRect kRect;
    kRect.Set(0, 0, sWidth, sHeight);
    spImage->SetRect(kRect);
    spImage->SetState(0);
    return spImage;
}

NiRefPtr<UIStaticText> MenuGLCaption(std::int16_t sWidth, std::int16_t sHeight)
{
    NiRefPtr<UIStaticText> spCaption = new UIStaticText;
    UIRect kRect;
    kRect.Set(0, 0, sWidth, sHeight);
    spCaption->SetRect(kRect);
    spCaption->SetFont("TestSans", 12);
    spCaption->SetTextAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_CENTER);
    spCaption->SetColor(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    return spCaption;
}

// A menu of rows 80 x 18 at (3, 3) in a frame, each row a button with a caption and an arrow for sub-menus.
NiRefPtr<UIMenuBar> MenuGLMenu(std::initializer_list<const char*> kNames)
{
    NiRefPtr<UIMenuItem> spItem = new UIMenuItem;
    UIRect kRect;
    kRect.Set(3, 3, 80, 18);
    spItem->SetRect(kRect);
    NiRefPtr<UIButton> spButton = new UIButton;
    spButton->SetStateImage(MenuGLStates("uimenurow.png", 80, 18));
    kRect.Set(0, 0, 80, 18);
    spButton->SetRect(kRect);
    spButton->SetCaption(MenuGLCaption(80, 18));
    spItem->SetButton(spButton);
    NiRefPtr<UIStaticImage> spArrow = new UIStaticImage;
    spArrow->CreateSolid(4, 8, 1.0f, 0.8f, 0.3f, 1.0f);
    kRect.Set(72, 5, 4, 8);
    spArrow->SetRect(kRect);
    spItem->SetArrowImage(spArrow);

    NiRefPtr<UIMenuBar> spBar = new UIMenuBar;
    kRect.Set(0, 0, 86, 24);
    spBar->SetBaseRect(kRect);
    spBar->SetRect(kRect);
    spBar->SetFrameSourceRect(UIRect(0, 0, 12, 12));
    spBar->SetFrameBorderSize(4);
    spBar->SetFrameImage("uimenuframe.png");
    spBar->SetItemTemplate(spItem);
    spBar->SetShow(false);
    for (const char* pcName : kNames)
        spBar->AddItem(pcName, pcName, -1, pcName);
    return spBar;
}
} // namespace

class UIMenuGLTest : public UIGLTest
{
protected:
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(WriteMenuGLStates("uimenurow.png", 80, 18));
        ASSERT_TRUE(WriteMenuGLStates("uitab.png", 60, 20));
        // A frame of 12 x 12: a light edge around a dark fill.
        ImageFixtures::PNGSpec kSpec;
        kSpec.uiWidth = 12;
        kSpec.uiHeight = 12;
        kSpec.kRows.resize(12 * 12 * 4);
        for (std::uint32_t i = 0; i < 12 * 12; ++i)
        {
            const std::uint32_t uiX = i % 12, uiY = i / 12;
            const bool bEdge = uiX == 0 || uiY == 0 || uiX == 11 || uiY == 11;
            const std::uint32_t uiRGB = bEdge ? 0xB0A070 : 0x182030;
            kSpec.kRows[i * 4 + 0] = std::uint8_t(uiRGB >> 16);
            kSpec.kRows[i * 4 + 1] = std::uint8_t(uiRGB >> 8);
            kSpec.kRows[i * 4 + 2] = std::uint8_t(uiRGB);
            kSpec.kRows[i * 4 + 3] = 255;
        }
        const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
        FILE* pkFile = std::fopen("uimenuframe.png", "wb");
        ASSERT_NE(pkFile, nullptr);
        std::fwrite(kFile.data(), 1, kFile.size(), pkFile);
        std::fclose(pkFile);
    }
    void TearDown() override
    {
        UIGLTest::TearDown();
        for (const char* pcFile : {"uimenurow.png", "uitab.png", "uimenuframe.png"})
            std::remove(pcFile);
    }

    void DrawLayers()
    {
        ASSERT_TRUE(BeginFrame());
        m_spRenderer->SetScreenSpaceCameraData();
        CAppUIManager::GetInstance()->Render(m_spRenderer);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }
};

TEST_F(UIMenuGLTest, APopupMenuWithItsSubMenuOpen)
{
    NiRefPtr<UIMenuBar> spBar = MenuGLMenu({"Bag", "Trade", "Leave"});
    NiRefPtr<UIMenuBar> spSub = MenuGLMenu({"Sell", "Buy"});
    spBar->GetItem(1)->SetSubMenu(spSub);
    ASSERT_TRUE(spBar->Show(20, 30));
    spBar->HoverItem(spBar->GetItem(1));
    ASSERT_TRUE(spSub->IsShow());
    // Three rows 18 apart grow the 24-high bar by 36; the sub-menu opens at the hovered row's right edge.
    EXPECT_EQ(spBar->GetRect().GetHeight(), 60);
    EXPECT_EQ(spSub->GetScreenRect().m_sLeft, spBar->GetItem(1)->GetScreenRect().m_sRight);

    ASSERT_NO_FATAL_FAILURE(DrawLayers());
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_popup_submenu"), 4));
    EXPECT_EQ(kActual.At(20, 30), 0xB0A070u); // the bar's frame corner
    EXPECT_EQ(kActual.At(24, 25), 0x00003Fu); // above the bar
}

TEST_F(UIMenuGLTest, ARowOfTabsWithTheSecondSelected)
{
    NiRefPtr<UITabControl> spTabs = new UITabControl;
    spTabs->SetTabImage(MenuGLStates("uitab.png", 60, 20));
    spTabs->SetItemGap(4);
    spTabs->SetTabColor(0, NiColorA(0.7f, 0.7f, 0.7f, 1.0f));
    spTabs->SetTabColor(1, NiColorA(1.0f, 0.85f, 0.3f, 1.0f));
    for (const char* pcText : {"Items", "Skills", "Quests"})
    {
        NiRefPtr<UIStaticText> spCaption = MenuGLCaption(60, 20);
        spCaption->SetText(pcText, true);
        ASSERT_TRUE(spTabs->AddTab(spCaption));
    }
    spTabs->SetPos(20, 40);
    spTabs->SelectTab(1);
    spTabs->UpdateRect();
    ASSERT_EQ(spTabs->GetSize(), UIPoint(192, 20)); // three tabs and their gaps

    ASSERT_NO_FATAL_FAILURE(DrawFrame({spTabs}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_tabs"), 4));
    EXPECT_EQ(kActual.At(20, 40), 0x101018u);          // the first tab's edge
    EXPECT_EQ(kActual.At(82, 50), 0x00003Fu);          // the gap between the first two tabs
    EXPECT_NE(kActual.At(88, 42), kActual.At(24, 42)); // the selected tab shows another state
}
