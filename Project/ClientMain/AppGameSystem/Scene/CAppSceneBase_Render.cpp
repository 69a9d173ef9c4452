// CAppSceneBase: the frame entry and the passes that cull and draw the render groups.
#include "CAppSceneBase.h"

#include "CAppCameraManager.h"
#include "CAppSceneBatchRenderer.h"
#include "CAppSceneCuller.h"
#include "CAppSceneHooks.h"
#include "CAppSceneManager.h"
#include "CAppScreenEffectManager.h"
#include "CAppShadowManager.h"
#include "CAppWaterManager.h"
#include "NiAlphaAccumulator.h"
#include "NiCamera.h"
#include "NiCullAndDraw.h"
#include "NiDX9Renderer.h"
#include "NiFrontToBackAccumulator.h"
#include "NiNode.h"
#include "NiRenderer.h"

#include <d3d9.h>
#include <d3dx9math.h>

#include <cstring>

namespace
{
// Near blob shadows of a lone player are pushed further toward the viewer than the rest.
constexpr float BLOB_DEPTH_BIAS = -0.00025f;
// Used only if a single disc was gathered and the player is less than NEAR_BLOB_DISTANCE from the
// camera.
constexpr float NEAR_BLOB_DEPTH_BIAS = -0.01f;
constexpr float NEAR_BLOB_DISTANCE = 1000.0f;

void SetDepthBias(NiRenderer* pkRenderer, float fBias)
{
    NiDX9Renderer* pkDX9 = NiCastTo<NiDX9Renderer>(pkRenderer);
    IDirect3DDevice9* pkDevice = pkDX9 ? pkDX9->GetD3DDevice() : nullptr;
    if (!pkDevice)
        return;
    DWORD dwBits = 0;
    // Direct3D 9 takes this state as the bit pattern of a float inside a DWORD. A numeric cast
    // would turn -0.01 into 0 and lose the bias.
    std::memcpy(&dwBits, &fBias, sizeof(dwBits));
    pkDevice->SetRenderState(D3DRS_DEPTHBIAS, dwBits);
}

} // namespace

// Loads user clip plane 0 with -z + fConstant >= 0, carried through pkMatrix. Before the
// transform, a constant of 300 keeps z = 250 (result 50) and cuts z = 350 (result -50). The plane
// acts only while the device's clip-plane enable state has bit 0 set, which is not done here.
void CAppSceneBase::SetClipPlane(IDirect3DDevice9* pkDevice, const D3DXMATRIX* pkMatrix, float fConstant)
{
    if (!pkDevice || !pkMatrix)
        return;
    const D3DXPLANE kPlane(0.0f, 0.0f, -1.0f, fConstant);
    D3DXPLANE kOut;
    D3DXPlaneTransform(&kOut, &kPlane, pkMatrix);
    pkDevice->SetClipPlane(0, &kOut.a);
}

// Reflection maps come first, then the scene, then the screen effects. GROUP_EFFECT is drawn after
// RenderEffects and so lands on top of its output. Without a camera only BeginScene runs.
void CAppSceneBase::Render()
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    NiCamera* pkCamera = pkCameras ? pkCameras->GetCurrentNiCamera() : nullptr;
    CAppScreenEffectManager* pkEffects = CAppScreenEffectManager::GetInstance();
    pkEffects->BeginScene();
    if (!pkCamera)
        return;
    NiRenderer* pkRenderer = GetRenderer();
    CAppWaterManager::GetInstance()->RenderReflectionMaps(pkRenderer, pkCamera);
    RenderScene(pkCamera);
    pkEffects->RenderEffects();
    // The passes above may have left other camera data on the renderer, so pkCamera is set again
    // before the last group.
    if (pkRenderer)
        pkRenderer->SetCameraData(pkCamera);
    RenderGroup(pkCamera, GROUP_EFFECT);
}

void CAppSceneBase::RenderScene(NiCamera* pkCamera)
{
    DrawOutline(pkCamera);
}

// Bypasses CullNode: neither the lists nor the culling distance are reset here, so the culler
// works with the distance an earlier pass left.
void CAppSceneBase::DrawOutline(NiCamera* pkCamera)
{
    NiAVObject* pkOutline = GetGroupNode(GROUP_OUTLINE);
    if (!pkOutline || pkOutline->GetAppCulled() || !m_pkCuller)
        return;
    NiCullAndSubmitScene(pkCamera, pkOutline, m_pkCuller.get(), &m_akLists[0]);
}

void CAppSceneBase::SetCullingCentreFromPlayer()
{
    if (!m_pkCuller)
        return;
    NiVector3 kPosition(0.0f, 0.0f, 0.0f);
    // Without a player the centre is the world origin; the second assignment discards whatever the
    // failed call may have written.
    if (!CAppSceneHooks::Get().GetPlayerPosition(kPosition))
        kPosition = NiVector3(0.0f, 0.0f, 0.0f);
    m_pkCuller->SetCullingCentre(kPosition);
}

// Fills the shared lists that the draw methods read next. The lists are emptied first, or objects
// of the previous pass would be drawn again. On false they still hold that earlier content, so
// callers must not draw. True means that the node was traversed, not that anything is visible.
bool CAppSceneBase::CullNode(NiCamera* pkCamera, NiAVObject* pkNode, float fDistance)
{
    if (!pkNode || pkNode->GetAppCulled() || !m_pkCuller || !pkCamera)
        return false;
    for (NiVisibleArray& kList : m_akLists)
        kList.RemoveAll();
    m_pkCuller->SetCullingDistance(fDistance);
    m_pkCuller->CullScene(pkCamera, pkNode, &m_akLists[0]);
    return true;
}

void CAppSceneBase::DrawList(NiCamera* pkCamera, uint32_t uiList, bool bOpaque)
{
    NiVisibleArray& kList = m_akLists[uiList];
    if (kList.GetCount() == 0)
        return;
    // The casts give both arms of the conditional one common type.
    NiBackToFrontAccumulator* pkAccumulator = bOpaque ? static_cast<NiBackToFrontAccumulator*>(m_spOpaqueAccumulator)
                                                      : static_cast<NiBackToFrontAccumulator*>(m_spAlphaAccumulator);
    pkAccumulator->BeginAccumulation(pkCamera);
    pkAccumulator->AddVisibleSet(&kList);
    pkAccumulator->EndAccumulation();
}

void CAppSceneBase::DrawOpaqueList(NiCamera* pkCamera)
{
    DrawList(pkCamera, 0, true);
}

void CAppSceneBase::DrawBlendedList(NiCamera* pkCamera)
{
    DrawList(pkCamera, 1, false);
}

// Opaque objects go first so that blended ones mix with what already lies behind them. Both lists
// must be drawn before the next CullNode, which empties them.
void CAppSceneBase::RenderGroup(NiCamera* pkCamera, int32_t iGroup)
{
    if (!CullNode(pkCamera, GetGroupNode(iGroup), GetCullingDistance(iGroup)))
        return;
    DrawOpaqueList(pkCamera);
    DrawBlendedList(pkCamera);
}

void CAppSceneBase::RenderNode(NiCamera* pkCamera, NiAVObject* pkNode, float fDistance)
{
    if (!CullNode(pkCamera, pkNode, fDistance))
        return;
    DrawOpaqueList(pkCamera);
    DrawBlendedList(pkCamera);
}

// Culls like RenderGroup, but both lists go to the batch renderer instead of the accumulators.
// iGroup only selects the culling distance; pkNode is what gets culled.
void CAppSceneBase::RenderNodeBatched(NiCamera* pkCamera, int32_t iGroup, NiAVObject* pkNode)
{
    if (!CullNode(pkCamera, pkNode, GetCullingDistance(iGroup)))
        return;
    NiRenderer* pkRenderer = GetRenderer();
    m_spBatchRenderer->RenderList(pkRenderer, m_akLists[0]);
    m_spBatchRenderer->RenderList(pkRenderer, m_akLists[1]);
}

void CAppSceneBase::RenderGroupBatched(NiCamera* pkCamera, int32_t iGroup)
{
    RenderNodeBatched(pkCamera, iGroup, GetGroupNode(iGroup));
}

// Draws the sky through a temporarily changed camera: occluders off, far plane at SKY_FAR and, for
// the big sky, a moved position. Each change is undone before UpdateOccluders, which must see the
// scene's own view.
void CAppSceneBase::RenderSky(NiCamera* pkCamera)
{
    if (!pkCamera)
        return;
    if (m_pkCuller)
        m_pkCuller->SetOccludersActive(false);
    NiRenderer* pkRenderer = GetRenderer();
    const NiViewFrustum kOwn = pkCamera->GetViewFrustum();
    NiViewFrustum kSky = kOwn;
    kSky.m_fFar = SKY_FAR;
    pkCamera->SetViewFrustum(kSky);
    if (m_bBigSky)
    {
        // The dome is drawn around the camera: only its height counts.
        const NiVector3 kSaved = pkCamera->GetWorldTranslate();
        // A camera at (5000, 3000, 200) draws the dome from (0, 0, 200), so walking across the map
        // does not shift the sky.
        pkCamera->SetWorldTranslate(NiVector3(0.0f, 0.0f, kSaved.z));
        // Changing the NiCamera does not reach the renderer by itself; its camera data has to be
        // set again after each change, including the restore below.
        if (pkRenderer)
            pkRenderer->SetCameraData(pkCamera);
        RenderGroup(pkCamera, GROUP_SKY);
        pkCamera->SetWorldTranslate(kSaved);
    }
    else
    {
        if (pkRenderer)
            pkRenderer->SetCameraData(pkCamera);
        RenderGroup(pkCamera, GROUP_SKY);
    }
    pkCamera->SetViewFrustum(kOwn);
    if (pkRenderer)
        pkRenderer->SetCameraData(pkCamera);
    if (m_pkCuller)
        m_pkCuller->UpdateOccluders(pkCamera);
}

void CAppSceneBase::RenderTrees(NiCamera* pkCamera)
{
    if (!m_pkCuller)
        return;
    m_pkCuller->SetSwitchNodeLOD(true);
    const bool bCulled = CullNode(pkCamera, GetGroupNode(GROUP_TREE), GetCullingDistance(GROUP_TREE));
    // Switched off before the early return, so a failed cull cannot leave the tree setting active
    // for other groups.
    m_pkCuller->SetSwitchNodeLOD(false);
    if (!bCulled)
        return;
    DrawOpaqueList(pkCamera);
    DrawBlendedList(pkCamera);
    // Trees use a third list, which RenderGroup does not draw; it goes last, through the alpha
    // accumulator.
    DrawList(pkCamera, 2, false);
}

void CAppSceneBase::RenderGrass(NiCamera* pkCamera)
{
    NiAVObject* pkGroup = GetGroupNode(GROUP_GRASS);
    if (!pkGroup || pkGroup->GetAppCulled())
        return;
    NiRenderer* pkRenderer = GetRenderer();
    CAppSceneManager* pkManager = CAppSceneManager::GetInstancePointer();
    // A missing scene manager counts as grass off and selects material 6.
    NiMaterial* pkGrass = (pkManager && pkManager->IsGrassOn()) ? m_aspMaterials[5] : m_aspMaterials[6];
    // Both culls share the same lists, so the grass has to be merged before the flowers are
    // culled. A missing "grass" or "flower" node makes CullNode return false and skips just that
    // part.
    if (CullNode(pkCamera, pkGroup->FindObjectNamed(NiInternedString("grass")), GRASS_DISTANCE))
        m_spBatchRenderer->MergeWithMaterial(pkRenderer, m_akLists[1], pkGrass);
    if (CullNode(pkCamera, pkGroup->FindObjectNamed(NiInternedString("flower")), GRASS_DISTANCE))
        m_spBatchRenderer->MergeWithMaterial(pkRenderer, m_akLists[1], m_aspMaterials[7]);
}

void CAppSceneBase::RenderWater(NiCamera* pkCamera)
{
    CAppWaterManager::GetInstance()->RenderWater(GetRenderer(), pkCamera);
}

// Runs the culler over the group's children in actor mode instead of calling CullNode, so it
// repeats the null checks and the emptying of the lists. Blob shadows are drawn before the actors
// themselves.
void CAppSceneBase::RenderActors(NiCamera* pkCamera)
{
    NiNode* pkGroup = NiCastTo<NiNode>(GetGroupNode(GROUP_ACTOR));
    if (!pkGroup || pkGroup->GetAppCulled() || !m_pkCuller || !pkCamera)
        return;
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    NiVisibleArray& kDiscs = pkShadows->GetBlobShadowDiscs();
    // Emptied before the traversal and read after it, so the count below covers this pass alone.
    kDiscs.RemoveAll();
    for (NiVisibleArray& kList : m_akLists)
        kList.RemoveAll();
    m_pkCuller->SetActorPass(true);
    m_pkCuller->SetCullingDistance(GetCullingDistance(GROUP_ACTOR));
    m_pkCuller->ProcessChildren(pkCamera, pkGroup, &m_akLists[0]);

    NiRenderer* pkRenderer = GetRenderer();
    if (pkShadows->UsesBlobShadows() && pkShadows->GetBlobModel())
    {
        float fBias = BLOB_DEPTH_BIAS;
        NiVector3 kPlayer;
        // One disc with the player 800 from the camera gives the near bias; two discs, an unknown
        // player or a distance of 1000 keep the small one. kPlayer is read only after the hook has
        // filled it.
        if (kDiscs.GetCount() == 1 && CAppSceneHooks::Get().GetPlayerPosition(kPlayer) &&
            NiVector3::Distance(kPlayer, pkCamera->GetWorldTranslate()) < NEAR_BLOB_DISTANCE)
            fBias = NEAR_BLOB_DEPTH_BIAS;
        SetDepthBias(pkRenderer, fBias);
        m_spBatchRenderer->MergeInstances(pkRenderer, kDiscs, pkShadows->GetBlobModel());
        // Back to zero, or the actors drawn next would be pulled forward as well.
        SetDepthBias(pkRenderer, 0.0f);
    }
    DrawOpaqueList(pkCamera);
    DrawBlendedList(pkCamera);
    m_pkCuller->SetActorPass(false);
}

// Only ground and ships are mirrored, both at the CULL_REFLECT distance instead of their groups'
// own.
void CAppSceneBase::RenderReflection(NiCamera* pkCamera)
{
    const float fDistance = GetCullingItem(CULL_REFLECT);
    RenderNode(pkCamera, GetGroupNode(GROUP_GROUND), fDistance);
    RenderNode(pkCamera, GetGroupNode(GROUP_SHIP), fDistance);
}

void CAppSceneBase::RenderRefraction(NiRenderer* pkRenderer, NiCamera* pkCamera, float fWaterHeight,
                                     IDirect3DDevice9* pkDevice, const D3DXMATRIX* pkClipMatrix)
{
    (void)pkRenderer;
    const float fDistance = GetCullingItem(CULL_REFRACT);
    // Background and ground keep a margin of 100 above the water, while ships are cut exactly at
    // its height. With water at 300 and the plane as set up in SetClipPlane, ground up to 400
    // remains but ships end at 300. The ship plane is still loaded on return.
    SetClipPlane(pkDevice, pkClipMatrix, fWaterHeight + 100.0f);
    RenderNode(pkCamera, GetGroupNode(GROUP_BACKGROUND), fDistance);
    RenderNode(pkCamera, GetGroupNode(GROUP_GROUND), fDistance);
    SetClipPlane(pkDevice, pkClipMatrix, fWaterHeight);
    RenderNode(pkCamera, GetGroupNode(GROUP_SHIP), fDistance);
}
