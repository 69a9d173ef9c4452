/*
 * Routes the world scene's questions and requests to the client singletons that own the matter,
 * such as the actor, effect, ocean, stage, path and collision managers. One file-local object
 * serves as the hooks, and Install hands its address to CAppSceneHooks. Scene groups arrive as
 * NiAVObject pointers and are cast to NiNode before a manager gets them. Lookups through
 * GetInstancePointer tolerate a missing manager and then do nothing or return a neutral answer.
 * Most calls through GetInstance use the result unchecked, so those managers must exist before the
 * scene calls in.
 */
#include "CAppClientSceneLinks.h"

#include <algorithm>
#include <cmath>

#include "AppGameAccessors.h"
#include "AppWorldTables.h"
#include "CAppActorBase.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppCallbackActor.h"
#include "CAppCollisionMesh.h"
#include "CAppDataTableManager.h"
#include "CAppEffectManager.h"
#include "CAppFishingSystem.h"
#include "CAppGameOptions.h"
#include "CAppGroundObjectManager.h"
#include "CAppItemModelResourceManager.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppMoveAgent.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSystem.h"
#include "CAppPathEngine.h"
#include "CAppShipBattleMode.h"
#include "CAppStageManager.h"
#include "CAppUnansweredServices.h"
#include "CAppUserShipControl.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiRenderer.h"
#include "NiVector3.h"

namespace
{
// Lives in static storage because CAppSceneHooks is given only its address; nothing has to
// allocate or delete it.
CAppClientSceneLinks s_kLinks;
} // namespace

void CAppClientSceneLinks::Install()
{
    CAppSceneHooks::SetHooks(&s_kLinks);
}

void CAppClientSceneLinks::Uninstall()
{
    CAppSceneHooks::SetHooks(nullptr);
}

void CAppClientSceneLinks::AttachActorGroups(NiAVObject* pkActorGroup)
{
    // The cast is tested before either manager is touched, so the actor roots and the ground items
    // join the scene together or not at all.
    NiNode* pkGroup = NiCastTo<NiNode>(pkActorGroup);
    if (!pkGroup)
        return;
    CAppActorManager::GetInstance()->AttachGroups(pkGroup);
    CAppGroundObjectManager::GetInstance()->AttachToScene(pkGroup);
}

void CAppClientSceneLinks::AttachShips(NiAVObject* pkActorGroup, NiAVObject* pkControlGroup)
{
    // The ships the sea factory makes hang under the actor group, so every ship in sight draws; the ship
    // control's battle-mode markers under the control group.
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstance();
    if (NiNode* pkGroup = NiCastTo<NiNode>(pkActorGroup))
        pkOcean->AttachShipGroups(pkGroup);
    // Runs whether or not the actor group was a node. A control group that fails the cast reaches
    // SetModeRoot as null, so the old root is not silently kept by skipping the call.
    pkOcean->GetUserShipControl().SetModeRoot(NiCastTo<NiNode>(pkControlGroup));
}

void CAppClientSceneLinks::AttachEffectRoots(NiAVObject* pkActorGroup, NiAVObject* pkEffectGroup)
{
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer();
    if (!pkEffects)
        return;
    // Two roots go to two places: the manager's scene root under the effect group, its node root
    // under the actor group. Swapping the arguments would still compile, since both are NiAVObject
    // pointers.
    pkEffects->AttachToScene(NiCastTo<NiNode>(pkEffectGroup));
    pkEffects->AttachNodeRootToScene(NiCastTo<NiNode>(pkActorGroup));
}

void CAppClientSceneLinks::RemoveAllEffects()
{
    if (CAppEffectManager* pkEffects = CAppEffectManager::GetInstancePointer())
        pkEffects->RemoveAllEffects();
}

void CAppClientSceneLinks::ReleaseLandmarkEffects()
{
    // The markers leave the going scene's landmark group.
    if (CAppLandMarkEffectManager* pkMarkers = CAppLandMarkEffectManager::GetInstancePointer())
        pkMarkers->HideAll();
}

void CAppClientSceneLinks::RemovePointLightsFromModels(CAppSceneBase* pkScene)
{
    // The character and item caches are looked up separately, so a missing one does not keep the
    // other from restoring its shaders for this scene.
    if (CAppActorResourceDataManager* pkResources = CAppActorResourceDataManager::GetInstancePointer())
        pkResources->RestoreSceneShaders(pkScene);
    if (CAppItemModelResourceManager* pkItems = CAppItemModelResourceManager::GetInstancePointer())
        pkItems->RestoreSceneShaders(pkScene);
}

bool CAppClientSceneLinks::GetPlayerPosition(NiVector3& kPosition) const
{
    CAppObjectBase* pkAvatar = GetAvatar();
    // Both the avatar and its node may be missing, for example before the player's model exists.
    // kPosition is written only when true is returned, so a caller must test the result before
    // using it.
    NiNode* pkNode = pkAvatar ? pkAvatar->GetNode() : nullptr;
    if (!pkNode)
        return false;
    kPosition = pkNode->GetWorldTranslate();
    return true;
}

float CAppClientSceneLinks::GetLandHeight(float fX, float fY) const
{
    const CAppPathEngine* pkPaths = CAppPathEngine::GetInstance();
    // Only x and y matter to the caller, so the query point has z 0. Without a path engine the
    // answer is also 0, which cannot be told from land that really lies at height 0.
    return pkPaths ? pkPaths->GetHeight(NiVector3(fX, fY, 0.0f)) : 0.0f;
}

void CAppClientSceneLinks::LoadCollisionMesh(const char* pcPath)
{
    // A file that cannot be read leaves the map without walls; the path engine reports its own mesh.
    if (pcPath)
        CAppCollisionMesh::GetInstance()->Load(pcPath);
}

uint32_t CAppClientSceneLinks::GetCollisionEdgeCount() const
{
    return static_cast<uint32_t>(CAppCollisionMesh::GetInstance()->GetSegmentCount());
}

void CAppClientSceneLinks::GetCollisionEdge(uint32_t uiIndex, float& fX0, float& fY0, float& fX1, float& fY1) const
{
    // The index runs from 0 to GetCollisionEdgeCount() - 1. If the mesh returns no segment, the
    // four outputs keep whatever the caller had in them.
    const float* pfSegment = CAppCollisionMesh::GetInstance()->GetSegment(static_cast<int32_t>(uiIndex));
    if (!pfSegment)
        return;
    // A segment is four floats, the start point and then the end point: {10, 20, 30, 40} is the
    // wall from (10, 20) to (30, 40).
    fX0 = pfSegment[0];
    fY0 = pfSegment[1];
    fX1 = pfSegment[2];
    fY1 = pfSegment[3];
}

bool CAppClientSceneLinks::FindStandPoint(const NiVector3& kStart, const NiVector3& kEnd, float fClearance,
                                          bool bNearEnd, NiVector3& kPoint) const
{
    // The walls are the collision mesh's; the path engine says whether the avatar's agent may stand at a crossing.
    const CAppActorBase* pkAvatar = NiCastTo<CAppActorBase>(GetAvatar());
    // The crossing is judged for the avatar's own mesh agent, so there is no answer while the
    // avatar is missing, is not a CAppActorBase or has no move agent.
    const CAppMoveAgent* pkAgent = pkAvatar ? pkAvatar->GetMoveAgent() : nullptr;
    if (!pkAgent)
        return false;
    const NiVector3* pkCrossing =
        CAppCollisionMesh::GetInstance()->FindWallCrossing(pkAgent->GetMeshAgent(), kStart, kEnd, fClearance, bNearEnd);
    if (!pkCrossing)
        return false;
    // Copied out by value, so the caller never holds the pointer the collision mesh returned. On
    // every false return kPoint stays as it was.
    kPoint = *pkCrossing;
    return true;
}

void CAppClientSceneLinks::AttachGroundObjects(NiAVObject* pkEffectGroup)
{
    // Hands over the same manager's root as AttachActorGroups does, but to the effect group. The
    // cast is not tested here, so a group that is no node arrives as null.
    CAppGroundObjectManager::GetInstance()->AttachToScene(NiCastTo<NiNode>(pkEffectGroup));
}

bool CAppClientSceneLinks::IsGrassOptionOn() const
{
    ReportNotBuilt(CAppUnanswered::eGrassOption);
    return true;
}

void CAppClientSceneLinks::SetViewDistances(int32_t iGroup, float fLevel2, float fLevel1, float fBase)
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->SetCullingDistances(iGroup, fLevel2, fLevel1, fBase);
}

void CAppClientSceneLinks::SetTreeSwitchDistances(float fLevel2, float fLevel1, float fBase)
{
    if (CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer())
        pkOptions->SetTreeSwitchDistances(fLevel2, fLevel1, fBase);
}

void CAppClientSceneLinks::ClearWorldObjects()
{
    // Each only where it exists: a town that goes at shut-down may outlive some of them.
    if (CAppActorPool* pkPool = CAppActorPool::GetInstancePointer())
        pkPool->Clear();
    if (CAppActorManager* pkActors = CAppActorManager::GetInstancePointer())
        pkActors->RemoveAllActors();
    if (CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer())
        pkRegistry->Clear();
}

bool CAppClientSceneLinks::IsSeaWorld() const
{
    CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Without a stage manager the answer is false, so the scene is treated as land.
    return pkStages && pkStages->IsSeaWorld();
}

bool CAppClientSceneLinks::GetAreaBackground(const char* pcAreaCode, uint32_t& uiR, uint32_t& uiG, uint32_t& uiB) const
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The && binds tighter than the ?:, so the table is searched only when both the table manager
    // and the area code are present.
    const CAppMapColorRecord* pkRecord = pkTables && pcAreaCode ? pkTables->FindMapColorRecord(pcAreaCode) : nullptr;
    if (!pkRecord)
        return false;
    // The table holds 0-255 per channel; a value outside that (or not a number) is clamped.
    uint32_t* apuiOut[3] = {&uiR, &uiG, &uiB};
    for (int i = 0; i < 3; i++)
    {
        // NaN is tested first because std::clamp would hand it back unchanged, and converting it
        // to an unsigned integer is undefined. The cast then cuts off the fraction: -5 gives 0,
        // 127.9 gives 127 and 300 gives 255.
        const float fValue = pkRecord->m_afBackgroundColor[i];
        *apuiOut[i] = std::isnan(fValue) ? 0u : static_cast<uint32_t>(std::clamp(fValue, 0.0f, 255.0f));
    }
    return true;
}

void CAppClientSceneLinks::ResetFishing()
{
    if (CAppFishingSystem* pkFishing = CAppFishingSystem::GetInstancePointer())
        pkFishing->Clear();
}

void CAppClientSceneLinks::DetachRegionEffects()
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkRegistry)
        return;
    pkRegistry->ForEach(
        [](CAppObjectBase* pkObject)
        {
            // The registry holds objects of several types; only callback actors have a state
            // callback that can carry a region effect, so the others are passed over.
            if (auto* pkActor = NiCastTo<CAppCallbackActor>(pkObject))
                pkActor->GetStateCallback().DetachRegionEffect();
            return false;
        });
}

void CAppClientSceneLinks::RenderShipControl(NiCamera* pkCamera)
{
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer();
    // There may be no ocean system or no current battle mode; in either case nothing is drawn and
    // the renderer is not asked for.
    CAppShipBattleMode* pkMode = pkOcean ? pkOcean->GetUserShipControl().GetCurrentMode() : nullptr;
    if (pkMode)
        pkMode->DrawLockOn(NiRenderer::GetRenderer(), pkCamera);
}
