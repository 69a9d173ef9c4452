// A renderer on the OpenGL device (offscreen, 64x48 unless a test asks for another size) with the texture and draw
// factories, and the shading factories (the default shader) on request, or with everything the renderer library's
// start-up installs (m_bLibraryStartup); frames are cleared to the background colour (dark blue unless set) and
// captured at their end for pixel checks and picture comparisons (NiTestPicture.h).
//
// NiDX9GLTestRenderer is the set-up itself, for fixtures that derive from another fixture (Start in SetUp, Stop in
// TearDown); NiDX9GLRendererTest is the plain fixture around it.
#pragma once

#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9DeviceTest.h"
#include "NiColor.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiDX9ShadingFactories.h"
#include "NiDX9TextureFactories.h"
#include "NiExtendedImageTranscoder.h"
#include "NiPNGFileReader.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "NiTestPicture.h"
#include "d3d9.h"

class NiDX9GLTestRenderer
{
protected:
    NiDX9GLTestRenderer(bool bShadingFactories, std::uint32_t uiWidth, std::uint32_t uiHeight)
        : m_bShadingFactories(bShadingFactories), m_uiWidth(uiWidth), m_uiHeight(uiHeight)
    {
    }

    // Makes the renderer (it becomes NiRenderer::GetRenderer()); a fatal failure when it cannot be made.
    void StartRenderer()
    {
        D3D9LinkLeakSuppressions();
        m_bStarted = true;
        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9AdapterCatalog::AddDisplayFormat(e);
        m_spPreviousTranscoder = NiImageTranscoder::GetImageTranscoder();
        // The factories are process-wide: what a client or library start-up installed before is put back at the
        // stop, so later renderers of the process still make their texture and draw data.
        m_kPreviousFactories = NiDX9Renderer::GetFactories();
        // The image readers the application installs, PNG included.
        NiExtendedImageTranscoder* pkTranscoder = new NiExtendedImageTranscoder;
        pkTranscoder->RegisterReader(new NiPNGFileReader);
        NiImageTranscoder::SetImageTranscoder(pkTranscoder);
        if (m_bLibraryStartup)
        {
            NiDX9RendererLibrary::Init();
        }
        else
        {
            NiDX9RendererFactories kFactories;
            NiDX9InstallTextureFactories(kFactories);
            NiDX9InstallDrawFactories(kFactories);
            if (m_bShadingFactories)
                NiDX9InstallShadingFactories(kFactories);
            NiDX9Renderer::SetFactories(kFactories);
        }
        NiDX9Renderer::CreationParams kParams;
        kParams.uiWidth = m_uiWidth;
        kParams.uiHeight = m_uiHeight;
        kParams.uiFramebufferMode = 1;
        m_spRenderer = NiDX9Renderer::Create(kParams);
        ASSERT_TRUE(m_spRenderer) << NiDX9Renderer::GetLastErrorString();
    }
    void StopRenderer()
    {
        if (!m_bStarted)
            return;
        m_bStarted = false;
        m_spCapture = nullptr;
        m_spRenderer = nullptr;
        if (m_bLibraryStartup)
            NiDX9RendererLibrary::Shutdown();
        NiDX9Renderer::SetFactories(m_kPreviousFactories);
        m_kPreviousFactories = {};
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::ReleaseCatalog();
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        NiImageTranscoder::SetImageTranscoder(m_spPreviousTranscoder);
        m_spPreviousTranscoder = nullptr;
    }

    // A 32x32 texture: columns 0-15 red, 16-31 black (all opaque).
    static NiSourceTexture* RedBlueTexture()
    {
        NiPixelData* pkPixels = new NiPixelData(32, 32, NiTexelFormat::RGBA32);
        for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
        {
            for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
            {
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
        m_spRenderer->SetBackgroundColor(m_kBackground);
        return m_spRenderer->BeginFrame() && m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    }
    void EndFrame()
    {
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        m_spCapture = m_spRenderer->TakeScreenShot(nullptr, nullptr);
        ASSERT_TRUE(m_spCapture);
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }
    // (r, g, b) of a captured pixel.
    void ExpectPixel(std::uint32_t uiX, std::uint32_t uiY, int iR, int iG, int iB, int iTolerance = 3) const
    {
        std::uint32_t uiValue = 0;
        std::memcpy(&uiValue, m_spCapture->GetPixels() + (uiY * m_spCapture->LevelWidth() + uiX) * 4, 4);
        EXPECT_NEAR(int((uiValue >> 16) & 0xFF), iR, iTolerance) << uiX << ", " << uiY;
        EXPECT_NEAR(int((uiValue >> 8) & 0xFF), iG, iTolerance) << uiX << ", " << uiY;
        EXPECT_NEAR(int(uiValue & 0xFF), iB, iTolerance) << uiX << ", " << uiY;
    }

    // The last capture as a picture.
    NiTestPicture Picture() const { return m_spCapture ? NiTestPicture::FromCapture(*m_spCapture) : NiTestPicture(); }

    NiRefPtr<NiDX9Renderer> m_spRenderer;
    NiRefPtr<NiPixelData> m_spCapture;
    NiRefPtr<NiImageTranscoder> m_spPreviousTranscoder;
    NiDX9RendererFactories m_kPreviousFactories;

    NiColor m_kBackground = NiColor(0.0f, 0.0f, 0.25f);
    // Set before StartRenderer: the renderer library's own start-up installs everything, as in the programs
    // (the shader factory, the program creators and the standard material's program caches included).
    bool m_bLibraryStartup = false;

private:
    bool m_bShadingFactories;
    bool m_bStarted = false;
    std::uint32_t m_uiWidth;
    std::uint32_t m_uiHeight;
};

class NiDX9GLRendererTest : public ::testing::Test, protected NiDX9GLTestRenderer
{
protected:
    explicit NiDX9GLRendererTest(bool bShadingFactories, std::uint32_t uiWidth = 64, std::uint32_t uiHeight = 48)
        : NiDX9GLTestRenderer(bShadingFactories, uiWidth, uiHeight)
    {
    }
    void SetUp() override { StartRenderer(); }
    void TearDown() override { StopRenderer(); }
};
