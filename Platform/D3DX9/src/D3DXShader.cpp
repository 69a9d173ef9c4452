// D3DX shader entry points. Assembly and HLSL compilation are not executed by this layer yet: they fail with
// E_FAIL and an error buffer that says so, and hand back no code.
#include "D3DXBuffer.h"
#include "d3dx9shader.h"

const IID IID_ID3DXConstantTable = {0xab3c758f, 0x093e, 0x4356, {0xb7, 0x62, 0x4d, 0xb1, 0x8f, 0x1b, 0x3a, 0x01}};

static HRESULT FailShader(const char* pcWhat, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                          LPD3DXCONSTANTTABLE* ppConstantTable)
{
    if (ppShader)
        *ppShader = nullptr;
    if (ppConstantTable)
        *ppConstantTable = nullptr;
    if (ppErrorMsgs)
        *ppErrorMsgs = detail::CreateD3DXTextBuffer(pcWhat);
    return E_FAIL;
}

HRESULT WINAPI D3DXAssembleShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO*, LPD3DXINCLUDE, DWORD,
                                  LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs)
{
    if (!pSrcData || SrcDataLen == 0)
        return FailShader("error X0000: no shader source", ppShader, ppErrorMsgs, nullptr);
    return FailShader("error X0000: shader assembly is not available on this platform", ppShader, ppErrorMsgs, nullptr);
}

HRESULT WINAPI D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO*, LPD3DXINCLUDE, DWORD,
                                           LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs)
{
    if (!pSrcFile || !*pSrcFile)
        return D3DERR_INVALIDCALL;
    return FailShader("error X0000: shader assembly is not available on this platform", ppShader, ppErrorMsgs, nullptr);
}

HRESULT WINAPI D3DXCompileShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO*, LPD3DXINCLUDE, LPCSTR, LPCSTR,
                                 DWORD, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                                 LPD3DXCONSTANTTABLE* ppConstantTable)
{
    if (!pSrcData || SrcDataLen == 0)
        return FailShader("error X0000: no shader source", ppShader, ppErrorMsgs, ppConstantTable);
    return FailShader("error X0000: HLSL compilation is not available on this platform", ppShader, ppErrorMsgs,
                      ppConstantTable);
}

HRESULT WINAPI D3DXCompileShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO*, LPD3DXINCLUDE, LPCSTR, LPCSTR, DWORD,
                                          LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                                          LPD3DXCONSTANTTABLE* ppConstantTable)
{
    if (!pSrcFile || !*pSrcFile)
        return D3DERR_INVALIDCALL;
    return FailShader("error X0000: HLSL compilation is not available on this platform", ppShader, ppErrorMsgs,
                      ppConstantTable);
}

HRESULT WINAPI D3DXGetShaderConstantTable(const DWORD* pFunction, LPD3DXCONSTANTTABLE* ppConstantTable)
{
    if (!ppConstantTable)
        return D3DERR_INVALIDCALL;
    *ppConstantTable = nullptr;
    return pFunction ? E_FAIL : D3DERR_INVALIDCALL;
}

HRESULT WINAPI D3DXGetShaderInputSemantics(const DWORD* pFunction, D3DXSEMANTIC*, UINT* pCount)
{
    if (pCount)
        *pCount = 0;
    return pFunction ? E_FAIL : D3DERR_INVALIDCALL;
}

DWORD WINAPI D3DXGetShaderVersion(const DWORD* pFunction)
{
    return pFunction ? pFunction[0] : 0;
}

static LPCSTR ProfileFor(DWORD uiVersion, const char* const* ppcNames)
{
    DWORD uiMajor = D3DSHADER_VERSION_MAJOR(uiVersion), uiMinor = D3DSHADER_VERSION_MINOR(uiVersion);
    if (uiMajor >= 3)
        return ppcNames[3];
    if (uiMajor == 2)
        return ppcNames[2];
    if (uiMajor == 1 && uiMinor >= 4)
        return ppcNames[1];
    if (uiMajor == 1 && uiMinor >= 1)
        return ppcNames[0];
    return nullptr;
}

LPCSTR WINAPI D3DXGetVertexShaderProfile(LPDIRECT3DDEVICE9 pDevice)
{
    D3DCAPS9 kCaps;
    if (!pDevice || FAILED(pDevice->GetDeviceCaps(&kCaps)))
        return nullptr;
    static const char* const s_apcNames[] = {"vs_1_1", "vs_1_1", "vs_2_0", "vs_3_0"};
    return ProfileFor(kCaps.VertexShaderVersion, s_apcNames);
}

LPCSTR WINAPI D3DXGetPixelShaderProfile(LPDIRECT3DDEVICE9 pDevice)
{
    D3DCAPS9 kCaps;
    if (!pDevice || FAILED(pDevice->GetDeviceCaps(&kCaps)))
        return nullptr;
    static const char* const s_apcNames[] = {"ps_1_1", "ps_1_4", "ps_2_0", "ps_3_0"};
    return ProfileFor(kCaps.PixelShaderVersion, s_apcNames);
}
