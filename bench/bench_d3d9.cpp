// The Direct3D 9 stand-in's speed: 10,000 small textured quads per frame from one vertex buffer with 100 state
// changes, offscreen on the GL backend; and the layer's own CPU time per draw with unchanged state, measured
// with the GL entry points replaced by stubs (TALUVESTA_D3D9_GL_NULL=1), also for a lit two-stage draw after 20
// state changes.
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>

#include "D3D9Backend.h"
#include "d3d9.h"

namespace
{
// Must stay a multiple of kStateChanges: 10000 / 100 = 100, so Frame changes state at quads 0,
// 100, ... 9900, which is exactly 100 times.
constexpr UINT kQuads = 10000;
constexpr UINT kStateChanges = 100;
constexpr UINT kSize = 512;

// Matches D3DFVF_XYZRHW | D3DFVF_TEX1 field for field: six floats, 24 bytes. sizeof(Vertex) is
// both the buffer's unit and the stream's stride, so a new field needs a new FVF as well.
struct Vertex
{
    float x, y, z, rhw;
    float u, v;
};

// Owns one reference to each interface. The pointers start null, so the destructor can run after a
// Create that gave up half way.
struct Scene
{
    IDirect3D9* pkD3D = nullptr;
    IDirect3DDevice9* pkDevice = nullptr;
    IDirect3DVertexBuffer9* pkVB = nullptr;
    IDirect3DTexture9* apkTextures[2] = {};

    bool Create(bool bNullGL)
    {
        // Set or cleared before Direct3DCreate9, so that the choice is in place before any object
        // of the layer exists. The destructor clears it again, which keeps a stubbed scene from
        // leaking into the next benchmark.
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
        // Offset 0 and size 0 lock the whole buffer.
        pkVB->Lock(0, 0, &pvData, 0);
        auto* pkV = static_cast<Vertex*>(pvData);
        for (UINT ui = 0; ui < kQuads; ++ui)
        {
            // Taken modulo 504, so that an 8-pixel quad ends inside the 512-pixel target. Quad 100
            // lands at x = 700 % 504 = 196 and y = 1300 % 504 = 292.
            float fX = static_cast<float>((ui * 7) % (kSize - 8)), fY = static_cast<float>((ui * 13) % (kSize - 8));
            // Strip order: top left, top right, bottom left, bottom right. Quad ui owns vertices
            // ui * 4 to ui * 4 + 3, which is what Frame relies on for its start vertex.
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
            // Eight rows of Pitch bytes, row padding included. Texture 0 becomes opaque white and
            // texture 1 half-transparent grey, so that switching texture or blending changes the
            // picture.
            std::memset(kLocked.pBits, ui ? 0x80 : 0xFF, 8 * kLocked.Pitch);
            apkTextures[ui]->UnlockRect(0);
        }
        pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
        // The presentation parameters ask for no depth buffer, so the depth test is off.
        pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1);
        pkDevice->SetStreamSource(0, pkVB, 0, sizeof(Vertex));
        return true;
    }
    // Releases in reverse order of creation: textures and buffer, then the device that made them,
    // then the Direct3D object.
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
            // True for the first quad of each run of 100, quad 0 included, so a frame never
            // depends on the state the previous frame left behind.
            if (ui % (kQuads / kStateChanges) == 0)
            {
                // Bit 0 picks the texture and bit 1 the blending, a cycle of four: change 0 is
                // white opaque, 1 grey opaque, 2 white blended, 3 grey blended.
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
    // Bound once before the loop, since Create leaves stage 0 without a texture. Nothing is set
    // after it, so the loop times the draw call alone.
    kScene.pkDevice->SetTexture(0, kScene.apkTextures[0]);
    for (auto _ : kState)
        kScene.pkDevice->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2); // unchanged state
    // A rate that is inverted: elapsed seconds divided by draws. The value is in seconds, and the
    // console's n suffix makes it nanoseconds.
    kState.counters["ns_per_draw"] = benchmark::Counter(static_cast<double>(kState.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LayerCostPerDraw);

// The layer's CPU time per lit, fogged, two-stage fixed-function draw in world space, each draw after 20 state
// changes (lighting, fog, material, stages and texture transforms), with the GL entry points stubbed.
void BM_FixedFunctionDrawAfterStateChanges(benchmark::State& kState)
{
    Scene kScene;
    if (!kScene.Create(true))
    {
        kState.SkipWithError("no GL device");
        return;
    }
    struct LitVertex
    {
        // Untransformed position, normal and one texture set, in the order the XYZ | NORMAL | TEX1
        // format set below expects.
        float x, y, z, nx, ny, nz, u, v;
    };
    const LitVertex akQuad[] = {
        {-1, 1, 4, 0, 0, -1, 0, 0}, {1, 1, 4, 0, 0, -1, 1, 0}, {-1, -1, 4, 0, 0, -1, 0, 1}, {1, -1, 4, 0, 0, -1, 1, 1}};
    IDirect3DDevice9* pkDevice = kScene.pkDevice;
    D3DMATRIX kProjection{};
    // A left-handed projection with near plane 1 and far plane 10. The quad at z = 4 gets w = 4
    // and depth (4 * 10/9 - 10/9) / 4 = 0.83, so it lies inside the view volume.
    kProjection._11 = kProjection._22 = 1.0f, kProjection._33 = 10.0f / 9.0f, kProjection._34 = 1.0f;
    kProjection._43 = -10.0f / 9.0f;
    pkDevice->SetTransform(D3DTS_PROJECTION, &kProjection);
    pkDevice->SetRenderState(D3DRS_LIGHTING, TRUE);
    pkDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
    pkDevice->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    D3DLIGHT9 kLight{};
    kLight.Type = D3DLIGHT_POINT;
    kLight.Diffuse = {1, 1, 1, 1};
    kLight.Range = 100.0f;
    kLight.Attenuation0 = 1.0f;
    pkDevice->SetLight(0, &kLight);
    pkDevice->LightEnable(0, TRUE);
    for (DWORD uiStage = 0; uiStage < 2; ++uiStage)
    {
        pkDevice->SetTexture(uiStage, kScene.apkTextures[uiStage]);
        pkDevice->SetTextureStageState(uiStage, D3DTSS_COLOROP, D3DTOP_MODULATE);
        pkDevice->SetTextureStageState(uiStage, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        pkDevice->SetTextureStageState(uiStage, D3DTSS_COLORARG2, D3DTA_CURRENT);
    }
    pkDevice->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1);
    D3DMATERIAL9 kMaterial{};
    D3DMATRIX kTexture{};
    kTexture._11 = kTexture._22 = kTexture._33 = kTexture._44 = 1.0f;
    DWORD uiFrame = 0;
    for (auto _ : kState)
    {
        // The increment happens here, so f comes from the old count and the states below from the
        // new one: the first pass has f = 0 and uiFrame = 1. f runs through 0 to 7 and starts
        // again.
        const float f = static_cast<float>(uiFrame++ & 7);
        DWORD uiFloat;
        for (DWORD uiState : {D3DRS_FOGSTART, D3DRS_FOGEND})
        {
            const float fValue = uiState == D3DRS_FOGSTART ? f : f + 10.0f;
            // Fog distances are floats handed over as their bit pattern; a plain conversion to
            // DWORD would pass 10 instead of the bits of 10.0f.
            std::memcpy(&uiFloat, &fValue, 4);
            pkDevice->SetRenderState(static_cast<D3DRENDERSTATETYPE>(uiState), uiFloat);
        }
        // The count goes into the low bits, so these three colours differ from the previous draw's
        // and cannot be taken for a repeated value.
        pkDevice->SetRenderState(D3DRS_FOGCOLOR, 0xFF000000u | uiFrame);
        pkDevice->SetRenderState(D3DRS_AMBIENT, 0xFF000000u | uiFrame);
        pkDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF000000u | uiFrame);
        pkDevice->SetRenderState(D3DRS_SPECULARENABLE, uiFrame & 1);
        pkDevice->SetRenderState(D3DRS_LOCALVIEWER, uiFrame & 2 ? TRUE : FALSE);
        pkDevice->SetRenderState(D3DRS_ALPHAREF, uiFrame & 0xFF);
        pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, uiFrame & 4 ? TRUE : FALSE);
        kMaterial.Diffuse = {f / 8.0f, 1, 1, 1};
        pkDevice->SetMaterial(&kMaterial);
        kLight.Position = {f, 0, 0};
        pkDevice->SetLight(0, &kLight);
        // For two-component coordinates the third row holds the translation, so this slides u by f
        // / 8. It takes effect on odd counts, when the transform flags below are COUNT2.
        kTexture._31 = f / 8.0f;
        pkDevice->SetTransform(D3DTS_TEXTURE0, &kTexture);
        pkDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, uiFrame & 1 ? D3DTTFF_COUNT2 : D3DTTFF_DISABLE);
        pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, uiFrame & 1 ? D3DTOP_MODULATE : D3DTOP_ADD);
        pkDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, uiFrame & 2 ? D3DTOP_SELECTARG1 : D3DTOP_MODULATE);
        pkDevice->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, uiFrame & 4 ? 0 : D3DTSS_TCI_CAMERASPACEPOSITION);
        pkDevice->SetTexture(1, kScene.apkTextures[uiFrame & 1]);
        pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, uiFrame & 1 ? D3DTEXF_LINEAR : D3DTEXF_POINT);
        pkDevice->SetRenderState(D3DRS_CULLMODE, uiFrame & 1 ? D3DCULL_CW : D3DCULL_NONE);
        pkDevice->SetRenderState(D3DRS_NORMALIZENORMALS, uiFrame & 2 ? TRUE : FALSE);
        // The vertices come from memory with their own stride, so the scene's vertex buffer and
        // its 24-byte layout play no part here.
        if (FAILED(pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(LitVertex))))
        {
            kState.SkipWithError("the draw failed");
            return;
        }
    }
    kState.counters["ns_per_draw"] = benchmark::Counter(static_cast<double>(kState.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FixedFunctionDrawAfterStateChanges);
} // namespace
