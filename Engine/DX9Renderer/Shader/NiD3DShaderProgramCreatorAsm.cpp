/*
 * Assembles shader source text, from a file or from memory, into byte code with D3DX. Both loaders
 * clear their outputs and run the assembler; on success TakeCode moves the result into an engine
 * buffer, otherwise ErrorText supplies the message for the error report. The base creator calls
 * these loaders and builds the device object from the code.
 */
#include "NiD3DShaderProgramCreatorAsm.h"

#include <cstring>
#include <string>

#include <d3dx9shader.h>

#include "NiEngineAlloc.h"
#include "NiShaderRegistry.h"

namespace
{
// The assembled code in an engine buffer; releases the D3DX buffers.
bool TakeCode(ID3DXBuffer* pkCode, void*& pvCode, std::uint32_t& uiCodeSize)
{
    const std::uint32_t uiSize = static_cast<std::uint32_t>(pkCode->GetBufferSize());
    // At least one byte is requested, so a null result means a failed allocation and not empty
    // code.
    pvCode = NiEngineAlloc(uiSize ? uiSize : 1);
    if (pvCode)
    {
        // The copy is needed because the program later frees its code with NiEngineFree, while a
        // D3DX buffer can only be released through its own interface.
        std::memcpy(pvCode, pkCode->GetBufferPointer(), uiSize);
        uiCodeSize = uiSize;
    }
    pkCode->Release();
    return pvCode != nullptr;
}

// The error buffer's text, bounded by the buffer's size; empty without one.
std::string ErrorText(ID3DXBuffer* pkErrors)
{
    if (!pkErrors)
        return std::string();
    const char* pcText = static_cast<const char*>(pkErrors->GetBufferPointer());
    const size_t stSize = pkErrors->GetBufferSize();
    // The text is copied before the release below, which may destroy the memory it points to.
    std::string kText = pcText ? std::string(pcText, strnlen(pcText, stSize)) : std::string();
    pkErrors->Release();
    return kText;
}
} // namespace

NiD3DShaderProgramCreatorAsm::~NiD3DShaderProgramCreatorAsm() = default;

bool NiD3DShaderProgramCreatorAsm::LoadProgramFile(const char* pcFileName, void*& pvCode, std::uint32_t& uiCodeSize,
                                                   void*& pvExtra, std::uint32_t& uiExtra, std::uint32_t uiErrorContext)
{
    // Cleared before the first return, so a failed load leaves no stale pointer or size.
    pvCode = pvExtra = nullptr;
    uiCodeSize = uiExtra = 0;
    char acFullPath[MAX_PATH_LENGTH];
    if (!FindProgramFile(pcFileName, acFullPath, uiErrorContext))
        return false;

    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    // Only the two lowest creator flags reach the assembler: flags of 0x6 pass on 0x2.
    const HRESULT hr =
        D3DXAssembleShaderFromFileA(acFullPath, nullptr, nullptr, m_uiCreatorFlags & 0x3, &pkCode, &pkErrors);
    if (SUCCEEDED(hr) && pkCode)
    {
        // A successful assembly can still return a message buffer, for instance with warnings; it
        // is released unread.
        if (pkErrors)
            pkErrors->Release();
        return TakeCode(pkCode, pvCode, uiCodeSize);
    }
    if (pkCode)
        pkCode->Release();
    // Noted before ErrorText releases the buffer, and kept apart from the text so that an empty
    // message still differs from no buffer at all.
    const bool bHasErrors = pkErrors != nullptr;
    const std::string kErrors = ErrorText(pkErrors);
    if (bHasErrors)
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Failed to assemble shader %s\nError: %s\n", pcFileName,
                                      kErrors.c_str());
    else
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Failed to assemble shader %s\nError: NONE REPORTED\n",
                                      pcFileName);
    return false;
}

bool NiD3DShaderProgramCreatorAsm::LoadProgramBuffer(const void* pvBuffer, std::uint32_t uiSize, void*& pvCode,
                                                     std::uint32_t& uiCodeSize, void*& pvExtra, std::uint32_t& uiExtra,
                                                     std::uint32_t uiErrorContext)
{
    pvCode = pvExtra = nullptr;
    uiCodeSize = uiExtra = 0;
    if (!pvBuffer || uiSize == 0)
    {
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Invalid shader buffer\n");
        return false;
    }
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    // The length is passed explicitly, so the source text needs no terminating zero.
    const HRESULT hr = D3DXAssembleShader(static_cast<const char*>(pvBuffer), uiSize, nullptr, nullptr,
                                          m_uiCreatorFlags & 0x3, &pkCode, &pkErrors);
    if (SUCCEEDED(hr) && pkCode)
    {
        if (pkErrors)
            pkErrors->Release();
        return TakeCode(pkCode, pvCode, uiCodeSize);
    }
    if (pkCode)
        pkCode->Release();
    const bool bHasErrors = pkErrors != nullptr;
    const std::string kErrors = ErrorText(pkErrors);
    if (bHasErrors)
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Failed to assemble shader from memory\nError: %s\n",
                                      kErrors.c_str());
    else
        NiShaderRegistry::ReportError(1, uiErrorContext != 0,
                                      "Failed to assemble shader from memory\nError: NONE REPORTED\n");
    return false;
}
