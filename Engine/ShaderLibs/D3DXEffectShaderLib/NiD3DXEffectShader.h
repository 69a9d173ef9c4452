// NiD3DXEffectShader: the engine shader that renders geometry with one technique of a D3DX effect. It plugs the
// effect into the renderer's per-geometry protocol: BeginPipeline selects the technique (binding the effect again
// through the factory after a device change), FirstPass begins the effect with flags 7 (nothing saved: the
// engine's caches and the effect state manager keep device state), each pass sets every parameter the technique
// uses, then BeginPass and CommitChanges, FinishPass ends the pass and the last NextPass ends the effect.
//
// Created by NiD3DXEffectTechnique::GetD3DShader, which holds one reference; materials hold more. A geometry whose
// effect cannot be bound is skipped (no SetTechnique, no Begin). Render thread only.
#pragma once

#include "NiD3DShader.h"

#include <d3dx9effect.h>

#include <cstdint>

class NiD3DXEffectTechnique;
class NiDX9DeviceStateCache;

class NiD3DXEffectShader : public NiD3DShader
{
    NiDeclareTypeRecord(NiD3DXEffectShader, NiD3DShader)

public:
    NiD3DXEffectShader();
    ~NiD3DXEffectShader() override;

    // Set by the technique that creates the shader.
    void SetTechnique(NiD3DXEffectTechnique* pkTechnique) { m_pkTechnique = pkTechnique; }
    NiD3DXEffectTechnique* GetTechnique() const { return m_pkTechnique; }
    void SetShaderName(const char* pcName) { m_kName = pcName; }
    void SetEffectImplementation(std::uint32_t uiImplementation);
    std::uint32_t GetEffectImplementation() const { return m_uiEffectImplementation; }
    void SetUsesNiRenderState(bool bUses) { m_bApplyPropertyStates = bUses; }
    void SetUsesNiLightState(bool bUses) { m_bUseLightManager = bUses; }
    bool GetUsesNiLightState() const { return m_bUseLightManager; }
    void SetSoftwareVertexProcessing(bool bSoftware) { m_bSoftwareVP = bSoftware; }
    bool GetSoftwareVertexProcessing() const { return m_bSoftwareVP; }
    void SetBoneLayout(std::uint32_t uiRowsPerBone, bool bWorldSpace);
    std::uint32_t GetBoneRows() const { return m_uiBoneRows; }
    bool GetBonesInWorldSpace() const { return m_bWorldSpaceBones; }
    ID3DXEffect* GetEffect() const { return m_pkEffect; }
    D3DXHANDLE GetTechniqueHandle() const { return m_hTechnique; }

    bool Initialize() override;
    bool SetupGeometry(NiGeometry* pkGeometry) override;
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
    std::uint32_t SetupPrograms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                const NiSkinPartition::Partition* pkPartition,
                                NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                const NiBoundSphere& kWorldBound) override;
    std::uint32_t FinishPass(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                             const NiSkinPartition::Partition* pkPartition,
                             NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                             const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                             const NiBoundSphere& kWorldBound) override;
    std::uint32_t FirstPass() override;
    std::uint32_t NextPass() override;
    void HandleDeviceLost() override;
    void HandleDeviceReset() override;
    bool AllPassesHaveVertexShaders() override;
    bool AnyPassHasVertexShader() override;
    bool AllPassesHavePixelShaders() override;
    bool AnyPassHasPixelShader() override;

    // The file's effect went away: the shader lets go of it, its handle and its declaration, and binds again on
    // the next Initialize or BeginPipeline.
    void ReleaseEffectResources();
    // Every texture stage of the cache reads its own coordinate set, untransformed.
    static void ResetTextureStages(NiDX9DeviceStateCache* pkState);
    // Takes the technique's effect (re-created through the factory when it is gone) and the technique's handle;
    // false when either is missing.
    bool BindToEffect();

private:
    void BuildDeclaration();

    NiD3DXEffectTechnique* m_pkTechnique = nullptr;
    D3DXHANDLE m_hTechnique = nullptr;
    ID3DXEffect* m_pkEffect = nullptr; // one reference
    std::uint32_t m_uiEffectImplementation = 0;
    std::uint32_t m_uiBoneRows = 4;
    bool m_bWorldSpaceBones = false;
    bool m_bSoftwareVP = false;
    bool m_bSkipGeometry = false;
};

typedef NiRefPtr<NiD3DXEffectShader> NiD3DXEffectShaderPtr;
