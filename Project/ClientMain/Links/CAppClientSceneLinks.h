// CAppClientSceneLinks: what the world scene asks of the client (CAppSceneHooks): the placement of the actor,
// ship, effect and ground-item roots in its groups, the collision mesh's walls, the local player's position and
// the land height, the release of every effect, landmark, fishing line and region effect when a scene goes, the
// emptying of the world's objects, the ship control's draw, an area's background colour and the map's view
// distances into the game options. Installed at start-up with the client's world links (CAppClientWorldLinks) and
// removed before the effect manager is deleted. Main thread.
#pragma once

#include "CAppSceneHooks.h"

class CAppClientSceneLinks : public CAppSceneHooks
{
public:
    // Installs the one instance as the scene hooks; Uninstall restores the stand-in.
    static void Install();
    static void Uninstall();

    // The actor manager's four group roots and the ground items' root join the scene's actor group.
    void AttachActorGroups(NiAVObject* pkActorGroup) override;
    void AttachShips(NiAVObject* pkActorGroup, NiAVObject* pkControlGroup) override;
    void AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup) override;
    // A dungeon's ground items hang under its effect group.
    void AttachGroundObjects(NiAVObject* pkEffectGroup) override;
    void RemoveAllEffects() override;
    void ReleaseLandmarkEffects() override;
    void ResetFishing() override;
    void DetachRegionEffects() override;
    // The cached character and item models leave the going dungeon's point-light shaders.
    void RemovePointLightsFromModels(CAppSceneBase* pkScene) override;
    bool GetPlayerPosition(NiVector3& kPosition) const override;
    float GetLandHeight(float fX, float fY) const override;
    void ClearWorldObjects() override;
    // The collision mesh's walls: loaded from the map's ground-mesh file, read back as edges.
    void LoadCollisionMesh(const char* pcPath) override;
    uint32_t GetCollisionEdgeCount() const override;
    void GetCollisionEdge(uint32_t uiIndex, float& fX0, float& fY0, float& fX1, float& fY1) const override;
    // The walls' crossing nearest the end (or the start) that the avatar's path agent may stand on.
    bool FindStandPoint(const NiVector3& kStart, const NiVector3& kEnd, float fClearance, bool bNearEnd,
                        NiVector3& kPoint) const override;
    bool IsGrassOptionOn() const override;
    // The map's view-distance levels go to the game options' distance tiers.
    void SetViewDistances(int32_t iGroup, float fLevel2, float fLevel1, float fBase) override;
    void SetTreeSwitchDistances(float fLevel2, float fLevel1, float fBase) override;
    // The stage manager's world type (the scene's question).
    bool IsSeaWorld() const override;
    // The battle mode's lock-on marks drawn in the sea scene.
    void RenderShipControl(NiCamera* pkCamera) override;
    // The background colour of the area's row of the map colour table.
    bool GetAreaBackground(const char* pcAreaCode, uint32_t& uiR, uint32_t& uiG, uint32_t& uiB) const override;
};
