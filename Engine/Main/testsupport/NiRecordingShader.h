// NiRecordingShader: a shader for tests that records the draw-protocol calls it receives, in order, and
// answers what the test sets.
//
// Every virtual operation appends its name to the log ("BeginPipeline", "SetupPass", ...). Answers:
//   - FirstPass answers the pass count set with SetPassCount (0 by default: the pass loop is skipped) and
//     NextPass the number of passes left after advancing, so a renderer loop runs exactly that many passes;
//   - the other u32 operations answer 0 unless SetAnswer(name, value) says otherwise;
//   - bool operations answer what the base shader answers unless SetAnswer(name, bool) says otherwise;
//   - PrepareGeometryData answers the renderer data set with SetPreparedData (null by default).
// The name and implementation are set by the test. Test thread only.
#pragma once

#include "NiShader.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class NiRecordingShader : public NiShader
{
public:
    NiRecordingShader(const char* pcName = nullptr, std::uint32_t uiImplementation = 0);

    void SetName(const char* pcName) { m_kName = pcName; }
    void SetImplementation(std::uint32_t uiImplementation) { m_uiImplementation = uiImplementation; }

    const std::vector<std::string>& GetLog() const { return m_kLog; }
    void ClearLog() { m_kLog.clear(); }
    std::uint32_t CountCalls(const char* pcName) const;

    void SetPassCount(std::uint32_t uiPassCount) { m_uiPassCount = uiPassCount; }
    void SetAnswer(const char* pcName, std::uint32_t uiAnswer) { m_kU32Answers[pcName] = uiAnswer; }
    void SetAnswer(const char* pcName, bool bAnswer) { m_kBoolAnswers[pcName] = bAnswer; }
    void SetPreparedData(NiGeometryData::RendererData* pkData) { m_pkPreparedData = pkData; }

    // The current pass: 0 after FirstPass, one more after each NextPass.
    std::uint32_t GetCurrentPass() const { return m_uiCurrentPass; }

    bool IsInitialized() override;
    bool Initialize() override;
    bool SetupGeometry(NiGeometry* pkGeometry) override;
    std::uint32_t BeginPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                const NiBoundSphere&) override;
    std::uint32_t RefreshPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                                  const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                                  const NiBoundSphere&) override;
    std::uint32_t SetupPass(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                            const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                            const NiBoundSphere&) override;
    std::uint32_t SetupTransforms(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                  NiGeometryData::RendererData*, const NiActiveProperties*, const NiEffectState*,
                                  const NiSpatialTransform&, const NiBoundSphere&) override;
    std::uint32_t SetupPrograms(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                                NiGeometryData::RendererData*, const NiActiveProperties*, const NiEffectState*,
                                const NiSpatialTransform&, const NiBoundSphere&) override;
    NiGeometryData::RendererData* PrepareGeometryData(NiGeometry*, const NiSkinPartition::Partition*,
                                                      NiGeometryData::RendererData*,
                                                      const NiActiveProperties*) override;
    std::uint32_t FinishPass(NiGeometry*, const NiSkinInstance*, const NiSkinPartition::Partition*,
                             NiGeometryData::RendererData*, const NiActiveProperties*, const NiEffectState*,
                             const NiSpatialTransform&, const NiBoundSphere&) override;
    std::uint32_t EndPipeline(NiGeometry*, const NiSkinInstance*, NiGeometryData::RendererData*,
                              const NiActiveProperties*, const NiEffectState*, const NiSpatialTransform&,
                              const NiBoundSphere&) override;
    std::uint32_t FirstPass() override;
    std::uint32_t NextPass() override;

    bool SupportsPassPrograms() override;
    bool AppendRenderPass(std::uint32_t& uiPassIndex) override;
    bool SetPipelineSwitch(bool bSwitch) override;

private:
    std::uint32_t Record(const char* pcName);
    bool RecordBool(const char* pcName, bool bDefault);

    std::vector<std::string> m_kLog;
    std::map<std::string, std::uint32_t> m_kU32Answers;
    std::map<std::string, bool> m_kBoolAnswers;
    NiGeometryData::RendererData* m_pkPreparedData = nullptr;
    std::uint32_t m_uiPassCount = 0;
    std::uint32_t m_uiCurrentPass = 0;
};

typedef NiRefPtr<NiRecordingShader> NiRecordingShaderPtr;
