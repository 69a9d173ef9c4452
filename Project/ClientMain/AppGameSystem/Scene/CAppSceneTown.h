// CAppSceneTown: the scene of a town (map types 0, 1 and 6): sky, background, water, ground, buildings, objects,
// landmarks, foam, trees, grass, actors, ships, water group and input markers, in that order, each culled around
// the player. Its destruction empties the world's objects first. Owned by the scene manager; main thread.
#pragma once

#include "CAppSceneBase.h"

class CAppSceneTown : public CAppSceneBase
{
    NiDeclareTypeRecord(CAppSceneTown, CAppSceneBase)

public:
    CAppSceneTown();
    ~CAppSceneTown() override;

    // The base update, then the fog's transition step and the world light's global-ambient fade.
    void Update(float fTime, float fDelta) override;
    void RenderScene(NiCamera* pkCamera) override;
};
