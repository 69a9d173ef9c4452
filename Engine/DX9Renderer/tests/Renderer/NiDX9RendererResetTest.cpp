// Device loss and reset on the recording device: the lost-device and reset notifications, the reset count and the
// lost flag, Recreate's three answers, the reset-aware shaders, the device objects a reset must rebuild (the
// device refuses to reset while any default-pool object is still alive), and the camera calls a reset or a new target
// makes necessary again.
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "NiD3DRenderPass.h"
#include "NiD3DShader.h"
#include "NiDX9AdditionalDepthStencilBufferData.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9ShadingFactories.h"
#include "NiDX9TextureFactories.h"
#include "NiDX9VertexBufferPool.h"
#include "NiDepthStencilBuffer.h"
#include "NiDynamicTexture.h"
#include "NiEngineAlloc.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedCubeMap.h"
#include "NiRenderedTexture.h"
#include "NiSingleShaderMaterial.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiViewFrustum.h"
#include "NiViewportRect.h"
#include "d3d9.h"

namespace reset_test
{
// Drives device loss and reset from a script: a test tells the recording device which cooperative
// levels or Reset results to report, then runs a frame, LostDeviceRestore or Recreate and compares
// what was recorded. Callbacks write into the Notification given at registration, while the
// logging shaders write into one list for the whole program, which the fixture clears after
// creating the renderer. A script has to be set before the call that consumes it, and clearing the
// recorded calls makes a later count cover just the steps after it. The camera test counts
// transform and viewport calls the same way.
std::vector<std::string>& Log()
{
    // Built on first use and kept until the program ends, so entries of one test would show up in
    // the next if SetUp did not clear them.
    static std::vector<std::string> s_kLog;
    return s_kLog;
}

// Logs the reset-aware calls it gets under its name.
class LoggingShader : public NiD3DShader
{
public:
    explicit LoggingShader(const char* pcName)
    {
        // The name becomes the second word of each log entry, which lets one list show the order
        // among several shaders.
        m_kName = pcName;
        AppendPass(NiD3DRenderPass::AcquirePass());
    }
    void HandleDeviceLost() override { Log().push_back(std::string("lost ") + static_cast<const char*>(GetName())); }
    void HandleDeviceReset() override { Log().push_back(std::string("reset ") + static_cast<const char*>(GetName())); }
    void ReleaseDeviceObjects() override
    {
        Log().push_back(std::string("release ") + static_cast<const char*>(GetName()));
    }
};

// Holds the answers a callback is to give and records its calls. One object goes with each
// registration as the void pointer, so two callbacks using the same function keep separate
// records.
struct Notification
{
    // OnLost answers with this flag too, since a loss has no second phase.
    bool bAnswerBefore = true;
    bool bAnswerAfter = true;
    // Stays null in tests that do not look at the presentation parameters; OnReset then skips the
    // copy.
    const NiDX9Renderer* pkRenderer = nullptr;
    std::vector<std::string> kCalls;
    D3DPRESENT_PARAMETERS kSeenBefore{};
};

bool OnReset(bool bBefore, void* pvData)
{
    auto* pkNote = static_cast<Notification*>(pvData);
    // Recorded before the size is tested below, so a size of 1 there means that this is the very
    // first call.
    pkNote->kCalls.push_back(bBefore ? "before" : "after");
    // What the first attempt asked the device for.
    if (bBefore && pkNote->pkRenderer && pkNote->kCalls.size() == 1)
        pkNote->kSeenBefore = pkNote->pkRenderer->GetPresentParameters();
    // The phase picks the answer, so a test can let the reset go ahead and still refuse
    // afterwards.
    return bBefore ? pkNote->bAnswerBefore : pkNote->bAnswerAfter;
}

bool OnLost(void* pvData)
{
    auto* pkNote = static_cast<Notification*>(pvData);
    pkNote->kCalls.push_back("lost");
    return pkNote->bAnswerBefore;
}

// Returns a mesh that nobody holds a reference to yet; the caller has to put it into a NiRefPtr.
NiTriShape* VolatileQuad()
{
    auto* pkPositions = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    // i % 2 gives x and i / 2 gives y, so the corners are (0,0), (1,0), (0,1) and (1,1), at a
    // depth of 0.5.
    for (int i = 0; i < 4; ++i)
        pkPositions[i] = NiVector3(float(i % 2), float(i / 2), 0.5f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusList, ausList, sizeof(ausList));
    auto* pkData = new NiTriShapeData(4, pkPositions, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
    // Volatile data is packed when drawn, into dynamic buffers. Those are what a reset has to
    // release, which static data would not exercise.
    pkData->SetConsistency(NiGeometryData::VOLATILE);
    auto* pkShape = new NiTriShape(pkData);
    pkShape->Update(0.0f);
    return pkShape;
}
} // namespace reset_test

using namespace reset_test;

class NiDX9RendererResetTest : public NiDX9RendererTest
{
protected:
    void SetUp() override
    {
        NiDX9RendererTest::SetUp();
        NiDX9RendererFactories kFactories;
        // The three installers fill the same factories object, and it is handed over before
        // Create. Drawing alone would not be enough here, because the tests also make textures and
        // use shaders and the state cache.
        NiDX9InstallTextureFactories(kFactories);
        NiDX9InstallDrawFactories(kFactories);
        NiDX9InstallShadingFactories(kFactories);
        NiDX9Renderer::SetFactories(kFactories);
        ASSERT_TRUE(Create(Windowed())) << NiDX9Renderer::GetLastErrorString();
        // Comes after Create, so that the log starts empty for the test's own steps.
        Log().clear();
    }
    // One whole frame; BeginFrame's answer.
    bool Frame()
    {
        // The answer is kept while the rest of the frame runs regardless, since a lost device must
        // still accept the whole sequence. The checks are EXPECT because ASSERT cannot be used in
        // a function that returns a value.
        const bool bBegun = m_spRenderer->BeginFrame();
        EXPECT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        EXPECT_TRUE(m_spRenderer->EndFrame());
        EXPECT_TRUE(m_spRenderer->DisplayFrame());
        return bBegun;
    }
    bool HasDebugText(const char* pcText) const
    {
        // The whole text has to match, including the line break at its end.
        for (const std::string& kText : DebugTexts())
            if (kText == pcText)
                return true;
        return false;
    }
};

TEST_F(NiDX9RendererResetTest, ALossNotifiesOnceAndTheFirstFalseStopsTheNotifications)
{
    Notification kFirst;
    // The first callback refuses, so the second one registered must never hear of the loss.
    kFirst.bAnswerBefore = false;
    Notification kSecond;
    // Registration returns the position in the list, which is also the order of the calls.
    EXPECT_EQ(m_spRenderer->RegisterLostDeviceCallback(&OnLost, &kFirst), 0u);
    EXPECT_EQ(m_spRenderer->RegisterLostDeviceCallback(&OnLost, &kSecond), 1u);

    // Lost for three frames: each frame begins (true) without a scene; the functions ran once.
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICELOST, D3DERR_DEVICELOST, D3DERR_DEVICELOST});
    m_spRecording->ClearCalls();
    // One scripted level is there for each of the three frames.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Frame());
    EXPECT_TRUE(m_spRenderer->IsDeviceLost());
    EXPECT_EQ(m_spRecording->CountCalls("BeginScene"), 0u);
    EXPECT_EQ(m_spRecording->CountCalls("Clear"), 0u);
    // Three lost frames make one notification, because it belongs to the change into the lost
    // state and not to a frame.
    EXPECT_EQ(kFirst.kCalls.size(), 1u);
    EXPECT_TRUE(kSecond.kCalls.empty());
    EXPECT_TRUE(HasDebugText("NiDX9Renderer::LostDeviceRestore> Lost device notification function failed\n"));
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICELOST});
    // Called directly, the restore reports false as long as the device cannot be reset, whereas
    // BeginFrame answered true for the same state.
    EXPECT_FALSE(m_spRenderer->LostDeviceRestore());

    // Resettable: the next frame resets and draws; a new loss notifies again.
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICENOTRESET});
    EXPECT_TRUE(Frame());
    EXPECT_FALSE(m_spRenderer->IsDeviceLost());
    EXPECT_EQ(m_spRenderer->GetResetCount(), 1u);
    // The calls were last cleared before the lost frames, so this single BeginScene comes from the
    // frame after the reset.
    EXPECT_EQ(m_spRecording->CountCalls("BeginScene"), 1u);
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICELOST});
    EXPECT_TRUE(Frame());
    // The reset ended the first loss, so the next one counts as new and raises the total from 1 to
    // 2.
    EXPECT_EQ(kFirst.kCalls.size(), 2u);
    EXPECT_TRUE(kSecond.kCalls.empty());
}

TEST_F(NiDX9RendererResetTest, ResetNotificationsDecideTheResultAndTheCount)
{
    // Pairs the two answers of the first callback with the outcome. uiResets is compared both with
    // the renderer's own count and with the Reset calls the device received.
    struct Case
    {
        bool bBefore;
        bool bAfter;
        bool bResult;
        std::uint32_t uiResets;
        std::vector<std::string> kCalls;
    };
    const Case akCases[] = {
        {true, true, true, 1, {"before", "after"}},
        // Before the device reset: nothing is reset and the count stays.
        {false, true, false, 0, {"before"}},
        // After it: the device is reset and counted, yet the frame does not draw.
        {true, false, false, 1, {"before", "after"}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << kCase.bBefore << kCase.bAfter);
        Notification kNote;
        kNote.bAnswerBefore = kCase.bBefore;
        kNote.bAnswerAfter = kCase.bAfter;
        // Keeps its default answers of true and is registered second, so it shows how far the
        // notifications got: two calls when both phases pass, one when the first callback refuses
        // afterwards, none when it refuses before.
        Notification kLater;
        m_spRenderer = nullptr; // one renderer at a time
        ASSERT_TRUE(Create(Windowed()));
        m_spRenderer->RegisterResetCallback(&OnReset, &kNote);
        m_spRenderer->RegisterResetCallback(&OnReset, &kLater);
        // Drops the calls made while the renderer was created, so that the Reset count starts at
        // zero.
        m_spRecording->ClearCalls();
        m_spRecording->SetCooperativeLevels({D3DERR_DEVICENOTRESET});
        EXPECT_EQ(m_spRenderer->LostDeviceRestore(), kCase.bResult);
        EXPECT_EQ(m_spRenderer->GetResetCount(), kCase.uiResets);
        EXPECT_EQ(m_spRecording->CountCalls("Reset"), kCase.uiResets);
        EXPECT_EQ(kNote.kCalls, kCase.kCalls);
        // The first false stops the notifications of that phase.
        EXPECT_EQ(kLater.kCalls.size(), kCase.bResult ? 2u : kCase.bBefore ? 1u : 0u);
        // A refused restore does not mean a lost device: the flag stays false in all three cases.
        EXPECT_FALSE(m_spRenderer->IsDeviceLost());
    }
}

TEST_F(NiDX9RendererResetTest, RecreateAnswersByTheResetThatWorked)
{
    struct Case
    {
        // Results the device gives to successive Reset calls. With an empty list the Reset
        // succeeds.
        std::vector<HRESULT> kResets;
        std::uint32_t uiAnswer;
        std::uint32_t uiResets;
    };
    // 2 means the new parameters were accepted, 1 that they failed but the old ones worked, and 0
    // that both attempts failed. A reset is counted in the first two cases only.
    const Case akCases[] = {
        {{}, 2, 1},
        {{D3DERR_INVALIDCALL}, 1, 1},
        {{D3DERR_INVALIDCALL, D3DERR_INVALIDCALL}, 0, 0},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.uiAnswer);
        m_spRenderer = nullptr; // one renderer at a time
        ASSERT_TRUE(Create(Windowed()));
        Notification kNote;
        // Lets OnReset copy the parameters of the first attempt. After a fallback the renderer no
        // longer holds them, so they could not be read once Recreate has returned.
        kNote.pkRenderer = m_spRenderer;
        m_spRenderer->RegisterResetCallback(&OnReset, &kNote);
        // A copy, because Recreate changes the renderer's parameters.
        const D3DPRESENT_PARAMETERS kOld = m_spRenderer->GetPresentParameters();
        m_spRecording->Script("Reset", kCase.kResets);
        EXPECT_EQ(m_spRenderer->Recreate(1024, 768, true, nullptr), kCase.uiAnswer);
        EXPECT_EQ(m_spRenderer->GetResetCount(), kCase.uiResets);
        // Windowed takes the window's client area: the device is asked for 0 x 0 first.
        EXPECT_EQ(kNote.kSeenBefore.BackBufferWidth, 0u);
        EXPECT_EQ(kNote.kSeenBefore.BackBufferHeight, 0u);
        EXPECT_TRUE(kNote.kSeenBefore.Windowed);
        // The fallback puts the old parameters back.
        if (kCase.uiAnswer != 2)
        {
            EXPECT_EQ(m_spRenderer->GetPresentParameters().BackBufferWidth, kOld.BackBufferWidth);
        }
        // Each attempt gives a "before", and only one that works gives an "after". That makes 2
        // calls for answer 2, 2 + 1 = 3 for answer 1, and two "before" calls for answer 0.
        EXPECT_EQ(kNote.kCalls.size(), kCase.uiAnswer == 0 ? 2u : kCase.uiAnswer == 1 ? 3u : 2u);
    }
    // The message comes from the last case, in which the fallback failed as well.
    EXPECT_TRUE(HasDebugText("NiDX9Renderer::Recreate> Could not recover original presentation parameters\n"));

    // Full screen keeps the given size and the window, when one is given.
    m_spRenderer = nullptr;
    ASSERT_TRUE(Create(Windowed()));
    Notification kNote;
    kNote.pkRenderer = m_spRenderer;
    m_spRenderer->RegisterResetCallback(&OnReset, &kNote);
    // An arbitrary value that is only compared below; no window stands behind it.
    HWND hWindow = reinterpret_cast<HWND>(std::uintptr_t(0x1234));
    // Both attempts may fail, since only the parameters seen before the first one matter here and
    // the answer is not looked at.
    m_spRecording->Script("Reset", {D3DERR_INVALIDCALL, D3DERR_INVALIDCALL});
    m_spRenderer->Recreate(640, 480, false, hWindow);
    EXPECT_EQ(kNote.kSeenBefore.BackBufferWidth, 640u);
    EXPECT_EQ(kNote.kSeenBefore.BackBufferHeight, 480u);
    EXPECT_FALSE(kNote.kSeenBefore.Windowed);
    EXPECT_EQ(kNote.kSeenBefore.hDeviceWindow, hWindow);
}

TEST_F(NiDX9RendererResetTest, ResetAwareShadersAreToldLatestFirstAndLetGoWhenTheRendererGoes)
{
    NiRefPtr<LoggingShader> spA = new LoggingShader("a");
    NiRefPtr<LoggingShader> spB = new LoggingShader("b");
    NiRefPtr<LoggingShader> spC = new LoggingShader("c");
    for (LoggingShader* pkShader : {spA.Get(), spB.Get(), spC.Get()})
    {
        ASSERT_TRUE(pkShader->Initialize());
        m_spRenderer->AddResetAwareObject(pkShader);
    }
    // Adding a shader a second time must neither list it twice nor move it. Had it moved to the
    // end, "lost a" would come before "lost c" below.
    m_spRenderer->AddResetAwareObject(spA);
    m_spRenderer->RemoveResetAwareObject(spB);
    // Removal also unbinds the shader from the renderer, while the test's reference keeps the
    // object alive.
    EXPECT_EQ(spB->GetD3DRenderer(), nullptr);
    EXPECT_EQ(m_spRenderer->GetResetAwareObjectCount(), 2u);
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICENOTRESET});
    ASSERT_TRUE(m_spRenderer->LostDeviceRestore());
    // The whole list hears of the loss before the first shader is told of the reset, and both
    // rounds run from the latest added to the earliest.
    EXPECT_EQ(Log(), (std::vector<std::string>{"lost c", "lost a", "reset c", "reset a"}));

    // A shader that goes away leaves the list; the renderer's end releases the others and unbinds them.
    spC = nullptr;
    EXPECT_EQ(m_spRenderer->GetResetAwareObjectCount(), 1u);
    Log().clear();
    m_spRenderer = nullptr;
    // Only a is left: b was removed by hand and c took itself out when it was destroyed.
    EXPECT_EQ(Log(), (std::vector<std::string>{"release a"}));
    EXPECT_EQ(spA->GetD3DRenderer(), nullptr);
}

TEST_F(NiDX9RendererResetTest, AResetRebuildsTexturesDepthBuffersStatesAndDynamicGeometry)
{
    NiRefPtr<NiRenderedTexture> spRendered = NiRenderedTexture::Create(32, 16, m_spRenderer);
    NiRefPtr<NiRenderedCubeMap> spCube = NiRenderedCubeMap::Create(16, m_spRenderer);
    NiRefPtr<NiDynamicTexture> spDynamic = NiDynamicTexture::Create(8, 4);
    NiRefPtr<NiDepthStencilBuffer> spDepth =
        NiDepthStencilBuffer::CreateCompatible(spRendered->GetBuffer(), m_spRenderer);
    // These checks make sure that the objects really exist on the device before the reset;
    // otherwise finding them afterwards would prove less.
    ASSERT_TRUE(spRendered && spCube && spDynamic && spDepth);
    ASSERT_TRUE(spRendered->GetRendererData() && spCube->GetRendererData() && spDynamic->GetRendererData());
    ASSERT_TRUE(spDepth->GetRendererData());

    NiRefPtr<NiTriShape> spQuad = VolatileQuad();
    NiRefPtr<LoggingShader> spShader = new LoggingShader("draw");
    ASSERT_TRUE(spShader->Initialize());
    spQuad->SetActiveMaterial(NiSingleShaderMaterial::Create(spShader, true), 0);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    // This first draw puts the volatile quad into a dynamic vertex buffer, so one is alive when
    // the reset comes.
    m_spRenderer->RenderShape(spQuad);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    // The same stream object is looked at again after the reset; what changes is the buffer behind
    // its range.
    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(spQuad->GetModelData()->GetRendererData());
    ASSERT_TRUE(pkStreams && pkStreams->GetRange(0) && pkStreams->GetRange(0)->pkVertexBuffer);

    NiDX9DeviceStateCache* pkCache = m_spRenderer->GetDeviceState();
    // Both states are moved away from their defaults, so that a cache left as it was by the reset
    // fails the comparison below.
    pkCache->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE, false);
    pkCache->SetRenderState(D3DRS_FOGENABLE, TRUE, false);
    // A second cache on the same device supplies the default values to compare with, so the test
    // need not spell them out.
    NiRefPtr<NiDX9DeviceStateCache> spDefaults =
        NiDX9DeviceStateCache::Create(m_spRenderer, m_spRenderer->GetD3DDevice(), m_spRenderer->GetDeviceCaps(), true);
    spDefaults->ResetToDefaults();

    // The device resets only when every default-pool object was released first.
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICENOTRESET});
    m_spRecording->ClearCalls();
    ASSERT_TRUE(m_spRenderer->LostDeviceRestore());
    EXPECT_EQ(m_spRecording->CountCalls("Reset"), 1u);
    EXPECT_EQ(m_spRenderer->GetResetCount(), 1u);

    EXPECT_TRUE(spRendered->GetRendererData());
    // The texture's buffer has renderer data of its own, which has to be rebuilt along with the
    // texture.
    EXPECT_TRUE(spRendered->GetBuffer() && spRendered->GetBuffer()->GetRendererData());
    EXPECT_TRUE(spCube->GetRendererData());
    EXPECT_TRUE(spDynamic->GetRendererData());
    EXPECT_TRUE(spDepth->GetRendererData());
    // Counts of 1 show that rebuilding neither lost an entry nor registered the same texture
    // again.
    EXPECT_EQ(m_spRenderer->GetRenderedTextureCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetRenderedCubeMapCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 1u);
    for (D3DRENDERSTATETYPE eState : {D3DRS_ZENABLE, D3DRS_FOGENABLE})
        EXPECT_EQ(pkCache->GetRenderState(eState), spDefaults->GetRenderState(eState)) << eState;

    // The dynamic buffers went with the reset: the next draw repacks into a new one. A second reset still works.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    // Cleared inside the frame, so that the count below covers this one draw.
    m_spRecording->ClearCalls();
    m_spRenderer->RenderShape(spQuad);
    EXPECT_EQ(m_spRecording->CountCalls("DrawIndexedPrimitive"), 1u);
    ASSERT_TRUE(pkStreams->GetRange(0) && pkStreams->GetRange(0)->pkVertexBuffer);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICENOTRESET});
    // The draw above made a new dynamic buffer, so this reset succeeds only if that one is
    // released in its turn.
    EXPECT_TRUE(m_spRenderer->LostDeviceRestore());
    EXPECT_EQ(m_spRenderer->GetResetCount(), 2u);

    // A texture that goes away leaves its map for good.
    spDynamic = nullptr;
    EXPECT_EQ(m_spRenderer->GetDynamicTextureCount(), 0u);
    spDefaults = nullptr;
    spQuad = nullptr;
}

TEST_F(NiDX9RendererResetTest, CameraCallsReachTheDeviceOnlyWhenItDoesNotHoldTheirValues)
{
    // At 32 x 16 this target differs from the 800-wide default one, which makes the size visible
    // in the viewport and the projection.
    NiRefPtr<NiRenderedTexture> spRendered = NiRenderedTexture::Create(32, 16, m_spRenderer);
    ASSERT_TRUE(spRendered);
    NiRefPtr<NiRenderTargetGroup> spTarget =
        NiRenderTargetGroup::Create(spRendered->GetBuffer(), m_spRenderer, nullptr);
    ASSERT_TRUE(spTarget);
    IDirect3DDevice9* pkDevice = m_spRenderer->GetD3DDevice();
    NiViewFrustum kFrustum;
    kFrustum.m_fLeft = kFrustum.m_fBottom = -1.0f;
    kFrustum.m_fRight = kFrustum.m_fTop = 1.0f;
    kFrustum.m_fNear = 1.0f;
    kFrustum.m_fFar = 101.0f;
    NiViewportRect kHalf;
    // The right edge at one half narrows the viewport to 400 of the 800 pixels, so this camera
    // differs from the screen-space one in its viewport as well as its matrices.
    kHalf.m_fRight = 0.5f;
    auto Perspective = [&]
    {
        m_spRenderer->Do_SetCameraData(NiVector3(0, 0, 5), NiVector3(0, 0, -1), NiVector3(0, 1, 0), NiVector3(1, 0, 0),
                                       kFrustum, kHalf);
    };
    // The camera's device calls since the last check, as (SetTransform, SetViewport).
    auto Calls = [&]
    {
        const auto kCounts =
            std::make_pair(m_spRecording->CountCalls("SetTransform"), m_spRecording->CountCalls("SetViewport"));
        // Clearing after the counts are read makes each check independent of the ones before it. A
        // bare Calls() just throws away what has been recorded so far.
        m_spRecording->ClearCalls();
        return kCounts;
    };
    using Counts = std::pair<size_t, size_t>;
    // Whatever was skipped, the device ends up holding the renderer's camera.
    auto ExpectDeviceHoldsTheCamera = [&]
    {
        D3DVIEWPORT9 kViewport{};
        D3DMATRIX kView{}, kProjection{};
        pkDevice->GetViewport(&kViewport);
        pkDevice->GetTransform(D3DTS_VIEW, &kView);
        pkDevice->GetTransform(D3DTS_PROJECTION, &kProjection);
        const D3DVIEWPORT9& kWanted = m_spRenderer->GetViewport();
        // Compared byte by byte, so a rounding difference would fail too: the device must hold the
        // very values the renderer reports.
        EXPECT_EQ(std::memcmp(&kViewport, &kWanted, sizeof(kViewport)), 0)
            << kViewport.X << "," << kViewport.Y << " " << kViewport.Width << "x" << kViewport.Height;
        EXPECT_EQ(std::memcmp(&kView, &m_spRenderer->GetViewMatrix(), sizeof(kView)), 0);
        EXPECT_EQ(std::memcmp(&kProjection, &m_spRenderer->GetProjectionMatrix(), sizeof(kProjection)), 0);
    };

    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    Calls();
    // The clear already gave the device the whole target, so the first screen-space camera only sets its
    // matrices; set up again, it makes no call at all.
    m_spRenderer->Do_SetScreenSpaceCameraData(nullptr);
    // The two transforms are the view and the projection.
    EXPECT_EQ(Calls(), Counts(2, 0));
    m_spRenderer->Do_SetScreenSpaceCameraData(nullptr);
    EXPECT_EQ(Calls(), Counts(0, 0));
    ExpectDeviceHoldsTheCamera();
    // Another camera and back: every value changed twice.
    Perspective();
    EXPECT_EQ(Calls(), Counts(2, 1));
    // Half of 800.
    EXPECT_EQ(m_spRenderer->GetViewport().Width, 400u);
    ExpectDeviceHoldsTheCamera();
    m_spRenderer->Do_SetScreenSpaceCameraData(nullptr);
    EXPECT_EQ(Calls(), Counts(2, 1));
    Perspective();
    EXPECT_EQ(Calls(), Counts(2, 1));

    // Binding another colour target resets the device's viewport: the same camera set again on the default group
    // sets its viewport again, though its matrices stay.
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    // With 0 for the clear flags nothing is cleared, so no clear sets the viewport and the next
    // camera call has to do it.
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(spTarget, 0));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    Calls();
    Perspective();
    // In Direct3D 9, setting a render target puts the viewport back to the whole target but leaves
    // the transforms alone. Hence one viewport call and no matrix call.
    EXPECT_EQ(Calls(), Counts(0, 1));
    ExpectDeviceHoldsTheCamera();
    // The screen-space camera follows the size of the target it is set up on.
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    m_spRenderer->Do_SetScreenSpaceCameraData(nullptr);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(spTarget, 0));
    Calls();
    m_spRenderer->Do_SetScreenSpaceCameraData(nullptr);
    // The view matrix is the same for both targets, so only the projection and the viewport are
    // sent.
    EXPECT_EQ(Calls(), Counts(1, 1));
    // The projection shifts x by half a pixel, as Direct3D 9 needs to line up texels with pixels.
    // Clip space is 2 wide, so a pixel is 2/32 and half of it 1/32; on the default target it is
    // 1/800.
    EXPECT_FLOAT_EQ(m_spRenderer->GetProjectionMatrix().m[3][0], -1.0f / 32.0f);
    EXPECT_EQ(m_spRenderer->GetViewport().Width, 32u);
    ExpectDeviceHoldsTheCamera();
    m_spRenderer->Do_SetScreenSpaceCameraData(nullptr);
    // Once set for this target, the camera is skipped again.
    EXPECT_EQ(Calls(), Counts(0, 0));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    m_spRenderer->Do_SetScreenSpaceCameraData(nullptr);
    EXPECT_EQ(Calls(), Counts(1, 1));
    EXPECT_FLOAT_EQ(m_spRenderer->GetProjectionMatrix().m[3][0], -1.0f / 800.0f);
    ExpectDeviceHoldsTheCamera();
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());

    // A reset puts the device's camera back to its defaults: everything is set again.
    m_spRecording->SetCooperativeLevels({D3DERR_DEVICENOTRESET});
    ASSERT_TRUE(m_spRenderer->LostDeviceRestore());
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    // Drops the calls of the restore and of the binding, so that the count shows what the camera
    // itself sends.
    Calls();
    m_spRenderer->Do_SetScreenSpaceCameraData(nullptr);
    // The camera and the target are the same as before the reset, so these three calls can only
    // come from the renderer no longer relying on the values it sent earlier.
    EXPECT_EQ(Calls(), Counts(2, 1));
    ExpectDeviceHoldsTheCamera();
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    ASSERT_TRUE(m_spRenderer->EndFrame());
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
}
