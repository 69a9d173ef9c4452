// CAppSceneManager: the singleton through which the client reaches the scene of the current map. It owns that
// scene (deleted when another is set, when it is released and with the manager), hands out its culling planes,
// and owns the two grass settings every map uses: "DID_GRASSON" (the colour-varying grass material) and
// "DID_GRASS_LIGHTSCALEBIAS", which its observer writes to the shader constant "g_GrassLightScaleBias".
//
// Created on first use (it creates the world light, which it destroys with itself); main thread only.
#pragma once

#include "AppSingletonBase.h"

#include <cstdint>
#include <memory>

class CAppBoolData;
class CAppGrassObserver;
class CAppPoint3Data;
class CAppSceneBase;
class NiPlane3;

class CAppSceneManager : public AppSingletonBase<CAppSceneManager>
{
public:
    CAppSceneManager();
    ~CAppSceneManager() override;

    static CAppSceneManager* GetInstance();

    // Deletes the current scene (when it is another one) and keeps the given one.
    void SetScene(CAppSceneBase* pkScene);
    CAppSceneBase* GetCurrentScene() const { return m_pkScene; }
    // Removes the live effects, resets fishing, takes the actors' region effects off, deletes the scene and forgets
    // it.
    void ReleaseScene();
    // The current scene's ground height; NO_GROUND_HEIGHT without a scene.
    float GetGroundHeight(float fX, float fY, float fZ) const;
    // The current scene's planes of the group, or six zero planes and mask 63 without a scene.
    void GetCullingPlanes(NiPlane3* pkPlanes, uint32_t& uiMask, int32_t iGroup) const;

    bool IsGrassOn() const;
    CAppBoolData* GetGrassOnItem() const { return m_pkGrassOn; }
    CAppPoint3Data* GetGrassLightScaleBiasItem() const { return m_pkGrassScaleBias; }

private:
    CAppSceneBase* m_pkScene = nullptr;
    std::unique_ptr<CAppGrassObserver> m_pkObserver;
    CAppBoolData* m_pkGrassOn = nullptr;
    CAppPoint3Data* m_pkGrassScaleBias = nullptr;
};
