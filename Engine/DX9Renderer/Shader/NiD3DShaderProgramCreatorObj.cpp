/*
 * Supplies shader byte code that is already compiled, from a file or from memory, without changing
 * it. Both loaders clear their outputs first, then hand the caller a new engine buffer and its
 * size on success. The extra data outputs stay null and 0, because this format brings none.
 */
#include "NiD3DShaderProgramCreatorObj.h"

#include <cstring>

#include <winbase.h>

#include "NiEngineAlloc.h"
#include "NiShaderRegistry.h"

NiD3DShaderProgramCreatorObj::~NiD3DShaderProgramCreatorObj() = default;

bool NiD3DShaderProgramCreatorObj::LoadProgramFile(const char* pcFileName, void*& pvCode, std::uint32_t& uiCodeSize,
                                                   void*& pvExtra, std::uint32_t& uiExtra, std::uint32_t uiErrorContext)
{
    // Cleared before the first check, so the failure exits below leave null and 0 behind.
    pvCode = pvExtra = nullptr;
    uiCodeSize = uiExtra = 0;
    char acFullPath[MAX_PATH_LENGTH];
    if (!FindProgramFile(pcFileName, acFullPath, uiErrorContext))
        return false;

    HANDLE hFile =
        CreateFileA(acFullPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE)
    {
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Invalid shader file %s\n", acFullPath);
        return false;
    }
    DWORD uiHigh = 0;
    const DWORD uiSize = GetFileSize(hFile, &uiHigh);
    // A non-zero high part means a file of 4 GB or more, whose low part alone could look small.
    // The limit is 16,777,216 bytes, and a file of exactly that size passes.
    if (uiSize == INVALID_FILE_SIZE || uiHigh != 0 || uiSize > MAX_FILE_SIZE)
    {
        CloseHandle(hFile);
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Invalid shader file %s\n", acFullPath);
        return false;
    }
    // The four extra bytes are for the zeros written below: a 100-byte file gets 104 bytes.
    std::uint8_t* pucBuffer = static_cast<std::uint8_t*>(NiEngineAlloc(std::size_t(uiSize) + 4));
    if (!pucBuffer)
    {
        CloseHandle(hFile);
        return false;
    }
    DWORD uiRead = 0;
    // An empty file skips the read and succeeds with a code size of 0. For other files a short
    // read counts as a failure.
    const BOOL bRead = uiSize == 0 || ReadFile(hFile, pucBuffer, uiSize, &uiRead, nullptr);
    CloseHandle(hFile);
    if (!bRead || (uiSize != 0 && uiRead != uiSize))
    {
        NiEngineFree(pucBuffer);
        return false;
    }
    // The padding is not counted in uiCodeSize, which stays the file's own size.
    std::memset(pucBuffer + uiSize, 0, 4);
    pvCode = pucBuffer;
    uiCodeSize = uiSize;
    return true;
}

bool NiD3DShaderProgramCreatorObj::LoadProgramBuffer(const void* pvBuffer, std::uint32_t uiSize, void*& pvCode,
                                                     std::uint32_t& uiCodeSize, void*& pvExtra, std::uint32_t& uiExtra,
                                                     std::uint32_t uiErrorContext)
{
    pvCode = pvExtra = nullptr;
    uiCodeSize = uiExtra = 0;
    // An empty buffer is refused here, unlike an empty file above.
    if (!pvBuffer || uiSize == 0)
    {
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Invalid shader buffer\n");
        return false;
    }
    // An exact copy without padding, so the caller's buffer is not needed after the call.
    void* pvCopy = NiEngineAlloc(uiSize);
    if (!pvCopy)
        return false;
    std::memcpy(pvCopy, pvBuffer, uiSize);
    pvCode = pvCopy;
    uiCodeSize = uiSize;
    return true;
}
