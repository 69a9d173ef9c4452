// NiPortal: a convex opening in a room through which another room (its destination) can be seen.
//
// The portal is a polygon of corners in order, kept in its own space and in world space. Culled while open and
// facing the camera, it narrows the culler's view frustum to the polygon's extent on the view plane, culls its
// destination with the narrowed frustum and restores the frustum afterwards. The destination is not held by
// reference (rooms lead into each other; the room group holds the rooms): the portal watches it (NiLinkWatch) and
// is left without a destination when it is destroyed. Main thread.
#pragma once

#include "NiAVObject.h"
#include "NiBoundSphere.h"
#include "NiLinkWatch.h"
#include "NiVector3.h"

#include <cstdint>

class NiPortal : public NiAVObject, private NiLinkWatcher
{
    NiDeclareTypeRecord(NiPortal, NiAVObject)

public:
    enum : std::uint16_t
    {
        OPEN_MASK = 0x0001,
        TRAVERSED_MASK = 0x0002
    };

    NiPortal();
    ~NiPortal() override;

    // --- Polygon ---
    std::uint16_t GetVertexCount() const { return m_usVertices; }
    const NiVector3* GetModelVertices() const { return m_pkModelVertex; }
    const NiVector3* GetWorldVertices() const { return m_pkWorldVertex; }
    // Replaces the polygon (corners in order) and recomputes the model bound; world vertices follow at the
    // next world-transform update.
    void SetVertices(std::uint16_t usVertices, const NiVector3* pkModelVertices);
    const NiBoundSphere& GetModelBound() const { return m_kModelBound; }

    // --- State and destination ---
    bool GetOpen() const { return (m_usPortalFlags & OPEN_MASK) != 0; }
    void SetOpen(bool bOpen)
    {
        m_usPortalFlags =
            static_cast<std::uint16_t>(bOpen ? (m_usPortalFlags | OPEN_MASK) : (m_usPortalFlags & ~OPEN_MASK));
    }
    std::uint16_t GetPortalFlags() const { return m_usPortalFlags; }
    NiAVObject* GetDestination() const { return m_pkDestination; }
    void SetDestination(NiAVObject* pkDestination);

    // Narrows the culler's frustum to the part of the view seen through this portal; false (the frustum left
    // as it is) when nothing is seen through it: fewer than 3 corners, no camera, seen from behind, or outside
    // the current frustum.
    bool NarrowFrustum(NiFrustumCuller& kCuller) const;

    // --- NiAVObject passes ---
    void UpdateWorldTransform() override;
    void RecomputeWorldBound() override;
    void TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode) override;
    void CullContents(NiFrustumCuller& kCuller) override;

    // --- NiObject operations ---
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;

    // Files from this version on carry the portal flags; older ones keep them in the scene-object flags.
    static constexpr std::uint32_t VERSION_PORTAL_FLAGS = 0x0A000102;

private:
    void ForgetLinkedObject(const NiAVObject* pkObject) override;
    void AllocateVertices(std::uint16_t usVertices);
    void FreeVertices();

    std::uint16_t m_usPortalFlags;
    std::uint16_t m_usVertices;
    NiVector3* m_pkModelVertex;
    NiAVObject* m_pkDestination;
    NiBoundSphere m_kModelBound;
    NiVector3* m_pkWorldVertex;
};
