/*
 * RetrieveShader ties the parts together: it looks in the cache, then walks the libraries, and
 * caches what a library returns so that the next request skips the walk. Cache and library list
 * hold references, while callers get raw pointers. The library walk keeps its position in a
 * member, whereas the program directory walk keeps it in the caller's variable.
 */
#include "NiFakeShaderRegistry.h"

#include "NiEngineLockGuard.h"
#include "NiRenderer.h"

#include <algorithm>
#include <cstdint>

NiFakeShaderRegistry::NiFakeShaderRegistry() = default;

NiFakeShaderRegistry::~NiFakeShaderRegistry()
{
    // Cached shaders are released before the libraries. Member destruction alone would do it the
    // other way round, because m_kLibraries is declared after m_kCache.
    RemoveAllShaders();
    UnregisterAllLibraries();
}

NiShader* NiFakeShaderRegistry::RetrieveShader(const char* pcName, std::uint32_t uiImplementation, bool bReportFailure)
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    // Checked before the name, so without a renderer even an empty name returns null with no
    // report.
    if (!pkRenderer)
        return nullptr;
    if (!pcName || pcName[0] == '\0')
    {
        ReportError(1, false, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }

    NiShader* pkShader = FindShader(pcName, uiImplementation);
    if (pkShader)
        return pkShader;

    {
        // The guard covers the walk and the insertion, and its block ends before the miss is
        // reported, so the error callback does not run under this guard.
        NiEngineLockGuard kGuard(m_kLock);
        for (NiShaderLibraryBase* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
        {
            pkShader = pkLibrary->GetShader(pkRenderer, pcName, uiImplementation);
            if (pkShader)
            {
                // The key takes the requested implementation, not the shader's own. A shader found
                // through ANY_IMPLEMENTATION is therefore cached under that value, and a later
                // request for its actual number asks the libraries again.
                InsertShader(pkShader, uiImplementation);
                return pkShader;
            }
        }
    }

    if (bReportFailure)
        ReportError(1, false, "Failed to find shader %s, Implementation %d\n", pcName,
                    static_cast<int>(uiImplementation));
    return nullptr;
}

NiShader* NiFakeShaderRegistry::FindShader(const char* pcName, std::uint32_t uiImplementation)
{
    if (!pcName)
        return nullptr;
    const auto kIt = m_kCache.find(CacheKey(pcName, uiImplementation));
    return kIt == m_kCache.end() ? nullptr : kIt->second.Get();
}

bool NiFakeShaderRegistry::ReleaseShader(NiShader* pkShader)
{
    for (auto kIt = m_kCache.begin(); kIt != m_kCache.end(); ++kIt)
    {
        // Only the first entry holding the shader is erased. If it is cached under two
        // implementations, the other entry keeps its reference and IsValidShader still answers
        // true.
        if (kIt->second == pkShader)
        {
            m_kCache.erase(kIt);
            return true;
        }
    }
    return false;
}

bool NiFakeShaderRegistry::ReleaseShader(const char* pcName, std::uint32_t uiImplementation)
{
    return pcName && m_kCache.erase(CacheKey(pcName, uiImplementation)) > 0;
}

void NiFakeShaderRegistry::InsertShader(NiShader* pkShader, std::uint32_t uiImplementation)
{
    // The shader's own name forms the key, so one without a name cannot be cached.
    if (!pkShader || !pkShader->GetName().Exists())
        return;
    // An entry already under this key is replaced and its reference released.
    m_kCache[CacheKey(pkShader->GetName().GetString(), uiImplementation)] = pkShader;
}

void NiFakeShaderRegistry::RemoveShader(const char* pcName, std::uint32_t uiImplementation)
{
    ReleaseShader(pcName, uiImplementation);
}

void NiFakeShaderRegistry::RemoveAllShaders()
{
    m_kCache.clear();
}

bool NiFakeShaderRegistry::IsValidShader(NiShader* pkShader)
{
    return std::any_of(m_kCache.begin(), m_kCache.end(),
                       [pkShader](const auto& kEntry) { return kEntry.second == pkShader; });
}

void NiFakeShaderRegistry::RegisterLibrary(NiShaderLibraryBase* pkLibrary)
{
    // Names are not compared here, so two libraries may share one; FindLibrary then returns the
    // one registered first.
    if (pkLibrary)
        m_kLibraries.emplace_back(pkLibrary);
}

NiShaderLibraryBase* NiFakeShaderRegistry::FindLibrary(const char* pcName)
{
    for (const NiShaderLibraryBasePtr& spLibrary : m_kLibraries)
    {
        const char* pcLibraryName = spLibrary->GetName();
        if (pcName && pcLibraryName && std::string(pcName) == pcLibraryName)
            return spLibrary;
    }
    return nullptr;
}

void NiFakeShaderRegistry::UnregisterLibrary(const char* pcName)
{
    NiShaderLibraryBase* pkLibrary = FindLibrary(pcName);
    // The search cannot miss, because the pointer has just come from this list. One library is
    // removed per call, even if others share the name.
    if (pkLibrary)
        m_kLibraries.erase(std::find(m_kLibraries.begin(), m_kLibraries.end(), pkLibrary));
}

void NiFakeShaderRegistry::UnregisterAllLibraries()
{
    m_kLibraries.clear();
}

NiShaderLibraryBase* NiFakeShaderRegistry::GetFirstLibrary()
{
    // There is one position for the whole registry, so starting a second walk restarts the first.
    // Removing a library during a walk shifts the rest: if the first is removed after two were
    // returned, the third is skipped.
    m_stLibraryPos = 0;
    return GetNextLibrary();
}

NiShaderLibraryBase* NiFakeShaderRegistry::GetNextLibrary()
{
    if (m_stLibraryPos >= m_kLibraries.size())
        return nullptr;
    return m_kLibraries[m_stLibraryPos++];
}

std::uint32_t NiFakeShaderRegistry::GetMinorPixelShaderVersion(std::uint32_t uiVersion)
{
    return uiVersion & 0xFF;
}

std::uint32_t NiFakeShaderRegistry::GetMajorPixelShaderVersion(std::uint32_t uiVersion)
{
    // The mask is needed because the shift leaves the token's upper half in place: 0xFFFF0300
    // becomes 0xFFFF03, and the mask leaves 3.
    return (uiVersion >> 8) & 0xFF;
}

std::uint32_t NiFakeShaderRegistry::CreatePixelShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor)
{
    // Version 3.0 gives 0xFFFF0300. The parts are not masked, so a minor above 255 would run into
    // the major byte.
    return 0xFFFF0000u | (uiMajor << 8) | uiMinor;
}

std::uint32_t NiFakeShaderRegistry::GetMinorVertexShaderVersion(std::uint32_t uiVersion)
{
    return uiVersion & 0xFF;
}

std::uint32_t NiFakeShaderRegistry::GetMajorVertexShaderVersion(std::uint32_t uiVersion)
{
    return (uiVersion >> 8) & 0xFF;
}

std::uint32_t NiFakeShaderRegistry::CreateVertexShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor)
{
    // Differs from the pixel token only in the upper half: version 3.0 gives 0xFFFE0300.
    return 0xFFFE0000u | (uiMajor << 8) | uiMinor;
}

const char* NiFakeShaderRegistry::GetPlatformName()
{
    return "DX9";
}

// Positions are the index of the next directory plus one; null when the walk is over.
const char* NiFakeShaderRegistry::GetFirstProgramDirectory(void*& pvPosition)
{
    // The walk starts at one because zero, as a null pointer, marks its end.
    pvPosition = reinterpret_cast<void*>(std::uintptr_t(1));
    return GetNextProgramDirectory(pvPosition);
}

const char* NiFakeShaderRegistry::GetNextProgramDirectory(void*& pvPosition)
{
    const std::uintptr_t uiPos = reinterpret_cast<std::uintptr_t>(pvPosition);
    // With two directories, positions 1 and 2 return entries 0 and 1, and position 3 ends the
    // walk. Calling again with the null position returns null again.
    if (uiPos == 0 || uiPos > m_kProgramDirectories.size())
    {
        pvPosition = nullptr;
        return nullptr;
    }
    pvPosition = reinterpret_cast<void*>(uiPos + 1);
    // The text belongs to the stored string, so adding or removing directories can invalidate it.
    return m_kProgramDirectories[uiPos - 1].c_str();
}

void NiFakeShaderRegistry::AddProgramDirectory(const char* pcDirectory)
{
    if (pcDirectory)
        m_kProgramDirectories.emplace_back(pcDirectory);
}

void NiFakeShaderRegistry::RemoveProgramDirectory(const char* pcDirectory)
{
    if (!pcDirectory)
        return;
    // Removes every entry with exactly this text, since AddProgramDirectory accepts duplicates.
    m_kProgramDirectories.erase(
        std::remove(m_kProgramDirectories.begin(), m_kProgramDirectories.end(), std::string(pcDirectory)),
        m_kProgramDirectories.end());
}

void NiFakeShaderRegistry::RemoveAllProgramDirectories()
{
    m_kProgramDirectories.clear();
}
