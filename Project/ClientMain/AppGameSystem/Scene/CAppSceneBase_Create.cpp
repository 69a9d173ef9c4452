// CAppSceneBase: the factory, the group map of a loaded world root and the scene's preparation.
#include "CAppSceneBase.h"

#include "AppIniUtil.h"
#include "AppMathUtil.h"
#include "CAppFogManager.h"
#include "CAppMapInfo.h"
#include "CAppPathManager.h"
#include "CAppSceneDungeon.h"
#include "CAppSceneHooks.h"
#include "CAppSceneOcean.h"
#include "CAppSceneTown.h"
#include "CAppShadowManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "NiAlphaProperty.h"
#include "NiFogProperty.h"
#include "NiGeometry.h"
#include "NiMaterial.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiSingleShaderMaterial.h"
#include "NiZBufferProperty.h"

#include <cstring>
#include <new>
#include <string>

namespace
{
// Joins folder, file name and suffix with nothing in between, so the folder must already end in a
// separator: "maps\" and "a01" with ".ini" give "maps\a01.ini". It dereferences the map
// information, so callers check for null first.
std::string MapFile(const CAppMapInfo* pkMapInfo, const char* pcSuffix)
{
    return std::string(pkMapInfo->GetFolder()) + pkMapInfo->GetFileName() + pcSuffix;
}

// The resource name with every "map_" taken out.
std::string StripMapPrefix(const char* pcResName)
{
    std::string kName = pcResName ? pcResName : "";
    // The search restarts at the front after each erase, so a "map_" formed by joining the two
    // halves goes as well: "mamap_p_x" becomes "map_x", then "x".
    for (std::string::size_type uiPos = kName.find("map_"); uiPos != std::string::npos; uiPos = kName.find("map_"))
        kName.erase(uiPos, 4);
    return kName;
}

// Loads the navigation mesh's scene file below the node: its first top-level object, when that is a node.
void LoadNavigationMesh(NiNode* pkGroup, const std::string& kPath)
{
    NiObjectStream kStream;
    if (!kStream.Load(kPath.c_str()) || kStream.GetObjectCount() == 0)
        return;
    NiNode* pkMesh = NiCastTo<NiNode>(kStream.GetObjectAt(0));
    // A node has one parent, so a mesh that already hangs under another node is left where it is.
    if (!pkMesh || pkMesh->GetParent())
        return;
    // Attached while the local stream still exists; afterwards the group's child reference keeps
    // the mesh alive.
    pkGroup->AddChildNode(pkMesh);
    pkMesh->Update(0.0f);
    pkMesh->RebuildEffectState();
    pkMesh->RebuildPropertyState();
}

// Puts a disabled fog property on the node itself, which takes the place of fog inherited from the
// nodes above it once the property state is rebuilt.
void AddFogOff(NiAVObject* pkNode)
{
    NiRefPtr<NiFogProperty> spFog = new NiFogProperty;
    spFog->SetDepth(1.0f);
    spFog->SetFog(false);
    pkNode->AddRenderProperty(spFog);
}
} // namespace

// Walks the whole tree, so LoadMap can later find groups by exact name: "root_ground_01" becomes
// "root_ground". A name holding several markers takes the one with the lowest group id. Children
// that are not nodes arrive as null and end the recursion.
void CAppSceneBase::RenameGroupNodes(NiNode* pkRoot)
{
    if (!pkRoot)
        return;
    const char* pcName = pkRoot->GetName().GetString();
    for (int32_t iGroup = 0; pcName && iGroup < GROUP_COUNT; iGroup++)
    {
        const std::string kMarker = std::string("root_") + GetGroupName(iGroup);
        if (kMarker != pcName && std::strstr(pcName, kMarker.c_str()))
        {
            pkRoot->SetName(kMarker.c_str());
            break;
        }
    }
    for (unsigned int i = 0; i < pkRoot->GetArrayCount(); i++)
        RenameGroupNodes(NiCastTo<NiNode>(pkRoot->GetAt(i)));
}

CAppSceneBase* CAppSceneBase::Create(const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot)
{
    // Returning here leaves the dungeon flag of the previous map untouched; an unknown map type
    // further down returns with the flag already cleared.
    if (!pkMapInfo || !IsFileExist(MapFile(pkMapInfo, ".ini").c_str()))
        return nullptr;
    ms_bDungeon = false;
    CAppSceneBase* pkScene = nullptr;
    switch (pkMapInfo->GetType())
    {
    case 0:
    case 1:
    case 6:
        pkScene = CreateTownScene(pkMapInfo, pkWorldRoot);
        break;
    case 2:
    case 7:
        pkScene = CreateDungeonScene(pkMapInfo, pkWorldRoot);
        // Set only after the dungeon's groups are built and wired, so IsDungeon() is still false
        // during that work and true from PrepareScene on.
        ms_bDungeon = true;
        break;
    case 3:
        pkScene = CreateOceanScene(pkMapInfo, pkWorldRoot);
        break;
    default:
        return nullptr;
    }
    if (!pkScene)
        return nullptr;
    // Runs after the factory functions because it looks up the groups that LoadMap registered, and
    // it is virtual, so the scene class can replace it.
    pkScene->PrepareScene(pkMapInfo);
    // The kind test also covers classes derived from the ocean scene; all other scenes are handed
    // to the shadow manager.
    if (!NiIsKindOf(CAppSceneOcean::ms_kTypeRecord, pkScene))
        CAppShadowManager::GetInstance()->AttachScene(pkScene);
    return pkScene;
}

CAppSceneBase* CAppSceneBase::CreateTownScene(const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot)
{
    CAppSceneBase* pkScene = new (std::nothrow) CAppSceneTown;
    if (!pkScene)
        return nullptr;
    // The result can be ignored: LoadMap returns false only for a null scene, which was ruled out
    // above.
    LoadMap(pkScene, pkMapInfo, pkWorldRoot);
    WireLandScene(pkScene, pkMapInfo, false);
    return pkScene;
}

CAppSceneBase* CAppSceneBase::CreateDungeonScene(const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot)
{
    CAppSceneBase* pkScene = new (std::nothrow) CAppSceneDungeon;
    if (!pkScene)
        return nullptr;
    LoadMap(pkScene, pkMapInfo, pkWorldRoot);
    if (NiAVObject* pkNavigation = pkScene->GetGroupNode(GROUP_NAVIGATION))
        pkNavigation->SetAppCulled(true);
    WireLandScene(pkScene, pkMapInfo, true);
    return pkScene;
}

// Must follow LoadMap, since every node handed out here comes from the group map. The light goes
// to the actor, effect and navigation groups one by one, unlike the ocean scene, which lights its
// whole scene root.
void CAppSceneBase::WireLandScene(CAppSceneBase* pkScene, const CAppMapInfo* pkMapInfo, bool bDungeon)
{
    // Group 16 stays empty on land: the click marker hangs under the landmark group (the landmark manager's).
    CAppSceneHooks& kHooks = CAppSceneHooks::Get();
    CAppWorldLight* pkLight = CAppWorldLight::GetInstance();
    pkLight->ApplyToNode(pkScene->GetGroupNode(GROUP_ACTOR));
    pkLight->ApplyToNode(pkScene->GetGroupNode(GROUP_EFFECT));
    pkLight->ApplyToNode(pkScene->GetGroupNode(GROUP_NAVIGATION));
    kHooks.AttachActorGroups(pkScene->GetGroupNode(GROUP_ACTOR));
    kHooks.AttachEffectRoots(pkScene->GetGroupNode(GROUP_ACTOR), pkScene->GetGroupNode(GROUP_EFFECT));
    // Dungeons keep ground objects under the effects and fog only the scene root; towns fog the sky apart.
    if (bDungeon)
        kHooks.AttachGroundObjects(pkScene->GetGroupNode(GROUP_EFFECT));
    CAppFogManager::GetInstance()->ApplyToScene(pkScene->GetSceneRoot(),
                                                bDungeon ? nullptr : pkScene->GetGroupNode(GROUP_SKY));
    if (pkMapInfo)
        kHooks.LoadCollisionMesh(MapFile(pkMapInfo, ".xml").c_str());
}

CAppSceneBase* CAppSceneBase::CreateOceanScene(const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot)
{
    CAppSceneBase* pkScene = new (std::nothrow) CAppSceneOcean;
    if (!pkScene)
        return nullptr;
    LoadMap(pkScene, pkMapInfo, pkWorldRoot);
    CAppSceneHooks& kHooks = CAppSceneHooks::Get();
    CAppWorldLight::GetInstance()->ApplyToNode(pkScene->GetSceneRoot());
    kHooks.AttachActorGroups(pkScene->GetGroupNode(GROUP_ACTOR));
    kHooks.AttachShips(pkScene->GetGroupNode(GROUP_ACTOR), pkScene->GetGroupNode(GROUP_CTRLINTERFACE));
    kHooks.AttachEffectRoots(pkScene->GetGroupNode(GROUP_ACTOR), pkScene->GetGroupNode(GROUP_EFFECT));
    CAppFogManager::GetInstance()->ApplyToScene(pkScene->GetSceneRoot(), pkScene->GetGroupNode(GROUP_EFFECT));
    // The cast holds because the object was created as a CAppSceneOcean above. Both calls come
    // after LoadMap, when the groups exist.
    auto* pkOcean = static_cast<CAppSceneOcean*>(pkScene);
    pkOcean->BuildPortGroups(pkMapInfo);
    pkOcean->FindPickObject();
    return pkScene;
}

// Registers one entry per group id. Nodes found by name stay where they are in the world root;
// missing ones are created under the scene root. With a null world root every group except the
// occluder one is created new.
bool CAppSceneBase::LoadMap(CAppSceneBase* pkScene, const CAppMapInfo* pkMapInfo, NiNode* pkWorldRoot)
{
    if (!pkScene)
        return false;
    pkScene->SetWorldRoot(pkWorldRoot);
    NiNode* pkRoot = pkScene->GetWorldRoot();
    NiNode* pkSceneRoot = pkScene->GetSceneRoot();

    const std::string kResName = StripMapPrefix(pkMapInfo ? pkMapInfo->GetResName() : "");
    char acName[256] = "DEFAULT";
    if (pkMapInfo)
        GetINI_String(MapFile(pkMapInfo, ".ini").c_str(), "MAP_RES", "NAME", acName, sizeof(acName), "DEFAULT");
    // The NAME entry of the settings file wins over the resource name; a missing entry, or the
    // literal text "DEFAULT", falls back. Resource name "map_a01" without NAME gives "a01", and so
    // the file "map_a01\a01_navigation.nif" below the map folder.
    const std::string kNavName = std::string(acName) == "DEFAULT" ? kResName : std::string(acName);

    for (int32_t iGroup = 0; iGroup < GROUP_COUNT; iGroup++)
    {
        const std::string kNodeName = std::string("root_") + GetGroupName(iGroup);
        NiAVObject* pkFound = pkRoot ? pkRoot->FindObjectNamed(NiInternedString(kNodeName.c_str())) : nullptr;
        // An object with the right name that is not a node counts as missing, so a new node of the
        // same name is made for the group.
        NiRefPtr<NiNode> spNode = NiCastTo<NiNode>(pkFound);
        if (!spNode)
        {
            if (iGroup == GROUP_OCCLUDER)
            {
                // The occluder group gets an entry with a null node instead of an empty node, so
                // code using this group must expect null.
                pkScene->AddGroupNode(iGroup, nullptr);
                continue;
            }
            spNode = new NiNode;
            spNode->SetName(kNodeName.c_str());
            // The separate navigation file is read only when the loaded world has no navigation
            // node of its own.
            if (iGroup == GROUP_NAVIGATION)
            {
                const char* pcMapFolder = g_pkAppPathManager ? g_pkAppPathManager->m_szMapPath : "";
                const std::string kPath =
                    std::string(pcMapFolder) + "map_" + kNavName + "\\" + kNavName + "_navigation.nif";
                LoadNavigationMesh(spNode, kPath);
            }
            pkSceneRoot->AddChildNode(spNode);
            pkSceneRoot->Update(0.0f);
            pkSceneRoot->RebuildEffectState();
            pkSceneRoot->RebuildPropertyState();
        }
        if (iGroup == GROUP_ACTOR)
            AddFogOff(spNode);
        if (iGroup == GROUP_EFFECT)
        {
            NiRefPtr<NiNode> spFishing = new NiNode;
            spFishing->SetName("FishingRoot");
            // Added whether the effect group was found or created. The scene root's update above
            // has already run by now, or was skipped for a found node, hence the group's own
            // update and rebuilds below.
            spNode->AddChildNode(spFishing);
            AddFogOff(spNode);
            spNode->Update(0.0f);
            spNode->RebuildEffectState();
            spNode->RebuildPropertyState();
        }
        pkScene->AddGroupNode(iGroup, spNode);
    }
    // Needs the finished group map, so it comes after the loop.
    CAppWaterManager::GetInstance()->AttachWaterScene(pkScene->GetGroupNode(GROUP_WATER));
    if (NiAVObject* pkNavigation = pkScene->GetGroupNode(GROUP_NAVIGATION))
        pkNavigation->SetAppCulled(true);
    return true;
}

// Order matters: AssignShaders covers the whole world root first, so the foam and grass materials
// set afterwards replace whatever it gave those groups. Groups that LoadMap created under the
// scene root lie outside that first pass.
void CAppSceneBase::PrepareScene(const CAppMapInfo* pkMapInfo)
{
    AssignShaders(m_spWorldRoot);
    DisableAlphaBlending(GetGroupNode(GROUP_TREE));
    SetupSky(GetGroupNode(GROUP_SKY));
    SetGroupMaterial(GetGroupNode(GROUP_FOAM), "FxCoastFoam");
    SetGroupMaterial(GetGroupNode(GROUP_GRASS), "FxGrass");
    LoadSettings(pkMapInfo);
    SetupLights(pkMapInfo);
    for (int32_t iGroup : {GROUP_GROUND, GROUP_OBJECT, GROUP_BUILDING, GROUP_ROOM, GROUP_WATER})
        CollectHeightNodes(GetGroupNode(iGroup));
}

// Does not stop at a marked node, so a marked node inside another is collected too. Geometry is
// ignored; the mark must sit on a node. The list is only appended to, so a second run over the
// same group would enter its nodes twice.
void CAppSceneBase::CollectHeightNodes(NiAVObject* pkObject)
{
    NiNode* pkNode = NiCastTo<NiNode>(pkObject);
    if (!pkNode)
        return;
    if (HasUserProperty(pkNode, "height"))
        m_kHeightNodes.emplace_back(pkNode);
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        CollectHeightNodes(pkNode->GetAt(i));
}

void CAppSceneBase::DisableAlphaBlending(NiAVObject* pkObject)
{
    if (NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkObject))
    {
        // Only the blending flag changes; alpha testing keeps its setting. A property object
        // shared with other geometry changes for that geometry too.
        if (auto* pkAlpha = static_cast<NiAlphaProperty*>(pkGeometry->FindProperty(NiProperty::ALPHA)))
            pkAlpha->SetAlphaBlending(false);
        return;
    }
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            DisableAlphaBlending(pkNode->GetAt(i));
    }
}

void CAppSceneBase::SetGroupMaterial(NiAVObject* pkObject, const char* pcMaterial)
{
    if (NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkObject))
    {
        NiMaterial* pkActive = pkGeometry->GetActiveMaterial();
        // Geometry that already uses the material is left alone, so repeating the call creates no
        // new material.
        if (pkActive && pkActive->GetName() == NiInternedString(pcMaterial))
            return;
        if (pkActive)
            pkGeometry->RemoveMaterial(pkActive);
        NiRefPtr<NiMaterial> spMaterial = NiSingleShaderMaterial::Create(pcMaterial, true);
        pkGeometry->SetActiveMaterial(spMaterial);
        return;
    }
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
            SetGroupMaterial(pkNode->GetAt(i), pcMaterial);
    }
}

void CAppSceneBase::SetupSky(NiAVObject* pkSky)
{
    NiNode* pkNode = NiCastTo<NiNode>(pkSky);
    if (!pkNode)
        return;
    // The mark is read from the sky group node alone, not from its children, and the flag is only
    // ever raised here.
    if (HasUserProperty(pkNode, "big_sky"))
        m_bBigSky = true;
    // The old depth property goes first so that the scene's shared sky depth property is the one
    // in force; the rebuild then passes it down to the geometry below.
    pkNode->RemoveRenderPropertyOfType(NiProperty::ZBUFFER);
    pkNode->AddRenderProperty(m_spSkyDepth);
    pkNode->RebuildPropertyState();
}
