/*
 * Stands in for a real shader by logging the name of each overridden call and returning a value
 * the test chose beforehand. Integer operations go through Record and most bool operations through
 * RecordBool; both append to one shared log, then look the same name up in an answer map. The pass
 * loop keeps its own state: FirstPass resets the current pass and NextPass advances it towards the
 * pass count. Geometry, skin, property and transform arguments are ignored, so the log shows order
 * and number of calls but not their inputs.
 */
#include "NiRecordingShader.h"

#include <algorithm>

// The name and implementation are inherited members, so they are assigned in the body; a member
// initializer list cannot name them.
NiRecordingShader::NiRecordingShader(const char* pcName, std::uint32_t uiImplementation)
{
    m_kName = pcName;
    m_uiImplementation = uiImplementation;
}

// Matches whole names, case included, over everything logged since the last ClearLog. pcName must
// not be null, because a std::string is built from it.
std::uint32_t NiRecordingShader::CountCalls(const char* pcName) const
{
    return static_cast<std::uint32_t>(std::count(m_kLog.begin(), m_kLog.end(), std::string(pcName)));
}

// The call is logged before the lookup, so it counts even when no answer is set. Only the integer
// map is read: an answer stored through the bool overload of SetAnswer has no effect here.
std::uint32_t NiRecordingShader::Record(const char* pcName)
{
    m_kLog.emplace_back(pcName);
    // find leaves the map unchanged, where operator[] would insert an entry for every name asked
    // about.
    const auto kIt = m_kU32Answers.find(pcName);
    return kIt == m_kU32Answers.end() ? 0 : kIt->second;
}

bool NiRecordingShader::RecordBool(const char* pcName, bool bDefault)
{
    m_kLog.emplace_back(pcName);
    const auto kIt = m_kBoolAnswers.find(pcName);
    return kIt == m_kBoolAnswers.end() ? bDefault : kIt->second;
}

bool NiRecordingShader::IsInitialized()
{
    m_kLog.emplace_back("IsInitialized");
    return NiShader::IsInitialized();
}

bool NiRecordingShader::Initialize()
{
    // The base runs for its side effects and its result is dropped. SetAnswer("Initialize", false)
    // therefore reports failure although the base initialisation has run.
    NiShader::Initialize();
    return RecordBool("Initialize", true);
}

bool NiRecordingShader::SetupGeometry(NiGeometry*)
{
    return RecordBool("SetupGeometry", true);
}

std::uint32_t NiRecordingShader::BeginPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                               const NiActiveProperties*, const NiEffectState*,
                                               const NiSpatialTransform&, const NiBoundSphere&)
{
    return Record("BeginPipeline");
}

std::uint32_t NiRecordingShader::RefreshPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                                 const NiActiveProperties*, const NiEffectState*,
                                                 const NiSpatialTransform&, const NiBoundSphere&)
{
    return Record("RefreshPipeline");
}

std::uint32_t NiRecordingShader::SetupPass(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                           const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                           const NiBoundSphere&)
{
    return Record("SetupPass");
}

std::uint32_t NiRecordingShader::SetupTransforms(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                                 NiGeometryData::RendererData*, const NiActiveProperties*,
                                                 const NiEffectState*, const NiSpatialTransform&, const NiBoundSphere&)
{
    return Record("SetupTransforms");
}

std::uint32_t NiRecordingShader::SetupPrograms(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                               NiGeometryData::RendererData*, const NiActiveProperties*,
                                               const NiEffectState*, const NiSpatialTransform&, const NiBoundSphere&)
{
    return Record("SetupPrograms");
}

NiGeometryData::RendererData* NiRecordingShader::PrepareGeometryData(NiGeometry*, const NiSkinPartition::Partition*,
                                                                     NiGeometryData::RendererData*,
                                                                     const NiActiveProperties*)
{
    m_kLog.emplace_back("PrepareGeometryData");
    // The pointer is handed back as set and is not deleted by this class, so the test must keep
    // the data alive while it is in use.
    return m_pkPreparedData;
}

std::uint32_t NiRecordingShader::FinishPass(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                            NiGeometryData::RendererData*, const NiActiveProperties*,
                                            const NiEffectState*, const NiSpatialTransform&, const NiBoundSphere&)
{
    return Record("FinishPass");
}

std::uint32_t NiRecordingShader::EndPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                             const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                             const NiBoundSphere&)
{
    return Record("EndPipeline");
}

std::uint32_t NiRecordingShader::FirstPass()
{
    m_kLog.emplace_back("FirstPass");
    m_uiCurrentPass = 0;
    return m_uiPassCount;
}

std::uint32_t NiRecordingShader::NextPass()
{
    m_kLog.emplace_back("NextPass");
    // The bound keeps the unsigned subtraction below from wrapping. With a pass count of 2,
    // FirstPass returns 2, then NextPass returns 1, 0, and 0 again on any further call.
    if (m_uiCurrentPass < m_uiPassCount)
        m_uiCurrentPass++;
    return m_uiPassCount - m_uiCurrentPass;
}

bool NiRecordingShader::SupportsPassPrograms()
{
    // The default is an argument, so the base is called before the log entry is made, and also
    // when a set answer replaces its result.
    return RecordBool("SupportsPassPrograms", NiShader::SupportsPassPrograms());
}

bool NiRecordingShader::AppendRenderPass(std::uint32_t& uiPassIndex)
{
    // A set answer changes the return value alone; whatever the base does with uiPassIndex still
    // happens.
    return RecordBool("AppendRenderPass", NiShader::AppendRenderPass(uiPassIndex));
}

bool NiRecordingShader::SetPipelineSwitch(bool bSwitch)
{
    return RecordBool("SetPipelineSwitch", NiShader::SetPipelineSwitch(bSwitch));
}
