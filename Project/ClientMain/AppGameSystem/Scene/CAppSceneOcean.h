// CAppSceneOcean: the scene of the sea (map type 3). It draws nothing until its day-night light is bound; then
// sky, background, water, input markers, ground, objects, trees, foam, landmarks, ships, actors, the water group,
// the ship control, the navigation group when shown and the outline. It has no root group and sets up no
// day-night light of its own here (the sea's light comes with the water issue). Owned by the scene manager; main
// thread.
#pragma once

#include "CAppSceneBase.h"

class CAppSceneOcean : public CAppSceneBase
{
    NiDeclareTypeRecord(CAppSceneOcean, CAppSceneBase)

public:
    CAppSceneOcean();
    ~CAppSceneOcean() override;

    // The base update, then the fog's transition step and the world light's global-ambient fade.
    void Update(float fTime, float fDelta) override;
    void RenderScene(NiCamera* pkCamera) override;
    NiAVObject* GetRootGroupNode() override;
    void SetupLights(const CAppMapInfo* pkMapInfo) override;
    // The current camera's ray on the "pickobject" node below the scene root; false without a hit.
    bool PickGroundUnderCursor(NiVector3& kPosition) override;
    // The height-fog rule: objects named "low", "foam" or "water" or with the user property "NoHeightFog" take the
    // base rule (a node's children are judged again); textured geometry gets the "_HeightFog" variant of its unlit
    // material, or of the base rule's choice when it has none.
    void AssignShaders(NiAVObject* pkNode) override;
    // On: EnableHeightFog, off: DisableHeightFog, on the scene root.
    void SetHeightFog(bool bOn) override;
    // Switch the listed materials of textured geometry to their height-fog variants and back, skipping the
    // excluded subtrees.
    void EnableHeightFog(NiAVObject* pkNode);
    void DisableHeightFog(NiAVObject* pkNode);
};
