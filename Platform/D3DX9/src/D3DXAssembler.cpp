// Shader assembly: ".vsh"/".psh" text (vs_1_1..vs_3_0, ps_1_1..ps_3_0) to Direct3D 9 byte code through
// MojoShader's assembler, with the D3DX include handler, defines and "file(line): error: text" messages.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "D3D9ByteCode.h"
#include "D3DXBuffer.h"
#include "d3dx9shader.h"
#include "mojoshader.h"
#include "windows.h"

namespace
{
struct IncludeContext
{
    ID3DXInclude* pkInclude = nullptr;
    std::string kFolder; // folder of the source file for "" includes without a handler
    bool bFileIncludes = false;
};

// The include context of the assembly running on this thread (the parser hands its callbacks no context of ours).
thread_local IncludeContext* t_pkInclude = nullptr;

// Include files: through the caller's handler, or for a source file without one, beside that file.
int IncludeOpen(MOJOSHADER_includeType eType, const char* pcName, const char* pcParent, const char** ppcData,
                unsigned int* puiBytes, MOJOSHADER_malloc, MOJOSHADER_free, void*)
{
    IncludeContext* pkContext = t_pkInclude;
    *ppcData = nullptr;
    *puiBytes = 0;
    if (!pkContext)
        return 0;
    if (pkContext->pkInclude)
    {
        LPCVOID pvData = nullptr;
        UINT uiBytes = 0;
        D3DXINCLUDE_TYPE eKind = eType == MOJOSHADER_INCLUDETYPE_SYSTEM ? D3DXINC_SYSTEM : D3DXINC_LOCAL;
        if (FAILED(pkContext->pkInclude->Open(eKind, pcName, pcParent, &pvData, &uiBytes)) || !pvData)
            return 0;
        // The parser owns what it is handed: copy, and give the handler its buffer back at once.
        // A final newline keeps the parser's lexer out of its endless loop on text that ends inside a quote.
        char* pcCopy = new char[uiBytes + 2];
        std::memcpy(pcCopy, pvData, uiBytes);
        pcCopy[uiBytes] = '\n';
        pcCopy[uiBytes + 1] = 0;
        pkContext->pkInclude->Close(pvData);
        *ppcData = pcCopy;
        *puiBytes = uiBytes + 1;
        return 1;
    }
    if (!pkContext->bFileIncludes)
        return 0;
    const std::string kPath = pkContext->kFolder + pcName;
    HANDLE hFile = CreateFileA(kPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
        return 0;
    DWORD uiSize = GetFileSize(hFile, nullptr), uiRead = 0;
    char* pcData = nullptr;
    if (uiSize != INVALID_FILE_SIZE && uiSize < (1u << 24))
    {
        pcData = new char[uiSize + 2];
        if (uiSize > 0 && (!ReadFile(hFile, pcData, uiSize, &uiRead, nullptr) || uiRead != uiSize))
        {
            delete[] pcData;
            pcData = nullptr;
        }
    }
    CloseHandle(hFile);
    if (!pcData)
        return 0;
    pcData[uiSize] = '\n'; // as for the handler's text above
    pcData[uiSize + 1] = 0;
    *ppcData = pcData;
    *puiBytes = uiSize + 1;
    return 1;
}

void IncludeClose(const char* pcData, MOJOSHADER_malloc, MOJOSHADER_free, void*)
{
    delete[] pcData;
}

// The assembler drops the usage of pixel-program input declarations ("dcl_texcoord2 v0" comes out as position 0),
// which shader model 3 needs to match varyings: the usages are taken from the source's declarations again.
void RestorePixelInputUsages(const std::string& kSource, std::vector<DWORD>& kCode)
{
    if (kCode.empty() || kCode[0] != D3DPS_VERSION(3, 0))
        return;
    static const char* const s_apcUsages[] = {"position", "blendweight", "blendindices", "normal",     "psize",
                                              "texcoord", "tangent",     "binormal",     "tessfactor", "positiont",
                                              "color",    "fog",         "depth",        "sample"};
    DWORD auiUsage[16];
    bool abKnown[16] = {};
    for (size_t st = kSource.find("dcl_"); st != std::string::npos; st = kSource.find("dcl_", st + 4))
    {
        size_t stName = st + 4, stEnd = stName;
        while (stEnd < kSource.size() && std::isalpha(static_cast<unsigned char>(kSource[stEnd])))
            ++stEnd;
        const std::string kName = kSource.substr(stName, stEnd - stName);
        unsigned uiIndex = 0, uiRegister = 0;
        int iRead = 0;
        if (std::sscanf(kSource.c_str() + stEnd, "%u%n", &uiIndex, &iRead) == 1)
            stEnd += static_cast<size_t>(iRead);
        else
            uiIndex = 0;
        if (std::sscanf(kSource.c_str() + stEnd, " v%u", &uiRegister) != 1 || uiRegister >= 16 || uiIndex >= 16)
            continue;
        for (DWORD ui = 0; ui < sizeof(s_apcUsages) / sizeof(s_apcUsages[0]); ++ui)
            if (kName == s_apcUsages[ui])
            {
                auiUsage[uiRegister] = 0x80000000u | ui | (uiIndex << 16);
                abKnown[uiRegister] = true;
            }
    }
    // Shader model 3 instructions carry their lengths; declarations are opcode 0x1F with a usage and a register.
    for (size_t st = 1; st < kCode.size();)
    {
        const DWORD uiToken = kCode[st];
        if (uiToken == 0x0000FFFF)
            break;
        const size_t stLength = (uiToken & 0xFFFF) == 0xFFFE ? (uiToken >> 16) & 0x7FFF : (uiToken >> 24) & 0xF;
        if ((uiToken & 0xFFFF) == 0x1F && stLength == 2 && st + 2 < kCode.size())
        {
            const DWORD uiRegister = kCode[st + 2];
            const DWORD uiType = ((uiRegister >> 28) & 7) | ((uiRegister >> 8) & 0x18);
            const DWORD uiNumber = uiRegister & 0x7FF;
            if (uiType == 1 && uiNumber < 16 && abKnown[uiNumber])
                kCode[st + 1] = auiUsage[uiNumber];
        }
        st += 1 + stLength;
    }
}

HRESULT Fail(const std::string& kText, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs)
{
    if (ppShader)
        *ppShader = nullptr;
    if (ppErrorMsgs)
        *ppErrorMsgs = detail::CreateD3DXTextBuffer(kText.c_str());
    return E_FAIL;
}

// Assembles kSource; kName names it in messages.
HRESULT Assemble(const char* pcSource, size_t stLength, const std::string& kName, const D3DXMACRO* pkDefines,
                 IncludeContext& kContext, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs)
{
    if (stLength >= (1u << 24))
        return Fail(kName + "(1): error: source too large", ppShader, ppErrorMsgs);
    std::vector<MOJOSHADER_preprocessorDefine> kDefines;
    for (const D3DXMACRO* pkM = pkDefines; pkM && pkM->Name; ++pkM)
        kDefines.push_back({pkM->Name, pkM->Definition ? pkM->Definition : ""});
    // The parser's lexer loops forever on text that ends inside a quote without a newline: every text ends in one
    // (which changes no line number).
    std::string kText(pcSource, stLength);
    kText += '\n';
    t_pkInclude = &kContext;
    const MOJOSHADER_parseData* pkData = MOJOSHADER_assemble(
        kName.c_str(), kText.c_str(), static_cast<unsigned>(kText.size()), nullptr, 0, nullptr, 0, kDefines.data(),
        static_cast<unsigned>(kDefines.size()), IncludeOpen, IncludeClose, nullptr, nullptr, nullptr);
    t_pkInclude = nullptr;
    if (!pkData)
        return E_OUTOFMEMORY;
    struct Free
    {
        const MOJOSHADER_parseData* p;
        ~Free() { MOJOSHADER_freeParseData(p); }
    } kFree{pkData};
    if (pkData->error_count > 0 || !pkData->output || pkData->output_len < 8 || pkData->output_len % 4 != 0)
    {
        std::string kErrors;
        for (int i = 0; i < pkData->error_count; ++i)
        {
            const MOJOSHADER_error& kE = pkData->errors[i];
            const int iLine = kE.error_position >= 0 ? kE.error_position : 1;
            kErrors += std::string(kE.filename ? kE.filename : kName.c_str()) + "(" + std::to_string(iLine) +
                       "): error: " + (kE.error ? kE.error : "invalid assembly") + "\n";
        }
        if (kErrors.empty())
            kErrors = kName + "(1): error: no shader code\n";
        return Fail(kErrors, ppShader, ppErrorMsgs);
    }
    std::vector<DWORD> kCode(static_cast<size_t>(pkData->output_len) / sizeof(DWORD));
    std::memcpy(kCode.data(), pkData->output, kCode.size() * sizeof(DWORD));
    RestorePixelInputUsages(std::string(pcSource, stLength), kCode);
    // What the assembler writes goes through the same checks as code read from a file.
    std::string kCheck;
    if (detail::D3D9ByteCodeBytes(kCode.data(), kCode.size() * sizeof(DWORD), &kCheck) != kCode.size() * sizeof(DWORD))
        return Fail(kName + "(1): error: the assembled code is not valid: " + kCheck + "\n", ppShader, ppErrorMsgs);
    if (ppErrorMsgs)
        *ppErrorMsgs = nullptr;
    if (ppShader)
    {
        *ppShader = nullptr;
        if (FAILED(D3DXCreateBuffer(static_cast<DWORD>(pkData->output_len), ppShader)))
            return E_OUTOFMEMORY;
        std::memcpy((*ppShader)->GetBufferPointer(), kCode.data(), kCode.size() * sizeof(DWORD));
    }
    return D3D_OK;
}
} // namespace

HRESULT WINAPI D3DXAssembleShader(LPCSTR pSrcData, UINT SrcDataLen, const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude,
                                  DWORD, LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs)
{
    if (!pSrcData || SrcDataLen == 0)
        return Fail("memory(1): error: no shader source\n", ppShader, ppErrorMsgs);
    IncludeContext kContext;
    kContext.pkInclude = pInclude;
    return Assemble(pSrcData, SrcDataLen, "memory", pDefines, kContext, ppShader, ppErrorMsgs);
}

HRESULT WINAPI D3DXAssembleShaderFromFileA(LPCSTR pSrcFile, const D3DXMACRO* pDefines, LPD3DXINCLUDE pInclude, DWORD,
                                           LPD3DXBUFFER* ppShader, LPD3DXBUFFER* ppErrorMsgs)
{
    if (!pSrcFile || !*pSrcFile)
        return D3DERR_INVALIDCALL;
    HANDLE hFile = CreateFileA(pSrcFile, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        Fail(std::string(pSrcFile) + "(1): error: cannot open the file\n", ppShader, ppErrorMsgs);
        return D3DXERR_INVALIDDATA;
    }
    DWORD uiSize = GetFileSize(hFile, nullptr), uiRead = 0;
    std::string kSource;
    bool bOk = uiSize != INVALID_FILE_SIZE && uiSize < (1u << 24);
    if (bOk)
    {
        kSource.resize(uiSize);
        bOk = uiSize == 0 || (ReadFile(hFile, kSource.data(), uiSize, &uiRead, nullptr) && uiRead == uiSize);
    }
    CloseHandle(hFile);
    if (!bOk || kSource.empty())
    {
        Fail(std::string(pSrcFile) + "(1): error: cannot read the file\n", ppShader, ppErrorMsgs);
        return D3DXERR_INVALIDDATA;
    }
    IncludeContext kContext;
    kContext.pkInclude = pInclude;
    std::string kFolder(pSrcFile);
    size_t stSlash = kFolder.find_last_of("/\\");
    kContext.kFolder = stSlash == std::string::npos ? std::string() : kFolder.substr(0, stSlash + 1);
    kContext.bFileIncludes = true;
    return Assemble(kSource.data(), kSource.size(), pSrcFile, pDefines, kContext, ppShader, ppErrorMsgs);
}
