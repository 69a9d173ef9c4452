/*
 * Shows a map outside the game: it loads a scene, gives it a camera, can add demo characters and a
 * staged fight, and renders it frame by frame. The scene comes either directly from a NIF file or
 * through the map loader, and RenderFrame takes the current one from the scene manager.
 * PlaceActors needs a loaded scene with an actor group, and StartFight needs the placed actors.
 * The actors call back into one services object that is installed behind five global interfaces,
 * so it must outlive them. The path manager, path engine and object registry may exist already, so
 * the view records which of them it made and removes only those.
 */
#include "MapView.h"

#include "AppActRecords.h"
#include "CAppActorBuff.h"
#include "CAppActorModelInstance.h"
#include "CAppAttackResult.h"
#include "CAppAvatarActor.h"
#include "CAppCameraManager.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppEffectBase.h"
#include "CAppFogManager.h"
#include "CAppFrameTimer.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppMonsterActor.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppPathEngine.h"
#include "CAppPathManager.h"
#include "CAppPortalSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppScreenEffectManager.h"
#include "CAppShaderSetup.h"
#include "CAppShadowManager.h"
#include "CAppTargetCamera.h"
#include "CAppWaterManager.h"
#include "DemoTown.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiShaderRegistry.h"
#include "NiSourceTexture.h"
#include "PFMeshFixtures.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace
{
// This name ties the buff's data to its effect: FindBuffData hands it out and CreateActorEffect
// compares against it. No file of this name is opened here, as the effect is built in code.
const char* const FIGHT_BUFF_EFFECT = "buff_demo.nif";
constexpr float KNOCK_BACK_DISTANCE = 150.0f;
constexpr float KNOCK_BACK_SPEED = 600.0f;

// The fight's buff effect: a small box in the buff colour hung under the node it is made on.
class DemoBuffEffect : public CAppEffectBase
{
public:
    // The cast gives null when the object is not a node. The box is then still built, but it hangs
    // nowhere.
    explicit DemoBuffEffect(NiAVObject* pkParent) : m_spParent(NiCastTo<NiNode>(pkParent))
    {
        m_spRoot = new NiNode(0);
        NiNode* pkBox = DemoTown::MakeCharacterModel(MapView::GetBuffColor());
        pkBox->SetScale(0.25f);
        m_spRoot->AddChildNode(pkBox);
        if (m_spParent)
            m_spParent->AddChildNode(m_spRoot);
    }
    NiNode* GetRoot() override { return m_spRoot; }
    const char* GetName() const override { return FIGHT_BUFF_EFFECT; }
    bool Update(float fTime, float) override
    {
        m_spRoot->Update(fTime, false);
        return true;
    }
    void Start() override {}
    void Destroy() override
    {
        // The parent holds its own reference to the root, so without this step the box would stay
        // in the scene after the effect is gone.
        if (m_spParent)
            m_spParent->RemoveChildNode(m_spRoot);
        // The effect frees itself, so it must be made with new and not touched after Destroy.
        delete this;
    }

private:
    NiRefPtr<NiNode> m_spParent;
    NiRefPtr<NiNode> m_spRoot;
};
} // namespace

// What the demo's actors ask of the game: the clock of the view's frames, the avatar's run speed, and for the
// fight the shown result (hit reaction and knock-back), the buff's data and its effect.
class MapView::ActorServices : public CAppObjectHudServicesAbsent,
                               public CAppObjectEffectServicesAbsent,
                               public CAppObjectResourceServicesAbsent,
                               public CAppObjectWorldServicesAbsent,
                               public CAppObjectCombatServicesAbsent
{
public:
    float GetGlobalTime() override { return m_fTime; }
    int32_t GetAvatarStat(int32_t iStat) override { return iStat == 30 ? 300 : 0; }
    // Shows a landed result on its target: a hit reaction, then a push away from the attacker.
    // Both actors are looked up by id, so they have to be in the object registry. An unknown id, a
    // target that is no callback actor or a result above 3 is dropped silently.
    void ApplyAttackResult(const CAppAttackResult& kResult) override
    {
        CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
        auto* pkTarget =
            pkRegistry ? NiCastTo<CAppCallbackActor>(pkRegistry->GetObject(kResult.GetTargetID())) : nullptr;
        CAppObjectBase* pkAttacker = pkRegistry ? pkRegistry->GetObject(kResult.GetAttackerID()) : nullptr;
        if (!pkTarget || !pkAttacker || kResult.GetResult() > 3)
            return;
        pkTarget->OnHitReaction(kResult.GetResult());
        NiVector3 kAway = pkTarget->GetNode()->GetTranslate() - pkAttacker->GetNode()->GetTranslate();
        // Dropping the height keeps the push level even when the two stand at different heights.
        kAway.z = 0.0f;
        const float fLength = kAway.Length();
        // Actors on the same spot give no direction, and the division below would be by zero.
        // Otherwise the vector is scaled to the full knock-back distance: an offset of (0, -50, 0)
        // is multiplied by 150 / 50 and becomes (0, -150, 0).
        if (fLength > 0.0f)
            pkTarget->GetKnockBack().PushDirect(pkTarget->GetNode()->GetTranslate() +
                                                    kAway * (KNOCK_BACK_DISTANCE / fLength),
                                                KNOCK_BACK_SPEED, pkAttacker->GetObjectID(), false, 0);
    }
    // Knows a single buff, the one of act type 2 and index 1. For any other pair it answers false
    // and leaves kOut as it was.
    bool FindBuffData(int32_t iActType, uint16_t usIndex, bool, CAppBuffData& kOut) override
    {
        if (iActType != 2 || usIndex != 1)
            return false;
        kOut = CAppBuffData();
        std::strcpy(kOut.m_acCode, "DEMO_BUFF");
        kOut.m_iBenefit = 2;
        kOut.m_iDurationMs = 60000;
        std::strcpy(kOut.m_aacEffectFiles[0], FIGHT_BUFF_EFFECT);
        // StartFight hangs a node of this name in the monster's model, and the two names must stay
        // equal for the effect to find its place.
        std::strcpy(kOut.m_aacEffectNodes[0], "buff");
        return true;
    }
    // Gives null for another file name or a null node. The effect it returns is freed through
    // ReleaseActorEffect, which calls Destroy.
    CAppEffectBase* CreateActorEffect(const char* pcFile, NiAVObject* pkNode, uint32_t, int32_t, float) override
    {
        return pcFile && std::strcmp(pcFile, FIGHT_BUFF_EFFECT) == 0 && pkNode ? new DemoBuffEffect(pkNode) : nullptr;
    }
    bool UpdateActorEffect(CAppEffectBase* pkEffect, float fTime, float fDelta) override
    {
        // The answer is inverted: DemoBuffEffect returns true on each update, so this returns
        // false every time for it.
        return !pkEffect->Update(fTime, fDelta);
    }
    const char* GetActorEffectName(CAppEffectBase* pkEffect) override { return pkEffect->GetName(); }
    void ReleaseActorEffect(CAppEffectBase* pkEffect) override { pkEffect->Destroy(); }
    float m_fTime = 0.0f;
};

namespace
{
// The idle, walk and run poses of the demo characters, standing still.
class DemoAnimation : public CAppActorAnimation
{
public:
    void Update(float) override {}
    bool SetTargetSequence(int32_t iSequence) override { return HasSequence(iSequence); }
    // The three numbers must match those GetSequenceAt gives out, index 0, 1 and 2 becoming 0, 10
    // and 20.
    bool HasSequence(int32_t iSequence) const override { return iSequence == 0 || iSequence == 10 || iSequence == 20; }
    float GetSequenceLength(int32_t iSequence) const override { return HasSequence(iSequence) ? 1.0f : 0.0f; }
    void SetSequenceFrequency(int32_t, float) override {}
    void SetSequenceStartOffset(int32_t, float) override {}
    void ResetSequences() override {}
    void SetHidden(bool) override {}
    void RegisterTextKeyEvents(int32_t) override {}
    // An index past the end gives 0, which is also a real sequence, so the result alone does not
    // tell a caller that the list is over.
    int32_t GetSequenceAt(uint32_t uiIndex) const override { return uiIndex < 3 ? int32_t(uiIndex) * 10 : 0; }
};
} // namespace

// Destroys the managers that the view's destructor leaves standing, since that one only releases
// the scene and clears the current camera.
void ReleaseSceneSingletons()
{
    CAppSceneManager::DestroyInstance();
    CAppShadowManager::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    CAppScreenEffectManager::DestroyInstance();
    CAppFogManager::DestroyInstance();
    CAppCameraManager::DestroyInstance();
    CAppDevDataControlManager::DestroyInstance();
}

// Answers false and leaves kPosition alone until SetPlayer has been called once.
bool MapView::Hooks::GetPlayerPosition(NiVector3& kPosition) const
{
    if (!m_bPlayer)
        return false;
    kPosition = m_kPlayer;
    return true;
}

MapView::MapView() : m_kMapInfo(0, 0, "")
{
    // The hooks are a member and are installed by address, so the view must stay where it is while
    // they are set. A second view alive at the same time would replace them, and the first of the
    // two to be destroyed clears them for both.
    CAppSceneHooks::SetHooks(&m_kHooks);
}

MapView::~MapView()
{
    // The actors go first, while the scene whose actor group holds their nodes and the path engine
    // are still there. The path manager goes last.
    ReleaseActors();
    if (CAppSceneManager* pkManager = CAppSceneManager::GetInstancePointer())
        pkManager->ReleaseScene();
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->SetCurrentNiCamera(nullptr);
    CAppSceneHooks::SetHooks(nullptr);
    // The shader registry is asked for only when LoadShaders has run, so a view without shaders
    // does not touch it.
    if (NiShaderRegistry* pkRegistry = m_bShaders ? NiShaderRegistry::GetInstance() : nullptr)
    {
        pkRegistry->RemoveAllShaders();
        pkRegistry->UnregisterAllLibraries();
    }
    CAppPortalSystem::DestroyInstance();
    CAppMapLoader::DestroyInstance();
    CAppMapInfoTable::DestroyInstance();
    // This is null when the engine existed before the view, and that engine then stays.
    m_pkPathEngine.reset();
    if (m_bOwnsPathManager)
        CAppPathManager::Destroy();
}

// The folder must end with a separator, because "DX9/" is appended to it directly.
void MapView::LoadShaders(const std::string& kFolder)
{
    const std::string kPrograms = kFolder + "DX9/";
    // The array holds a bare pointer into kPrograms, so the joined path needs a named string that
    // lives through Initialize.
    const char* apcPrograms[] = {kPrograms.c_str()};
    const char* apcLibraries[] = {kFolder.c_str()};
    CAppShaderSetup kSetup;
    kSetup.Initialize(apcPrograms, 1, apcLibraries, 1);
    m_bShaders = true;
}

// Makes a path manager only when there is none, and remembers that so the destructor removes just
// its own.
void MapView::UsePathManager()
{
    if (g_pkAppPathManager)
        return;
    CAppPathManager::Create();
    m_bOwnsPathManager = true;
}

void MapView::UseScreenEffects(const std::string& kDevSettingsFile, int32_t iColorFilter)
{
    UsePathManager();
    // The settings path has to be in place before the manager is made anew below, or it would
    // start from the earlier file.
    std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, sizeof(g_pkAppPathManager->m_szDevDataSettingFile), "%s",
                  kDevSettingsFile.c_str());
    // The manager reads the switches when it is made.
    CAppScreenEffectManager::DestroyInstance();
    CAppScreenEffectManager::GetInstance();
    // The filter's item is looked up after the manager is made. If there is no such item, the
    // chosen filter is ignored.
    if (CAppDataItem* pkFilter = CAppDataRegistry::GetInstance()->Find(CAppScreenEffectManager::COLOR_FILTER))
        pkFilter->SetIntValue(uint32_t(iColorFilter));
}

// Reads the map from its NIF file without the map loader. pcMapFolder must end with a separator:
// "maps/" with folder "town" and file name "town" gives "maps/town/town.nif". On failure it
// answers false with the path and the reason in kError.
bool MapView::Load(const char* pcMapFolder, const char* pcFolder, const char* pcFileName, const char* pcResName,
                   int32_t iType, std::string& kError)
{
    const std::string kFolder = std::string(pcMapFolder) + pcFolder + "/";
    // Kept in a member because the scene below is created with its address, and a local would be
    // gone when Load returns.
    m_kMapInfo = CAppMapInfo(1, iType, pcFileName);
    m_kMapInfo.SetFiles(kFolder.c_str(), pcFileName, pcResName);
    UsePathManager();
    std::snprintf(g_pkAppPathManager->m_szMapPath, sizeof(g_pkAppPathManager->m_szMapPath), "%s", pcMapFolder);
    // The folder is added before the stream is read, so textures lying beside the map can be
    // found.
    NiSourceTexture::AddSearchPath(kFolder.c_str());

    const std::string kPath = kFolder + pcFileName + ".nif";
    NiObjectStream kStream;
    if (!kStream.Load(kPath.c_str()))
    {
        kError = kPath + ": " + kStream.GetMessage();
        return false;
    }
    // The root must be a node and the first object of the file. The smart pointer keeps it alive
    // after the local stream is gone.
    m_spWorldRoot = kStream.GetObjectCount() > 0 ? NiCastTo<NiNode>(kStream.GetObjectAt(0)) : nullptr;
    if (!m_spWorldRoot || m_spWorldRoot->GetParent())
    {
        kError = kPath + ": the first object is no scene root";
        return false;
    }
    CAppSceneBase::RenameGroupNodes(m_spWorldRoot);
    // Transforms, properties and effects are brought up to date before the scene is made from this
    // root.
    m_spWorldRoot->Update(0.0f);
    m_spWorldRoot->RebuildPropertyState();
    m_spWorldRoot->RebuildEffectState();

    CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kMapInfo, m_spWorldRoot);
    if (!pkScene)
    {
        kError = kPath + ": no scene for this map (settings file missing or no scene of its type)";
        return false;
    }
    pkScene->Init();
    CAppSceneManager::GetInstance()->SetScene(pkScene);
    return true;
}

// Loads by resource name through the map loader and takes a camera already in the scene. This path
// does not set m_spWorldRoot, which UseGameCameras searches, so that method belongs after Load
// instead.
bool MapView::LoadThroughLoader(const char* pcMapFolder, const char* pcResName, const char* pcCamera,
                                std::string& kError)
{
    UsePathManager();
    std::snprintf(g_pkAppPathManager->m_szMapPath, sizeof(g_pkAppPathManager->m_szMapPath), "%s", pcMapFolder);
    std::snprintf(g_pkAppPathManager->m_szMapTexturePath, sizeof(g_pkAppPathManager->m_szMapTexturePath),
                  "%sTextures\\", pcMapFolder);
    // The path engine is made before the loader runs, so that it is there during the load.
    UsePathEngine();
    if (!CAppMapLoader::GetInstance()->LoadMap(pcResName, false))
    {
        kError = std::string(pcResName) + ": the map loader cannot load it from " + pcMapFolder;
        return false;
    }
    if (!CAppMapLoader::SelectSceneCamera(pcCamera))
    {
        kError = std::string(pcResName) + ": no camera \"" + pcCamera + "\"";
        return false;
    }
    m_spCamera = CAppCameraManager::GetInstance()->GetCurrentNiCamera();
    // With no character in the scene, the camera's place stands in as the player position the
    // hooks report.
    SetPlayer(m_spCamera->GetWorldTranslate());
    return true;
}

// Makes a camera at kEye that looks at kLookAt with the z axis as up. The two points must differ
// in x or y, because a vertical view leaves no up direction to build from.
void MapView::SetCamera(const NiVector3& kEye, const NiVector3& kLookAt, float fAspect)
{
    NiVector3 kDirection = kLookAt - kEye;
    kDirection.Unitize();
    // Takes the part of z along the view out of it, so up is square to the view. From (0, 0, 0) to
    // (0, 100, 0) the direction is (0, 1, 0), up is (0, 0, 1) and right comes out as (1, 0, 0).
    NiVector3 kUp = NiVector3(0.0f, 0.0f, 1.0f) - kDirection * NiVector3::Dot(NiVector3(0.0f, 0.0f, 1.0f), kDirection);
    kUp.Unitize();
    const NiVector3 kRight = NiVector3::Cross(kDirection, kUp);
    m_spCamera = new NiCamera;
    m_spCamera->SetName("mapview");
    NiMatrix3x3 kRotate;
    // An engine camera looks along its first axis, with up as the second and right as the third,
    // so the order of the columns matters.
    kRotate.SetColumns(kDirection, kUp, kRight);
    m_spCamera->SetRotate(kRotate);
    m_spCamera->SetTranslate(kEye);
    // Half of a 60 degree vertical view: tan 30 is about 0.577. The sides are widened by the
    // aspect, so 4:3 gives about 0.77 to the left and right.
    const float fHalf = std::tan(30.0f * 3.14159265f / 180.0f);
    m_spCamera->SetViewFrustum(NiViewFrustum(-fHalf * fAspect, fHalf * fAspect, fHalf, -fHalf, 10.0f, 50000.0f, false));
    m_spCamera->Update(0.0f);
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
}

// Switches from a fixed camera to the game's own cameras, following the named node. It needs the
// root that Load stores. If the node is not found, it fails before any camera is changed.
bool MapView::UseGameCameras(const char* pcTargetNode, std::string& kError)
{
    NiAVObject* pkTarget = m_spWorldRoot ? m_spWorldRoot->FindObjectNamed(NiInternedString(pcTargetNode)) : nullptr;
    if (!pkTarget)
    {
        kError = std::string("the map has no node named ") + pcTargetNode;
        return false;
    }
    m_spCamera = nullptr;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    pkCameras->Rebuild(m_spWorldRoot, true);
    CAppTargetCamera* pkTargetCamera = pkCameras->GetTargetCamera();
    // As a town stage does: the land zoom limits and pitch floor; a low view over the town.
    float fZoomIn = 0.0f, fZoomOut = 0.0f, fZoomStart = 0.0f;
    pkCameras->GetLandZoomDefaults(fZoomIn, fZoomOut, fZoomStart);
    pkTargetCamera->m_fMinDistance = fZoomIn;
    pkTargetCamera->m_fMaxDistance = fZoomOut;
    pkTargetCamera->m_fPitchMin = -0.99f;
    pkTargetCamera->SetDistance(fZoomStart);
    pkTargetCamera->SetPitch(0.1f);
    pkTargetCamera->SetTarget(pkTarget, true);
    // The free copy starts at the target camera's view: the clone takes its world transform, turned for the
    // free camera's own Rx(-pi/2).
    NiCamera* pkEngineCamera = pkTargetCamera->GetNiCamera();
    NiRefPtr<NiCamera> spCopy = NiCastTo<NiCamera>(pkEngineCamera->Clone());
    if (spCopy)
    {
        NiMatrix3x3 kTurn;
        kTurn.MakeXRotation(3.14159265f * 0.5f);
        spCopy->SetRotate(pkEngineCamera->GetWorldRotate() * kTurn);
        // The clone hangs under no parent, so the world values of the original serve as its local
        // ones.
        spCopy->SetTranslate(pkEngineCamera->GetWorldTranslate());
        spCopy->SetName("FreeCopy");
        spCopy->Update(0.0f);
        pkCameras->AddSceneCamera(spCopy);
    }
    SetPlayer(pkTarget->GetWorldTranslate());
    // From here on RenderFrame updates the cameras each frame, which it does not do for a fixed
    // one.
    m_bGameCameras = true;
    return true;
}

void MapView::UpdateCameras(float fTime, float fDelta)
{
    // The global timer moves on before the cameras update, so anything they read from it belongs
    // to this frame.
    CAppFrameTimer::GetGlobal().Advance(fDelta);
    if (CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer())
        pkCameras->Update(fTime, fDelta);
}

void MapView::SetPlayer(const NiVector3& kPosition)
{
    m_kHooks.m_kPlayer = kPosition;
    m_kHooks.m_bPlayer = true;
}

// Runs one frame in a fixed order: the actors move, the scene updates, the cameras follow, the
// scene graph takes over the new transforms, and only then is it drawn. Updating the cameras
// earlier would have them follow last frame's positions. Without a scene it does nothing.
void MapView::RenderFrame(float fTime, float fDelta)
{
    CAppSceneBase* pkScene = GetScene();
    if (!pkScene)
        return;
    // PlaceActors makes the services and both characters together, so this one check covers all
    // three. The monster exists only after StartFight and is tested by itself.
    if (m_pkServices)
    {
        m_pkServices->m_fTime = fTime;
        m_pkOther->Update(fTime, fDelta);
        m_pkAvatar->Update(fTime, fDelta);
        if (m_pkMonster)
            m_pkMonster->Update(fTime, fDelta);
    }
    pkScene->Update(fTime, fDelta);
    if (m_bGameCameras)
        UpdateCameras(fTime, fDelta);
    pkScene->UpdateSceneGraph(fTime);
    pkScene->Render();
}

CAppSceneBase* MapView::GetScene() const
{
    CAppSceneManager* pkManager = CAppSceneManager::GetInstancePointer();
    return pkManager ? pkManager->GetCurrentScene() : nullptr;
}

// Puts the avatar and another player into the map's actor group, on a ground mesh they can walk
// on. Calling it again replaces the earlier characters.
bool MapView::PlaceActors(std::string& kError)
{
    CAppSceneBase* pkScene = GetScene();
    NiNode* pkGroup = pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)) : nullptr;
    if (!pkGroup)
    {
        kError = "the map has no actor group";
        return false;
    }
    // Earlier actors are released only once the group is known to exist, so a call that fails on
    // the group leaves them in place.
    ReleaseActors();
    // The town's ground mesh, written where the view's files go.
    char acFolder[] = "/tmp/mapviewnavXXXXXX";
    // mkdtemp writes the final name over the X characters, which is why the path is a writable
    // array.
    if (!mkdtemp(acFolder))
    {
        kError = "cannot make a folder for the ground mesh";
        return false;
    }
    const std::string kMesh = std::string(acFolder) + "/town.xml";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadMesh opens it.
    std::ofstream(kMesh, std::ios::binary) << PFFixtureXml("town");
    const bool bMesh = UsePathEngine()->LoadMesh(kMesh.c_str());
    std::error_code kRemove;
    // The folder goes whether or not the mesh loaded, which is why the result was stored first.
    // With the error code, a failed removal throws nothing and is ignored.
    std::filesystem::remove_all(acFolder, kRemove);
    if (!bMesh)
    {
        kError = "the town's ground mesh cannot be loaded";
        return false;
    }
    // The services are installed before the first actor is made, so calls the actors make during
    // setup already reach them.
    m_pkServices = std::make_unique<ActorServices>();
    CAppObjectHudServices::Set(m_pkServices.get());
    CAppObjectEffectServices::Set(m_pkServices.get());
    CAppObjectResourceServices::Set(m_pkServices.get());
    CAppObjectWorldServices::Set(m_pkServices.get());
    CAppObjectCombatServices::Set(m_pkServices.get());

    auto Place = [pkGroup](CAppUserActor& kActor, const NiVector3& kAt, const NiColor& kColor, const char* pcName)
    {
        kActor.SetCollisionSize(40, 40);
        kActor.SetupAt(kAt);
        kActor.SetName(pcName);
        kActor.CreateModel(new CAppActorModelInstance(DemoTown::MakeCharacterModel(kColor), new DemoAnimation),
                           nullptr);
        pkGroup->AddChildNode(kActor.GetNode());
        kActor.GetNode()->Update(0.0f);
    };
    // The ids are fixed: 1 for the avatar, 2 for the other player and 3 for the fight's monster.
    // ReleaseActors unregisters exactly these numbers.
    m_pkOther = std::make_unique<CAppUserActor>(2);
    Place(*m_pkOther, DemoTown::OTHER_PLAYER, DemoTown::OTHER_PLAYER_COLOR, "Wanderer");
    m_pkAvatar = std::make_unique<CAppAvatarActor>(1);
    Place(*m_pkAvatar, DemoTown::AVATAR_START, DemoTown::AVATAR_COLOR, "Avatar");
    pkGroup->Update(0.0f);
    pkGroup->RebuildPropertyState();
    pkGroup->RebuildEffectState();
    return true;
}

// Answers false when no avatar is placed or when it does not accept the target.
bool MapView::WalkAvatarTo(const NiVector3& kPoint)
{
    return m_pkAvatar && m_pkAvatar->MoveToPosition(kPoint);
}

// FIGHT_GAP from the other player along negative y. Because the two stand on one line, the
// knock-back drives the monster further along negative y.
NiVector3 MapView::GetFightMonsterStart()
{
    return DemoTown::OTHER_PLAYER + NiVector3(0.0f, -FIGHT_GAP, 0.0f);
}

NiColor MapView::GetMonsterColor()
{
    return NiColor(0.75f, 0.2f, 0.15f);
}

NiColor MapView::GetBuffColor()
{
    return NiColor(0.1f, 0.95f, 0.3f);
}

// Adds the monster beside the other player, has that player hit it once and puts a buff on the
// monster. PlaceActors must have succeeded before.
bool MapView::StartFight(std::string& kError)
{
    CAppSceneBase* pkScene = GetScene();
    NiNode* pkGroup = pkScene ? NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_ACTOR)) : nullptr;
    if (!pkGroup || !m_pkOther || !m_pkAvatar)
    {
        kError = "the demo characters are not placed";
        return false;
    }
    // This has to be asked before GetInstance below, after which a registry exists in any case and
    // its origin can no longer be told.
    if (!CAppObjectRegistry::GetInstancePointer())
        m_bOwnsRegistry = true;
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    m_pkMonster = std::make_unique<CAppMonsterActor>(3);
    m_pkMonster->SetCollisionSize(40, 40);
    m_pkMonster->SetupAt(GetFightMonsterStart());
    m_pkMonster->SetName("Monster");
    NiNode* pkModel = DemoTown::MakeCharacterModel(GetMonsterColor());
    // An empty node above the model that serves as the hook for the buff's effect. It is hung in
    // before the model is created and so before the buff is added.
    NiNode* pkBuff = new NiNode(0);
    pkBuff->SetName("buff");
    pkBuff->SetTranslate(NiVector3(0.0f, 0.0f, BUFF_HEIGHT));
    pkModel->AddChildNode(pkBuff);
    m_pkMonster->CreateModel(new CAppActorModelInstance(pkModel, new DemoAnimation), "demo_hit");
    pkGroup->AddChildNode(m_pkMonster->GetNode());
    // Registered before the attack is delivered, because ApplyAttackResult finds both sides
    // through the registry. The casts give the list a single element type, which the loop needs.
    for (CAppActorBase* pkActor :
         {static_cast<CAppActorBase*>(m_pkAvatar.get()), static_cast<CAppActorBase*>(m_pkOther.get()),
          static_cast<CAppActorBase*>(m_pkMonster.get())})
        pkRegistry->Register(pkActor->GetObjectID(), pkActor);
    m_pkOther->TurnNodeToward(GetFightMonsterStart());
    m_pkMonster->SetActionState(0);

    // The other player's attack as the server sends it: one hit of 120 on the monster, shown at the hit.
    AppActSuccess kAct;
    kAct.m_uiCasterID = m_pkOther->GetObjectID();
    kAct.m_uiMainTargetID = m_pkMonster->GetObjectID();
    kAct.m_uiActSerial = 1;
    kAct.m_ucActKind = 0;
    const NiVector3 kMonsterAt = GetFightMonsterStart();
    const float afAct[3] = {kMonsterAt.x, kMonsterAt.y, kMonsterAt.z};
    const float afCaster[3] = {DemoTown::OTHER_PLAYER.x, DemoTown::OTHER_PLAYER.y, DemoTown::OTHER_PLAYER.z};
    std::memcpy(kAct.m_afActPosition, afAct, sizeof(afAct));
    std::memcpy(kAct.m_afCasterPosition, afCaster, sizeof(afCaster));
    AppActResultEntry kHit;
    kHit.m_uiTargetID = m_pkMonster->GetObjectID();
    kHit.m_iDamage = 120;
    kAct.m_kEntries.push_back(kHit);
    // The act is packed into its byte record and handed over in that form, so the other player
    // unpacks it as it would one that arrives from the server.
    const std::vector<uint8_t> kRecord = WriteActSuccess(kAct);
    m_pkOther->OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));
    // The monster's buff, cast by nobody: its effect shows at once.
    m_pkMonster->AddBuff(1, 1, 2, -1.0f, 0, -1);
    pkGroup->Update(0.0f);
    pkGroup->RebuildPropertyState();
    pkGroup->RebuildEffectState();
    return true;
}

void MapView::LandFightHit()
{
    if (m_pkOther)
        m_pkOther->GetCombatResults().Clear();
}

// Takes the fight and the characters down, and may be called when nothing is placed. The order
// matters: registry entries, then visuals, then the actors, and the services last.
void MapView::ReleaseActors()
{
    // The registry was given plain pointers, so the ids are removed before the actors behind them
    // are destroyed. This also happens in a registry the view did not make.
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        for (uint32_t uiID : {1u, 2u, 3u})
            pkRegistry->Unregister(uiID);
    if (m_bOwnsRegistry)
        CAppObjectRegistry::DestroyInstance();
    m_bOwnsRegistry = false;
    // Visuals are released while the services are still installed, because an actor's effects are
    // freed through ReleaseActorEffect.
    if (m_pkMonster)
        m_pkMonster->ReleaseVisuals();
    m_pkMonster.reset();
    for (CAppUserActor* pkActor : {static_cast<CAppUserActor*>(m_pkAvatar.get()), m_pkOther.get()})
        if (pkActor)
            pkActor->ReleaseVisuals();
    m_pkAvatar.reset();
    m_pkOther.reset();
    if (m_pkServices)
        CAppObjectCombatServices::Set(nullptr);
    CAppObjectWorldServices::Set(nullptr);
    CAppObjectResourceServices::Set(nullptr);
    CAppObjectEffectServices::Set(nullptr);
    CAppObjectHudServices::Set(nullptr);
    // Freed only after the global interfaces no longer point at it.
    m_pkServices.reset();
}

// Returns the current engine and makes one only when there is none. It relies on a new engine
// registering itself as the instance, since the pointer is not set here. An engine made here
// belongs to the view.
CAppPathEngine* MapView::UsePathEngine()
{
    if (!CAppPathEngine::GetInstance())
        m_pkPathEngine = std::make_unique<CAppPathEngine>();
    return CAppPathEngine::GetInstance();
}
