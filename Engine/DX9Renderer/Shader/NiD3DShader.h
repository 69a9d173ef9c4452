// NiD3DShader: the pass-based shader: passes in order (NiD3DRenderPass), shader-wide render states applied
// before the passes and restored after them, shader-wide constant maps set with every pass's programs, and the
// vertex declaration the shader packs meshes for.
//
// The renderer drives it per object: BeginPipeline (an uninitialised shader answers 0xFFFFFFFF and is not
// drawn), FirstPass, then per pass SetupPass, SetupTransforms, PrepareGeometryData, SetupPrograms, the draw and
// FinishPass, NextPass until it answers 0, and EndPipeline. Bone matrices are computed on pass 0 and loaded on
// every pass; an unskinned object's world transform is loaded on pass 0 only; meshes are packed on pass 0, and
// volatile skinned partitions on every pass. Render thread only.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "NiD3DRenderPass.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderInterface.h"
#include "NiShaderDeclaration.h"
#include "NiTArray.h"

class NiD3DRenderStateSet;

class NiD3DShader : public NiD3DShaderInterface
{
    NiDeclareTypeRecord(NiD3DShader, NiD3DShaderInterface)

public:
    NiD3DShader();
    ~NiD3DShader() override;

    std::uint32_t BeginPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                const NiBoundSphere& kWorldBound) override;
    std::uint32_t SetupPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                            NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                            const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                            const NiBoundSphere& kWorldBound) override;
    std::uint32_t SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                  const NiSkinPartition::Partition* pkPartition,
                                  NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                  const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                  const NiBoundSphere& kWorldBound) override;
    NiGeometryData::RendererData* PrepareGeometryData(NiGeometry* pkGeometry,
                                                      const NiSkinPartition::Partition* pkPartition,
                                                      NiGeometryData::RendererData* pkRendererData,
                                                      const NiActiveProperties* pkState) override;
    std::uint32_t SetupPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                const NiSkinPartition::Partition* pkPartition,
                                NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                const NiBoundSphere& kWorldBound) override;
    std::uint32_t EndPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                              NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                              const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                              const NiBoundSphere& kWorldBound) override;
    // Makes pass 0 current and answers the pass count.
    std::uint32_t FirstPass() override;
    // Ends the current pass (its saved states restored) and answers the passes still to go; after the last the
    // last pass stays current.
    std::uint32_t NextPass() override;
    // Stores whether BeginPipeline applies the object's property state; true.
    bool SetPipelineSwitch(bool bSwitch) override;

    // Builds the geometry's per-object constant record (NiSCMExtraData) for the attribute entries of this shader's
    // constant maps: an older record is removed first, and none is attached when the maps have no such entry.
    // True (also for a null geometry). The engine asks for it through SetupGeometry when a material hands this
    // shader to a geometry.
    virtual bool PrepareGeometry(NiGeometry* pkGeometry);
    bool SetupGeometry(NiGeometry* pkGeometry) override { return PrepareGeometry(pkGeometry); }

    NiShaderDeclaration* GetDeclaration() const override { return m_spDeclaration; }
    void SetDeclaration(NiShaderDeclaration* pkDeclaration) override;
    void ReleaseDeviceObjects() override;
    void RecreateDeviceObjects() override;
    bool AllPassesHaveVertexShaders() override;
    bool AnyPassHasVertexShader() override;
    bool AllPassesHavePixelShaders() override;
    bool AnyPassHasPixelShader() override;

    // Building: passes are appended in order.
    void AppendPass(NiD3DRenderPass* pkPass);
    NiD3DRenderPass* GetPass(std::uint32_t uiIndex) const;
    std::uint32_t GetPassCount() const { return m_uiPassCount; }
    std::uint32_t GetCurrentPassIndex() const { return m_uiCurrentPass; }
    NiD3DRenderPass* GetCurrentPass() const { return m_spCurrentPass; }
    virtual void ClearPasses();
    // Takes ownership; the set held before goes back to its pool.
    void SetRenderStateSet(NiD3DRenderStateSet* pkSet);
    NiD3DRenderStateSet* GetRenderStateSet() const { return m_pkRenderStates; }
    void SetPixelConstantMap(NiD3DShaderConstantMap* pkMap) { m_spPixelConstantMap = pkMap; }
    void SetVertexConstantMap(NiD3DShaderConstantMap* pkMap) { m_spVertexConstantMap = pkMap; }
    bool GetUsesPropertyStates() const { return m_bApplyPropertyStates; }
    void SetUseLightManager(bool bUse) { m_bUseLightManager = bUse; }

protected:
    bool m_bApplyPropertyStates = false;
    bool m_bUseLightManager = false;
    NiShaderDeclarationPtr m_spDeclaration;
    NiD3DRenderStateSet* m_pkRenderStates = nullptr;
    NiD3DShaderConstantMapPtr m_spPixelConstantMap;
    NiD3DShaderConstantMapPtr m_spVertexConstantMap;
    std::uint32_t m_uiCurrentPass = 0;
    std::uint32_t m_uiPassCount = 0;
    NiD3DRenderPassPtr m_spCurrentPass;
    NiTArray<NiD3DRenderPassPtr> m_kPasses;
    // The bone matrices computed on pass 0 for the passes that follow.
    const D3DMATRIX* m_pkBoneMatrices = nullptr;
    std::uint32_t m_uiBoneMatrixCount = 0;
};

typedef NiRefPtr<NiD3DShader> NiD3DShaderPtr;
