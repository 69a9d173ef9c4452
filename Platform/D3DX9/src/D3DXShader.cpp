// D3DX shader entry points: HLSL compilation to our shader code, constant tables and profiles. Constant tables and
// input semantics are read from our HLSL container and from Direct3D byte code alike.
#include <cstring>
#include <new>
#include <string>

#include "D3D9ByteCode.h"
#include "D3D9ShaderCode.h"
#include "D3DXBuffer.h"
#include "D3DXConstantTable.h"
#include "D3DXHLSLCompiler.h"
#include "d3dx9shader.h"
#include "windows.h"

const IID IID_ID3DXConstantTable = {0xab3c758f, 0x093e, 0x4356, {0xb7, 0x62, 0x4d, 0xb1, 0x8f, 0x1b, 0x3a, 0x01}};

// Common failure exit: clears the shader and table outputs so that no stale pointer is left to
// release, and hands the text over as a buffer. Each output pointer may be null. The result is
// E_FAIL; D3DXCompileShaderFromFileA ignores it and returns its own code.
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

// Our container, or checked and translated byte code. bTable: only the constants of the byte code's constant
// table comment are wanted, and code without one fails.
static bool ReadCode(const DWORD* puiCode, detail::D3D9ShaderCode& kCode, size_t& stBytes, bool bTable)
{
    // The container is recognised first; everything else is treated as byte code. Both routes set
    // stBytes, which ConstantTableOf uses to copy the code.
    if (detail::IsD3D9ShaderCode(puiCode))
        return detail::ParseD3D9ShaderCode(puiCode, detail::kD3D9ShaderCodeMaxBytes, kCode, &stBytes);
    std::string kError;
    stBytes = detail::D3D9ByteCodeBytes(puiCode, detail::kD3D9ShaderCodeMaxBytes, &kError);
    if (stBytes == 0)
        return false;
    if (bTable)
    {
        // The constant table reader fills in only the constants, so the version is taken from the
        // first token here. Inputs stay empty on this route.
        kCode.uiVersion = puiCode[0];
        return detail::ReadD3D9ConstantTable(puiCode, stBytes, kCode.kConstants);
    }
    return detail::TranslateD3D9ByteCode(puiCode, stBytes, kCode, kError);
}

// Builds the table object from code of either kind. It is given its own copy of the code bytes, so
// the caller's buffer need not outlive it.
static HRESULT ConstantTableOf(const DWORD* puiCode, LPD3DXCONSTANTTABLE* ppConstantTable)
{
    detail::D3D9ShaderCode kCode;
    size_t stBytes = 0;
    if (!ReadCode(puiCode, kCode, stBytes, true))
        return E_FAIL;
    const auto* pucCode = reinterpret_cast<const uint8_t*>(puiCode);
    auto* pkTable =
        new (std::nothrow) detail::D3DXConstantTable(kCode, std::vector<uint8_t>(pucCode, pucCode + stBytes));
    if (!pkTable)
        return E_OUTOFMEMORY;
    *ppConstantTable = pkTable;
    return D3D_OK;
}

// Shared end of both compile entry points. It compiles once, then fills whichever outputs were
// asked for, and reads the constant table back from the finished code in the way
// D3DXGetShaderConstantTable does.
static HRESULT CompileShader(const detail::D3DXCompileInput& kIn, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs,
                             LPD3DXCONSTANTTABLE* ppConstantTable)
{
    std::vector<DWORD> kCode;
    std::string kErrors;
    if (!detail::D3DXHLSLCompiler::Compile(kIn, kCode, kErrors))
        return FailShader(kErrors.c_str(), ppShader, ppErrorMsgs, ppConstantTable);
    // Text can also be present after a successful compilation; without any, the output is null
    // rather than an empty buffer.
    if (ppErrorMsgs)
        *ppErrorMsgs = kErrors.empty() ? nullptr : detail::CreateD3DXTextBuffer(kErrors.c_str());
    // Cleared before the shader buffer is made, so the early return below does not leave it unset.
    if (ppConstantTable)
        *ppConstantTable = nullptr;
    if (ppShader)
    {
        *ppShader = nullptr;
        DWORD uiBytes = static_cast<DWORD>(kCode.size() * sizeof(DWORD));
        if (FAILED(D3DXCreateBuffer(uiBytes, ppShader)))
            return E_OUTOFMEMORY;
        std::memcpy((*ppShader)->GetBufferPointer(), kCode.data(), uiBytes);
    }
    if (ppConstantTable && FAILED(ConstantTableOf(kCode.data(), ppConstantTable)))
    {
        // Shader and table are delivered together or not at all: the buffer made above is released
        // when the table fails.
        if (ppShader && *ppShader)
        {
            (*ppShader)->Release();
            *ppShader = nullptr;
        }
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}

// Describes the source in memory for CompileShader. Unlike the file variant it sets neither an
// include folder nor bFileIncludes.
HRESULT WINAPI D3DXCompileShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude,
                                 LPCSTR pFunctionName, LPCSTR pProfile, DWORD Flags, LPD3DXBUFFER* ppShader,
                                 LPD3DXBUFFER* ppErrorMsgs, LPD3DXCONSTANTTABLE* ppConstantTable)
{
    if (!pSrcData || SrcDataLen == 0)
        return FailShader("error X0000: no shader source", ppShader, ppErrorMsgs, ppConstantTable);
    detail::D3DXCompileInput kIn;
    kIn.pcSource = pSrcData;
    kIn.stLength = SrcDataLen;
    kIn.kSourceName = "memory";
    kIn.pkDefines = pDefines;
    kIn.pkInclude = pInclude;
    kIn.pcEntry = pFunctionName;
    kIn.pcProfile = pProfile;
    kIn.uiFlags = Flags;
    return CompileShader(kIn, ppShader, ppErrorMsgs, ppConstantTable);
}

HRESULT WINAPI D3DXCompileShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude,
                                          LPCSTR pFunctionName, LPCSTR pProfile, DWORD Flags, LPD3DXBUFFER* ppShader,
                                          LPD3DXBUFFER* ppErrorMsgs, LPD3DXCONSTANTTABLE* ppConstantTable)
{
    if (!pSrcFile || !*pSrcFile)
        return D3DERR_INVALIDCALL;
    HANDLE hFile = CreateFileA(pSrcFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        std::string kText = std::string(pSrcFile) + "(1): error X0000: cannot open the file";
        FailShader(kText.c_str(), ppShader, ppErrorMsgs, ppConstantTable);
        return D3DXERR_INVALIDDATA;
    }
    DWORD uiSize = GetFileSize(hFile, nullptr), uiRead = 0;
    std::string kSource;
    bool bOk = uiSize != INVALID_FILE_SIZE;
    if (bOk)
    {
        // Reached only with a valid size; INVALID_FILE_SIZE is 0xFFFFFFFF and would otherwise be
        // taken as a length of nearly 4 GiB.
        kSource.resize(uiSize);
        bOk = uiSize == 0 || (ReadFile(hFile, kSource.data(), uiSize, &uiRead, nullptr) && uiRead == uiSize);
    }
    CloseHandle(hFile);
    // An empty file is reported like an unreadable one, so the compiler is not started without
    // source.
    if (!bOk || kSource.empty())
    {
        std::string kText = std::string(pSrcFile) + "(1): error X0000: cannot read the file";
        FailShader(kText.c_str(), ppShader, ppErrorMsgs, ppConstantTable);
        return D3DXERR_INVALIDDATA;
    }
    detail::D3DXCompileInput kIn;
    // Points into kSource, which therefore has to live until CompileShader returns.
    kIn.pcSource = kSource.data();
    kIn.stLength = kSource.size();
    kIn.kSourceName = pSrcFile;
    std::string kFolder(pSrcFile);
    // Either separator is accepted and the last one is kept: "fx/water.fx" gives "fx/", while
    // "water.fx" gives an empty folder.
    size_t stSlash = kFolder.find_last_of("/\\");
    kIn.kIncludeFolder = stSlash == std::string::npos ? std::string() : kFolder.substr(0, stSlash + 1);
    kIn.bFileIncludes = true;
    kIn.pkDefines = pDefines;
    kIn.pkInclude = pInclude;
    kIn.pcEntry = pFunctionName;
    kIn.pcProfile = pProfile;
    kIn.uiFlags = Flags;
    return CompileShader(kIn, ppShader, ppErrorMsgs, ppConstantTable);
}

HRESULT WINAPI D3DXGetShaderConstantTable(const DWORD* pFunction, LPD3DXCONSTANTTABLE* ppConstantTable)
{
    if (!ppConstantTable)
        return D3DERR_INVALIDCALL;
    *ppConstantTable = nullptr;
    if (!pFunction)
        return D3DERR_INVALIDCALL;
    return ConstantTableOf(pFunction, ppConstantTable);
}

// pCount is output only: it is zeroed first and never read as a capacity, so pSemantics must have
// room for every input. Passing null for pSemantics returns just the count, which allows a first
// call for the size.
HRESULT WINAPI D3DXGetShaderInputSemantics(const DWORD* pFunction, D3DXSEMANTIC* pSemantics, UINT* pCount)
{
    if (pCount)
        *pCount = 0;
    detail::D3D9ShaderCode kCode;
    if (!pFunction)
        return D3DERR_INVALIDCALL;
    size_t stBytes = 0;
    // Asks for the full translation, because the constant-table route does not fill kInputs.
    if (!ReadCode(pFunction, kCode, stBytes, false))
        return E_FAIL;
    if (pSemantics)
        for (size_t st = 0; st < kCode.kInputs.size(); ++st)
            pSemantics[st] = {kCode.kInputs[st].uiUsage, kCode.kInputs[st].uiUsageIndex};
    if (pCount)
        *pCount = static_cast<UINT>(kCode.kInputs.size());
    return D3D_OK;
}

// Returns the first DWORD without checking the rest. In Direct3D byte code that is the version
// token, for example 0xFFFE0200 for vs_2_0. Null gives 0.
DWORD WINAPI D3DXGetShaderVersion(const DWORD* pFunction)
{
    return pFunction ? pFunction[0] : 0;
}

// ppcNames holds four names in rising order, for 1.1, 1.4, 2.x and 3.x. Versions 1.1 to 1.3 take
// the first, anything above 3 still takes the last, and versions below 1.1 give null.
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
    // Vertex shaders have no 1.4 profile, so the second slot repeats vs_1_1.
    static const char* const s_apcNames[] = {"vs_1_1", "vs_1_1", "vs_2_0", "vs_3_0"};
    return ProfileFor(kCaps.VertexShaderVersion, s_apcNames);
}

LPCSTR WINAPI D3DXGetPixelShaderProfile(LPDIRECT3DDEVICE9 pDevice)
{
    D3DCAPS9 kCaps;
    if (!pDevice || FAILED(pDevice->GetDeviceCaps(&kCaps)))
        return nullptr;
    // Here 1.4 has a name of its own; a device reporting 1.3 gets ps_1_1.
    static const char* const s_apcNames[] = {"ps_1_1", "ps_1_4", "ps_2_0", "ps_3_0"};
    return ProfileFor(kCaps.PixelShaderVersion, s_apcNames);
}
