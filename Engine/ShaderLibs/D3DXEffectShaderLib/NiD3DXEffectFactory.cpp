/*
 * Loads D3DX effects by path and keeps the resulting file objects in a map for reuse.
 * LoadEffectFile looks in the map first; on a miss CompileEffect checks the extension, finds the
 * file, compiles it and hands the effect to a file object, which parses it. Instance, renderer and
 * device are shared static state. A change of device drops the effects of the mapped files, and a
 * later LoadEffectFile call for such a path compiles into the same object again. Loss and reset
 * notices reach only effects bound to a device.
 */
#include "NiD3DXEffectFactory.h"

#include "NiD3DXEffectFile.h"
#include "NiDX9Renderer.h"
#include "NiEngineFile.h"
#include "NiShaderRegistry.h"

#include <win32crt.h>

#include <cstring>
#include <vector>

NiD3DXEffectFactory* NiD3DXEffectFactory::ms_pkInstance = nullptr;
NiDX9Renderer* NiD3DXEffectFactory::ms_pkRenderer = nullptr;
IDirect3DDevice9* NiD3DXEffectFactory::ms_pkDevice = nullptr;

NiD3DXEffectFactory::NiD3DXEffectFactory()
{
    // The array starts zeroed and has three entries, so the one after the last macro stays a null
    // pair, which D3DX needs as the end mark.
    m_akMacros[0] = {"_DX9", "1\n"};
    if (FallbacksEnabled())
        m_akMacros[1] = {"KORVINTH_USE_D3DX_FALLBACKS", "1\n"};
}

NiD3DXEffectFactory::~NiD3DXEffectFactory()
{
    // The map owns no file, so the objects stay alive here and only lose their effects.
    for (const auto& [kPath, pkFile] : m_kFiles)
        pkFile->ReleaseEffect();
    m_kFiles.clear();
}

NiD3DXEffectFactory* NiD3DXEffectFactory::GetInstance(bool bCreate)
{
    if (!ms_pkInstance && bCreate)
        ms_pkInstance = new NiD3DXEffectFactory;
    return ms_pkInstance;
}

NiD3DXEffectFile* NiD3DXEffectFactory::FindFile(const char* pcPath) const
{
    // A null path must not reach the map, since building its std::string key from null is
    // undefined.
    auto it = pcPath ? m_kFiles.find(pcPath) : m_kFiles.end();
    return it == m_kFiles.end() ? nullptr : it->second;
}

void NiD3DXEffectFactory::InsertFile(NiD3DXEffectFile* pkFile)
{
    if (pkFile && !pkFile->GetName().empty())
        m_kFiles[pkFile->GetName()] = pkFile;
}

void NiD3DXEffectFactory::RemoveFile(const char* pcPath, const NiD3DXEffectFile* pkFile)
{
    auto it = pcPath ? m_kFiles.find(pcPath) : m_kFiles.end();
    // With a file given, an entry that by now maps another object under the same path is kept.
    if (it != m_kFiles.end() && (!pkFile || it->second == pkFile))
        m_kFiles.erase(it);
}

NiD3DXEffectFile* NiD3DXEffectFactory::LoadEffectFile(const char* pcPath)
{
    NiD3DXEffectFactory* pkFactory = GetInstance(true);
    if (!pcPath || !*pcPath)
        return nullptr;
    NiD3DXEffectFile* pkFile = pkFactory->FindFile(pcPath);
    if (pkFile)
    {
        // Without a renderer there is nothing to bind to, so an unbound file is returned with just
        // its parsed data.
        if (pkFile->IsBound() || !ms_pkRenderer)
            return pkFile;
        // The same object is refilled, so pointers to it held elsewhere stay valid. If D3DX
        // rejects the source, pkFile comes back null while the map entry stays.
        CompileEffect(pcPath, pkFile);
        return pkFile;
    }
    if (!CompileEffect(pcPath, pkFile) || !pkFile)
        return nullptr;
    pkFile->SetLoaded();
    // Compiled without a device: only the parsed parameters and techniques stay.
    if (!pkFile->IsBound())
        pkFile->ReleaseEffect();
    pkFactory->InsertFile(pkFile);
    return pkFile;
}

bool NiD3DXEffectFactory::CompileEffect(const char* pcPath, NiD3DXEffectFile*& pkFile)
{
    if (!pcPath || !*pcPath)
    {
        NiShaderRegistry::ReportError(1, false, "Missing D3D Effect file name\n");
        return false;
    }
    const char* pcDot = std::strrchr(pcPath, '.');
    // The last dot may belong to a directory: for "fx.v2/water" pcDot is ".v2/water", and the
    // slash in it shows that the file itself has no extension.
    const char* pcSlash = std::strpbrk(pcDot ? pcDot : "", "\\/");
    const bool bKnown = pcDot && !pcSlash &&
                        (_stricmp(pcDot, ".fx") == 0 || _stricmp(pcDot, ".fxo") == 0 ||
                         (FallbacksEnabled() && _stricmp(pcDot, ".fxl") == 0));
    if (!bKnown)
    {
        pkFile = nullptr;
        NiShaderRegistry::ReportError(1, false, "Invalid D3D Effect file %s\n", pcPath);
        return false;
    }
    char acFound[260];
    if (!FindEffectFile(pcPath, acFound, sizeof(acFound)))
    {
        NiShaderRegistry::ReportError(1, false, "Failed to find D3D Effect file %s\n", pcPath);
        return false;
    }
    const D3DXMACRO* pkMacros = GetInstance(true)->GetMacros();
    ID3DXBaseEffect* pkEffect = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    HRESULT hr;
    // Creating an ID3DXEffect needs a device; the effect compiler object does not, and it is
    // enough to read parameters and techniques.
    if (ms_pkDevice)
    {
        ID3DXEffect* pk = nullptr;
        hr = D3DXCreateEffectFromFileA(ms_pkDevice, acFound, pkMacros, nullptr, 0, nullptr, &pk, &pkErrors);
        pkEffect = pk;
    }
    else
    {
        ID3DXEffectCompiler* pk = nullptr;
        hr = D3DXCreateEffectCompilerFromFileA(acFound, pkMacros, nullptr, 0, &pk, &pkErrors);
        pkEffect = pk;
    }
    if (FAILED(hr) || !pkEffect)
    {
        std::vector<char> kText;
        if (pkErrors)
        {
            const char* pc = static_cast<const char*>(pkErrors->GetBufferPointer());
            kText.assign(pc, pc + pkErrors->GetBufferSize());
            pkErrors->Release();
        }
        // Ends the text even when D3DX gave no error buffer, so %s prints an empty string then.
        kText.push_back('\0');
        NiShaderRegistry::ReportError(1, false, "Failed to compile D3D Effect using Temp Device:\n %s\n", kText.data());
        if (pkEffect)
            pkEffect->Release();
        pkFile = nullptr;
        return false;
    }
    // A successful compile can still return a buffer with warnings.
    if (pkErrors)
        pkErrors->Release();
    if (!pkFile)
        pkFile = new NiD3DXEffectFile(pcPath);
    pkFile->SetEffect(pkEffect, ms_pkDevice);
    pkEffect->Release(); // the file holds its own reference
    return true;
}

bool NiD3DXEffectFactory::FindEffectFile(const char* pcPath, char* pcBuffer, std::uint32_t uiSize)
{
    if (!pcPath || !pcBuffer || uiSize == 0 || !NiEngineFile::Exists(pcPath))
    {
        NiShaderRegistry::ReportError(1, false, "Invalid or no D3D Effect directory\n");
        return false;
    }
    std::strncpy(pcBuffer, pcPath, uiSize - 1);
    pcBuffer[uiSize - 1] = '\0';
    return true;
}

void NiD3DXEffectFactory::SetDevice(IDirect3DDevice9* pkDevice)
{
    if (pkDevice == ms_pkDevice)
        return;
    if (ms_pkDevice)
        ms_pkDevice->Release();
    ms_pkDevice = pkDevice;
    if (ms_pkDevice)
        ms_pkDevice->AddRef();
    // Effects belong to the device they were made on, so none may stay bound after the change.
    ReleaseAllEffects();
}

void NiD3DXEffectFactory::SetRenderer(NiDX9Renderer* pkRenderer)
{
    if (pkRenderer == ms_pkRenderer)
        return;
    if (pkRenderer)
        SetDevice(pkRenderer->GetD3DDevice());
    else
    {
        if (ms_pkDevice)
            ms_pkDevice->Release();
        ms_pkDevice = nullptr;
        ReleaseAllEffects();
    }
    ms_pkRenderer = pkRenderer;
}

void NiD3DXEffectFactory::ReleaseAllEffects()
{
    if (!ms_pkInstance)
        return;
    for (const auto& [kPath, pkFile] : ms_pkInstance->m_kFiles)
        pkFile->ReleaseEffect();
}

void NiD3DXEffectFactory::HandleLostDevice(std::uint32_t uiNumber)
{
    NiD3DXEffectFactory* pkFactory = GetInstance(true);
    // The comparison is done in 64 bits so that the initial -1 matches no number: 0xFFFFFFFF
    // becomes 4294967295, not -1.
    if (pkFactory->m_iLastLost == std::int64_t(uiNumber))
        return;
    // D3DX needs OnLostDevice before the device is reset and OnResetDevice after it, or the reset
    // fails on resources the effects still hold.
    for (const auto& [kPath, pkFile] : pkFactory->m_kFiles)
        if (ID3DXEffect* pkEffect = pkFile->GetEffect())
            pkEffect->OnLostDevice();
    pkFactory->m_iLastLost = uiNumber;
}

void NiD3DXEffectFactory::HandleResetDevice(std::uint32_t uiNumber)
{
    NiD3DXEffectFactory* pkFactory = GetInstance(true);
    if (pkFactory->m_iLastReset == std::int64_t(uiNumber))
        return;
    for (const auto& [kPath, pkFile] : pkFactory->m_kFiles)
        if (ID3DXEffect* pkEffect = pkFile->GetEffect())
            pkEffect->OnResetDevice();
    pkFactory->m_iLastReset = uiNumber;
}

void NiD3DXEffectFactory::Shutdown()
{
    // The factory goes first, since its destructor releases effects that still use the device.
    delete ms_pkInstance;
    ms_pkInstance = nullptr;
    if (ms_pkRenderer || ms_pkDevice)
    {
        if (ms_pkDevice)
            ms_pkDevice->Release();
        ms_pkDevice = nullptr;
    }
    ms_pkRenderer = nullptr;
}
