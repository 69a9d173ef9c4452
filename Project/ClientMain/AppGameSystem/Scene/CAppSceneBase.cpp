/*
 * Holds what a scene needs for a frame: a scene root with an exchangeable world root under it, a
 * table of group nodes, draw accumulators, visible lists, ray pickers and culling distances. The
 * constructor creates these, and Init adds the culler along with the map's occluder file. The
 * culling distances are registry items shared by name between living scenes, and ms_uiLiveScenes
 * tells the destructor when the last user is gone. SetupLights finds a day-night light and starts
 * it in step with the sky group's controllers, after which Update advances the light while
 * UpdateSceneGraph advances the whole tree.
 */
#include "CAppSceneBase.h"

#include "AppIniUtil.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "CAppMapInfo.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneBatchRenderer.h"
#include "CAppSceneCuller.h"
#include "CAppSceneHooks.h"
#include "CAppScreenSettings.h"
#include "CAppWaterManager.h"
#include "NiAmbientLight.h"
#include "NiCamera.h"
#include "NiColorA.h"
#include "NiEngineAlloc.h"
#include "NiFrontToBackAccumulator.h"
#include "NiFrustumPlaneSet.h"
#include "NiLightColorController.h"
#include "NiLines.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiPlane3.h"
#include "NiRayPicker.h"
#include "NiRenderer.h"
#include "NiSingleShaderMaterial.h"
#include "NiWireframeProperty.h"
#include "NiZBufferProperty.h"

#include <win32crt.h>
#include <windows.h>

#include <cstring>
#include <string>

bool CAppSceneBase::ms_bDungeon = false;
// Raised by the constructor and lowered by the destructor; the shared culling items are removed
// when it returns to 0.
uint32_t CAppSceneBase::ms_uiLiveScenes = 0;

namespace
{
// Indexed by group number, so the order must follow the group enumeration; GetGroupName guards the
// range.
const char* const s_apcGroupNames[CAppSceneBase::GROUP_COUNT] = {
    "ground",     "building", "object", "tree",   "grass", "background", "sky",      "water",         "actor",
    "navigation", "ship",     "room",   "effect", "foam",  "occluder",   "landmark", "ctrlinterface", "outline"};

// The position in this table is the index GetSceneMaterial takes: 6 gives FxGrass.
const char* const s_apcMaterials[8] = {"FxBaseMap_NoLighting",
                                       "FxBaseMap_Decal_NoLighting",
                                       "FxDetailMap_NoLighting",
                                       "FxDetailMap_Decal_NoLighting",
                                       "FxDetailMap_Decal_123_NoLighting",
                                       "FxColorDistortedGrass",
                                       "FxGrass",
                                       "FxFlower"};

struct CullingItemInfo
{
    const char* pcName;
    const char* pcKey; // its start value's key in the developer settings' [CULLING]
    // Used when the settings file or the key is missing; passed to the reader as a whole number.
    float fStart;
    const char* pcLabel;
};

// In member order (CAppSceneBase::CullingItem).
const CullingItemInfo s_akCulling[CAppSceneBase::CULL_COUNT] = {
    {"DID_BUILDINGCULLINGDISTANCE", "BUILDING_DISTANCE", 20000.0f, "Building"},
    {"DID_OBJECTCULLINGDISTANCE", "OBJECT_DISTANCE", 20000.0f, "Object"},
    {"DID_TREECULLINGDISTANCE", "TREE_DISTANCE", 20000.0f, "Tree"},
    {"DID_TREESWITCHDISTANCE", "TREE_SWITCH_DISTANCE", 5000.0f, "TreeLOD"},
    {"DID_EFFECTCULLINGDISTANCE", "EFFECT_DISTANCE", 10000.0f, "Effect"},
    {"DID_ACTORULLINGDISTANCE", "ACTOR_DISTANCE", 10000.0f, "Actor"},
    {"DID_GROUNDCULLINGDISTANCE", "GROUND_DISTANCE", 20000.0f, "Ground"},
    {"DID_GRASSCULLINGDISTANCE", "GRASS_DISTANCE", 4000.0f, "Grass"},
    {"DID_REFLECTCULLINGDISTANCE", "REFLECT_DISTANCE", 10000.0f, "Reflect"},
    {"DID_REFRACTCULLINGDISTANCE", "REFRACT_DISTANCE", 10000.0f, "Refract"},
    {"DID_OBJECTREFRACTCULLINGDISTANCE", "OBJECT_REFRACT_DISTANCE", 10000.0f, "ObjectRefract"},
    {"DID_EFFECTREFRACTCULLINGDISTANCE", "EFFECT_REFRACT_DISTANCE", 10000.0f, "EffectRefract"},
    {"DID_HEADINFOCULLINGDISTANCE", "HEADINFO_DISTANCE", 10000.0f, "HeadInfo"},
};

// The panel's order of the culling items.
const CAppSceneBase::CullingItem s_aePanelOrder[CAppSceneBase::CULL_COUNT] = {
    CAppSceneBase::CULL_GROUND,  CAppSceneBase::CULL_OBJECT,         CAppSceneBase::CULL_BUILDING,
    CAppSceneBase::CULL_TREE,    CAppSceneBase::CULL_TREE_SWITCH,    CAppSceneBase::CULL_EFFECT,
    CAppSceneBase::CULL_ACTOR,   CAppSceneBase::CULL_GRASS,          CAppSceneBase::CULL_REFLECT,
    CAppSceneBase::CULL_REFRACT, CAppSceneBase::CULL_OBJECT_REFRACT, CAppSceneBase::CULL_EFFECT_REFRACT,
    CAppSceneBase::CULL_HEADINFO};

// The culling item of a group, or -1.
int32_t CullingItemOfGroup(int32_t iGroup)
{
    // Ground and room share one distance, so setting either changes both. Groups that return -1,
    // such as sky and water, have no distance of their own.
    switch (iGroup)
    {
    case CAppSceneBase::GROUP_GROUND:
    case CAppSceneBase::GROUP_ROOM:
        return CAppSceneBase::CULL_GROUND;
    case CAppSceneBase::GROUP_BUILDING:
        return CAppSceneBase::CULL_BUILDING;
    case CAppSceneBase::GROUP_OBJECT:
        return CAppSceneBase::CULL_OBJECT;
    case CAppSceneBase::GROUP_TREE:
        return CAppSceneBase::CULL_TREE;
    case CAppSceneBase::GROUP_GRASS:
        return CAppSceneBase::CULL_GRASS;
    case CAppSceneBase::GROUP_ACTOR:
        return CAppSceneBase::CULL_ACTOR;
    case CAppSceneBase::GROUP_EFFECT:
        return CAppSceneBase::CULL_EFFECT;
    default:
        return -1;
    }
}

// Finds the first controller of the kind on the object's chain; pkFound is left untouched when
// there is none.
bool HasLightColorController(const NiAVObject* pkObject, NiTimeController*& pkFound)
{
    for (NiTimeController* pkController = pkObject->GetControllers(); pkController;
         pkController = pkController->GetNext())
    {
        if (NiIsKindOf(NiLightColorController::ms_kTypeRecord, pkController))
        {
            pkFound = pkController;
            return true;
        }
    }
    return false;
}

void CollectControllers(NiAVObject* pkObject, std::vector<NiRefPtr<NiTimeController>>& kOut)
{
    // Child slots may be null, and a scene without a sky group passes null as well.
    if (!pkObject)
        return;
    // Depth first, an object's own controllers ahead of its children's; the references keep them
    // alive while listed.
    for (NiTimeController* pkController = pkObject->GetControllers(); pkController;
         pkController = pkController->GetNext())
        kOut.emplace_back(pkController);
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            CollectControllers(pkNode->GetAt(i), kOut);
    }
}

// Starts a day-night controller with the shared phase: application-start timing, inactive bit cleared.
void StartDayNightController(NiTimeController* pkController, float fPhase, float fNow)
{
    pkController->SetPhase(fPhase);
    pkController->SetActive(false);
    pkController->SetAnimType(NiTimeController::APP_INIT);
    pkController->Start(fNow);
}
} // namespace

const char* CAppSceneBase::GetGroupName(int32_t iGroup)
{
    return iGroup >= 0 && iGroup < GROUP_COUNT ? s_apcGroupNames[iGroup] : nullptr;
}

CAppSceneBase::CAppSceneBase()
    : m_pkRenderer(NiRenderer::GetRenderer()),
      m_kGroups(37), m_akLists{NiVisibleArray(1024, 1024), NiVisibleArray(1024, 1024), NiVisibleArray(1024, 1024)}
{
    ms_uiLiveScenes++;
    m_spSceneRoot = new NiNode;
    m_spSceneRoot->SetName("Scene Root");
    m_spWorldRoot = new NiNode;
    m_spWorldRoot->SetName("WorldRoot");
    // World content hangs one level below the scene root, so SetWorldRoot can exchange it while
    // the root stays.
    m_spSceneRoot->AddChildNode(m_spWorldRoot);
    m_spSceneRoot->Update(0.0f);

    m_spOpaqueAccumulator = new NiFrontToBackAccumulator;
    m_spAlphaAccumulator = new NiAlphaAccumulator;
    m_spBatchRenderer = new CAppSceneBatchRenderer;

    m_spSkyDepth = new NiZBufferProperty;
    // Geometry drawn with this property ignores the depth already there and leaves none behind.
    m_spSkyDepth->SetZBufferTest(false);
    m_spSkyDepth->SetZBufferWrite(false);

    for (uint32_t i = 0; i < 8; i++)
        m_aspMaterials[i] = NiSingleShaderMaterial::Create(s_apcMaterials[i], true);

    // Start values from the developer settings' [CULLING], read in the order ground, building, object, tree, tree
    // switch, effect, actor, grass, then the rest in member order.
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    const char* pcDevFile = g_pkAppPathManager ? g_pkAppPathManager->m_szDevDataSettingFile : nullptr;
    const CullingItem aeReadOrder[CULL_COUNT] = {
        CULL_GROUND, CULL_BUILDING, CULL_OBJECT,  CULL_TREE,           CULL_TREE_SWITCH,    CULL_EFFECT,  CULL_ACTOR,
        CULL_GRASS,  CULL_REFLECT,  CULL_REFRACT, CULL_OBJECT_REFRACT, CULL_EFFECT_REFRACT, CULL_HEADINFO};
    for (CullingItem eItem : aeReadOrder)
    {
        const CullingItemInfo& kInfo = s_akCulling[eItem];
        // GetOrCreate may hand back an item another scene already uses, so the start value and
        // range set below apply to that scene too.
        m_apkCulling[eItem] = static_cast<CAppFloatData*>(pkRegistry->GetOrCreate(kInfo.pcName, eFLOAT));
        if (!m_apkCulling[eItem])
            continue;
        // The settings hold whole numbers, so the float default is converted on the way in and the
        // result converted back: 20000.0 becomes 20000 and then 20000.0 again.
        const float fStart =
            pcDevFile ? float(GetINI_Int(pcDevFile, "CULLING", kInfo.pcKey, int32_t(kInfo.fStart))) : kInfo.fStart;
        // The item takes the float's bit pattern as an integer: 20000.0 is written as 0x469C4000.
        // The plain integer 20000 would be read back as a tiny float.
        m_apkCulling[eItem]->SetIntValue(CAppNumericData::FloatBits(fStart));
        m_apkCulling[eItem]->SetRange(0, CAppNumericData::FloatBits(100000.0f), CAppNumericData::FloatBits(100.0f));
    }
    if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
    {
        CAppDevDataGroup* pkGroup = pkDev->FindGroup("Culling");
        // An existing group is emptied first, so a second scene does not list the items twice.
        if (pkGroup)
            pkGroup->ClearItems();
        else if (pkDev->AddGroup("Culling"))
            pkGroup = pkDev->FindGroup("Culling");
        for (int32_t i = 0; pkGroup && i < CULL_COUNT; i++)
        {
            if (m_apkCulling[s_aePanelOrder[i]])
                pkGroup->AddItem(m_apkCulling[s_aePanelOrder[i]], s_akCulling[s_aePanelOrder[i]].pcLabel);
        }
    }

    // The ground picker reports every hit with its world point.
    m_pkGroundPicker = std::make_unique<NiRayPicker>();
    m_pkGroundPicker->m_eHitMode = NiRayPicker::ALL_HITS;
    m_pkGroundPicker->m_eResultSpace = NiRayPicker::WORLD_SPACE;
    // Surfaces are hit from either side, so ground whose triangles face away from the ray still
    // counts.
    m_pkGroundPicker->m_bFrontFacesOnly = false;
    m_pkSecondPicker = std::make_unique<NiRayPicker>();
    m_pkSecondPicker->m_eHitMode = NiRayPicker::FIRST_HIT;
    m_pkSecondPicker->m_eResultSpace = NiRayPicker::WORLD_SPACE;
}

CAppSceneBase::~CAppSceneBase()
{
    CAppSceneHooks::Get().ReleaseLandmarkEffects();
    // The water manager outlives the scene: it releases the water built from this scene's water group.
    CAppWaterManager* pkWater = CAppWaterManager::GetInstancePointer();
    // Has to run before m_kGroups is emptied, as GetGroupNode would return null afterwards. The
    // separate null test keeps a missing water scene from matching a missing water group.
    if (pkWater && pkWater->GetWaterScene() && pkWater->GetWaterScene() == GetGroupNode(GROUP_WATER))
        pkWater->ReleaseWater();
    m_spDayNightLight = nullptr;
    m_pkDayNightController = nullptr;
    m_kDayNightControllers.clear();
    m_pkGroundPicker.reset();
    m_pkSecondPicker.reset();
    m_kHeightNodes.clear();
    m_kGroups.RemoveAll();
    m_spCollisionLines = nullptr;
    m_pkCuller.reset();
    m_spWorldRoot = nullptr;
    m_spSceneRoot = nullptr;
    m_spOpaqueAccumulator = nullptr;
    m_spAlphaAccumulator = nullptr;
    m_spBatchRenderer = nullptr;
    for (NiRefPtr<NiMaterial>& spMaterial : m_aspMaterials)
        spMaterial = nullptr;
    m_spSkyDepth = nullptr;

    // The items are shared by name: a scene made before this one was deleted (a map change) still uses them,
    // so only the last scene removes them.
    ms_uiLiveScenes--;
    if (ms_uiLiveScenes == 0)
    {
        if (CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer())
        {
            // The panel lets go of the items before the registry removes them.
            if (CAppDevDataGroup* pkGroup = pkDev->FindGroup("Culling"))
                pkGroup->ClearItems();
        }
        if (CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer())
        {
            for (CAppFloatData*& pkItem : m_apkCulling)
            {
                // Remove takes the address of a base-class pointer, so a local copy is passed and
                // the member is cleared separately.
                CAppDataItem* pkBase = pkItem;
                if (pkBase)
                    pkRegistry->Remove(&pkBase);
                pkItem = nullptr;
            }
        }
    }
}

void CAppSceneBase::Init()
{
    m_pkCuller = std::make_unique<CAppSceneCuller>(m_akLists, this);
    if (m_pkMapInfo)
    {
        // Nothing is inserted between the parts, so the folder must end in its separator: "Maps/"
        // and "a01" give "Maps/a01_occlusion.nif".
        const std::string kPath = std::string(m_pkMapInfo->GetFolder()) + m_pkMapInfo->GetFileName() + "_occlusion.nif";
        m_pkCuller->LoadOccluderFile(kPath.c_str(), this);
    }
}

void CAppSceneBase::Update(float fTime, float fDelta)
{
    (void)fDelta;
    if (m_spDayNightLight)
        m_spDayNightLight->Update(fTime);
}

void CAppSceneBase::UpdateSceneGraph(float fTime)
{
    m_spSceneRoot->Update(fTime);
}

void CAppSceneBase::OnSceneEvent(int32_t iEvent)
{
    (void)iEvent;
}

NiAVObject* CAppSceneBase::GetRootGroupNode()
{
    return GetGroupNode(GROUP_GROUND);
}

bool CAppSceneBase::IsStaticGroupNode(NiAVObject* pkNode)
{
    (void)pkNode;
    return false;
}

bool CAppSceneBase::ApplyPointLightShaders(NiAVObject* pkNode)
{
    (void)pkNode;
    return false;
}

void CAppSceneBase::RemovePointLightShaders(NiAVObject* pkNode)
{
    (void)pkNode;
}

void CAppSceneBase::SetHeightFog(bool bOn)
{
    (void)bOn;
}

NiPointLight* CAppSceneBase::FindPointLight(const NiVector3& kPosition)
{
    (void)kPosition;
    return nullptr;
}

void CAppSceneBase::AttachPointLight(NiAVObject* pkNode)
{
    (void)pkNode;
}

// Casts a ray straight down from the position and returns the highest hit. From z 200 with
// surfaces at 300, 120 and 85, the one at 300 is above the start and the result is 120.
float CAppSceneBase::GetGroundHeight(const NiVector3& kPosition)
{
    const NiVector3 kDown(0.0f, 0.0f, -1.0f);
    for (const NiRefPtr<NiAVObject>& spNode : m_kHeightNodes)
    {
        m_pkGroundPicker->m_spTarget = spNode;
        // The last argument appends, so the hits of all height nodes collect in one list.
        m_pkGroundPicker->PickObjects(&kPosition, &kDown, true);
    }
    m_pkGroundPicker->m_spTarget = nullptr;
    const uint32_t uiHits = m_pkGroundPicker->m_kHits.GetHitsInUse();
    if (uiHits == 0)
        return NO_GROUND_HEIGHT;
    float fHighest = NO_GROUND_HEIGHT;
    for (uint32_t i = 0; i < uiHits; i++)
    {
        const float fZ = m_pkGroundPicker->m_kHits.GetAt(i)->m_kPoint.z;
        if (fZ > fHighest)
            fHighest = fZ;
    }
    // Needed because the picks append: hits left here would count in the next call. The early
    // return above has none to clear.
    m_pkGroundPicker->ClearHits();
    return fHighest;
}

void CAppSceneBase::SetupLights(const CAppMapInfo* pkMapInfo)
{
    (void)pkMapInfo;
    // Runs once: a bound controller or a tree without a fitting light ends the call.
    if (m_pkDayNightController || !BindDayNightLight(m_spSceneRoot))
        return;

    srand(GetTickCount());
    float fPhase = (rand() % 2 == 0) ? 3.0f : 90.0f;
    // The phase is 3 or 90 plus 0 to 7, so it lies in 3 to 10 or 90 to 97; an even first draw and
    // a second of 13 give 3 + 5 = 8.
    fPhase += static_cast<float>(rand() % 8);
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();

    // Adds the ambient target to the flags already set, since the bound light is an ambient one.
    if (auto* pkColor = NiCastTo<NiLightColorController>(m_pkDayNightController))
        pkColor->SetColorTargetFlags(pkColor->GetColorTargetFlags() | NiLightColorController::AMBIENT_TARGET);
    StartDayNightController(m_pkDayNightController, fPhase, fNow);

    CollectDayNightControllers();
    // Same phase and start time as the light, which keeps sky and light in step. The sky group
    // must have been added by now, or the list is empty.
    for (const NiRefPtr<NiTimeController>& spController : m_kDayNightControllers)
        StartDayNightController(spController, fPhase, fNow);
}

void CAppSceneBase::CollectDayNightControllers()
{
    // Cleared first so that repeated calls do not list a controller twice.
    m_kDayNightControllers.clear();
    CollectControllers(GetGroupNode(GROUP_SKY), m_kDayNightControllers);
}

bool CAppSceneBase::BindDayNightLight(NiAVObject* pkObject)
{
    if (!pkObject)
        return false;
    NiTimeController* pkController = nullptr;
    // An ambient light without a color controller is passed over and the search goes on; the first
    // match in depth-first order wins.
    if (NiIsKindOf(NiAmbientLight::ms_kTypeRecord, pkObject) && HasLightColorController(pkObject, pkController))
    {
        m_spDayNightLight = static_cast<NiAmbientLight*>(pkObject);
        m_pkDayNightController = pkController;
        return true;
    }
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        {
            if (BindDayNightLight(pkNode->GetAt(i)))
                return true;
        }
    }
    return false;
}

NiAVObject* CAppSceneBase::GetGroupNode(int32_t iGroup) const
{
    NiRefPtr<NiAVObject> spNode;
    if (!m_kGroups.GetAt(iGroup, spNode))
        return nullptr;
    // The local reference ends here, but the table still holds the node. Null can mean no entry or
    // an entry holding null; HasGroupEntry tells the two apart.
    return spNode;
}

bool CAppSceneBase::HasGroupEntry(int32_t iGroup) const
{
    NiRefPtr<NiAVObject> spNode;
    return m_kGroups.GetAt(iGroup, spNode);
}

bool CAppSceneBase::AddGroupNode(int32_t iGroup, NiAVObject* pkNode)
{
    // A taken number is refused, even when its entry holds null; to exchange a node, call
    // RemoveGroupNode first. The node is only listed, not attached to the scene graph.
    if (HasGroupEntry(iGroup))
        return false;
    m_kGroups.SetAt(iGroup, NiRefPtr<NiAVObject>(pkNode));
    return true;
}

bool CAppSceneBase::RemoveGroupNode(int32_t iGroup)
{
    return m_kGroups.RemoveAt(iGroup);
}

void CAppSceneBase::SetWorldRoot(NiNode* pkWorldRoot)
{
    if (pkWorldRoot == m_spWorldRoot)
        return;
    // The old world is detached before the member is reassigned, while the pointer to it is still
    // known. A null argument leaves the scene root without a world.
    if (m_spWorldRoot)
        m_spSceneRoot->RemoveChildNode(m_spWorldRoot);
    m_spWorldRoot = pkWorldRoot;
    if (m_spWorldRoot)
        m_spSceneRoot->AddChildNode(m_spWorldRoot);
    m_spSceneRoot->Update(0.0f);
    // Properties and effects are inherited from parents, so new content needs them rebuilt from
    // the root.
    m_spSceneRoot->RebuildPropertyState();
    m_spSceneRoot->RebuildEffectState();
}

bool CAppSceneBase::IsNotSkyNode(const NiAVObject* pkNode) const
{
    return pkNode != GetGroupNode(GROUP_SKY);
}

float CAppSceneBase::GetCullingItem(CullingItem eItem) const
{
    // Out-of-range items and missing ones read as 0, which GetCullingPlanes takes as no limit.
    return eItem >= 0 && eItem < CULL_COUNT && m_apkCulling[eItem] ? m_apkCulling[eItem]->GetFloat() : 0.0f;
}

float CAppSceneBase::GetCullingDistance(int32_t iGroup) const
{
    const int32_t iItem = CullingItemOfGroup(iGroup);
    return iItem < 0 ? 0.0f : GetCullingItem(static_cast<CullingItem>(iItem));
}

void CAppSceneBase::SetCullingDistance(int32_t iGroup, float fValue)
{
    const int32_t iItem = CullingItemOfGroup(iGroup);
    // Ignored for groups without an item; otherwise the new distance applies to each scene sharing
    // the item.
    if (iItem >= 0 && m_apkCulling[iItem])
        m_apkCulling[iItem]->SetIntValue(CAppNumericData::FloatBits(fValue));
}

float CAppSceneBase::GetTreeSwitchDistance() const
{
    return GetCullingItem(CULL_TREE_SWITCH);
}

void CAppSceneBase::SetTreeSwitchDistance(float fValue)
{
    if (m_apkCulling[CULL_TREE_SWITCH])
        m_apkCulling[CULL_TREE_SWITCH]->SetIntValue(CAppNumericData::FloatBits(fValue));
}

float CAppSceneBase::GetHeadInfoCullingDistance() const
{
    return GetCullingItem(CULL_HEADINFO);
}

void CAppSceneBase::GetCullingPlanes(NiPlane3* pkPlanes, uint32_t& uiMask, int32_t iGroup) const
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    if (!pkCamera)
    {
        for (int i = 0; i < 6; i++)
            pkPlanes[i] = NiPlane3();
        // 63 has the lowest six bits set, one for each plane.
        uiMask = 63;
        return;
    }
    NiViewFrustum kFrustum = pkCamera->GetViewFrustum();
    const float fDistance = GetCullingDistance(iGroup);
    // Changes a copy, not the camera. With a grass distance of 4000 the far plane moves to 4000,
    // even if the camera's own is nearer; sky has 0 and keeps the camera's.
    if (fDistance > 0.0f)
        kFrustum.m_fFar = fDistance;
    NiFrustumPlaneSet kPlanes;
    kPlanes.Set(kFrustum, pkCamera->GetWorldTransform());
    kPlanes.EnableAllPlanes();
    for (uint32_t i = 0; i < 6; i++)
        pkPlanes[i] = kPlanes.GetPlane(i);
    uiMask = kPlanes.GetActivePlanes();
}

NiVisibleArray* CAppSceneBase::GetVisibleList(uint32_t uiIndex)
{
    return uiIndex < 3 ? &m_akLists[uiIndex] : nullptr;
}

CAppSceneBatchRenderer* CAppSceneBase::GetBatchRenderer() const
{
    return m_spBatchRenderer;
}

NiMaterial* CAppSceneBase::GetSceneMaterial(uint32_t uiIndex) const
{
    return uiIndex < 8 ? m_aspMaterials[uiIndex].Get() : nullptr;
}

NiAVObject* CAppSceneBase::GetHeightNode(uint32_t uiIndex) const
{
    return uiIndex < m_kHeightNodes.size() ? m_kHeightNodes[uiIndex].Get() : nullptr;
}

void CAppSceneBase::SetWireframe(bool bOn)
{
    auto* pkWire = static_cast<NiWireframeProperty*>(m_spSceneRoot->FindProperty(NiProperty::WIREFRAME));
    // The property is made on the first call and the states rebuilt so the tree picks it up; later
    // calls only switch it.
    if (!pkWire)
    {
        pkWire = new NiWireframeProperty;
        pkWire->SetFlags(0);
        m_spSceneRoot->AddRenderProperty(pkWire);
        m_spSceneRoot->RebuildPropertyState();
    }
    pkWire->SetWireframe(bOn);
}

bool CAppSceneBase::IsWireframe() const
{
    const auto* pkWire = static_cast<const NiWireframeProperty*>(m_spSceneRoot->FindProperty(NiProperty::WIREFRAME));
    return pkWire && pkWire->GetWireframe();
}

void CAppSceneBase::BuildCollisionLines()
{
    const CAppSceneHooks& kHooks = CAppSceneHooks::Get();
    const uint32_t uiEdges = kHooks.GetCollisionEdgeCount();
    NiAVObject* pkOutline = GetGroupNode(GROUP_OUTLINE);
    NiNode* pkGroup = NiCastTo<NiNode>(pkOutline);
    // Old lines are taken out before the checks below, so an empty or oversized edge set leaves
    // none shown.
    if (m_spCollisionLines && pkGroup)
        pkGroup->RemoveChildNode(m_spCollisionLines);
    m_spCollisionLines = nullptr;
    // Lines hold at most 65535 vertices: two per edge.
    if (uiEdges == 0 || uiEdges > 0xFFFF / 2)
        return;
    // At the limit, 65535 / 2 = 32767 edges give 65534 vertices, which fits the 16-bit count.
    const uint32_t uiVertices = 2 * uiEdges;
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * uiVertices));
    for (uint32_t i = 0; i < uiEdges; i++)
    {
        float fX0 = 0.0f, fY0 = 0.0f, fX1 = 0.0f, fY1 = 0.0f;
        kHooks.GetCollisionEdge(i, fX0, fY0, fX1, fY1);
        // Raised by 1 above the land height so that the line is not level with the ground.
        pkVertices[2 * i] = NiVector3(fX0, fY0, kHooks.GetLandHeight(fX0, fY0) + 1.0f);
        pkVertices[2 * i + 1] = NiVector3(fX1, fY1, kHooks.GetLandHeight(fX1, fY1) + 1.0f);
    }
    m_spCollisionLines = new NiLines(static_cast<uint16_t>(uiVertices), pkVertices, nullptr, nullptr, 0, 0, nullptr);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetEmittance(NiColor(1.0f, 0.0f, 0.0f));
    m_spCollisionLines->AddRenderProperty(spMaterial);
    if (pkGroup)
    {
        pkGroup->AddChildNode(m_spCollisionLines);
        // The whole group is hidden after each build; showing it takes a later
        // SetAppCulled(false).
        pkGroup->SetAppCulled(true);
        pkGroup->Update(0.0f);
        pkGroup->RebuildPropertyState();
        pkGroup->RebuildEffectState();
    }
}

bool CAppSceneBase::SetBackgroundColorFromTable(const char* pcAreaCode)
{
    uint32_t uiR = 0, uiG = 0, uiB = 0;
    if (!pcAreaCode || !CAppSceneHooks::Get().GetAreaBackground(pcAreaCode, uiR, uiG, uiB))
        return false;
    CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstance();
    // Scales 0 to 255 down to 0 to 1: 128 becomes about 0.502. The current alpha is kept.
    NiColorA kColor(uiR / 255.0f, uiG / 255.0f, uiB / 255.0f, pkScreen->m_kBackgroundColor.a);
    pkScreen->SetBackgroundColor(kColor);
    return true;
}

void CAppSceneBase::StepColorItem(CAppDataItem* pkItem, float fR, float fG, float fB)
{
    if (pkItem && pkItem->IsDataType(eNICOLOR))
        static_cast<CAppColorData*>(pkItem)->StepToward(fR, fG, fB);
}

void CAppSceneBase::StepVector2Item(CAppDataItem* pkItem, float fX, float fY)
{
    if (!pkItem || !pkItem->IsDataType(eNIPOINT2))
        return;
    auto* pkData = static_cast<CAppPoint2Data*>(pkItem);
    // Both sides are compared in ten-thousandths, and a difference of up to 100, that is 0.01,
    // counts as arrived.
    const int32_t iX = static_cast<int32_t>(pkData->m_afValue[0] * 10000.0f);
    const int32_t iY = static_cast<int32_t>(pkData->m_afValue[1] * 10000.0f);
    const int32_t iTX = static_cast<int32_t>(fX * 10000.0f);
    const int32_t iTY = static_cast<int32_t>(fY * 10000.0f);
    const bool bNearX = iX - iTX <= 100 && iTX - iX <= 100;
    const bool bNearY = iY - iTY <= 100 && iTY - iY <= 100;
    if (bNearX && bNearY)
        return;
    float fNewX = pkData->m_afValue[0];
    float fNewY = pkData->m_afValue[1];
    // Each axis moves by its own step and rests once near. From 0.5 toward 0.53 with step 0.025
    // the value becomes 0.525, which is within 0.01, and it stays there without snapping to the
    // target.
    if (!bNearX)
        fNewX += iX < iTX ? pkData->m_afStep[0] : -pkData->m_afStep[0];
    if (!bNearY)
        fNewY += iY < iTY ? pkData->m_afStep[1] : -pkData->m_afStep[1];
    pkData->SetPoint2Value(fNewX, fNewY);
}

void CAppSceneBase::StepFloatItem(CAppDataItem* pkItem, float fTarget)
{
    if (!pkItem || !pkItem->IsDataType(eFLOAT))
        return;
    auto* pkData = static_cast<CAppFloatData*>(pkItem);
    const int32_t iNow = static_cast<int32_t>(pkData->GetFloat() * 10000.0f);
    const int32_t iTarget = static_cast<int32_t>(fTarget * 10000.0f);
    if (iNow - iTarget <= 100 && iTarget - iNow <= 100)
        return;
    uint32_t uiMin = 0, uiMax = 0, uiStep = 0;
    pkData->GetRange(uiMin, uiMax, uiStep);
    float fStep = 0.0f;
    // The range comes back as bit patterns, so the step is copied bytewise into a float instead of
    // converted.
    std::memcpy(&fStep, &uiStep, sizeof(fStep));
    const float fValue = pkData->GetFloat() + (iNow < iTarget ? fStep : -fStep);
    pkData->SetIntValue(CAppNumericData::FloatBits(fValue));
}

NiRenderer* CAppSceneBase::GetRenderer() const
{
    // The renderer taken at construction may have been null; then the current one is asked for on
    // each call.
    return m_pkRenderer ? m_pkRenderer : NiRenderer::GetRenderer();
}

bool CAppSceneBase::HasRegionEffects() const
{
    return m_pkMapInfo && (m_pkMapInfo->GetType() == 2 || m_pkMapInfo->GetType() == 7);
}

NiRefPtr<NiNode> CAppSceneBase::GetRegionEffectAt(const NiVector3& /*kPosition*/) const
{
    return nullptr;
}
