/*
 * Routes static calls to the one current factory and keeps the global shader constants in a map
 * from name to counted entry. The constructor publishes the instance in ms_pkInstance, and the
 * static operations test that pointer before they use it. Loading runs through function pointers
 * that must be installed after the factory exists. The version counter moves when the set of
 * entries or the factory changes, not when a value does. The cache and library operations are
 * empty defaults for a concrete factory to override.
 */
#include "NiShaderRegistry.h"

#include "NiGlobalConstantEntry.h"
#include "NiRenderer.h"
#include "NiSafeFormat.h"
#include "NiShader.h"
#include "NiShaderLibraryBase.h"

#include <cstdarg>

NiShaderRegistry* NiShaderRegistry::ms_pkInstance = nullptr;
// Starts at 1 and is already 2 once the first factory exists, so a caller whose remembered version
// begins at 0 does its first lookup.
std::uint32_t NiShaderRegistry::ms_uiGlobalConstantsVersion = 1;

NiShaderRegistry::NiShaderRegistry() : m_kGlobalConstants(GLOBAL_CONSTANT_HASH_SIZE)
{
    ms_pkInstance = this;
    ++ms_uiGlobalConstantsVersion;
}

NiShaderRegistry::~NiShaderRegistry()
{
    // Empty this factory's own cache and library set. While this destructor runs only the base operations
    // remain, so a concrete factory empties its own containers in its destructor as well.
    RemoveAllShaders();
    UnregisterAllLibraries();

    // One release per entry: the map's entries are matched against their adds; the rest of a multiply added
    // entry belongs to whoever added it again.
    while (m_kGlobalConstants.GetCount() > 0)
    {
        // The first position is fetched anew on each turn, because the removal below changes the
        // map that an advanced position would refer to.
        auto kPos = m_kGlobalConstants.GetFirstPos();
        const char* pcKey = nullptr;
        NiGlobalConstantEntry* pkEntry = nullptr;
        m_kGlobalConstants.GetNext(kPos, pcKey, pkEntry);
        // The entry leaves the map before its release, so the map does not hold a pointer to a
        // freed entry.
        m_kGlobalConstants.RemoveAt(pcKey);
        pkEntry->Release();
    }

    // A factory constructed later may already have taken over the pointer; destroying the older
    // one must not clear it.
    if (ms_pkInstance == this)
        ms_pkInstance = nullptr;
    // Entries that callers remembered may just have been freed, so the new version makes them look
    // up again.
    ++ms_uiGlobalConstantsVersion;
}

void NiShaderRegistry::RemoveAllShadersFromCache()
{
    if (ms_pkInstance)
        ms_pkInstance->RemoveAllShaders();
}

bool NiShaderRegistry::SetClassCreateFunction(ClassCreateFunction pfnClassCreate)
{
    if (!ms_pkInstance)
        return false;
    ms_pkInstance->m_pfnClassCreate = pfnClassCreate;
    return true;
}

bool NiShaderRegistry::SetRunParserFunction(RunParserFunction pfnRunParser)
{
    if (!ms_pkInstance)
        return false;
    ms_pkInstance->m_pfnRunParser = pfnRunParser;
    return true;
}

std::uint32_t NiShaderRegistry::ReportError(std::uint32_t uiErrorCode, bool bRecoverable, const char* pcFormat, ...)
{
    if (!ms_pkInstance)
        return 0;

    // Messages carry shader and library names from files: the formatting is bounded and always terminated.
    char acMessage[ERROR_BUFFER_SIZE];
    va_list kArgs;
    va_start(kArgs, pcFormat);
    NiSafeVFormat(acMessage, sizeof(acMessage), pcFormat, kArgs);
    va_end(kArgs);

    // Without a callback the formatted text is dropped and the answer is 0, which a caller cannot
    // tell from a callback that returned 0.
    if (!ms_pkInstance->m_pfnErrorCallback)
        return 0;
    return ms_pkInstance->m_pfnErrorCallback(acMessage, uiErrorCode, bRecoverable);
}

bool NiShaderRegistry::LoadAndRegisterShaderLibrary(const char* pcLibraryName, std::int32_t iDirectoryCount,
                                                    const char* const* ppcDirectories, bool bRecurse)
{
    if (!ms_pkInstance)
        return false;
    if (!ms_pkInstance->m_pfnClassCreate)
    {
        ReportError(1, false, "LoadAndRegisterShaderLibrary: No valid ClassCreate call\n");
        return false;
    }

    NiShaderLibraryBase* pkLibrary = nullptr;
    const bool bResult = ms_pkInstance->m_pfnClassCreate(pcLibraryName, NiRenderer::GetRenderer(), iDirectoryCount,
                                                         ppcDirectories, bRecurse, &pkLibrary);
    if (!bResult)
        return false;
    // ClassCreate may succeed without giving out a library; nothing is registered then and the
    // answer is still true.
    if (pkLibrary)
    {
        // The library comes without a reference: registering takes the factory's, and a library the factory
        // does not keep is freed here.
        NiRefPtr<NiShaderLibraryBase> spLibrary(pkLibrary);
        ms_pkInstance->RegisterLibrary(pkLibrary);
    }
    return bResult;
}

std::uint32_t NiShaderRegistry::RunShaderParser(const char* pcParserName, const char* pcDirectory, bool bRecurse)
{
    if (!ms_pkInstance)
        return 0;
    if (!ms_pkInstance->m_pfnRunParser)
    {
        ReportError(1, false, "LoadAndRegisterShaderLibrary: No valid RunParser call\n");
        return 0;
    }
    return ms_pkInstance->m_pfnRunParser(pcParserName, NiRenderer::GetRenderer(), pcDirectory, bRecurse);
}

// Creates the entry on the first add and only counts later ones. Adding a name twice with the same
// type leaves the count at 2 and the first value in place, since uiDataSize and pvData are ignored
// the second time.
bool NiShaderRegistry::AddGlobalShaderConstant(const NiInternedString& kName, std::uint32_t uiType,
                                               std::uint32_t uiDataSize, const void* pvData)
{
    if (!ms_pkInstance)
        return false;

    NiGlobalConstantEntry* pkEntry = nullptr;
    if (ms_pkInstance->m_kGlobalConstants.GetAt(kName.GetString(), pkEntry))
    {
        if (pkEntry->GetType() != uiType)
            return false;
        pkEntry->AddRef();
        return true;
    }

    pkEntry = new NiGlobalConstantEntry(kName, uiType);
    // This first reference stands for the caller's add; the map itself takes none.
    pkEntry->AddRef();
    if (!pkEntry->SetData(uiDataSize, pvData))
    {
        // The entry is not in the map yet, so dropping its only reference frees it and the version
        // can stay as it is.
        pkEntry->Release();
        return false;
    }
    ms_pkInstance->m_kGlobalConstants.SetAt(kName.GetString(), pkEntry);
    ++ms_uiGlobalConstantsVersion;
    return true;
}

bool NiShaderRegistry::ReleaseGlobalShaderConstant(const NiInternedString& kName)
{
    if (!ms_pkInstance)
        return false;

    NiGlobalConstantEntry* pkEntry = nullptr;
    if (!ms_pkInstance->m_kGlobalConstants.GetAt(kName.GetString(), pkEntry))
        return false;
    // A count of 1 means this is the last add to be matched, so the entry must leave the map
    // before it is freed. With two adds, the first release only lowers the count to 1 and the
    // second one removes the entry.
    if (pkEntry->GetRefCount() == 1)
    {
        ms_pkInstance->m_kGlobalConstants.RemoveAt(kName.GetString());
        ++ms_uiGlobalConstantsVersion;
    }
    pkEntry->Release();
    return true;
}

// Hands out the entry's own data pointer, not a copy, and takes no reference. Both outputs stay
// untouched when the name is not found.
bool NiShaderRegistry::GetGlobalShaderConstant(const NiInternedString& kName, std::uint32_t& uiDataSize,
                                               const void*& pvData)
{
    NiGlobalConstantEntry* pkEntry = GetGlobalShaderConstantEntry(kName);
    if (!pkEntry)
        return false;
    uiDataSize = pkEntry->GetDataSize();
    pvData = pkEntry->GetData();
    return true;
}

bool NiShaderRegistry::SetGlobalShaderConstant(const NiInternedString& kName, std::uint32_t uiDataSize,
                                               const void* pvData)
{
    NiGlobalConstantEntry* pkEntry = GetGlobalShaderConstantEntry(kName);
    if (!pkEntry)
        return false;
    // The entry object stays the same, so the version does not move and callers that kept the
    // entry need no new lookup.
    return pkEntry->SetData(uiDataSize, pvData);
}

// The returned entry is borrowed: no reference is added, so it can be freed by the release that
// matches its last add.
NiGlobalConstantEntry* NiShaderRegistry::GetGlobalShaderConstantEntry(const NiInternedString& kName)
{
    if (!ms_pkInstance)
        return nullptr;
    NiGlobalConstantEntry* pkEntry = nullptr;
    ms_pkInstance->m_kGlobalConstants.GetAt(kName.GetString(), pkEntry);
    return pkEntry;
}

NiShader* NiShaderRegistry::RetrieveShader(const char*, std::uint32_t, bool)
{
    return nullptr;
}

NiShader* NiShaderRegistry::FindShader(const char*, std::uint32_t)
{
    return nullptr;
}

bool NiShaderRegistry::ReleaseShader(NiShader*)
{
    return false;
}

bool NiShaderRegistry::ReleaseShader(const char*, std::uint32_t)
{
    return false;
}

void NiShaderRegistry::InsertShader(NiShader*, std::uint32_t) {}

void NiShaderRegistry::RemoveShader(const char*, std::uint32_t) {}

void NiShaderRegistry::RemoveAllShaders() {}

bool NiShaderRegistry::IsValidShader(NiShader*)
{
    return false;
}

// The base keeps no reference, so a library loaded through LoadAndRegisterShaderLibrary is freed
// on return unless the concrete factory overrides this.
void NiShaderRegistry::RegisterLibrary(NiShaderLibraryBase*) {}

NiShaderLibraryBase* NiShaderRegistry::FindLibrary(const char*)
{
    return nullptr;
}

void NiShaderRegistry::UnregisterLibrary(const char*) {}

void NiShaderRegistry::UnregisterAllLibraries() {}

NiShaderLibraryBase* NiShaderRegistry::GetFirstLibrary()
{
    return nullptr;
}

NiShaderLibraryBase* NiShaderRegistry::GetNextLibrary()
{
    return nullptr;
}
