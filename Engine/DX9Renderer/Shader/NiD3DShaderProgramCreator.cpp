/*
 * Turns byte code into vertex and pixel programs on the device. Each creation method makes an
 * empty program for the bound renderer, lets the derived creator's loader fill a new code buffer,
 * and hands both to FinishProgram. That step creates the device object and, on success, gives the
 * program its code, names, creator and handle; on failure it destroys program and code. The
 * recreate methods skip loading and build a new device object from the code the program kept.
 */
#include "NiD3DShaderProgramCreator.h"

#include <cstring>
#include <type_traits>

#include <d3d9.h>
#include <winbase.h>

#include "NiD3DPixelShader.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiD3DShaderTools.h"
#include "NiD3DVertexShader.h"
#include "NiEngineAlloc.h"
#include "NiShaderRegistry.h"
#include "NiStrCopyN.h"

namespace
{
// The device's answer for new byte code; reports a failure without context.
template <class TProgram, class THandle> bool CreateDeviceObject(const void* pvCode, THandle*& rpkHandle)
{
    // Cleared first so that the early return for a missing device or missing code also leaves the
    // caller with a null handle. That return reports nothing itself.
    rpkHandle = nullptr;
    IDirect3DDevice9* pkDevice = NiD3DShaderTools::GetD3DDevice();
    if (!pkDevice || !pvCode)
        return false;
    HRESULT hr;
    // The choice must be made at compile time: the handle has a different interface type in each
    // instantiation, so the other branch would not compile.
    if constexpr (std::is_same_v<TProgram, NiD3DVertexShader>)
        hr = pkDevice->CreateVertexShader(static_cast<const DWORD*>(pvCode), &rpkHandle);
    else
        hr = pkDevice->CreatePixelShader(static_cast<const DWORD*>(pvCode), &rpkHandle);
    if (FAILED(hr))
    {
        rpkHandle = nullptr;
        // This message carries the device's error code but no program name. During creation
        // FinishProgram adds a second one with the name; during recreation this is the only
        // report.
        if constexpr (std::is_same_v<TProgram, NiD3DVertexShader>)
            NiShaderRegistry::ReportError(1, false, "Failed to create vertex shader\nError 0x%08x\n",
                                          static_cast<unsigned>(hr));
        else
            NiShaderRegistry::ReportError(1, false, "Failed to create pixel shader\nError 0x%08x\n",
                                          static_cast<unsigned>(hr));
        return false;
    }
    return rpkHandle != nullptr;
}
} // namespace

NiD3DShaderProgramCreator::~NiD3DShaderProgramCreator() = default;

bool NiD3DShaderProgramCreator::FindProgramFile(const char* pcFileName, char* pcFullPath, std::uint32_t uiErrorContext)
{
    if (!pcFileName || pcFileName[0] == '\0')
    {
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Invalid shader file name\n");
        return false;
    }
    // The output pointer carries no size, so the caller's buffer must hold at least
    // MAX_PATH_LENGTH (260) characters.
    if (!NiD3DShaderProgramFactory::ResolveProgramFile(pcFileName, pcFullPath, MAX_PATH_LENGTH))
    {
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Failed to find shader program file %s\n", pcFileName);
        return false;
    }
    return true;
}

namespace
{
// Shared tail of every creation: the device object from the loaded code, then the program's fields. Deletes the
// program and the code on failure.
template <class TProgram, class THandle>
TProgram* FinishProgram(TProgram* pkProgram, NiD3DShaderProgramCreator* pkCreator, void* pvCode,
                        std::uint32_t uiCodeSize, const char* pcProgramName, const char* pcFileName,
                        std::uint32_t uiErrorContext)
{
    THandle* pkHandle = nullptr;
    if (!CreateDeviceObject<TProgram>(pvCode, pkHandle))
    {
        if constexpr (std::is_same_v<TProgram, NiD3DVertexShader>)
            NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Failed CreateVertexShader call on %s\n",
                                          pcProgramName ? pcProgramName : "");
        else
            NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Failed CreatePixelShader call on %s\n",
                                          pcProgramName ? pcProgramName : "");
        // The program does not own the code until SetCode below, so deleting the program would not
        // free it and both must be released here.
        NiEngineFree(pvCode);
        delete pkProgram;
        return nullptr;
    }
    pkProgram->SetName(pcProgramName);
    pkProgram->SetProgramFileName(pcFileName);
    // Ownership of the buffer passes to the program, whose destructor frees it with NiEngineFree.
    // The loader must therefore have allocated it from the engine.
    pkProgram->SetCode(uiCodeSize, pvCode);
    pkProgram->SetCreator(pkCreator);
    pkProgram->SetShaderHandle(pkHandle);
    return pkProgram;
}
} // namespace

NiD3DVertexShader* NiD3DShaderProgramCreator::CreateVertexShaderFromFile(
    const char* pcFileName, const char* pcProgramName, const char*, const char*,
    IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage, bool bSoftwareVP, std::uint32_t uiErrorContext)
{
    NiD3DVertexShader* pkProgram = new NiD3DVertexShader(NiD3DShaderTools::GetRenderer());
    void* pvCode = nullptr;
    std::uint32_t uiCodeSize = 0;
    // The loader's signature asks for these two outputs; nothing in this method reads them.
    void* pvExtra = nullptr;
    std::uint32_t uiExtra = 0;
    if (!LoadProgramFile(pcFileName, pvCode, uiCodeSize, pvExtra, uiExtra, uiErrorContext))
    {
        // Only the program is deleted here, so a loader that answers false must not leave a code
        // buffer behind.
        delete pkProgram;
        return nullptr;
    }
    // The result has to replace the pointer: on failure FinishProgram has already deleted the
    // program, and the old value would dangle.
    pkProgram = FinishProgram<NiD3DVertexShader, IDirect3DVertexShader9>(pkProgram, this, pvCode, uiCodeSize,
                                                                         pcProgramName, pcFileName, uiErrorContext);
    if (pkProgram)
    {
        // Settings that only vertex programs have, applied after the shared step and only to a
        // program that survived it.
        pkProgram->SetUsage(uiUsage);
        pkProgram->SetVertexDeclaration(pkDeclaration);
        pkProgram->SetSoftwareVertexProcessing(bSoftwareVP);
    }
    return pkProgram;
}

NiD3DVertexShader* NiD3DShaderProgramCreator::CreateVertexShaderFromBuffer(
    const void* pvBuffer, std::uint32_t uiSize, const char* pcProgramName, const char*, const char*,
    IDirect3DVertexDeclaration9* pkDeclaration, std::uint32_t uiUsage, bool bSoftwareVP, std::uint32_t uiErrorContext)
{
    NiD3DVertexShader* pkProgram = new NiD3DVertexShader(NiD3DShaderTools::GetRenderer());
    void* pvCode = nullptr;
    std::uint32_t uiCodeSize = 0;
    void* pvExtra = nullptr;
    std::uint32_t uiExtra = 0;
    // The source buffer is only read and stays with the caller; the program keeps the separate
    // code buffer that the loader makes.
    if (!LoadProgramBuffer(pvBuffer, uiSize, pvCode, uiCodeSize, pvExtra, uiExtra, uiErrorContext))
    {
        delete pkProgram;
        return nullptr;
    }
    // Code from memory has no file, so null is passed and the program's file name stays clear.
    pkProgram = FinishProgram<NiD3DVertexShader, IDirect3DVertexShader9>(pkProgram, this, pvCode, uiCodeSize,
                                                                         pcProgramName, nullptr, uiErrorContext);
    if (pkProgram)
    {
        pkProgram->SetUsage(uiUsage);
        pkProgram->SetVertexDeclaration(pkDeclaration);
        pkProgram->SetSoftwareVertexProcessing(bSoftwareVP);
    }
    return pkProgram;
}

NiD3DPixelShader* NiD3DShaderProgramCreator::CreatePixelShaderFromFile(const char* pcFileName,
                                                                       const char* pcProgramName, const char*,
                                                                       const char*, std::uint32_t uiErrorContext)
{
    NiD3DPixelShader* pkProgram = new NiD3DPixelShader(NiD3DShaderTools::GetRenderer());
    void* pvCode = nullptr;
    std::uint32_t uiCodeSize = 0;
    void* pvExtra = nullptr;
    std::uint32_t uiExtra = 0;
    if (!LoadProgramFile(pcFileName, pvCode, uiCodeSize, pvExtra, uiExtra, uiErrorContext))
    {
        delete pkProgram;
        return nullptr;
    }
    // Pixel programs need no further settings, so the shared step's result, null included, goes
    // straight back.
    return FinishProgram<NiD3DPixelShader, IDirect3DPixelShader9>(pkProgram, this, pvCode, uiCodeSize, pcProgramName,
                                                                  pcFileName, uiErrorContext);
}

NiD3DPixelShader* NiD3DShaderProgramCreator::CreatePixelShaderFromBuffer(const void* pvBuffer, std::uint32_t uiSize,
                                                                         const char* pcProgramName, const char*,
                                                                         const char*, std::uint32_t uiErrorContext)
{
    NiD3DPixelShader* pkProgram = new NiD3DPixelShader(NiD3DShaderTools::GetRenderer());
    void* pvCode = nullptr;
    std::uint32_t uiCodeSize = 0;
    void* pvExtra = nullptr;
    std::uint32_t uiExtra = 0;
    if (!LoadProgramBuffer(pvBuffer, uiSize, pvCode, uiCodeSize, pvExtra, uiExtra, uiErrorContext))
    {
        delete pkProgram;
        return nullptr;
    }
    // As with vertex programs from memory, the file name is null. The code buffer belongs to
    // FinishProgram from this call on, whether it succeeds or fails.
    return FinishProgram<NiD3DPixelShader, IDirect3DPixelShader9>(pkProgram, this, pvCode, uiCodeSize, pcProgramName,
                                                                  nullptr, uiErrorContext);
}

bool NiD3DShaderProgramCreator::RecreateVertexShader(NiD3DVertexShader* pkProgram)
{
    if (!pkProgram || !pkProgram->GetCode())
        return false;
    IDirect3DVertexShader9* pkHandle = nullptr;
    // The new object is made before the program is touched, so a refusal by the device leaves the
    // program's present handle and code as they were.
    if (!CreateDeviceObject<NiD3DVertexShader>(pkProgram->GetCode(), pkHandle))
        return false;
    pkProgram->SetShaderHandle(pkHandle);
    return true;
}

bool NiD3DShaderProgramCreator::RecreatePixelShader(NiD3DPixelShader* pkProgram)
{
    // The kept code is the only source for recreation; neither the program file nor the loader is
    // consulted again.
    if (!pkProgram || !pkProgram->GetCode())
        return false;
    IDirect3DPixelShader9* pkHandle = nullptr;
    if (!CreateDeviceObject<NiD3DPixelShader>(pkProgram->GetCode(), pkHandle))
        return false;
    // Reached only with a valid new handle; the code stays with the program, so this can be
    // repeated after a later reset.
    pkProgram->SetShaderHandle(pkHandle);
    return true;
}
