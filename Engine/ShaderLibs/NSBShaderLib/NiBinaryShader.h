// NiBinaryShader: the renderer shader made from a binary shader's implementation (NSBShader::GetD3DShader):
// its passes, stages, states, constant maps and declaration as the Direct3D shader core holds them, plus what
// the implementation's requirements say about skinning, binormals and the engine's own states, and the user-data
// sets of the shader, the implementation and each pass.
//
// At run time it adds to NiD3DShader: the pass programs loaded by file name through the program factory when it
// is initialised, an alpha property and a time controller for each geometry it is given, per-draw selection of
// each stage's texture from the object's texturing property or dynamic effects, and skinned transformations for
// partitions of more than four bones. Reference-counted; main thread.
#pragma once

#include "NSBUserDefinedDataSet.h"
#include "NiD3DShader.h"

#include <cstdint>
#include <vector>

class NiBinaryShader : public NiD3DShader
{
    NiDeclareTypeRecord(NiBinaryShader, NiD3DShader)

public:
    NiBinaryShader() = default;

    void SetName(const char* pcName) { m_kName = pcName; }
    void SetImplementation(std::uint32_t uiImplementation) { m_uiImplementation = uiImplementation; }

    void SetUsesNiRenderState(bool bUses) { m_bApplyPropertyStates = bUses; }
    bool GetUsesNiRenderState() const { return m_bApplyPropertyStates; }
    void SetUsesNiLightState(bool bUses) { m_bUseLightManager = bUses; }
    bool GetUsesNiLightState() const { return m_bUseLightManager; }
    void SetBonesPerPartition(std::uint32_t uiBones) { m_uiBonesPerPartition = uiBones; }
    std::uint32_t GetBonesPerPartition() const { return m_uiBonesPerPartition; }
    void SetBoneMatrixRegisters(std::uint32_t uiRows) { m_uiBoneMatrixRegisters = uiRows; }
    std::uint32_t GetBoneMatrixRegisters() const { return m_uiBoneMatrixRegisters; }
    void SetBoneCalcMethod(std::uint32_t uiMethod) { m_uiBoneCalcMethod = uiMethod; }
    std::uint32_t GetBoneCalcMethod() const { return m_uiBoneCalcMethod; }
    void SetBinormalTangentMethod(std::uint32_t uiMethod) { m_uiBinormalTangentMethod = uiMethod; }
    std::uint32_t GetBinormalTangentMethod() const { return m_uiBinormalTangentMethod; }
    void SetBinormalTangentUVSource(std::uint32_t uiSource) { m_uiBinormalTangentUVSource = uiSource; }
    std::uint32_t GetBinormalTangentUVSource() const { return m_uiBinormalTangentUVSource; }

    NiD3DShaderConstantMap* GetPixelConstantMap() const { return m_spPixelConstantMap; }
    NiD3DShaderConstantMap* GetVertexConstantMap() const { return m_spVertexConstantMap; }

    void SetShaderUserData(NSBUserDefinedDataSet* pkSet) { m_spShaderUserData = pkSet; }
    NSBUserDefinedDataSet* GetShaderUserData() const { return m_spShaderUserData; }
    void SetImplementationUserData(NSBUserDefinedDataSet* pkSet) { m_spImplementationUserData = pkSet; }
    NSBUserDefinedDataSet* GetImplementationUserData() const { return m_spImplementationUserData; }
    // The pass array grows to the index as needed.
    void SetPassUserData(std::uint32_t uiPass, NSBUserDefinedDataSet* pkSet);
    NSBUserDefinedDataSet* GetPassUserData(std::uint32_t uiPass) const;
    // Stores the pass as the next one and sizes the pass user-data array to the pass count.
    void InsertPass(NiD3DRenderPass* pkPass);
    void SetShaderDecl(NiShaderDeclaration* pkDeclaration) { SetDeclaration(pkDeclaration); }

    // Binds the renderer and loads every pass's programs once; a program that cannot be made leaves its pass
    // without it. False only when the current renderer is not a Direct3D 9 renderer; without any renderer the
    // shader is made ready without programs (tools and tests build shaders without a device).
    bool Initialize() override;
    // The pass's vertex (pixel) program from its file name and entry point; true when the pass names none.
    bool LoadVertexShaderProgram(NiD3DRenderPass& kPass);
    bool LoadPixelShaderProgram(NiD3DRenderPass& kPass);

    // The alpha property that the blending and alpha-test states ask for, a time controller when a constant map
    // reads the time, and the declaration's vertex processing; then the base set-up. False for a null geometry.
    bool SetupGeometry(NiGeometry* pkGeometry) override;
    // Chooses each stage's texture for the object, then the base.
    std::uint32_t RefreshPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                  NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                  const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                  const NiBoundSphere& kWorldBound) override;
    // Programs skin on the GPU: bone matrices on pass 0 with the requirements' rows and kind, the partition's bone
    // count as the vertex-blend count, the object's world transform.
    std::uint32_t SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                  const NiSkinPartition::Partition* pkPartition,
                                  NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                  const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                  const NiBoundSphere& kWorldBound) override;

private:
    void SelectStageTextures(NiD3DRenderPass& kPass, const NiActiveProperties* pkState, const NiEffectState* pkEffects);
    void SkinOnProgram(const NiSkinInstance* pkSkin, const NiSkinPartition::Partition* pkPartition,
                       const NiSpatialTransform& kWorld);

    std::uint32_t m_uiBonesPerPartition = 0;
    std::uint32_t m_uiBoneMatrixRegisters = 0;
    std::uint32_t m_uiBoneCalcMethod = 0;
    std::uint32_t m_uiBinormalTangentMethod = 0;
    std::uint32_t m_uiBinormalTangentUVSource = 0xFFFF;
    NSBUserDefinedDataSetPtr m_spShaderUserData;
    NSBUserDefinedDataSetPtr m_spImplementationUserData;
    std::vector<NSBUserDefinedDataSetPtr> m_kPassUserData;
};
typedef NiRefPtr<NiBinaryShader> NiBinaryShaderPtr;
