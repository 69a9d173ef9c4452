/*
 * Turns folders of effect files into a library that serves shaders by name. Create passes the
 * renderer to the factory, then gathers and loads the paths of one folder after another;
 * AddEffectFile keeps a reference to each accepted file and enters its technique sets in a map.
 * GetShader and ReleaseShader go through that map and leave the work to the technique found there.
 * The path list and the started flag are shared by all libraries in the process, so creation
 * belongs on one thread.
 */
#include "NiD3DXEffectShaderLib.h"

#include "NiD3DXEffectFactory.h"
#include "NiD3DXEffectFile.h"
#include "NiD3DXEffectParameter.h"
#include "NiD3DXEffectParser.h"
#include "NiD3DXEffectShader.h"
#include "NiDX9Renderer.h"
#include "NiLibraryRegistry.h"
#include "NiShaderLibraryDescription.h"

#include <windows.h>

#include <cstring>

std::uint32_t NiD3DXEffectShaderLib::ms_uiRegistrations = 0;
bool NiD3DXEffectShaderLib::ms_bStarted = false;

namespace
{
std::vector<std::string> s_kFoundFiles;

// Adds the files of the folder (and its sub-folders) whose extension equals pcExtension ignoring case; answers
// how many. The folder text ends with a path separator.
// Paths are built as the platform's 260-character buffers hold them: cut at 259 characters.
std::string CutPath(std::string k)
{
    // MAX_PATH is 260 and counts the terminating null: a 250-character folder plus a 20-character
    // name makes 270 and loses its last 11.
    if (k.size() > MAX_PATH - 1)
        k.resize(MAX_PATH - 1);
    return k;
}

// Calls itself for each sub-folder and appends to the same list, so nested finds land among the
// folder's own. A folder that cannot be searched counts as 0, like one without matches.
std::uint32_t FindFiles(const char* pcFolder, const char* pcExtension, bool bRecurse, std::vector<std::string>& kOut)
{
    if (!pcFolder || !*pcFolder || !pcExtension || !*pcExtension)
        return 0;
    // The star is added straight to the text, so a folder given as Fx without its separator would
    // list names that begin with Fx, not the folder's content.
    const std::string kPattern = CutPath(std::string(pcFolder) + "*");
    WIN32_FIND_DATAA kData;
    HANDLE hFind = FindFirstFileA(kPattern.c_str(), &kData);
    if (hFind == INVALID_HANDLE_VALUE)
        return 0;
    std::uint32_t uiAdded = 0;
    do
    {
        const std::string kPath = CutPath(std::string(pcFolder) + kData.cFileName);
        const DWORD uiAttributes = GetFileAttributesA(kPath.c_str());
        if (uiAttributes != INVALID_FILE_ATTRIBUTES && (uiAttributes & FILE_ATTRIBUTE_DIRECTORY))
        {
            // The search also returns the folder itself and its parent as entries; following them
            // would walk the same folders again and again.
            if (bRecurse && std::strcmp(kData.cFileName, ".") != 0 && std::strcmp(kData.cFileName, "..") != 0)
                uiAdded += FindFiles(CutPath(kPath + "\\").c_str(), pcExtension, bRecurse, kOut);
            continue;
        }
        // The last dot decides and the whole extension must match: a.b.fx gives .fx, and a search
        // for .FX does not pick up .fxo.
        const char* pcDot = std::strrchr(kData.cFileName, '.');
        if (pcDot && _stricmp(pcDot, pcExtension) == 0)
        {
            kOut.push_back(kPath);
            ++uiAdded;
        }
    } while (FindNextFileA(hFind, &kData));
    FindClose(hFind);
    return uiAdded;
}
} // namespace

NiD3DXEffectShaderLib::NiD3DXEffectShaderLib() : NiD3DShaderLibraryBase("NiD3DXEffectShaderLib") {}

NiD3DXEffectShaderLib::~NiD3DXEffectShaderLib()
{
    m_kFiles.clear();
    m_kSets.clear();
}

void NiD3DXEffectShaderLib::Register()
{
    // The callbacks pair through ms_bStarted: a repeated start-up or a shut-down without a
    // start-up does nothing, and a start-up after a shut-down builds the property table again.
    NiLibraryRegistry::RegisterOnce(
        ms_uiRegistrations,
        []
        {
            if (ms_bStarted)
                return;
            NiD3DXEffectParser::CreateObjectPropertyTable();
            ms_bStarted = true;
        },
        []
        {
            if (!ms_bStarted)
                return;
            NiD3DXEffectParser::DestroyObjectPropertyTable();
            NiD3DXEffectParameter::ReleaseStaging();
            std::vector<std::string>().swap(s_kFoundFiles);
            NiD3DXEffectFactory::Shutdown();
            ms_bStarted = false;
        });
}

NiD3DXEffectShaderLib* NiD3DXEffectShaderLib::Create(NiRenderer* pkRenderer, std::int32_t iFolderCount,
                                                     const char* const* ppcFolders, bool bRecurse)
{
    if (!pkRenderer)
        return nullptr;
    Register();
    NiD3DXEffectShaderLib* pkLibrary = new NiD3DXEffectShaderLib;
    // Must precede the loading: SetRenderer passes the renderer to the factory that opens the
    // files, and LoadD3DXEffectFiles takes the lock through the library's renderer.
    pkLibrary->SetRenderer(pkRenderer);
    for (std::int32_t i = 0; ppcFolders && i < iFolderCount; ++i)
    {
        s_kFoundFiles.clear();
        LoadD3DXEffectFiles(s_kFoundFiles, *pkLibrary, ppcFolders[i], bRecurse);
    }
    if (pkLibrary->m_kFiles.empty())
    {
        // Nobody holds the new library yet, so taking and dropping one reference disposes of it
        // through its own count.
        pkLibrary->AddRef();
        pkLibrary->Release();
        return nullptr;
    }
    return pkLibrary;
}

bool NiD3DXEffectShaderLib::CreateEntry(NiRenderer* pkRenderer, std::int32_t iFolderCount,
                                        const char* const* ppcFolders, bool bRecurse, NiShaderLibraryBase** ppkLibrary)
{
    NiD3DXEffectShaderLib* pkLibrary = Create(pkRenderer, iFolderCount, ppcFolders, bRecurse);
    if (ppkLibrary)
        *ppkLibrary = pkLibrary;
    else if (pkLibrary)
    {
        // With no place to store the result the library would have no owner. Afterwards the
        // pointer is only compared with null, so the answer is still true.
        pkLibrary->AddRef();
        pkLibrary->Release();
    }
    return pkLibrary != nullptr;
}

bool LoadD3DXEffectFiles(std::vector<std::string>& kFound, NiD3DXEffectShaderLib& kLibrary, const char* pcFolder,
                         bool bRecurse)
{
    // Search order is load order: if water.fxo and water.fx both load and define the shader Water,
    // the .fx file serves it.
    FindFiles(pcFolder, ".FXO", bRecurse, kFound);
    FindFiles(pcFolder, ".FX", bRecurse, kFound);
    if (NiD3DXEffectFactory::FallbacksEnabled())
        FindFiles(pcFolder, ".FXL", bRecurse, kFound);
    NiDX9Renderer* pkRenderer = kLibrary.GetRenderer();
    if (pkRenderer)
        pkRenderer->LockRenderer();
    for (const std::string& kPath : kFound)
        if (NiD3DXEffectFile* pkFile = NiD3DXEffectFactory::LoadEffectFile(kPath.c_str()))
            kLibrary.AddEffectFile(pkFile);
    if (pkRenderer)
        pkRenderer->UnlockRenderer();
    return true;
}

bool NiD3DXEffectShaderLib::AddEffectFile(NiD3DXEffectFile* pkFile)
{
    if (!pkFile)
        return false;
    // Checked before anything changes, so a refused file leaves the list, the descriptions and the
    // map as they were.
    for (const NiD3DXEffectFilePtr& spListed : m_kFiles)
        if (spListed == pkFile || spListed->GetName() == pkFile->GetName())
            return false;
    m_kFiles.emplace_back(pkFile);
    if (!m_spLibraryDesc)
        SetLibraryDescription(new NiShaderLibraryDescription);
    for (const auto& [kName, spSet] : pkFile->GetTechniqueSets())
    {
        NiD3DShaderDescription* pkDesc = spSet->GetShaderDesc(pkFile->GetAttributes());
        m_spLibraryDesc->AddShaderDescription(pkDesc);
        // Done for a set without implementations too, although such a set gets no map entry and
        // cannot be found by name.
        NiD3DXEffectTechniqueSet::FoldRequirements(*m_spLibraryDesc, *pkDesc);
        // The later file of a shader name replaces the earlier.
        if (spSet->GetImplementationCount() > 0)
            m_kSets[kName] = spSet;
    }
    return true;
}

NiD3DXEffectTechniqueSet* NiD3DXEffectShaderLib::FindTechniqueSet(const char* pcName) const
{
    auto it = m_kSets.find(pcName ? pcName : "");
    return it == m_kSets.end() ? nullptr : it->second.Get();
}

void NiD3DXEffectShaderLib::SetRenderer(NiRenderer* pkRenderer)
{
    // The base call decides what m_pkRenderer becomes; the old value is kept so that the factory
    // hears only of a real change.
    NiDX9Renderer* pkPrevious = m_pkRenderer;
    NiD3DShaderLibraryBase::SetRenderer(pkRenderer);
    if (m_pkRenderer != pkPrevious)
        NiD3DXEffectFactory::SetRenderer(m_pkRenderer);
}

NiShader* NiD3DXEffectShaderLib::GetShader(NiRenderer* pkRenderer, const char* pcName, std::uint32_t uiImplementation)
{
    if (pkRenderer)
        SetRenderer(pkRenderer);
    NiD3DXEffectTechniqueSet* pkSet = FindTechniqueSet(pcName);
    return pkSet ? pkSet->GetShader(m_pkRenderer, uiImplementation) : nullptr;
}

bool NiD3DXEffectShaderLib::ReleaseShader(const char* pcName, std::uint32_t uiImplementation)
{
    NiD3DXEffectTechniqueSet* pkSet = FindTechniqueSet(pcName);
    NiD3DXEffectTechnique* pkTechnique = pkSet ? pkSet->GetTechnique(uiImplementation) : nullptr;
    return pkTechnique && pkTechnique->ReleaseShader();
}

bool NiD3DXEffectShaderLib::ReleaseShader(NiShader* pkShader)
{
    if (!pkShader)
        return false;
    // The object itself is not searched for: its name and number lead to a technique, and the
    // shader held there is dropped.
    const NiInternedString& kName = pkShader->GetName();
    return ReleaseShader(kName.Exists() ? (const char*)kName : "", pkShader->GetImplementation());
}
