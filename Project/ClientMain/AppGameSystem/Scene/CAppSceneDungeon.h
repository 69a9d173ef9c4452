// CAppSceneDungeon: the scene of a dungeon (map types 2 and 7): no sky; rooms, water, landmarks, trees, grass
// (whatever the grass option), water surfaces, actors, objects and input markers; its root group is the room
// group. Owned by the scene manager; main thread.
#pragma once

#include "CAppSceneTown.h"

class CAppSceneDungeon : public CAppSceneTown
{
    NiDeclareTypeRecord(CAppSceneDungeon, CAppSceneTown)

public:
    CAppSceneDungeon();
    ~CAppSceneDungeon() override;

    void RenderScene(NiCamera* pkCamera) override;
    NiAVObject* GetRootGroupNode() override;
};
