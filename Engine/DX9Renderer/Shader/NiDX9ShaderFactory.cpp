/*
 * Files shaders by name and implementation, fetches missing ones from the registered libraries and
 * passes the renderer on to both. RetrieveShader is the main path: it looks in the map, then asks
 * the libraries in turn, and files and binds what it gets. The shader map, the library map and the
 * single library cursor are shared by the methods and used under one recursive lock, which lets
 * locked methods call each other. The library map owns one reference for each entry, while the
 * shader map owns none.
 */
#include "NiDX9ShaderFactory.h"

#include <cstdio>
#include <cstring>

#include <winbase.h>

#include "NiD3DShaderInterface.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiDX9Renderer.h"
#include "NiShader.h"
#include "NiShaderLibraryBase.h"

// CreateFactory takes one counted reference for this pointer by hand, and DestroyFactory gives it
// back.
NiDX9ShaderFactory* NiDX9ShaderFactory::ms_pkFactory = nullptr;

namespace
{
// Holds the factory's lock for a scope.
class FactoryLock
{
public:
    explicit FactoryLock(NiEngineLock& kLock) : m_kLock(kLock) { m_kLock.Lock(); }
    ~FactoryLock() { m_kLock.Unlock(); }
    // A copied guard would unlock the same lock a second time when it is destroyed.
    FactoryLock(const FactoryLock&) = delete;
    FactoryLock& operator=(const FactoryLock&) = delete;

private:
    NiEngineLock& m_kLock;
};
} // namespace

NiDX9ShaderFactory::NiDX9ShaderFactory() : m_kShaders(SHADER_HASH_SIZE), m_kLibraries(LIBRARY_HASH_SIZE) {}

NiDX9ShaderFactory::~NiDX9ShaderFactory()
{
    // The shader map goes first, so that no filed pointer is left behind when releasing a library
    // destroys its shaders. The guard below is a local, so it unlocks before the lock member
    // itself is destroyed.
    RemoveAllShaders();
    // Every library reference goes, whoever else still holds the library.
    FactoryLock kLock(m_kLock);
    auto kPos = m_kLibraries.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiShaderLibraryBase* pkLibrary = nullptr;
        m_kLibraries.GetNext(kPos, pcKey, pkLibrary);
        pkLibrary->Release();
    }
    m_kLibraries.RemoveAll();
    if (ms_pkFactory == this)
        ms_pkFactory = nullptr;
}

bool NiDX9ShaderFactory::CreateFactory()
{
    // A second call keeps the existing factory and takes no further reference, so a single
    // DestroyFactory is enough.
    if (!ms_pkFactory)
    {
        ms_pkFactory = new NiDX9ShaderFactory;
        ms_pkFactory->AddRef();
    }
    return ms_pkFactory != nullptr;
}

void NiDX9ShaderFactory::DestroyFactory()
{
    NiDX9ShaderFactory* pkFactory = ms_pkFactory;
    // The pointer is cleared before the release, so code that runs during the destructor already
    // gets null from GetFactory.
    ms_pkFactory = nullptr;
    if (pkFactory)
        pkFactory->Release();
}

bool NiDX9ShaderFactory::MakeKey(const char* pcName, std::uint32_t uiImplementation, char (&acKey)[KEY_BUFFER_SIZE])
{
    // The cast makes the all-ones implementation print as -1. For example, "Water" with
    // implementation 3 gives "Water3". A result of 260 characters or more does not fit with its
    // NUL and is refused, so a truncated key is not used.
    const int iLength = std::snprintf(acKey, sizeof(acKey), "%s%d", pcName, static_cast<int>(uiImplementation));
    return iLength > 0 && iLength < int(sizeof(acKey));
}

// The caller must hold the lock. A null name or a key that does not fit gives null, the same
// answer as a shader that is not filed.
NiShader* NiDX9ShaderFactory::FindShaderLocked(const char* pcName, std::uint32_t uiImplementation)
{
    char acKey[KEY_BUFFER_SIZE];
    NiShader* pkShader = nullptr;
    if (pcName && MakeKey(pcName, uiImplementation, acKey))
        m_kShaders.GetAt(acKey, pkShader);
    return pkShader;
}

NiShader* NiDX9ShaderFactory::FindShader(const char* pcName, std::uint32_t uiImplementation)
{
    FactoryLock kLock(m_kLock);
    return FindShaderLocked(pcName, uiImplementation);
}

NiShader* NiDX9ShaderFactory::RetrieveShader(const char* pcName, std::uint32_t uiImplementation, bool bReportFailure)
{
    if (!m_pkRenderer)
    {
        OutputDebugStringA("Attempting to RetrieveShader w/out a valid renderer!\n");
        return nullptr;
    }
    if (!pcName || !*pcName)
    {
        ReportError(1, false, "Attempting to RetrieveShader w/out a valid name!\n");
        return nullptr;
    }

    NiShader* pkShader = nullptr;
    {
        // The lock spans the lookup, the library walk and the filing. Otherwise two threads could
        // both miss the same shader and fetch it twice, or disturb each other's walk through the
        // shared cursor.
        FactoryLock kLock(m_kLock);
        pkShader = FindShaderLocked(pcName, uiImplementation);
        if (!pkShader)
        {
            for (NiShaderLibraryBase* pkLibrary = GetFirstLibrary(); pkLibrary && !pkShader;
                 pkLibrary = GetNextLibrary())
                pkShader = pkLibrary->GetShader(m_pkRenderer, pcName, uiImplementation);
            if (pkShader)
            {
                // The shader is filed under the implementation that was asked for, not its own. A
                // request for any implementation therefore ends up under the "-1" key, which is
                // why both ReleaseShader methods also look there.
                InsertShader(pkShader, uiImplementation);
                if (NiD3DShaderInterface* pkD3DShader = NiCastTo<NiD3DShaderInterface>(pkShader))
                {
                    m_pkRenderer->AddResetAwareObject(pkD3DShader);
                    pkD3DShader->SetD3DRenderer(m_pkRenderer);
                }
            }
        }
    }
    // The report is made after the lock's scope has ended, so the error callback does not run with
    // the factory locked.
    if (!pkShader && bReportFailure)
        ReportError(1, false, "Failed to find shader %s, Implementation %d\n", pcName,
                    static_cast<int>(uiImplementation));
    return pkShader;
}

bool NiDX9ShaderFactory::ReleaseShader(NiShader* pkShader)
{
    if (!pkShader)
        return false;
    FactoryLock kLock(m_kLock);
    const char* pcName = pkShader->GetName();
    // The shader must be the very object filed, under its own implementation or under the
    // any-implementation key. A shader without a name fails both lookups and gives false.
    if (FindShaderLocked(pcName, pkShader->GetImplementation()) != pkShader &&
        FindShaderLocked(pcName, NiShader::ANY_IMPLEMENTATION) != pkShader)
        return false;
    // The libraries are asked in turn until one accepts the release. The map entry is not removed
    // by this method.
    for (NiShaderLibraryBase* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
    {
        if (pkLibrary->ReleaseShader(pkShader))
            return true;
    }
    return false;
}

bool NiDX9ShaderFactory::ReleaseShader(const char* pcName, std::uint32_t uiImplementation)
{
    if (!pcName || !*pcName)
        return false;
    FactoryLock kLock(m_kLock);
    if (!FindShaderLocked(pcName, uiImplementation))
    {
        // A shader filed under the any-implementation key counts only if its real implementation
        // is the requested one. Asking for 2 while the filed shader has implementation 5 gives
        // false.
        NiShader* pkAny = FindShaderLocked(pcName, NiShader::ANY_IMPLEMENTATION);
        if (!pkAny || pkAny->GetImplementation() != uiImplementation)
            return false;
    }
    for (NiShaderLibraryBase* pkLibrary = GetFirstLibrary(); pkLibrary; pkLibrary = GetNextLibrary())
    {
        if (pkLibrary->ReleaseShader(pcName, uiImplementation))
            return true;
    }
    return false;
}

void NiDX9ShaderFactory::InsertShader(NiShader* pkShader, std::uint32_t uiImplementation)
{
    char acKey[KEY_BUFFER_SIZE];
    if (!pkShader || !pkShader->GetName() || !MakeKey(pkShader->GetName(), uiImplementation, acKey))
        return;
    FactoryLock kLock(m_kLock);
    m_kShaders.SetAt(acKey, pkShader);
}

void NiDX9ShaderFactory::RemoveShader(const char* pcName, std::uint32_t uiImplementation)
{
    char acKey[KEY_BUFFER_SIZE];
    if (!pcName || !MakeKey(pcName, uiImplementation, acKey))
        return;
    FactoryLock kLock(m_kLock);
    m_kShaders.RemoveAt(acKey);
}

void NiDX9ShaderFactory::RemoveAllShaders()
{
    FactoryLock kLock(m_kLock);
    m_kShaders.RemoveAll();
}

bool NiDX9ShaderFactory::IsValidShader(NiShader* pkShader)
{
    NiD3DShaderInterface* pkD3DShader = NiCastTo<NiD3DShaderInterface>(pkShader);
    return pkD3DShader && pkD3DShader->IsDefaultImplementation();
}

void NiDX9ShaderFactory::RegisterLibrary(NiShaderLibraryBase* pkLibrary)
{
    if (!pkLibrary || !pkLibrary->GetName())
        return;
    FactoryLock kLock(m_kLock);
    NiShaderLibraryBase* pkOld = nullptr;
    // Registering the same library again takes no second reference, which would have no matching
    // release.
    if (m_kLibraries.GetAt(pkLibrary->GetName(), pkOld) && pkOld == pkLibrary)
        return;
    // The new reference is taken before the old library under this name is let go. A library
    // registered before the renderer is known gets it later from SetRenderer.
    pkLibrary->AddRef();
    m_kLibraries.SetAt(pkLibrary->GetName(), pkLibrary);
    if (pkOld)
        pkOld->Release();
    if (m_pkRenderer)
        pkLibrary->SetRenderer(m_pkRenderer);
}

NiShaderLibraryBase* NiDX9ShaderFactory::FindLibrary(const char* pcName)
{
    NiShaderLibraryBase* pkLibrary = nullptr;
    if (pcName)
    {
        FactoryLock kLock(m_kLock);
        m_kLibraries.GetAt(pcName, pkLibrary);
    }
    return pkLibrary;
}

void NiDX9ShaderFactory::UnregisterLibrary(const char* pcName)
{
    FactoryLock kLock(m_kLock);
    NiShaderLibraryBase* pkLibrary = FindLibrary(pcName);
    // The map's reference is the only one: nobody (a shader, a caller) holds the library any more.
    if (!pkLibrary || pkLibrary->GetRefCount() != 1)
        return;
    m_kLibraries.RemoveAt(pcName);
    // The cursor may stand on the entry just removed, so a walk in progress ends here: the next
    // GetNextLibrary answers null.
    m_kLibraryCursor = nullptr;
    pkLibrary->Release();
}

// Unlike UnregisterLibrary, this gives up the map's references without looking at who else holds a
// library.
void NiDX9ShaderFactory::UnregisterAllLibraries()
{
    FactoryLock kLock(m_kLock);
    auto kPos = m_kLibraries.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiShaderLibraryBase* pkLibrary = nullptr;
        m_kLibraries.GetNext(kPos, pcKey, pkLibrary);
        pkLibrary->Release();
    }
    m_kLibraries.RemoveAll();
    m_kLibraryCursor = nullptr;
}

// There is one cursor per factory, so starting a walk inside another one moves the outer walk too.
// Callers that walk the libraries should hold the lock from the first call to the last.
NiShaderLibraryBase* NiDX9ShaderFactory::GetFirstLibrary()
{
    m_kLibraryCursor = m_kLibraries.GetFirstPos();
    return GetNextLibrary();
}

NiShaderLibraryBase* NiDX9ShaderFactory::GetNextLibrary()
{
    if (!m_kLibraryCursor)
        return nullptr;
    const char* pcKey = nullptr;
    NiShaderLibraryBase* pkLibrary = nullptr;
    m_kLibraries.GetNext(m_kLibraryCursor, pcKey, pkLibrary);
    return pkLibrary;
}

// The directory list belongs to the program factory; these five methods pass straight through and
// do not take this factory's lock.
const char* NiDX9ShaderFactory::GetFirstProgramDirectory(void*& pvPosition)
{
    return NiD3DShaderProgramFactory::GetFirstProgramDirectory(pvPosition);
}

const char* NiDX9ShaderFactory::GetNextProgramDirectory(void*& pvPosition)
{
    return NiD3DShaderProgramFactory::GetNextProgramDirectory(pvPosition);
}

void NiDX9ShaderFactory::AddProgramDirectory(const char* pcDirectory)
{
    NiD3DShaderProgramFactory::AddProgramDirectory(pcDirectory);
}

void NiDX9ShaderFactory::RemoveProgramDirectory(const char* pcDirectory)
{
    NiD3DShaderProgramFactory::RemoveProgramDirectory(pcDirectory);
}

void NiDX9ShaderFactory::RemoveAllProgramDirectories()
{
    NiD3DShaderProgramFactory::RemoveAllProgramDirectories();
}

void NiDX9ShaderFactory::SetRenderer(NiDX9Renderer* pkRenderer)
{
    if (pkRenderer == m_pkRenderer)
        return;
    m_pkRenderer = pkRenderer;
    FactoryLock kLock(m_kLock);
    auto kPos = m_kLibraries.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiShaderLibraryBase* pkLibrary = nullptr;
        m_kLibraries.GetNext(kPos, pcKey, pkLibrary);
        pkLibrary->SetRenderer(pkRenderer);
    }
}

void NiDX9ShaderFactory::RecreateShaders()
{
    if (!m_pkRenderer)
        return;
    FactoryLock kLock(m_kLock);
    auto kPos = m_kShaders.GetFirstPos();
    while (kPos)
    {
        const char* pcKey = nullptr;
        NiShader* pkShader = nullptr;
        m_kShaders.GetNext(kPos, pcKey, pkShader);
        NiD3DShaderInterface* pkD3DShader = NiCastTo<NiD3DShaderInterface>(pkShader);
        // Shaders that are still initialised are left alone. For the others the renderer is set
        // before the device objects are made again, and they are then put back on the renderer's
        // list of reset-aware objects.
        if (!pkD3DShader || pkD3DShader->IsInitialized())
            continue;
        pkD3DShader->SetD3DRenderer(m_pkRenderer);
        pkD3DShader->RecreateDeviceObjects();
        m_pkRenderer->AddResetAwareObject(pkD3DShader);
    }
}
