// The renderer's texture side on the recording device: format tables and selection from scripted
// CheckDeviceFormat answers, the texture defaults, the renderer locks and their hooks, texture renderer data
// through the create functions, the dynamic-texture lock, purges, the depth-stencil format cache and the caps
// tables.
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <d3d9.h>

#include "Ni2DBuffer.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9DynamicTextureData.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9TextureBufferData.h"
#include "NiDX9TextureDataBase.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDepthStencilBuffer.h"
#include "NiDynamicTexture.h"
#include "NiEngineAlloc.h"
#include "NiGeometryGroupPool.h"
#include "NiMaterial.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiShader.h"
#include "NiSkinPartition.h"
#include "NiSourceTexture.h"
#include "NiSpatialTransform.h"

namespace
{
// A renderer whose lock hooks count.
class HookedRenderer : public NiDX9Renderer
{
public:
    // Returns either an initialized renderer or null. Direct3D has to exist before the renderer is
    // built, and 0 is the result that counts as success here.
    static HookedRenderer* Create(const CreationParams& kParams)
    {
        if (CreateDirect3D9() != 0)
            return nullptr;
        auto* pkRenderer = new HookedRenderer;
        if (!pkRenderer->Initialize(kParams))
        {
            // No smart pointer holds the object at this point, so a renderer whose Initialize
            // failed has to be deleted by hand before null is returned.
            delete pkRenderer;
            return nullptr;
        }
        return pkRenderer;
    }
    // The counters are plain ints although two threads raise them in the lock test; that test
    // reads them before its second thread starts or after it has joined.
    void OnRendererLocked() override { ++m_iLocked; }
    void OnRendererUnlocked() override { ++m_iUnlocked; }
    int m_iLocked = 0;
    int m_iUnlocked = 0;
};

class NiDX9RendererTexturesTest : public NiDX9RendererTest
{
protected:
    // Which colour formats the device takes, as textures and as render targets.
    void AcceptFormats(std::set<D3DFORMAT> kTextures, std::set<D3DFORMAT> kTargets)
    {
        // The lambda captures by value, so it keeps its own copies of both sets and of the answer
        // function it replaces. Changing a set afterwards has no effect until this is called
        // again; a second call wraps the first one, and depth questions travel down the chain to
        // the original answers.
        auto kDefault = m_spRecording->m_kAnswers.kCheckDeviceFormat;
        m_spRecording->m_kAnswers.kCheckDeviceFormat = [=](UINT uiAdapter, D3DDEVTYPE eType, D3DFORMAT eAdapter,
                                                           DWORD uiUsage, D3DRESOURCETYPE eResource, D3DFORMAT eFormat)
        {
            // Depth-stencil questions keep the earlier answers, so a test that narrows the colour
            // formats does not take the depth formats away as well.
            if (uiUsage & D3DUSAGE_DEPTHSTENCIL)
                return kDefault(uiAdapter, eType, eAdapter, uiUsage, eResource, eFormat);
            // Only the render-target bit chooses the set. The resource type is not looked at, so a
            // format accepted for 2D textures is accepted for cube textures too.
            const std::set<D3DFORMAT>& kSet = (uiUsage & D3DUSAGE_RENDERTARGET) ? kTargets : kTextures;
            return kSet.count(eFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
        };
    }
    std::uint32_t Select(std::int32_t iLayout, std::int32_t iAlpha,
                         NiDX9Renderer::FormatTable eTable = NiDX9Renderer::TEXUSE_TEXTURE)
    {
        // The result is a slot number, not a D3DFORMAT; 22 is the answer the cases below expect
        // when no format fits.
        return m_spRenderer->SelectTextureFormat(iLayout, iAlpha, eTable);
    }
};

TEST_F(NiDX9RendererTexturesTest, FormatSelectionFollowsTheDeviceFormats)
{
    // The expected slot numbers in this test pair with these formats: 0 is X1R5G5B5, 1 is R5G6B5,
    // 2 is X8R8G8B8, 4 is A4R4G4B4 and 5 is A8R8G8B8.
    const std::set<D3DFORMAT> kColour = {D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5, D3DFMT_X8R8G8B8,
                                         D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8};
    // A separate copy, because the texture set is shrunk and grown between the devices created
    // below while the basic colour set stays constant.
    std::set<D3DFORMAT> kTextures = kColour;
    kTextures.insert({D3DFMT_L8, D3DFMT_A8, D3DFMT_V8U8});
    // The answers must be in place before Create, since the renderer's format tables follow what
    // the device says at that time. Only two formats are offered as render targets, which is what
    // separates the tables checked next.
    AcceptFormats(kTextures, {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8});
    ASSERT_NE(Create(Windowed()), nullptr) << NiDX9Renderer::GetLastErrorString();

    // Texture-only formats are absent from the render-target tables; each slot keeps its number and format.
    const NiTexelFormat* pkL8 = m_spRenderer->GetTextureFormat(NiDX9Renderer::TEXUSE_TEXTURE, 14);
    ASSERT_NE(pkL8, nullptr);
    EXPECT_EQ(pkL8->GetRendererExtra(), 14u);
    EXPECT_EQ(pkL8->GetRendererFormat(), D3DFMT_L8);
    EXPECT_EQ(m_spRenderer->GetTextureFormat(NiDX9Renderer::TEXUSE_RENDERED_TEXTURE, 14), nullptr);
    // Slot 1, R5G6B5, is in the texture set but not in the target set, so the rendered-texture
    // table has a null there. Slot 5 is in both sets and shows up in the cube table.
    EXPECT_EQ(m_spRenderer->GetTextureFormat(NiDX9Renderer::TEXUSE_RENDERED_TEXTURE, 1), nullptr);
    EXPECT_NE(m_spRenderer->GetTextureFormat(NiDX9Renderer::TEXUSE_RENDERED_CUBE, 5), nullptr);
    for (std::uint32_t uiTable = 0; uiTable < NiDX9Renderer::TEXUSE_COUNT; ++uiTable)
    {
        // Slots 6 and 7 are null in each table, so code that walks a table has to expect gaps
        // between filled slots and test each pointer.
        EXPECT_EQ(m_spRenderer->GetTextureFormat(NiDX9Renderer::FormatTable(uiTable), 6), nullptr);
        EXPECT_EQ(m_spRenderer->GetTextureFormat(NiDX9Renderer::FormatTable(uiTable), 7), nullptr);
    }

    // Defaults: R5G6B5 for textures, X8R8G8B8 for render targets; 4x4 pixel data of 0xFF bytes.
    EXPECT_EQ(m_spRenderer->GetDefaultTextureSlot(), 1u);
    EXPECT_EQ(m_spRenderer->GetDefaultTextureFormat(NiDX9Renderer::TEXUSE_RENDERED_TEXTURE)->GetRendererExtra(), 2u);
    NiPixelData* pkDefault = m_spRenderer->GetDefaultTextureData(NiDX9Renderer::TEXUSE_TEXTURE);
    ASSERT_NE(pkDefault, nullptr);
    // Index 31 is the last byte of the image: 4 x 4 texels of two bytes in R5G6B5 make 32 bytes.
    EXPECT_EQ(pkDefault->GetPixels()[31], 0xFF);
    // The replacement images take the default texture format, so they change with the device: here
    // that is slot 1.
    EXPECT_EQ(NiTexture::GetReplacementFormat().GetRendererFormat(), D3DFMT_R5G6B5);
    NiSourceTexture* pkRamp = m_spRenderer->GetTwoByOneTexture();
    ASSERT_NE(pkRamp, nullptr);
    EXPECT_EQ(pkRamp->GetWidth(), 2u);
    EXPECT_EQ(pkRamp->GetFormatPrefs().m_ePixelLayout, NiTexture::PL_DEFAULT);

    struct Case
    {
        std::int32_t iLayout, iAlpha;
        // The expected slot. 22 lies just past 21, the highest slot this test ever expects, and
        // means that nothing suitable was found.
        std::uint32_t uiSlot;
    };
    const Case akCases[] = {
        {NiTexture::PL_COMPRESSED, NiTexture::AF_NONE, 1},        // no DXT: as high colour
        {NiTexture::PL_COMPRESSED, NiTexture::AF_SMOOTH, 4},      // DXT3 missing: A4R4G4B4
        {NiTexture::PL_DEFAULT, NiTexture::AF_DEFAULT, 2},        // as true colour, no alpha
        {NiTexture::PL_TRUE_COLOR_32, NiTexture::AF_BINARY, 5},   //
        {NiTexture::PL_PALETTE_8, NiTexture::AF_NONE, 1},         // palettized: as compressed, then high colour
        {NiTexture::PL_BUMP, NiTexture::AF_NONE, 11},             // V8U8
        {NiTexture::PL_BUMP, NiTexture::AF_BINARY, 11},           //
        {NiTexture::PL_SINGLE_COLOR_8, NiTexture::AF_NONE, 14},   // L8
        {NiTexture::PL_SINGLE_COLOR_8, NiTexture::AF_SMOOTH, 15}, // A8
        {NiTexture::PL_SINGLE_COLOR_16, NiTexture::AF_NONE, 22},  // no floating-point formats: none
        {NiTexture::PL_FLOAT_COLOR_128, NiTexture::AF_NONE, 22},  //
        {15, NiTexture::AF_NONE, 22},                             // unknown layout
        {NiTexture::PL_HIGH_COLOR_16, 4, 22},                     // unknown alpha format
    };
    // The layout and alpha numbers go into the message because all rows share this one
    // expectation; without them a failure would not tell which row broke.
    for (const Case& kCase : akCases)
        EXPECT_EQ(Select(kCase.iLayout, kCase.iAlpha), kCase.uiSlot) << kCase.iLayout << "/" << kCase.iAlpha;
    // For a render target the 16-bit choices in slots 0 and 1 are missing, so the search goes on
    // to slot 2, X8R8G8B8.
    EXPECT_EQ(Select(NiTexture::PL_HIGH_COLOR_16, NiTexture::AF_NONE, NiDX9Renderer::TEXUSE_RENDERED_TEXTURE), 2u);
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_HIGH_COLOR_16;
    kPrefs.m_eAlphaFormat = NiTexture::AF_SMOOTH;
    // The same selection reached through preferences instead of raw numbers. Smooth alpha needs
    // more than the single alpha bit of A1R5G5B5, hence A4R4G4B4.
    ASSERT_NE(m_spRenderer->FindClosestPixelFormat(kPrefs), nullptr);
    EXPECT_EQ(m_spRenderer->FindClosestPixelFormat(kPrefs)->GetRendererFormat(), D3DFMT_A4R4G4B4);
    // The renderer is let go before ReleaseDirect3D9 is called. The rounds below repeat that
    // order: drop the renderer, script the answers, release Direct3D, create again.
    m_spRenderer = nullptr;

    // Without DXT, compressed without alpha walks R5G6B5, X1R5G5B5, X8R8G8B8 as the device loses them.
    for (auto [eDropped, uiSlot] : {std::pair{D3DFMT_R5G6B5, 0u}, std::pair{D3DFMT_X1R5G5B5, 2u}})
    {
        // The erasures add up. In the first round only R5G6B5 is gone and slot 0 is chosen; in the
        // second X1R5G5B5 is gone as well, which leaves slot 2.
        kTextures.erase(eDropped);
        AcceptFormats(kTextures, {D3DFMT_X8R8G8B8});
        NiDX9Renderer::ReleaseDirect3D9();
        ASSERT_NE(Create(Windowed()), nullptr);
        EXPECT_EQ(Select(NiTexture::PL_COMPRESSED, NiTexture::AF_NONE), uiSlot);
        m_spRenderer = nullptr;
    }
    // Floating-point formats in the order of their layout.
    kTextures.insert({D3DFMT_G16R16F, D3DFMT_A32B32G32R32F, D3DFMT_DXT1});
    // The two 16-bit formats erased above are still missing; the new entries add two
    // floating-point formats and DXT1 to what remains.
    AcceptFormats(kTextures, {D3DFMT_X8R8G8B8});
    NiDX9Renderer::ReleaseDirect3D9();
    ASSERT_NE(Create(Windowed()), nullptr);
    // With no one-channel half-float format on offer, the 16-bit layout settles for G16R16F in
    // slot 17.
    EXPECT_EQ(Select(NiTexture::PL_SINGLE_COLOR_16, NiTexture::AF_NONE), 17u);
    EXPECT_EQ(Select(NiTexture::PL_FLOAT_COLOR_128, NiTexture::AF_NONE), 21u);
    // No 64-bit floating-point format was accepted, so this layout moves up to the 128-bit one in
    // slot 21 instead of failing.
    EXPECT_EQ(Select(NiTexture::PL_DOUBLE_COLOR_64, NiTexture::AF_NONE), 21u);
    // DXT1 can carry one bit of alpha, which is enough for binary alpha, so slot 8 is taken now
    // that the device has it.
    EXPECT_EQ(Select(NiTexture::PL_COMPRESSED, NiTexture::AF_BINARY), 8u);
    m_spRenderer = nullptr;

    // No default colour format: creation fails.
    AcceptFormats({D3DFMT_L8}, {D3DFMT_X8R8G8B8});
    NiDX9Renderer::ReleaseDirect3D9();
    EXPECT_EQ(Create(Windowed()), nullptr);
    // Calling back() on an empty vector is undefined, so the test has to stop here when no text
    // was written.
    ASSERT_FALSE(DebugTexts().empty());
    EXPECT_EQ(DebugTexts().back(), "NiDX9Renderer::Initialize> Could not initialize texture defaults - FAILING\n");
}

TEST_F(NiDX9RendererTexturesTest, RendererLocksAreReentrantAndCallTheHooksOnce)
{
    // The test makes its own renderer rather than calling the fixture's Create, because it needs
    // the subclass with the counting hooks.
    NiRefPtr<HookedRenderer> spRenderer = HookedRenderer::Create(Windowed());
    ASSERT_NE(spRenderer, nullptr);
    spRenderer->LockRendererAndGeometry();
    spRenderer->LockRendererAndGeometry();
    // One call takes both locks, and the owning thread may take them again: two calls give a depth
    // of 2 in each, and each needs its own unlock.
    EXPECT_EQ(spRenderer->GetRendererLock().GetLockDepth(), 2u);
    EXPECT_EQ(spRenderer->GetPrecacheLock().GetLockDepth(), 2u);
    spRenderer->UnlockRendererAndGeometry();
    // After two locks and one unlock the depth is still 1. The locked hook ran for the outermost
    // lock only, and the unlocked hook waits until the depth gets back to 0.
    EXPECT_EQ(spRenderer->m_iLocked, 1);
    EXPECT_EQ(spRenderer->m_iUnlocked, 0);
    spRenderer->UnlockRendererAndGeometry();
    EXPECT_EQ(spRenderer->m_iUnlocked, 1);
    EXPECT_EQ(spRenderer->GetPrecacheLock().GetLockDepth(), 0u);

    // Another thread waits for the lock while this one holds it.
    std::atomic<bool> bTaken{false};
    // Taken before the thread starts, so the other thread cannot get in first.
    spRenderer->LockRendererAndGeometry();
    std::thread kOther(
        [&]
        {
            spRenderer->LockRendererAndGeometry();
            // Set while the lock is held, so a true value shows that the other thread got past the
            // lock.
            bTaken = true;
            spRenderer->UnlockRendererAndGeometry();
        });
    // Gives the other thread time to reach the lock. A thread that starts late also leaves bTaken
    // false, so a slow machine does not make the next check fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bTaken);
    spRenderer->UnlockRendererAndGeometry();
    kOther.join();
    EXPECT_TRUE(bTaken);
    // Three outermost locks in all: the nested pair at the start counts once, then one by this
    // thread and one by the other.
    EXPECT_EQ(spRenderer->m_iLocked, 3);
    EXPECT_EQ(spRenderer->m_iUnlocked, 3);
}

TEST_F(NiDX9RendererTexturesTest, TextureDataThroughTheCreateFunctions)
{
    // Dynamic textures: the device texture, and a staging copy when the device has no dynamic textures.
    NiDX9RendererFactories kFactories;
    // Captured by reference in a factory that is kept outside this function, so the variable must
    // outlive its use; SetFactories({}) near the end replaces that factory before the variable
    // goes away.
    int iSourceCalls = 0;
    kFactories.kCreateSourceTextureData = [&iSourceCalls](NiDX9Renderer& kRenderer, NiSourceTexture*)
    {
        ++iSourceCalls;
        // The texture lock is held while the data is made.
        return kRenderer.GetSourceDataLock().GetLockDepth() == 1;
    };
    kFactories.kCreateSourceCubeMapData = [](NiDX9Renderer&, NiSourceCubeMap*) { return true; };
    kFactories.kCreateDynamicTextureData = [](NiDX9Renderer& kRenderer, NiDynamicTexture* pkTexture)
    {
        IDirect3DDevice9* pkDevice = kRenderer.GetD3DDevice();
        // Decides between two arrangements: one dynamic texture that can be locked itself, or a
        // plain one with a second texture in system memory beside it.
        const bool bDynamic = kRenderer.GetDynamicTexturesCapable();
        IDirect3DTexture9 *pkTexture2D = nullptr, *pkStaging = nullptr;
        if (FAILED(pkDevice->CreateTexture(pkTexture->GetWidth(), pkTexture->GetHeight(), 1,
                                           bDynamic ? D3DUSAGE_DYNAMIC : 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                           &pkTexture2D, nullptr)))
            return static_cast<NiDX9DynamicTextureData*>(nullptr);
        // Direct3D 9 does not let a default-pool texture without dynamic usage be locked. The
        // system-memory copy takes the lock in its place, and UpdateTexture carries its texels
        // over.
        if (!bDynamic)
            pkDevice->CreateTexture(pkTexture->GetWidth(), pkTexture->GetHeight(), 1, 0, D3DFMT_A8R8G8B8,
                                    D3DPOOL_SYSTEMMEM, &pkStaging, nullptr);
        // Both pointers are handed over without being released here; pkStaging is null when the
        // drawn texture is dynamic and can be locked directly.
        auto* pkData = new NiDX9DynamicTextureData(pkTexture, &kRenderer, pkTexture2D, pkStaging);
        // The data must be attached to the texture, because the purge and the checks below find it
        // through GetRendererData.
        pkTexture->SetRendererData(pkData);
        return pkData;
    };
    // Has to happen before Create: the renderer makes its 2x1 texture while it initializes, and
    // that already goes through the source factory.
    NiDX9Renderer::SetFactories(kFactories);
    ASSERT_NE(Create(Windowed()), nullptr);
    EXPECT_EQ(iSourceCalls, 1); // the 2x1 texture
    EXPECT_EQ(m_spRenderer->GetSourceDataLock().GetLockDepth(), 0u);
    // The staging path is the one under test here, so the test stops if the device turns out to
    // have dynamic textures.
    ASSERT_FALSE(m_spRenderer->GetDynamicTexturesCapable());

    NiRefPtr<NiDynamicTexture> spTexture = NiDynamicTexture::Create(8, 4);
    ASSERT_NE(spTexture, nullptr);
    EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 1u);
    // Asking again for a texture that already has data succeeds and adds no second entry: the
    // count stays at 1.
    EXPECT_TRUE(m_spRenderer->CreateDynamicTextureRendererData(spTexture));
    EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 1u);

    std::int32_t iPitch = -1;
    auto* pcTexels = static_cast<std::uint8_t*>(m_spRenderer->LockDynamicTexture(spTexture, iPitch));
    ASSERT_NE(pcTexels, nullptr);
    // Eight texels of four bytes give a row of 32 bytes.
    EXPECT_EQ(iPitch, 32);
    pcTexels[0] = 0x5A;
    // A lock that fails returns null and also sets the pitch to 0, so the 32 from the first lock
    // cannot be mistaken for a valid pitch.
    EXPECT_EQ(m_spRenderer->LockDynamicTexture(spTexture, iPitch), nullptr); // already locked
    EXPECT_EQ(iPitch, 0);
    // The call list is emptied so that the next count covers the unlock alone, which has to copy
    // the staging texture to the drawn one exactly once.
    m_spRecording->ClearCalls();
    EXPECT_TRUE(m_spRenderer->UnLockDynamicTexture(spTexture));
    EXPECT_EQ(m_spRecording->CountCalls("UpdateTexture"), 1u);
    EXPECT_FALSE(m_spRenderer->UnLockDynamicTexture(spTexture)); // not locked
    EXPECT_EQ(m_spRenderer->LockDynamicTexture(nullptr, iPitch), nullptr);

    // Purging deletes the data, which leaves the map.
    EXPECT_TRUE(m_spRenderer->PurgeTexture(spTexture));
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
    EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 0u);
    // Purging a texture that has no data left is not an error and still returns true.
    EXPECT_TRUE(m_spRenderer->PurgeTexture(spTexture));

    // A dynamic texture that dies first leaves no map entry behind; the rest goes with the purge of all.
    NiRefPtr<NiDynamicTexture> spOther = NiDynamicTexture::Create(4, 4);
    ASSERT_NE(spOther, nullptr);
    EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 1u);
    // Drops the last reference. The texture's end must take its data and its map entry with it, or
    // the renderer would keep a pointer to a dead object.
    spOther = nullptr;
    EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 0u);
    spOther = NiDynamicTexture::Create(4, 4);
    // spOther still holds its texture, so the object survives the purge and can be asked
    // afterwards whether its data is gone.
    EXPECT_TRUE(m_spRenderer->PurgeAllTextures(false));
    EXPECT_EQ(spOther->GetRendererData(), nullptr);
    EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 0u);

    // Without a create function rendered textures and dynamic textures fail; source data is left for later.
    NiDX9Renderer::SetFactories({});
    EXPECT_EQ(NiDynamicTexture::Create(4, 4), nullptr);
    EXPECT_EQ(NiRenderedTexture::Create(16, 16, m_spRenderer), nullptr);
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 0u);
    EXPECT_EQ(m_spRenderer->CreateShaderInstanceDescriptor(nullptr), nullptr);
    // spOther lost its data in the purge, and with no create function there is no way to make it
    // again, so precaching reports false.
    EXPECT_FALSE(m_spRenderer->PrecacheTexture(spOther, 0, 0));
    EXPECT_TRUE(m_spRenderer->SetMipmapSkipLevel(2));
    EXPECT_EQ(m_spRenderer->GetMipmapSkipLevel(), 2u);
    // Put back to 0 so that no texture made later with this renderer loses its upper levels.
    m_spRenderer->SetMipmapSkipLevel(0);
}

TEST_F(NiDX9RendererTexturesTest, DynamicTexturesLockTheDrawnTextureWhenTheDeviceHasThem)
{
    // Must be set before Create, because the renderer reports the capability from the caps of the
    // device it was made on.
    HalCaps().Caps2 |= D3DCAPS2_DYNAMICTEXTURES;
    NiDX9RendererFactories kFactories;
    kFactories.kCreateDynamicTextureData = [](NiDX9Renderer& kRenderer, NiDynamicTexture* pkTexture)
    {
        IDirect3DTexture9* pkTexture2D = nullptr;
        kRenderer.GetD3DDevice()->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                                &pkTexture2D, nullptr);
        // With no staging texture, locking goes straight to the texture that is drawn, so the
        // unlock has nothing to copy and no UpdateTexture call is expected.
        auto* pkData = new NiDX9DynamicTextureData(pkTexture, &kRenderer, pkTexture2D, nullptr);
        pkTexture->SetRendererData(pkData);
        return pkData;
    };
    NiDX9Renderer::SetFactories(kFactories);
    ASSERT_NE(Create(Windowed()), nullptr);
    ASSERT_TRUE(m_spRenderer->GetDynamicTexturesCapable());
    NiRefPtr<NiDynamicTexture> spTexture = NiDynamicTexture::Create(4, 4);
    ASSERT_NE(spTexture, nullptr);
    std::int32_t iPitch = 0;
    ASSERT_NE(m_spRenderer->LockDynamicTexture(spTexture, iPitch), nullptr);
    m_spRecording->ClearCalls();
    EXPECT_TRUE(m_spRenderer->UnLockDynamicTexture(spTexture));
    EXPECT_EQ(m_spRecording->CountCalls("UpdateTexture"), 0u);
    // The renderer goes first: the texture's data goes with it and the texture survives.
    m_spRenderer = nullptr;
    // The data dies with the renderer, so the surviving texture's pointer to it has to be cleared;
    // otherwise it would point at freed memory.
    EXPECT_EQ(spTexture->GetRendererData(), nullptr);
}

TEST_F(NiDX9RendererTexturesTest, DepthFormatsAreCachedPerDepthFormat)
{
    ASSERT_NE(Create(Windowed()), nullptr);
    const NiTexelFormat* pkColour = m_spRenderer->GetDefaultBackBuffer()->GetPixelFormat();
    ASSERT_NE(pkColour, nullptr);
    const NiTexelFormat* pkD24S8 = m_spRenderer->FindClosestDepthStencilFormat(pkColour, 24, 8);
    ASSERT_NE(pkD24S8, nullptr);
    EXPECT_EQ(pkD24S8->GetRendererFormat(), D3DFMT_D24S8);
    // Compares pointers, not contents: the repeated question must return the same stored format
    // object, so callers may keep the pointer.
    EXPECT_EQ(m_spRenderer->FindClosestDepthStencilFormat(pkColour, 24, 8), pkD24S8);
    // A different depth and stencil request gets its own format, and no colour format at all gives
    // null.
    const NiTexelFormat* pkD16 = m_spRenderer->FindClosestDepthStencilFormat(pkColour, 16, 0);
    ASSERT_NE(pkD16, nullptr);
    EXPECT_EQ(pkD16->GetRendererFormat(), D3DFMT_D16);
    EXPECT_EQ(m_spRenderer->FindClosestDepthStencilFormat(nullptr, 24, 8), nullptr);
}

TEST_F(NiDX9RendererTexturesTest, CapsTablesAndShaderObjects)
{
    // Added before Create, since the flags checked further down depend on what the device says
    // about projected textures.
    HalCaps().TextureCaps |= D3DPTEXTURECAPS_PROJECTED;
    ASSERT_NE(Create(Windowed()), nullptr);
    struct FilterCase
    {
        std::uint32_t uiMode, uiMin, uiMag, uiMip;
    };
    for (const FilterCase& k : {FilterCase{0, 1, 1, 0}, FilterCase{1, 2, 2, 0}, FilterCase{2, 2, 2, 2},
                                FilterCase{3, 1, 1, 1}, FilterCase{4, 1, 1, 2}, FilterCase{5, 2, 2, 1}})
    {
        // The second argument picks the filter: 0 for minification, 1 for magnification, 2 for
        // mipmaps. Row {4, 1, 1, 2} therefore expects 1, 1 and 2 from three calls with mode 4.
        EXPECT_EQ(NiDX9Renderer::GetTextureFilter(k.uiMode, 0), k.uiMin) << k.uiMode;
        EXPECT_EQ(NiDX9Renderer::GetTextureFilter(k.uiMode, 1), k.uiMag) << k.uiMode;
        EXPECT_EQ(NiDX9Renderer::GetTextureFilter(k.uiMode, 2), k.uiMip) << k.uiMode;
    }
    // One mode can give a different value for each direction: mode 1 gives 3 for direction 0 and 1
    // for direction 1. Mode 7 gives 0, which is not a Direct3D address mode, as those start at 1.
    EXPECT_EQ(NiDX9Renderer::GetTextureAddress(1, 0), 3u);
    EXPECT_EQ(NiDX9Renderer::GetTextureAddress(1, 1), 1u);
    EXPECT_EQ(NiDX9Renderer::GetTextureAddress(2, 0), 1u);
    EXPECT_EQ(NiDX9Renderer::GetTextureAddress(7, 0), 0u);
    // 0x103 is D3DTTFF_PROJECTED, 0x100, together with D3DTTFF_COUNT3, 3.
    EXPECT_EQ(m_spRenderer->GetProjectedTextureFlags(), 0x103u);
    EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(D3DFMT_R8G8B8), 24u);
    // The depth counts the whole texel: four channels of 16 bits give 64, and four of 32 give 128.
    EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(D3DFMT_A16B16G16R16F), 64u);
    EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(D3DFMT_A32B32G32R32F), 128u);
    EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(D3DFMT_D16), 16u);
    // Block-compressed formats report 0, so a caller must not divide by the result or size a row
    // with it before checking.
    EXPECT_EQ(NiDX9Renderer::GetFormatBitDepth(D3DFMT_DXT1), 0u);
    const NiDX9ShaderVersionInfo& kVersions = m_spRenderer->GetShaderVersionInfo();
    EXPECT_EQ(kVersions.uiPixelCurrent, D3DPS_VERSION(3, 0));
    // 0xFFFE0000 is what D3DVS_VERSION(0, 0) yields, so no minimum vertex shader version is set.
    EXPECT_EQ(kVersions.uiVertexLowest, 0xFFFE0000u);

    // A program giving up its shader object leaves the cache without a shader.
    IDirect3DVertexShader9* pkShader = nullptr;
    // The pointer is passed by reference so that the call can clear it; a null pointer is accepted
    // too.
    m_spRenderer->ReleaseVertexShaderObject(pkShader);
    EXPECT_EQ(pkShader, nullptr);
    EXPECT_EQ(m_spRenderer->GetDeviceState()->GetVertexShader(), nullptr);
}
TEST_F(NiDX9RendererTexturesTest, FrameHooksGroupsValidationAndSkinnedTransforms)
{
    // The hooks append to this list through references, so its contents show both which hooks ran
    // and in what order.
    std::vector<std::string> kOrder;
    NiDX9RendererFactories kFactories;
    kFactories.kFlushPrecacheQueue = [&kOrder](NiDX9Renderer&) { kOrder.push_back("precache"); };
    kFactories.kBeginDefaultShaderFrame = [&kOrder](NiDX9Renderer&) { kOrder.push_back("default shader"); };
    kFactories.kTurnLightsOff = [&kOrder](NiDX9Renderer&) { kOrder.push_back("lights"); };
    NiDX9Renderer::SetFactories(kFactories);
    ASSERT_NE(Create(Windowed()), nullptr);
    // The mesh-storage managers are the renderer's own.
    ASSERT_NE(m_spRenderer->GetVertexBufferPacker(), nullptr);
    ASSERT_NE(m_spRenderer->GetIndexBufferManager(), nullptr);
    ASSERT_NE(m_spRenderer->GetGeometryGroupRegistry(), nullptr);
    EXPECT_NE(m_spRenderer->GetStaticGeometryGroup(), m_spRenderer->GetDynamicGeometryGroup());
    EXPECT_EQ(NiGeometryGroupPool::GetPool(),
              static_cast<NiGeometryGroupPool*>(m_spRenderer->GetGeometryGroupRegistry()));

    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // The order matters: the precache queue is flushed before the default shader starts its frame,
    // and the lights are turned off last.
    EXPECT_EQ(kOrder, (std::vector<std::string>{"precache", "default shader", "lights"}));
    ASSERT_TRUE(m_spRenderer->EndFrame());
    EXPECT_EQ(m_spRenderer->GetVertexBufferPacker()->GetFrameCount(), 1u);
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    // A lost device begins its frame without the hooks.
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICELOST});
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // Still the three entries of the first frame, so none of the hooks ran.
    EXPECT_EQ(kOrder.size(), 3u);
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());

    // Validation: the default group is valid; buffers of different sizes or too many buffers are not.
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(m_spRenderer->GetDefaultRenderTargetGroup()));
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    // Gives back the buffer as its result and the texture through the reference. The caller keeps
    // the texture's reference and has to release it; if no texture could be made, both stay null.
    auto MakeTarget = [pkDevice](std::uint32_t uiSize, IDirect3DTexture9*& pkTexture)
    {
        pkDevice->CreateTexture(uiSize, uiSize, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkTexture,
                                nullptr);
        Ni2DBuffer* pkBuffer = nullptr;
        if (pkTexture)
            NiDX9TextureBufferData::Create(pkTexture, pkBuffer);
        return NiRefPtr<Ni2DBuffer>(pkBuffer);
    };
    // Starts as nulls so that the release loop below can tell which textures were really made.
    IDirect3DTexture9* apkTextures[2] = {};
    NiRefPtr<Ni2DBuffer> spSmall = MakeTarget(32, apkTextures[0]);
    NiRefPtr<Ni2DBuffer> spLarge = MakeTarget(64, apkTextures[1]);
    ASSERT_TRUE(spSmall && spLarge);
    NiRefPtr<NiRenderTargetGroup> spGroup = NiRenderTargetGroup::Create(2, m_spRenderer);
    ASSERT_NE(spGroup, nullptr);
    ASSERT_TRUE(spGroup->AttachBuffer(spSmall, 0));
    // Attaching does not compare sizes. A 32x32 and a 64x64 buffer can share a group until
    // ValidateRenderTargetGroup turns the group down.
    ASSERT_TRUE(spGroup->AttachBuffer(spLarge, 1));
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(spGroup));
    // Replaces the larger buffer in slot 1. The same buffer may sit in two slots, and with 32x32
    // in both the group is valid.
    ASSERT_TRUE(spGroup->AttachBuffer(spSmall, 1));
    EXPECT_TRUE(m_spRenderer->ValidateRenderTargetGroup(spGroup));
    EXPECT_FALSE(m_spRenderer->ValidateRenderTargetGroup(nullptr));

    // Depth compatibility: the default depth buffer fits the back buffer, not a larger target.
    NiDepthStencilBuffer* pkDepth = m_spRenderer->GetDefaultDepthStencilBuffer();
    EXPECT_TRUE(m_spRenderer->IsDepthBufferCompatible(m_spRenderer->GetDefaultBackBuffer(), pkDepth));
    NiRefPtr<Ni2DBuffer> spHuge;
    IDirect3DTexture9* pkHuge = nullptr;
    spHuge = MakeTarget(1024, pkHuge);
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(spHuge, pkDepth));
    EXPECT_FALSE(m_spRenderer->IsDepthBufferCompatible(nullptr, pkDepth));
    // The group goes before the buffers it refers to, and the buffers before the textures behind
    // them; only then are the test's own texture references released.
    spGroup = nullptr;
    spSmall = spLarge = spHuge = nullptr;
    for (IDirect3DTexture9* pkTexture : {apkTextures[0], apkTextures[1], pkHuge})
        if (pkTexture)
            pkTexture->Release();

    // Skinned transforms: world matrices 256 + i from the bones the partition names, indices past the array
    // skipped; partitions of more than four bones set nothing.
    D3DMATRIX akBones[3] = {};
    // Gives each bone its own x translation, 1, 2 and 3, in the fourth row, where Direct3D
    // matrices keep it.
    for (int i = 0; i < 3; ++i)
        akBones[i].m[3][0] = float(i + 1);
    NiSkinPartition::Partition kPartition;
    kPartition.m_usBones = 3;
    // Comes from the engine's allocator, and nothing in this test frees it: the array is left to
    // the partition.
    kPartition.m_pusBones = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
    kPartition.m_pusBones[0] = 2;
    kPartition.m_pusBones[1] = 0;
    // Only three matrices are passed in, so index 7 lies past the end and must not be read.
    kPartition.m_pusBones[2] = 7;
    m_spRecording->ClearCalls();
    m_spRenderer->SetSkinnedModelTransforms(kPartition, akBones, 3, NiSpatialTransform());
    std::vector<uint64_t> kSlots;
    // The first argument of SetTransform is the transform state, and 256 is the first world matrix
    // used for blending.
    for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
        if (std::string(kCall.pcMethod) == "SetTransform")
            kSlots.push_back(kCall.kArgs[0]);
    // Position in the partition's list decides the slot, not the bone's own number: bone 2 goes to
    // 256 and bone 0 to 257, while 258 is not set because its bone is 7.
    EXPECT_EQ(kSlots, (std::vector<uint64_t>{256, 257}));
    // The array still holds three entries, so the count alone has to turn the partition away
    // before its list is walked.
    kPartition.m_usBones = 5;
    m_spRecording->ClearCalls();
    m_spRenderer->SetSkinnedModelTransforms(kPartition, akBones, 3, NiSpatialTransform());
    EXPECT_EQ(m_spRecording->CountCalls("SetTransform"), 0u);
    // Makes the count agree with the three allocated entries again before the partition is
    // destroyed.
    kPartition.m_usBones = 3;
}
} // namespace
