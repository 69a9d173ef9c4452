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
#include "D3D9DeviceTest.h"
#include "d3dx9.h"

namespace
{
// Turns HLSL text into shader objects, declarations, textures and constants for picture tests.
// Compile fills a Compiled, which owns the code and table buffers until it goes out of scope;
// UseProgram takes two of them, creates the shaders from their code and binds both. SetUp has to
// run first, because the fixture's helpers work on m_pkDevice. The device objects made here go
// into m_kObjects, so callers don't release them.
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
    // Valid only once hr has been checked, since a failed compile may leave pkCode null. The
    // pointer lives no longer than this struct.
    const DWORD* Code() const { return static_cast<const DWORD*>(pkCode->GetBufferPointer()); }
};

inline void Compile(const std::string& kSource, const char* pcProfile, Compiled& kOut, const char* pcEntry = "Main",
                    DWORD uiFlags = 0)
{
    ID3DXBuffer* pkErrors = nullptr;
    kOut.hr = D3DXCompileShader(kSource.c_str(), static_cast<UINT>(kSource.size()), nullptr, nullptr, pcEntry,
                                pcProfile, uiFlags, &kOut.pkCode, &pkErrors, &kOut.pkTable);
    // The text is kept whatever hr says, because a successful compile can also return warnings.
    if (pkErrors)
    {
        kOut.kErrors = static_cast<const char*>(pkErrors->GetBufferPointer());
        pkErrors->Release();
    }
}

// Programs on the GL backend.
constexpr UINT kSize = 64;

using Rgb = D3D9TestRgb;

class D3DXDrawFixture : public D3D9DeviceTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartDevice({.uiWidth = kSize, .uiHeight = kSize}));
        // A null device without a failure ends the setup here, before the calls below go through
        // it.
        if (!m_pkDevice)
            return;
        // With depth test and culling off, a quad's z and winding cannot decide whether it shows.
        m_pkDevice->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        m_pkDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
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
        // Callers list only real elements; the required end marker is added to a copy.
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
        // Texel ui lands in row ui / 2, column ui % 2, so 3 goes to Pitch + 4 bytes. Rows are
        // stepped by Pitch because they may be padded.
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
        // Fewer than four registers send only the first columns of kM: 3 is enough for a float4x3.
        D3DXMATRIX kT;
        D3DXMatrixTranspose(&kT, &kM);
        ASSERT_EQ(m_pkDevice->SetVertexShaderConstantF(uiRegister, &kT.m[0][0], uiRegisters), D3D_OK);
    }
};

} // namespace
