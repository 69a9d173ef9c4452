// NiDX9ShaderFactory: the one concrete shader factory of the Direct3D 9 renderer library.
//
// Keeps the shaders handed out by (name, implementation) under the key "%s%d" (implementation -1 files as "-1"),
// asks the registered shader libraries (one reference each) for shaders it does not have yet, binds them to the
// renderer and helps the renderer across device resets. Shaders are filed without a reference; they take
// themselves out when destroyed. Created by the renderer library's start-up, destroyed by its shut-down.
//
// Threads: loader threads retrieve shaders through precaching while the main thread files them, so the shader
// map and every library walk are used under the factory's recursive lock. Failures answer null or false; a
// missing name or shader is reported through the error callback (code 1).
#pragma once

#include <cstdint>

#include "NiEngineLock.h"
#include "NiShaderRegistry.h"
#include "NiTStringMap.h"

class NiDX9Renderer;

class NiDX9ShaderFactory : public NiShaderRegistry
{
public:
    static constexpr std::uint32_t SHADER_HASH_SIZE = 59;
    static constexpr std::uint32_t LIBRARY_HASH_SIZE = 37;
    static constexpr std::uint32_t KEY_BUFFER_SIZE = 260;

    NiDX9ShaderFactory();
    ~NiDX9ShaderFactory() override;

    // The factory the library made (null outside start-up and shut-down).
    static NiDX9ShaderFactory* GetFactory() { return ms_pkFactory; }
    static bool CreateFactory();
    static void DestroyFactory();

    using NiShaderRegistry::SetErrorCallback;

    NiShader* RetrieveShader(const char* pcName, std::uint32_t uiImplementation, bool bReportFailure) override;
    NiShader* FindShader(const char* pcName, std::uint32_t uiImplementation) override;
    bool ReleaseShader(NiShader* pkShader) override;
    bool ReleaseShader(const char* pcName, std::uint32_t uiImplementation) override;
    void InsertShader(NiShader* pkShader, std::uint32_t uiImplementation) override;
    void RemoveShader(const char* pcName, std::uint32_t uiImplementation) override;
    void RemoveAllShaders() override;
    // True for a Direct3D shader whose default-implementation flag is set.
    bool IsValidShader(NiShader* pkShader) override;
    void RegisterLibrary(NiShaderLibraryBase* pkLibrary) override;
    NiShaderLibraryBase* FindLibrary(const char* pcName) override;
    // Only a library nobody else holds leaves the map.
    void UnregisterLibrary(const char* pcName) override;
    void UnregisterAllLibraries() override;
    NiShaderLibraryBase* GetFirstLibrary() override;
    NiShaderLibraryBase* GetNextLibrary() override;

    std::uint32_t GetMinorPixelShaderVersion(std::uint32_t uiVersion) override { return uiVersion & 0xFF; }
    std::uint32_t GetMajorPixelShaderVersion(std::uint32_t uiVersion) override { return (uiVersion >> 8) & 0xFF; }
    std::uint32_t CreatePixelShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) override
    {
        return 0xFFFF0000u | (uiMajor << 8) | uiMinor;
    }
    std::uint32_t GetMinorVertexShaderVersion(std::uint32_t uiVersion) override { return uiVersion & 0xFF; }
    std::uint32_t GetMajorVertexShaderVersion(std::uint32_t uiVersion) override { return (uiVersion >> 8) & 0xFF; }
    std::uint32_t CreateVertexShaderVersion(std::uint32_t uiMajor, std::uint32_t uiMinor) override
    {
        return 0xFFFE0000u | (uiMajor << 8) | uiMinor;
    }
    const char* GetPlatformName() override { return "DX9"; }

    const char* GetFirstProgramDirectory(void*& pvPosition) override;
    const char* GetNextProgramDirectory(void*& pvPosition) override;
    void AddProgramDirectory(const char* pcDirectory) override;
    void RemoveProgramDirectory(const char* pcDirectory) override;
    void RemoveAllProgramDirectories() override;

    // Gives a new renderer to every library (the same renderer again changes nothing).
    void SetRenderer(NiDX9Renderer* pkRenderer);
    NiDX9Renderer* GetRenderer() const { return m_pkRenderer; }
    // After a device reset: every filed shader that is not initialised is bound again and its device objects
    // are made again.
    void RecreateShaders();

    // Read-back for checks and tests.
    std::uint32_t GetShaderCount() const { return m_kShaders.GetCount(); }
    std::uint32_t GetLibraryCount() const { return m_kLibraries.GetCount(); }
    const NiEngineLock& GetLock() const { return m_kLock; }

private:
    // The key of (name, implementation); false when the name does not fit.
    static bool MakeKey(const char* pcName, std::uint32_t uiImplementation, char (&acKey)[KEY_BUFFER_SIZE]);
    NiShader* FindShaderLocked(const char* pcName, std::uint32_t uiImplementation);

    NiDX9Renderer* m_pkRenderer = nullptr;
    NiTStringMap<NiShader*> m_kShaders;
    NiTStringMap<NiShaderLibraryBase*>::Pos m_kLibraryCursor{};
    NiTStringMap<NiShaderLibraryBase*> m_kLibraries;
    NiEngineLock m_kLock;

    static NiDX9ShaderFactory* ms_pkFactory;
};
