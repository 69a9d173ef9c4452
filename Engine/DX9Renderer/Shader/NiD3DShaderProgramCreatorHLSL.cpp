/*
 * Turns HLSL source or already compiled shader code into vertex and pixel program objects for
 * Direct3D 9. The public methods pass their input to shared templates, chosen by program class and
 * D3D interface, so both kinds follow one path. Source goes through D3DX, the byte code is copied
 * into an engine buffer, a device shader is created from that copy, and the program is filled with
 * code, handle and constant table. Compiled code skips the compiler but must pass size and end
 * checks first. Because the program keeps its code, the device object can be made again later
 * without compiling.
 */
#include "NiD3DShaderProgramCreatorHLSL.h"

#include <cstring>
#include <string>
#include <type_traits>

#include <d3d9.h>
#include <d3dx9shader.h>

#include "D3D9Backend.h"
#include "NiD3DHLSLPixelShader.h"
#include "NiD3DHLSLVertexShader.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiD3DShaderTools.h"
#include "NiEngineAlloc.h"
#include "NiShaderRegistry.h"

namespace
{
namespace hlsl
{
// The error buffer's text, bounded by its size ("NONE REPORTED" without one); releases the buffer.
std::string ErrorText(ID3DXBuffer* pkErrors)
{
    // D3DX may fail without giving an error buffer, and then there is nothing to release.
    if (!pkErrors)
        return "NONE REPORTED";
    const char* pcText = static_cast<const char*>(pkErrors->GetBufferPointer());
    const size_t stSize = pkErrors->GetBufferSize();
    // The text ends at the first zero byte or at the buffer's size, whichever comes first, so a
    // message without a terminator is not read past its end. It is copied into the string before
    // the release below ends the use of pcText.
    std::string kText = pcText ? std::string(pcText, strnlen(pcText, stSize)) : std::string();
    pkErrors->Release();
    return kText.empty() ? std::string("NONE REPORTED") : kText;
}

// A copy of the bytes in an engine buffer (at least one byte), or null.
void* CopyCode(const void* pvCode, std::uint32_t uiSize)
{
    // A request for zero bytes still allocates one, so a null result means that the allocation
    // failed and not that the code was empty.
    void* pvCopy = NiEngineAlloc(uiSize ? uiSize : 1);
    if (pvCopy && uiSize)
        std::memcpy(pvCopy, pvCode, uiSize);
    return pvCopy;
}

// Compile-time switch between the two program kinds. CreateHandle needs it in an if constexpr,
// since CreateVertexShader does not accept a pixel shader handle and the unused branch would not
// compile.
template <class TProgram> constexpr bool IsVertex()
{
    return std::is_same_v<TProgram, NiD3DHLSLVertexShader>;
}

// Picks the compile profile: a non-empty target from the caller wins, otherwise D3DX names the
// highest profile of the current device, such as vs_3_0 or ps_3_0 on shader model 3 hardware.
// Without a device the answer is null. The pointer is the caller's own or one from D3DX, so it is
// not to be freed.
template <class TProgram> const char* DefaultTarget(const char* pcTarget)
{
    if (pcTarget && *pcTarget)
        return pcTarget;
    IDirect3DDevice9* pkDevice = NiD3DShaderTools::GetD3DDevice();
    if (!pkDevice)
        return nullptr;
    return IsVertex<TProgram>() ? D3DXGetVertexShaderProfile(pkDevice) : D3DXGetPixelShaderProfile(pkDevice);
}

// The device object for the code; reports a refusal with the program name.
template <class TProgram, class THandle>
bool CreateHandle(const void* pvCode, const char* pcProgramName, std::uint32_t uiErrorContext, THandle*& rpkHandle,
                  bool bReportCode)
{
    // Cleared first, so a failed call leaves the caller with null and not with an old handle.
    rpkHandle = nullptr;
    IDirect3DDevice9* pkDevice = NiD3DShaderTools::GetD3DDevice();
    // Starts as a failure, so a missing device or null code takes the same reporting path as a
    // refusal by the device, with 0x80004005 as the error shown.
    HRESULT hr = E_FAIL;
    if (pkDevice && pvCode)
    {
        if constexpr (IsVertex<TProgram>())
            hr = pkDevice->CreateVertexShader(static_cast<const DWORD*>(pvCode), &rpkHandle);
        else
            hr = pkDevice->CreatePixelShader(static_cast<const DWORD*>(pvCode), &rpkHandle);
    }
    if (SUCCEEDED(hr) && rpkHandle)
        return true;
    rpkHandle = nullptr;
    // The line with the HRESULT is optional: CompileProgram and RecreateProgram ask for it,
    // ProgramFromCompiled does not. The line with the program name below is reported in both
    // cases, and there a non-zero error context sets the recoverable flag.
    if (bReportCode)
        NiShaderRegistry::ReportError(1, false,
                                      IsVertex<TProgram>() ? "Failed to create vertex shader\nError 0x%08x\n"
                                                           : "Failed to create pixel shader\nError 0x%08x\n",
                                      static_cast<unsigned>(hr));
    NiShaderRegistry::ReportError(1, uiErrorContext != 0,
                                  IsVertex<TProgram>() ? "Failed CreateVertexShader call on %s\n"
                                                       : "Failed CreatePixelShader call on %s\n",
                                  pcProgramName ? pcProgramName : "");
    return false;
}

// Sets the fields of a created program in their order; vertex programs also get usage and software processing.
template <class TProgram, class THandle>
void FillProgram(TProgram* pkProgram, NiD3DShaderProgramCreator* pkCreator, const char* pcProgramName,
                 const char* pcFileName, void* pvCode, std::uint32_t uiCodeSize, THandle* pkHandle,
                 std::uint32_t uiUsage, bool bSoftwareVP, const char* pcEntryPoint, const char* pcTarget,
                 ID3DXConstantTable* pkTable)
{
    // The code buffer and the device handle pass to the program here, and the callers neither free
    // nor release them afterwards. The constant table differs: callers release their own reference
    // right after this call, so the program depends on a reference taken by SetConstantTable.
    pkProgram->SetName(pcProgramName);
    pkProgram->SetProgramFileName(pcFileName);
    pkProgram->SetCode(uiCodeSize, pvCode);
    pkProgram->SetCreator(pkCreator);
    pkProgram->SetShaderHandle(pkHandle);
    // Pixel programs drop both values, which is why the pixel methods can pass 0 and false for
    // them.
    if constexpr (IsVertex<TProgram>())
    {
        pkProgram->SetUsage(uiUsage);
        pkProgram->SetSoftwareVertexProcessing(bSoftwareVP);
    }
    pkProgram->SetEntryPoint(pcEntryPoint);
    pkProgram->SetShaderTarget(pcTarget);
    pkProgram->SetConstantTable(pkTable);
}

// Compiles a file (pcFileName set) or source in memory and makes the program.
template <class TProgram, class THandle>
TProgram* CompileProgram(NiD3DShaderProgramCreator* pkCreator, std::uint32_t uiFlags, const char* pcFileName,
                         const void* pvSource, std::uint32_t uiSourceSize, const char* pcProgramName,
                         const char* pcEntryPoint, const char* pcShaderTarget, std::uint32_t uiUsage, bool bSoftwareVP,
                         std::uint32_t uiErrorContext)
{
    // A non-zero error context turns the reports made in this function into recoverable ones.
    const bool bRecoverable = uiErrorContext != 0;
    const bool bFromFile = pvSource == nullptr && pcFileName != nullptr;
    // Null and empty names both become main. The resolved entry point and target, not the caller's
    // arguments, are what the program stores in the end.
    const char* pcEntry = (pcEntryPoint && *pcEntryPoint) ? pcEntryPoint : "main";
    const char* pcTarget = DefaultTarget<TProgram>(pcShaderTarget);

    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ID3DXConstantTable* pkTable = nullptr;
    HRESULT hr = E_FAIL;
    if (bFromFile || pcFileName)
    {
        if (!pcFileName || !*pcFileName)
        {
            NiShaderRegistry::ReportError(1, bRecoverable, "Invalid shader file name\n");
            return nullptr;
        }
        char acFullPath[NiD3DShaderProgramFactory::MAX_PATH_LENGTH];
        // The name is tried as given and then in the program directories. D3DX gets the full path,
        // while the reports and the program keep the name the caller used.
        if (!NiD3DShaderProgramFactory::ResolveProgramFile(pcFileName, acFullPath, sizeof(acFullPath)))
        {
            NiShaderRegistry::ReportError(1, bRecoverable, "Failed to find shader program file %s\n", pcFileName);
            return nullptr;
        }
        hr = D3DXCompileShaderFromFileA(acFullPath, nullptr, nullptr, pcEntry, pcTarget, uiFlags, &pkCode, &pkErrors,
                                        &pkTable);
        // A success code without a code buffer counts as a failure too, since the steps after the
        // compile read pkCode without another check.
        if (FAILED(hr) || !pkCode)
        {
            // ErrorText releases pkErrors, so the clean-up below must leave that buffer alone and
            // deals with just the code and the table.
            const std::string kError = ErrorText(pkErrors);
            NiShaderRegistry::ReportError(1, bRecoverable, "Failed to compile shader %s in file %s\nError: %s\n",
                                          pcEntry, pcFileName, kError.c_str());
            if (pkCode)
                pkCode->Release();
            if (pkTable)
                pkTable->Release();
            return nullptr;
        }
    }
    else
    {
        if (!pvSource || uiSourceSize == 0)
        {
            NiShaderRegistry::ReportError(1, bRecoverable, "Invalid shader buffer\n");
            return nullptr;
        }
        // The two null arguments stand for no macros and no include handler. Without a handler
        // D3DX resolves #include when it compiles a file but fails on it for source in memory, so
        // a buffer given here must be self-contained.
        hr = D3DXCompileShader(static_cast<const char*>(pvSource), uiSourceSize, nullptr, nullptr, pcEntry, pcTarget,
                               uiFlags, &pkCode, &pkErrors, &pkTable);
        if (FAILED(hr) || !pkCode)
        {
            // As in the file branch, this call uses up pkErrors.
            const std::string kError = ErrorText(pkErrors);
            NiShaderRegistry::ReportError(1, bRecoverable, "Failed to assemble shader %s from memory\nError: %s\n",
                                          pcEntry, kError.c_str());
            if (pkCode)
                pkCode->Release();
            if (pkTable)
                pkTable->Release();
            return nullptr;
        }
    }
    // A successful compile can still return an error buffer, for example with warnings. It is
    // dropped unread.
    if (pkErrors)
        pkErrors->Release();

    // Size and bytes both come from the D3DX buffer, so they must be taken before it is released.
    // From here on the engine's copy is used, and it is this copy that the program keeps.
    const std::uint32_t uiCodeSize = static_cast<std::uint32_t>(pkCode->GetBufferSize());
    void* pvCode = CopyCode(pkCode->GetBufferPointer(), uiCodeSize);
    pkCode->Release();

    THandle* pkHandle = nullptr;
    // A failed copy skips the device call and ends in null without a report, while a refused
    // shader has been reported by CreateHandle. In both cases the table is given back here, since
    // no program holds it yet.
    if (!pvCode || !CreateHandle<TProgram>(pvCode, pcProgramName, uiErrorContext, pkHandle, true))
    {
        NiEngineFree(pvCode);
        if (pkTable)
            pkTable->Release();
        return nullptr;
    }
    // The program object is made after the last step that can return null, so the error paths
    // above have no half-filled program to undo.
    TProgram* pkProgram = new TProgram(NiD3DShaderTools::GetRenderer());
    FillProgram(pkProgram, pkCreator, pcProgramName, bFromFile ? pcFileName : nullptr, pvCode, uiCodeSize, pkHandle,
                uiUsage, bSoftwareVP, pcEntry, pcTarget, pkTable);
    if (pkTable)
        pkTable->Release();
    return pkProgram;
}

// Compiled code may come from a cache file. The constant-table and device calls take no size and read up to the
// code's end, so the end must be found inside the buffer first.
bool CodeEndsInsideItsBuffer(const DWORD* pdwCode, std::uint32_t uiCodeSize)
{
    // Two DWORDs, 8 bytes, are the least that can hold a version token and an end token. A size of
    // 4 is refused before the scan.
    if (uiCodeSize < 2 * sizeof(DWORD))
        return false;
    // A length of 0 is taken to mean that no end was found within uiCodeSize bytes.
    return D3D9ShaderCodeLength(pdwCode, uiCodeSize) != 0;
}

// Makes a program from byte code compiled earlier, without running the compiler. Unlike
// CompileProgram it insists on a readable constant table, and its refusals before the device call
// report nothing, so a caller with a stale or damaged cache entry gets a quiet null and can turn
// to the source.
template <class TProgram, class THandle>
TProgram* ProgramFromCompiled(NiD3DShaderProgramCreator* pkCreator, ID3DXBuffer* pkCode, std::uint32_t uiCodeSize,
                              const char* pcProgramName, const char* pcEntryPoint, const char* pcShaderTarget,
                              std::uint32_t uiUsage, bool bSoftwareVP, std::uint32_t uiErrorContext)
{
    // The code may be shorter than its buffer but not longer: 400 bytes of a 512-byte buffer pass,
    // 516 are refused, because the scan and the copy below read up to uiCodeSize bytes.
    if (!pkCode || uiCodeSize == 0 || uiCodeSize > pkCode->GetBufferSize())
        return nullptr;
    const DWORD* pdwCode = static_cast<const DWORD*>(pkCode->GetBufferPointer());
    if (!CodeEndsInsideItsBuffer(pdwCode, uiCodeSize))
        return nullptr;
    ID3DXConstantTable* pkTable = nullptr;
    if (FAILED(D3DXGetShaderConstantTable(pdwCode, &pkTable)) || !pkTable)
        return nullptr;
    // Nothing is compiled here, so entry point and target serve as a record in the program, with
    // the same defaults that a compile would use.
    const char* pcEntry = (pcEntryPoint && *pcEntryPoint) ? pcEntryPoint : "main";
    const char* pcTarget = DefaultTarget<TProgram>(pcShaderTarget);
    THandle* pkHandle = nullptr;
    void* pvCode = CopyCode(pdwCode, uiCodeSize);
    // The final false leaves the HRESULT out of the report if the device refuses the code; the
    // program name is still reported.
    if (!pvCode || !CreateHandle<TProgram>(pvCode, pcProgramName, uiErrorContext, pkHandle, false))
    {
        NiEngineFree(pvCode);
        pkTable->Release();
        return nullptr;
    }
    TProgram* pkProgram = new TProgram(NiD3DShaderTools::GetRenderer());
    // The null is the file name: code from a buffer has none to record.
    FillProgram(pkProgram, pkCreator, pcProgramName, nullptr, pvCode, uiCodeSize, pkHandle, uiUsage, bSoftwareVP,
                pcEntry, pcTarget, pkTable);
    pkTable->Release();
    return pkProgram;
}

// Makes the device object again from the byte code that the program has kept. A program that does
// not cast to the HLSL class, or that holds no code, is refused.
template <class TProgram, class TBase, class THandle> bool RecreateProgram(TBase* pkBase)
{
    TProgram* pkProgram = NiCastTo<TProgram>(pkBase);
    if (!pkProgram || !pkProgram->GetCode())
        return false;
    THandle* pkHandle = nullptr;
    // The error context of 0 makes a refusal a report that is not recoverable. The new handle is
    // held in a local until it exists, so a refusal leaves the program's handle and table as they
    // were.
    if (!CreateHandle<TProgram>(pkProgram->GetCode(), pkProgram->GetName(), 0, pkHandle, true))
        return false;
    pkProgram->SetShaderHandle(pkHandle);
    ID3DXConstantTable* pkTable = nullptr;
    // The table is optional here: if it cannot be read, the program keeps the one it had, and the
    // answer is still true because the device object is in place.
    if (SUCCEEDED(D3DXGetShaderConstantTable(static_cast<const DWORD*>(pkProgram->GetCode()), &pkTable)) && pkTable)
    {
        pkProgram->SetConstantTable(pkTable);
        pkTable->Release();
    }
    return true;
}
} // namespace hlsl
} // namespace

NiD3DShaderProgramCreatorHLSL::~NiD3DShaderProgramCreatorHLSL() = default;

// The vertex declaration has no name because neither the compile nor the device call takes one.
// The creator flags go to D3DX unchanged as its compile flags.
NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromFile(
    const char* pcFileName, const char* pcProgramName, const char* pcEntryPoint, const char* pcShaderTarget,
    IDirect3DVertexDeclaration9*, std::uint32_t uiUsage, bool bSoftwareVP, std::uint32_t uiErrorContext)
{
    // Must come before CompileProgram: a null name with a null source would take the memory branch
    // there and be reported as an invalid buffer instead of an invalid file name.
    if (!pcFileName || !*pcFileName)
    {
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Invalid shader file name\n");
        return nullptr;
    }
    return hlsl::CompileProgram<NiD3DHLSLVertexShader, IDirect3DVertexShader9>(
        this, m_uiCreatorFlags, pcFileName, nullptr, 0, pcProgramName, pcEntryPoint, pcShaderTarget, uiUsage,
        bSoftwareVP, uiErrorContext);
}

// D3DX reads the source during this call and the program keeps just the compiled code, so the
// caller may free the buffer afterwards.
NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromBuffer(
    const void* pvBuffer, std::uint32_t uiSize, const char* pcProgramName, const char* pcEntryPoint,
    const char* pcShaderTarget, IDirect3DVertexDeclaration9*, std::uint32_t uiUsage, bool bSoftwareVP,
    std::uint32_t uiErrorContext)
{
    if (!pvBuffer || uiSize == 0)
    {
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Invalid shader buffer\n");
        return nullptr;
    }
    return hlsl::CompileProgram<NiD3DHLSLVertexShader, IDirect3DVertexShader9>(
        this, m_uiCreatorFlags, nullptr, pvBuffer, uiSize, pcProgramName, pcEntryPoint, pcShaderTarget, uiUsage,
        bSoftwareVP, uiErrorContext);
}

// The template arguments choose the pixel class and interface, and with them the pixel profile and
// CreatePixelShader.
NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromFile(const char* pcFileName,
                                                                           const char* pcProgramName,
                                                                           const char* pcEntryPoint,
                                                                           const char* pcShaderTarget,
                                                                           std::uint32_t uiErrorContext)
{
    if (!pcFileName || !*pcFileName)
    {
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Invalid shader file name\n");
        return nullptr;
    }
    return hlsl::CompileProgram<NiD3DHLSLPixelShader, IDirect3DPixelShader9>(this, m_uiCreatorFlags, pcFileName,
                                                                             nullptr, 0, pcProgramName, pcEntryPoint,
                                                                             pcShaderTarget, 0, false, uiErrorContext);
}

// The source is passed with its length in bytes, so it needs no terminating zero.
NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromBuffer(const void* pvBuffer, std::uint32_t uiSize,
                                                                             const char* pcProgramName,
                                                                             const char* pcEntryPoint,
                                                                             const char* pcShaderTarget,
                                                                             std::uint32_t uiErrorContext)
{
    if (!pvBuffer || uiSize == 0)
    {
        NiShaderRegistry::ReportError(1, uiErrorContext != 0, "Invalid shader buffer\n");
        return nullptr;
    }
    return hlsl::CompileProgram<NiD3DHLSLPixelShader, IDirect3DPixelShader9>(this, m_uiCreatorFlags, nullptr, pvBuffer,
                                                                             uiSize, pcProgramName, pcEntryPoint,
                                                                             pcShaderTarget, 0, false, uiErrorContext);
}

// The checks for a null buffer and a bad size are in ProgramFromCompiled, which answers them with
// null and without the report that the source methods make.
NiD3DVertexShader* NiD3DShaderProgramCreatorHLSL::CreateVertexShaderFromCompiled(
    ID3DXBuffer* pkCode, std::uint32_t uiCodeSize, const char* pcProgramName, const char* pcEntryPoint,
    const char* pcShaderTarget, IDirect3DVertexDeclaration9*, std::uint32_t uiUsage, bool bSoftwareVP,
    std::uint32_t uiErrorContext)
{
    return hlsl::ProgramFromCompiled<NiD3DHLSLVertexShader, IDirect3DVertexShader9>(
        this, pkCode, uiCodeSize, pcProgramName, pcEntryPoint, pcShaderTarget, uiUsage, bSoftwareVP, uiErrorContext);
}

// Follows the same checks as the vertex version; the 0 and false fill parameters that FillProgram
// ignores for pixel programs.
NiD3DPixelShader* NiD3DShaderProgramCreatorHLSL::CreatePixelShaderFromCompiled(
    ID3DXBuffer* pkCode, std::uint32_t uiCodeSize, const char* pcProgramName, const char* pcEntryPoint,
    const char* pcShaderTarget, std::uint32_t uiErrorContext)
{
    return hlsl::ProgramFromCompiled<NiD3DHLSLPixelShader, IDirect3DPixelShader9>(
        this, pkCode, uiCodeSize, pcProgramName, pcEntryPoint, pcShaderTarget, 0, false, uiErrorContext);
}

// The program factory calls this through the creator stored in the program, and does so when the
// program has no device handle. Called directly, it makes a new handle even if one is present.
bool NiD3DShaderProgramCreatorHLSL::RecreateVertexShader(NiD3DVertexShader* pkProgram)
{
    return hlsl::RecreateProgram<NiD3DHLSLVertexShader, NiD3DVertexShader, IDirect3DVertexShader9>(pkProgram);
}

bool NiD3DShaderProgramCreatorHLSL::RecreatePixelShader(NiD3DPixelShader* pkProgram)
{
    return hlsl::RecreateProgram<NiD3DHLSLPixelShader, NiD3DPixelShader, IDirect3DPixelShader9>(pkProgram);
}

// The outputs are cleared before the refusal, so a caller that looks at them finds no code and a
// size of 0.
bool NiD3DShaderProgramCreatorHLSL::LoadProgramFile(const char*, void*& pvCode, std::uint32_t& uiCodeSize,
                                                    void*& pvExtra, std::uint32_t& uiExtra, std::uint32_t)
{
    pvCode = pvExtra = nullptr;
    uiCodeSize = uiExtra = 0;
    return false;
}

bool NiD3DShaderProgramCreatorHLSL::LoadProgramBuffer(const void*, std::uint32_t, void*& pvCode,
                                                      std::uint32_t& uiCodeSize, void*& pvExtra, std::uint32_t& uiExtra,
                                                      std::uint32_t)
{
    pvCode = pvExtra = nullptr;
    uiCodeSize = uiExtra = 0;
    return false;
}
