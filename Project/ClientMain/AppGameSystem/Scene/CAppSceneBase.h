// CAppSceneBase: the scene of the current map: the scene root with the map's world root below it, the eighteen
// render groups found by name, the culler with its three visible lists, the accumulators and the batch renderer,
// the culling distances, the height nodes for ground queries and the day-night light.
//
// CAppSceneBase::Create makes the scene class of a map type (town, dungeon, sea), builds its groups from the
// loaded world root and prepares it; the map loader then calls Init and hands it to CAppSceneManager::SetScene,
// which owns it. Stages call Update and Render once per frame. The scene owns its roots, culler, lists,
// accumulators, batch renderer, materials and properties; it references the group nodes and the map
// information (not owned). Main thread only; no errors are reported (missing groups draw nothing, queries on
// them do nothing).
#pragma once

#include "NiRefPtr.h"
#include "NiTMap.h"
#include "NiTypeRecord.h"
#include "NiVector3.h"
#include "NiVisibleArray.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAppBatchAlphaAccumulator;
class CAppDataItem;
class CAppFloatData;
class CAppMapInfo;
class CAppSceneBatchRenderer;
class CAppSceneCuller;
class NiAlphaAccumulator;
class NiAmbientLight;
class NiAVObject;
class NiCamera;
class NiFrontToBackAccumulator;
class NiLines;
class NiMaterial;
class NiNode;
class NiPlane3;
class NiPointLight;
class NiRayPicker;
class NiRenderer;
class NiTimeController;
class NiZBufferProperty;
struct IDirect3DDevice9;
struct D3DXMATRIX;

class CAppSceneBase
{
    NiDeclareRootTypeRecord(CAppSceneBase)

public:
    enum GroupID : int32_t
    {
        GROUP_GROUND = 0,
        GROUP_BUILDING = 1,
        GROUP_OBJECT = 2,
        GROUP_TREE = 3,
        GROUP_GRASS = 4,
        GROUP_BACKGROUND = 5,
        GROUP_SKY = 6,
        GROUP_WATER = 7,
        GROUP_ACTOR = 8,
        GROUP_NAVIGATION = 9,
        GROUP_SHIP = 10,
        GROUP_ROOM = 11,
        GROUP_EFFECT = 12,
        GROUP_FOAM = 13,
        GROUP_OCCLUDER = 14,
        GROUP_LANDMARK = 15,
        GROUP_CTRLINTERFACE = 16,
        GROUP_OUTLINE = 17,
        GROUP_COUNT = 18
    };

    // The thirteen culling-distance items, in member order.
    enum CullingItem : int32_t
    {
        CULL_BUILDING,
        CULL_OBJECT,
        CULL_TREE,
        CULL_TREE_SWITCH,
        CULL_EFFECT,
        CULL_ACTOR,
        CULL_GROUND,
        CULL_GRASS,
        CULL_REFLECT,
        CULL_REFRACT,
        CULL_OBJECT_REFRACT,
        CULL_EFFECT_REFRACT,
        CULL_HEADINFO,
        CULL_COUNT
    };

    static constexpr float NO_GROUND_HEIGHT = -1000000.0f;
    static constexpr float SKY_FAR = 90000.0f;
    static constexpr float GRASS_DISTANCE = 4000.0f;

    // The group name of an id ("ground" .. "outline"), null outside 0-17.
    static const char* GetGroupName(int32_t iGroup);

    // What the map loader does to a loaded world root before the factory: every node whose name contains
    // "root_<group>" is renamed to exactly that name.
    static void RenameGroupNodes(NiNode* pkRoot);
    // The factory: the scene class of the map type, built from the loaded world root and prepared; null when
    // the map's settings file is missing or the type has no scene.
    static CAppSceneBase* Create(const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot);
    static CAppSceneBase* CreateTownScene(const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot);
    static CAppSceneBase* CreateDungeonScene(const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot);
    static CAppSceneBase* CreateOceanScene(const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot);
    // Builds the group map from the world root -> true.
    static bool LoadMap(CAppSceneBase* pkScene, const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot);
    // The global dungeon flag: set by the factory for dungeon maps, cleared for the others.
    static bool IsDungeon() { return ms_bDungeon; }

    virtual ~CAppSceneBase();
    CAppSceneBase(const CAppSceneBase&) = delete;
    CAppSceneBase& operator=(const CAppSceneBase&) = delete;

    // The virtual interface, in its fixed order.
    virtual void Init();
    virtual void Update(float fTime, float fDelta);
    virtual void UpdateSceneGraph(float fTime);
    virtual void OnSceneEvent(int32_t iEvent);
    virtual void Render();
    virtual void RenderScene(NiCamera* pkCamera);
    virtual void RenderSky(NiCamera* pkCamera);
    virtual void RenderTrees(NiCamera* pkCamera);
    virtual void RenderGrass(NiCamera* pkCamera);
    virtual void RenderWater(NiCamera* pkCamera);
    virtual void RenderActors(NiCamera* pkCamera);
    virtual void RenderGroup(NiCamera* pkCamera, int32_t iGroup);
    virtual void RenderNode(NiCamera* pkCamera, NiAVObject* pkNode, float fDistance);
    virtual void RenderNodeBatched(NiCamera* pkCamera, int32_t iGroup, NiAVObject* pkNode);
    virtual void RenderGroupBatched(NiCamera* pkCamera, int32_t iGroup);
    virtual void RenderReflection(NiCamera* pkCamera);
    // Draws what lies below the water through user clip plane 0 (planes transformed by the clip matrix).
    virtual void RenderRefraction(NiRenderer* pkRenderer, NiCamera* pkCamera, float fWaterHeight,
                                  IDirect3DDevice9* pkDevice, const D3DXMATRIX* pkClipMatrix);
    virtual NiAVObject* GetRootGroupNode();
    virtual bool IsStaticGroupNode(NiAVObject* pkNode);
    virtual void PrepareScene(const CAppMapInfo* pkMapInfo);
    // The ground point under the cursor: the navigation mesh's hit, else the terrain (or the far ray) corrected
    // by the collision query so that the point is reachable; true when a point was written.
    virtual bool PickGroundUnderCursor(NiVector3& kPosition);
    virtual bool ApplyPointLightShaders(NiAVObject* pkNode);
    virtual void RemovePointLightShaders(NiAVObject* pkNode);
    // The scene's shader set-up of a loaded character or item model (dungeons: the point-light skinning), and its
    // undoing; the model caches call these for every model they hold.
    void ApplyModelShaders(NiAVObject* pkModel) { ApplyPointLightShaders(pkModel); }
    void RestoreModelShaders(NiAVObject* pkModel) { RemovePointLightShaders(pkModel); }
    virtual void SetHeightFog(bool bOn);
    virtual NiPointLight* FindPointLight(const NiVector3& kPosition);
    virtual void AttachPointLight(NiAVObject* pkNode);
    // The highest height-node surface below the position, NO_GROUND_HEIGHT without one.
    virtual float GetGroundHeight(const NiVector3& kPosition);
    virtual void AssignShaders(NiAVObject* pkNode);
    virtual void SetupLights(const CAppMapInfo* pkMapInfo);
    // Keeps the map information; whether the map's settings file exists.
    virtual bool LoadSettings(const CAppMapInfo* pkMapInfo);

    // Groups.
    NiAVObject* GetGroupNode(int32_t iGroup) const;
    bool AddGroupNode(int32_t iGroup, NiAVObject* pkNode);
    bool RemoveGroupNode(int32_t iGroup);
    bool HasGroupEntry(int32_t iGroup) const;
    void SetWorldRoot(NiNode* pkWorldRoot);
    NiNode* GetSceneRoot() const { return m_spSceneRoot; }
    NiNode* GetWorldRoot() const { return m_spWorldRoot; }
    bool IsNotSkyNode(const NiAVObject* pkNode) const;

    // Culling distances by group id (0 for groups without one; a set on them is ignored).
    float GetCullingDistance(int32_t iGroup) const;
    void SetCullingDistance(int32_t iGroup, float fValue);
    float GetTreeSwitchDistance() const;
    void SetTreeSwitchDistance(float fValue);
    float GetHeadInfoCullingDistance() const;
    float GetCullingItem(CullingItem eItem) const;
    // Six planes of the current camera (the far one at the group's culling distance) and the active mask;
    // without a camera six zero planes and mask 63.
    void GetCullingPlanes(NiPlane3* pkPlanes, uint32_t& uiMask, int32_t iGroup) const;

    const CAppMapInfo* GetMapInfo() const { return m_pkMapInfo; }
    // Region effects follow moving actors only on maps of kinds 2 and 7. The region effect at a position is null
    // where no region names one (no map data defines regions yet, so it is null everywhere).
    bool HasRegionEffects() const;
    NiRefPtr<NiNode> GetRegionEffectAt(const NiVector3& kPosition) const;
    NiVisibleArray* GetVisibleList(uint32_t uiIndex);
    CAppSceneCuller* GetCuller() const { return m_pkCuller.get(); }
    CAppSceneBatchRenderer* GetBatchRenderer() const;
    bool IsBigSky() const { return m_bBigSky; }
    NiMaterial* GetSceneMaterial(uint32_t uiIndex) const;
    uint32_t GetHeightNodeCount() const { return static_cast<uint32_t>(m_kHeightNodes.size()); }
    NiAVObject* GetHeightNode(uint32_t uiIndex) const;
    NiAmbientLight* GetDayNightLight() const { return m_spDayNightLight; }
    NiTimeController* GetDayNightController() const { return m_pkDayNightController; }
    uint32_t GetDayNightControllerSetCount() const { return static_cast<uint32_t>(m_kDayNightControllers.size()); }
    NiLines* GetCollisionLines() const { return m_spCollisionLines; }

    void SetWireframe(bool bOn);
    bool IsWireframe() const;
    // The first ambient light with a light-colour controller below the node becomes the day-night light.
    bool BindDayNightLight(NiAVObject* pkNode);
    // Lines of the collision mesh's edges at the land height + 1 under group 17 (hidden).
    void BuildCollisionLines();
    // The screen background from the area's environment record (0-255 each); false without a usable record.
    bool SetBackgroundColorFromTable(const char* pcAreaCode);

    // Fades of colour, vector and float items toward a target, one step per call.
    static void StepColorItem(CAppDataItem* pkItem, float fR, float fG, float fB);
    static void StepVector2Item(CAppDataItem* pkItem, float fX, float fY);
    static void StepFloatItem(CAppDataItem* pkItem, float fTarget);

    // The scene's preparation steps (each recursive over the children of nodes).
    void CollectHeightNodes(NiAVObject* pkObject);
    void DisableAlphaBlending(NiAVObject* pkObject);
    void SetGroupMaterial(NiAVObject* pkObject, const char* pcMaterial);
    void SetupSky(NiAVObject* pkSky);

    // The opaque and blended draws of RenderGroup.
    void DrawOpaqueList(NiCamera* pkCamera);
    void DrawBlendedList(NiCamera* pkCamera);

protected:
    CAppSceneBase();

    // User clip plane 0 = (0, 0, -1, constant) moved by the matrix (keeps what lies at or below the height).
    static void SetClipPlane(IDirect3DDevice9* pkDevice, const D3DXMATRIX* pkMatrix, float fConstant);
    // Fills the day-night controller set with the time controllers under the sky group.
    void CollectDayNightControllers();
    // The culler's centre: the local player's world position, the origin without one.
    void SetCullingCentreFromPlayer();
    // What towns and dungeons hand their groups to once the groups exist.
    static void WireLandScene(CAppSceneBase* pkScene, const CAppMapInfo* pkMapInfo, bool bDungeon);
    // Culls the node into the emptied lists at the distance; false when the node is missing or app-culled.
    bool CullNode(NiCamera* pkCamera, NiAVObject* pkNode, float fDistance);
    void DrawList(NiCamera* pkCamera, uint32_t uiList, bool bOpaque);
    void DrawOutline(NiCamera* pkCamera);
    NiRenderer* GetRenderer() const;
    // The world ray through the cursor of the camera; false without a camera or outside its view.
    static bool GetCursorRay(NiCamera* pkCamera, NiVector3& kOrigin, NiVector3& kDirection);
    // The first hit of the ray on the group through the pick manager; false without the group or a hit.
    bool PickGroup(int32_t iGroup, const NiVector3& kOrigin, const NiVector3& kDirection, NiVector3& kHit);
    // The local player's position and the cursor ray of the current camera; false without either.
    static bool GetPickStart(NiVector3& kPlayer, NiVector3& kOrigin, NiVector3& kDirection);
    // The point with its z replaced by the land height there.
    static NiVector3 OnLand(const NiVector3& kPoint);

    NiRenderer* m_pkRenderer;
    NiRefPtr<NiNode> m_spSceneRoot;
    NiRefPtr<NiNode> m_spWorldRoot;
    NiTMap<int32_t, NiRefPtr<NiAVObject>> m_kGroups;
    std::unique_ptr<CAppSceneCuller> m_pkCuller;
    NiVisibleArray m_akLists[3];
    NiRefPtr<NiFrontToBackAccumulator> m_spOpaqueAccumulator;
    NiRefPtr<NiAlphaAccumulator> m_spAlphaAccumulator;
    NiRefPtr<CAppSceneBatchRenderer> m_spBatchRenderer;
    bool m_bBigSky = false;
    NiRefPtr<NiZBufferProperty> m_spSkyDepth;
    NiRefPtr<NiMaterial> m_aspMaterials[8];
    const CAppMapInfo* m_pkMapInfo = nullptr;
    CAppFloatData* m_apkCulling[CULL_COUNT];
    NiRefPtr<NiLines> m_spCollisionLines;
    std::unique_ptr<NiRayPicker> m_pkGroundPicker;
    std::unique_ptr<NiRayPicker> m_pkSecondPicker;
    std::vector<NiRefPtr<NiAVObject>> m_kHeightNodes;
    NiRefPtr<NiAmbientLight> m_spDayNightLight;
    NiTimeController* m_pkDayNightController = nullptr;
    std::vector<NiRefPtr<NiTimeController>> m_kDayNightControllers;

    static bool ms_bDungeon;
    static uint32_t ms_uiLiveScenes;
};
