// The Direct3D 9 stand-in's speed: 10,000 small textured quads per frame from one vertex buffer with 100 state
// changes, offscreen on the GL backend; and the layer's own CPU time per draw with unchanged state, measured
// with the GL entry points replaced by stubs (TALUVESTA_D3D9_GL_NULL=1).
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>

#include "D3D9Backend.h"
#include "d3d9.h"

namespace
{
constexpr UINT kQuads = 10000;
constexpr UINT kStateChanges = 100;
constexpr UINT kSize = 512;

struct Vertex
{
    float x, y, z, rhw;
    float u, v;
};

struct Scene
{
    IDirect3D9* pkD3D = nullptr;
    IDirect3DDevice9* pkDevice = nullptr;
    IDirect3DVertexBuffer9* pkVB = nullptr;
    IDirect3DTexture9* apkTextures[2] = {};

    bool Create(bool bNullGL)
    {
        if (bNullGL)
            setenv("TALUVESTA_D3D9_GL_NULL", "1", 1);
        else
            unsetenv("TALUVESTA_D3D9_GL_NULL");
        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
        if (!pkD3D)
            return false;
        D3DPRESENT_PARAMETERS kP{};
        kP.BackBufferWidth = kP.BackBufferHeight = kSize;
        kP.BackBufferFormat = D3DFMT_X8R8G8B8;
        kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kP.Windowed = TRUE;
        if (FAILED(
                pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &pkDevice)))
            return false;
        pkDevice->CreateVertexBuffer(kQuads * 4 * sizeof(Vertex), D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW | D3DFVF_TEX1,
                                     D3DPOOL_MANAGED, &pkVB, nullptr);
        void* pvData = nullptr;
        pkVB->Lock(0, 0, &pvData, 0);
        auto* pkV = static_cast<Vertex*>(pvData);
        for (UINT ui = 0; ui < kQuads; ++ui)
        {
            float fX = static_cast<float>((ui * 7) % (kSize - 8)), fY = static_cast<float>((ui * 13) % (kSize - 8));
            pkV[ui * 4 + 0] = {fX, fY, 0.5f, 1, 0, 0};
            pkV[ui * 4 + 1] = {fX + 8, fY, 0.5f, 1, 1, 0};
            pkV[ui * 4 + 2] = {fX, fY + 8, 0.5f, 1, 0, 1};
            pkV[ui * 4 + 3] = {fX + 8, fY + 8, 0.5f, 1, 1, 1};
        }
        pkVB->Unlock();
        for (UINT ui = 0; ui < 2; ++ui)
        {
            pkDevice->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &apkTextures[ui], nullptr);
            D3DLOCKED_RECT kLocked{};
            apkTextures[ui]->LockRect(0, &kLocked, nullptr, 0);
            std::memset(kLocked.pBits, ui ? 0x80 : 0xFF, 8 * kLocked.Pitch);
            apkTextures[ui]->UnlockRect(0);
        }
        pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        pkDevice->SetStreamSource(0, pkVB, 0, sizeof(Vertex));
        return true;
    }
    ~Scene()
    {
        for (IDirect3DTexture9* pkTexture : apkTextures)
            if (pkTexture)
                pkTexture->Release();
        if (pkVB)
            pkVB->Release();
        if (pkDevice)
            pkDevice->Release();
        if (pkD3D)
            pkD3D->Release();
        unsetenv("TALUVESTA_D3D9_GL_NULL");
    }
    void Frame()
    {
        pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020, 1.0f, 0);
        pkDevice->BeginScene();
        for (UINT ui = 0; ui < kQuads; ++ui)
        {
            if (ui % (kQuads / kStateChanges) == 0)
            {
                UINT uiChange = ui / (kQuads / kStateChanges);
                pkDevice->SetTexture(0, apkTextures[uiChange & 1]);
                pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, uiChange & 2 ? TRUE : FALSE);
            }
            pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, ui * 4, 2);
        }
        pkDevice->EndScene();
        pkDevice->Present(nullptr, nullptr, nullptr, nullptr);
    }
};

void BM_TexturedQuadsOffscreen(benchmark::State& kState)
{
    Scene kScene;
    if (!kScene.Create(false))
    {
        kState.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : kState)
        kScene.Frame();
    kState.counters["fps"] = benchmark::Counter(static_cast<double>(kState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TexturedQuadsOffscreen)->Unit(benchmark::kMillisecond);

void BM_LayerCostPerDraw(benchmark::State& kState)
{
    Scene kScene;
    if (!kScene.Create(true))
    {
        kState.SkipWithError("no offscreen GL context");
        return;
    }
    kScene.pkDevice->SetTexture(0, kScene.apkTextures[0]);
    for (auto _ : kState)
        kScene.pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); // unchanged state
    kState.counters["ns_per_draw"] = benchmark::Counter(static_cast<double>(kState.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayerCostPerDraw);
} // namespace
