/*
 * Setters address passes by the index AppendRenderPass hands out, so a pass has to be appended
 * before programs, blend state, maps or samplers can be attached to it. An index past the end is
 * answered with false or null. The log entry is written before the refusal checks, so refused
 * calls appear in it too; GetPassConstantMap and AssignPassSampler write none.
 */
#include "NiFakeFragmentShader.h"

int NiFakeFragmentShader::ms_iLiveCount = 0;

NiFakeFragmentShader::NiFakeFragmentShader(const NiMaterialDescriptor& kDescriptor)
{
    m_kInstance.m_kDescriptor = kDescriptor;
    ++ms_iLiveCount;
}

NiFakeFragmentShader::~NiFakeFragmentShader()
{
    --ms_iLiveCount;
}

bool NiFakeFragmentShader::AppendRenderPass(std::uint32_t& uiPassIndex)
{
    // Refused calls use up a number as well: after RefuseAppend(1), calls 0 and 2 succeed and
    // yield pass indices 0 and 1.
    const std::uint32_t uiCall = m_uiAppendCalls++;
    m_kLog.push_back("AppendRenderPass");
    if (m_kRefusedAppends.count(uiCall))
        return false;
    uiPassIndex = static_cast<std::uint32_t>(m_kPasses.size());
    m_kPasses.emplace_back();
    return true;
}

bool NiFakeFragmentShader::SetPassAlphaBlend(std::uint32_t uiPass, bool bAlphaBlend, bool,
                                             NiAlphaProperty::AlphaFunction, bool, NiAlphaProperty::AlphaFunction)
{
    m_kLog.push_back("SetPassAlphaBlend");
    if (m_bRefuseAlphaBlend || uiPass >= m_kPasses.size())
        return false;
    m_kPasses[uiPass].bBlendSet = true;
    m_kPasses[uiPass].bAlphaBlend = bAlphaBlend;
    return true;
}

bool NiFakeFragmentShader::SetPipelineSwitch(bool bSwitch)
{
    m_kLog.push_back("SetPipelineSwitch");
    m_bPipelineSwitch = bSwitch;
    return true;
}

bool NiFakeFragmentShader::SetPassProgram(std::uint32_t uiPass, NiGPUProgram* pkProgram, std::uint32_t&)
{
    m_kLog.push_back("SetPassProgram");
    if (m_bRefuseProgram || uiPass >= m_kPasses.size() || !pkProgram)
        return false;
    const std::uint32_t uiType = pkProgram->GetProgramType();
    // There are two program slots, so a program of a higher type is accepted with true but not
    // kept.
    if (uiType < 2)
        m_kPasses[uiPass].aspPrograms[uiType] = pkProgram;
    return true;
}

NiShaderConstantMap* NiFakeFragmentShader::GetPassConstantMap(std::uint32_t uiPass, std::uint32_t uiProgramType)
{
    if (m_bWithoutMaps || uiPass >= m_kPasses.size() || uiProgramType >= 2)
        return nullptr;
    // Taken by reference so that a map created here stays in the pass, and later requests for the
    // same pass and type get the same map.
    NiRefPtr<NiRecordingConstantMap>& spMap = m_kPasses[uiPass].aspMaps[uiProgramType];
    if (!spMap)
        spMap = new NiRecordingConstantMap;
    return spMap;
}

bool NiFakeFragmentShader::AssignPassSampler(std::uint32_t uiPass, std::uint32_t& uiStage, const char* pcSemantic,
                                             const char* pcVariable, std::uint32_t uiIndex)
{
    if (uiPass >= m_kPasses.size())
        return false;
    // The stage is recorded as requested, before it is overwritten below, and printed as signed,
    // so 0xFFFFFFFF reads as -1.
    m_kPasses[uiPass].kSamplers.push_back(std::string(pcSemantic ? pcSemantic : "") + "," +
                                          (pcVariable ? pcVariable : "") + "," + std::to_string(uiIndex) + "," +
                                          std::to_string(static_cast<std::int32_t>(uiStage)));
    // The caller gets the sampler's position in this pass, whatever stage it asked for: 0 for the
    // first, 1 for the second.
    uiStage = static_cast<std::uint32_t>(m_kPasses[uiPass].kSamplers.size() - 1);
    return true;
}
