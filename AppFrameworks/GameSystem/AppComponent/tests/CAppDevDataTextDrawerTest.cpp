// The developer panel's lines as screen text: one text object per pen position in the font manager's first
// font, coloured per line, drawn inside a frame.
#include "CAppDevDataTextDrawer.h"
#include "CAppFontManager.h"
#include "Ni2DBuffer.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"

#include <gtest/gtest.h>

TEST(CAppDevDataTextDrawerTest, LinesKeepTheirTextObjectsAndColours)
{
    CAppDevDataTextDrawer kDrawer;
    kDrawer.DrawLine(nullptr, "none", 0, 0, NiColorA(1, 1, 1, 1));
    EXPECT_EQ(kDrawer.GetLineTextCount(), 0u); // no font manager, no font
    EXPECT_EQ(kDrawer.GetLineHeight("none"), 0);

    CAppFontManager::GetInstance(); // no settings: the 12-pixel fallback font
    {
        NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
        NiRefPtr<NiRenderTargetGroup> spGroup =
            NiRenderTargetGroup::Create(Ni2DBuffer::Create(64, 64), spRenderer, nullptr);
        spRenderer->SetDefaultRenderTargetGroup(spGroup);
        ASSERT_TRUE(spRenderer->BeginFrame());
        ASSERT_TRUE(spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));

        const NiColorA kGreen(0, 0.8f, 0, 1), kWhite(1, 1, 1, 1);
        kDrawer.DrawLine(spRenderer, "Culling", 0, 0, kGreen);
        EXPECT_EQ(kDrawer.GetLineHeight("Culling"), 12 + 2 + 1);
        kDrawer.DrawLine(spRenderer, "[On/Off] TRUE", 24, 12, kWhite);
        EXPECT_EQ(kDrawer.GetLineTextCount(), 2u);
        EXPECT_EQ(spRenderer->CountCalls("Do_RenderScreenTexture"), 2u);

        NiMBCString2D* pkTitle = kDrawer.GetLineText(0, 0);
        ASSERT_NE(pkTitle, nullptr);
        EXPECT_STREQ(pkTitle->GetText(), "Culling");
        EXPECT_EQ(pkTitle->GetFont(), CAppFontManager::GetInstance()->GetFont(0));
        EXPECT_EQ(pkTitle->GetStyle(), 3);
        NiRefPtr<NiScreenTexture> spPage = pkTitle->GetPageScreenTexture(0);
        ASSERT_TRUE(spPage);
        EXPECT_EQ(spPage->GetRectCount(), 7u);
        EXPECT_EQ(spPage->GetScreenRect(0).m_kColor, kGreen);

        // The same position again: the same object, now white.
        kDrawer.DrawLine(spRenderer, "Culling", 0, 0, kWhite);
        EXPECT_EQ(kDrawer.GetLineText(0, 0), pkTitle);
        EXPECT_EQ(spPage->GetScreenRect(6).m_kColor, kWhite);
        EXPECT_EQ(kDrawer.GetLineText(24, 12)->GetX(), 24);
        spRenderer->EndUsingRenderTargetGroup();
        spRenderer->EndFrame();
        spRenderer->SetDefaultRenderTargetGroup(nullptr);
    }
    CAppFontManager::DestroyInstance();
}
