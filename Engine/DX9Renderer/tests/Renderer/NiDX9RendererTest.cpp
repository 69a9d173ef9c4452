// Renderer creation on the recording device: the device-type fallback with scripted CreateDevice results, the
// presentation parameters, the caps checks, the managers' create functions and the tags.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NiD3DPassLimits.h"
#include "NiDX92DBufferData.h"
#include "NiDX9CatalogFixture.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9TextureBufferData.h"
#include "NiPixelRect.h"
#include "NiRefPtr.h"
#include "NiRenderTargetGroup.h"
#include "NiSpatialTransform.h"
#include "NiViewFrustum.h"
#include "NiViewportRect.h"

// Creates a renderer against a recording Direct3D 9 device and checks both the renderer's own
// state and the calls that reached the device. A test scripts answers or edits the reported caps,
// passes creation parameters through Create, and then reads m_spRenderer, the last error string or
// the recorded argument lists. The recording is shared through the fixture, so ClearCalls marks
// where a count starts. Settings that outlive one renderer, such as the Direct3D object and the
// factories, are static; a change to the caps is therefore followed by ReleaseDirect3D9 before the
// next Create. Later tests drive frames, clears, camera matrices, copies and device loss.
TEST_F(NiDX9RendererTest, DeviceTypesFallBackInOrder)
{
    // A pure device refused everywhere: hardware, mixed, software, then failure.
    m_spRecording->Script("CreateDevice",
                          {D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE});
    NiDX9Renderer::CreationParams kParams = Windowed();
    kParams.uiDeviceType = NiDX9Renderer::DEVICE_HAL_PURE;
    EXPECT_EQ(Create(kParams), nullptr);
    // The values are D3DCREATE behaviour flags: 0x50 is hardware vertex processing (0x40) plus
    // pure device (0x10), then 0x40 alone, 0x80 for mixed and 0x20 for software. The vector
    // compares order as well as content, so a reordered fallback fails here.
    EXPECT_EQ(CreateDeviceFlags(), (std::vector<uint64_t>{0x50, 0x40, 0x80, 0x20}));
    ASSERT_FALSE(DebugTexts().empty());
    EXPECT_EQ(DebugTexts().back(),
              "NiDX9Renderer::Initialize> Could not create hardware device of any type - FAILING\n");

    // Only the pure device refused: the hardware-processing device is taken.
    m_spRecording->ClearCalls();
    // One scripted refusal covers only the first CreateDevice call. The second call goes past the
    // end of the script and succeeds, which is why the list below stops at 0x40.
    m_spRecording->Script("CreateDevice", {D3DERR_NOTAVAILABLE});
    ASSERT_NE(Create(kParams), nullptr);
    EXPECT_EQ(CreateDeviceFlags(), (std::vector<uint64_t>{0x50, 0x40}));
    EXPECT_STREQ(m_spRenderer->GetVertexProcessingTags(), " HWVP");
    // Dropping the renderer before the next Create also clears the process-wide renderer pointer
    // and pass limits that belong to it.
    m_spRenderer = nullptr;

    // Vertex shaders below 1.1: software first, then the caller's own type + 1.
    HalCaps().VertexShaderVersion = D3DVS_VERSION(1, 0);
    // The caps were just lowered; releasing the Direct3D object makes the next Create start from a
    // new one that reports them.
    NiDX9Renderer::ReleaseDirect3D9();
    m_spRecording->ClearCalls();
    m_spRecording->Script("CreateDevice", {D3DERR_NOTAVAILABLE});
    kParams.uiDeviceType = NiDX9Renderer::DEVICE_HAL_HWVP;
    ASSERT_NE(Create(kParams), nullptr);
    // The caller asked for hardware processing, yet 0x40 is absent: with vertex shader 1.0 the
    // first attempt is software (0x20). After its refusal the search resumes one past the
    // requested type, which is mixed (0x80).
    EXPECT_EQ(CreateDeviceFlags(), (std::vector<uint64_t>{0x20, 0x80}));
    EXPECT_TRUE(m_spRenderer->IsMixedVertexProcessing());
    m_spRenderer = nullptr;

    // A reference hardware device refused everywhere ends on an invalid type.
    m_spRecording->ClearCalls();
    // Two refusals use up hardware and mixed processing for the reference device. The type after
    // those is not accepted, so creation ends on the type error and not on a third CreateDevice
    // call.
    m_spRecording->Script("CreateDevice", {D3DERR_NOTAVAILABLE, D3DERR_NOTAVAILABLE});
    // Back to 3.0, otherwise the low shader version would again put software processing first and
    // change the expected sequence.
    HalCaps().VertexShaderVersion = D3DVS_VERSION(3, 0);
    NiDX9Renderer::ReleaseDirect3D9();
    kParams.uiDeviceType = NiDX9Renderer::DEVICE_REF_HWVP;
    EXPECT_EQ(Create(kParams), nullptr);
    EXPECT_EQ(CreateDeviceFlags(), (std::vector<uint64_t>{0x40, 0x80}));
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "Creation failed: Invalid 3D device type");

    // An unknown adapter and a device with one blend stage.
    kParams = Windowed();
    kParams.uiAdapter = 3;
    EXPECT_EQ(Create(kParams), nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "Creation failed: Invalid Adapter");
    // A single blend stage cannot do single-pass multi-texturing, so creation is refused although
    // no CreateDevice result is scripted to fail.
    HalCaps().MaxTextureBlendStages = 1;
    NiDX9Renderer::ReleaseDirect3D9();
    EXPECT_EQ(Create(Windowed()), nullptr);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(),
                 "Creation failed: Device does not support single-pass multi-texture");
}

TEST_F(NiDX9RendererTest, PresentationParametersFromTheCreationParameters)
{
    // The scripted adapter accepts no multisampling, 4 samples and the non-maskable type, and
    // refuses other sample counts. It reports 4 quality levels, so valid quality values run from 0
    // to 3.
    m_spRecording->m_kAnswers.kCheckMultiSample =
        [](UINT, D3DDEVTYPE, D3DFORMAT, BOOL, D3DMULTISAMPLE_TYPE eType, DWORD* puiQuality)
    {
        // Direct3D allows a null quality pointer when the caller only wants to know whether the
        // type is supported.
        if (puiQuality)
            *puiQuality = 4;
        return eType == D3DMULTISAMPLE_NONMASKABLE || eType == D3DMULTISAMPLE_NONE || eType == 4 ? D3D_OK
                                                                                                 : D3DERR_NOTAVAILABLE;
    };
    struct Case
    {
        const char* pcName;
        // Plain function pointers are enough because the table's lambdas capture nothing; a lambda
        // with a capture would not convert.
        void (*pfnSet)(NiDX9Renderer::CreationParams&);
        void (*pfnCheck)(const D3DPRESENT_PARAMETERS&);
    };
    // Each row changes a few creation parameters and checks the present parameters that result.
    // Several rows ask for something out of range to pin down the correction: a back buffer count
    // of 0 is raised to 1 and 5 is lowered to 3, and an interval of 2 in a window becomes
    // immediate presentation.
    const Case akCases[] = {
        {"back buffers 0", [](NiDX9Renderer::CreationParams& k) { k.uiBackBufferCount = 0; },
         [](const D3DPRESENT_PARAMETERS& k) { EXPECT_EQ(k.BackBufferCount, 1u); }},
        {"back buffers 5", [](NiDX9Renderer::CreationParams& k) { k.uiBackBufferCount = 5; },
         [](const D3DPRESENT_PARAMETERS& k) { EXPECT_EQ(k.BackBufferCount, 3u); }},
        {"windowed interval 2", [](NiDX9Renderer::CreationParams& k) { k.uiPresentInterval = 2; },
         [](const D3DPRESENT_PARAMETERS& k)
         { EXPECT_EQ(k.PresentationInterval, UINT(D3DPRESENT_INTERVAL_IMMEDIATE)); }},
        {"full-screen interval the caps lack",
         [](NiDX9Renderer::CreationParams& k)
         {
             k.uiFlags = NiDX9Renderer::CREATEFLAG_FULLSCREEN;
             // Full-screen creation needs a size the adapter lists as a mode, so the full-screen
             // rows set width and height as well as the flag.
             k.uiWidth = 1024;
             k.uiHeight = 768;
             k.uiPresentInterval = 3;
         },
         [](const D3DPRESENT_PARAMETERS& k) { EXPECT_EQ(k.PresentationInterval, UINT(D3DPRESENT_INTERVAL_ONE)); }},
        {"70 Hz on 60 and 75",
         [](NiDX9Renderer::CreationParams& k)
         {
             k.uiFlags = NiDX9Renderer::CREATEFLAG_FULLSCREEN;
             k.uiWidth = 1024;
             k.uiHeight = 768;
             // 70 Hz lies 10 above one available rate and 5 below the other. The expected 75 is
             // both the nearest and the next higher rate, so this row does not tell those two
             // rules apart.
             k.uiRefreshRate = 70;
         },
         [](const D3DPRESENT_PARAMETERS& k)
         {
             EXPECT_EQ(k.FullScreen_RefreshRateInHz, 75u);
             EXPECT_FALSE(k.Windowed);
         }},
        {"mode 4 with swap 2",
         [](NiDX9Renderer::CreationParams& k)
         {
             k.uiFramebufferMode = 4;
             k.uiSwapEffect = NiDX9Renderer::SWAPEFFECT_FLIP;
         },
         [](const D3DPRESENT_PARAMETERS& k)
         {
             // Direct3D 9 permits multisampling only with the discard swap effect, so the
             // requested flip is replaced. The next row asks for flip without mode 4 and keeps it,
             // which shows that the override depends on multisampling.
             EXPECT_EQ(k.SwapEffect, D3DSWAPEFFECT_DISCARD);
             EXPECT_EQ(k.MultiSampleType, D3DMULTISAMPLE_4_SAMPLES);
         }},
        {"swap 2 without multisampling", [](NiDX9Renderer::CreationParams& k) { k.uiSwapEffect = 2; },
         [](const D3DPRESENT_PARAMETERS& k) { EXPECT_EQ(k.SwapEffect, D3DSWAPEFFECT_FLIP); }},
        {"non-maskable quality 7 on 4 levels",
         [](NiDX9Renderer::CreationParams& k) { k.uiFramebufferMode = 0x80000007u; },
         [](const D3DPRESENT_PARAMETERS& k)
         {
             EXPECT_EQ(k.MultiSampleType, D3DMULTISAMPLE_NONMASKABLE);
             // In 0x80000007 the top bit selects the non-maskable type and the low part asks for
             // quality 7. With 4 levels the highest valid index is 3, so 7 is clamped to 3.
             EXPECT_EQ(k.MultiSampleQuality, 3u);
         }},
        {"lockable back buffer, no depth",
         [](NiDX9Renderer::CreationParams& k)
         {
             k.uiFramebufferMode = 1;
             k.uiFlags = NiDX9Renderer::CREATEFLAG_NO_DEPTH_STENCIL;
         },
         [](const D3DPRESENT_PARAMETERS& k)
         {
             // The comparison is for equality, not a bit test, so an extra present flag would fail
             // this row too.
             EXPECT_EQ(k.Flags, DWORD(D3DPRESENTFLAG_LOCKABLE_BACKBUFFER));
             EXPECT_FALSE(k.EnableAutoDepthStencil);
         }},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        // Starting from fresh parameters keeps one row's settings out of the next.
        NiDX9Renderer::CreationParams kParams = Windowed();
        kCase.pfnSet(kParams);
        // A failed creation stops the whole test, since the check below would otherwise go through
        // a null renderer. The trace names the row.
        ASSERT_NE(Create(kParams), nullptr) << NiDX9Renderer::GetLastErrorString();
        kCase.pfnCheck(m_spRenderer->GetPresentParameters());
        m_spRenderer = nullptr;
    }

    // A full-screen size the adapter has no mode for fails on every device type.
    NiDX9Renderer::CreationParams kParams = Windowed();
    kParams.uiFlags = NiDX9Renderer::CREATEFLAG_FULLSCREEN;
    kParams.uiWidth = 1000;
    // The table above created many devices; without this the count below would include them.
    m_spRecording->ClearCalls();
    EXPECT_EQ(Create(kParams), nullptr);
    // The display mode is matched before any device is requested, so an unknown size costs no
    // CreateDevice call.
    EXPECT_EQ(m_spRecording->CountCalls("CreateDevice"), 0u);
    EXPECT_STREQ(NiDX9Renderer::GetLastErrorString(), "Creation failed: Could not match desired fullscreen mode");
}

TEST_F(NiDX9RendererTest, CreationBuildsTheDefaultGroupAndCallsTheFactoriesInOrder)
{
    // The factory callbacks hold a reference to this vector, and the second creation at the end of
    // the test still runs them, so it has to live through both.
    std::vector<std::string> kOrder;
    NiDX9RendererFactories kFactories;
    // Builds a callback that ignores the renderer and appends its name, turning the sequence of
    // factory calls into a list that can be compared.
    auto Note = [&kOrder](const char* pcName)
    { return [&kOrder, pcName](NiDX9Renderer&) { kOrder.push_back(pcName); }; };
    kFactories.kBindShaderCore = Note("shader core");
    kFactories.kCreateDefaultShader = Note("default shader");
    kFactories.kCreateDefaultMaterial = Note("default material");
    kFactories.kCreateVertexBufferPacker = Note("packer");
    kFactories.kCreateIndexBufferManager = Note("index manager");
    kFactories.kCreateTextureBinder = Note("texture binder");
    kFactories.kCreateGeometryGroups = Note("geometry groups");
    kFactories.kCreateLightManager = Note("light manager");
    kFactories.kCreateGPUProgramCaches = Note("program caches");
    kFactories.kCreateErrorShader = Note("error shader");
    // The factories are static and are run during creation, so they have to be installed before
    // Create.
    NiDX9Renderer::SetFactories(kFactories);

    NiDX9Renderer::CreationParams kParams = Windowed();
    kParams.uiDeviceType = NiDX9Renderer::DEVICE_HAL_PURE;
    kParams.uiFlags = NiDX9Renderer::CREATEFLAG_MULTITHREADED | NiDX9Renderer::CREATEFLAG_STENCIL;
    ASSERT_NE(Create(kParams), nullptr) << NiDX9Renderer::GetLastErrorString();
    EXPECT_EQ(kOrder, (std::vector<std::string>{"shader core", "default shader", "default material", "packer",
                                                "index manager", "texture binder", "geometry groups", "light manager",
                                                "program caches", "error shader"}));
    // The tag string is assembled from pieces: the pure device, the multithreaded flag and the
    // vertex processing kind. The driver info repeats it in brackets after the device type.
    EXPECT_STREQ(m_spRenderer->GetVertexProcessingTags(), "PURE MT HWVP");
    EXPECT_NE(std::string(m_spRenderer->GetDriverInfo()).find("(HAL-PURE MT HWVP)"), std::string::npos);
    // The stencil flag selects D24S8; the plain windowed parameters give D24X8, as the frame test
    // shows.
    EXPECT_EQ(m_spRenderer->GetPresentParameters().AutoDepthStencilFormat, D3DFMT_D24S8);
    EXPECT_TRUE(m_spRenderer->GetFlags() & NiRenderer::CAPS_HARDWARESKINNING);
    EXPECT_EQ(NiRenderer::GetRenderer(), m_spRenderer.Get());

    NiRenderTargetGroup* pkGroup = m_spRenderer->GetDefaultRenderTargetGroup();
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_EQ(m_spRenderer->GetDefaultBackBuffer()->GetWidth(), 800u);
    ASSERT_NE(m_spRenderer->GetDefaultDepthStencilBuffer(), nullptr);
    EXPECT_EQ(m_spRenderer->GetAdapterFormat(), D3DFMT_X8R8G8B8);
    ASSERT_NE(m_spRenderer->GetDeviceState(), nullptr);
    EXPECT_EQ(m_spRenderer->GetDeviceState()->GetRenderState(D3DRS_ZENABLE), 1u);
    EXPECT_EQ(NiD3DPassLimits::GetMaxSamplers(), 16u);

    // Clear values and the settings kept by the state cache.
    m_spRenderer->SetBackgroundColor(NiColor(0.25f, 0.5f, 2.0f));
    // Channels are scaled by 255 and truncated: 0.25 gives 63.75 and so 0x3F, 0.5 gives 127.5 and
    // so 0x7F. The out-of-range 2.0 is clamped to 0xFF, and alpha is opaque.
    EXPECT_EQ(m_spRenderer->GetPackedBackgroundColor(), 0xFF3F7FFFu);
    m_spRenderer->SetFogLimit(0.5f);
    EXPECT_FLOAT_EQ(m_spRenderer->GetDeviceState()->GetFogEndFactor(), 1.0f);
    EXPECT_TRUE(m_spRenderer->SetCullModeSwap(true));
    EXPECT_TRUE(m_spRenderer->GetCullModeSwap());

    // The renderer's process-wide state goes with it.
    m_spRenderer = nullptr;
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
    // The sampler limit was 16 while the renderer existed and drops back to 2 when it is
    // destroyed, so code that reads the limits without a renderer sees the smaller value.
    EXPECT_EQ(NiD3DPassLimits::GetMaxSamplers(), 2u);
    EXPECT_EQ(NiDX92DBufferData::GetBoundDepthStencil(), nullptr);

    // Program caches only with vertex and pixel shaders 2.0.
    kOrder.clear();
    HalCaps().PixelShaderVersion = D3DPS_VERSION(1, 4);
    NiDX9Renderer::ReleaseDirect3D9();
    ASSERT_NE(Create(Windowed()), nullptr);
    EXPECT_EQ(std::count(kOrder.begin(), kOrder.end(), "program caches"), 0);
    // Ten factories are installed and only the program caches are skipped, which leaves nine.
    // Checking the total guards against another factory being skipped along with them.
    EXPECT_EQ(kOrder.size(), 9u);
}

TEST_F(NiDX9RendererTest, FramesGroupsAndClears)
{
    ASSERT_NE(Create(Windowed()), nullptr) << NiDX9Renderer::GetLastErrorString();
    NiDX9Renderer* pkRenderer = m_spRenderer;
    m_spRecording->ClearCalls();

    // The default group used twice in a frame is presented once.
    ASSERT_TRUE(pkRenderer->BeginFrame());
    ASSERT_TRUE(pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    EXPECT_EQ(pkRenderer->GetOnscreenRenderTargetGroup(), pkRenderer->GetDefaultRenderTargetGroup());
    ASSERT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(pkRenderer->BeginUsingDefaultRenderTargetGroup(0));
    ASSERT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
    // Ending a group queues its buffer for presentation. The same buffer ended twice still counts
    // once, so DisplayFrame makes a single Present call.
    EXPECT_EQ(pkRenderer->GetPendingPresentCount(), 1u);
    ASSERT_TRUE(pkRenderer->EndFrame());
    ASSERT_TRUE(pkRenderer->DisplayFrame());
    EXPECT_EQ(m_spRecording->CountCalls("BeginScene"), 1u);
    EXPECT_EQ(m_spRecording->CountCalls("EndScene"), 1u);
    EXPECT_EQ(m_spRecording->CountCalls("Present"), 1u);
    // The first use cleared everything the group has (its depth format has no stencil bits); the second
    // (flags 0) nothing.
    auto kClears = m_spRecording->GetCalls();
    std::vector<std::vector<uint64_t>> kClearArgs;
    for (const auto& kCall : kClears)
        if (std::string(kCall.pcMethod) == "Clear")
            kClearArgs.push_back(kCall.kArgs);
    ASSERT_EQ(kClearArgs.size(), 1u);
    EXPECT_EQ(pkRenderer->GetPresentParameters().AutoDepthStencilFormat, D3DFMT_D24X8);
    // Recorded arguments follow IDirect3DDevice9::Clear: rectangle count, rectangles, flags,
    // colour. CLEAR_ALL also asks for stencil, but that bit has to be removed for D24X8 because
    // Direct3D fails a stencil clear on a buffer without stencil.
    EXPECT_EQ(kClearArgs[0][2], uint64_t(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER));
    EXPECT_EQ(kClearArgs[0][3], 0xFF808080u);

    // A buffer presented in one frame is presented again only by a frame that ends a group with it.
    m_spRecording->ClearCalls();
    // The first pass uses no group and follows a frame that did present, so a stale queue entry
    // would show at once. The two used frames in the middle account for the two Present calls
    // expected after the loop.
    for (bool bUseGroup : {false, true, true, false})
    {
        ASSERT_TRUE(pkRenderer->BeginFrame());
        if (bUseGroup)
        {
            ASSERT_TRUE(pkRenderer->BeginUsingDefaultRenderTargetGroup(0));
            ASSERT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
        }
        EXPECT_EQ(pkRenderer->GetPendingPresentCount(), bUseGroup ? 1u : 0u);
        ASSERT_TRUE(pkRenderer->EndFrame());
        ASSERT_TRUE(pkRenderer->DisplayFrame());
        EXPECT_EQ(pkRenderer->GetPendingPresentCount(), 0u);
    }
    EXPECT_EQ(m_spRecording->CountCalls("Present"), 2u);

    // A rectangle in 0..1 with y upwards becomes pixels with y downwards.
    m_spRecording->ClearCalls();
    ASSERT_TRUE(pkRenderer->BeginFrame());
    ASSERT_TRUE(pkRenderer->BeginUsingDefaultRenderTargetGroup(0));
    NiViewportRect kRect;
    kRect.m_fLeft = 0.25f;
    kRect.m_fRight = 0.75f;
    kRect.m_fTop = 0.75f;
    kRect.m_fBottom = 0.25f;
    pkRenderer->Do_ClearBuffer(&kRect, NiRenderer::CLEAR_BACKBUFFER);
    // Clearing a quarter of the target must not leave the viewport shrunk to that rectangle; it
    // still covers 800 by 600.
    EXPECT_EQ(pkRenderer->GetViewport().Width, 800u);
    EXPECT_EQ(pkRenderer->GetViewport().Height, 600u);
    // Worked values: x runs from 0.25 * 800 = 200 to 0.75 * 800 = 600. The y axis is flipped, so
    // the top is (1 - 0.75) * 600 = 150 and the bottom (1 - 0.25) * 600 = 450.
    D3DRECT kPixels = NiDX9Renderer::ToPixelRect(&kRect, 800, 600);
    EXPECT_EQ(kPixels.x1, 200);
    EXPECT_EQ(kPixels.y1, 150);
    EXPECT_EQ(kPixels.x2, 600);
    EXPECT_EQ(kPixels.y2, 450);
    // A null rectangle stands for the whole target.
    kPixels = NiDX9Renderer::ToPixelRect(nullptr, 800, 600);
    EXPECT_EQ(kPixels.x2, 800);
    EXPECT_EQ(kPixels.y2, 600);
    // The camera: view rows from right, up and direction; the projection from the frustum.
    NiViewFrustum kFrustum;
    kFrustum.m_fLeft = -1.0f;
    kFrustum.m_fRight = 1.0f;
    kFrustum.m_fTop = 1.0f;
    kFrustum.m_fBottom = -1.0f;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 101.0f;
    NiViewportRect kPort;
    kPort.m_fRight = 0.5f;
    // The camera sits at z = 5 and looks down negative z. The port's right edge of 0.5 halves the
    // 800 pixel width to 400.
    pkRenderer->Do_SetCameraData(NiVector3(0, 0, 5), NiVector3(0, 0, -1), NiVector3(0, 1, 0), NiVector3(1, 0, 0),
                                 kFrustum, kPort);
    EXPECT_EQ(pkRenderer->GetViewport().Width, 400u);
    float fNear = 0.0f, fFar = 0.0f;
    pkRenderer->GetDeviceState()->GetCameraNearAndFar(fNear, fFar);
    EXPECT_FLOAT_EQ(fFar, 101.0f);
    D3DMATRIX kView{}, kProjection{};
    pkRenderer->GetD3DDevice()->GetTransform(D3DTS_VIEW, &kView);
    pkRenderer->GetD3DDevice()->GetTransform(D3DTS_PROJECTION, &kProjection);
    // The translation term is minus the dot product of position and direction: -(5 * -1) = 5. The
    // world origin therefore lies 5 units in front of the camera.
    EXPECT_FLOAT_EQ(kView.m[3][2], 5.0f);
    EXPECT_FLOAT_EQ(kView.m[2][2], -1.0f);
    EXPECT_FLOAT_EQ(kProjection.m[0][0], 1.0f);
    // Depth terms for near 1 and far 101 are far / (far - near) = 1.01 and -near * far / (far -
    // near) = -1.01. A depth of 1 maps to 1.01 - 1.01 = 0, and a depth of 101 maps to 101, which
    // divided by w = 101 is 1.
    EXPECT_FLOAT_EQ(kProjection.m[2][2], 101.0f / 100.0f);
    EXPECT_FLOAT_EQ(kProjection.m[3][2], -101.0f / 100.0f);
    EXPECT_FLOAT_EQ(kProjection.m[2][3], 1.0f);
    // Cull swap mirrors the projection's x.
    pkRenderer->SetCullModeSwap(true);
    // The swap is set before the camera data is sent again because the mirrored sign is looked for
    // in the projection this call writes.
    pkRenderer->Do_SetCameraData(NiVector3(0, 0, 5), NiVector3(0, 0, -1), NiVector3(0, 1, 0), NiVector3(1, 0, 0),
                                 kFrustum, kPort);
    pkRenderer->GetD3DDevice()->GetTransform(D3DTS_PROJECTION, &kProjection);
    EXPECT_FLOAT_EQ(kProjection.m[0][0], -1.0f);
    pkRenderer->SetCullModeSwap(false);
    ASSERT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(pkRenderer->EndFrame());
    ASSERT_TRUE(pkRenderer->DisplayFrame());
    kClearArgs.clear();
    for (const auto& kCall : m_spRecording->GetCalls())
        if (std::string(kCall.pcMethod) == "Clear")
            kClearArgs.push_back(kCall.kArgs);
    ASSERT_EQ(kClearArgs.size(), 1u);
    // One rectangle was passed, and the group was begun with flags 0, so the single recorded Clear
    // comes from Do_ClearBuffer.
    EXPECT_EQ(kClearArgs[0][0], 1u);
    EXPECT_EQ(kClearArgs[0][2], uint64_t(D3DCLEAR_TARGET));

    // While the device is lost the frame goes on and nothing reaches the device.
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICELOST});
    m_spRecording->ClearCalls();
    EXPECT_TRUE(pkRenderer->BeginFrame());
    EXPECT_TRUE(pkRenderer->IsDeviceLost());
    // BeginFrame is where the loss is noticed, and it still returns true. Clearing again
    // afterwards leaves its own device calls out of the zero count below.
    m_spRecording->ClearCalls();
    EXPECT_TRUE(pkRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    pkRenderer->Do_ClearBuffer(nullptr, NiRenderer::CLEAR_ALL);
    EXPECT_TRUE(pkRenderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(pkRenderer->EndFrame());
    EXPECT_TRUE(pkRenderer->DisplayFrame());
    // The whole remaining sequence reports success, so callers need no special path for a lost
    // device, while clears, scene calls and Present are all held back.
    EXPECT_EQ(m_spRecording->GetCalls().size(), 0u);
}

TEST_F(NiDX9RendererTest, ClearsWithoutADepthBufferClearColourOnly)
{
    NiDX9Renderer::CreationParams kParams = Windowed();
    kParams.uiFlags = NiDX9Renderer::CREATEFLAG_NO_DEPTH_STENCIL;
    ASSERT_NE(Create(kParams), nullptr) << NiDX9Renderer::GetLastErrorString();
    EXPECT_EQ(m_spRenderer->GetDefaultDepthStencilBuffer(), nullptr);
    m_spRecording->ClearCalls();
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(
        m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_BACKBUFFER | NiRenderer::CLEAR_ZBUFFER));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    std::vector<uint64_t> kFlags;
    for (const auto& kCall : m_spRecording->GetCalls())
        if (std::string(kCall.pcMethod) == "Clear")
            kFlags.push_back(kCall.kArgs[2]);
    // Depth was requested too, but Direct3D rejects a Clear that names a depth buffer when none is
    // attached. The flag has to be dropped for the colour clear to take place.
    EXPECT_EQ(kFlags, std::vector<uint64_t>{D3DCLEAR_TARGET});
}

TEST_F(NiDX9RendererTest, CopiesAndModelTransform)
{
    ASSERT_NE(Create(Windowed()), nullptr) << NiDX9Renderer::GetLastErrorString();
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    // Creates a 32 by 32 render target and wraps its texture in a buffer. The raw texture goes
    // back through the reference parameter because the caller must release it; if creation fails
    // the result is a null buffer, caught by the assertion below.
    auto MakeTarget = [pkDevice](D3DFORMAT eFormat, IDirect3DTexture9*& pkTexture)
    {
        pkDevice->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, eFormat, D3DPOOL_DEFAULT, &pkTexture, nullptr);
        Ni2DBuffer* pkBuffer = nullptr;
        if (pkTexture)
            NiDX9TextureBufferData::Create(pkTexture, pkBuffer);
        return NiRefPtr<Ni2DBuffer>(pkBuffer);
    };
    IDirect3DTexture9* apkTextures[3] = {};
    NiRefPtr<Ni2DBuffer> spA = MakeTarget(D3DFMT_A8R8G8B8, apkTextures[0]);
    NiRefPtr<Ni2DBuffer> spB = MakeTarget(D3DFMT_A8R8G8B8, apkTextures[1]);
    NiRefPtr<Ni2DBuffer> spC = MakeTarget(D3DFMT_X8R8G8B8, apkTextures[2]);
    ASSERT_TRUE(spA && spB && spC);
    m_spRecording->ClearCalls();

    NiPixelRect kRect(0, 8, 0, 8);
    EXPECT_TRUE(m_spRenderer->FastCopy(spA, spB, &kRect, 4, 4));
    // The formats differ only in whether alpha is stored, yet the fast path refuses the pair. The
    // count of one StretchRect call shows that the refusal happens before the device is reached.
    EXPECT_FALSE(m_spRenderer->FastCopy(spA, spC, nullptr, 0, 0));
    EXPECT_EQ(m_spRecording->CountCalls("StretchRect"), 1u);
    EXPECT_TRUE(m_spRenderer->Copy(spA, spB, nullptr, nullptr, 2));
    std::vector<std::vector<uint64_t>> kStretch;
    for (const auto& kCall : m_spRecording->GetCalls())
        if (std::string(kCall.pcMethod) == "StretchRect")
            kStretch.push_back(kCall.kArgs);
    ASSERT_EQ(kStretch.size(), 2u);
    // The filter is the last StretchRect argument. FastCopy uses none, while the value 2 given to
    // Copy arrives as linear filtering.
    EXPECT_EQ(kStretch[0].back(), uint64_t(D3DTEXF_NONE));
    EXPECT_EQ(kStretch[1].back(), uint64_t(D3DTEXF_LINEAR));
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICELOST});
    // The scripted loss answers this first attempt, and Copy then refuses to run. The second
    // attempt finds the script used up and succeeds, so the rest of the test has a working device.
    ASSERT_FALSE(m_spRenderer->LostDeviceRestore());
    EXPECT_FALSE(m_spRenderer->Copy(spA, spB, nullptr, nullptr, 2));
    ASSERT_TRUE(m_spRenderer->LostDeviceRestore());

    // The world matrix: scaled rotation rows, translation last; the scale decides normalisation.
    NiSpatialTransform kTransform;
    kTransform.m_fScale = 2.0f;
    kTransform.m_kTranslate = NiVector3(1.0f, 2.0f, 3.0f);
    m_spRenderer->SetModelTransform(kTransform);
    D3DMATRIX kWorld{};
    pkDevice->GetTransform(D3DTS_WORLD, &kWorld);
    // The rotation is left at its default, so the first diagonal entry is just the scale, 2 * 1.
    EXPECT_FLOAT_EQ(kWorld.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(kWorld.m[3][2], 3.0f);
    EXPECT_FLOAT_EQ(kWorld.m[3][3], 1.0f);
    // A scale of 2 would also lengthen transformed normals and distort fixed-function lighting, so
    // normalisation is switched on.
    EXPECT_EQ(m_spRenderer->GetDeviceState()->GetRenderState(D3DRS_NORMALIZENORMALS), 1u);
    // The buffers are let go first; the loop then returns the reference that CreateTexture gave
    // the test for each texture.
    spA = spB = spC = nullptr;
    for (IDirect3DTexture9* pkTexture : apkTextures)
        if (pkTexture)
            pkTexture->Release();
}
