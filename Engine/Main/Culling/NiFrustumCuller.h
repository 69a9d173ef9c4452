// NiFrustumCuller: the scene culler.
//
// CullScene walks a scene graph from a root with a camera and collects the geometry whose world bounds may be
// visible into a visible set. Scene objects that are not culled by the application hand themselves to
// ProcessObject, which tests their bound against the camera's six world-space frustum planes (near, far, left,
// right, top, bottom; normals inward). A plane that holds a whole bound is switched off for that object's
// subtree, so deep trees test fewer planes; the plane is active again for the object's siblings. Visible leaves
// append themselves (NiGeometry::CullContents): to the visible set, or through AppendVisible when the culler
// was made to use it. The game's cullers derive from this class.
// Not reference counted; owned by whoever creates it. Holds a camera only inside CullScene. Main thread.
#pragma once

#include "NiFrustumPlaneSet.h"
#include "NiViewFrustum.h"

class NiAVObject;
class NiBoundSphere;
class NiCamera;
class NiGeometry;
class NiVisibleArray;

class NiFrustumCuller
{
public:
    explicit NiFrustumCuller(NiVisibleArray* pkVisibleSet = nullptr, bool bUseAppendVisible = false);
    virtual ~NiFrustumCuller();

    NiFrustumCuller(const NiFrustumCuller&) = delete;
    NiFrustumCuller& operator=(const NiFrustumCuller&) = delete;

    // Tests the object's bound against the active planes and, unless a plane rejects it, calls its
    // CullContents; planes dropped for the object are restored afterwards.
    virtual void ProcessObject(NiAVObject* pkObject);
    // Culls the root for the camera into the visible set (a given set replaces the culler's own for this cull
    // only). Nothing when the camera or the root is null, or when there is no visible set.
    virtual void CullScene(NiCamera* pkCamera, NiAVObject* pkRoot, NiVisibleArray* pkVisibleSet);
    // Receives visible geometry when the culler uses it (GetUseAppendVisible); empty here.
    virtual void AppendVisible(NiGeometry& kVisible);

    // Nothing without a current camera; otherwise copies the frustum, computes the six world planes from it
    // and the camera's world transform and makes all of them active.
    void SetCullFrustum(const NiViewFrustum& kFrustum);

    bool GetUseAppendVisible() const { return m_bUseAppendVisible; }
    void SetUseAppendVisible(bool bUse) { m_bUseAppendVisible = bUse; }
    NiVisibleArray* GetVisibleSet() const { return m_pkVisibleSet; }
    void SetVisibleSet(NiVisibleArray* pkVisibleSet) { m_pkVisibleSet = pkVisibleSet; }
    // The camera of the cull in progress, or null.
    NiCamera* GetCamera() const { return m_pkCamera; }
    const NiViewFrustum& GetFrustum() const { return m_kFrustum; }
    const NiFrustumPlaneSet& GetFrustumPlanes() const { return m_kPlanes; }
    NiFrustumPlaneSet& GetFrustumPlanes() { return m_kPlanes; }

protected:
    // The bound against the active planes: false when one plane holds it wholly outside; planes that hold it
    // wholly inside are switched off for its subtree (the caller restores the active planes afterwards).
    bool TestPlanes(const NiBoundSphere& kBound);

    bool m_bUseAppendVisible;
    NiVisibleArray* m_pkVisibleSet;
    NiCamera* m_pkCamera;
    NiViewFrustum m_kFrustum;
    NiFrustumPlaneSet m_kPlanes;
};
