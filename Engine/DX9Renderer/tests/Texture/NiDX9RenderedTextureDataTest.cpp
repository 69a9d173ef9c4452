// Render-target and dynamic texture data on the recording device: rendered textures and their buffers, rendered
// cube maps and their six faces (also when one face fails), dynamic textures with and without the device's
// dynamic textures, and the renderer's maps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <d3d9.h>

#include "Ni2DBuffer.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9DynamicTextureData.h"
#include "NiDX9RenderedCubeMapData.h"
#include "NiDX9RenderedTextureData.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9TextureBinder.h"
#include "NiDX9TextureBufferData.h"
#include "NiDX9TextureFactories.h"
#include "NiDynamicTexture.h"
#include "NiRenderedCubeMap.h"
#include "NiRenderedTexture.h"

namespace
{
// Installs the texture factories but leaves Create to each test, so a test can change the device's
// capabilities first.
class NiDX9RenderedTextureDataTest : public NiDX9RendererTest
{
protected:
    void SetUp() override
    {
        NiDX9RendererTest::SetUp();
        NiDX9RendererFactories kFactories;
        NiDX9InstallTextureFactories(kFactories);
        NiDX9Renderer::SetFactories(kFactories);
    }
    void TearDown() override
    {
        // The face creator is static and would outlast the test that replaced it. Resetting it
        // here also covers a test that an ASSERT ended early.
        NiDX9RenderedCubeMapData::SetFaceCreator(nullptr);
        NiDX9RendererTest::TearDown();
    }
    // Argument lists of the calls to one method since the last ClearCalls, in the order they were
    // made.
    std::vector<std::vector<uint64_t>> Calls(const char* pcMethod) const
    {
        std::vector<std::vector<uint64_t>> kCalls;
        for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
            if (std::string(kCall.pcMethod) == pcMethod)
                kCalls.push_back(kCall.kArgs);
        return kCalls;
    }
    // The cast is unchecked, so the texture's renderer data must come from the factories installed
    // above. A null texture gives null.
    static NiDX9TextureDataBase* DataOf(NiTexture* pkTexture)
    {
        return pkTexture ? static_cast<NiDX9TextureDataBase*>(pkTexture->GetRendererData()) : nullptr;
    }
};

TEST_F(NiDX9RenderedTextureDataTest, RenderedTexturesAreRenderTargetsOfTheirOwnBuffer)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    m_spRecording->ClearCalls();
    NiRefPtr<NiRenderedTexture> spTexture = NiRenderedTexture::Create(32, 16, m_spRenderer);
    ASSERT_NE(spTexture, nullptr);
    auto kCreates = Calls("CreateTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    // The arguments are width, height, levels, usage, format and pool. Direct3D 9 allows render
    // targets only in the default pool.
    EXPECT_EQ(kCreates[0], (std::vector<uint64_t>{32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT}));
    NiDX9TextureDataBase* pkData = DataOf(spTexture);
    ASSERT_NE(pkData, nullptr);
    // The As functions serve as checked casts: data of the asked kind returns itself, other data
    // returns null.
    EXPECT_EQ(pkData->AsRenderedTextureData(), pkData);
    EXPECT_EQ(pkData->AsSourceTextureData(), nullptr);
    EXPECT_EQ(pkData->GetLevelCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 1u);
    auto* pkBufferData = static_cast<NiDX9TextureBufferData*>(spTexture->GetBuffer()->GetRendererData());
    ASSERT_NE(pkBufferData, nullptr);
    // The buffer refers to the same Direct3D texture, so what is drawn into the buffer can be
    // sampled from the texture.
    EXPECT_EQ(pkBufferData->GetTexture(), pkData->GetD3DTexture());
    EXPECT_EQ(spTexture->GetBuffer()->GetPixelFormat()->GetRendererFormat(), D3DFMT_X8R8G8B8);

    // The binder hands out its texture; purging takes the surface off the buffer; the texture going drops the map
    // entry.
    bool bChanged, bMipmapped, bNonPow2;
    EXPECT_EQ(m_spRenderer->GetTextureBinder()->PrepareTextureForRendering(spTexture, bChanged, bMipmapped, bNonPow2),
              pkData->GetD3DTexture());
    EXPECT_TRUE(m_spRenderer->GetTextureBinder()->PrecacheTexture(spTexture));
    EXPECT_EQ(m_spRenderer->GetTextureBinder()->GetTextureFormatSlot(spTexture), 2u);
    // Purging takes the renderer's data away while the texture object lives on, so the data can be
    // created again below.
    EXPECT_TRUE(m_spRenderer->PurgeTexture(spTexture));
    EXPECT_EQ(spTexture->GetBuffer()->GetRendererData(), nullptr);
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 0u);
    EXPECT_TRUE(m_spRenderer->CreateRenderedTextureRendererData(spTexture));
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 1u);
    // This was the last reference; the texture's end must reach the renderer, and pkData must not
    // be used after it.
    spTexture = nullptr;
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 0u);

    // A device that refuses the target leaves nothing behind.
    DebugTexts().clear();
    // Scripted results are used up call by call, so just the next CreateTexture fails.
    m_spRecording->Script("CreateTexture", {E_OUTOFMEMORY});
    EXPECT_EQ(NiRenderedTexture::Create(32, 16, m_spRenderer), nullptr);
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 0u);
    ASSERT_FALSE(DebugTexts().empty());
    EXPECT_NE(DebugTexts().back().find("NiDX9RenderedTextureData::CreateSurf> Failed CreateImageSurface"),
              std::string::npos);
}

TEST_F(NiDX9RenderedTextureDataTest, RenderedCubeMapsGiveEachFaceItsSurfaceOrNothingAtAll)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    m_spRecording->ClearCalls();
    NiRefPtr<NiRenderedCubeMap> spCube = NiRenderedCubeMap::Create(16, m_spRenderer);
    ASSERT_NE(spCube, nullptr);
    auto kCreates = Calls("CreateCubeTexture");
    ASSERT_EQ(kCreates.size(), 1u);
    // A cube texture takes a single edge length, so there is one argument fewer than for
    // CreateTexture.
    EXPECT_EQ(kCreates[0], (std::vector<uint64_t>{16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT}));
    NiDX9TextureDataBase* pkData = DataOf(spCube);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(m_spRenderer->GetRenderedCubeMapCount(), 1u);
    for (std::uint32_t uiFace = 0; uiFace < 6; ++uiFace)
    {
        auto* pkFace = static_cast<NiDX9TextureBufferData*>(spCube->GetFaceBuffer(uiFace)->GetRendererData());
        ASSERT_NE(pkFace, nullptr) << uiFace;
        // All six buffers refer to one cube texture, each to its own face of it.
        EXPECT_EQ(pkFace->GetTexture(), pkData->GetD3DTexture());
    }
    EXPECT_TRUE(m_spRenderer->PurgeTexture(spCube));
    for (std::uint32_t uiFace = 0; uiFace < 6; ++uiFace)
        EXPECT_EQ(spCube->GetFaceBuffer(uiFace)->GetRendererData(), nullptr) << uiFace;
    EXPECT_EQ(m_spRenderer->GetRenderedCubeMapCount(), 0u);
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 0u);

    // The fifth face (index 4) failing: no data, and no face keeps a surface of the released texture.
    static int s_iCalls;
    // The lambda below captures nothing and reaches the counter because it is static, so the count
    // is reset by hand in case the test runs more than once in a process.
    s_iCalls = 0;
    // Replaces the step that makes a face surface. Positive Z has the value 4, so it fails after
    // four faces have succeeded.
    NiDX9RenderedCubeMapData::SetFaceCreator(
        [](IDirect3DCubeTexture9* pkTexture, D3DCUBEMAP_FACES eFace, Ni2DBuffer*& pkBuffer)
        {
            ++s_iCalls;
            return eFace == D3DCUBEMAP_FACE_POSITIVE_Z
                       ? nullptr
                       : NiDX9TextureBufferData::CreateCubeFace(pkTexture, eFace, pkBuffer);
        });
    DebugTexts().clear();
    EXPECT_FALSE(m_spRenderer->CreateRenderedCubeMapRendererData(spCube));
    // Faces 0 to 3 succeed, face 4 fails and face 5 is never tried. The four finished faces must
    // then give their surfaces back, which the loop below checks.
    EXPECT_EQ(s_iCalls, 5);
    EXPECT_EQ(spCube->GetRendererData(), nullptr);
    for (std::uint32_t uiFace = 0; uiFace < 6; ++uiFace)
        EXPECT_EQ(spCube->GetFaceBuffer(uiFace)->GetRendererData(), nullptr) << uiFace;
    EXPECT_EQ(m_spRenderer->GetRenderedCubeMapCount(), 0u);
    ASSERT_FALSE(DebugTexts().empty());
    EXPECT_NE(DebugTexts().back().find("CreateCubeFace"), std::string::npos);
    // The failing creator is still in place, so Create must return null and not a cube map without
    // data.
    EXPECT_EQ(NiRenderedCubeMap::Create(16, m_spRenderer), nullptr);
}

TEST_F(NiDX9RenderedTextureDataTest, DynamicTexturesStageThroughSystemMemoryWithoutTheCap)
{
    // The round without the capability has to come first, because the flag is added to the caps
    // and not taken away again.
    for (bool bCap : {false, true})
    {
        if (bCap)
            HalCaps().Caps2 |= D3DCAPS2_DYNAMICTEXTURES;
        ASSERT_NE(Create(Windowed()), nullptr);
        ASSERT_EQ(m_spRenderer->GetDynamicTexturesCapable(), bCap);
        m_spRecording->ClearCalls();
        NiRefPtr<NiDynamicTexture> spTexture = NiDynamicTexture::Create(8, 4);
        ASSERT_NE(spTexture, nullptr);
        auto kCreates = Calls("CreateTexture");
        NiDX9DynamicTextureData* pkData = DataOf(spTexture)->AsDynamicTextureData();
        ASSERT_NE(pkData, nullptr);
        if (bCap)
        {
            ASSERT_EQ(kCreates.size(), 1u);
            // With the capability one texture is enough, since dynamic usage lets the default-pool
            // texture itself be locked.
            EXPECT_EQ(kCreates[0],
                      (std::vector<uint64_t>{8, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT}));
            EXPECT_EQ(pkData->GetStagingTexture(), nullptr);
        }
        else
        {
            ASSERT_EQ(kCreates.size(), 2u);
            // Without it the default-pool texture cannot be locked, so a system memory copy of the
            // same size and format is made second to take the writes.
            EXPECT_EQ(kCreates[0], (std::vector<uint64_t>{8, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT}));
            EXPECT_EQ(kCreates[1], (std::vector<uint64_t>{8, 4, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM}));
            EXPECT_NE(pkData->GetStagingTexture(), nullptr);
        }
        EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 1u);

        std::int32_t iPitch = 0;
        ASSERT_NE(m_spRenderer->LockDynamicTexture(spTexture, iPitch), nullptr);
        // Eight pixels of 4 bytes each.
        EXPECT_EQ(iPitch, 32);
        // A texture that is already locked cannot be locked again before it is unlocked.
        EXPECT_EQ(m_spRenderer->LockDynamicTexture(spTexture, iPitch), nullptr);
        m_spRecording->ClearCalls();
        EXPECT_TRUE(m_spRenderer->UnLockDynamicTexture(spTexture));
        // Unlocking the staging copy is what moves its pixels to the device texture. With the
        // capability the device texture was written directly, so there is nothing to move.
        EXPECT_EQ(m_spRecording->CountCalls("UpdateTexture"), bCap ? 0u : 1u);
        bool bChanged, bMipmapped, bNonPow2;
        // In both rounds the binder gets the device texture and not the staging copy.
        EXPECT_EQ(
            m_spRenderer->GetTextureBinder()->PrepareTextureForRendering(spTexture, bChanged, bMipmapped, bNonPow2),
            pkData->GetD3DTexture());
        spTexture = nullptr;
        EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 0u);

        // A staging copy the device refuses fails the texture.
        if (!bCap)
        {
            // The first result serves the device texture and the second the staging copy, so it is
            // the copy that fails, and the device texture already made must not survive as a map
            // entry.
            m_spRecording->Script("CreateTexture", {D3D_OK, E_OUTOFMEMORY});
            EXPECT_EQ(NiDynamicTexture::Create(8, 4), nullptr);
            EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 0u);
        }
        // The renderer goes first, then the Direct3D object and the adapter catalogue, so the next
        // round starts afresh with the changed caps.
        m_spRenderer = nullptr;
        NiDX9Renderer::ReleaseDirect3D9();
        NiDX9AdapterCatalog::ReleaseCatalog();
    }
}

TEST_F(NiDX9RenderedTextureDataTest, TiledDynamicTexturesAreRefused)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    DebugTexts().clear();
    m_spRecording->ClearCalls();
    // The last argument asks for a tiled texture. The request is turned down before the device is
    // reached, so no CreateTexture is recorded.
    EXPECT_EQ(NiDynamicTexture::Create(8, 8, NiTexture::FormatPrefs(), true), nullptr);
    EXPECT_EQ(m_spRecording->CountCalls("CreateTexture"), 0u);
    ASSERT_FALSE(DebugTexts().empty());
    EXPECT_EQ(DebugTexts().back(), "NiDX9DynamicTextureData Failed> Can not create a tiled dynamic texture.\n");
}
} // namespace
