// The D3DX tests' shared pieces: compiling HLSL into buffers, and a 64x64 offscreen GL device that draws and reads
// back its back buffer (a failing picture test writes a PPM to the build folder).
#pragma once

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "d3dx9.h"

namespace
{
struct Compiled
{
    ID3DXBuffer* pkCode = nullptr;
    ID3DXConstantTable* pkTable = nullptr;
    std::string kErrors;
    HRESULT hr = E_FAIL;
    ~Compiled()
    {
        if (pkCode)
            pkCode->Release();
        if (pkTable)
            pkTable->Release();
    }
    const DWORD* Code() const { return static_cast<const DWORD*>(pkCode->GetBufferPointer()); }
};

inline void Compile(const std::string& kSource, const char* pcProfile, Compiled& kOut, const char* pcEntry = "Main",
                    DWORD uiFlags = 0)
{
    ID3DXBuffer* pkErrors = nullptr;
    kOut.hr = D3DXCompileShader(kSource.c_str(), static_cast<UINT>(kSource.size()), nullptr, nullptr, pcEntry,
                                pcProfile, uiFlags, &kOut.pkCode, &pkErrors, &kOut.pkTable);
    if (pkErrors)
    {
        kOut.kErrors = static_cast<const char*>(pkErrors->GetBufferPointer());
        pkErrors->Release();
    }
}

// Programs on the GL backend.
constexpr UINT kSize = 64;

struct Rgb
{
    int r, g, b;
};

class D3DXDrawFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
        m_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
        if (!m_pkD3D)
            GTEST_SKIP() << "no offscreen GL context on this machine";
        D3DPRESENT_PARAMETERS kP{};
        kP.BackBufferWidth = kP.BackBufferHeight = kSize;
        kP.BackBufferFormat = D3DFMT_X8R8G8B8;
        kP.BackBufferCount = 1;
        kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kP.Windowed = TRUE;
        kP.EnableAutoDepthStencil = TRUE;
        kP.AutoDepthStencilFormat = D3DFMT_D24S8;
        ASSERT_EQ(
            m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &m_pkDevice),
            D3D_OK);
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    }
    void TearDown() override
    {
        for (IUnknown* pkObject : m_kObjects)
            pkObject->Release();
        if (m_pkDevice)
            m_pkDevice->Release();
        if (m_pkD3D)
            m_pkD3D->Release();
        detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    }
    void UseProgram(const std::string& kVS, const char* pcVSProfile, const std::string& kPS, const char* pcPSProfile)
    {
        Compiled kV, kP;
        Compile(kVS, pcVSProfile, kV);
        Compile(kPS, pcPSProfile, kP);
        ASSERT_EQ(kV.hr, D3D_OK) << kV.kErrors;
        ASSERT_EQ(kP.hr, D3D_OK) << kP.kErrors;
        IDirect3DVertexShader9* pkVS = nullptr;
        IDirect3DPixelShader9* pkPS = nullptr;
        ASSERT_EQ(m_pkDevice->CreateVertexShader(kV.Code(), &pkVS), D3D_OK);
        ASSERT_EQ(m_pkDevice->CreatePixelShader(kP.Code(), &pkPS), D3D_OK);
        m_kObjects.push_back(pkVS);
        m_kObjects.push_back(pkPS);
        m_pkDevice->SetVertexShader(pkVS);
        m_pkDevice->SetPixelShader(pkPS);
    }
    IDirect3DVertexDeclaration9* Declaration(const std::vector<D3DVERTEXELEMENT9>& kElements)
    {
        std::vector<D3DVERTEXELEMENT9> kAll = kElements;
        kAll.push_back(D3DDECL_END());
        IDirect3DVertexDeclaration9* pkDecl = nullptr;
        EXPECT_EQ(m_pkDevice->CreateVertexDeclaration(kAll.data(), &pkDecl), D3D_OK);
        m_kObjects.push_back(pkDecl);
        return pkDecl;
    }
    IDirect3DTexture9* QuadrantTexture(const D3DCOLOR (&auiTexels)[4])
    {
        IDirect3DTexture9* pkTexture = nullptr;
        EXPECT_EQ(m_pkDevice->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr), D3D_OK);
        D3DLOCKED_RECT kLocked{};
        pkTexture->LockRect(0, &kLocked, nullptr, 0);
        for (UINT ui = 0; ui < 4; ++ui)
            std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + (ui / 2) * kLocked.Pitch + (ui % 2) * 4, &auiTexels[ui],
                        4);
        pkTexture->UnlockRect(0);
        m_kObjects.push_back(pkTexture);
        return pkTexture;
    }
    // The engine hands HLSL the transpose of its row-vector matrices (column-major registers).
    void SetMatrix(UINT uiRegister, const D3DXMATRIX& kM, UINT uiRegisters = 4)
    {
        D3DXMATRIX kT;
        D3DXMatrixTranspose(&kT, &kM);
        ASSERT_EQ(m_pkDevice->SetVertexShaderConstantF(uiRegister, &kT.m[0][0], uiRegisters), D3D_OK);
    }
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
        m_bFailed = m_bFailed || !bOk;
    }
    void WriteOnFailure(const char* pcName)
    {
        if (!m_bFailed && !HasFailure())
            return;
        FILE* pkFile = std::fopen((std::string(pcName) + ".ppm").c_str(), "wb");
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

    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    std::vector<IUnknown*> m_kObjects;
    std::vector<uint32_t> m_kPixels;
    bool m_bFailed = false;
};

} // namespace
