/*
 * Lets culling continue from one room into another through a polygon, with the view cut down to
 * what the polygon shows. CullContents drives this: it saves the culler's frustum, has
 * NarrowFrustum shrink it, culls the destination and puts the saved frustum back. The destination
 * may hold further portals, so this recurses, limited by a mark on each portal and a depth count
 * per thread. Model corners are the source data and world corners are derived from them in
 * UpdateWorldTransform, which therefore has to run before culling. Loading and cloning both set
 * the destination in a second pass, once the other objects exist.
 */
#include "NiPortal.h"

#include "NiCamera.h"
#include "NiCloningProcess.h"
#include "NiEngineAlloc.h"
#include "NiFrustumCuller.h"
#include "NiMath.h"
#include "NiObjectStream.h"
#include "NiViewFrustum.h"

#include <cfloat>

namespace
{
// Depth below which a corner counts as at or behind the eye; edges crossing it are cut there.
constexpr float PORTAL_NEAR_DEPTH = 1e-7f;
// The reciprocal of PORTAL_NEAR_DEPTH, used to project cut points without a division; the two must
// be changed together.
constexpr float PORTAL_INV_NEAR_DEPTH = 10000000.0f;

// Portals passed through on the way to the room being culled. A file can chain any number of rooms through open
// portals; each step is a few frames of recursion, so the walk stops at this depth instead of at the end of the
// stack. Each portal can only narrow the view, and no real view looks through this many.
constexpr unsigned int PORTAL_MAX_DEPTH = 256;
// Raised and lowered around the destination's cull in CullContents, so it is back at 0 once the
// outermost portal is done. Being thread-local, it counts each thread's walk separately.
thread_local unsigned int t_uiPortalDepth = 0;

// The extent of the polygon on the view plane.
struct PortalExtent
{
    // Starts inside out, so the first point added sets all four sides. If no point is added,
    // fRight stays at -FLT_MAX and the overlap test in NarrowFrustum rejects the portal.
    float fLeft = FLT_MAX;
    float fRight = -FLT_MAX;
    float fBottom = FLT_MAX;
    float fTop = -FLT_MAX;

    void Add(float fX, float fY)
    {
        fLeft = fX < fLeft ? fX : fLeft;
        fRight = fX > fRight ? fX : fRight;
        fBottom = fY < fBottom ? fY : fBottom;
        fTop = fY > fTop ? fY : fTop;
    }
};
} // namespace

// With no flags set the portal starts closed, and nothing is culled through it until SetOpen or a
// loaded file opens it.
NiPortal::NiPortal()
    : m_usPortalFlags(0), m_usVertices(0), m_pkModelVertex(nullptr), m_pkDestination(nullptr), m_pkWorldVertex(nullptr)
{
}

NiPortal::~NiPortal()
{
    // Ends the watch on the destination, which would otherwise still refer to this portal after it
    // is gone.
    SetDestination(nullptr);
    FreeVertices();
}

void NiPortal::SetDestination(NiAVObject* pkDestination)
{
    // Needs the old destination as well as the new one, so it runs before the member is
    // overwritten.
    NiLinkWatch::Rewatch(this, m_pkDestination, pkDestination);
    m_pkDestination = pkDestination;
}

void NiPortal::ForgetLinkedObject(const NiAVObject* pkObject)
{
    // Drops the pointer without going through SetDestination, as the object is already being
    // destroyed. Any other object is ignored.
    if (m_pkDestination == pkObject)
        m_pkDestination = nullptr;
}

void NiPortal::FreeVertices()
{
    NiEngineFree(m_pkModelVertex);
    NiEngineFree(m_pkWorldVertex);
    m_pkModelVertex = nullptr;
    m_pkWorldVertex = nullptr;
    m_usVertices = 0;
}

// Replaces both arrays with zeroed ones; the old corners are lost even if allocation fails. The
// count is set last, so a nonzero m_usVertices means that both arrays exist with that many
// corners.
void NiPortal::AllocateVertices(std::uint16_t usVertices)
{
    FreeVertices();
    if (usVertices == 0)
        return;
    m_pkModelVertex = static_cast<NiVector3*>(NiEngineAlloc(std::size_t(usVertices) * sizeof(NiVector3)));
    m_pkWorldVertex = static_cast<NiVector3*>(NiEngineAlloc(std::size_t(usVertices) * sizeof(NiVector3)));
    if (!m_pkModelVertex || !m_pkWorldVertex)
    {
        FreeVertices();
        return;
    }
    for (std::uint16_t i = 0; i < usVertices; i++)
    {
        m_pkModelVertex[i] = NiVector3::ZERO;
        m_pkWorldVertex[i] = NiVector3::ZERO;
    }
    m_usVertices = usVertices;
}

// A null pointer gives an empty polygon whatever the count. The source must not be this portal's
// own array, which is freed before the copy. The loop runs to m_usVertices, so nothing is copied
// after a failed allocation.
void NiPortal::SetVertices(std::uint16_t usVertices, const NiVector3* pkModelVertices)
{
    AllocateVertices(pkModelVertices ? usVertices : 0);
    for (std::uint16_t i = 0; i < m_usVertices; i++)
    {
        m_pkModelVertex[i] = pkModelVertices[i];
        m_pkWorldVertex[i] = pkModelVertices[i];
    }
    m_kModelBound.ComputeFromPoints(m_usVertices, m_pkModelVertex);
}

// --- Passes ----------------------------------------------------------------------------------------------------------

void NiPortal::UpdateWorldTransform()
{
    // Must come first, since it computes the m_kWorld that the corners are put through. For
    // example, corner (1, 0, 0) with scale 2, no rotation and translation (10, 0, 0) becomes (12,
    // 0, 0).
    NiAVObject::UpdateWorldTransform();
    for (std::uint16_t i = 0; i < m_usVertices; i++)
        m_pkWorldVertex[i] = m_kWorld.m_kTranslate + m_kWorld.m_kRotate * (m_pkModelVertex[i] * m_kWorld.m_fScale);
}

void NiPortal::RecomputeWorldBound()
{
    m_kWorldBound.Update(m_kModelBound, m_kWorld);
}

// Works the transform into the model corners and leaves the local transform alone. World corners
// keep their old values until the next UpdateWorldTransform.
void NiPortal::TransformBy(const NiMatrix3x3& kRotate, const NiVector3& kTranslate, bool bAtThisNode)
{
    NiMatrix3x3 kOwnRotate = kRotate;
    NiVector3 kOwnTranslate = kTranslate;
    if (bAtThisNode)
    {
        // (R, T) is given in the parent's space; re-expressed in the portal's own space, as a node does for
        // its children.
        const NiMatrix3x3& kL = m_kLocal.m_kRotate;
        const NiVector3& kT = m_kLocal.m_kTranslate;
        const NiMatrix3x3 kLT = kL.Transpose();
        // A model corner v sits at s * L * v + t in the parent's space. Applying (R, T) there and
        // solving for the new v gives this rotation and the translation below. With no rotation,
        // scale 2 and T = (4, 0, 0), the corners move by (2, 0, 0). The local scale must not be
        // zero.
        kOwnRotate = kLT * (kRotate * kL);
        kOwnTranslate = (kLT * (kRotate * kT + kTranslate - kT)) * (1.0f / m_kLocal.m_fScale);
    }
    for (std::uint16_t i = 0; i < m_usVertices; i++)
        m_pkModelVertex[i] = kOwnRotate * m_pkModelVertex[i] + kOwnTranslate;
    m_kModelBound.ComputeFromPoints(m_usVertices, m_pkModelVertex);
}

bool NiPortal::NarrowFrustum(NiFrustumCuller& kCuller) const
{
    const NiCamera* pkCamera = kCuller.GetCamera();
    if (m_usVertices < 3 || !pkCamera)
        return false;

    // Seen from one side only: the side the corners' winding faces.
    const NiVector3& kEye = pkCamera->GetWorldTranslate();
    const NiVector3& kA = m_pkWorldVertex[0];
    // Taken from the first three corners only, so the polygon is assumed flat. Corners (0, 0, 0),
    // (0, 1, 0), (0, 0, 1) give the normal (1, 0, 0): an eye at x = 5 passes and one at x = -5 is
    // refused. An eye exactly in the plane passes.
    const NiVector3 kNormal = NiVector3::Cross(m_pkWorldVertex[1] - kA, m_pkWorldVertex[2] - kA);
    if (NiVector3::Dot(kEye - kA, kNormal) < 0.0f)
        return false;

    // Camera frame: x is the depth along the view direction, y up, z right.
    const float fScale = pkCamera->GetWorldScale();
    // The transpose undoes the camera's rotation and the factor undoes its scale, which must not
    // be zero.
    const NiMatrix3x3 kToCamera = pkCamera->GetWorldRotate().Transpose() * (1.0f / fScale);
    NiViewFrustum kFrustum = kCuller.GetFrustum();

    PortalExtent kExtent;
    // Without perspective there is no division by depth, so corners behind the eye count like the
    // others.
    if (kFrustum.m_bOrtho)
    {
        for (std::uint16_t i = 0; i < m_usVertices; i++)
        {
            const NiVector3 kW = kToCamera * (m_pkWorldVertex[i] - kEye);
            kExtent.Add(kW.z, kW.y);
        }
    }
    else
    {
        // Kept so that the last edge can close the polygon without transforming corner 0 again.
        NiVector3 kFirst = kToCamera * (m_pkWorldVertex[0] - kEye);
        NiVector3 kPrev = kFirst;
        for (std::uint16_t i = 0; i < m_usVertices; i++)
        {
            const NiVector3 kNext = i + 1 < m_usVertices ? kToCamera * (m_pkWorldVertex[i + 1] - kEye) : kFirst;
            // Only corners in front are projected: depth 4, right 2, up 1 gives (0.5, 0.25).
            // Dividing by a zero or negative depth would give an infinite or mirrored point.
            const bool bPrevInFront = kPrev.x > PORTAL_NEAR_DEPTH;
            if (bPrevInFront)
                kExtent.Add(kPrev.z / kPrev.x, kPrev.y / kPrev.x);
            // The edge to the next corner crosses the depth plane: its cut point counts as well.
            if (m_usVertices > 1 && bPrevInFront != (kNext.x > PORTAL_NEAR_DEPTH))
            {
                // Fraction of the edge at which it reaches the near depth. The ends lie on
                // different sides of that depth, so the divisor is not zero. From depth 1, right 0
                // to depth -1, right 2 it is about 0.5, and the cut point projects to about
                // 10000000, far out on the side where the edge passes the eye.
                const float fT = (PORTAL_NEAR_DEPTH - kPrev.x) / (kNext.x - kPrev.x);
                kExtent.Add((kPrev.z + fT * (kNext.z - kPrev.z)) * PORTAL_INV_NEAR_DEPTH,
                            (kPrev.y + fT * (kNext.y - kPrev.y)) * PORTAL_INV_NEAR_DEPTH);
            }
            kPrev = kNext;
        }
    }

    // Sides that merely touch count as outside, so a frustum of zero width or height is not passed
    // on.
    if (kFrustum.m_fLeft >= kExtent.fRight || kFrustum.m_fRight <= kExtent.fLeft ||
        kFrustum.m_fBottom >= kExtent.fTop || kFrustum.m_fTop <= kExtent.fBottom)
        return false;

    // Keeps the tighter value on each side: a frustum from -0.5 to 0.5 and an extent from 0.1 to
    // 0.9 leave 0.1 to 0.5.
    kFrustum.m_fLeft = kFrustum.m_fLeft > kExtent.fLeft ? kFrustum.m_fLeft : kExtent.fLeft;
    kFrustum.m_fRight = kFrustum.m_fRight < kExtent.fRight ? kFrustum.m_fRight : kExtent.fRight;
    kFrustum.m_fBottom = kFrustum.m_fBottom > kExtent.fBottom ? kFrustum.m_fBottom : kExtent.fBottom;
    kFrustum.m_fTop = kFrustum.m_fTop < kExtent.fTop ? kFrustum.m_fTop : kExtent.fTop;
    kCuller.SetCullFrustum(kFrustum);
    return true;
}

void NiPortal::CullContents(NiFrustumCuller& kCuller)
{
    // A set TRAVERSED_MASK means this portal is already on the path being walked, so rooms that
    // lead into each other do not loop.
    if (!(m_usPortalFlags & OPEN_MASK) || (m_usPortalFlags & TRAVERSED_MASK))
        return;
    m_usPortalFlags |= TRAVERSED_MASK;

    const NiViewFrustum kKept = kCuller.GetFrustum();
    // NarrowFrustum has to be the last condition: it changes the culler when it succeeds, and the
    // frustum is restored only inside this branch.
    if (m_pkDestination && t_uiPortalDepth < PORTAL_MAX_DEPTH && NarrowFrustum(kCuller))
    {
        t_uiPortalDepth++;
        m_pkDestination->Cull(kCuller);
        t_uiPortalDepth--;
        kCuller.SetCullFrustum(kKept);
    }

    // Cleared even if nothing was seen, so the portal can be entered again along another path or
    // in the next cull.
    m_usPortalFlags &= static_cast<std::uint16_t>(~TRAVERSED_MASK);
}

// --- Cloning ---------------------------------------------------------------------------------------------------------

NiObject* NiPortal::MakeCloneCopy(NiCloningProcess& kCloning)
{
    // A copy of its own: the portal itself would be moved out of its room by the clone's parent.
    auto* pkClone = new NiPortal;
    CopyMembers(pkClone, kCloning);
    // The clone is not part of a running walk; with the traversed bit copied, CullContents would
    // keep returning early for it.
    pkClone->m_usPortalFlags = static_cast<std::uint16_t>(m_usPortalFlags & ~TRAVERSED_MASK);
    pkClone->SetVertices(m_usVertices, m_pkModelVertex);
    // SetVertices has set the world corners equal to the model ones; this gives the clone the
    // source's placed corners before its first update. The clone's own count is the limit, as its
    // allocation may have failed.
    for (std::uint16_t i = 0; i < pkClone->m_usVertices; i++)
        pkClone->m_pkWorldVertex[i] = m_pkWorldVertex[i];
    pkClone->m_kModelBound = m_kModelBound;
    // Provisional: FinishClone redirects it if the destination was cloned too. Otherwise both
    // portals lead to the same object.
    pkClone->SetDestination(m_pkDestination);
    return pkClone;
}

void NiPortal::FinishClone(NiCloningProcess& kCloning)
{
    NiAVObject::FinishClone(kCloning);
    NiObject* pkCloneObject = nullptr;
    NiObject* pkDestinationClone = nullptr;
    if (!m_pkDestination || !kCloning.GetCloneMap().GetAt(this, pkCloneObject))
        return;
    NiPortal* pkClone = NiCastTo<NiPortal>(pkCloneObject);
    // A destination cloned in the same operation is the clone's destination.
    if (pkClone && kCloning.GetCloneMap().GetAt(m_pkDestination, pkDestinationClone))
    {
        if (NiAVObject* pkDestination = NiCastTo<NiAVObject>(pkDestinationClone))
            pkClone->SetDestination(pkDestination);
    }
}

// --- Streaming -------------------------------------------------------------------------------------------------------

void NiPortal::ReadFromStream(NiObjectStream& kStream)
{
    NiAVObject::ReadFromStream(kStream);

    // Older files hold these bits six places higher in the scene-object flags: 0x0040 there
    // becomes 0x0001, OPEN_MASK.
    if (kStream.GetFileVersion() >= VERSION_PORTAL_FLAGS)
        kStream.ReadValue(m_usPortalFlags);
    else
        m_usPortalFlags = static_cast<std::uint16_t>((kStream.m_usAVObjectLegacyFlags >> 6) & 0x00FF);
    // Read only to keep the position in the stream; WriteToStream puts a 0 in this place.
    std::uint16_t usUnused = 0;
    kStream.ReadValue(usUnused);

    std::uint16_t usVertices = 0;
    kStream.ReadValue(usVertices);
    // Checks the count against the input before memory is allocated for it: 4 corners need 4 * 3 *
    // 4 = 48 bytes. If they are not there, the polygon is left empty.
    if (!kStream.CheckInputHolds(std::uint64_t(usVertices) * 3 * sizeof(float)))
        usVertices = 0;
    AllocateVertices(usVertices);
    for (std::uint16_t i = 0; i < m_usVertices; i++)
    {
        float afVertex[3] = {0.0f, 0.0f, 0.0f};
        if (!kStream.ReadArray(afVertex, 3))
            afVertex[0] = afVertex[1] = afVertex[2] = 0.0f;
        m_pkModelVertex[i] = NiVector3(afVertex[0], afVertex[1], afVertex[2]);
        m_pkWorldVertex[i] = m_pkModelVertex[i];
    }
    m_kModelBound.ComputeFromPoints(m_usVertices, m_pkModelVertex);

    // Only the id is read here, as the destination may not be loaded yet; ResolveLinks turns it
    // into a pointer.
    kStream.ReadLinkId();
}

void NiPortal::ResolveLinks(NiObjectStream& kStream)
{
    // Linked objects are handed out in sequence, so the base class must take its own before the
    // portal takes its destination.
    NiAVObject::ResolveLinks(kStream);
    SetDestination(kStream.GetNextLinkedObjectAs<NiAVObject>());
}

void NiPortal::WriteToStream(NiObjectStream& kStream)
{
    NiAVObject::WriteToStream(kStream);
    kStream.WriteValue(m_usPortalFlags);
    kStream.WriteValue(static_cast<std::uint16_t>(0));
    kStream.WriteValue(m_usVertices);
    for (std::uint16_t i = 0; i < m_usVertices; i++)
    {
        float afVertex[3] = {m_pkModelVertex[i].x, m_pkModelVertex[i].y, m_pkModelVertex[i].z};
        // Works on a copy, so saving does not alter the portal's own corners.
        for (float& fValue : afVertex)
            NiSnapToZero(fValue);
        kStream.WriteArray(afVertex, 3);
    }
    kStream.WriteLinkId(m_pkDestination);
}

// Compares the open state rather than all flags, so a traversal mark makes no difference, and
// leaves the destination out. Corners must match exactly and in order: the same polygon started at
// another corner is unequal.
bool NiPortal::EqualsObject(const NiObject* pkObject) const
{
    if (!NiAVObject::EqualsObject(pkObject))
        return false;
    const NiPortal* pkOther = NiCastTo<NiPortal>(pkObject);
    if (!pkOther || m_usVertices != pkOther->m_usVertices || GetOpen() != pkOther->GetOpen())
        return false;
    for (std::uint16_t i = 0; i < m_usVertices; i++)
    {
        if (m_pkModelVertex[i] != pkOther->m_pkModelVertex[i])
            return false;
    }
    return true;
}
