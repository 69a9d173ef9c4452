// NiDX9GPUProgramCache: the Direct3D 9 cache of generated HLSL programs of one program type (vertex or pixel)
// for one material, mirrored in the cache file "<material>_<target>_DX9.cache" of its working directory so that
// the next run loads compiled code instead of compiling again.
//
// Entries are kept by program name (interned handle; 37 buckets by handle value) with the uniform resources each
// program uses. The file (native little-endian): the header text "NiGPUProgram Cache File" with its NUL, a
// byte-order mark (1), version 5, platform "DX9", language "hlsl" and the target as strings (u32 count including
// the NUL, then the bytes; 0 for none), then entries to the end of the file: version stamp, program name,
// program class, code size and code, resource count and per resource five strings and four u32 values.
//
// Reading never trusts the file: a string or code size beyond its buffer (512 bytes, 256 for the class) or the
// bytes left fails the load, and the programs are then compiled again. Code reaches the device only through the
// HLSL creator, whose device checks the container. Reference counted; render thread. Failures answer false or
// null without a message (compile failures are reported by the creator).
#pragma once

#include <cstdint>

#include "NiGPUProgramCache.h"
#include "NiInternedString.h"
#include "NiRefPtr.h"
#include "NiTMap.h"
#include "NiTObjectSet.h"

class NiByteStream;
class NiD3DShaderProgram;
class NiMaterialResource;

class NiDX9GPUProgramCache : public NiGPUProgramCache
{
public:
    static constexpr std::uint32_t FILE_VERSION = 5;
    static constexpr std::uint32_t HASH_SIZE = 37;
    static constexpr std::uint32_t MAX_STRING = 512;
    static constexpr std::uint32_t MAX_CLASS_NAME = 256;
    static constexpr std::uint32_t MAX_RESOURCES = 1024;
    static constexpr std::uint32_t MAX_PATH_LENGTH = 260;

    // uiProgramType: 0 vertex, 1 pixel. With bLoadNow and a working directory the file is loaded at once.
    NiDX9GPUProgramCache(std::uint32_t uiVersionStamp, const char* pcWorkingDirectory, std::uint32_t uiProgramType,
                         const char* pcShaderTarget, const char* pcMaterialName, bool bAppendOnGenerate,
                         bool bWriteSources, bool bLocked, bool bLoadNow);
    ~NiDX9GPUProgramCache() override;

    NiGPUProgram* FindProgram(const char* pcName, NiTObjectSet<NiMaterialResource>& kUniforms) override;
    // Compiles "#line 2 \"<source path>\"\n" + the text through the program factory (entry "Main", the cache's
    // target), keeps the uniforms the program uses and files the entry (appended to the file when asked).
    NiGPUProgram* GenerateProgram(const char* pcName, const char* pcProgramText,
                                  NiTObjectSet<NiMaterialResource>& kUniforms) override;
    const NiInternedString* GetTargets(std::uint32_t& uiCount) const override;
    NiInternedString GetProfile() const override { return m_kShaderTarget; }
    bool SetWorkingDirectory(const NiInternedString& kPath) override;
    NiInternedString GetLanguage() const override;
    NiInternedString GetPlatform() const override;
    bool Load() override;
    bool Save() override;
    bool ReleasePrograms() override { return Clear(); }

    // Empties the map and clears the loaded flag.
    bool Clear();
    bool IsLoaded() const { return m_bLoaded; }
    bool IsLocked() const { return m_bLocked; }
    void SetLocked(bool bLocked) { m_bLocked = bLocked; }
    const char* GetFilePath() const { return m_kFilePath; }
    const char* GetWorkingDirectory() const { return m_kWorkingDirectory; }
    std::uint32_t GetEntryCount() const { return m_kEntries.GetCount(); }
    // Programs this cache compiled (not loaded), for checks and benchmarks.
    std::uint32_t GetCompileCount() const { return m_uiCompileCount; }

    // Removes from the list every resource whose variable is not one of the program's variables (the others
    // keep their order). True.
    static bool KeepUsedResources(NiD3DShaderProgram* pkProgram, NiTObjectSet<NiMaterialResource>& kResources);

    // The compatible targets of a target ("ps_2_0": ps_2_0, ps_1_4 ... ps_1_1); none for an unknown one.
    static std::uint32_t GetCompatibleTargets(const char* pcTarget, const char* (&apcTargets)[8]);

private:
    struct Entry
    {
        NiInternedString kName;
        NiRefPtr<NiD3DShaderProgram> spProgram;
        NiTObjectSet<NiMaterialResource> kResources;
    };

    void UpdateFilePath();
    void InsertEntry(Entry* pkEntry);
    bool AppendEntry(const Entry& kEntry);
    bool WriteEntry(NiByteStream& kFile, const Entry& kEntry);
    // Reads one entry; false fails the load. A stale or duplicate entry is skipped (bStale for a stamp change).
    bool ReadEntry(NiByteStream& kFile, bool& bStale);
    bool WriteSourceFile(const char* pcPath, const char* pcText);
    bool EnsureWorkingDirectory();

    NiTMap<const char*, Entry*> m_kEntries;
    NiInternedString m_kFileName;
    NiInternedString m_kWorkingDirectory;
    NiInternedString m_kFilePath;
    NiInternedString m_kShaderTarget;
    NiInternedString m_akTargets[8];
    std::uint32_t m_uiTargetCount = 0;
    std::uint32_t m_uiVersionStamp;
    std::uint32_t m_uiProgramType;
    NiInternedString m_kMaterialName;
    std::uint32_t m_uiCompileCount = 0;
    bool m_bAppendOnGenerate;
    bool m_bWriteSources;
    bool m_bLoaded = false;
    bool m_bLocked;
};

typedef NiRefPtr<NiDX9GPUProgramCache> NiDX9GPUProgramCachePtr;
