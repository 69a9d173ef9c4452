// CAppSceneDungeon: the scene of a dungeon (map types 2 and 7): no sky; rooms, water, landmarks, trees, grass
// (whatever the grass option), water surfaces, actors, objects and input markers; its root group is the room
// group. Owned by the scene manager; main thread.
#pragma once

#include "CAppSceneTown.h"
#include "NiNode.h"

class CAppSceneDungeon : public CAppSceneTown
{
    NiDeclareTypeRecord(CAppSceneDungeon, CAppSceneTown)

public:
    CAppSceneDungeon();
    ~CAppSceneDungeon() override;

    void RenderScene(NiCamera* pkCamera) override;
    NiAVObject* GetRootGroupNode() override;
    // With the dungeon's omni-light root, the listed actor materials of geometry that is not app-culled become
    // their point-light ("_PL") variants, and back. Always false.
    bool ApplyPointLightShaders(NiAVObject* pkNode) override;
    void RemovePointLightShaders(NiAVObject* pkNode) override;

protected:
    // The root of the dungeon's omni lights (none until its lights are set up).
    NiRefPtr<NiNode> m_spOmniLightRoot;
};
