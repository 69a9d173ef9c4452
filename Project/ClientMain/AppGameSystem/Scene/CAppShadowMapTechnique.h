// CAppShadowMapTechnique: the shadow map. Each frame the characters near the player that lie in both the main
// camera's and the light camera's view are drawn from the sun into a 32-bit float texture ("FxGenerateShadow",
// or "FxGenerateSkinningShadow" for skinned geometry); the ground (and, by switch, buildings, objects and trees)
// switch to their shadow-receiving material twins and take the texture through a texture effect. The shaders
// find the light's matrices in "g_ShadowViewProj", "g_ShadowTexMat", "g_ShadowCameraPos" and "g_ShadowLightDir".
//
// Usable only on the Direct3D 9 renderer with pixel shader 2.0 and a D3DFMT_R32F render-target texture; without
// them Initialize answers false and the manager never selects it. Its seven tuning items ("DID_SHADOW...") are
// attached to the shadow manager's observer. Owned by the shadow manager; main thread; the scene is not owned.
#pragma once

#include "CAppShadowTechnique.h"
#include "NiRefPtr.h"
#include "NiVisibleArray.h"

#include <cstdint>
#include <memory>

class CAppBoolData;
class CAppDataObserver;
class CAppFloatData;
class CAppIntData;
class CAppSceneBase;
class CAppShadowCasterCuller;
class NiAVObject;
class NiCamera;
class NiMaterial;
class NiRenderedTexture;
class NiRenderer;
class NiRenderTargetGroup;
class NiTextureEffect;
struct D3DXMATRIX;

class CAppShadowMapTechnique : public CAppShadowTechnique
{
public:
    static constexpr uint32_t RECEIVER_PAIRS = 7;
    static constexpr float LIGHT_CAMERA_FAR = 20000.0f;

    explicit CAppShadowMapTechnique(CAppDataObserver* pkObserver);
    ~CAppShadowMapTechnique() override;

    void DetachScene() override { m_pkScene = nullptr; }
    // Draws the shadow map.
    void Update() override { RenderShadowMap(); }
    void SetReceivers(bool bOn) override;
    int32_t GetKind() const override { return 2; }

    // Checks the device once (pixel shader 2.0, a float render-target texture) and builds the items, the caster
    // culler and the materials; remembers the scene. -> whether the technique is initialised.
    bool Initialize(CAppSceneBase* pkScene);
    // The light camera, the shadow texture, its target group and the texture effect -> true when they exist.
    bool PrepareTargets();
    // A new texture of that size; nothing changes when it cannot be made.
    void SetTextureSize(uint32_t uiSize);
    void RenderShadowMap();
    // A player avatar exists and the technique is initialised.
    bool IsActive() const;

    void SetLightDistance(float fDistance) { m_fLightDistance = fDistance; }
    float GetLightDistance() const { return m_fLightDistance; }
    uint32_t GetTextureSize() const { return m_uiTextureSize; }
    bool IsInitialized() const { return m_bInitialized; }
    bool IsFormatSupported() const { return m_bFormatSupported; }
    NiCamera* GetLightCamera() const;
    NiTextureEffect* GetTextureEffect() const;
    NiRenderedTexture* GetShadowTexture() const;
    NiVisibleArray& GetCasters() { return m_kCasters; }
    CAppShadowCasterCuller* GetCasterCuller() const { return m_pkCuller.get(); }

    // The tuning values the manager reads.
    float GetColorValue() const;
    float GetLightDistanceValue() const;
    uint32_t GetTextureSizeValue() const;

    void SetShadowConstants(NiRenderer* pkRenderer, NiCamera* pkCamera, NiCamera* pkLightCamera);
    static void ComputeViewProjection(NiRenderer* pkRenderer, NiCamera* pkCamera, D3DXMATRIX& kOut);
    // The light direction of the world light with its z replaced by -height, normalised.
    static void ComputeLightRotation(float fDirX, float fDirY, float fHeight, NiAVObject* pkCamera);

    // Switches the geometry below the object to the receiving twins (on) or back; "NoShadow" geometry and
    // geometry without texturing keep their material.
    void SwitchReceivers(NiAVObject* pkObject, bool bOn);

private:
    void CreateItems();
    void RemoveItems();
    void AttachToGroup(NiAVObject* pkGroup, bool bOn);
    // Gives the texture effect the light's texture matrix as its projection.
    void SetEffectProjection(const D3DXMATRIX& kTexMat);

    float m_fLightDistance = 3000.0f;
    NiVisibleArray m_kCasters;
    NiRefPtr<NiTextureEffect> m_spTextureEffect;
    NiRefPtr<NiCamera> m_spLightCamera;
    NiRefPtr<NiRenderedTexture> m_spTexture;
    NiRefPtr<NiRenderTargetGroup> m_spTargetGroup;
    NiRefPtr<NiMaterial> m_spGenerateShadow;
    NiRefPtr<NiMaterial> m_spGenerateSkinningShadow;
    uint32_t m_uiTextureSize = 2048;
    bool m_bInitialized = false;
    bool m_bFormatSupported = false;
    bool m_bTargetsCreated = false;
    // The shadow texture holds the cleared "no shadow" and no caster was drawn since.
    bool m_bShadowCleared = false;
    CAppSceneBase* m_pkScene = nullptr;
    std::unique_ptr<CAppShadowCasterCuller> m_pkCuller;
    CAppDataObserver* m_pkObserver;
    CAppBoolData* m_pkAffectBuilding = nullptr;
    CAppBoolData* m_pkAffectObject = nullptr;
    CAppBoolData* m_pkAffectTree = nullptr;
    CAppIntData* m_pkTextureSize = nullptr;
    CAppFloatData* m_pkLightDistance = nullptr;
    CAppFloatData* m_pkColor = nullptr;
    CAppFloatData* m_pkCameraHeight = nullptr;
    uint32_t m_uiTextureFormat = 9;
    NiRefPtr<NiMaterial> m_aspNormal[RECEIVER_PAIRS];
    NiRefPtr<NiMaterial> m_aspReceiver[RECEIVER_PAIRS];
};
