// Screen text drawn through the renderer on the offscreen GL device: tagged Korean and Latin lines, outlined text on
// its background, a link and the developer panel (two groups, one expanded with its selected line). The expected
// picture is composed on the CPU from the font's pages and the text objects' rectangles; a few colour checks make
// sure the picture shows what the text asks for, not only what the rectangles say.
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppDevDataTextDrawer.h"
#include "CAppFontManager.h"
#include "NiDX9GLRendererTest.h"
#include "NiMBCLinkString2D.h"
#include "NiMBCString2D.h"
#include "NiTestPicture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
class GoldenLinkCommand : public CAppCommandBase
{
    AppDeclareCommand(GoldenLinkCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};

class NiMBCString2DGLTest : public NiDX9GLRendererTest
{
protected:
    NiMBCString2DGLTest() : NiDX9GLRendererTest(true, 256, 160) {}
    void SetUp() override
    {
        NiDX9GLRendererTest::SetUp();
        CreateDataRegistries();
        CAppCommandManager::DestroyInstance();
        CAppCommandManager::Create();
        RegisterCommand("CID_GOLDENLINK", new GoldenLinkCommand);
    }
    void TearDown() override
    {
        CAppDevDataControlManager::DestroyInstance();
        DestroyDataRegistries();
        CAppFontManager::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        NiDX9GLRendererTest::TearDown();
    }

    // Pixels of the rectangle whose colour passes the test.
    static int Count(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop, std::uint32_t uiRight,
                     std::uint32_t uiBottom, const std::function<bool(int, int, int)>& kTest)
    {
        int iCount = 0;
        for (std::uint32_t uiY = uiTop; uiY < uiBottom; ++uiY)
        {
            for (std::uint32_t uiX = uiLeft; uiX < uiRight; ++uiX)
            {
                const std::uint32_t ui = kPicture.At(uiX, uiY);
                iCount += kTest(int(ui >> 16), int((ui >> 8) & 0xFF), int(ui & 0xFF)) ? 1 : 0;
            }
        }
        return iCount;
    }
    // Composes a text object as it draws: background, then its pages.
    static void ComposeText(NiTestPicture& kPicture, NiMBCString2D& kText, bool bBackground)
    {
        if (bBackground && kText.GetBackgroundTexture())
            kPicture.Compose(*kText.GetBackgroundTexture());
        for (std::uint32_t ui = 0; ui < NiMBCFont::MAX_PAGES; ++ui)
        {
            NiRefPtr<NiScreenTexture> spPage = kText.GetPageScreenTexture(static_cast<std::uint8_t>(ui));
            if (spPage)
                kPicture.Compose(*spPage);
        }
    }
};

TEST_F(NiMBCString2DGLTest, TaggedLinesOutlinedTextLinkAndDeveloperPanelMatchTheirComposedPicture)
{
    NiMBCFont* pkFont = CAppFontManager::GetInstance()->GetFont(0);
    ASSERT_NE(pkFont, nullptr);

    // Korean words in the code page: "ppalgang" (red), "parang" (blue), "geulkkol" (font).
    NiRefPtr<NiMBCString2D> spKorean = new NiMBCString2D(pkFont, 4, 4);
    spKorean->SetMarkupEnabled(true);
    spKorean->SetText("<RED>\xbb\xa1\xb0\xad Red <BLUE>\xc6\xc4\xb6\xfb Blue", true);
    NiRefPtr<NiMBCString2D> spLatin = new NiMBCString2D(pkFont, 4, 22);
    spLatin->SetMarkupEnabled(true);
    spLatin->SetText("<GREEN>Green <YELLOW>Yellow <GRAY>Gray <PINK>other", true);
    NiRefPtr<NiMBCString2D> spOutlined = new NiMBCString2D(pkFont, 8, 42);
    spOutlined->SetTextWithColor("Outlined \xb1\xdb\xb2\xc3", NiMBCFont::STYLE_OUTLINE, NiColorA(1, 1, 0.5f, 1));
    spOutlined->SetBackground(true); // a background follows a text
    spOutlined->SetBackgroundColor(NiColorA(0.5f, 0.5f, 0.5f, 0.75f));
    ASSERT_TRUE(spOutlined->GetBackgroundTexture());
    NiRefPtr<NiMBCLinkString2D> spLink = new NiMBCLinkString2D(pkFont, 4, 62);
    spLink->SetLinkedText(1, "go <Link cmd=\"CID_GOLDENLINK\" data=\"7\">there</Link> now", 3, NiColorA(1, 1, 1, 1));
    ASSERT_EQ(spLink->GetLinkCount(), 1u);

    CAppDataItem* pkFog = CAppDataRegistry::GetInstance()->GetOrCreate("DID_GOLDEN_FOG", eINT);
    CAppDataItem* pkLod = CAppDataRegistry::GetInstance()->GetOrCreate("DID_GOLDEN_LOD", eINT);
    CAppDevDataControlManager* pkPanel = CAppDevDataControlManager::GetInstance();
    CAppDevDataTextDrawer kDrawer;
    pkPanel->SetLineDrawer(&kDrawer);
    ASSERT_TRUE(pkPanel->AddGroup("Render"));
    CAppDevDataGroup* pkRender = pkPanel->FindGroup("Render");
    pkRender->AddItem(pkFog, "fog");
    pkRender->AddItem(pkLod, "lod");
    pkPanel->Toggle();
    ASSERT_TRUE(pkPanel->IsShown());
    pkRender->SetExpanded(true);
    // The first show selected the first group's line: the selection moves to "lod".
    pkPanel->GetGroup(0)->SetSelected(false);
    pkRender->GetControl(1)->SetSelected(true);

    ASSERT_TRUE(BeginFrame());
    spKorean->Draw(m_spRenderer);
    spLatin->Draw(m_spRenderer);
    spOutlined->DrawBackground(m_spRenderer);
    spOutlined->Draw(m_spRenderer);
    spLink->Draw(m_spRenderer);
    pkPanel->Render(m_spRenderer, 4, 84);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    const NiTestPicture kActual = Picture();
    ASSERT_EQ(kActual.GetWidth(), 256u);

    NiTestPicture kExpected(256, 160, 0x000040);
    ASSERT_NO_FATAL_FAILURE(ComposeText(kExpected, *spKorean, false));
    ASSERT_NO_FATAL_FAILURE(ComposeText(kExpected, *spLatin, false));
    ASSERT_NO_FATAL_FAILURE(ComposeText(kExpected, *spOutlined, true));
    ASSERT_NO_FATAL_FAILURE(ComposeText(kExpected, *spLink, false));
    // The panel: its own "Occlusion" group (collapsed), then "Render" and its two lines.
    ASSERT_EQ(kDrawer.GetLineTextCount(), 4u);
    std::int32_t iY = 84;
    std::vector<std::int32_t> kLineTops;
    for (const std::int32_t iX : {4, 4, 28, 28})
    {
        NiMBCString2D* pkLine = kDrawer.GetLineText(iX, iY);
        ASSERT_NE(pkLine, nullptr) << iX << ", " << iY;
        ASSERT_NO_FATAL_FAILURE(ComposeText(kExpected, *pkLine, true));
        kLineTops.push_back(iY);
        iY += iX == 4 ? CAppDevDataControlManager::GROUP_LINE_HEIGHT : kDrawer.GetLineHeight(pkLine->GetText());
    }
    EXPECT_TRUE(PicturesMatch(kActual, kExpected, 3, "screen_text"));

    const auto Red = [](int r, int g, int b) { return r > 150 && g < 60 && b < 60; };
    const auto Blue = [](int r, int g, int b) { return b > 150 && r < 60 && g < 60; };
    const auto Green = [](int r, int g, int b) { return g > 120 && r < 60 && b < 60; };
    const auto Black = [](int r, int g, int b) { return r < 30 && g < 30 && b < 30; };
    const auto Grey = [](int r, int g, int b) { return r > 80 && r < 110 && r == g && b > r; };
    const std::uint32_t uiKoreanEnd = 4 + spKorean->GetWidth();
    const std::uint32_t uiBlueStart = 4 + spKorean->GetTextWidth("\xbb\xa1\xb0\xad Red ");
    // The red part is red and the blue part blue, on both sides of the tag.
    EXPECT_GT(Count(kActual, 4, 4, uiBlueStart, 20, Red), 20);
    EXPECT_EQ(Count(kActual, 4, 4, uiBlueStart, 20, Blue), 0);
    EXPECT_GT(Count(kActual, uiBlueStart, 4, uiKoreanEnd, 20, Blue), 20);
    // The outline is black on the grey background.
    const std::uint32_t uiOutlineRight = 8 + spOutlined->GetWidth();
    EXPECT_GT(Count(kActual, 8, 42, uiOutlineRight, 42 + spOutlined->GetHeight(), Black), 20);
    EXPECT_GT(Count(kActual, 8, 42, uiOutlineRight, 42 + spOutlined->GetHeight(), Grey), 20);
    // The link is blue with its underline; the words around it are not.
    const NiMBCLinkInfo* pkInfo = spLink->FindLinkInfo("there");
    ASSERT_NE(pkInfo, nullptr);
    EXPECT_GT(Count(kActual, pkInfo->m_sLeft, 62, pkInfo->m_sRight, pkInfo->m_sBottom, Blue),
              pkInfo->m_sRight - pkInfo->m_sLeft - 2);
    EXPECT_EQ(Count(kActual, 4, 62, pkInfo->m_sLeft - 1, pkInfo->m_sBottom, Blue), 0);
    // Only the selected panel line is green.
    EXPECT_GT(Count(kActual, 28, kLineTops[3], 120, iY, Green), 10);
    EXPECT_EQ(Count(kActual, 0, 84, 256, kLineTops[3], Green), 0);
    EXPECT_EQ(Count(kActual, 0, iY, 256, 160, Green), 0);
    pkPanel->SetLineDrawer(nullptr);
}
} // namespace
