// The Direct3D 9 renderer's CPU paths on the GL device with its GL entry points stubbed
// (TALUVESTA_D3D9_GL_NULL=1), so that only the renderer and the layer are measured:
// - render states: 2,000 draws x 24 state sets, 80% of them repeating the value in force, through the
//   device-state cache against every set straight to the device; and one redundant set against one device call;
// - shader constants: 20 writes per draw in 3 register ranges through the constant shadow plus one commit,
//   against one device call per write.
// - an empty frame (begin, default group with a full clear, end, present) through the renderer, against the same
//   device calls made directly (goal: at most 1.5 times);
// - FindClosestPixelFormat over every layout and alpha format, against a precomputed table (goal: within 3 times);
// - packing a 65,535-vertex mesh (position, normal, colour, two texture sets) into a private buffer, through the
//   staging buffer and straight into the lock, in MB/s of output against memcpy of the same bytes (goal: 40%);
// - 10,000 mixed-size range allocations and frees in a shared pool against new[] and delete[] of the same sizes
//   (goal: within 2 times).
// - creating a 1024x1024 A8R8G8B8 texture with 11 levels from pixel data in that format, against memcpy of the
//   same bytes (goal: at least 50%);
// - the per-draw prepare of an unchanged, non-static source texture through the texture binder, against a
//   std::unordered_map lookup (goal: within 3 times).
// - a constant map of 16 constant, 4 global and 4 attribute entries set for one draw, against writing the same 24
//   registers straight into the constant shadow (goal: within 3 times, no allocation per draw);
// - a 2-pass shader of 4 stages each applied to a second identical object (every state already in force, so
//   the cache sends nothing) against the raw device calls the first object needed.
// - a screen texture of 500 rectangles drawn after a colour-only change (vertices repacked, indices kept) against
//   the same draw after a rectangle-count change (vertices and indices rebuilt).
// - 1,000 static meshes in a shared group precached and flushed once (one lock per vertex buffer) against packing
//   each mesh under its own lock (forced PackShapeData) (goal: at least 2 times faster);
// - a device reset with 100 rendered textures, 20 dynamic textures and 500 reset-aware shaders against creating the
//   same objects afresh (goal: within 1.5 times).
// - 10,000 static textured meshes drawn through DrawNow (Do_RenderShape) and the default shader on the recording
//   device with recording off, against the minimal per-object device calls (streams, indices, world, draw) issued
//   directly
//   (goal: at most 4 times the time and 1.5 times the calls per object; calls counted in one recorded frame).
// Each benchmark times both sides in the same run and reports their ratio.
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "D3DXShaderCache.h"
#include "NiActiveProperties.h"
#include "NiBoundSphere.h"
#include "NiColorA.h"
#include "NiD3DConstantValues.h"
#include "NiD3DPassLimits.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShader.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiD3DVertexShader.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9GPUProgramCache.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9PrivateGeometryGroup.h"
#include "NiDX9Renderer.h"
#include "NiDX9RendererLibrary.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiDX9SharedGeometryGroup.h"
#include "NiDX9TextureBinder.h"
#include "NiDX9TextureDataBase.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDX9VertexBufferPool.h"
#include "NiDynamicTexture.h"
#include "NiEffectState.h"
#include "NiEngineAlloc.h"
#include "NiEngineStartup.h"
#include "NiFloatsExtraData.h"
#include "NiMainLibrary.h"
#include "NiMaterialProperty.h"
#include "NiMaterialResource.h"
#include "NiNode.h"
#include "NiPixelData.h"
#include "NiPointLight.h"
#include "NiRefPtr.h"
#include "NiRenderTargetGroup.h"
#include "NiRenderedTexture.h"
#include "NiScreenTexture.h"
#include "NiSingleShaderMaterial.h"
#include "NiSourceTexture.h"
#include "NiSpatialTransform.h"
#include "NiTexturingProperty.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVector3.h"
#include "d3d9.h"

namespace
{
// With kSetsPerDraw this gives 2000 * 24 = 48,000 sets in one pass over the sequence.
constexpr unsigned kDraws = 2000;
constexpr unsigned kSetsPerDraw = 24;

using Clock = std::chrono::steady_clock;

// Owns a Direct3D object and a 64x64 device made without NiDX9Renderer, for the benchmarks that
// drive a device-state cache, a packer or a geometry group directly.
struct Device
{
    IDirect3D9* pkD3D = nullptr;
    IDirect3DDevice9* pkDevice = nullptr;

    bool Create(detail::D3D9BackendKind eKind)
    {
        // The engine is started by the first Create in the process and stays up, because later
        // benchmarks and the renderer need it too. Destroying a Device does not stop it.
        static bool s_bEngine = false;
        if (!s_bEngine)
        {
            NiMainLibrary::Register();
            NiEngineStartup();
            s_bEngine = true;
        }
        // Must come before Direct3DCreate9, like the choice of backend on the next line. It is set
        // for both backends.
        setenv("TALUVESTA_D3D9_GL_NULL", "1", 1);
        detail::SetD3D9Backend(eKind);
        pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
        // On failure the pointers already made stay in the members, and the destructor releases
        // them.
        if (!pkD3D)
            return false;
        D3DPRESENT_PARAMETERS kP{};
        kP.BackBufferWidth = kP.BackBufferHeight = 64;
        kP.BackBufferFormat = D3DFMT_X8R8G8B8;
        kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kP.Windowed = TRUE;
        return SUCCEEDED(
            pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &pkDevice));
    }
    ~Device()
    {
        if (pkDevice)
            pkDevice->Release();
        if (pkD3D)
            pkD3D->Release();
        // Clears the variable for the whole process. Code that keeps working with a stubbed device
        // after a Device has gone out of scope must set it again, as CreateRenderer does.
        unsetenv("TALUVESTA_D3D9_GL_NULL");
    }
};

struct StateSet
{
    D3DRENDERSTATETYPE eState;
    DWORD uiValue;
};

// 24 states per draw; every fifth set changes its state's value, the others repeat it.
std::vector<StateSet> MakeStateSets(unsigned& uiChanges)
{
    // The position in this list is the index into kCurrent, so the list must hold kSetsPerDraw
    // different states. A state listed twice would have two remembered values, and the count of
    // changes would no longer be true.
    static const D3DRENDERSTATETYPE s_aeStates[kSetsPerDraw] = {
        D3DRS_ZENABLE,   D3DRS_FILLMODE,      D3DRS_SHADEMODE,        D3DRS_ZWRITEENABLE,    D3DRS_ALPHATESTENABLE,
        D3DRS_SRCBLEND,  D3DRS_DESTBLEND,     D3DRS_CULLMODE,         D3DRS_ZFUNC,           D3DRS_ALPHAREF,
        D3DRS_ALPHAFUNC, D3DRS_DITHERENABLE,  D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE,       D3DRS_SPECULARENABLE,
        D3DRS_FOGCOLOR,  D3DRS_STENCILENABLE, D3DRS_STENCILREF,       D3DRS_TEXTUREFACTOR,   D3DRS_LIGHTING,
        D3DRS_AMBIENT,   D3DRS_COLORVERTEX,   D3DRS_BLENDOP,          D3DRS_COLORWRITEENABLE};
    std::vector<StateSet> kSets;
    kSets.reserve(kDraws * kSetsPerDraw);
    // Starts at 1 because the callers put 1 in force for all the states before they replay the
    // sequence; only then is the first change, from 1 to 2, a real one.
    std::vector<DWORD> kCurrent(kSetsPerDraw, 1);
    uiChanges = 0;
    unsigned uiIndex = 0;
    for (unsigned uiDraw = 0; uiDraw < kDraws; ++uiDraw)
    {
        for (unsigned uiSet = 0; uiSet < kSetsPerDraw; ++uiSet, ++uiIndex)
        {
            // The index runs on across draws. Draw 0 changes positions 0, 5, 10, 15 and 20; draw 1
            // starts at index 24, so its first change is index 25, position 1. Over 48,000 sets
            // that makes 9,600 changes spread evenly over the states.
            if (uiIndex % 5 == 0)
            {
                // Flips between 1 and 2, so a counted change always differs from the value before
                // it. Each state flips 400 times in a pass, an even number, and so ends at 1
                // again: the sequence can be replayed with the same 9,600 changes.
                kCurrent[uiSet] = kCurrent[uiSet] == 1 ? 2 : 1;
                ++uiChanges;
            }
            kSets.push_back({s_aeStates[uiSet], kCurrent[uiSet]});
        }
    }
    return kSets;
}

// How many sets of the sequence a cache forwards, counted on the recording device.
size_t CountForwarded(const std::vector<StateSet>& kSets)
{
    // Installed before the device is created, so that the device reports to it, and taken away
    // after the inner block has released cache and device.
    auto spRecording = std::make_shared<detail::D3D9Recording>();
    detail::SetD3D9Recording(spRecording);
    size_t stCalls = 0;
    {
        Device kDevice;
        if (kDevice.Create(detail::D3D9BackendKind::Recording))
        {
            D3DCAPS9 kCaps{};
            kDevice.pkDevice->GetDeviceCaps(&kCaps);
            NiRefPtr<NiDX9DeviceStateCache> spCache =
                NiDX9DeviceStateCache::Create(nullptr, kDevice.pkDevice, kCaps, true);
            // Puts 1 in force for every state of the sequence, the value MakeStateSets starts
            // from. The calls this causes are wiped by ClearCalls, so the count below covers the
            // replay alone.
            for (const StateSet& kSet : kSets)
                spCache->SetRenderState(kSet.eState, 1, false);
            spRecording->ClearCalls();
            for (const StateSet& kSet : kSets)
                spCache->SetRenderState(kSet.eState, kSet.uiValue, false);
            stCalls = spRecording->CountCalls("SetRenderState");
        }
    }
    detail::SetD3D9Recording(nullptr);
    // Stays 0 when the device could not be made; the caller then finds it unequal to uiChanges and
    // gives up.
    return stCalls;
}

void BM_RenderStatesThroughCache(benchmark::State& kState)
{
    unsigned uiChanges = 0;
    std::vector<StateSet> kSets = MakeStateSets(uiChanges);
    size_t stForwarded = CountForwarded(kSets);
    // Checked before any timing: both too many forwarded calls (48,000 would mean no filtering)
    // and too few (a lost change) make the timings meaningless.
    if (stForwarded != uiChanges)
    {
        kState.SkipWithError("the cache forwarded a set that repeats the value in force, or dropped a change");
        return;
    }
    Device kDevice;
    if (!kDevice.Create(detail::D3D9BackendKind::GL))
    {
        kState.SkipWithError("no GL device");
        return;
    }
    D3DCAPS9 kCaps{};
    kDevice.pkDevice->GetDeviceCaps(&kCaps);
    NiRefPtr<NiDX9DeviceStateCache> spCache = NiDX9DeviceStateCache::Create(nullptr, kDevice.pkDevice, kCaps, true);
    if (!spCache)
    {
        kState.SkipWithError("no device-state cache");
        return;
    }
    // The same starting point as in CountForwarded, now on the stubbed GL device, so the first
    // timed pass forwards as many calls as the later ones.
    for (const StateSet& kSet : kSets)
        spCache->SetRenderState(kSet.eState, 1, false);

    double dCache = 0.0, dDevice = 0.0;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        for (const StateSet& kSet : kSets)
            spCache->SetRenderState(kSet.eState, kSet.uiValue, false);
        auto kMiddle = Clock::now();
        // These calls go past the cache. They replay the same sequence and end with the values the
        // cache ended with, so the cache's record still matches the device when the next iteration
        // starts.
        for (const StateSet& kSet : kSets)
            kDevice.pkDevice->SetRenderState(kSet.eState, kSet.uiValue);
        auto kEnd = Clock::now();
        dCache += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dDevice += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    // Sets over the whole run, the divisor for both sides; each side performs every set of the
    // sequence once per iteration.
    double dSets = double(kSets.size()) * double(kState.iterations());
    kState.counters["device_calls_cached"] = double(stForwarded);
    kState.counters["device_calls_direct"] = double(kSets.size());
    kState.counters["ns_per_set_cached"] = dCache / dSets;
    kState.counters["ns_per_set_direct"] = dDevice / dSets;
    kState.counters["cached_over_direct"] = dCache / dDevice;
}
BENCHMARK(BM_RenderStatesThroughCache)->Unit(benchmark::kMicrosecond);

// A set of the value in force against one device call (goal: under a fifth).
void BM_RedundantSetAgainstDeviceCall(benchmark::State& kState)
{
    Device kDevice;
    if (!kDevice.Create(detail::D3D9BackendKind::GL))
    {
        kState.SkipWithError("no GL device");
        return;
    }
    D3DCAPS9 kCaps{};
    kDevice.pkDevice->GetDeviceCaps(&kCaps);
    NiRefPtr<NiDX9DeviceStateCache> spCache = NiDX9DeviceStateCache::Create(nullptr, kDevice.pkDevice, kCaps, true);
    if (!spCache)
    {
        kState.SkipWithError("no device-state cache");
        return;
    }
    constexpr unsigned kSets = 24 * 1000;
    // Puts 0 in force for the eight wrap states before the timing; ui % 8 goes over them three
    // times. Without it the first timed sets might be changes instead of repeats.
    for (unsigned ui = 0; ui < kSetsPerDraw; ++ui)
        spCache->SetRenderState(D3DRS_WRAP0 + ui % 8, 0, false);
    double dCache = 0.0, dDevice = 0.0;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        for (unsigned ui = 0; ui < kSets; ++ui)
            spCache->SetRenderState(D3DRS_WRAP0 + ui % 8, 0, false);
        auto kMiddle = Clock::now();
        // The same states and the same value, sent to the device unconditionally. As the value is
        // again 0, bypassing the cache leaves its record correct.
        for (unsigned ui = 0; ui < kSets; ++ui)
            kDevice.pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(D3DRS_WRAP0 + ui % 8), 0);
        auto kEnd = Clock::now();
        dCache += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dDevice += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    // Asks the cache for the value it believes in force. A cache that was fast because it had
    // dropped its record would be caught here.
    if (spCache->GetRenderState(D3DRS_WRAP0) != 0)
        kState.SkipWithError("the cache lost the value in force");
    double dSets = double(kSets) * double(kState.iterations());
    kState.counters["ns_per_redundant_set"] = dCache / dSets;
    kState.counters["ns_per_device_call"] = dDevice / dSets;
    kState.counters["redundant_over_device"] = dCache / dDevice;
}
BENCHMARK(BM_RedundantSetAgainstDeviceCall)->Unit(benchmark::kMicrosecond);

// 20 float-constant writes per draw in 3 ranges (registers 0-7, 20-27, 60-63), then one commit; against one
// device call per write.
void BM_ConstantsThroughShadow(benchmark::State& kState)
{
    Device kDevice;
    if (!kDevice.Create(detail::D3D9BackendKind::GL))
    {
        kState.SkipWithError("no GL device");
        return;
    }
    D3DCAPS9 kCaps{};
    kDevice.pkDevice->GetDeviceCaps(&kCaps);
    NiRefPtr<NiDX9DeviceStateCache> spCache = NiDX9DeviceStateCache::Create(nullptr, kDevice.pkDevice, kCaps, true);
    NiDX9ShaderConstantShadow* pkShadow = spCache ? spCache->GetShaderConstantShadow() : nullptr;
    // The highest register written is 63, so a capacity of 64 is the least that works; with less,
    // writes would fall outside the shadow.
    if (!pkShadow || pkShadow->GetCapacity(NiD3DShaderConstantShadow::VERTEX_FLOAT) < 64)
    {
        kState.SkipWithError("no constant shadow with 64 vertex float registers");
        return;
    }
    unsigned auiRegisters[20];
    // Maps 20 writes to three separate ranges: 0-7 stay as they are, 8-15 become 20-27, and 16-19
    // become 60-63. Write 9 goes to register 21 and write 17 to register 61.
    for (unsigned ui = 0; ui < 20; ++ui)
        auiRegisters[ui] = ui < 8 ? ui : ui < 16 ? 20 + (ui - 8) : 60 + (ui - 16);
    const float afValue[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    constexpr unsigned kConstantDraws = 2000;
    double dShadow = 0.0, dDevice = 0.0;
    bool bFailed = false;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        for (unsigned uiDraw = 0; uiDraw < kConstantDraws; ++uiDraw)
        {
            // Failures are gathered and looked at after the run, which keeps a branch and an early
            // exit out of the timed loop.
            for (unsigned uiRegister : auiRegisters)
                bFailed |= !pkShadow->SetVertexShaderConstantF(uiRegister, afValue, 1, false);
            // Once per draw, after all 20 writes, and inside the timed span: the shadow's side has
            // to pay for its upload as the device side pays for its calls.
            pkShadow->CommitConstants();
        }
        auto kMiddle = Clock::now();
        for (unsigned uiDraw = 0; uiDraw < kConstantDraws; ++uiDraw)
        {
            for (unsigned uiRegister : auiRegisters)
                kDevice.pkDevice->SetVertexShaderConstantF(uiRegister, afValue, 1);
        }
        auto kEnd = Clock::now();
        dShadow += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dDevice += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    if (bFailed)
    {
        kState.SkipWithError("a constant write was refused");
        return;
    }
    double dDraws = double(kConstantDraws) * double(kState.iterations());
    // Both figures are written down from the shape of the loops, one commit and 20 device calls,
    // and are not counted at run time. They have to be changed together with the loops.
    kState.counters["uploads_per_draw_shadow"] = 1.0;
    kState.counters["uploads_per_draw_direct"] = 20.0;
    kState.counters["ns_per_draw_shadow"] = dShadow / dDraws;
    kState.counters["ns_per_draw_direct"] = dDevice / dDraws;
    kState.counters["direct_over_shadow"] = dDevice / dShadow;
}
BENCHMARK(BM_ConstantsThroughShadow)->Unit(benchmark::kMicrosecond);
} // namespace

namespace
{
// The renderer on the GL device with its entry points stubbed.
NiDX9Renderer* CreateRenderer()
{
    {
        // Starts the engine once.
        Device kEngine;
        // The device is needed for its side effect on the engine and dies at the end of this
        // block, before the renderer makes its own.
        if (!kEngine.Create(detail::D3D9BackendKind::GL))
            return nullptr;
    }
    // Set again because the destructor of kEngine has just cleared it; without this the renderer's
    // device would run with the real GL entry points.
    setenv("TALUVESTA_D3D9_GL_NULL", "1", 1);
    detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
    NiDX9RendererLibrary::Init();
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = kParams.uiHeight = 64;
    // Handed out as a raw pointer that can be null. The callers put it straight into a NiRefPtr
    // and test that before use.
    return NiDX9Renderer::Create(kParams);
}

void BM_EmptyFrameThroughRenderer(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    if (!spRenderer)
    {
        kState.SkipWithError("no renderer on the GL device");
        return;
    }
    IDirect3DDevice9* pkDevice = spRenderer->GetD3DDevice();
    // The same 64x64 area the renderer was created with, so that both sides set up and clear
    // equally many pixels.
    const D3DVIEWPORT9 kViewport{0, 0, 64, 64, 0.0f, 1.0f};
    const D3DRECT kRect{0, 0, 64, 64};
    double dRenderer = 0.0, dDevice = 0.0;
    bool bOk = true;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        // The order is the renderer's protocol: the render target group is opened and closed
        // inside the frame, and the frame is displayed after it has ended. The results are
        // gathered in bOk, so one failed step in any iteration voids the run.
        bOk &= spRenderer->BeginFrame();
        bOk &= spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
        bOk &= spRenderer->EndUsingRenderTargetGroup();
        bOk &= spRenderer->EndFrame();
        bOk &= spRenderer->DisplayFrame();
        auto kMiddle = Clock::now();
        // The device calls that stand against the five renderer calls above: scene, viewport,
        // clear of colour and depth, end of scene, present. They run on the renderer's own device,
        // after its frame is finished.
        bOk &= SUCCEEDED(pkDevice->BeginScene());
        pkDevice->SetViewport(&kViewport);
        pkDevice->Clear(1, &kRect, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080, 1.0f, 0);
        bOk &= SUCCEEDED(pkDevice->EndScene());
        pkDevice->Present(nullptr, nullptr, nullptr, nullptr);
        auto kEnd = Clock::now();
        dRenderer += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dDevice += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    if (!bOk)
    {
        kState.SkipWithError("a frame operation failed");
        return;
    }
    const double dFrames = double(kState.iterations());
    kState.counters["ns_per_frame_renderer"] = dRenderer / dFrames;
    kState.counters["ns_per_frame_device"] = dDevice / dFrames;
    kState.counters["renderer_over_device"] = dRenderer / dDevice;
}
BENCHMARK(BM_EmptyFrameThroughRenderer)->Unit(benchmark::kMicrosecond);

void BM_FindClosestPixelFormat(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    if (!spRenderer)
    {
        kState.SkipWithError("no renderer on the GL device");
        return;
    }
    // 15 layouts times 4 alpha formats give 60 combinations, and each of them is looked up once
    // per iteration on both sides.
    constexpr int iLayouts = 15, iAlphas = 4;
    std::array<const NiTexelFormat*, iLayouts * iAlphas> akTable{};
    std::vector<NiTexture::FormatPrefs> kPrefs;
    for (int iLayout = 0; iLayout < iLayouts; ++iLayout)
    {
        for (int iAlpha = 0; iAlpha < iAlphas; ++iAlpha)
        {
            NiTexture::FormatPrefs kPref;
            kPref.m_ePixelLayout = iLayout;
            kPref.m_eAlphaFormat = iAlpha;
            kPrefs.push_back(kPref);
            // The table is filled from the renderer's own answers, row by layout and column by
            // alpha format: layout 2 with alpha format 3 sits at 2 * 4 + 3 = 11. An entry may be
            // null when no format is found.
            akTable[std::size_t(iLayout * iAlphas + iAlpha)] = spRenderer->FindClosestPixelFormat(kPref);
        }
    }
    double dRenderer = 0.0, dTable = 0.0;
    std::size_t stMismatches = 0;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        for (const NiTexture::FormatPrefs& kPref : kPrefs)
            benchmark::DoNotOptimize(spRenderer->FindClosestPixelFormat(kPref));
        auto kMiddle = Clock::now();
        // The reference computes the index from the preferences too, so the comparison is one
        // selection against one indexed read, not against a bare pointer.
        for (const NiTexture::FormatPrefs& kPref : kPrefs)
            benchmark::DoNotOptimize(akTable[std::size_t(kPref.m_ePixelLayout * iAlphas + kPref.m_eAlphaFormat)]);
        auto kEnd = Clock::now();
        dRenderer += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dTable += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    // Asks again after the timing and compares with the answers from before it; a selection that
    // depended on earlier calls would show up as a mismatch.
    for (const NiTexture::FormatPrefs& kPref : kPrefs)
        stMismatches += spRenderer->FindClosestPixelFormat(kPref) !=
                        akTable[std::size_t(kPref.m_ePixelLayout * iAlphas + kPref.m_eAlphaFormat)];
    // Equal answers alone would also be given by a search that always finds nothing, so the 32-bit
    // true-colour entry with alpha format 0 must be a real format.
    if (stMismatches || !akTable[std::size_t(NiTexture::PL_TRUE_COLOR_32 * iAlphas)])
    {
        kState.SkipWithError("the selection is not stable or finds no true-colour format");
        return;
    }
    const double dLookups = double(kPrefs.size()) * double(kState.iterations());
    kState.counters["ns_per_lookup_renderer"] = dRenderer / dLookups;
    kState.counters["ns_per_lookup_table"] = dTable / dLookups;
    kState.counters["renderer_over_table"] = dRenderer / dTable;
}
BENCHMARK(BM_FindClosestPixelFormat)->Unit(benchmark::kMicrosecond);
} // namespace

namespace
{
// Takes raw storage from the engine's allocator and constructs a copy of kValue in each place. The
// callers hand the array to NiTriShapeData and do not free it themselves, so the memory has to
// come from this allocator and not from new[].
template <class T> T* EngineArray(std::size_t stCount, T kValue)
{
    auto* pkArray = static_cast<T*>(NiEngineAlloc(sizeof(T) * stCount));
    for (std::size_t st = 0; st < stCount; ++st)
        new (&pkArray[st]) T(kValue);
    return pkArray;
}

void BM_PackMeshIntoPrivateBuffer(benchmark::State& kState)
{
    // The benchmark is registered twice: argument 0 packs through the staging buffer, 1 asks for
    // writes straight into the lock.
    const bool bDirect = kState.range(0) != 0;
    Device kDevice;
    if (!kDevice.Create(detail::D3D9BackendKind::GL))
    {
        kState.SkipWithError("no GL device");
        return;
    }
    D3DCAPS9 kCaps{};
    kDevice.pkDevice->GetDeviceCaps(&kCaps);
    // The limits are process-wide and there is no renderer here to set them, so they are taken
    // from this device before packing and put back after the loop.
    NiD3DPassLimits::SetFromCaps(kCaps);
    constexpr std::uint16_t usVertices = 65535;
    // Positions, normals, colours and two texture sets, hence 2 * 65,535 coordinates in one array.
    // The single triangle with three zero indices is there because the shape needs one; the vertex
    // stream is what gets measured.
    NiRefPtr<NiTriShapeData> spData = new NiTriShapeData(
        usVertices, EngineArray(usVertices, NiVector3(1, 2, 3)), EngineArray(usVertices, NiVector3(0, 0, 1)),
        EngineArray(usVertices, NiColorA(0.5f, 0.25f, 1.0f, 1.0f)), EngineArray(2u * usVertices, NiVector2(0.5f, 0.5f)),
        2, 0, 1, EngineArray<std::uint16_t>(3, 0));
    NiDX9PrivateGeometryGroup kGroup(kDevice.pkDevice);
    NiRefPtr<NiDX9VertexBufferPacker> spPacker = new NiDX9VertexBufferPacker(kDevice.pkDevice);
    // Direct writes need locked memory that behaves like ordinary memory. Where that does not
    // hold, the run with argument 1 packs through the staging buffer like the run with 0.
    spPacker->SetDirectWrites(bDirect && D3D9LockedMemoryIsOrdinary());
    // The data has to belong to a group before it is packed, and is taken out again on the way
    // out, both after the timing and when the first pack fails.
    kGroup.AddGeometry(spData, nullptr, nullptr);
    NiDX9VertexBufferRange* pkRange = spPacker->PackGeometry(spData, nullptr, 255, nullptr);
    // 12 bytes of position, 12 of normal, 4 of packed colour and 2 * 8 of texture coordinates make
    // 44. The size check proves that all the streams went in: 44 * 65,535 = 2,883,540 bytes.
    if (!pkRange || pkRange->uiSize != 44u * usVertices)
    {
        kState.SkipWithError("the mesh did not pack into 44-byte vertices");
        kGroup.RemoveGeometry(spData);
        return;
    }
    // Filling both vectors here touches their memory, so the first timed memcpy does not pay for
    // fresh pages.
    std::vector<std::uint8_t> kSource(pkRange->uiSize, 1), kDest(pkRange->uiSize);
    double dPack = 0.0, dCopy = 0.0;
    bool bOk = true;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        // Passing the existing range asks for a repack in place. Getting the same range back shows
        // that no allocation slipped into the timing.
        bOk &= spPacker->PackGeometry(spData, nullptr, 255, pkRange) == pkRange;
        auto kMiddle = Clock::now();
        std::memcpy(kDest.data(), kSource.data(), kSource.size());
        benchmark::ClobberMemory();
        auto kEnd = Clock::now();
        dPack += std::chrono::duration<double>(kMiddle - kStart).count();
        dCopy += std::chrono::duration<double>(kEnd - kMiddle).count();
    }
    kGroup.RemoveGeometry(spData);
    NiD3DPassLimits::Reset();
    if (!bOk)
    {
        kState.SkipWithError("a re-pack did not reuse its range");
        return;
    }
    const double dMegabytes = double(kSource.size()) * double(kState.iterations()) / 1.0e6;
    kState.counters["pack_MBps"] = dMegabytes / dPack;
    kState.counters["memcpy_MBps"] = dMegabytes / dCopy;
    // Throughput is the inverse of time, so the ratio of the speeds is the copy's time over the
    // pack's: 0.4 means that packing reaches 40% of memcpy.
    kState.counters["pack_over_memcpy_throughput"] = dCopy / dPack;
}
BENCHMARK(BM_PackMeshIntoPrivateBuffer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SharedPoolRanges(benchmark::State& kState)
{
    Device kDevice;
    if (!kDevice.Create(detail::D3D9BackendKind::GL))
    {
        kState.SkipWithError("no GL device");
        return;
    }
    constexpr std::uint32_t uiCount = 10000;
    // A fixed seed, so that each run uses the same sequence of sizes and results can be compared.
    std::mt19937 kRandom(7);
    std::vector<std::uint32_t> kVertices(uiCount);
    // Gives 4 to 403 vertices. At the stride of 32 set below, that is blocks of 128 to 12,896
    // bytes.
    for (std::uint32_t& ui : kVertices)
        ui = 4 + kRandom() % 400;
    NiDX9SharedGeometryGroup kGroup(kDevice.pkDevice);
    std::vector<NiDX9MeshStreamData*> kStreams(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        kStreams[ui] = new NiDX9MeshStreamData;
        // Describes a mesh with one stream of 32-byte vertices, which is all that AllocateRange
        // gets to go by; there are no vertices behind it. The stream data is built by hand, so it
        // is also deleted by hand after the loop.
        kStreams[ui]->m_pkGroup = &kGroup;
        kStreams[ui]->SetStreamCount(1);
        kStreams[ui]->SetFVF(0x112);
        kStreams[ui]->SetStride(0, 32);
        kStreams[ui]->m_uiVertexCount = kVertices[ui];
    }
    std::vector<std::uint8_t*> kBlocks(uiCount);
    double dPool = 0.0, dHeap = 0.0;
    bool bOk = true;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        for (NiDX9MeshStreamData* pkStream : kStreams)
        {
            NiDX9VertexBufferRange* pkRange = kGroup.AllocateRange(pkStream, 0);
            bOk &= pkRange != nullptr;
            // FreeRange is given the stream data and a stream number, not the range, so the range
            // has to be recorded here to be found again.
            pkStream->SetRange(0, pkRange);
        }
        // Freed in allocation order: mostly holes, then whole buffers.
        for (NiDX9MeshStreamData* pkStream : kStreams)
            kGroup.FreeRange(pkStream, 0);
        auto kMiddle = Clock::now();
        // The same sizes in the same order: vertices times 32 bytes, first all the allocations,
        // then all the frees in allocation order.
        for (std::uint32_t ui = 0; ui < uiCount; ++ui)
            kBlocks[ui] = new std::uint8_t[kVertices[ui] * 32];
        // Makes the pointers count as used; otherwise the compiler would be allowed to drop the
        // pairs of new[] and delete[].
        benchmark::DoNotOptimize(kBlocks.data());
        for (std::uint8_t* pcBlock : kBlocks)
            delete[] pcBlock;
        auto kEnd = Clock::now();
        dPool += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dHeap += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    // Deleted before the live count is read, so the check covers ranges that stream data may still
    // have held.
    for (NiDX9MeshStreamData* pkStream : kStreams)
        delete pkStream;
    if (!bOk || NiDX9VertexBufferRange::GetLiveCount() != 0)
    {
        kState.SkipWithError("an allocation failed or a range was not given back");
        return;
    }
    // Two operations per range, one allocation and one free: 20,000 per iteration on each side.
    const double dOperations = 2.0 * uiCount * double(kState.iterations());
    kState.counters["ns_per_op_pool"] = dPool / dOperations;
    kState.counters["ns_per_op_new_delete"] = dHeap / dOperations;
    kState.counters["pool_over_new_delete"] = dPool / dHeap;
}
BENCHMARK(BM_SharedPoolRanges)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// A 1024x1024 texture with 11 levels made from pixel data already in the device's A8R8G8B8 format (format
// choice, texture creation and every level copied), against memcpy of the same bytes into a buffer of that size
// (goal: memcpy's time at least half the creation's).
void BM_CreateSourceTexture(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    const NiTexelFormat* pkFormat =
        spRenderer ? spRenderer->GetTextureFormat(NiDX9Renderer::TEXUSE_TEXTURE, 5) : nullptr;
    if (!pkFormat)
    {
        kState.SkipWithError("no renderer with an A8R8G8B8 texture format");
        return;
    }
    // Eleven levels are the full chain of a 1024 texture, 1024, 512, ... 2, 1, or 1,398,101 texels
    // in all. The image takes the device's own format, so creating the texture needs no
    // conversion.
    NiRefPtr<NiPixelData> spImage = NiPixelData::Create(1024, 1024, *pkFormat, 11);
    if (!spImage)
    {
        kState.SkipWithError("no pixel data");
        return;
    }
    // Covers all the levels, so that the timed copies read defined memory that has already been
    // touched.
    std::memset(spImage->GetPixels(), 0x5A, spImage->TotalSize());
    std::vector<std::uint8_t> kCopy(spImage->TotalSize());
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eAlphaFormat = NiTexture::AF_SMOOTH;
    kPrefs.m_eMipMapped = NiTexture::MM_YES;
    double dCreate = 0.0, dCopy = 0.0;
    bool bOk = true;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spImage, kPrefs);
        // The device texture is expected right after creation, with no draw in between. The level
        // count and the format's index are checked inside the loop, so a texture made with fewer
        // levels or in another format cannot pass as a fast one.
        auto* pkData = spTexture ? static_cast<NiDX9TextureDataBase*>(spTexture->GetRendererData()) : nullptr;
        bOk &= pkData && pkData->GetD3DTexture() && pkData->GetLevelCount() == 11 &&
               pkData->GetPixelFormat().GetRendererExtra() == 5;
        auto kMiddle = Clock::now();
        std::memcpy(kCopy.data(), spImage->GetPixels(), kCopy.size());
        benchmark::DoNotOptimize(kCopy.data());
        auto kEnd = Clock::now();
        // Released after the last clock reading, so the destruction is not timed and the next
        // iteration creates its texture anew.
        spTexture = nullptr;
        dCreate += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dCopy += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    if (!bOk)
    {
        kState.SkipWithError("a texture was not created with its 11 levels in A8R8G8B8");
        return;
    }
    const double dIterations = double(kState.iterations());
    kState.counters["us_create"] = dCreate / dIterations / 1000.0;
    kState.counters["us_memcpy"] = dCopy / dIterations / 1000.0;
    // The copy's time over the creation's, so larger is better: 0.5 means that creation takes
    // twice as long as the plain copy.
    kState.counters["memcpy_over_create"] = dCopy / dCreate;
}
BENCHMARK(BM_CreateSourceTexture)->Unit(benchmark::kMillisecond);

// The per-draw prepare of an unchanged, non-static source texture through the texture binder, against a lookup
// of the same texture in a std::unordered_map (goal: within 3 times).
void BM_PrepareUnchangedTexture(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    NiDX9TextureBinder* pkBinder = spRenderer ? spRenderer->GetTextureBinder() : nullptr;
    const NiTexelFormat* pkFormat =
        spRenderer ? spRenderer->GetTextureFormat(NiDX9Renderer::TEXUSE_TEXTURE, 5) : nullptr;
    if (!pkBinder || !pkFormat)
    {
        kState.SkipWithError("no renderer with a texture binder");
        return;
    }
    constexpr unsigned kTextures = 64;
    constexpr unsigned kPrepares = 4096;
    // These references keep the textures alive. The map is keyed by raw pointers, so a texture
    // destroyed early would leave a dangling key.
    std::vector<NiRefPtr<NiSourceTexture>> kAll;
    std::unordered_map<NiTexture*, IDirect3DBaseTexture9*> kMap;
    for (unsigned ui = 0; ui < kTextures; ++ui)
    {
        NiRefPtr<NiSourceTexture> spTexture =
            NiSourceTexture::CreateFromPixelData(NiPixelData::Create(16, 16, *pkFormat, 1));
        if (!spTexture)
            break;
        // A non-static texture has to be looked at for changes on each prepare, and that check is
        // the cost being measured.
        spTexture->SetStatic(false);
        bool bChanged, bMipmapped, bNonPow2;
        // The first prepare happens here, outside the timing, so that the timed ones meet a
        // texture the binder has already seen in its present state.
        kMap[spTexture] = pkBinder->PrepareTextureForRendering(spTexture, bChanged, bMipmapped, bNonPow2);
        kAll.push_back(spTexture);
    }
    if (kAll.size() != kTextures)
    {
        kState.SkipWithError("a texture could not be made");
        return;
    }
    double dBinder = 0.0, dMap = 0.0;
    bool bOk = true;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        // 4096 prepares go 64 times round the 64 textures, so consecutive prepares never ask for
        // the same texture. The map side below uses the same order.
        for (unsigned ui = 0; ui < kPrepares; ++ui)
        {
            NiSourceTexture* pkTexture = kAll[ui % kTextures];
            bool bChanged, bMipmapped, bNonPow2;
            IDirect3DBaseTexture9* pkD3D =
                pkBinder->PrepareTextureForRendering(pkTexture, bChanged, bMipmapped, bNonPow2);
            // bChanged must stay false: a reported change would mean that the loop had timed an
            // update and not the unchanged path.
            bOk &= pkD3D != nullptr && !bChanged;
            benchmark::DoNotOptimize(pkD3D);
        }
        auto kMiddle = Clock::now();
        for (unsigned ui = 0; ui < kPrepares; ++ui)
        {
            auto kFound = kMap.find(kAll[ui % kTextures]);
            // The check that the lookup succeeded mirrors the one on the binder's side, so both
            // loops do similar work around the call.
            bOk &= kFound != kMap.end();
            benchmark::DoNotOptimize(kFound->second);
        }
        auto kEnd = Clock::now();
        dBinder += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dMap += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    if (!bOk)
    {
        kState.SkipWithError("a prepare gave no texture or reported a change");
        return;
    }
    const double dCalls = double(kPrepares) * double(kState.iterations());
    kState.counters["ns_per_prepare"] = dBinder / dCalls;
    kState.counters["ns_per_map_find"] = dMap / dCalls;
    kState.counters["prepare_over_map"] = dBinder / dMap;
}
BENCHMARK(BM_PrepareUnchangedTexture)->Unit(benchmark::kMicrosecond);
// Fills vertex registers 0 to 23 through a constant map: constants in 0-15, globals in 16-19,
// attributes in 20-23. The direct side writes the same four floats to the same 24 registers, so
// the ratio shows what the map adds per draw.
void BM_ConstantMapPerDraw(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    NiDX9ShaderConstantShadow* pkShadow =
        spRenderer && spRenderer->GetDeviceState() ? spRenderer->GetDeviceState()->GetShaderConstantShadow() : nullptr;
    if (!pkShadow || pkShadow->GetCapacity(NiD3DShaderConstantShadow::VERTEX_FLOAT) < 24)
    {
        kState.SkipWithError("no renderer with 24 vertex float registers");
        return;
    }
    NiRefPtr<NiD3DShaderConstantMap> spMap = new NiD3DShaderConstantMap(0, spRenderer);
    NiRefPtr<NiD3DVertexShader> spProgram = new NiD3DVertexShader(spRenderer);
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    const float afValue[4] = {1.0f, 2.0f, 3.0f, 4.0f};
    char acKey[32];
    bool bAdded = true;
    for (unsigned ui = 0; ui < 16; ++ui)
    {
        std::snprintf(acKey, sizeof(acKey), "Constant%u", ui);
        // AddEntry answers 0 for success. One register per entry and four floats of data, and ui
        // doubles as the register number.
        bAdded &= spMap->AddEntry(acKey, NiD3DConstantMapEntry::MakeFlags(NiD3DConstantMapEntry::KIND_CONSTANT, 0), 0,
                                  ui, 1, nullptr, 16, 4, afValue, true) == 0;
    }
    for (unsigned ui = 0; ui < 4; ++ui)
    {
        std::snprintf(acKey, sizeof(acKey), "Global%u", ui);
        bAdded &= spMap->AddEntry(acKey,
                                  NiD3DConstantMapEntry::MakeFlags(NiD3DConstantMapEntry::KIND_GLOBAL,
                                                                   NiD3DConstantMapEntry::TYPE_POINT4),
                                  0, 16 + ui, 1, nullptr, 16, 16, afValue, true) == 0;
        std::snprintf(acKey, sizeof(acKey), "Attribute%u", ui);
        // From here on acKey holds the attribute's name, and the extra data below is added to the
        // shape under that same name. That is how the entry finds its value, so the two must not
        // drift apart.
        bAdded &= spMap->AddEntry(acKey,
                                  NiD3DConstantMapEntry::MakeFlags(NiD3DConstantMapEntry::KIND_ATTRIBUTE,
                                                                   NiD3DConstantMapEntry::TYPE_POINT4),
                                  0, 20 + ui, 1, nullptr, 16, 4, afValue, true) == 0;
        NiRefPtr<NiFloatsExtraData> spExtra = new NiFloatsExtraData;
        spExtra->SetArray(4, afValue);
        spShape->AddExtraData(acKey, spExtra);
    }
    if (!bAdded)
    {
        kState.SkipWithError("an entry was refused");
        return;
    }
    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;
    constexpr unsigned kMapDraws = 2000;
    double dMap = 0.0, dDirect = 0.0;
    std::uint32_t uiFailures = 0;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        // The results are summed as failures, so 0 is expected from each call. The entries take
        // their values from the map, the globals and the shape's extra data, so the property and
        // effect states can be null.
        for (unsigned uiDraw = 0; uiDraw < kMapDraws; ++uiDraw)
            uiFailures += spMap->SetShaderConstants(spProgram, spShape, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                    kWorld, kBound, 0, false);
        auto kMiddle = Clock::now();
        for (unsigned uiDraw = 0; uiDraw < kMapDraws; ++uiDraw)
        {
            for (unsigned uiRegister = 0; uiRegister < 24; ++uiRegister)
                uiFailures += !pkShadow->SetVertexShaderConstantF(uiRegister, afValue, 1, false);
        }
        auto kEnd = Clock::now();
        // Placed after the last clock reading, so the upload is charged to neither side. It also
        // clears the pending writes before the next iteration begins.
        pkShadow->CommitConstants();
        dMap += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dDirect += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    if (uiFailures)
    {
        kState.SkipWithError("a constant was not set");
        return;
    }
    const double dDraws = double(kMapDraws) * double(kState.iterations());
    kState.counters["ns_per_draw_map"] = dMap / dDraws;
    kState.counters["ns_per_draw_direct"] = dDirect / dDraws;
    kState.counters["map_over_direct"] = dMap / dDirect;
}
BENCHMARK(BM_ConstantMapPerDraw)->Unit(benchmark::kMicrosecond);

// 200 generated vertex programs compiled cold (the compile cache emptied) against a Load of the cache file that
// Save wrote for them: the run after a patch against every later run.
void BM_ProgramCacheLoadAgainstCompile(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    if (!spRenderer)
    {
        kState.SkipWithError("no renderer on the GL device");
        return;
    }
    // The process id keeps two runs at the same time from deleting or loading each other's cache
    // files.
    const std::string kFolder =
        (std::filesystem::temp_directory_path() / ("bench_gpucache_" + std::to_string(::getpid()))).string();
    constexpr unsigned kPrograms = 200;
    std::vector<std::string> kSources;
    // The factor differs, 1.0 for program 0 up to 200.0 for program 199, so no source equals
    // another and each one has to be compiled.
    for (unsigned ui = 0; ui < kPrograms; ++ui)
        kSources.push_back("float4x4 g_World;\nfloat4 g_Tint;\n"
                           "struct VS_OUT { float4 Pos : POSITION; float4 Color : COLOR0; };\n"
                           "VS_OUT Main(float4 Pos : POSITION) { VS_OUT o; o.Pos = mul(Pos, g_World);\n"
                           "  o.Color = g_Tint * " +
                           std::to_string(ui + 1) + ".0; return o; }\n");
    char acName[16];
    double dCompile = 0.0, dLoad = 0.0;
    bool bOk = true;
    for (auto _ : kState)
    {
        // Both stores must be emptied on each iteration: the file that the previous one saved and
        // the compile cache in memory. With either of them left, the compile side would not start
        // cold.
        std::filesystem::remove_all(kFolder);
        detail::ClearD3DXShaderCache();
        auto kStart = Clock::now();
        NiDX9GPUProgramCachePtr spCache =
            new NiDX9GPUProgramCache(1, kFolder.c_str(), 0, "vs_3_0", "Bench", false, false, false, false);
        // Stops at the first failure, and bOk then also keeps Save from writing an incomplete
        // cache.
        for (unsigned ui = 0; ui < kPrograms && bOk; ++ui)
        {
            NiTObjectSet<NiMaterialResource> kUniforms;
            std::snprintf(acName, sizeof(acName), "P%u", ui);
            bOk = spCache->GenerateProgram(acName, kSources[ui].c_str(), kUniforms) != nullptr;
        }
        auto kMiddle = Clock::now();
        bOk = bOk && spCache->Save();
        // The filled cache is dropped before the second one is made, so the 200 entries counted
        // below must have come from the file. Save and this release lie between kMiddle and
        // kLoadStart and are not timed.
        spCache = nullptr;
        auto kLoadStart = Clock::now();
        NiDX9GPUProgramCachePtr spLoaded =
            new NiDX9GPUProgramCache(1, kFolder.c_str(), 0, "vs_3_0", "Bench", false, false, true, true);
        auto kEnd = Clock::now();
        bOk = bOk && spLoaded->IsLoaded() && spLoaded->GetEntryCount() == kPrograms;
        dCompile += std::chrono::duration<double, std::milli>(kMiddle - kStart).count();
        dLoad += std::chrono::duration<double, std::milli>(kEnd - kLoadStart).count();
        if (!bOk)
            break;
    }
    // Runs on the failure path too, since the loop leaves with break and not with return.
    std::filesystem::remove_all(kFolder);
    if (!bOk)
    {
        kState.SkipWithError("a program was not generated, saved or loaded");
        return;
    }
    kState.counters["ms_compile"] = dCompile / double(kState.iterations());
    kState.counters["ms_load"] = dLoad / double(kState.iterations());
    kState.counters["compile_over_load"] = dCompile / dLoad;
}
// A fixed count of three, because each iteration compiles 200 programs from nothing and the
// library would otherwise choose the count itself.
BENCHMARK(BM_ProgramCacheLoadAgainstCompile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The per-draw constants of a standard-material pass (predefined transforms, eye, material and object light
// values) against writing the same registers, precomputed, into the shadow.
void BM_PredefinedConstantsPerDraw(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    NiDX9ShaderConstantShadow* pkShadow =
        spRenderer && spRenderer->GetDeviceState() ? spRenderer->GetDeviceState()->GetShaderConstantShadow() : nullptr;
    if (!pkShadow || !NiD3DShaderConstantMap::GetValueSource())
    {
        kState.SkipWithError("no renderer with constant values");
        return;
    }
    NiRefPtr<NiD3DShaderConstantMap> spMap = new NiD3DShaderConstantMap(0, spRenderer);
    NiRefPtr<NiD3DVertexShader> spProgram = new NiD3DVertexShader(spRenderer);
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    bool bAdded = true;
    // Hands out registers without gaps: four matrices of four registers take 0-15, five single
    // values 16-20, three light values 21-23. It ends at 24, which the direct side uses as its
    // upper limit.
    std::uint32_t uiRegister = 0;
    for (const char* pcName : {"WorldViewProj", "World", "InvWorldTranspose", "ViewProj"})
    {
        bAdded &= spMap->AddPredefinedEntry(pcName, 0, uiRegister, nullptr) == 0;
        uiRegister += 4;
    }
    for (const char* pcName : {"EyePos", "MaterialDiffuse", "MaterialAmbient", "MaterialSpecular", "AmbientLight"})
        bAdded &= spMap->AddPredefinedEntry(pcName, 0, uiRegister++, nullptr) == 0;
    for (const char* pcName : {"Diffuse", "WorldDirection", "Attenuation"})
        bAdded &= spMap->AddObjectEntry(pcName, uiRegister++, nullptr, 0, 1) == 0;
    // Material and light entries read their values from these two states, so unlike in
    // BM_ConstantMapPerDraw they are filled and passed to SetShaderConstants.
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    spState->SetProperty(new NiMaterialProperty);
    NiRefPtr<NiEffectState> spEffects = new NiEffectState;
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    spEffects->AddEffect(spLight);
    if (!bAdded)
    {
        kState.SkipWithError("an entry was refused");
        return;
    }
    // Room for 24 registers of four floats, the final value of uiRegister. An entry added above
    // needs a larger array here, or the direct writes would read past its end.
    float afPrecomputed[24 * 4];
    for (unsigned ui = 0; ui < 24 * 4; ++ui)
        afPrecomputed[ui] = float(ui);
    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;
    constexpr unsigned kDraws = 2000;
    double dMap = 0.0, dDirect = 0.0;
    std::uint32_t uiFailures = 0;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        for (unsigned uiDraw = 0; uiDraw < kDraws; ++uiDraw)
            uiFailures += spMap->SetShaderConstants(spProgram, spShape, nullptr, nullptr, nullptr, spState, spEffects,
                                                    kWorld, kBound, 0, false) != 0;
        auto kMiddle = Clock::now();
        for (unsigned uiDraw = 0; uiDraw < kDraws; ++uiDraw)
        {
            // Writes the matrices in blocks of four registers: for ui = 3, registers 12 to 15 from
            // float 48 on. The single values follow one at a time from register 16.
            for (unsigned ui = 0; ui < 4; ++ui)
                uiFailures += !pkShadow->SetVertexShaderConstantF(ui * 4, afPrecomputed + ui * 16, 4, false);
            for (unsigned ui = 16; ui < uiRegister; ++ui)
                uiFailures += !pkShadow->SetVertexShaderConstantF(ui, afPrecomputed + ui * 4, 1, false);
        }
        auto kEnd = Clock::now();
        // After the clock, as in BM_ConstantMapPerDraw: neither side pays for the upload, and no
        // pending write is carried into the next iteration.
        pkShadow->CommitConstants();
        dMap += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dDirect += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    if (uiFailures)
    {
        kState.SkipWithError("a constant was not set");
        return;
    }
    const double dDraws = double(kDraws) * double(kState.iterations());
    kState.counters["ns_per_draw_values"] = dMap / dDraws;
    kState.counters["ns_per_draw_precomputed"] = dDirect / dDraws;
    kState.counters["values_over_precomputed"] = dMap / dDirect;
}
BENCHMARK(BM_PredefinedConstantsPerDraw)->Unit(benchmark::kMicrosecond);

// One raw device call of the first object's states.
struct RawCall
{
    int iKind; // 0 render state, 1 stage state, 2 sampler state
    // Read for the stage and sampler kinds; render states have no stage and carry 0 here.
    DWORD uiStage;
    DWORD uiState;
    DWORD uiValue;
};

void BM_TwoPassShaderOnSecondObject(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    if (!spRenderer || !spRenderer->GetDeviceState())
    {
        kState.SkipWithError("no renderer on the GL device");
        return;
    }
    std::vector<RawCall> kRaw;
    NiRefPtr<NiD3DShader> spShader = new NiD3DShader;
    if (!spShader->Initialize())
    {
        kState.SkipWithError("the shader did not initialise");
        return;
    }
    // Builds the shader and the raw list side by side. Each pass has 3 render states and 4 stages
    // of 6 calls, so 27 raw calls per pass and 54 per object. A state added on one side must be
    // added on the other, or the ratio compares unequal work.
    for (DWORD uiPass = 0; uiPass < 2; ++uiPass)
    {
        NiD3DRenderPass* pkPass = NiD3DRenderPass::AcquirePass();
        NiD3DRenderStateSet* pkStates = NiD3DRenderStateSet::AcquireRenderStateSet();
        // The pass number serves as the value: pass 0 switches blending off, pass 1 switches it on
        // and adds source and destination.
        pkStates->SetRenderState(D3DRS_ALPHABLENDENABLE, uiPass, false);
        pkStates->SetRenderState(D3DRS_SRCBLEND, uiPass ? D3DBLEND_ONE : D3DBLEND_SRCALPHA, false);
        pkStates->SetRenderState(D3DRS_DESTBLEND, uiPass ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA, false);
        kRaw.push_back({0, 0, D3DRS_ALPHABLENDENABLE, uiPass});
        kRaw.push_back({0, 0, D3DRS_SRCBLEND, DWORD(uiPass ? D3DBLEND_ONE : D3DBLEND_SRCALPHA)});
        kRaw.push_back({0, 0, D3DRS_DESTBLEND, DWORD(uiPass ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA)});
        pkPass->SetRenderStateSet(pkStates);
        for (DWORD uiStage = 0; uiStage < 4; ++uiStage)
        {
            NiD3DTexStage* pkStage = NiD3DTexStage::AcquireTexStage();
            NiD3DStageStateSet* pkSet = pkStage->GetStageStateSet();
            const DWORD uiOp = uiStage == 0 ? D3DTOP_MODULATE : D3DTOP_ADD;
            pkSet->SetStageState(D3DTSS_COLOROP, uiOp, false);
            pkSet->SetStageState(D3DTSS_COLORARG1, D3DTA_TEXTURE, false);
            pkSet->SetStageState(D3DTSS_ALPHAOP, D3DTOP_SELECTARG1, false);
            pkSet->SetSamplerState(4, D3DTEXF_LINEAR, false, false);
            pkSet->SetSamplerState(5, D3DTEXF_LINEAR, false, false);
            kRaw.push_back({1, uiStage, D3DTSS_COLOROP, uiOp});
            kRaw.push_back({1, uiStage, D3DTSS_COLORARG1, D3DTA_TEXTURE});
            kRaw.push_back({1, uiStage, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1});
            // The one raw call with no matching Set call on the stage's state set above. Each
            // stage reads the coordinate set of its own number.
            kRaw.push_back({1, uiStage, D3DTSS_TEXCOORDINDEX, uiStage});
            kRaw.push_back({2, uiStage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR});
            kRaw.push_back({2, uiStage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR});
            pkPass->SetStage(uiStage, pkStage);
        }
        spShader->AppendPass(pkPass);
    }

    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;
    // Takes the shader through its protocol for one object: pipeline begin, then per pass the
    // setup, transforms, geometry, programs and finish, then pipeline end. No geometry, skin or
    // property state is passed, as the passes hold nothing but fixed states; nothing is drawn.
    auto DrawObject = [&]()
    {
        NiShader* pkShader = spShader;
        pkShader->BeginPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
        // FirstPass is false for a shader with no pass, and the do loop may not be entered then.
        if (pkShader->FirstPass())
        {
            do
            {
                pkShader->SetupPass(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
                pkShader->SetupTransforms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
                pkShader->PrepareGeometryData(nullptr, nullptr, nullptr, nullptr);
                pkShader->SetupPrograms(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
                pkShader->FinishPass(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
            } while (pkShader->NextPass());
        }
        pkShader->EndPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
    };
    DrawObject(); // the first object puts every state in force
    IDirect3DDevice9* pkDevice = spRenderer->GetD3DDevice();
    constexpr unsigned kObjects = 1000;
    double dShader = 0.0, dRaw = 0.0;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        for (unsigned ui = 0; ui < kObjects; ++ui)
            DrawObject();
        auto kMiddle = Clock::now();
        // Sends all 54 calls for each of the 1000 objects. The list ends with the values of pass
        // 1, as DrawObject does, so the device is left in the state that the renderer's cache has
        // on record.
        for (unsigned ui = 0; ui < kObjects; ++ui)
        {
            for (const RawCall& kCall : kRaw)
            {
                if (kCall.iKind == 0)
                    pkDevice->SetRenderState(D3DRENDERSTATETYPE(kCall.uiState), kCall.uiValue);
                else if (kCall.iKind == 1)
                    pkDevice->SetTextureStageState(kCall.uiStage, D3DTEXTURESTAGESTATETYPE(kCall.uiState),
                                                   kCall.uiValue);
                else
                    pkDevice->SetSamplerState(kCall.uiStage, D3DSAMPLERSTATETYPE(kCall.uiState), kCall.uiValue);
            }
        }
        auto kEnd = Clock::now();
        dShader += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dRaw += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
    const double dObjects = double(kObjects) * double(kState.iterations());
    kState.counters["raw_calls_first_object"] = double(kRaw.size());
    kState.counters["ns_per_object_shader"] = dShader / dObjects;
    kState.counters["ns_per_object_raw"] = dRaw / dObjects;
    kState.counters["shader_over_raw"] = dShader / dRaw;
}
BENCHMARK(BM_TwoPassShaderOnSecondObject)->Unit(benchmark::kMicrosecond);
} // namespace

namespace
{
// One empty pass: the draw goes through the shader protocol with nothing to set.
class EmptyPassShader : public NiD3DShader
{
public:
    // The pass is appended in the constructor, so the shader is complete before its users call
    // Initialize.
    EmptyPassShader() { AppendPass(NiD3DRenderPass::AcquirePass()); }
};

void BM_ScreenTextureColourChange(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    if (!spRenderer)
    {
        kState.SkipWithError("no renderer on the GL device");
        return;
    }
    NiRefPtr<EmptyPassShader> spShader = new EmptyPassShader;
    spShader->Initialize();
    // The screen texture has no shader of its own here. With the empty pass as the default, the
    // time goes into packing and drawing and not into setting states.
    spRenderer->SetDefaultShader(spShader);
    NiRefPtr<NiScreenTexture> spScreen =
        new NiScreenTexture(NiSourceTexture::CreateFromPixelData(new NiPixelData(64, 64, NiTexelFormat::RGBA32)));
    constexpr std::uint32_t uiRects = 500;
    // Ten rows of 50: the first argument runs from 0 to 49 and the second goes up in steps of 6,
    // so rectangle 499 gets 49 and 54.
    for (std::uint32_t ui = 0; ui < uiRects; ++ui)
        spScreen->AddScreenRect(std::int16_t(ui % 50), std::int16_t(ui / 50 * 6), 6, 6, 0, 0);
    // The frame and the render target group stay open across the whole timing loop and are closed
    // after it, so begin, clear and end are not part of either figure.
    bool bOk = spRenderer->BeginFrame() && spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
    spScreen->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);
    spRenderer->RenderScreenTexture(spScreen);
    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(spScreen->GetRendererData());
    // The first draw must have built the buffers: two triangles per rectangle, so 6 * 500 = 3000
    // indices. The loop keeps using pkStreams, which is therefore fetched after this draw.
    if (!bOk || !pkStreams || pkStreams->m_uiIndexCount != 6 * uiRects || !pkStreams->GetIndexBuffer())
    {
        kState.SkipWithError("the screen texture was not built");
        return;
    }
    double dColour = 0.0, dFull = 0.0;
    float fShade = 0.0f;
    for (auto _ : kState)
    {
        // Climbs by 0.01 and falls back to 0 once it has passed 0.5, so the colours differ from
        // the previous iteration's. They are written before the clock starts.
        fShade = fShade > 0.5f ? 0.0f : fShade + 0.01f;
        for (std::uint32_t ui = 0; ui < uiRects; ++ui)
            spScreen->GetScreenRect(ui).m_kColor = NiColorA(fShade, 1.0f, 1.0f, 1.0f);
        auto kStart = Clock::now();
        // The flags are 0 at this point, as the check at the end of the loop demands, so this draw
        // sees no RECTANGLE_COUNT_CHANGED. The two timed draws differ in the flag and in nothing
        // else.
        spScreen->SetChangeFlags(4);
        spRenderer->RenderScreenTexture(spScreen);
        auto kMiddle = Clock::now();
        spScreen->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);
        spRenderer->RenderScreenTexture(spScreen);
        auto kEnd = Clock::now();
        dColour += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dFull += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
        // A draw must clear the flags it has served. If one stayed set, the next colour draw would
        // do the full rebuild as well and the two figures would come out alike.
        bOk &= spScreen->GetChangeFlags() == 0 && pkStreams->m_uiIndexCount == 6 * uiRects;
    }
    bOk &= spRenderer->EndUsingRenderTargetGroup() && spRenderer->EndFrame();
    spScreen = nullptr;
    if (!bOk)
    {
        kState.SkipWithError("a screen-texture draw failed");
        return;
    }
    const double dDraws = double(kState.iterations());
    kState.counters["ns_colour_change"] = dColour / dDraws;
    kState.counters["ns_full_rebuild"] = dFull / dDraws;
    kState.counters["colour_over_full"] = dColour / dFull;
}
BENCHMARK(BM_ScreenTextureColourChange)->Unit(benchmark::kMicrosecond);
} // namespace

namespace
{
// 1,000 static meshes of 64 vertices (positions and colours) with two triangles each, made afresh.
std::vector<NiRefPtr<NiTriShape>> StaticMeshes(NiShader* pkShader, std::uint32_t uiCount)
{
    std::vector<NiRefPtr<NiTriShape>> kMeshes;
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
    {
        constexpr std::uint16_t usVertices = 64;
        auto* pusList = EngineArray<std::uint16_t>(6, 0);
        // Spreads the indices over the vertices: mesh 0 gets 0, 7, 14, 21, 28, 35, and mesh 60
        // starts with 60 and then wraps to 67 % 64 = 3. The modulo keeps them below the vertex
        // count.
        for (std::uint16_t us = 0; us < 6; ++us)
            pusList[us] = std::uint16_t((us * 7 + ui) % usVertices);
        auto* pkData = new NiTriShapeData(usVertices, EngineArray(usVertices, NiVector3(float(ui), 2, 3)), nullptr,
                                          EngineArray(usVertices, NiColorA(0.5f, 0.25f, 1.0f, 1.0f)), nullptr, 0, 0,
                                          2, pusList);
        // Set before the mesh is added to a group or packed, so that its data is treated as static
        // from the start.
        pkData->SetConsistency(NiGeometryData::STATIC);
        NiRefPtr<NiTriShape> spMesh = new NiTriShape(pkData);
        spMesh->SetActiveMaterial(NiSingleShaderMaterial::Create(pkShader, true), 0);
        kMeshes.push_back(spMesh);
    }
    return kMeshes;
}

void BM_PrecacheSharedGroupAgainstPerMeshPacks(benchmark::State& kState)
{
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    if (!spRenderer || !spRenderer->GetGeometryGroupRegistry())
    {
        kState.SkipWithError("no renderer on the GL device");
        return;
    }
    NiRefPtr<EmptyPassShader> spShader = new EmptyPassShader;
    spShader->Initialize();
    NiDX9GeometryGroupRegistry* pkRegistry = spRenderer->GetGeometryGroupRegistry();
    constexpr std::uint32_t uiMeshes = 1000;
    double dPrecache = 0.0, dPerMesh = 0.0;
    std::uint32_t uiLocks = 0;
    bool bOk = true;
    for (auto _ : kState)
    {
        kState.PauseTiming();
        // Two separate sets, because packing leaves a mesh with its buffers and a second pass over
        // it would not start from the same point. Both are built afresh in each iteration with the
        // timer paused.
        std::vector<NiRefPtr<NiTriShape>> kPrecached = StaticMeshes(spShader, uiMeshes);
        std::vector<NiRefPtr<NiTriShape>> kPacked = StaticMeshes(spShader, uiMeshes);
        // One group of the same kind for each side, so that neither side finds buffers the other
        // has already filled.
        NiGeometryGroup* pkFirst = pkRegistry->CreateGroup(NiGeometryGroupPool::GROUP_UNSHARED);
        NiGeometryGroup* pkSecond = pkRegistry->CreateGroup(NiGeometryGroupPool::GROUP_UNSHARED);
        for (std::uint32_t ui = 0; ui < uiMeshes; ++ui)
        {
            bOk &= pkRegistry->AddGeometryDataToGroup(pkFirst, kPrecached[ui]->GetModelData(), nullptr);
            bOk &= pkRegistry->AddGeometryDataToGroup(pkSecond, kPacked[ui]->GetModelData(), nullptr);
        }
        const std::uint32_t uiLocksBefore = spRenderer->GetPrecacheLockCount();
        kState.ResumeTiming();

        auto kStart = Clock::now();
        for (NiTriShape* pkMesh : kPrecached)
            bOk &= spRenderer->PrecacheGeometry(pkMesh, 0, 0);
        // Belongs to the timed span: PrecacheGeometry queues the meshes, and the flush does the
        // packing for the whole queue.
        spRenderer->FlushPrecacheQueue();
        auto kMiddle = Clock::now();
        // The last argument forces the pack, so each call does its work at once and under its own
        // lock.
        for (NiTriShape* pkMesh : kPacked)
            bOk &= spRenderer->PackShapeData(pkMesh->GetModelData(), nullptr, nullptr, true);
        auto kEnd = Clock::now();

        kState.PauseTiming();
        dPrecache += std::chrono::duration<double, std::milli>(kMiddle - kStart).count();
        dPerMesh += std::chrono::duration<double, std::milli>(kEnd - kMiddle).count();
        // Overwritten and not added up, so the counter shows the number of locks in the last
        // iteration.
        uiLocks = spRenderer->GetPrecacheLockCount() - uiLocksBefore;
        for (std::uint32_t ui = 0; ui < uiMeshes; ++ui)
        {
            // Success of PrecacheGeometry only tells that a mesh was accepted. Valid streams and
            // an index buffer show that the flush really packed it.
            auto* pkStreams = static_cast<NiDX9MeshStreamData*>(kPrecached[ui]->GetModelData()->GetRendererData());
            bOk &= pkStreams && pkStreams->IsValid() && pkStreams->GetIndexBuffer() != nullptr;
        }
        // The meshes go before their groups, so no geometry data still belongs to a group when
        // that group is destroyed.
        kPrecached.clear();
        kPacked.clear();
        pkRegistry->DestroyGroup(pkFirst);
        pkRegistry->DestroyGroup(pkSecond);
        kState.ResumeTiming();
    }
    if (!bOk)
    {
        kState.SkipWithError("a mesh was not precached, flushed or packed");
        return;
    }
    const double dRuns = double(kState.iterations());
    kState.counters["ms_precache_and_flush"] = dPrecache / dRuns;
    kState.counters["ms_pack_each_mesh"] = dPerMesh / dRuns;
    kState.counters["per_mesh_over_precache"] = dPerMesh / dPrecache;
    kState.counters["locks_precache"] = double(uiLocks);
    kState.counters["locks_per_mesh"] = double(uiMeshes);
}
BENCHMARK(BM_PrecacheSharedGroupAgainstPerMeshPacks)->Unit(benchmark::kMillisecond);

// The objects a reset rebuilds: 100 rendered textures, 20 dynamic textures, 500 reset-aware shaders.
struct ResetScene
{
    std::vector<NiRefPtr<NiRenderedTexture>> kRendered;
    std::vector<NiRefPtr<NiDynamicTexture>> kDynamic;
    std::vector<NiRefPtr<EmptyPassShader>> kShaders;

    // Serves both sides of BM_ResetAgainstCreation: once to fill the scene that gets reset, and
    // once per iteration to make the same objects afresh. It goes on after a failure and reports
    // it in the result, so the caller learns of it without an early exit.
    bool Create(NiDX9Renderer* pkRenderer)
    {
        bool bOk = true;
        for (std::uint32_t ui = 0; ui < 100; ++ui)
        {
            kRendered.push_back(NiRenderedTexture::Create(64, 64, pkRenderer));
            bOk &= kRendered.back() != nullptr;
        }
        for (std::uint32_t ui = 0; ui < 20; ++ui)
        {
            kDynamic.push_back(NiDynamicTexture::Create(64, 64));
            bOk &= kDynamic.back() != nullptr;
        }
        for (std::uint32_t ui = 0; ui < 500; ++ui)
        {
            kShaders.push_back(new EmptyPassShader);
            bOk &= kShaders.back()->Initialize();
            // Registers the shader for the renderer's resets. The vector holds the reference that
            // keeps the shader alive meanwhile.
            pkRenderer->AddResetAwareObject(kShaders.back());
        }
        return bOk;
    }
};

void BM_ResetAgainstCreation(benchmark::State& kState)
{
    auto spRecording = std::make_shared<detail::D3D9Recording>();
    // The recording is used to script the device's cooperative level, not to count calls. It has
    // to be in place before the renderer creates its device.
    detail::SetD3D9Recording(spRecording);
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRenderer();
    if (!spRenderer)
    {
        detail::SetD3D9Recording(nullptr);
        kState.SkipWithError("no renderer on the GL device");
        return;
    }
    ResetScene kScene;
    bool bOk = kScene.Create(spRenderer);
    double dReset = 0.0, dCreate = 0.0;
    for (auto _ : kState)
    {
        // Queues one answer that says the device is lost and ready for a reset, so the
        // LostDeviceRestore that follows has a reset to carry out. It must be queued anew in each
        // iteration.
        spRecording->SetCooperativeLevels({D3DERR_DEVICENOTRESET});
        auto kStart = Clock::now();
        bOk &= spRenderer->LostDeviceRestore();
        auto kMiddle = Clock::now();
        // Lives until the end of the iteration, so its destruction falls after the last clock
        // reading. The objects of kScene stay alive throughout and are the ones the reset is meant
        // to cover.
        ResetScene kFresh;
        bOk &= kFresh.Create(spRenderer);
        auto kEnd = Clock::now();
        dReset += std::chrono::duration<double, std::milli>(kMiddle - kStart).count();
        dCreate += std::chrono::duration<double, std::milli>(kEnd - kMiddle).count();
    }
    // Read while the renderer still exists; the check below needs it after the renderer has been
    // released.
    const std::uint32_t uiResets = spRenderer->GetResetCount();
    // Taken down from the users to the base: first the scene's textures and shaders, then the
    // renderer, then the recording.
    kScene = ResetScene();
    spRenderer = nullptr;
    detail::SetD3D9Recording(nullptr);
    // Exactly one reset per iteration. A restore that returned success without resetting the
    // device would otherwise look like a very fast one.
    if (!bOk || uiResets != kState.iterations())
    {
        kState.SkipWithError("a reset or a creation failed");
        return;
    }
    const double dRuns = double(kState.iterations());
    kState.counters["ms_reset"] = dReset / dRuns;
    kState.counters["ms_create"] = dCreate / dRuns;
    kState.counters["reset_over_create"] = dReset / dCreate;
}
BENCHMARK(BM_ResetAgainstCreation)->Unit(benchmark::kMillisecond);
} // namespace

namespace
{
// The renderer on the recording device with recording off; the default shader draws.
NiDX9Renderer* CreateRecordingRenderer(const std::shared_ptr<detail::D3D9Recording>& spRecording)
{
    {
        // Starts the engine once.
        Device kEngine;
        if (!kEngine.Create(detail::D3D9BackendKind::Recording))
            return nullptr;
    }
    // Recording is switched off before the renderer exists, so its setup and the timed frames
    // leave no call list behind. The benchmark switches it on for two frames only.
    spRecording->SetRecordCalls(false);
    detail::SetD3D9Recording(spRecording);
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    // Comes after the change of backend and before Create, so that a Direct3D object kept from an
    // earlier renderer on the GL backend is not carried over into this one.
    NiDX9Renderer::ReleaseDirect3D9();
    NiDX9RendererLibrary::Init();
    NiDX9Renderer::CreationParams kParams;
    kParams.uiWidth = kParams.uiHeight = 64;
    return NiDX9Renderer::Create(kParams);
}

void BM_TenThousandMeshesThroughDefaultShader(benchmark::State& kState)
{
    auto spRecording = std::make_shared<detail::D3D9Recording>();
    NiRefPtr<NiDX9Renderer> spRenderer = CreateRecordingRenderer(spRecording);
    NiShader* pkDefault = spRenderer ? spRenderer->GetDefaultShader() : nullptr;
    if (!pkDefault)
    {
        // The renderer goes first, then the recording its device reports to. The other exits of
        // this benchmark keep the same order.
        spRenderer = nullptr;
        detail::SetD3D9Recording(nullptr);
        kState.SkipWithError("no renderer with a default shader on the recording device");
        return;
    }
    // 10,000 quads (positions, normals, one texture set) under one node with a base map and a material.
    constexpr std::uint32_t uiMeshes = 10000;
    NiPixelData* pkPixels = new NiPixelData(32, 32, NiTexelFormat::RGBA32);
    std::memset(pkPixels->GetPixels(), 0x80, 32 * 32 * 4);
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(pkPixels);
    NiRefPtr<NiNode> spScene = new NiNode;
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(spTexture, 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                         NiTexturingProperty::FILTER_BILERP, nullptr));
    // Both properties sit on the scene node and not on the meshes. RebuildPropertyState further
    // down brings them to the 10,000 children.
    spScene->AddRenderProperty(spTexturing);
    spScene->AddRenderProperty(new NiMaterialProperty);
    std::vector<NiTriShape*> kMeshes;
    for (std::uint32_t ui = 0; ui < uiMeshes; ++ui)
    {
        auto* pusList = EngineArray<std::uint16_t>(6, 0);
        // Two triangles over four vertices that share the edge from 1 to 2.
        const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
        std::memcpy(pusList, ausList, sizeof(ausList));
        auto* pkData =
            new NiTriShapeData(4, EngineArray(4u, NiVector3(float(ui), 0, 0)), EngineArray(4u, NiVector3(0, 0, 1)),
                               nullptr, EngineArray(4u, NiVector2(0.5f, 0.5f)), 1, 0, 2, pusList);
        pkData->SetConsistency(NiGeometryData::STATIC);
        auto* pkMesh = new NiTriShape(pkData);
        // Lays the meshes out on a 100 by 100 grid in y and z: mesh 1234 stands at y = 34 and z =
        // 12. x stays 0, which DrawDirect relies on.
        pkMesh->SetTranslate(NiVector3(0.0f, float(ui % 100), float(ui / 100)));
        pkMesh->SetActiveMaterial(NiSingleShaderMaterial::Create(pkDefault, true), 0);
        // The scene holds the reference. kMeshes has raw pointers that are valid as long as
        // spScene lives, and it is cleared right after the scene is released.
        spScene->AddChildNode(pkMesh);
        kMeshes.push_back(pkMesh);
    }
    // World positions, property states and effect states are worked out once here. The meshes do
    // not move afterwards, so no update is part of the timing; DrawDirect reads the world
    // positions that this call computes.
    spScene->Update(0.0f);
    spScene->RebuildPropertyState();
    spScene->RebuildEffectState();
    IDirect3DDevice9* pkDevice = spRenderer->GetD3DDevice();

    bool bOk = true;
    // As a scene draws a mesh: its property and effect states become the renderer's, then RenderShape.
    auto DrawMeshes = [&]
    {
        for (NiTriShape* pkMesh : kMeshes)
            pkMesh->DrawNow(spRenderer);
    };
    auto DrawDirect = [&]
    {
        for (NiTriShape* pkMesh : kMeshes)
        {
            // Uses the buffers that the renderer packed, so a frame drawn with DrawMeshes has to
            // come first; before that there is no renderer data to read.
            auto* pkStreams = static_cast<NiDX9MeshStreamData*>(pkMesh->GetModelData()->GetRendererData());
            const NiDX9VertexBufferRange* pkRange = pkStreams->GetRange(0);
            pkDevice->SetStreamSource(0, pkRange->pkVertexBuffer, pkRange->uiOffset, pkStreams->GetStride(0));
            pkDevice->SetIndices(pkStreams->GetIndexBuffer());
            D3DMATRIX kWorld{};
            kWorld._11 = kWorld._22 = kWorld._33 = kWorld._44 = 1.0f;
            // Direct3D keeps the translation in the fourth row, so y goes to _42 and z to _43. _41
            // stays 0, the x of all the meshes.
            kWorld._42 = pkMesh->GetWorldTranslate().y;
            kWorld._43 = pkMesh->GetWorldTranslate().z;
            pkDevice->SetTransform(D3DTS_WORLD, &kWorld);
            pkDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
        }
    };
    // Wraps either side in the same begin, clear, end and display calls, so these count equally in
    // both times and both call totals. Failures of any frame end up in bOk.
    auto Frame = [&](const std::function<void()>& kDraw)
    {
        bOk &= spRenderer->BeginFrame();
        bOk &= spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL);
        kDraw();
        bOk &= spRenderer->EndUsingRenderTargetGroup();
        bOk &= spRenderer->EndFrame();
        bOk &= spRenderer->DisplayFrame();
    };
    // The first frame packs every mesh; then one recorded frame of each side counts the device calls.
    Frame(DrawMeshes);
    // Checked before the first direct frame, because DrawDirect follows these pointers without
    // testing them.
    for (NiTriShape* pkMesh : kMeshes)
    {
        auto* pkStreams = static_cast<NiDX9MeshStreamData*>(pkMesh->GetModelData()->GetRendererData());
        bOk &= pkStreams && pkStreams->IsValid() && pkStreams->GetRange(0) && pkStreams->GetIndexBuffer();
    }
    if (!bOk)
    {
        spScene = nullptr;
        spRenderer = nullptr;
        detail::SetD3D9Recording(nullptr);
        kState.SkipWithError("a mesh was not drawn or packed");
        return;
    }
    // The list is emptied before each of the two frames, so each total covers one frame of one
    // side. Both frames run after the packing frame, so the cost of packing is not in the counts.
    spRecording->SetRecordCalls(true);
    spRecording->ClearCalls();
    Frame(DrawMeshes);
    const std::size_t stRendererCalls = spRecording->GetCalls().size();
    spRecording->ClearCalls();
    Frame(DrawDirect);
    const std::size_t stDirectCalls = spRecording->GetCalls().size();
    // Read before the list is cleared, and so from the direct frame alone; it must come to 10,000,
    // one draw per mesh.
    const std::size_t stIndexedDraws = spRecording->CountCalls("DrawIndexedPrimitive");
    spRecording->ClearCalls();
    // Off again before the timing, as storing the calls would add the same kind of cost to both
    // sides and hide the difference between them.
    spRecording->SetRecordCalls(false);

    double dRenderer = 0.0, dDirect = 0.0;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        // The frames alternate within each iteration, so a slow spell of the machine hits both
        // sides about equally.
        Frame(DrawMeshes);
        auto kMiddle = Clock::now();
        Frame(DrawDirect);
        auto kEnd = Clock::now();
        dRenderer += std::chrono::duration<double, std::milli>(kMiddle - kStart).count();
        dDirect += std::chrono::duration<double, std::milli>(kEnd - kMiddle).count();
    }
    // The scene and the texture are released while the renderer still exists, then the renderer,
    // then the recording.
    spScene = nullptr;
    kMeshes.clear();
    spTexture = nullptr;
    spRenderer = nullptr;
    detail::SetD3D9Recording(nullptr);
    if (!bOk || stIndexedDraws != uiMeshes)
    {
        kState.SkipWithError("a frame failed or the direct side did not draw every mesh");
        return;
    }
    const double dRuns = double(kState.iterations());
    kState.counters["ms_renderer"] = dRenderer / dRuns;
    kState.counters["ms_direct"] = dDirect / dRuns;
    kState.counters["renderer_over_direct"] = dRenderer / dDirect;
    // The frame's own calls are included and spread over the 10,000 meshes, so they add next to
    // nothing to the figure per mesh.
    kState.counters["calls_per_mesh_renderer"] = double(stRendererCalls) / uiMeshes;
    kState.counters["calls_per_mesh_direct"] = double(stDirectCalls) / uiMeshes;
    kState.counters["calls_ratio"] = double(stRendererCalls) / double(stDirectCalls);
}
BENCHMARK(BM_TenThousandMeshesThroughDefaultShader)->Unit(benchmark::kMillisecond);
} // namespace
