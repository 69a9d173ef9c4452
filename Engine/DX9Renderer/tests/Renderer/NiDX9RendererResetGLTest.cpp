// Device loss and reset on the OpenGL device: a scene drawn through a rendered texture with its own depth buffer, a
// dynamic texture and the default shader shows the same pixels before and after an injected loss and reset (the
// device refuses the reset while any default-pool object is alive, so everything had to be released and rebuilt).
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Recording.h"
#include "NiDX9GLRendererTest.h"

#include "NiDepthStencilBuffer.h"
#include "NiDynamicTexture.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiScreenTexture.h"

namespace reset_gl_test
{
class NiDX9RendererResetGLTest : public NiDX9GLRendererTest
{
protected:
    NiDX9RendererResetGLTest() : NiDX9GLRendererTest(true) {}

    // Green into the rendered texture (through its depth buffer), red into the dynamic texture, then the two and
    // the red and black texture on dark blue.
    void DrawScene()
    {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        std::int32_t iPitch = 0;
        auto* pucTexels = static_cast<std::uint8_t*>(m_spRenderer->LockDynamicTexture(m_spDynamic, iPitch));
        ASSERT_TRUE(pucTexels);
        for (std::uint32_t uiY = 0; uiY < 16; ++uiY)
        {
            for (std::uint32_t uiX = 0; uiX < 16; ++uiX)
            {
                const std::uint32_t uiRed = 0xFFFF0000u;
                std::memcpy(pucTexels + uiY * std::uint32_t(iPitch) + uiX * 4, &uiRed, 4);
            }
        }
        ASSERT_TRUE(m_spRenderer->UnLockDynamicTexture(m_spDynamic));

        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 1.0f, 0.0f));
        ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spTarget, NiRenderer::CLEAR_ALL));
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        m_spRenderer->SetBackgroundColor(m_kBackground);
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        m_spRenderer->RenderScreenTexture(m_spRenderedScreen);
        m_spRenderer->RenderScreenTexture(m_spDynamicScreen);
        m_spRenderer->RenderScreenTexture(m_spSourceScreen);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }
    static NiScreenTexture* Screen(NiTexture* pkTexture, std::int16_t sTop, std::int16_t sLeft)
    {
        auto* pkScreen = new NiScreenTexture(pkTexture);
        pkScreen->AddScreenRect(sTop, sLeft, 12, 12, 0, 0);
        pkScreen->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);
        return pkScreen;
    }

    NiRefPtr<NiRenderedTexture> m_spRendered;
    NiRefPtr<NiDepthStencilBuffer> m_spDepth;
    NiRefPtr<NiRenderTargetGroup> m_spTarget;
    NiRefPtr<NiDynamicTexture> m_spDynamic;
    NiRefPtr<NiScreenTexture> m_spRenderedScreen;
    NiRefPtr<NiScreenTexture> m_spDynamicScreen;
    NiRefPtr<NiScreenTexture> m_spSourceScreen;
};

TEST_F(NiDX9RendererResetGLTest, TheSceneLooksTheSameAfterALossAndAReset)
{
    m_spRendered = NiRenderedTexture::Create(16, 16, m_spRenderer);
    ASSERT_TRUE(m_spRendered);
    m_spDepth = NiDepthStencilBuffer::CreateCompatible(m_spRendered->GetBuffer(), m_spRenderer);
    ASSERT_TRUE(m_spDepth);
    m_spTarget = NiRenderTargetGroup::Create(m_spRendered->GetBuffer(), m_spRenderer, m_spDepth);
    ASSERT_TRUE(m_spTarget);
    m_spDynamic = NiDynamicTexture::Create(16, 16);
    ASSERT_TRUE(m_spDynamic);
    m_spRenderedScreen = Screen(m_spRendered, 4, 4);
    m_spDynamicScreen = Screen(m_spDynamic, 4, 24);
    m_spSourceScreen = Screen(RedBlueTexture(), 24, 4);

    ASSERT_NO_FATAL_FAILURE(DrawScene());
    ExpectPixel(8, 8, 0, 255, 0);
    ExpectPixel(28, 8, 255, 0, 0);
    ExpectPixel(6, 28, 255, 0, 0);
    ExpectPixel(50, 40, 0, 0, 64);
    const std::vector<std::uint8_t> kBefore(m_spCapture->GetPixels(),
                                            m_spCapture->GetPixels() + std::size_t(m_spCapture->LevelWidth()) *
                                                                           m_spCapture->LevelHeight() * 4);

    // Lost for one frame, then resettable: the lost frame begins without drawing, the next one resets first.
    detail::GetD3D9Recording()->SetCooperativeLevels({D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET});
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_TRUE(m_spRenderer->IsDeviceLost());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    m_spRenderer->RenderScreenTexture(m_spSourceScreen);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());

    ASSERT_NO_FATAL_FAILURE(DrawScene());
    EXPECT_EQ(m_spRenderer->GetResetCount(), 1u);
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());
    const std::vector<std::uint8_t> kAfter(m_spCapture->GetPixels(),
                                           m_spCapture->GetPixels() +
                                               std::size_t(m_spCapture->LevelWidth()) * m_spCapture->LevelHeight() * 4);
    EXPECT_TRUE(kBefore == kAfter);
    ExpectPixel(8, 8, 0, 255, 0);
    ExpectPixel(28, 8, 255, 0, 0);

    m_spRenderedScreen = m_spDynamicScreen = m_spSourceScreen = nullptr;
    m_spTarget = nullptr;
    m_spDepth = nullptr;
    m_spRendered = nullptr;
    m_spDynamic = nullptr;
}
} // namespace reset_gl_test
