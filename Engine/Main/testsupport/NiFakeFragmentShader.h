// NiFakeFragmentShader: the shader a fragment material builds, for tests. It carries the material descriptor in
// a fragment instance descriptor, keeps its passes (programs, one recording constant map per program type,
// blend state, samplers) and logs every build-up call. The test can make it refuse appends (by call number),
// alpha-blend settings, programs or pass programs altogether. A process-wide live count shows that shaders of
// failed attempts are deleted. Test thread only.
#pragma once

#include "NiFragmentShaderInstanceDescriptor.h"
#include "NiGPUProgram.h"
#include "NiRecordingConstantMap.h"
#include "NiRefPtr.h"
#include "NiShader.h"

#include <set>
#include <string>
#include <vector>

class NiFakeFragmentShader : public NiShader
{
public:
    struct Pass
    {
        NiRefPtr<NiGPUProgram> aspPrograms[2];
        NiRefPtr<NiRecordingConstantMap> aspMaps[2];
        bool bBlendSet = false;
        bool bAlphaBlend = false;
        std::vector<std::string> kSamplers;
    };

    explicit NiFakeFragmentShader(const NiMaterialDescriptor& kDescriptor);
    ~NiFakeFragmentShader() override;

    bool SupportsPassPrograms() override { return m_bSupportsPassPrograms; }
    bool AppendRenderPass(std::uint32_t& uiPassIndex) override;
    bool SetPassAlphaBlend(std::uint32_t uiPass, bool bAlphaBlend, bool bKeepSrcBlend,
                           NiAlphaProperty::AlphaFunction eSrcBlend, bool bKeepDestBlend,
                           NiAlphaProperty::AlphaFunction eDestBlend) override;
    bool SetPipelineSwitch(bool bSwitch) override;
    bool SetPassProgram(std::uint32_t uiPass, NiGPUProgram* pkProgram, std::uint32_t& uiProgramType) override;
    NiShaderConstantMap* GetPassConstantMap(std::uint32_t uiPass, std::uint32_t uiProgramType) override;
    bool AssignPassSampler(std::uint32_t uiPass, std::uint32_t& uiStage, const char* pcSemantic, const char* pcVariable,
                           std::uint32_t uiIndex) override;
    NiShaderInstanceDescriptor* GetInstanceDescriptor() override { return &m_kInstance; }

    void SetSupportsPassPrograms(bool bSupports) { m_bSupportsPassPrograms = bSupports; }
    // The n-th call of AppendRenderPass (0-based) is refused.
    void RefuseAppend(std::uint32_t uiCall) { m_kRefusedAppends.insert(uiCall); }
    void SetRefuseAlphaBlend(bool bRefuse) { m_bRefuseAlphaBlend = bRefuse; }
    void SetRefuseProgram(bool bRefuse) { m_bRefuseProgram = bRefuse; }
    void SetWithoutConstantMaps(bool bWithout) { m_bWithoutMaps = bWithout; }

    const std::vector<Pass>& GetPasses() const { return m_kPasses; }
    const std::vector<std::string>& GetLog() const { return m_kLog; }
    bool GetPipelineSwitch() const { return m_bPipelineSwitch; }

    static int GetLiveCount() { return ms_iLiveCount; }

private:
    NiFragmentShaderInstanceDescriptor m_kInstance;
    std::vector<Pass> m_kPasses;
    std::vector<std::string> m_kLog;
    std::set<std::uint32_t> m_kRefusedAppends;
    std::uint32_t m_uiAppendCalls = 0;
    bool m_bSupportsPassPrograms = true;
    bool m_bRefuseAlphaBlend = false;
    bool m_bRefuseProgram = false;
    bool m_bWithoutMaps = false;
    bool m_bPipelineSwitch = false;

    static int ms_iLiveCount;
};
