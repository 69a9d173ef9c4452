// Shared by the shader fuzz targets: a recording device made once, and the use of code that was accepted
// (shader objects made and their function read back, the constant table walked, the input semantics listed).
#pragma once

#include <cstdlib>
#include <cstring>
#include <vector>

#include "D3D9Backend.h"
#include "d3d9.h"
#include "d3dx9.h"

namespace shader_fuzz
{
inline IDirect3DDevice9* Device()
{
    static IDirect3D9* s_pkD3D = nullptr;
    static IDirect3DDevice9* s_pkDevice = nullptr;
    if (s_pkDevice)
        return s_pkDevice;
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    s_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS kP{};
    kP.BackBufferWidth = kP.BackBufferHeight = 16;
    kP.BackBufferFormat = D3DFMT_X8R8G8B8;
    kP.BackBufferCount = 1;
    kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kP.Windowed = TRUE;
    if (!s_pkD3D || s_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP,
                                          &s_pkDevice) != D3D_OK)
        std::abort();
    return s_pkDevice;
}

// Uses code of uiBytes bytes that the layer's checks accepted.
inline void Use(const DWORD* puiCode, size_t stBytes)
{
    IDirect3DDevice9* pkDevice = Device();
    const bool bPixel = (puiCode[0] & 0xFFFF0000) == 0xFFFF0000;
    IUnknown* pkShader = nullptr;
    UINT uiSize = 0;
    if (bPixel)
    {
        IDirect3DPixelShader9* pkPS = nullptr;
        if (pkDevice->CreatePixelShader(puiCode, &pkPS) == D3D_OK)
            pkPS->GetFunction(nullptr, &uiSize), pkShader = pkPS;
    }
    else
    {
        IDirect3DVertexShader9* pkVS = nullptr;
        if (pkDevice->CreateVertexShader(puiCode, &pkVS) == D3D_OK)
            pkVS->GetFunction(nullptr, &uiSize), pkShader = pkVS;
    }
    if (pkShader && uiSize != stBytes)
        std::abort(); // the shader keeps exactly the code it was made from
    if (pkShader)
        pkShader->Release();
    ID3DXConstantTable* pkTable = nullptr;
    if (D3DXGetShaderConstantTable(puiCode, &pkTable) == D3D_OK)
    {
        D3DXCONSTANTTABLE_DESC kDesc{};
        pkTable->GetDesc(&kDesc);
        for (UINT ui = 0; ui < kDesc.Constants; ++ui)
        {
            D3DXCONSTANT_DESC kConstant{};
            UINT uiCount = 1;
            D3DXHANDLE hConstant = pkTable->GetConstant(nullptr, ui);
            if (!hConstant || pkTable->GetConstantDesc(hConstant, &kConstant, &uiCount) != D3D_OK || !kConstant.Name)
                std::abort();
            pkTable->GetConstantByName(nullptr, kConstant.Name);
        }
        pkTable->Release();
    }
    UINT uiCount = 0;
    if (D3DXGetShaderInputSemantics(puiCode, nullptr, &uiCount) == D3D_OK && uiCount > 0)
    {
        std::vector<D3DXSEMANTIC> kSemantics(uiCount);
        D3DXGetShaderInputSemantics(puiCode, kSemantics.data(), &uiCount);
    }
}
} // namespace shader_fuzz
