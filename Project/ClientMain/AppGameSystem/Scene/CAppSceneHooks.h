// CAppSceneHooks: what the world scene asks of systems that other parts of the client build (actor groups,
// effect roots, the collision mesh and its edges, fishing, landmark effects, the grass option, the view distances,
// the sea-side ship control). Every operation is the installer's to answer: the client's effect links do (tests and
// tools derive from CAppSceneHooksStub); the screen-effect glow pair answers from the screen effect manager unless
// overridden.
//
// A scene made before the client's hooks are installed would be built by a stand-in that attaches nothing and says
// so once in the debug log, and stay so: every call of Get while nothing is installed is counted, and the client's
// start-up check fails when its hooks are missing or were asked for before they were installed. Not owned; main
// thread.
#pragma once

#include <cstdint>

class CAppSceneBase;
class NiAVObject;
class NiCamera;
class NiNode;
class NiVector3;

class CAppSceneHooks
{
public:
    virtual ~CAppSceneHooks();

    // The installed hooks, or the defaults.
    static CAppSceneHooks& Get();
    // Installs hooks (null: the defaults again).
    static void SetHooks(CAppSceneHooks* pkHooks);
    static bool IsInstalled();
    // The calls of Get answered by the defaults since the last reset.
    static uint32_t GetUnhookedCalls();
    static void ResetUnhookedCalls();

    // The local player's world position; false without a player.
    virtual bool GetPlayerPosition(NiVector3& kPosition) const = 0;
    // Actor group roots under group 8.
    virtual void AttachActorGroups(NiAVObject* pkActorGroup) = 0;
    // The actor-effect root under group 8 and the effect roots under group 12.
    virtual void AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup) = 0;
    // The ground-object root under group 12 (dungeons).
    virtual void AttachGroundObjects(NiAVObject* pkEffectGroup) = 0;
    // Ship roots and the user ship control (sea).
    virtual void AttachShips(NiAVObject* pkActorGroup, NiAVObject* pkControlGroup) = 0;
    // Loads the map's collision file ("%s%s.xml").
    virtual void LoadCollisionMesh(const char* pcPath) = 0;
    // The collision mesh's edges: two 2D end points each; false without a mesh.
    virtual uint32_t GetCollisionEdgeCount() const = 0;
    virtual void GetCollisionEdge(uint32_t uiIndex, float& fX0, float& fY0, float& fX1, float& fY1) const = 0;
    // The collision query of the cursor picks: a point between start and end (with the clearance) at which the
    // player can stand, the one nearest to the end (bNearEnd) or to the start; false without one.
    virtual bool FindStandPoint(const NiVector3& kStart, const NiVector3& kEnd, float fClearance, bool bNearEnd,
                                NiVector3& kPoint) const = 0;
    // A dungeon that goes: the cached models and the player's model leave their point-light materials
    // (CAppSceneBase::RemovePointLightShaders) and the player's light follower lets its light go.
    virtual void RemovePointLightsFromModels(CAppSceneBase* pkScene) = 0;
    // The land mesh height at a 2D point.
    virtual float GetLandHeight(float fX, float fY) const = 0;
    // Removes every live effect and resets fishing when a scene is released.
    virtual void RemoveAllEffects() = 0;
    virtual void ResetFishing() = 0;
    // The moving actors' region effects leave them before the scene that made them goes.
    virtual void DetachRegionEffects() = 0;
    // Landmark effects are released before a scene goes.
    virtual void ReleaseLandmarkEffects() = 0;
    // Town destruction: the actor pool, actors, ground objects and object registry are emptied.
    virtual void ClearWorldObjects() = 0;
    // The sea-side user ship control's own draw.
    virtual void RenderShipControl(NiCamera* pkCamera) = 0;
    // The red, green and blue (0-255 each) of an area's environment record; false without a complete record.
    virtual bool GetAreaBackground(const char* pcAreaCode, uint32_t& uiR, uint32_t& uiG, uint32_t& uiB) const = 0;
    // The game option that switches grass on (default on).
    virtual bool IsGrassOptionOn() const = 0;
    // The game options' view-distance levels of a map (far level 2, level 1, base) for object (2), building (1),
    // tree (3) and effect (12) groups, and for the trees' near/far switch.
    virtual void SetViewDistances(int32_t iGroup, float fLevel2, float fLevel1, float fBase) = 0;
    virtual void SetTreeSwitchDistances(float fLevel2, float fLevel1, float fBase) = 0;
    // The screen effects' glow effect: whether it exists, and switching it as the map's options say (by default
    // the screen effect manager's glow).
    virtual bool HasGlowEffect() const;
    virtual void SetGlowEffect(bool bOn);
    // Whether the current world is the sea (the water fades toward the map's colour row only there).
    virtual bool IsSeaWorld() const = 0;
};
