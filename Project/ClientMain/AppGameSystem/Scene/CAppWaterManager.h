// CAppWaterManager: the coast and ocean water. Here in the form the scene calls: the water group handed over
// when a map loads, the reflection and refraction targets rendered before the scene, and the water drawn in the
// scene's order; each does nothing until the water surfaces come with the water issue. Created on first use;
// main thread.
#pragma once

#include "AppSingletonBase.h"
#include "NiRefPtr.h"

class CAppMapInfo;
class NiAVObject;
class NiCamera;
class NiRenderer;

class CAppWaterManager : public AppSingletonBase<CAppWaterManager>
{
public:
    CAppWaterManager();
    ~CAppWaterManager() override;

    static CAppWaterManager* GetInstance();

    // Keeps the water group of the new map (null: none).
    void AttachWaterScene(NiAVObject* pkWaterGroup);
    NiAVObject* GetWaterScene() const { return m_spWaterGroup; }
    void RenderReflectionMaps(NiRenderer* pkRenderer, NiCamera* pkCamera);
    void RenderWater(NiRenderer* pkRenderer, NiCamera* pkCamera);
    void Update(float fTime, float fDelta);
    // The map's water settings for the water surface; true without a surface.
    bool LoadWaterSettings(const CAppMapInfo* pkMapInfo);

private:
    NiRefPtr<NiAVObject> m_spWaterGroup;
};
