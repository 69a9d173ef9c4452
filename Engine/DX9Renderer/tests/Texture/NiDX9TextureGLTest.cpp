// Texture data on the OpenGL device (offscreen): a rendered texture cleared as a render-target group and a
// dynamic texture written between lock and unlock, each drawn by a pretransformed quad into the back buffer and
// read back through the capture; the dynamic texture with and without the device's dynamic textures.
#include <cstring>

#include <gtest/gtest.h>

#include <d3d9.h>

#include "D3D9Backend.h"
#include "NiColor.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiDX9TextureBinder.h"
#include "NiDX9TextureFactories.h"
#include "NiDynamicTexture.h"
#include "NiPixelData.h"
#include "NiRefPtr.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"

namespace
{
// A renderer that, like a device without them, does not use dynamic textures.
class StagingRenderer : public NiDX9Renderer
{
public:
    // Hides the base class's Create with one that can take dynamic textures away. It returns null
    // when either start-up step fails; on success the raw pointer goes to the caller, which here
    // stores it in an NiRefPtr.
    static NiDX9Renderer* Create(const CreationParams& kParams, bool bDynamicTextures)
    {
        // Zero means success here, so any other value ends the creation before a renderer is
        // allocated.
        if (CreateDirect3D9() != 0)
            return nullptr;
        auto* pkRenderer = new StagingRenderer;
        if (!pkRenderer->Initialize(kParams))
        {
            delete pkRenderer;
            return nullptr;
        }
        // The AND can only switch the ability off. Passing true keeps what Initialize found and
        // cannot grant dynamic textures to a device without them.
        pkRenderer->m_bDynamicTextures = pkRenderer->m_bDynamicTextures && bDynamicTextures;
        return pkRenderer;
    }
};

class NiDX9TextureGLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The backend is chosen before the old Direct3D object is released, so the object made for
        // the next renderer comes from the OpenGL backend.
        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::RemoveAllDisplayFormats();
        for (D3DFORMAT e : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
            NiDX9AdapterCatalog::AddDisplayFormat(e);
        // Only the texture factories are installed, because DrawQuad gives its vertices straight
        // to the device and needs no engine geometry or shader.
        NiDX9RendererFactories kFactories;
        NiDX9InstallTextureFactories(kFactories);
        NiDX9Renderer::SetFactories(kFactories);
    }
    void TearDown() override
    {
        // The renderer goes first, while the factories, the Direct3D object and the catalog it was
        // made with still exist. The Recording backend is selected last, for the tests that
        // follow.
        m_spRenderer = nullptr;
        NiDX9Renderer::SetFactories({});
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::ReleaseCatalog();
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    }
    void CreateRenderer(bool bDynamicTextures = true)
    {
        NiDX9Renderer::CreationParams kParams;
        // The pixel positions in DrawQuad and in the tests assume this 64x48 back buffer.
        kParams.uiWidth = 64;
        kParams.uiHeight = 48;
        kParams.uiFramebufferMode = 1;
        m_spRenderer = StagingRenderer::Create(kParams, bDynamicTextures);
        ASSERT_TRUE(m_spRenderer) << NiDX9Renderer::GetLastErrorString();
    }

    // One frame on the back buffer, cleared blue, with the texture drawn over pixels 8..39 by 4..27.
    void DrawQuad(NiTexture* pkTexture)
    {
        // The three flags are only outputs the call requires; the test needs just the returned
        // device texture.
        bool bChanged, bMipmapped, bNonPow2;
        IDirect3DBaseTexture9* pkD3D =
            m_spRenderer->GetTextureBinder()->PrepareTextureForRendering(pkTexture, bChanged, bMipmapped, bNonPow2);
        ASSERT_NE(pkD3D, nullptr);
        m_spRenderer->SetBackgroundColor(NiColor(0.0f, 0.0f, 1.0f));
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
        // The layout must match the FVF set below: four floats of transformed position, then one
        // pair of texture coordinates, 24 bytes in all.
        struct Vertex
        {
            float fX, fY, fZ, fRhw, fU, fV;
        };
        // The corners are in strip order, and the right and bottom edges are exclusive: x from 8
        // to 40 covers the 32 columns 8..39. Column x samples u = (x - 8) / 32, so in a two-texel
        // row column 12 gives 0.125 (left texel) and column 36 gives 0.875 (right texel).
        const Vertex akQuad[4] = {
            {8, 4, 0.5f, 1, 0, 0}, {40, 4, 0.5f, 1, 1, 0}, {8, 28, 0.5f, 1, 0, 1}, {40, 28, 0.5f, 1, 1, 1}};
        // Culling, depth, lighting and blending are off so that nothing but the texture decides
        // the quad's pixels.
        pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        pkDevice->SetRenderState(D3DRS_ZENABLE, FALSE);
        pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
        // The stage passes the texel on alone, as the vertices carry no colour to modulate it
        // with.
        pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        // Point sampling keeps neighbouring texels from mixing, so the tests can compare exact
        // colours.
        pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        pkDevice->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
        pkDevice->SetTexture(0, pkD3D);
        pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(Vertex));
        // Unbinding drops the device's reference, so the texture can be freed once the test lets
        // go of it.
        pkDevice->SetTexture(0, nullptr);
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        // The capture is taken before DisplayFrame, since presenting may leave the back buffer's
        // contents undefined.
        m_spCapture = m_spRenderer->TakeScreenShot(nullptr, nullptr);
        ASSERT_TRUE(m_spCapture);
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
    }
    std::uint32_t Pixel(std::uint32_t uiX, std::uint32_t uiY) const
    {
        // Reads a 32-bit word from tightly packed rows: with a width of 64, pixel (20, 16) lies at
        // byte (16 * 64 + 20) * 4 = 4176. Alpha is forced to 0xFF so that the expected values do
        // not depend on what the back buffer holds there. DrawQuad must have stored a capture
        // first.
        std::uint32_t uiValue = 0;
        std::memcpy(&uiValue, m_spCapture->GetPixels() + (uiY * m_spCapture->LevelWidth() + uiX) * 4, 4);
        return uiValue | 0xFF000000u;
    }

    NiRefPtr<NiDX9Renderer> m_spRenderer;
    NiRefPtr<NiPixelData> m_spCapture;
};

TEST_F(NiDX9TextureGLTest, ARenderedTextureShowsItsClearColour)
{
    CreateRenderer();
    NiRefPtr<NiRenderedTexture> spTexture = NiRenderedTexture::Create(16, 16, m_spRenderer);
    ASSERT_NE(spTexture, nullptr);
    NiRefPtr<NiRenderTargetGroup> spGroup = NiRenderTargetGroup::Create(spTexture->GetBuffer(), m_spRenderer, nullptr);
    ASSERT_NE(spGroup, nullptr);
    // The frame is opened here and closed inside DrawQuad, so the clear of the texture and the
    // draw that samples it share one frame.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->SetBackgroundColor(NiColor(1.0f, 0.0f, 0.0f));
    // Nothing is drawn between begin and end; the clear alone has to put red into the texture.
    // DrawQuad changes the background to blue afterwards, so the two clears can be told apart.
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(spGroup, NiRenderer::CLEAR_BACKBUFFER));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    DrawQuad(spTexture);
    // One inner pixel and two opposite corners of the quad must be red; the two points outside it
    // must keep the blue clear.
    EXPECT_EQ(Pixel(20, 16), 0xFFFF0000u);
    EXPECT_EQ(Pixel(8, 4), 0xFFFF0000u);
    EXPECT_EQ(Pixel(39, 27), 0xFFFF0000u);
    EXPECT_EQ(Pixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(Pixel(50, 40), 0xFF0000FFu);
    spGroup = nullptr;
}

TEST_F(NiDX9TextureGLTest, ADynamicTextureShowsTheTexelsWrittenUnderItsLock)
{
    for (bool bDynamicTextures : {true, false})
    {
        CreateRenderer(bDynamicTextures);
        // Makes sure each pass really takes its own path; the true pass therefore needs a device
        // that reports dynamic textures.
        ASSERT_EQ(m_spRenderer->GetDynamicTexturesCapable(), bDynamicTextures);
        NiTexture::FormatPrefs kPrefs;
        kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
        kPrefs.m_eAlphaFormat = NiTexture::AF_SMOOTH;
        NiRefPtr<NiDynamicTexture> spTexture = NiDynamicTexture::Create(2, 2, kPrefs);
        ASSERT_NE(spTexture, nullptr);
        // Left column green, right column yellow (A8R8G8B8).
        std::int32_t iPitch = 0;
        auto* pucTexels = static_cast<std::uint8_t*>(m_spRenderer->LockDynamicTexture(spTexture, iPitch));
        ASSERT_NE(pucTexels, nullptr);
        for (int iRow = 0; iRow < 2; ++iRow)
        {
            const std::uint32_t auiRow[2] = {0xFF00FF00u, 0xFFFFFF00u};
            // Rows are placed by the returned pitch, which may be larger than the 8 bytes that two
            // texels take.
            std::memcpy(pucTexels + iRow * iPitch, auiRow, sizeof(auiRow));
        }
        ASSERT_TRUE(m_spRenderer->UnLockDynamicTexture(spTexture));
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        DrawQuad(spTexture);
        EXPECT_EQ(Pixel(12, 16), 0xFF00FF00u) << bDynamicTextures;
        EXPECT_EQ(Pixel(36, 16), 0xFFFFFF00u) << bDynamicTextures;
        EXPECT_EQ(Pixel(50, 40), 0xFF0000FFu) << bDynamicTextures;
        // The texture is released before its renderer, and both before the next pass makes a new
        // renderer.
        spTexture = nullptr;
        m_spRenderer = nullptr;
    }
}
} // namespace
