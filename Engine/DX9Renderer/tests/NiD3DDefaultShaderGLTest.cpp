// The default shader on the OpenGL device (offscreen): screen textures in the modulate mode the UI uses (texel times
// rectangle colour, alpha blending from the fixed property state).
#include <cstring>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "NiActiveProperties.h"
#include "NiColor.h"
#include "NiD3DDefaultShader.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiDX9ShadingFactories.h"
#include "NiDX9TextureFactories.h"
#include "NiExtendedImageTranscoder.h"
#include "NiPixelData.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "d3d9.h"

namespace
{
// Draws textured screen rectangles with a real renderer on the OpenGL backend and compares single
// pixels of the result with worked-out colours. SetUp switches process-wide state (backend,
// display formats, transcoder, factories) before it creates a 64x48 renderer, and TearDown undoes
// it in turn after the renderer is gone. A test brackets its drawing with BeginFrame and EndFrame;
// EndFrame leaves a screenshot in m_spCapture, which ExpectPixel reads, so pixels can be checked
// only after it.
class NiD3DDefaultShaderGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is chosen before ReleaseDirect3D9, so that a Direct3D object made for
        // another backend is dropped and not reused here.
        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9AdapterCatalog::AddDisplayFormat(e);
        // The transcoder is global, so the old one is held here until TearDown puts it back.
        m_spPreviousTranscoder = NiImageTranscoder::GetImageTranscoder();
        NiImageTranscoder::SetImageTranscoder(new NiExtendedImageTranscoder);
        NiDX9RendererFactories kFactories;
        NiDX9InstallTextureFactories(kFactories);
        NiDX9InstallDrawFactories(kFactories);
        NiDX9InstallShadingFactories(kFactories);
        NiDX9Renderer::SetFactories(kFactories);
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = 64;
        kParams.uiHeight = 48;
        kParams.uiFramebufferMode = 1;
        m_spRenderer = NiDX9Renderer::Create(kParams);
        // A fatal failure in SetUp makes googletest skip the test body but still run TearDown,
        // which therefore has to cope with a null renderer.
        ASSERT_TRUE(m_spRenderer) << NiDX9Renderer::GetLastErrorString();
    }
    void TearDown() override
    {
        // The renderer goes first, while the factories, the Direct3D object and the GL backend it
        // was made with are still in place.
        m_spRenderer = nullptr;
        NiDX9Renderer::SetFactories({});
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::ReleaseCatalog();
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        NiImageTranscoder::SetImageTranscoder(m_spPreviousTranscoder);
    }

    // A 32x32 texture: columns 0-15 red, 16-31 black (all opaque).
    static NiSourceTexture* RedBlueTexture()
    {
        NiPixelData* pkPixels = new NiPixelData(32, 32, NiTexelFormat::RGBA32);
        for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
        {
            for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
            {
                // Rows are packed at 4 bytes a texel: column 16 of row 1 starts at byte (1 * 32 +
                // 16) * 4 = 192.
                std::uint8_t* pucTexel = pkPixels->GetPixels() + (uiY * 32 + uiX) * 4;
                const bool bRed = uiX < 16;
                pucTexel[0] = bRed ? 255 : 0;
                pucTexel[1] = 0;
                pucTexel[2] = 0;
                pucTexel[3] = 255;
            }
        }
        return NiSourceTexture::CreateFromPixelData(pkPixels);
    }

    bool BeginFrame()
    {
        // Set before the target group begins, because CLEAR_ALL clears with it. Blue 0.25 gives
        // 0.25 * 255 = 63.75, read back as about 64.
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 0.25f));
        return m_spRenderer->BeginFrame() && m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    }
    void EndFrame()
    {
        // These assertions return from EndFrame only, so a test has to wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        // Taken before DisplayFrame, since a back buffer need not keep its contents once it has
        // been presented.
        m_spCapture = m_spRenderer->TakeScreenShot(nullptr, nullptr);
        ASSERT_TRUE(m_spCapture);
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }
    // (r, g, b) of a captured pixel.
    void ExpectPixel(std::uint32_t uiX, std::uint32_t uiY, int iR, int iG, int iB, int iTolerance = 3) const
    {
        std::uint32_t uiValue = 0;
        // Assumes 4-byte pixels in rows without padding. The masks below take red from bits 16-23,
        // green from 8-15 and blue from 0-7.
        std::memcpy(&uiValue, m_spCapture->GetPixels() + (uiY * m_spCapture->LevelWidth() + uiX) * 4, 4);
        EXPECT_NEAR(int((uiValue >> 16) & 0xFF), iR, iTolerance) << uiX << ", " << uiY;
        EXPECT_NEAR(int((uiValue >> 8) & 0xFF), iG, iTolerance) << uiX << ", " << uiY;
        EXPECT_NEAR(int(uiValue & 0xFF), iB, iTolerance) << uiX << ", " << uiY;
    }

    NiRefPtr<NiDX9Renderer> m_spRenderer;
    NiRefPtr<NiPixelData> m_spCapture;
    NiRefPtr<NiImageTranscoder> m_spPreviousTranscoder;
};

TEST_F(NiD3DDefaultShaderGLTest, ScreenTexturesModulateTheirTexelsByTheRectangleColour)
{
    ASSERT_TRUE(NiCastTo<NiD3DDefaultShader>(m_spRenderer->GetDefaultShader()));
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture(RedBlueTexture());
    spScreen->GetTexturingProperty()->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
    // The arguments run top, left, width, height, then texel row and column: this one covers x
    // 8-15 and y 4-11, which is why it is checked at pixel (10, 6).
    spScreen->AddScreenRect(4, 8, 8, 8, 0, 0);
    spScreen->AddScreenRect(4, 24, 8, 8, 0, 0, NiColorA(0.5f, 1.0f, 1.0f, 1.0f));
    spScreen->AddScreenRect(20, 8, 8, 8, 0, 0, NiColorA(1.0f, 1.0f, 1.0f, 0.5f));
    // Starting at texel column 16 puts the whole rectangle in the black half of the texture.
    spScreen->AddScreenRect(20, 24, 8, 8, 0, 16);
    spScreen->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);

    ASSERT_TRUE(BeginFrame());
    m_spRenderer->RenderScreenTexture(spScreen);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    ExpectPixel(10, 6, 255, 0, 0);
    // Red 255 * 0.5 = 127.5; the other channels of the texel are already 0.
    ExpectPixel(26, 6, 128, 0, 0);
    // Red is 255 * 0.5, and the background keeps half its blue: 64 * 0.5 = 32.
    ExpectPixel(10, 22, 128, 0, 32); // half alpha over dark blue
    ExpectPixel(26, 22, 0, 0, 0);    // black texels
    // Outside all four rectangles, so this shows the plain clear colour.
    ExpectPixel(40, 40, 0, 0, 64);
    spScreen = nullptr;
}

} // namespace
