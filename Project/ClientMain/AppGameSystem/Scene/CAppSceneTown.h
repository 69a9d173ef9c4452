// CAppSceneTown: the scene of a town (map types 0, 1 and 6): sky, background, water, ground, buildings, objects,
// landmarks, foam, trees, grass, actors, ships, water group and input markers, in that order, each culled around
// the player. Each frame it updates the sky and static groups, runs the foam's controllers and then the water and
// the world light. Its settings include the coast water's. Its destruction empties the world's objects first.
// Owned by the scene manager; main thread.
#pragma once

#include "CAppSceneBase.h"

class CAppSceneTown : public CAppSceneBase
{
    NiDeclareTypeRecord(CAppSceneTown, CAppSceneBase)

public:
    CAppSceneTown();
    ~CAppSceneTown() override;

    // The base update, the static groups, the foam's controllers, the water, then the fog's transition step and the
    // world light's global-ambient fade.
    void Update(float fTime, float fDelta) override;
    void RenderScene(NiCamera* pkCamera) override;
    // Groups 0 to 3 (ground, buildings, objects, trees) are static.
    bool IsStaticGroupNode(NiAVObject* pkNode) override;
    // The base settings, then the coast water's map settings when a water surface exists.
    bool LoadSettings(const CAppMapInfo* pkMapInfo) override;
};
