// The two-dimensional buffer data family on the recording device: the implicit back buffer and depth-stencil
// surface, texture and cube-face data, additional depth-stencil data with their registry, the bound-target
// record that keeps repeated binds away from the device, and the walks of a device reset (also under threads).
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "NiDX92DBufferData.h"
#include "NiDX9AdditionalDepthStencilBufferData.h"
#include "NiDX9DeviceFixture.h"
#include "NiDX9ImplicitBufferData.h"
#include "NiDX9ImplicitDepthStencilBufferData.h"
#include "NiDX9PixelFormatMapping.h"
#include "NiDX9TextureBufferData.h"
#include "NiDepthStencilBuffer.h"
#include "NiEngineAlloc.h"
#include "NiRefPtr.h"
#include "NiTexelFormat.h"

namespace
{
class NiDX92DBufferDataTest : public NiDX9DeviceFixture
{
protected:
    void SetUp() override
    {
        NiDX9DeviceFixture::SetUp();
        ASSERT_TRUE(CreateDevice());
        m_pkDepthFormat = NiDX9NewPixelFormatFromFormat(D3DFMT_D24S8);
    }
    void TearDown() override
    {
        m_spBack = nullptr;
        m_spDepth = nullptr;
        NiEngineFree(m_pkDepthFormat);
        NiDX92DBufferData::ResetProcessState();
        NiDX9DeviceFixture::TearDown();
    }

    // The default group's two buffers, as the renderer creates them.
    void CreateImplicit()
    {
        Ni2DBuffer* pkBack = nullptr;
        ASSERT_NE(NiDX9ImplicitBufferData::Create(m_pkDevice, m_kPresent, pkBack), nullptr);
        m_spBack = pkBack;
        Ni2DBuffer* pkDepth = nullptr;
        ASSERT_NE(NiDX9ImplicitDepthStencilBufferData::Create(m_pkDevice, pkDepth), nullptr);
        m_spDepth = pkDepth;
        Clear();
    }
    NiDX92DBufferData* BackData() const { return static_cast<NiDX92DBufferData*>(m_spBack->GetRendererData()); }
    NiDX9DepthStencilBufferData* DepthData() const
    {
        return static_cast<NiDX9DepthStencilBufferData*>(m_spDepth->GetRendererData());
    }

    NiRefPtr<Ni2DBuffer> m_spBack;
    NiRefPtr<Ni2DBuffer> m_spDepth;
    NiTexelFormat* m_pkDepthFormat = nullptr;
};

TEST_F(NiDX92DBufferDataTest, ImplicitBuffersDescribeTheDeviceSurfaces)
{
    CreateImplicit();
    EXPECT_EQ(m_spBack->GetWidth(), 800u);
    EXPECT_EQ(m_spBack->GetHeight(), 600u);
    EXPECT_EQ(NiDX9FormatFromPixelFormat(*m_spBack->GetPixelFormat()), D3DFMT_X8R8G8B8);
    EXPECT_TRUE(NiIsKindOf(NiDepthStencilBuffer::ms_kTypeRecord, m_spDepth.Get()));
    EXPECT_EQ(NiDX9FormatFromPixelFormat(*m_spDepth->GetPixelFormat()), D3DFMT_D24S8);
    EXPECT_TRUE(DepthData()->HasDepth());
    EXPECT_TRUE(DepthData()->HasStencil());
    EXPECT_EQ(NiDX92DBufferData::GetNumSimultaneousRTs(), std::min<uint32_t>(m_kCaps.NumSimultaneousRTs, 4));

    // Type records: kinds of the family, not of other families.
    EXPECT_TRUE(BackData()->CanDisplayFrame());
    EXPECT_TRUE(NiIsKindOf(NiDX9OnscreenBufferData::ms_kTypeRecord, BackData()));
    EXPECT_FALSE(NiIsKindOf(NiDX9DepthStencilBufferData::ms_kTypeRecord, BackData()));
    EXPECT_TRUE(NiIsKindOf(NiDX9DepthStencilBufferData::ms_kTypeRecord, DepthData()));
    EXPECT_TRUE(NiIsExactKindOf(NiDX9ImplicitDepthStencilBufferData::ms_kTypeRecord, DepthData()));
    EXPECT_STREQ(NiDX9SwapChainDepthStencilBufferData::ms_kTypeRecord.GetBaseRecord()->GetName(),
                 "NiDX9DepthStencilBufferData");

    // Presenting is the device's Present with null arguments.
    EXPECT_TRUE(BackData()->DisplayFrame());
    auto kPresent = Calls("Present");
    ASSERT_EQ(kPresent.size(), 1u);
    EXPECT_EQ(kPresent[0], (std::vector<uint64_t>{0, 0, 0, 0}));
    m_spRecording->Script("Present", {D3DERR_DEVICELOST});
    EXPECT_FALSE(BackData()->DisplayFrame());
}

TEST_F(NiDX92DBufferDataTest, RepeatedBindsStayAwayFromTheDevice)
{
    // Caps of 8 simultaneous targets: the record holds 4.
    Caps().NumSimultaneousRTs = 8;
    ASSERT_TRUE(CreateDevice());
    CreateImplicit();
    ASSERT_EQ(NiDX92DBufferData::GetNumSimultaneousRTs(), 4u);
    IDirect3DTexture9* pkTexture = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(64, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkTexture,
                                        nullptr),
              D3D_OK);
    Keep(pkTexture);
    Ni2DBuffer* pkTarget = nullptr;
    NiDX9TextureBufferData* pkTargetData = NiDX9TextureBufferData::Create(pkTexture, pkTarget);
    ASSERT_NE(pkTargetData, nullptr);
    NiRefPtr<Ni2DBuffer> spTarget = pkTarget;
    EXPECT_EQ(pkTarget->GetWidth(), 64u);
    EXPECT_EQ(pkTargetData->GetTexture(), pkTexture);
    Clear();

    // The device's own target 0 counts as bound only once it was bound through the record.
    EXPECT_TRUE(BackData()->SetRenderTarget(m_pkDevice, 0));
    EXPECT_TRUE(BackData()->SetRenderTarget(m_pkDevice, 0));
    EXPECT_TRUE(pkTargetData->SetRenderTarget(m_pkDevice, 1));
    EXPECT_TRUE(pkTargetData->SetRenderTarget(m_pkDevice, 1));
    EXPECT_EQ(Count("SetRenderTarget"), 2u);
    // An index at the simultaneous-target count is refused without a call.
    EXPECT_FALSE(pkTargetData->SetRenderTarget(m_pkDevice, NiDX92DBufferData::GetNumSimultaneousRTs()));
    EXPECT_FALSE(pkTargetData->SetRenderTarget(m_pkDevice, 0xFFFFFFFF));
    EXPECT_EQ(Count("SetRenderTarget"), 2u);

    // Target 0 is never unbound; another index is, once.
    NiDX92DBufferData::ClearRenderTarget(m_pkDevice, 0);
    NiDX92DBufferData::ClearRenderTarget(m_pkDevice, 1);
    NiDX92DBufferData::ClearRenderTarget(m_pkDevice, 1);
    auto kCalls = Calls("SetRenderTarget");
    ASSERT_EQ(kCalls.size(), 3u);
    EXPECT_EQ(kCalls[2], (std::vector<uint64_t>{1, 0}));
    EXPECT_EQ(NiDX92DBufferData::GetBoundRenderTarget(0), BackData()->GetSurface());

    // The device's depth-stencil surface starts bound.
    EXPECT_TRUE(DepthData()->SetDepthStencilTarget(m_pkDevice));
    EXPECT_EQ(Count("SetDepthStencilSurface"), 0u);
    EXPECT_TRUE(NiDX92DBufferData::ClearDepthStencilTarget(m_pkDevice));
    EXPECT_TRUE(NiDX92DBufferData::ClearDepthStencilTarget(m_pkDevice));
    EXPECT_EQ(Count("SetDepthStencilSurface"), 1u);
    EXPECT_TRUE(DepthData()->SetDepthStencilTarget(m_pkDevice));
    EXPECT_EQ(Count("SetDepthStencilSurface"), 2u);
    // A refused bind is not recorded.
    m_spRecording->Script("SetRenderTarget", {D3DERR_INVALIDCALL});
    EXPECT_FALSE(pkTargetData->SetRenderTarget(m_pkDevice, 1));
    EXPECT_EQ(NiDX92DBufferData::GetBoundRenderTarget(1), nullptr);
    // The root kind binds no depth-stencil surface.
    EXPECT_FALSE(BackData()->SetDepthStencilTarget(m_pkDevice));
}

TEST_F(NiDX92DBufferDataTest, RecreateMakesTheNextBindsReachTheDevice)
{
    CreateImplicit();
    ASSERT_TRUE(BackData()->SetRenderTarget(m_pkDevice, 0));
    ASSERT_TRUE(NiDX92DBufferData::ClearDepthStencilTarget(m_pkDevice));
    ASSERT_TRUE(DepthData()->SetDepthStencilTarget(m_pkDevice));
    Clear();

    // Around a reset: drop both, rebuild from the device.
    EXPECT_TRUE(BackData()->Shutdown());
    EXPECT_TRUE(DepthData()->Shutdown());
    EXPECT_EQ(BackData()->GetSurface(), nullptr);
    EXPECT_EQ(m_spBack->GetPixelFormat(), nullptr);
    EXPECT_FALSE(BackData()->SetRenderTarget(m_pkDevice, 0));
    EXPECT_TRUE(BackData()->Recreate(m_pkDevice));
    EXPECT_TRUE(DepthData()->Recreate(m_pkDevice));
    EXPECT_NE(m_spBack->GetPixelFormat(), nullptr);
    EXPECT_TRUE(DepthData()->HasDepth());

    EXPECT_TRUE(BackData()->SetRenderTarget(m_pkDevice, 0));
    EXPECT_TRUE(DepthData()->SetDepthStencilTarget(m_pkDevice));
    EXPECT_EQ(Count("SetRenderTarget"), 1u);
    EXPECT_EQ(Count("SetDepthStencilSurface"), 1u);

    // Without a device to give its target back the recreate fails, holding nothing.
    EXPECT_FALSE(BackData()->Recreate(nullptr));
    EXPECT_EQ(BackData()->GetSurface(), nullptr);
    // Texture data cannot rebuild themselves.
    IDirect3DTexture9* pkTexture = MakeTexture();
    Ni2DBuffer* pkBuffer = nullptr;
    NiDX9TextureBufferData* pkData = NiDX9TextureBufferData::Create(pkTexture, pkBuffer);
    NiRefPtr<Ni2DBuffer> spBuffer = pkBuffer;
    ASSERT_NE(pkData, nullptr);
    EXPECT_FALSE(pkData->Recreate(m_pkDevice));
}

TEST_F(NiDX92DBufferDataTest, CubeFacesAndFailedCreations)
{
    IDirect3DCubeTexture9* pkCube = nullptr;
    ASSERT_EQ(
        m_pkDevice->CreateCubeTexture(16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &pkCube, nullptr),
        D3D_OK);
    Keep(pkCube);
    // An existing buffer takes the data.
    NiRefPtr<Ni2DBuffer> spFace = Ni2DBuffer::Create(16, 16);
    Ni2DBuffer* pkFace = spFace;
    NiDX9TextureBufferData* pkData = NiDX9TextureBufferData::CreateCubeFace(pkCube, D3DCUBEMAP_FACE_NEGATIVE_Y, pkFace);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkFace, spFace.Get());
    EXPECT_EQ(spFace->GetRendererData(), pkData);
    EXPECT_EQ(NiDX9FormatFromPixelFormat(*spFace->GetPixelFormat()), D3DFMT_X8R8G8B8);

    Ni2DBuffer* pkNone = nullptr;
    EXPECT_EQ(NiDX9TextureBufferData::Create(nullptr, pkNone), nullptr);
    // A device without its own depth buffer has no implicit depth-stencil data.
    ReleaseDevice();
    m_kPresent.EnableAutoDepthStencil = FALSE;
    m_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &m_kPresent,
                                    &m_pkDevice),
              D3D_OK);
    EXPECT_EQ(NiDX9ImplicitDepthStencilBufferData::Create(m_pkDevice, pkNone), nullptr);
    EXPECT_EQ(pkNone, nullptr);
}

TEST_F(NiDX92DBufferDataTest, AdditionalDepthBuffersFollowTheRegistry)
{
    uint32_t uiBefore = NiDX9AdditionalDepthStencilBufferData::GetRegisteredCount();
    EXPECT_EQ(NiDepthStencilBuffer::CreateWithData(256, 128, nullptr), nullptr);
    NiTexelFormat* pkRefused = NiDX9NewPixelFormatFromFormat(D3DFMT_D32);
    NiTexelFormat kNoEquivalent;

    struct Probe : NiDepthStencilBuffer
    {
        static NiDepthStencilBuffer* Make(uint32_t uiWidth, uint32_t uiHeight)
        {
            auto* pkBuffer = new Probe;
            pkBuffer->SetSize(uiWidth, uiHeight);
            return pkBuffer;
        }
    };
    // A buffer without data of its own, as a render-target group's depth buffer starts.
    NiRefPtr<NiDepthStencilBuffer> spBuffer = Probe::Make(256, 128);

    // Refused: no format, a format without a Direct3D equivalent, one the adapter refuses for depth.
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spBuffer, nullptr), nullptr);
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spBuffer, &kNoEquivalent), nullptr);
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spBuffer, pkRefused), nullptr);
    EXPECT_EQ(Count("CreateDepthStencilSurface"), 0u);
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetRegisteredCount(), uiBefore);
    NiEngineFree(pkRefused);

    NiDX9AdditionalDepthStencilBufferData* pkData =
        NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spBuffer, m_pkDepthFormat);
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(spBuffer->GetRendererData(), pkData);
    EXPECT_EQ(pkData->GetD3DFormat(), D3DFMT_D24S8);
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetRegisteredCount(), uiBefore + 1);
    auto kCreate = Calls("CreateDepthStencilSurface");
    ASSERT_EQ(kCreate.size(), 1u);
    // 256 x 128, D24S8, no multisampling, discard on.
    EXPECT_EQ(kCreate[0][0], 256u);
    EXPECT_EQ(kCreate[0][1], 128u);
    EXPECT_EQ(kCreate[0][2], uint64_t(D3DFMT_D24S8));
    EXPECT_EQ(kCreate[0][3], 0u);
    EXPECT_EQ(kCreate[0][5], 1u);

    // A reset: everything dropped, then rebuilt at the buffer's current size.
    NiDX9AdditionalDepthStencilBufferData::ShutdownAll();
    EXPECT_EQ(pkData->GetSurface(), nullptr);
    EXPECT_FALSE(pkData->HasDepth());
    spBuffer->SetSize(512, 256);
    NiDX9AdditionalDepthStencilBufferData::RecreateAll(m_pkDevice);
    ASSERT_NE(pkData->GetSurface(), nullptr);
    D3DSURFACE_DESC kDesc{};
    pkData->GetSurface()->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.Width, 512u);
    EXPECT_TRUE(pkData->HasStencil());

    // Without a stored format there is nothing to recreate.
    pkData->SetD3DFormat(D3DFMT_UNKNOWN);
    EXPECT_FALSE(pkData->Recreate(m_pkDevice));
    EXPECT_EQ(pkData->GetSurface(), nullptr);

    spBuffer = nullptr;
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetRegisteredCount(), uiBefore);
}

TEST_F(NiDX92DBufferDataTest, ResetWalksStayConsistentWhileDataComeAndGo)
{
    struct Probe : NiDepthStencilBuffer
    {
        static NiDepthStencilBuffer* Make()
        {
            auto* pkBuffer = new Probe;
            pkBuffer->SetSize(32, 32);
            return pkBuffer;
        }
    };
    uint32_t uiBefore = NiDX9AdditionalDepthStencilBufferData::GetRegisteredCount();
    // Lives through the whole race, so the walks always have something to do.
    NiRefPtr<NiDepthStencilBuffer> spKept = Probe::Make();
    ASSERT_NE(NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spKept, m_pkDepthFormat), nullptr);
    m_spRecording->SetRecordCalls(false);

    std::atomic<bool> bStop{false};
    std::thread kWalker(
        [&]
        {
            while (!bStop.load())
            {
                NiDX9AdditionalDepthStencilBufferData::ShutdownAll();
                NiDX9AdditionalDepthStencilBufferData::RecreateAll(m_pkDevice);
            }
        });
    for (int i = 0; i < 300; ++i)
    {
        NiRefPtr<NiDepthStencilBuffer> spBuffer = Probe::Make();
        NiDX9AdditionalDepthStencilBufferData* pkData =
            NiDX9AdditionalDepthStencilBufferData::Create(m_pkDevice, spBuffer, m_pkDepthFormat);
        EXPECT_NE(pkData, nullptr);
    }
    bStop.store(true);
    kWalker.join();

    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetRegisteredCount(), uiBefore + 1);
    NiDX9AdditionalDepthStencilBufferData::RecreateAll(m_pkDevice);
    auto* pkKept = static_cast<NiDX9AdditionalDepthStencilBufferData*>(spKept->GetRendererData());
    EXPECT_NE(pkKept->GetSurface(), nullptr);
    spKept = nullptr;
    EXPECT_EQ(NiDX9AdditionalDepthStencilBufferData::GetRegisteredCount(), uiBefore);
}
} // namespace
