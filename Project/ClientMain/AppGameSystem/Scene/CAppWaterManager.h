// CAppWaterManager: the water of the current map. It owns one water surface made from the map's water group (a
// coast surface for a child named "coast", a tiled ocean for "ocean"), the five water materials of the quality
// levels and the two extra passes the better water shaders read: a reflection of the scene mirrored in the water
// plane (level 0) and a refraction image of what lies below the water (levels 0 to 2), each into a 512 x 512
// target made on first use. It answers the height of the water at a place and time, and at sea fades the ocean
// items toward the map's colour-table row. Created on first use; main thread.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

class CAppMapInfo;
#include <cstdint>

class CAppSceneBase;
class CAppWaterSurface;
class NiAVObject;
class NiCamera;
class NiMaterial;
class NiNode;
class NiRenderedTexture;
class NiRenderer;
class NiRenderTargetGroup;

class CAppWaterManager : public AppSingletonBase<CAppWaterManager>
{
public:
    static constexpr int32_t LEVEL_COUNT = 5;
    static constexpr int32_t LEVEL_NONE = 5;
    static constexpr uint32_t TARGET_SIZE = 512;
    static constexpr float REFLECT_FAR = 30000.0f;

    // The colour-table values the water fades toward (record words 17 to 32 and the interval, word 35).
    struct MapOceanRecord
    {
        float m_fWaveFreq = 0.0f;
        float m_fWaveAmp = 0.0f;
        float m_fBaseMapScale = 0.0f;
        float m_fBumpMapScale = 0.0f;
        float m_afBaseMapSpeed[2] = {};
        float m_afBumpMapSpeed[2] = {};
        float m_fBumpAmount = 0.0f;
        float m_fFresnelBias = 0.0f;
        float m_afFogColor[3] = {};
        float m_afRefractColor[3] = {};
        uint32_t m_uiInterval = 0;
    };

    CAppWaterManager();
    ~CAppWaterManager() override;

    static CAppWaterManager* GetInstance();

    // Builds the water from the group's children (the last "coast" or "ocean" node wins); false for null.
    bool AttachWaterScene(NiAVObject* pkWaterGroup);
    NiAVObject* GetWaterScene() const { return m_spWaterGroup; }
    // Deletes the surface, lets go of the group, both targets and textures; level 5.
    void ReleaseWater();
    CAppWaterSurface* GetWater() const { return m_pkSurface; }
    // The surface's height at the place and time; the position's own z without water.
    float GetWaterHeight(const NiVector3& kPosition, float fTime) const;

    // Levels 0-4 (5 is none); without pixel shader 2.0 a level below 3 becomes 3; stored only with water.
    void SetQualityLevel(int32_t iLevel);
    int32_t GetQualityLevel() const { return m_iLevel; }
    NiMaterial* GetLevelMaterial(int32_t iLevel) const;
    // Whether the renderer's device runs pixel shader 2.0 (only the Direct3D 9 renderer can).
    static bool HasPixelShader20(NiRenderer* pkRenderer);

    // The map's colour-table row; false (and no fade) without one.
    bool LoadMapOceanSettings(const char* pcMapCode);
    void SetMapOceanRecord(const MapOceanRecord& kRecord);
    void SetMapSettingsLoaded(bool bLoaded) { m_bMapSettingsLoaded = bLoaded; }
    bool IsMapSettingsLoaded() const { return m_bMapSettingsLoaded; }
    // One fade step of every faded item toward the record (what Update does once per interval at sea).
    void StepTowardMap();

    void Update(float fTime, float fDelta);
    // The map's water settings for the water surface; true without a surface.
    bool LoadWaterSettings(const CAppMapInfo* pkMapInfo);
    bool RenderWater(NiRenderer* pkRenderer, NiCamera* pkCamera);
    void RenderReflectionMaps(NiRenderer* pkRenderer, NiCamera* pkCamera);

    NiCamera* GetReflectionCamera() const { return m_spReflectCamera; }
    NiRenderedTexture* GetReflectionTexture() const { return m_spReflectTexture; }
    NiRenderedTexture* GetRefractionTexture() const { return m_spRefractTexture; }
    NiRenderTargetGroup* GetReflectionTarget() const { return m_spReflectTarget; }
    NiRenderTargetGroup* GetRefractionTarget() const { return m_spRefractTarget; }
    bool CreateReflectionTarget(NiRenderer* pkRenderer);
    bool CreateRefractionTarget(NiRenderer* pkRenderer);
    // Places the reflection camera for a camera above water of height h (mirrored in the plane z = h).
    void PlaceReflectionCamera(const NiCamera* pkCamera, float fHeight);

private:
    void CreateWaterForNode(NiAVObject* pkObject);
    bool CreateTarget(NiRenderer* pkRenderer, bool bReflection);
    void PutTexturesOnGeometry(NiAVObject* pkObject);
    void RenderReflection(NiRenderer* pkRenderer, NiCamera* pkCamera, CAppSceneBase* pkScene, float fHeight);
    void RenderRefraction(NiRenderer* pkRenderer, NiCamera* pkCamera, CAppSceneBase* pkScene, float fHeight);
    void DropToLevel3();

    NiRefPtr<NiAVObject> m_spWaterGroup;
    NiRefPtr<NiCamera> m_spReflectCamera;
    NiRefPtr<NiRenderTargetGroup> m_spRefractTarget;
    NiRefPtr<NiRenderTargetGroup> m_spReflectTarget;
    NiRefPtr<NiRenderedTexture> m_spReflectTexture;
    NiRefPtr<NiRenderedTexture> m_spRefractTexture;
    uint32_t m_uiTargetSize = TARGET_SIZE;
    bool m_bTargetsReady = false;
    CAppWaterSurface* m_pkSurface = nullptr;
    int32_t m_iLevel = LEVEL_NONE;
    NiRefPtr<NiMaterial> m_aspMaterials[LEVEL_COUNT];
    MapOceanRecord m_kRecord;
    uint32_t m_uiLastFade = 0;
    bool m_bMapSettingsLoaded = false;
};
