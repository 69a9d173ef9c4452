/*
 * Walks the scene graph and sorts visible geometry into lists for drawing. ProcessObject tests an
 * object against the frustum, the occluders and an optional culling sphere before its contents are
 * visited; ProcessChildren starts from a camera and a node and leaves the sphere out.
 * AppendVisible makes the final choice of list for a geometry. The current list, the blended list
 * and the active planes are shared state that a subtree may change, so they are saved before and
 * restored after it. UpdateOccluders belongs before a walk, because it prepares the occluders that
 * the walk tests.
 */
#include "CAppSceneCuller.h"

#include "CAppDevDataControlManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShadowManager.h"
#include "NiActiveProperties.h"
#include "NiAlphaProperty.h"
#include "NiCamera.h"
#include "NiGeometry.h"
#include "NiGeometryData.h"
#include "NiNode.h"
#include "NiOccluder.h"
#include "NiSortAdjustNode.h"
#include "NiSwitchNode.h"
#include "NiVisibleArray.h"

// pkLists points to the first of three consecutive lists: the second takes blended geometry and
// the third blended geometry of distant switch nodes. The lists are not owned and must outlive
// their use here.
CAppSceneCuller::CAppSceneCuller(NiVisibleArray* pkLists, CAppSceneBase* pkScene)
    : NiFrustumCuller(pkLists, true), m_pkLists(pkLists), m_pkBlended(pkLists ? pkLists + 1 : nullptr),
      m_pkScene(pkScene), m_kBlockedName("TCameraBlocked"), m_kShadowName("CircleShadow")
{
}

CAppSceneCuller::~CAppSceneCuller()
{
    ClearOccluders();
}

void CAppSceneCuller::SetCullingCentre(const NiVector3& kCentre)
{
    m_kCentre = kCentre;
    UpdateSphereTest();
}

void CAppSceneCuller::SetCullingDistance(float fDistance)
{
    m_fRadius = fDistance;
    m_fRadiusSquared = fDistance * fDistance;
    UpdateSphereTest();
}

void CAppSceneCuller::UpdateSphereTest()
{
    // A zero radius or a centre exactly at the origin turns the sphere test off. Both setters call
    // this, so they may be used in either order.
    m_bSphereTest = m_fRadius != 0.0f && m_kCentre != NiVector3::ZERO;
}

float CAppSceneCuller::GetSwitchDistance() const
{
    const CAppSceneBase* pkScene = m_pkScene;
    if (!pkScene && CAppSceneManager::GetInstancePointer())
        pkScene = CAppSceneManager::GetInstancePointer()->GetCurrentScene();
    // Without a scene the result is 0, and since every distance is at least 0, switch nodes then
    // count as distant.
    return pkScene ? pkScene->GetTreeSwitchDistance() : 0.0f;
}

// The first occluder that hides the object's bound settles the answer, so an object is counted
// once however many occluders cover it. Without a camera nothing is hidden.
bool CAppSceneCuller::IsOccluded(NiAVObject* pkObject)
{
    if (!m_bOccludersActive || !m_pkCamera)
        return false;
    for (const NiRefPtr<NiOccluder>& spOccluder : m_kOccluders)
    {
        if (spOccluder->IsOccluded(*m_pkCamera, pkObject->GetWorldBound()))
        {
            m_uiOccluded++;
            return true;
        }
    }
    return false;
}

void CAppSceneCuller::Visit(NiAVObject* pkObject)
{
    // Geometry below a sort-adjust node goes to the blended list, whatever its alpha.
    NiVisibleArray* pkSaved = m_pkVisibleSet;
    if (NiIsKindOf(NiSortAdjustNode::ms_kTypeRecord, pkObject))
        m_pkVisibleSet = m_pkBlended;
    pkObject->CullContents(*this);
    // Restoring the list keeps the objects visited next from landing in the blended list.
    m_pkVisibleSet = pkSaved;
}

void CAppSceneCuller::ProcessObject(NiAVObject* pkObject)
{
    if (!pkObject)
        return;

    // TestPlanes may change the set of active planes for the subtree. Every way out restores it,
    // otherwise siblings would be tested against too few planes.
    const std::uint32_t uiSavedPlanes = m_kPlanes.GetActivePlanes();
    const NiBoundSphere& kBound = pkObject->GetWorldBound();
    if (!TestPlanes(kBound) || IsOccluded(pkObject))
    {
        m_kPlanes.SetActivePlanes(uiSavedPlanes);
        return;
    }

    // One walk up the class records answers both kind tests; both classes are nodes, so the walk stops at the
    // node or geometry record.
    bool bSortAdjust = false;
    bool bSwitch = false;
    for (const NiTypeRecord* pkType = pkObject->GetTypeRecord(); pkType; pkType = pkType->GetBaseRecord())
    {
        if (pkType == &NiSortAdjustNode::ms_kTypeRecord)
            bSortAdjust = true;
        else if (pkType == &NiSwitchNode::ms_kTypeRecord)
            bSwitch = true;
        else if (pkType == &NiNode::ms_kTypeRecord || pkType == &NiGeometry::ms_kTypeRecord)
            break;
    }
    NiVisibleArray* pkSaved = m_pkVisibleSet;
    if (bSortAdjust)
        m_pkVisibleSet = m_pkBlended;

    // Without the sphere test switch nodes get no special treatment either and keep their current
    // index.
    if (!m_bSphereTest)
    {
        pkObject->CullContents(*this);
    }
    else
    {
        // The bound must reach into the culling sphere.
        const float fReach = kBound.m_fRadius + m_fRadius;
        const NiVector3 kDelta = kBound.m_kCenter - m_kCentre;
        // Comparing squares avoids a square root. With an object radius of 5 and a culling radius
        // of 100 the reach is 105: a centre 104 away is kept, one 106 away is dropped.
        if (kDelta.SqrLength() <= fReach * fReach)
        {
            NiSwitchNode* pkSwitch = m_bSwitchLOD && bSwitch ? static_cast<NiSwitchNode*>(pkObject) : nullptr;
            if (pkSwitch && pkSwitch->GetChildCount() > 0)
            {
                // Measured from the culling centre, not from the camera, to the node's own origin.
                const float fDistance = NiVector3::Distance(m_kCentre, pkSwitch->GetWorldTranslate());
                if (fDistance >= GetSwitchDistance())
                {
                    // The index is set on the node itself and stays after the walk. A node with a
                    // single slot keeps its index.
                    if (pkSwitch->GetArrayCount() > 1)
                        pkSwitch->SetIndex(1);
                    NiVisibleArray* pkSavedBlended = m_pkBlended;
                    // Only blended geometry moves to the third list; the rest still goes to the
                    // current one. The old pointer is put back right after the subtree.
                    m_pkBlended = m_pkLists ? m_pkLists + 2 : m_pkBlended;
                    pkSwitch->CullContents(*this);
                    m_pkBlended = pkSavedBlended;
                }
                else
                {
                    if (pkSwitch->GetArrayCount() > 0)
                        pkSwitch->SetIndex(0);
                    pkSwitch->CullContents(*this);
                }
            }
            else
            {
                pkObject->CullContents(*this);
            }
        }
    }

    m_pkVisibleSet = pkSaved;
    m_kPlanes.SetActivePlanes(uiSavedPlanes);
}

// Makes no frustum test of its own; ProcessChildren has already made it for the children it passes
// in.
void CAppSceneCuller::ProcessObjectNoSphere(NiAVObject* pkObject)
{
    if (!pkObject || IsOccluded(pkObject))
        return;
    Visit(pkObject);
}

void CAppSceneCuller::ProcessChildren(NiCamera* pkCamera, NiNode* pkNode, NiVisibleArray* pkLists)
{
    if (!pkCamera || !pkNode)
        return;
    m_pkCamera = pkCamera;
    SetCullFrustum(pkCamera->GetViewFrustum());
    NiVisibleArray* pkSaved = m_pkVisibleSet;
    // This replaces the current list only. Alpha geometry still goes to the blended list set up in
    // the constructor.
    if (pkLists)
        m_pkVisibleSet = pkLists;

    const std::uint32_t uiSavedPlanes = m_kPlanes.GetActivePlanes();
    for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
    {
        NiAVObject* pkChild = pkNode->GetAt(i);
        if (!pkChild || pkChild->GetAppCulled())
            continue;
        if (TestPlanes(pkChild->GetWorldBound()))
            ProcessObjectNoSphere(pkChild);
        // Each child starts with the full set of planes, whatever the previous child's test left
        // active.
        m_kPlanes.SetActivePlanes(uiSavedPlanes);
    }

    m_pkVisibleSet = pkSaved;
    // The camera is borrowed for this call only. Clearing it also makes IsOccluded return false
    // until a camera is set again.
    m_pkCamera = nullptr;
}

void CAppSceneCuller::AppendVisible(NiGeometry& kVisible)
{
    const bool bExtra = kVisible.GetExtraDataSize() != 0;
    // Geometry with this tag is left out of every list. Checking the extra data count first spares
    // untagged geometry the name lookups.
    if (bExtra && kVisible.FindExtraData(m_kBlockedName))
        return;
    // In the actor pass a tagged shadow disc is not listed. It is handed to the shadow manager if
    // blob shadows are active and is otherwise dropped.
    if (bExtra && m_bActorPass && kVisible.FindExtraData(m_kShadowName))
    {
        CAppShadowManager* pkShadows = CAppShadowManager::GetInstancePointer();
        if (pkShadows && pkShadows->IsBlobTechniqueActive())
            pkShadows->AddBlobShadowDisc(&kVisible);
        return;
    }
    const NiActiveProperties* pkState = kVisible.GetPropertyState();
    if (!pkState)
        return;
    // Opaque geometry goes to the current list (the blended one below a sort-adjust node).
    const auto* pkAlpha = static_cast<const NiAlphaProperty*>(pkState->GetProperty(NiProperty::ALPHA));
    // Alpha testing alone is enough for the blended list, even without blending.
    NiVisibleArray* pkTarget =
        pkAlpha && (pkAlpha->GetAlphaBlending() || pkAlpha->GetAlphaTesting()) ? m_pkBlended : m_pkVisibleSet;
    if (pkTarget)
        pkTarget->Add(&kVisible);
}

void CAppSceneCuller::UpdateOccluders(NiCamera* pkCamera)
{
    if (m_kOccluders.empty() || !pkCamera)
        return;
    CAppDevDataControlManager* pkDev = CAppDevDataControlManager::GetInstancePointer();
    // Reports the count gathered since the last call, so this must come before the reset below.
    if (pkDev)
        pkDev->SetOcclusionCount(static_cast<int32_t>(m_uiOccluded));
    m_uiOccluded = 0;
    if (!pkDev || !pkDev->IsOcclusionOn())
        return;
    m_bOccludersActive = true;
    for (const NiRefPtr<NiOccluder>& spOccluder : m_kOccluders)
    {
        if (m_bSphereTest)
            spOccluder->UpdateIfInFront(*pkCamera, m_kCentre);
        else
            spOccluder->Update(*pkCamera);
    }
}

void CAppSceneCuller::ClearOccluders()
{
    m_kOccluders.clear();
}

// Adds one planar occluder per geometry in the subtree to those already stored; call
// ClearOccluders first to replace them.
void CAppSceneCuller::BuildOccluders(NiAVObject* pkObject)
{
    if (NiGeometry* pkGeometry = NiCastTo<NiGeometry>(pkObject))
    {
        m_kOccluders.emplace_back(new NiPlanarOccluder(pkGeometry));
        if (NiGeometryData* pkData = pkGeometry->GetModelData())
            pkData->SetKeepFlags(63);
        return;
    }
    if (NiNode* pkNode = NiCastTo<NiNode>(pkObject))
    {
        for (unsigned int i = 0; i < pkNode->GetArrayCount(); i++)
        {
            if (NiAVObject* pkChild = pkNode->GetAt(i))
                BuildOccluders(pkChild);
        }
    }
}

bool CAppSceneCuller::LoadOccluderFile(const char* pcPath, CAppSceneBase* pkScene)
{
    (void)pcPath;
    (void)pkScene;
    return false;
}
