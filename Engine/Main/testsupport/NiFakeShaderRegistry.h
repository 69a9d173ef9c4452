// NiFakeShaderRegistry: a concrete shader factory for tests, standing in for the Direct3D 9 factory.
//
// It keeps the cache (keyed by name and implementation, one reference per cached shader), the libraries in
// registration order (one reference each) and the program directories, and follows the factory's retrieval
// contract: nothing without a current renderer; an empty name is reported; a cached shader is answered at
// once; otherwise the libraries are asked in order under the factory's lock and the first shader is cached
// under the requested implementation; a miss is reported when asked. Version codes are the Direct3D 9
// shader version tokens; the platform name is "DX9". Constructing one makes it the current factory.
// It also lets the test install the error callback. Test thread only.
#pragma once

#include "NiEngineLock.h"
#include "NiShader.h"
#include "NiShaderLibraryBase.h"
#include "NiShaderRegistry.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class NiFakeShaderRegistry : public NiShaderRegistry
{
public:
    NiFakeShaderRegistry();
    ~NiFakeShaderRegistry() override;

    using NiShaderRegistry::SetErrorCallback;

    std::uint32_t GetCachedShaderCount() const { return static_cast<std::uint32_t>(m_kCache.size()); }
    std::uint32_t GetLibraryCount() const { return static_cast<std::uint32_t>(m_kLibraries.size()); }
    // The lock retrieval from libraries runs under (read-back for tests).
    const NiEngineLock& GetLock() const { return m_kLock; }

    NiShader* RetrieveShader(const char* pcName, std::uint32_t uiImplementation, bool bReportFailure) override;
    NiShader* FindShader(const char* pcName, std::uint32_t uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, std::uint32_t uiImplementation) override;
    void InsertShader(NiShader* pkShader, std::uint32_t uiImplementation) override;
    void RemoveShader(const char* pcName, std::uint32_t uiImplementation) override;
    void RemoveAllShaders() override;
    bool IsValidShader(NiShader* pkShader) override;
    void RegisterLibrary(NiShaderLibraryBase* pkLibrary) override;
    NiShaderLibraryBase* FindLibrary(const char* pcName) override;
    void UnregisterLibrary(const char* pcName) override;
    void UnregisterAllLibraries() override;
    NiShaderLibraryBase* GetFirstLibrary() override;
    NiShaderLibraryBase* GetNextLibrary() override;

    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t uiVersion) override;
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t uiVersion) override;
    std::uint32_t CreatePixelShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) override;
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t uiVersion) override;
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t uiVersion) override;
    std::uint32_t CreateVertexShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) override;
    const char* GetPlatformName() override;

    const char* GetFirstProgramDirectory(void*& pvPosition) override;
    const char* GetNextProgramDirectory(void*& pvPosition) override;
    void AddProgramDirectory(const char* pcDirectory) override;
    void RemoveProgramDirectory(const char* pcDirectory) override;
    void RemoveAllProgramDirectories() override;

private:
    typedef std::pair<std::string, std::uint32_t> CacheKey;

    std::map<CacheKey, NiShaderPtr> m_kCache;
    std::vector<NiShaderLibraryBasePtr> m_kLibraries;
    std::size_t m_stLibraryPos = 0;
    std::vector<std::string> m_kProgramDirectories;
    NiEngineLock m_kLock;
};
