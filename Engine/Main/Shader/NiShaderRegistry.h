// NiShaderRegistry: the shader factory, the process-wide broker between shader names and the shader libraries
// that build them.
//
// The class is abstract: the shader cache, the library set, the shader version codes and the program
// directories belong to the one concrete factory of the Direct3D 9 shader core, which creates the instance at
// its start-up (constructing a factory makes it the current one; destroying it clears the pointer). This base
// keeps the global shader constants (values shaders read by name, such as the frame time the game publishes
// every frame) and the two loading entry points, ClassCreate and RunParser, whose functions the game installs.
//
// The static operations work on the current factory and do nothing (false, 0, null) while there is none.
// Failures are reported through ReportError with code 1, not recoverable, and answered with false, 0 or null;
// ReportError formats into a 2048-byte buffer (longer texts are cut) and hands it to the error callback when
// one is installed. Retrieval from libraries runs under the concrete factory's lock; the global-constant map
// has no lock and belongs to the main thread.
#pragma once

#include "NiInternedString.h"
#include "NiRefCountedBase.h"
#include "NiTMap.h"

#include <cstdint>

class NiGlobalConstantEntry;
class NiRenderer;
class NiShader;
class NiShaderLibraryBase;

class NiShaderRegistry : public NiRefCountedBase
{
public:
    // Builds one shader library from the directories and hands it out (a new object, no reference taken).
    typedef bool (*ClassCreateFunction)(const char* pcLibraryName, NiRenderer* pkRenderer, std::int32_t iDirectoryCount,
                                        const char* const* ppcDirectories, bool bRecurse,
                                        NiShaderLibraryBase** ppkLibrary);
    // Runs a shader parser over a directory; answers the number of shaders parsed.
    typedef std::uint32_t (*RunParserFunction)(const char* pcParserName, NiRenderer* pkRenderer,
                                               const char* pcDirectory, bool bRecurse);
    typedef std::uint32_t (*ErrorCallback)(const char* pcMessage, std::uint32_t uiErrorCode, bool bRecoverable);

    static constexpr std::uint32_t GLOBAL_CONSTANT_HASH_SIZE = 37;
    static constexpr std::uint32_t ERROR_BUFFER_SIZE = 2048;

    ~NiShaderRegistry() override;

    NiShaderRegistry(const NiShaderRegistry&) = delete;
    NiShaderRegistry& operator=(const NiShaderRegistry&) = delete;

    static NiShaderRegistry* GetInstance() { return ms_pkInstance; }
    static void RemoveAllShadersFromCache();
    static bool SetClassCreateFunction(ClassCreateFunction pfnClassCreate);
    static bool SetRunParserFunction(RunParserFunction pfnRunParser);

    // Formats the message (printf rules, cut to 2047 characters) and answers the error callback's result for
    // it, or 0 without a factory or callback.
    static std::uint32_t ReportError(std::uint32_t uiErrorCode, bool bRecoverable, const char* pcFormat, ...)
        __attribute__((format(printf, 3, 4)));

    // Has the installed ClassCreate function build a library for the current renderer and registers what it
    // gives out; answers the ClassCreate result (false without a factory or function).
    static bool LoadAndRegisterShaderLibrary(const char* pcLibraryName, std::int32_t iDirectoryCount,
                                             const char* const* ppcDirectories, bool bRecurse);
    // Runs the installed RunParser function for the current renderer; 0 without a factory or function.
    static std::uint32_t RunShaderParser(const char* pcParserName, const char* pcDirectory, bool bRecurse);

    // Global constants. An add of a new name makes an entry (type, value); an add of an existing name with the
    // same type only takes one more reference (the value stays) and with another type fails. Every successful
    // add is matched by one release; the entry leaves the map with its last one.
    static bool AddGlobalShaderConstant(const NiInternedString& kName, std::uint32_t uiType, std::uint32_t uiDataSize,
                                        const void* pvData);
    static bool ReleaseGlobalShaderConstant(const NiInternedString& kName);
    static bool GetGlobalShaderConstant(const NiInternedString& kName, std::uint32_t& uiDataSize, const void*& pvData);
    static bool SetGlobalShaderConstant(const NiInternedString& kName, std::uint32_t uiDataSize, const void* pvData);
    static NiGlobalConstantEntry* GetGlobalShaderConstantEntry(const NiInternedString& kName);
    // Changes whenever an entry joins or leaves the global constants or a registry comes or goes: a caller may keep
    // the entry (or the miss) it looked up while the version is the same.
    static std::uint32_t GetGlobalConstantsVersion() { return ms_uiGlobalConstantsVersion; }

    // The shader of that name and implementation (ANY_IMPLEMENTATION for any), from the cache or the first
    // library that builds it; reports a miss when bReportFailure is set.
    virtual NiShader* RetrieveShader(const char* pcName, std::uint32_t uiImplementation, bool bReportFailure);
    virtual NiShader* FindShader(const char* pcName, std::uint32_t uiImplementation);
    virtual bool ReleaseShader(NiShader* pkShader);
    virtual bool ReleaseShader(const char* pcName, std::uint32_t uiImplementation);
    virtual void InsertShader(NiShader* pkShader, std::uint32_t uiImplementation);
    virtual void RemoveShader(const char* pcName, std::uint32_t uiImplementation);
    virtual void RemoveAllShaders();
    virtual bool IsValidShader(NiShader* pkShader);
    virtual void RegisterLibrary(NiShaderLibraryBase* pkLibrary);
    virtual NiShaderLibraryBase* FindLibrary(const char* pcName);
    virtual void UnregisterLibrary(const char* pcName);
    virtual void UnregisterAllLibraries();
    virtual NiShaderLibraryBase* GetFirstLibrary();
    virtual NiShaderLibraryBase* GetNextLibrary();

    // Shader version codes: pixel 0xFFFF0000 | major << 8 | minor, vertex 0xFFFE0000 | major << 8 | minor.
    virtual std::uint32_t GetMinorPixelShaderVersion(std::uint32_t uiVersion) = 0;
    virtual std::uint32_t GetMajorPixelShaderVersion(std::uint32_t uiVersion) = 0;
    virtual std::uint32_t CreatePixelShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) = 0;
    virtual std::uint32_t GetMinorVertexShaderVersion(std::uint32_t uiVersion) = 0;
    virtual std::uint32_t GetMajorVertexShaderVersion(std::uint32_t uiVersion) = 0;
    virtual std::uint32_t CreateVertexShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) = 0;
    virtual const char* GetPlatformName() = 0;

    // Program directories; the position is the concrete factory's own iterator (null when done).
    virtual const char* GetFirstProgramDirectory(void*& pvPosition) = 0;
    virtual const char* GetNextProgramDirectory(void*& pvPosition) = 0;
    virtual void AddProgramDirectory(const char* pcDirectory) = 0;
    virtual void RemoveProgramDirectory(const char* pcDirectory) = 0;
    virtual void RemoveAllProgramDirectories() = 0;

    // Read-back for checks and tests: the number of global constants in the map.
    std::uint32_t GetGlobalConstantCount() const { return m_kGlobalConstants.GetCount(); }

protected:
    // Makes the new factory the current one.
    NiShaderRegistry();

    // Installs the callback that receives ReportError's messages (none is installed by default).
    void SetErrorCallback(ErrorCallback pfnCallback) { m_pfnErrorCallback = pfnCallback; }

private:
    NiTMap<const char*, NiGlobalConstantEntry*> m_kGlobalConstants;
    ClassCreateFunction m_pfnClassCreate = nullptr;
    RunParserFunction m_pfnRunParser = nullptr;
    ErrorCallback m_pfnErrorCallback = nullptr;

    static NiShaderRegistry* ms_pkInstance;
    static std::uint32_t ms_uiGlobalConstantsVersion;
};
