// NiD3DDefaultShader: the fixed-function shader of every object that has no shader of its own. Per object it turns
// the texturing property (base, dark, detail, gloss, glow, bump and decal maps), the alpha and fog properties and
// the texture effects that reach the object (projected lights and shadows with or without clipping plane,
// environment and fog maps) into passes of texture stages that fit the device's stage and texture limits; passes
// after the first blend onto the frame buffer so that together they give the single-pass result, and a closing
// pass adds the fog colour when there is more than one pass.
//
// The renderer creates one and draws objects without a shader with it (and the screen textures). The texture
// effects of the last effect state are kept sorted (plain pointers) until the next frame begins, the effect state
// changes, or an effect is purged. The passes built for one object serve the next one when everything the build
// read is provably the same (same properties with no property changed since, same texture sets and limits, no
// texture effects, no texture transforms, no closing fog pass); otherwise they are built anew. Render thread only.
// Unusable arguments make RefreshPipeline answer 0xFFFFFFFF with no pass; a stage that does not fit is left out or
// moved to another pass.
#pragma once

#include <cstdint>
#include <vector>

#include "NiD3DShader.h"
#include "NiTexturingProperty.h"

class NiAlphaProperty;
class NiProperty;
class NiD3DTexStage;
class NiDynamicEffect;
class NiTextureEffect;

class NiD3DDefaultShader : public NiD3DShader
{
    NiDeclareTypeRecord(NiD3DDefaultShader, NiD3DShader)

public:
    NiD3DDefaultShader();
    ~NiD3DDefaultShader() override;

    // NiD3DShader's, then the blend-texture-alpha and bump operations the device offers.
    bool Initialize() override;
    // Applies the property state, sets the lights up and keeps the LIGHTING state the passes change.
    std::uint32_t BeginPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                const NiBoundSphere& kWorldBound) override;
    // Builds this object's passes; 0, or 0xFFFFFFFF for unusable arguments.
    std::uint32_t RefreshPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                  NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                  const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                  const NiBoundSphere& kWorldBound) override;
    // Puts LIGHTING back as BeginPipeline found it.
    std::uint32_t EndPipeline(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                              NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                              const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                              const NiBoundSphere& kWorldBound) override;

    // Also forgets the passes kept for the next object.
    void ClearPasses() override;

    // Forgets the sorted effects: at every frame begin and whenever an effect goes away.
    void ResetEffectCache();
    // An effect is going away: the sorted effects are dropped when it is a texture effect.
    void PurgeEffect(NiDynamicEffect* pkEffect);

    // Read-back.
    std::uint32_t GetBumpOperation() const { return m_uiBumpOp; }
    bool GetBlendTextureAlphaSupport() const { return m_bBlendTextureAlpha; }
    const NiEffectState* GetSortedEffectState() const { return m_pkLastEffects; }
    std::uint32_t GetSortCount() const { return m_uiSortCount; }
    // How many times RefreshPipeline built passes (read-back: reused passes do not count).
    std::uint32_t GetBuildCount() const { return m_uiBuildCount; }

private:
    enum EffectList
    {
        PROJ_LIGHTS_PLANE,
        PROJ_LIGHTS,
        PROJ_SHADOWS_PLANE,
        PROJ_SHADOWS,
        ENV_MAPS,
        FOG_MAPS,
        EFFECT_LIST_COUNT
    };
    // What one build reads of the object.
    struct Build;

    void SortEffects(const NiEffectState* pkEffects);
    void SortEffect(NiDynamicEffect* pkEffect, bool bUsePlane);
    bool BuildPasses(Build& kBuild);
    void BuildBasePasses(Build& kBuild);
    void BuildDecalPasses(Build& kBuild);
    void BuildShadowPasses(Build& kBuild);
    void BuildEnvironmentPass(Build& kBuild);
    void BuildGlowPass(Build& kBuild);
    void BuildFogMapPasses(Build& kBuild);
    void BuildFogPass(Build& kBuild);

    // Pass budget.
    void NewPass(std::uint32_t uiSrc, std::uint32_t uiDest, bool bReserve, bool bFirstStage);
    void ClosePass(const Build* pkBuild);
    bool OpenPassBlends(std::uint32_t uiSrc, std::uint32_t uiDest) const;
    bool HasRoom(bool bTexture) const;
    bool IsFirstStageOfPass() const;

    // Stage recipes; each answers the stage added (null when it does not fit).
    NiD3DTexStage* AddStage(NiTexture* pkTexture);
    NiD3DTexStage* AddMapStage(const NiTexturingProperty::Map* pkMap, std::uint32_t uiHighestSet);
    NiD3DTexStage* AddEffectStage(const NiTextureEffect* pkEffect);
    NiD3DTexStage* AddClipPlaneStage(const NiTextureEffect* pkEffect);
    NiD3DTexStage* AddBumpStage(const NiTexturingProperty::BumpMap* pkMap, std::uint32_t uiHighestSet);
    static void SetStageState(NiD3DTexStage* pkStage, std::uint32_t uiState, std::uint32_t uiValue);
    void SetPassState(std::uint32_t uiState, std::uint32_t uiValue, bool bSave);

    std::vector<NiTextureEffect*> m_akEffects[EFFECT_LIST_COUNT];
    bool m_bReserveAlphaStage = false;
    bool m_bFirstStage = false;
    std::uint32_t m_uiHighestSet = 0;
    std::int32_t m_iStagesLeft = 0;
    std::int32_t m_iTexturesLeft = 0;
    std::uint32_t m_uiSavedLighting = 0;
    bool m_bBlendTextureAlpha = false;
    std::uint32_t m_uiBumpOp = 1; // DISABLE: no bump mapping
    bool m_bSinglePassDecals = true;
    const NiEffectState* m_pkLastEffects = nullptr;
    std::uint32_t m_uiSortCount = 0;

    // The pass being filled (null when none is open), the passes closed so far and each pass's blend factors.
    NiD3DRenderPass* m_pkOpenPass = nullptr;
    std::uint32_t m_uiClosedPasses = 0;
    std::vector<std::uint32_t> m_kPassSrc;
    std::vector<std::uint32_t> m_kPassDest;

    // What the last build read, for reusing its passes; valid only while m_bReusable.
    struct BuildInputs
    {
        const NiProperty* pkTexturing = nullptr;
        const NiProperty* pkAlpha = nullptr;
        const NiProperty* pkFog = nullptr;
        std::uint32_t uiSets = 0;
        std::uint32_t uiMaxStages = 0;
        std::uint32_t uiMaxTextures = 0;
        std::uint32_t uiRevision = 0;
        bool operator==(const BuildInputs&) const = default;
    };
    BuildInputs m_kLastInputs;
    bool m_bReusable = false;
    bool m_bBuildReadVolatile = false; // the running build read a texture transform or the current fog colour
    std::uint32_t m_uiBuildCount = 0;
};

typedef NiRefPtr<NiD3DDefaultShader> NiD3DDefaultShaderPtr;
