// The Direct3D 9 renderer's CPU paths on the GL device with its GL entry points stubbed
// (TALUVESTA_D3D9_GL_NULL=1), so that only the renderer and the layer are measured:
// - render states: 2,000 draws x 24 state sets, 80% of them repeating the value in force, through the
//   device-state cache against every set straight to the device; and one redundant set against one device call;
// - shader constants: 20 writes per draw in 3 register ranges through the constant shadow plus one commit,
//   against one device call per write.
// Each benchmark times both sides in the same run and reports their ratio.
#include <chrono>
#include <cstdlib>
#include <vector>

#include <benchmark/benchmark.h>

#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiEngineStartup.h"
#include "NiMainLibrary.h"
#include "NiRefPtr.h"
#include "d3d9.h"

namespace
{
constexpr unsigned kDraws = 2000;
constexpr unsigned kSetsPerDraw = 24;

using Clock = std::chrono::steady_clock;

struct Device
{
    IDirect3D9* pkD3D = nullptr;
    IDirect3DDevice9* pkDevice = nullptr;

    bool Create(detail::D3D9BackendKind eKind)
    {
        static bool s_bEngine = false;
        if (!s_bEngine)
        {
            NiMainLibrary::Register();
            NiEngineStartup();
            s_bEngine = true;
        }
        setenv("TALUVESTA_D3D9_GL_NULL", "1", 1);
        detail::SetD3D9Backend(eKind);
        pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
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
    static const D3DRENDERSTATETYPE s_aeStates[kSetsPerDraw] = {
        D3DRS_ZENABLE,   D3DRS_FILLMODE,      D3DRS_SHADEMODE,        D3DRS_ZWRITEENABLE,    D3DRS_ALPHATESTENABLE,
        D3DRS_SRCBLEND,  D3DRS_DESTBLEND,     D3DRS_CULLMODE,         D3DRS_ZFUNC,           D3DRS_ALPHAREF,
        D3DRS_ALPHAFUNC, D3DRS_DITHERENABLE,  D3DRS_ALPHABLENDENABLE, D3DRS_FOGENABLE,       D3DRS_SPECULARENABLE,
        D3DRS_FOGCOLOR,  D3DRS_STENCILENABLE, D3DRS_STENCILREF,       D3DRS_TEXTUREFACTOR,   D3DRS_LIGHTING,
        D3DRS_AMBIENT,   D3DRS_COLORVERTEX,   D3DRS_BLENDOP,          D3DRS_COLORWRITEENABLE};
    std::vector<StateSet> kSets;
    kSets.reserve(kDraws * kSetsPerDraw);
    std::vector<DWORD> kCurrent(kSetsPerDraw, 1);
    uiChanges = 0;
    unsigned uiIndex = 0;
    for (unsigned uiDraw = 0; uiDraw < kDraws; ++uiDraw)
    {
        for (unsigned uiSet = 0; uiSet < kSetsPerDraw; ++uiSet, ++uiIndex)
        {
            if (uiIndex % 5 == 0)
            {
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
            for (const StateSet& kSet : kSets)
                spCache->SetRenderState(kSet.eState, 1, false);
            spRecording->ClearCalls();
            for (const StateSet& kSet : kSets)
                spCache->SetRenderState(kSet.eState, kSet.uiValue, false);
            stCalls = spRecording->CountCalls("SetRenderState");
        }
    }
    detail::SetD3D9Recording(nullptr);
    return stCalls;
}

void BM_RenderStatesThroughCache(benchmark::State& kState)
{
    unsigned uiChanges = 0;
    std::vector<StateSet> kSets = MakeStateSets(uiChanges);
    size_t stForwarded = CountForwarded(kSets);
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
    for (const StateSet& kSet : kSets)
        spCache->SetRenderState(kSet.eState, 1, false);

    double dCache = 0.0, dDevice = 0.0;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        for (const StateSet& kSet : kSets)
            spCache->SetRenderState(kSet.eState, kSet.uiValue, false);
        auto kMiddle = Clock::now();
        for (const StateSet& kSet : kSets)
            kDevice.pkDevice->SetRenderState(kSet.eState, kSet.uiValue);
        auto kEnd = Clock::now();
        dCache += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dDevice += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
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
    for (unsigned ui = 0; ui < kSetsPerDraw; ++ui)
        spCache->SetRenderState(D3DRS_WRAP0 + ui % 8, 0, false);
    double dCache = 0.0, dDevice = 0.0;
    for (auto _ : kState)
    {
        auto kStart = Clock::now();
        for (unsigned ui = 0; ui < kSets; ++ui)
            spCache->SetRenderState(D3DRS_WRAP0 + ui % 8, 0, false);
        auto kMiddle = Clock::now();
        for (unsigned ui = 0; ui < kSets; ++ui)
            kDevice.pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(D3DRS_WRAP0 + ui % 8), 0);
        auto kEnd = Clock::now();
        dCache += std::chrono::duration<double, std::nano>(kMiddle - kStart).count();
        dDevice += std::chrono::duration<double, std::nano>(kEnd - kMiddle).count();
    }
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
    if (!pkShadow || pkShadow->GetCapacity(NiD3DShaderConstantShadow::VERTEX_FLOAT) < 64)
    {
        kState.SkipWithError("no constant shadow with 64 vertex float registers");
        return;
    }
    unsigned auiRegisters[20];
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
            for (unsigned uiRegister : auiRegisters)
                bFailed |= !pkShadow->SetVertexShaderConstantF(uiRegister, afValue, 1, false);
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
    kState.counters["uploads_per_draw_shadow"] = 1.0;
    kState.counters["uploads_per_draw_direct"] = 20.0;
    kState.counters["ns_per_draw_shadow"] = dShadow / dDraws;
    kState.counters["ns_per_draw_direct"] = dDevice / dDraws;
    kState.counters["direct_over_shadow"] = dDevice / dShadow;
}
BENCHMARK(BM_ConstantsThroughShadow)->Unit(benchmark::kMicrosecond);
} // namespace
