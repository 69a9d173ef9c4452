/*
 * Starts a cull at the root and is called back by scene objects as the walk descends. The set of
 * active planes is the state passed down: ProcessObject saves it, TestPlanes narrows it for the
 * subtree, and the saved value is put back before the next sibling is tested.
 */
#include "NiFrustumCuller.h"

#include "NiAVObject.h"
#include "NiCamera.h"
#include "NiVisibleArray.h"

NiFrustumCuller::NiFrustumCuller(NiVisibleArray* pkVisibleSet, bool bUseAppendVisible)
    : m_bUseAppendVisible(bUseAppendVisible), m_pkVisibleSet(pkVisibleSet), m_pkCamera(nullptr)
{
}

NiFrustumCuller::~NiFrustumCuller() = default;

void NiFrustumCuller::ProcessObject(NiAVObject* pkObject)
{
    if (!pkObject)
        return;

    const std::uint32_t uiSavedPlanes = m_kPlanes.GetActivePlanes();
    if (TestPlanes(pkObject->GetWorldBound()))
        pkObject->CullContents(*this);
    m_kPlanes.SetActivePlanes(uiSavedPlanes);
}

bool NiFrustumCuller::TestPlanes(const NiBoundSphere& kBound)
{
    // No plane is left to test once enclosing bounds have been found wholly inside all of them.
    if (m_kPlanes.GetActivePlanes() == 0)
        return true;
    for (std::uint32_t i = 0; i < NiFrustumPlaneSet::MAX_PLANES; i++)
    {
        if (!m_kPlanes.IsPlaneActive(i))
            continue;
        // With a radius of 2, a distance of -2 or less rejects the bound, 2 or more drops the
        // plane, and anything between keeps it active for the children.
        const float fDistance = m_kPlanes.GetPlane(i).Distance(kBound.m_kCenter);
        // Wholly outside this plane: nothing below is visible.
        if (fDistance <= -kBound.m_fRadius)
            return false;
        // Wholly inside this plane: the subtree need not test it again.
        if (fDistance >= kBound.m_fRadius)
            m_kPlanes.DisablePlane(i);
    }
    return true;
}

void NiFrustumCuller::CullScene(NiCamera* pkCamera, NiAVObject* pkRoot, NiVisibleArray* pkVisibleSet)
{
    if (!pkCamera || !pkRoot)
        return;

    m_pkCamera = pkCamera;
    // Needs m_pkCamera set first; otherwise it returns early and the planes of an earlier cull
    // stay in use.
    SetCullFrustum(pkCamera->GetViewFrustum());

    NiVisibleArray* pkSavedSet = m_pkVisibleSet;
    if (pkVisibleSet)
        m_pkVisibleSet = pkVisibleSet;
    if (m_pkVisibleSet)
        pkRoot->Cull(*this);

    m_pkVisibleSet = pkSavedSet;
    m_pkCamera = nullptr;
}

void NiFrustumCuller::AppendVisible(NiGeometry& kVisible)
{
    (void)kVisible;
}

void NiFrustumCuller::SetCullFrustum(const NiViewFrustum& kFrustum)
{
    if (!m_pkCamera)
        return;
    m_kFrustum = kFrustum;
    m_kPlanes.Set(m_kFrustum, m_pkCamera->GetWorldTransform());
    m_kPlanes.EnableAllPlanes();
}
