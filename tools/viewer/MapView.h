// MapView: a map loaded as the client's map loader loads it (its scene file, group markers renamed to
// "root_<group>", the scene made by CAppSceneBase::Create, Init, and handed to the scene manager), seen either
// through a fixed camera that the view makes current in the camera manager (SetCamera), or through the game's
// cameras (UseGameCameras: the camera list rebuilt on the map, the target camera orbiting a node of the map, the
// free copy of the target camera added), with the player standing at a given point (the culling centre).
// RenderFrame draws one frame of the scene into an open offscreen frame.
//
// Needs the engine started, the data registries made and a renderer current before Load. Owns the map record and
// the scene hooks it installs; the scene manager owns the scene. Main thread. Failure: Load answers false with a
// message.
#pragma once

#include "CAppMapInfo.h"
#include "CAppSceneHooksStub.h"
#include "NiColor.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>
#include <memory>
#include <string>

class CAppAvatarActor;
class CAppMonsterActor;
class CAppPathEngine;
class CAppUserActor;
class CAppSceneBase;
class NiCamera;
class NiNode;

class MapView
{
public:
    MapView();
    ~MapView();
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    // Loads the shader files of the folder as the client's start-up does (text shaders parsed into binary copies
    // beside them, programs from its "DX9" sub-folder), so the map's materials find their shaders; call before
    // Load. The libraries are released with the view.
    void LoadShaders(const std::string& kFolder);
    // Makes the screen effects as the developer settings file says ([DevData] switches) and chooses the colour
    // filter's value (0 off, 1 mono tone, 2 sepia tone); the frames then draw through the effects' chain. Call
    // after LoadShaders and before Load.
    void UseScreenEffects(const std::string& kDevSettingsFile, int32_t iColorFilter);
    // Loads <pcMapFolder><pcFolder>/<pcFileName>.nif as a map of the type with the resource name; the "Map"
    // folder is pcMapFolder (the navigation mesh is looked for there).
    bool Load(const char* pcMapFolder, const char* pcFolder, const char* pcFileName, const char* pcResName,
              int32_t iType, std::string& kError);
    // Loads a map of the map table in pcMapFolder through the client's map loader (the table's file names, the
    // navigation mesh and the portals) and makes the scene's camera of that name current; the player stands at
    // the camera.
    bool LoadThroughLoader(const char* pcMapFolder, const char* pcResName, const char* pcCamera, std::string& kError);
    // A camera at the eye looking at the point (60 degree view, the aspect, 10 to 50000 deep), made current.
    void SetCamera(const NiVector3& kEye, const NiVector3& kLookAt, float fAspect);
    void SetPlayer(const NiVector3& kPosition);
    // Rebuilds the camera manager's list on the map, adds the free copy of the target camera and makes the target
    // camera orbit the named node of the map (which becomes the player); false without that node.
    bool UseGameCameras(const char* pcTargetNode, std::string& kError);
    // The stage's frame of the game cameras: the global clock advances by fDelta and the current camera updates.
    void UpdateCameras(float fTime, float fDelta);
    // Updates the scene at the time and renders it into the renderer's open frame.
    void RenderFrame(float fTime, float fDelta);

    CAppSceneBase* GetScene() const;
    // The path manager, made (and owned by the view) when there is none.
    void UsePathManager();
    NiCamera* GetCamera() const { return m_spCamera; }

    // Puts the demo's characters on the loaded map's actor group: another player and the local avatar, on the
    // town's ground mesh, idle. False with a message when the map has no actor group.
    bool PlaceActors(std::string& kError);
    // The avatar's click-to-move toward the point (CAppAvatarActor::MoveToPosition); false when it refuses.
    bool WalkAvatarTo(const NiVector3& kPoint);
    CAppAvatarActor* GetAvatar() const { return m_pkAvatar.get(); }
    CAppUserActor* GetOtherPlayer() const { return m_pkOther.get(); }

    // The fight demo, after PlaceActors: a monster stands beside the other player, who attacks it through written
    // act records (its attack pose, the result pending until the hit); a buff of the monster puts its effect on
    // the monster's "buff" node. False with a message when the actors are not placed.
    static constexpr float FIGHT_GAP = 220.0f;
    static constexpr float BUFF_HEIGHT = 260.0f;
    bool StartFight(std::string& kError);
    // The attack's hit: the pending result is shown (the monster's hit reaction and knock-back away from the
    // attacker).
    void LandFightHit();
    CAppMonsterActor* GetMonster() const { return m_pkMonster.get(); }
    static NiVector3 GetFightMonsterStart();
    static NiColor GetMonsterColor();
    static NiColor GetBuffColor();

private:
    class ActorServices;
    void ReleaseActors();
    // The process's path engine, made (and owned by the view) when there is none.
    CAppPathEngine* UsePathEngine();

    class Hooks : public CAppSceneHooksStub
    {
    public:
        bool GetPlayerPosition(NiVector3& kPosition) const override;
        NiVector3 m_kPlayer{0.0f, 0.0f, 0.0f};
        bool m_bPlayer = false;
    };

    CAppMapInfo m_kMapInfo;
    NiRefPtr<NiNode> m_spWorldRoot;
    NiRefPtr<NiCamera> m_spCamera;
    Hooks m_kHooks;
    bool m_bOwnsPathManager = false;
    bool m_bGameCameras = false;
    bool m_bShaders = false;
    std::unique_ptr<ActorServices> m_pkServices;
    std::unique_ptr<CAppPathEngine> m_pkPathEngine; // when the view made the process's path engine
    std::unique_ptr<CAppUserActor> m_pkOther;
    std::unique_ptr<CAppAvatarActor> m_pkAvatar;
    std::unique_ptr<CAppMonsterActor> m_pkMonster;
    bool m_bOwnsRegistry = false;
};

// Deletes the scene manager (with its scene) and the managers the scene made on first use (water, shadows,
// screen effects, fog, cameras).
void ReleaseSceneSingletons();
