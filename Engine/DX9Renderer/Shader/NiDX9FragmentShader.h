// NiDX9FragmentShader: the Direct3D shader a fragment material builds piece by piece through the shader's
// configuration operations (passes, blending, programs, constant maps, texture stages by map name). It keeps the
// material description it was built for, and binds the textures of its stages from the object's texturing
// property and texture effects at every draw. Configuration on a pass index not below the pass count, or an
// empty pass, answers false (null) and changes nothing. Render thread.
#pragma once

#include <cstdint>

#include "NiD3DShader.h"
#include "NiFragmentShaderInstanceDescriptor.h"

class NiMaterialDescriptor;

class NiDX9FragmentShader : public NiD3DShader
{
    NiDeclareTypeRecord(NiDX9FragmentShader, NiD3DShader)

public:
    // Texture-map selectors of a stage: a standard map, a decal or a shader map (index in the low 16 bits).
    static constexpr std::uint32_t MAP_BASE = 0x200000;
    static constexpr std::uint32_t MAP_DECAL = 0x1000000;
    static constexpr std::uint32_t MAP_SHADER = 0x2000000;
    // Object-map selector kinds (high byte; the low byte is the index among switched-on effects).
    static constexpr std::uint16_t OBJECT_ENVIRONMENT = 5;
    static constexpr std::uint16_t OBJECT_PROJECTED_SHADOW = 6;
    static constexpr std::uint16_t OBJECT_PROJECTED_LIGHT = 7;
    static constexpr std::uint16_t OBJECT_FOG = 8;

    explicit NiDX9FragmentShader(const NiMaterialDescriptor* pkDescriptor);
    ~NiDX9FragmentShader() override;

    bool SupportsPassPrograms() override { return true; }
    bool AppendRenderPass(std::uint32_t& uiPassIndex) override;
    bool SetPassAlphaBlend(std::uint32_t uiPass, bool bAlphaBlend, bool bKeepSrcBlend,
                           NiAlphaProperty::AlphaFunction eSrcBlend, bool bKeepDestBlend,
                           NiAlphaProperty::AlphaFunction eDestBlend) override;
    // A vertex program (type 0) becomes the pass's vertex shader, a pixel program (1) its pixel shader.
    bool SetPassProgram(std::uint32_t uiPass, NiGPUProgram* pkProgram, std::uint32_t& uiProgramType) override;
    // The pass's vertex (0) or pixel (1) map, created when missing.
    NiShaderConstantMap* GetPassConstantMap(std::uint32_t uiPass, std::uint32_t uiProgramType) override;
    // A new stage selecting the named map ("Base" ... "Parallax", "Decal", "Shader") or texture effect
    // ("ProjectedLight", "ProjectedShadow", "EnvironmentMap", "FogMap") with the index; an unknown name leaves
    // the stage without a selector. The variable is not used.
    bool AssignPassSampler(std::uint32_t uiPass, std::uint32_t& uiStage, const char* pcSemantic,
                           const char* pcVariable, std::uint32_t uiIndex) override;
    NiShaderInstanceDescriptor* GetInstanceDescriptor() override { return &m_kDescriptor; }
    // A Direct3D declaration for the renderer's device (null past its vertex streams or without a renderer), kept
    // as the shader's own in place of any earlier one.
    NiShaderDeclaration* CreateShaderDeclaration(std::uint32_t uiEntryCount, std::uint32_t uiStreamCount) override;
    // With a skin partition: on pass 0 the bone matrices for vertex programs (three rows, transposed, root kept
    // apart); on every pass the partition's vertex blend and the world transform without the fixed-function world
    // matrix. Without one, the pass shader's.
    std::uint32_t SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                  const NiSkinPartition::Partition* pkPartition,
                                  NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                  const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                  const NiBoundSphere& kWorldBound) override;
    // Binds the stage textures of the object, then the pass-based shader's pipeline start.
    std::uint32_t BeginPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                const NiBoundSphere& kWorldBound) override;
    std::uint32_t FinishPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                             const NiSkinPartition::Partition* pkPartition,
                             NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                             const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                             const NiBoundSphere& kWorldBound) override;
    // True when initialised, else Initialize.
    virtual bool InitializeIfNeeded();

    // Every stage of every pass takes its texture, clamp and filter mode from the object (none: cleared).
    void BindStageTextures(const NiActiveProperties* pkState, const NiEffectState* pkEffects);

private:
    NiD3DRenderPass* ConfigurablePass(std::uint32_t uiPass) const;

    NiFragmentShaderInstanceDescriptor m_kDescriptor;
};

typedef NiRefPtr<NiDX9FragmentShader> NiDX9FragmentShaderPtr;
