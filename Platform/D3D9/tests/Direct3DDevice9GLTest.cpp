// Pictures through the GL backend, offscreen: expected pixels are computed here; a failing test writes what it
// rendered to a PPM file in the working (build) folder.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "d3d9.h"

// The offscreen GL library keeps a few bytes of its own start-up state until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa\n";
}

namespace
{
constexpr UINT kSize = 64;

struct ScreenVertex
{
    float x, y, z, rhw;
    D3DCOLOR uiColor;
    float u, v;
};
constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;

struct LitVertex
{
    float x, y, z;
    float nx, ny, nz;
    float u, v;
};
constexpr DWORD kLitFVF = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_TEX1;

struct Rgb
{
    int r, g, b;
};

class Direct3DDevice9GLTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        m_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
        if (!m_pkD3D)
            GTEST_SKIP() << "no offscreen GL context on this machine";
        D3DPRESENT_PARAMETERS kP{};
        kP.BackBufferWidth = kSize;
        kP.BackBufferHeight = kSize;
        kP.BackBufferFormat = D3DFMT_X8R8G8B8;
        kP.BackBufferCount = 1;
        kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kP.Windowed = TRUE;
        kP.EnableAutoDepthStencil = TRUE;
        kP.AutoDepthStencilFormat = D3DFMT_D24S8;
        ASSERT_EQ(
            m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &m_pkDevice),
            D3D_OK);
    }
    void TearDown() override
    {
        if (m_pkDevice)
            m_pkDevice->Release();
        if (m_pkD3D)
            m_pkD3D->Release();
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    }

    // Reads the back buffer through GetRenderTargetData, as a screenshot would.
    void Capture()
    {
        IDirect3DSurface9* pkBack = nullptr;
        IDirect3DSurface9* pkCopy = nullptr;
        ASSERT_EQ(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack), D3D_OK);
        ASSERT_EQ(
            m_pkDevice->CreateOffscreenPlainSurface(kSize, kSize, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &pkCopy, nullptr),
            D3D_OK);
        ASSERT_EQ(m_pkDevice->GetRenderTargetData(pkBack, pkCopy), D3D_OK);
        D3DLOCKED_RECT kLocked{};
        ASSERT_EQ(pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY), D3D_OK);
        m_kPixels.resize(kSize * kSize);
        for (UINT y = 0; y < kSize; ++y)
            std::memcpy(&m_kPixels[y * kSize], static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch, kSize * 4);
        pkCopy->UnlockRect();
        pkCopy->Release();
        pkBack->Release();
    }
    Rgb At(UINT x, UINT y) const
    {
        uint32_t uiPixel = m_kPixels[y * kSize + x];
        return {static_cast<int>((uiPixel >> 16) & 0xff), static_cast<int>((uiPixel >> 8) & 0xff),
                static_cast<int>(uiPixel & 0xff)};
    }
    void ExpectPixel(UINT x, UINT y, Rgb kExpected, int iTolerance = 2)
    {
        Rgb k = At(x, y);
        bool bOk = std::abs(k.r - kExpected.r) <= iTolerance && std::abs(k.g - kExpected.g) <= iTolerance &&
                   std::abs(k.b - kExpected.b) <= iTolerance;
        EXPECT_TRUE(bOk) << "pixel (" << x << "," << y << ") is " << k.r << "," << k.g << "," << k.b << " expected "
                         << kExpected.r << "," << kExpected.g << "," << kExpected.b;
        if (!bOk)
            m_bFailed = true;
    }
    void WriteOnFailure(const char* pcName)
    {
        if (!m_bFailed && !HasFailure())
            return;
        std::string kPath = std::string(pcName) + ".ppm";
        FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        if (!pkFile)
            return;
        std::fprintf(pkFile, "P6\n%u %u\n255\n", kSize, kSize);
        for (UINT ui = 0; ui < kSize * kSize; ++ui)
        {
            Rgb k = At(ui % kSize, ui / kSize);
            unsigned char acRgb[3] = {static_cast<unsigned char>(k.r), static_cast<unsigned char>(k.g),
                                      static_cast<unsigned char>(k.b)};
            std::fwrite(acRgb, 1, 3, pkFile);
        }
        std::fclose(pkFile);
    }
    IDirect3DTexture9* SolidTexture(UINT uiSize, D3DCOLOR uiColor)
    {
        IDirect3DTexture9* pkTexture = nullptr;
        EXPECT_EQ(
            m_pkDevice->CreateTexture(uiSize, uiSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr),
            D3D_OK);
        D3DLOCKED_RECT kLocked{};
        pkTexture->LockRect(0, &kLocked, nullptr, 0);
        for (UINT y = 0; y < uiSize; ++y)
            for (UINT x = 0; x < uiSize; ++x)
                std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch + x * 4, &uiColor, 4);
        pkTexture->UnlockRect(0);
        return pkTexture;
    }
    void DrawScreenQuad(float fX0, float fY0, float fX1, float fY1, D3DCOLOR uiColor)
    {
        ScreenVertex akQuad[] = {{fX0, fY0, 0.5f, 1.0f, uiColor, 0, 0},
                                 {fX1, fY0, 0.5f, 1.0f, uiColor, 1, 0},
                                 {fX0, fY1, 0.5f, 1.0f, uiColor, 0, 1},
                                 {fX1, fY1, 0.5f, 1.0f, uiColor, 1, 1}};
        m_pkDevice->SetFVF(kScreenFVF);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(ScreenVertex)), D3D_OK);
    }

    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    std::vector<uint32_t> m_kPixels;
    bool m_bFailed = false;
};

TEST_F(Direct3DDevice9GLTest, PretransformedQuadsHitExactPixels)
{
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkDevice->BeginScene();
    DrawScreenQuad(10, 12, 20, 30, D3DCOLOR_XRGB(255, 0, 0));
    m_pkDevice->EndScene();
    Capture();
    ExpectPixel(10, 12, {255, 0, 0}, 0);
    ExpectPixel(19, 29, {255, 0, 0}, 0);
    ExpectPixel(9, 12, {0, 0, 255}, 0);
    ExpectPixel(10, 11, {0, 0, 255}, 0);
    ExpectPixel(20, 20, {0, 0, 255}, 0);
    ExpectPixel(15, 30, {0, 0, 255}, 0);
    WriteOnFailure("PretransformedQuadsHitExactPixels");
}

TEST_F(Direct3DDevice9GLTest, AlphaBlendsOverAClearedTarget)
{
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 255), 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    m_pkDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    DrawScreenQuad(0, 0, 32, 64, D3DCOLOR_ARGB(64, 255, 0, 0));
    Capture();
    int iA = 64;
    ExpectPixel(5, 5, {255 * iA / 255, 0, 255 * (255 - iA) / 255});
    ExpectPixel(40, 5, {0, 0, 255}, 0);
    WriteOnFailure("AlphaBlendsOverAClearedTarget");
}

TEST_F(Direct3DDevice9GLTest, TwoStageModulate2xCombine)
{
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    IDirect3DTexture9* pkTexture = SolidTexture(4, D3DCOLOR_ARGB(255, 60, 120, 30));
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_TEXTUREFACTOR, D3DCOLOR_ARGB(255, 200, 100, 255));
    m_pkDevice->SetTexture(0, pkTexture);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE2X);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
    m_pkDevice->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    m_pkDevice->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    DrawScreenQuad(0, 0, 64, 64, D3DCOLOR_XRGB(255, 255, 255));
    Capture();
    auto Mod2x = [](int a, int b) { return std::min(255, a * b * 2 / 255); };
    ExpectPixel(32, 32, {Mod2x(60, 200), Mod2x(120, 100), Mod2x(30, 255)});
    pkTexture->Release();
    WriteOnFailure("TwoStageModulate2xCombine");
}

TEST_F(Direct3DDevice9GLTest, RenderToTextureThenSampledKeepsOrientation)
{
    IDirect3DTexture9* pkTarget = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(32, 32, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkTarget,
                                        nullptr),
              D3D_OK);
    IDirect3DSurface9* pkTargetSurface = nullptr;
    IDirect3DSurface9* pkBack = nullptr;
    pkTarget->GetSurfaceLevel(0, &pkTargetSurface);
    m_pkDevice->GetRenderTarget(0, &pkBack);

    // Top-left quarter red, the rest green.
    ASSERT_EQ(m_pkDevice->SetRenderTarget(0, pkTargetSurface), D3D_OK);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 255, 0), 1.0f, 0);
    D3DRECT kQuarter = {0, 0, 16, 16};
    m_pkDevice->Clear(1, &kQuarter, D3DCLEAR_TARGET, D3DCOLOR_XRGB(255, 0, 0), 1.0f, 0);

    m_pkDevice->SetRenderTarget(0, pkBack);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    m_pkDevice->SetTexture(0, pkTarget);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    DrawScreenQuad(0, 0, 64, 64, D3DCOLOR_XRGB(255, 255, 255));
    Capture();
    ExpectPixel(8, 8, {255, 0, 0}, 0);
    ExpectPixel(40, 8, {0, 255, 0}, 0);
    ExpectPixel(8, 40, {0, 255, 0}, 0);
    m_pkDevice->SetTexture(0, nullptr);
    pkTargetSurface->Release();
    pkBack->Release();
    pkTarget->Release();
    WriteOnFailure("RenderToTextureThenSampledKeepsOrientation");
}

TEST_F(Direct3DDevice9GLTest, LitTexturedFoggedTriangleList)
{
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    IDirect3DTexture9* pkTexture = SolidTexture(4, D3DCOLOR_ARGB(255, 200, 100, 50));
    m_pkDevice->SetTexture(0, pkTexture);
    D3DMATERIAL9 kMaterial{};
    kMaterial.Diffuse = {1, 1, 1, 1};
    m_pkDevice->SetMaterial(&kMaterial);
    D3DLIGHT9 kLight{};
    kLight.Type = D3DLIGHT_DIRECTIONAL;
    kLight.Diffuse = {0.5f, 0.5f, 0.5f, 1};
    kLight.Direction = {0, 0, 1};
    m_pkDevice->SetLight(0, &kLight);
    m_pkDevice->LightEnable(0, TRUE);
    m_pkDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_LINEAR);
    m_pkDevice->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 0, 255));
    float fStart = 0.0f, fEnd = 1.0f;
    m_pkDevice->SetRenderState(D3DRS_FOGSTART, *reinterpret_cast<DWORD*>(&fStart));
    m_pkDevice->SetRenderState(D3DRS_FOGEND, *reinterpret_cast<DWORD*>(&fEnd));

    // Identity transforms: eye depth 0.5, so the linear fog factor is one half. Clockwise on screen, so the
    // default culling keeps it.
    IDirect3DVertexBuffer9* pkVB = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexBuffer(6 * sizeof(LitVertex), D3DUSAGE_WRITEONLY, kLitFVF, D3DPOOL_MANAGED, &pkVB,
                                             nullptr),
              D3D_OK);
    LitVertex akTriangles[] = {{-1, 1, 0.5f, 0, 0, -1, 0, 0},  {3, 1, 0.5f, 0, 0, -1, 1, 0},
                               {-1, -3, 0.5f, 0, 0, -1, 0, 1}, {-1, 1, 0.6f, 0, 0, -1, 0, 0},
                               {-1, -3, 0.6f, 0, 0, -1, 0, 1}, {3, 1, 0.6f, 0, 0, -1, 1, 0}};
    void* pvData = nullptr;
    ASSERT_EQ(pkVB->Lock(0, 0, &pvData, 0), D3D_OK);
    std::memcpy(pvData, akTriangles, sizeof(akTriangles));
    pkVB->Unlock();
    m_pkDevice->SetStreamSource(0, pkVB, 0, sizeof(LitVertex));
    m_pkDevice->SetFVF(kLitFVF);
    m_pkDevice->BeginScene();
    // The second triangle is wound counter-clockwise behind the first: culled, it must not show.
    ASSERT_EQ(m_pkDevice->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
    m_pkDevice->EndScene();
    ASSERT_EQ(m_pkDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    Capture();
    // Lit: texture x light 0.5; fogged half-way to blue.
    ExpectPixel(32, 32, {50, 25, 12 + 128}, 3);
    ExpectPixel(2, 2, {50, 25, 12 + 128}, 3);
    pkVB->Release();
    pkTexture->Release();
    WriteOnFailure("LitTexturedFoggedTriangleList");
}
} // namespace
