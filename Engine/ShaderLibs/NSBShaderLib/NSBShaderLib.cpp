/*
 * Gathers the shaders loaded from a list of folders into one library and answers requests for them
 * by name. CreateEntry goes through Create, which runs LoadNSBShaders once per folder;
 * InsertShader stores a shader and merges its description into that of the library. GetShader and
 * ReleaseShader both start from GetNSBShader and leave the building and releasing to the shader
 * and its implementations.
 */
#include "NSBShaderLib.h"

#include "NSBFileList.h"
#include "NiBinaryShader.h"
#include "NiD3DShaderDescription.h"
#include "NiDX9Renderer.h"
#include "NiLibraryRegistry.h"
#include "NiShaderDebugLog.h"
#include "NiShaderLibraryDescription.h"

#include <windows.h>

#include <cstring>

std::uint32_t NSBShaderLib::ms_uiRegistrations = 0;
bool NSBShaderLib::ms_bStarted = false;

NSBShaderLib::NSBShaderLib() : NiD3DShaderLibraryBase("NSBShaderLib") {}

NSBShaderLib::~NSBShaderLib()
{
    OutputDebugStringA("Releasing Binary Shaders!\n");
    m_kShaders.clear();
}

void NSBShaderLib::Register()
{
    NiLibraryRegistry::RegisterOnce(
        ms_uiRegistrations, [] { ms_bStarted = true; }, [] { ms_bStarted = false; });
}

// The result tells whether a library exists. When ppkLibrary is given it is written in both cases,
// so it holds null after a failure.
bool NSBShaderLib::CreateEntry(NiRenderer* pkRenderer, std::int32_t iFolderCount, const char* const* ppcFolders,
                               bool bRecurse, NiShaderLibraryBase** ppkLibrary)
{
    NSBShaderLib* pkLibrary = Create(iFolderCount, ppcFolders, bRecurse);
    if (pkLibrary)
        pkLibrary->SetRenderer(pkRenderer);
    if (ppkLibrary)
        *ppkLibrary = pkLibrary;
    else if (pkLibrary)
    {
        // Nobody takes the library: it goes at once.
        pkLibrary->AddRef();
        // The new library has no reference yet, so AddRef brings the count to one and this Release
        // back to zero, which destroys it.
        pkLibrary->Release();
    }
    return pkLibrary != nullptr;
}

NSBShaderLib* NSBShaderLib::Create(std::int32_t iFolderCount, const char* const* ppcFolders, bool bRecurse)
{
    Register();
    NSBShaderLib* pkLibrary = new NSBShaderLib;
    // A null folder array or a count of zero or less skips the loop, and the empty library then
    // ends in a null result.
    for (std::int32_t i = 0; ppcFolders && i < iFolderCount; ++i)
    {
        // A fresh list for each folder keeps the files found in one folder from being loaded again
        // with the next.
        NSBFileList kFiles;
        // A folder that fails is only logged; the remaining folders still load, and whether any
        // shader arrived decides the result below.
        if (!LoadNSBShaders(kFiles, *pkLibrary, ppcFolders[i], bRecurse))
            NiShaderDebugLog("LoadNSBShaders failed on %s\n", ppcFolders[i] ? ppcFolders[i] : "");
    }
    if (pkLibrary->m_kShaders.empty())
    {
        pkLibrary->AddRef();
        pkLibrary->Release();
        return nullptr;
    }
    // Handed out without a reference, as the registry expects of a new library.
    return pkLibrary;
}

bool LoadNSBShaders(NSBFileList& kFiles, NSBShaderLib& kLibrary, const char* pcFolder, bool bRecurse)
{
    kFiles.FindFiles(pcFolder, ".NSB", bRecurse);
    return kFiles.LoadShaders(kLibrary);
}

bool NSBShaderLib::InsertShader(NSBShader* pkShader)
{
    if (!pkShader)
        return false;
    // The name is tested before the list takes its reference, so a refused shader is left
    // untouched. A missing name counts as the empty text, so only one nameless shader fits.
    if (GetNSBShader(pkShader->GetName()))
    {
        NiShaderDebugLog("Shader %s already in list??\n", pkShader->GetName() ? pkShader->GetName() : "");
        return false;
    }
    m_kShaders.emplace_back(pkShader);
    // The library description is made with the first shader, and must exist before the calls below
    // use it.
    if (!m_spLibraryDesc)
        SetLibraryDescription(new NiShaderLibraryDescription);
    NiD3DShaderDescription* pkDesc = pkShader->GetShaderDesc();
    m_spLibraryDesc->AddShaderDescription(pkDesc);
    m_spLibraryDesc->AddPixelShaderVersion(pkDesc->GetMinPixelShaderVersion());
    m_spLibraryDesc->AddPixelShaderVersion(pkDesc->GetMaxPixelShaderVersion());
    m_spLibraryDesc->AddVertexShaderVersion(pkDesc->GetMinVertexShaderVersion());
    m_spLibraryDesc->AddVertexShaderVersion(pkDesc->GetMaxVertexShaderVersion());
    m_spLibraryDesc->AddUserVersion(pkDesc->GetMinUserVersion());
    m_spLibraryDesc->AddUserVersion(pkDesc->GetMaxUserVersion());
    m_spLibraryDesc->AddPlatformFlags(pkDesc->GetPlatformFlags());
    return true;
}

// Linear search in load order; a null name is treated as the empty text on both sides, so strcmp
// never receives null.
NSBShader* NSBShaderLib::GetNSBShader(const char* pcName) const
{
    const char* pcWanted = pcName ? pcName : "";
    for (const NSBShaderPtr& spShader : m_kShaders)
    {
        const char* pcOwn = spShader->GetName() ? spShader->GetName() : "";
        if (std::strcmp(pcOwn, pcWanted) == 0)
            return spShader;
    }
    return nullptr;
}

NiShader* NSBShaderLib::GetShader(NiRenderer* pkRenderer, const char* pcName, std::uint32_t uiImplementation)
{
    NSBShader* pkShader = GetNSBShader(pcName);
    if (!pkShader)
        return nullptr;
    // Without a renderer from the caller, the one the library already holds is used.
    NiDX9Renderer* pkD3DRenderer = pkRenderer ? NiCastTo<NiDX9Renderer>(pkRenderer) : m_pkRenderer;
    return pkShader->GetD3DShader(pkD3DRenderer, uiImplementation);
}

bool NSBShaderLib::ReleaseShader(const char* pcName, std::uint32_t uiImplementation)
{
    NSBShader* pkShader = GetNSBShader(pcName);
    NSBImplementation* pkImpl = pkShader ? pkShader->GetImplementation(uiImplementation) : nullptr;
    // An unknown name, an unknown implementation and one with no shader built all give false.
    if (!pkImpl || !pkImpl->GetLastShader())
        return false;
    pkImpl->ReleaseLastShader();
    return true;
}

bool NSBShaderLib::ReleaseShader(NiShader* pkShader)
{
    if (!pkShader)
        return false;
    const NiInternedString& kName = pkShader->GetName();
    return ReleaseShader(kName.Exists() ? (const char*)kName : "", pkShader->GetImplementation());
}
