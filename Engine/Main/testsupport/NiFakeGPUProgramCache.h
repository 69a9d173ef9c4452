// NiFakeGPUProgramCache: a GPU program cache for tests. It keeps programs by name with copies of their uniform
// lists, as the renderer's cache does, records every program text it is asked to compile, and compiles through
// a function the test sets (none: every text is accepted). Profile, target list, language and platform are set
// by the test ("hlsl" and "DX9" by default). Files are not read or written: Load, Save and SetWorkingDirectory
// only record that they were called. Test thread only.
#pragma once

#include "NiGPUProgramCache.h"
#include "NiMaterialResource.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class NiFakeGPUProgramCache : public NiGPUProgramCache
{
public:
    // Answers whether the text compiles for the profile; fills the error text when it does not.
    using CompileFunction = std::function<bool(const std::string& kText, const char* pcProfile, std::string& kErrors)>;

    struct Request
    {
        std::string kName;
        std::string kText;
        std::vector<NiRefPtr<NiMaterialResource>> kUniforms;
        bool bCompiled = false;
        std::string kErrors;
    };

    NiFakeGPUProgramCache(NiGPUProgram::ProgramType eType, const char* pcProfile,
                          const std::vector<const char*>& kTargets);
    ~NiFakeGPUProgramCache() override;

    NiGPUProgram* FindProgram(const char* pcName, NiTObjectSet<NiMaterialResource>& kUniforms) override;
    NiGPUProgram* GenerateProgram(const char* pcName, const char* pcProgramText,
                                  NiTObjectSet<NiMaterialResource>& kUniforms) override;
    const NiInternedString* GetTargets(std::uint32_t& uiCount) const override;
    NiInternedString GetProfile() const override { return m_kProfile; }
    bool SetWorkingDirectory(const NiInternedString& kPath) override;
    NiInternedString GetLanguage() const override { return m_kLanguage; }
    NiInternedString GetPlatform() const override { return m_kPlatform; }
    bool Load() override;
    bool Save() override;
    bool ReleasePrograms() override;

    void SetCompileFunction(CompileFunction kFunction) { m_kCompile = std::move(kFunction); }
    void SetLocked(bool bLocked) { m_bLocked = bLocked; }
    void SetLanguage(const char* pcLanguage) { m_kLanguage = pcLanguage; }
    void SetPlatform(const char* pcPlatform) { m_kPlatform = pcPlatform; }

    const std::vector<Request>& GetRequests() const { return m_kRequests; }
    // The text of the last compile request ("" when none).
    std::string GetLastText() const { return m_kRequests.empty() ? std::string() : m_kRequests.back().kText; }
    std::uint32_t GetProgramCount() const { return static_cast<std::uint32_t>(m_kPrograms.size()); }
    const std::vector<std::string>& GetCalls() const { return m_kCalls; }

private:
    struct Stored
    {
        NiRefPtr<NiGPUProgram> spProgram;
        std::vector<NiRefPtr<NiMaterialResource>> kUniforms;
    };

    NiGPUProgram::ProgramType m_eType;
    NiInternedString m_kProfile;
    NiInternedString m_kLanguage;
    NiInternedString m_kPlatform;
    std::vector<NiInternedString> m_kTargets;
    CompileFunction m_kCompile;
    bool m_bLocked = false;
    std::map<std::string, Stored> m_kPrograms;
    std::vector<Request> m_kRequests;
    std::vector<std::string> m_kCalls;
};
