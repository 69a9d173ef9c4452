/*
 * GenerateProgram compiles a text and stores the program with its uniforms under a name, and
 * FindProgram later returns both from that store. Each call is logged on entry, while a request is
 * recorded only once a compile has been decided. A null name is treated as an empty one
 * throughout.
 */
#include "NiFakeGPUProgramCache.h"

NiFakeGPUProgramCache::NiFakeGPUProgramCache(NiGPUProgram::ProgramType eType, const char* pcProfile,
                                             const std::vector<const char*>& kTargets)
    : m_eType(eType), m_kProfile(pcProfile), m_kLanguage("hlsl"), m_kPlatform("DX9")
{
    for (const char* pcTarget : kTargets)
        m_kTargets.emplace_back(pcTarget);
}

NiFakeGPUProgramCache::~NiFakeGPUProgramCache() = default;

NiGPUProgram* NiFakeGPUProgramCache::FindProgram(const char* pcName, NiTObjectSet<NiMaterialResource>& kUniforms)
{
    m_kCalls.push_back(std::string("FindProgram(") + (pcName ? pcName : "") + ")");
    auto kFound = m_kPrograms.find(pcName ? pcName : "");
    if (kFound == m_kPrograms.end())
        return nullptr;
    // Uniforms are added to whatever the caller's set already holds; a miss leaves the set
    // untouched.
    for (const NiRefPtr<NiMaterialResource>& spUniform : kFound->second.kUniforms)
        kUniforms.Add(spUniform);
    return kFound->second.spProgram;
}

NiGPUProgram* NiFakeGPUProgramCache::GenerateProgram(const char* pcName, const char* pcProgramText,
                                                     NiTObjectSet<NiMaterialResource>& kUniforms)
{
    m_kCalls.push_back(std::string("GenerateProgram(") + (pcName ? pcName : "") + ")");
    // A locked cache refuses before a request is built, so the attempt shows in the call log but
    // not in GetRequests.
    if (m_bLocked)
        return nullptr;
    Request kRequest;
    kRequest.kName = pcName ? pcName : "";
    kRequest.kText = pcProgramText ? pcProgramText : "";
    for (std::uint32_t i = 0; i < kUniforms.GetSize(); i++)
        kRequest.kUniforms.emplace_back(kUniforms.GetAt(i));
    kRequest.bCompiled = !m_kCompile || m_kCompile(kRequest.kText, m_kProfile.GetString(), kRequest.kErrors);
    // Recorded after compiling, so that the entry carries the result and error text, and before
    // the failure return, so that failed texts are kept too.
    m_kRequests.push_back(kRequest);
    if (!kRequest.bCompiled)
        return nullptr;

    // An existing entry of this name is reused: its program and uniforms are replaced and the
    // cache's reference to the old program is dropped. A failed compile never gets here, so it
    // leaves the earlier program in place.
    Stored& kStored = m_kPrograms[kRequest.kName];
    kStored.spProgram = new NiGPUProgram(m_eType);
    kStored.kUniforms = kRequest.kUniforms;
    return kStored.spProgram;
}

const NiInternedString* NiFakeGPUProgramCache::GetTargets(std::uint32_t& uiCount) const
{
    uiCount = static_cast<std::uint32_t>(m_kTargets.size());
    // The array stays owned by the cache; it is filled only in the constructor.
    return m_kTargets.empty() ? nullptr : m_kTargets.data();
}

bool NiFakeGPUProgramCache::SetWorkingDirectory(const NiInternedString& kPath)
{
    m_kCalls.push_back(std::string("SetWorkingDirectory(") + (kPath.Exists() ? kPath.GetString() : "") + ")");
    return true;
}

bool NiFakeGPUProgramCache::Load()
{
    m_kCalls.push_back("Load");
    return true;
}

bool NiFakeGPUProgramCache::Save()
{
    m_kCalls.push_back("Save");
    return true;
}

bool NiFakeGPUProgramCache::ReleasePrograms()
{
    m_kCalls.push_back("ReleasePrograms");
    // Only the programs go; recorded requests and calls remain readable.
    m_kPrograms.clear();
    return true;
}
