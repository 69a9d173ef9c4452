// The renderer on the OpenGL device (offscreen): a cleared frame read back through the capture, whole and
// partial clears, and the capture rectangle's limits.
#include <cstring>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "NiColor.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiPixelData.h"
#include "NiPixelRect.h"
#include "NiRefPtr.h"
#include "NiViewportRect.h"

namespace
{
// Fixture for a real 64 by 48 frame whose pixels can be read back. The backend, the Direct3D
// object and the display formats are shared static state, so SetUp replaces them before the
// renderer is created, and TearDown returns to the recording backend.
class NiDX9RendererGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is chosen first and the held Direct3D object released after it, so that the
        // renderer is created on the new backend.
        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        NiDX9Renderer::ReleaseDirect3D9();
        // The list is emptied before the five formats are added, so nothing from earlier tests
        // remains in it.
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9AdapterCatalog::AddDisplayFormat(e);
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = 64;
        kParams.uiHeight = 48;
        // A lockable back buffer, so the capture can read it.
        kParams.uiFramebufferMode = 1;
        // A failed creation leaves a null pointer here. Each test checks it first and prints the
        // last error.
        m_spRenderer = NiDX9Renderer::Create(kParams);
    }
    void TearDown() override
    {
        // The renderer goes before the Direct3D object it was created from.
        m_spRenderer = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    }

    // One frame on the default group: a whole clear, then an optional partial clear in another colour.
    void Frame(const NiColor& kColor, const NiViewportRect* pkPartial = nullptr,
               const NiColor& kPartial = NiColor(0, 0, 0))
    {
        // The colour is set before the target group begins, because CLEAR_ALL clears with the
        // current background colour.
        m_spRenderer->SetBackgroundColor(kColor);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        if (pkPartial)
        {
            // The whole clear is already done, so the new colour affects only the rectangle.
            m_spRenderer->SetBackgroundColor(kPartial);
            m_spRenderer->Do_ClearBuffer(pkPartial, NiRenderer::CLEAR_BACKBUFFER);
        }
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
    }
    // Reads one four-byte pixel of the top level. At width 64, pixel (1, 2) is number 129 and
    // starts at byte 516. Alpha is forced to opaque, so that comparisons depend on the colour
    // alone.
    static uint32_t Pixel(const NiPixelData& kPixels, uint32_t uiX, uint32_t uiY)
    {
        uint32_t uiValue = 0;
        std::memcpy(&uiValue, kPixels.GetPixels() + (uiY * kPixels.LevelWidth() + uiX) * 4, 4);
        return uiValue | 0xFF000000u;
    }

    NiRefPtr<NiDX9Renderer> m_spRenderer;
};

TEST_F(NiDX9RendererGLTest, ClearedFrameReadsBackEverywhere)
{
    ASSERT_TRUE(m_spRenderer) << NiDX9Renderer::GetLastErrorString();
    // Channels are cut down, not rounded: 0.25 * 255 = 63.75 becomes 0x3F, 127.5 becomes 0x7F and
    // 191.25 becomes 0xBF.
    Frame(NiColor(0.25f, 0.5f, 0.75f));
    NiRefPtr<NiPixelData> spPixels = m_spRenderer->TakeScreenShot(nullptr, nullptr);
    ASSERT_TRUE(spPixels);
    ASSERT_EQ(spPixels->LevelWidth(), 64u);
    ASSERT_EQ(spPixels->LevelHeight(), 48u);
    for (uint32_t uiY = 0; uiY < 48; ++uiY)
        for (uint32_t uiX = 0; uiX < 64; ++uiX)
            ASSERT_EQ(Pixel(*spPixels, uiX, uiY), 0xFF3F7FBFu) << uiX << ", " << uiY;
    EXPECT_TRUE(m_spRenderer->DisplayFrame());
}

TEST_F(NiDX9RendererGLTest, PartialClearKeepsTheBorder)
{
    ASSERT_TRUE(m_spRenderer) << NiDX9Renderer::GetLastErrorString();
    // The viewport's y axis points up, so top is the larger value. Left 0.25 * 64 = 16 and right
    // 48; the first row is (1 - 0.75) * 48 = 12 and the end is 36.
    NiViewportRect kRect;
    kRect.m_fLeft = 0.25f;
    kRect.m_fRight = 0.75f;
    kRect.m_fTop = 0.75f;
    kRect.m_fBottom = 0.25f;
    Frame(NiColor(0.0f, 0.0f, 0.0f), &kRect, NiColor(1.0f, 1.0f, 1.0f));
    NiRefPtr<NiPixelData> spPixels = m_spRenderer->TakeScreenShot(nullptr, nullptr);
    ASSERT_TRUE(spPixels);
    // Pixels 16..47 by 12..35 are white, the rest black.
    for (uint32_t uiY = 0; uiY < 48; ++uiY)
    {
        for (uint32_t uiX = 0; uiX < 64; ++uiX)
        {
            bool bInside = uiX >= 16 && uiX < 48 && uiY >= 12 && uiY < 36;
            ASSERT_EQ(Pixel(*spPixels, uiX, uiY), bInside ? 0xFFFFFFFFu : 0xFF000000u) << uiX << ", " << uiY;
        }
    }

    // A capture reaching past the right edge is clamped; one starting outside, or empty, is refused.
    NiPixelRect kRight(60, 100, 10, 20);
    // The arguments are left, right, top, bottom. Right is cut from 100 to 64, which leaves 4
    // columns, while rows 10 to 20 stay as 10.
    NiRefPtr<NiPixelData> spPart = m_spRenderer->TakeScreenShot(&kRight, nullptr);
    ASSERT_TRUE(spPart);
    EXPECT_EQ(spPart->LevelWidth(), 4u);
    EXPECT_EQ(spPart->LevelHeight(), 10u);
    // Column 64 is the first one outside, so even a rectangle that starts right at the edge gives
    // null.
    NiPixelRect kOutside(64, 70, 0, 10);
    EXPECT_EQ(m_spRenderer->TakeScreenShot(&kOutside, nullptr), nullptr);
    NiPixelRect kInverted(20, 10, 0, 10);
    EXPECT_EQ(m_spRenderer->TakeScreenShot(&kInverted, nullptr), nullptr);
}
} // namespace
