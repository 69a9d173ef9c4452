/*
 * Implements the stream form, copying, transforming, comparison and debug text of the sphere,
 * capsule, union and half-space volumes. LoadFromStream reads a kind id, fetches that kind's
 * loader and hands it the stream; a union's loader calls LoadFromStream again for each child, so
 * nested data passes through the same checks. SaveVolume mirrors this, the base writing the id
 * before a kind adds its body. TransformFrom casts its argument unchecked, and so does CopyFrom
 * outside the union, so callers must match the kinds first.
 */
#include "NiCollisionVolume.h"

#include "NiCollisionLibrary.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiSpatialTransform.h"

#include <cmath>
#include <cstdio>

namespace
{
// Nesting of unions being read right now (loading runs on one thread).
std::uint32_t s_uiUnionLoadDepth = 0;

// A null line is dropped, so the list receives only real strings from here.
void AddLine(NiTArray<char*>* pkLines, char* pcLine)
{
    if (pcLine)
        pkLines->Add(pcLine);
}
} // namespace

NiCollisionVolume::~NiCollisionVolume() = default;

void NiCollisionVolume::LoadVolume(NiObjectStream&) {}

void NiCollisionVolume::SaveVolume(NiObjectStream& kStream) const
{
    // GetKind is virtual, so this writes the derived kind's id. Each kind calls the base first
    // because LoadFromStream needs the id ahead of the body.
    kStream.WriteValue(GetKind());
}

// On a short read kVector keeps its former value; the kinds' loaders ignore the result, so their
// fields then stay at the defaults.
bool NiCollisionVolume::ReadVector(NiObjectStream& kStream, NiVector3& kVector)
{
    float af[3];
    if (!kStream.ReadArray(af, 3))
        return false;
    kVector = NiVector3(af[0], af[1], af[2]);
    return true;
}

void NiCollisionVolume::WriteVector(NiObjectStream& kStream, const NiVector3& kVector)
{
    const float af[3] = {kVector.x, kVector.y, kVector.z};
    kStream.WriteArray(af, 3);
}

NiCollisionVolume* NiCollisionVolume::LoadFromStream(NiObjectStream& kStream)
{
    std::int32_t iKind = -1;
    // Ids outside 0 to 5 are refused before the loader lookup sees them.
    if (!kStream.ReadValue(iKind) || iKind < 0 || iKind >= KIND_COUNT)
        return nullptr;
    const NiCollisionLibrary::LoaderFunction pfnLoad = NiCollisionLibrary::GetLoader(iKind);
    if (!pfnLoad)
        return nullptr;
    NiCollisionVolume* pkVolume = pfnLoad(kStream);
    // The loaders of live kinds shown here return an object whatever their reads gave, so the
    // stream's malformed flag decides whether it survives. Deleting a half-read union also frees
    // the children it had already taken.
    if (pkVolume && kStream.IsMalformed())
    {
        delete pkVolume;
        return nullptr;
    }
    return pkVolume;
}

const char* NiCollisionVolume::GetKindName(std::int32_t iKind)
{
    switch (iKind)
    {
    case SPHERE_BV:
        return "SPHERE_BV";
    case BOX_BV:
        return "BOX_BV";
    case CAPSULE_BV:
        return "CAPSULE_BV";
    case UNION_BV:
        return "UNION_BV";
    case HALFSPACE_BV:
        return "HALFSPACE_BV";
    default:
        return "UNKNOWN!!!";
    }
}

// --- sphere ---

NiCollisionVolume* NiSphereVolume::CreateLoaded(NiObjectStream& kStream)
{
    auto* pkSphere = new NiSphereVolume;
    pkSphere->LoadVolume(kStream);
    return pkSphere;
}

// The eight floats between the centre (0 to 2) and the radius (11) are read only to move the
// stream past the whole record. A short record gives null instead of a default sphere.
NiCollisionVolume* NiSphereVolume::CreateFromRetired(NiObjectStream& kStream)
{
    float af[12];
    if (!kStream.ReadArray(af, 12))
        return nullptr;
    return new NiSphereVolume(NiVector3(af[0], af[1], af[2]), af[11]);
}

void NiSphereVolume::LoadVolume(NiObjectStream& kStream)
{
    ReadVector(kStream, m_kCenter);
    kStream.ReadValue(m_fRadius);
}

void NiSphereVolume::SaveVolume(NiObjectStream& kStream) const
{
    NiCollisionVolume::SaveVolume(kStream);
    WriteVector(kStream, m_kCenter);
    kStream.WriteValue(m_fRadius);
}

void NiSphereVolume::TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform)
{
    const auto& kSphere = static_cast<const NiSphereVolume&>(kModel);
    // Rotate, scale, then translate: with no rotation, scale 2 and translation (0, 0, 5), a centre
    // at (1, 0, 0) lands on (2, 0, 5) and a radius of 1 becomes 2.
    m_kCenter = kTransform.m_kRotate * kSphere.m_kCenter * kTransform.m_fScale + kTransform.m_kTranslate;
    m_fRadius = kSphere.m_fRadius * kTransform.m_fScale;
}

NiCollisionVolume* NiSphereVolume::CreateDefault() const
{
    return new NiSphereVolume;
}

NiCollisionVolume* NiSphereVolume::Duplicate() const
{
    return new NiSphereVolume(m_kCenter, m_fRadius);
}

void NiSphereVolume::CopyFrom(const NiCollisionVolume& kSource)
{
    const auto& kSphere = static_cast<const NiSphereVolume&>(kSource);
    m_kCenter = kSphere.m_kCenter;
    m_fRadius = kSphere.m_fRadius;
}

bool NiSphereVolume::IsEqual(const NiCollisionVolume& kOther) const
{
    // The kind must be known before the cast below. The values are then compared without a
    // tolerance, so a copy that went through rounding can differ.
    if (kOther.GetKind() != SPHERE_BV)
        return false;
    const auto& kSphere = static_cast<const NiSphereVolume&>(kOther);
    return m_kCenter == kSphere.m_kCenter && m_fRadius == kSphere.m_fRadius;
}

void NiSphereVolume::AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const
{
    if (!pkLines)
        return;
    AddLine(pkLines, NiDebugTextLine(pcLabel, "SPHERE_BV"));
    AddLine(pkLines, m_kCenter.GetViewerString("     center"));
    // Cut to two decimals toward zero.
    AddLine(pkLines, NiDebugFloatLine("     radius", std::trunc(m_fRadius * 100.0f) * 0.01f));
}

// --- capsule ---

NiCapsuleVolume::NiCapsuleVolume(float fRadius, float fExtent, const NiVector3& kCenter, const NiVector3& kAxis)
    : m_kCenter(kCenter), m_kAxis(kAxis), m_fExtent(fExtent), m_fRadius(fRadius)
{
    UpdateSegment();
}

// Must run after any change to centre, axis, extent or radius, since GetShape, and through it
// IsEqual and the contact finders, reads only the derived segment and the radius. With centre
// zero, axis X, extent 3 and radius 1, fK is 2: the segment starts at x = -2 and runs 4 to x = 2,
// and the caps reach -3 and 3. An extent equal to the radius shrinks the segment to the centre.
void NiCapsuleVolume::UpdateSegment()
{
    const float fK = m_fExtent - m_fRadius;
    m_kSegmentOrigin = m_kCenter - m_kAxis * fK;
    m_kSegmentDirection = m_kAxis * (2.0f * fK);
}

NiCollisionVolume* NiCapsuleVolume::CreateLoaded(NiObjectStream& kStream)
{
    auto* pkCapsule = new NiCapsuleVolume;
    pkCapsule->LoadVolume(kStream);
    return pkCapsule;
}

// Reads the fields in the order SaveVolume writes them. The segment is not in the stream and has
// to be rebuilt at the end.
void NiCapsuleVolume::LoadVolume(NiObjectStream& kStream)
{
    ReadVector(kStream, m_kCenter);
    ReadVector(kStream, m_kAxis);
    kStream.ReadValue(m_fExtent);
    kStream.ReadValue(m_fRadius);
    UpdateSegment();
}

void NiCapsuleVolume::SaveVolume(NiObjectStream& kStream) const
{
    NiCollisionVolume::SaveVolume(kStream);
    WriteVector(kStream, m_kCenter);
    WriteVector(kStream, m_kAxis);
    kStream.WriteValue(m_fExtent);
    kStream.WriteValue(m_fRadius);
}

void NiCapsuleVolume::TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform)
{
    const auto& kCapsule = static_cast<const NiCapsuleVolume&>(kModel);
    m_kCenter = kTransform.m_kRotate * kCapsule.m_kCenter * kTransform.m_fScale + kTransform.m_kTranslate;
    // The axis is rotated but not scaled, so it stays unit length; the scale goes into the extent
    // and radius, from which the segment gets its length.
    m_kAxis = kTransform.m_kRotate * kCapsule.m_kAxis;
    m_fExtent = kCapsule.m_fExtent * kTransform.m_fScale;
    m_fRadius = kCapsule.m_fRadius * kTransform.m_fScale;
    UpdateSegment();
}

NiCollisionVolume* NiCapsuleVolume::CreateDefault() const
{
    return new NiCapsuleVolume;
}

NiCollisionVolume* NiCapsuleVolume::Duplicate() const
{
    // The constructor takes the radius before the extent; both are floats, so swapping them would
    // compile.
    return new NiCapsuleVolume(m_fRadius, m_fExtent, m_kCenter, m_kAxis);
}

void NiCapsuleVolume::CopyFrom(const NiCollisionVolume& kSource)
{
    const auto& kCapsule = static_cast<const NiCapsuleVolume&>(kSource);
    m_kCenter = kCapsule.m_kCenter;
    m_kAxis = kCapsule.m_kAxis;
    m_fExtent = kCapsule.m_fExtent;
    m_fRadius = kCapsule.m_fRadius;
    UpdateSegment();
}

// Compares the derived segment, direction included: when the segment has length, the same solid
// described with the opposite axis starts at the other end and is unequal.
bool NiCapsuleVolume::IsEqual(const NiCollisionVolume& kOther) const
{
    return kOther.GetKind() == CAPSULE_BV &&
           NiCapsuleShapeEquals(GetShape(), static_cast<const NiCapsuleVolume&>(kOther).GetShape());
}

void NiCapsuleVolume::AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const
{
    if (pkLines)
        AddLine(pkLines, NiDebugTextLine(pcLabel, "CAPSULE_BV"));
}

// --- union ---

NiUnionVolume::NiUnionVolume() : m_kChildren(2, 1), m_iHitChild(0) {}

NiUnionVolume::~NiUnionVolume()
{
    DeleteChildren();
}

// Null slots are harmless to delete. Emptying the array afterwards keeps the destructor or a later
// CopyFrom from deleting the same children twice.
void NiUnionVolume::DeleteChildren()
{
    for (std::uint16_t i = 0; i < m_kChildren.GetSize(); i++)
        delete m_kChildren.GetAt(i);
    m_kChildren.RemoveAll();
}

// A volume may be added to one union only, and once, because each slot is deleted on its own.
void NiUnionVolume::AddChild(NiCollisionVolume* pkChild)
{
    if (pkChild)
        m_kChildren.Add(pkChild);
}

NiCollisionVolume* NiUnionVolume::CreateLoaded(NiObjectStream& kStream)
{
    auto* pkUnion = new NiUnionVolume;
    pkUnion->LoadVolume(kStream);
    return pkUnion;
}

void NiUnionVolume::LoadVolume(NiObjectStream& kStream)
{
    std::int32_t iCount = 0;
    if (!kStream.ReadValue(iCount))
        return;
    // Every child takes at least its 4-byte kind id; the array counts in 16 bits.
    if (iCount < 0 || iCount > 0xFFFF || !kStream.CheckInputHolds(std::uint64_t(iCount) * 4) ||
        s_uiUnionLoadDepth >= MAX_UNION_DEPTH)
    {
        // A claimed count of 1000 needs at least 4000 bytes left; with fewer, loading stops here
        // before any child is built.
        kStream.SetMalformed();
        return;
    }
    // Counts the recursion through LoadFromStream, the union loader and this method. The outermost
    // union sees 0, so 64 levels load and the 65th is refused. Every path past this point must
    // reach the decrement, or later loads would start with a depth too high.
    s_uiUnionLoadDepth++;
    for (std::int32_t i = 0; i < iCount; i++)
    {
        NiCollisionVolume* pkChild = LoadFromStream(kStream);
        if (!pkChild)
        {
            // An unknown kind leaves the stream inside the block: the whole block fails.
            kStream.SetMalformed();
            // Leaving the loop instead of returning lets the depth be lowered again; children read
            // so far stay owned by this union.
            break;
        }
        m_kChildren.Add(pkChild);
    }
    s_uiUnionLoadDepth--;
}

void NiUnionVolume::SaveVolume(NiObjectStream& kStream) const
{
    NiCollisionVolume::SaveVolume(kStream);
    // Null slots are not written, so they must not be counted either, or the loader would look for
    // children that are not there. Slots A, null, B are saved as a count of 2 and load as A, B.
    std::int32_t iCount = 0;
    for (std::uint16_t i = 0; i < m_kChildren.GetSize(); i++)
        iCount += m_kChildren.GetAt(i) ? 1 : 0;
    kStream.WriteValue(iCount);
    for (std::uint16_t i = 0; i < m_kChildren.GetSize(); i++)
        if (m_kChildren.GetAt(i))
            m_kChildren.GetAt(i)->SaveVolume(kStream);
}

void NiUnionVolume::TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform)
{
    const auto& kUnion = static_cast<const NiUnionVolume&>(kModel);
    // Children are paired by index and the shorter list ends the loop, so surplus children on
    // either side are untouched.
    for (std::uint16_t i = 0; i < m_kChildren.GetSize() && i < kUnion.m_kChildren.GetSize(); i++)
    {
        NiCollisionVolume* pkChild = m_kChildren.GetAt(i);
        const NiCollisionVolume* pkModelChild = kUnion.m_kChildren.GetAt(i);
        // Children of another kind (a union changed after the copy was made) are left as they are.
        if (pkChild && pkModelChild && pkChild->GetKind() == pkModelChild->GetKind())
            pkChild->TransformFrom(*pkModelChild, kTransform);
    }
}

// Builds the same tree of kinds with default values. Children keep their index, which is what lets
// TransformFrom later pair the result with this union as its model.
NiCollisionVolume* NiUnionVolume::CreateDefault() const
{
    auto* pkUnion = new NiUnionVolume;
    pkUnion->m_kChildren.SetSize(m_kChildren.GetSize());
    for (std::uint16_t i = 0; i < m_kChildren.GetSize(); i++)
        if (m_kChildren.GetAt(i))
            pkUnion->m_kChildren.SetAt(i, m_kChildren.GetAt(i)->CreateDefault());
    return pkUnion;
}

// A deep copy: each child is duplicated, so both unions can delete their own. The hit child index
// is not carried over and starts at 0.
NiCollisionVolume* NiUnionVolume::Duplicate() const
{
    auto* pkUnion = new NiUnionVolume;
    pkUnion->m_kChildren.SetSize(m_kChildren.GetSize());
    for (std::uint16_t i = 0; i < m_kChildren.GetSize(); i++)
        if (m_kChildren.GetAt(i))
            pkUnion->m_kChildren.SetAt(i, m_kChildren.GetAt(i)->Duplicate());
    return pkUnion;
}

void NiUnionVolume::CopyFrom(const NiCollisionVolume& kSource)
{
    // Copying from itself has to stop here, because DeleteChildren would destroy the source before
    // it is read.
    if (kSource.GetKind() != UNION_BV || &kSource == this)
        return;
    const auto& kUnion = static_cast<const NiUnionVolume&>(kSource);
    DeleteChildren();
    m_kChildren.SetSize(kUnion.m_kChildren.GetSize());
    for (std::uint16_t i = 0; i < kUnion.m_kChildren.GetSize(); i++)
    {
        const NiCollisionVolume* pkChild = kUnion.m_kChildren.GetAt(i);
        if (!pkChild)
            continue;
        // The copy is made by the child's own kind, so the cast in its CopyFrom is valid. A
        // half-space child made this way has the default point, as its CopyFrom takes only the
        // plane, whereas Duplicate carries the point over.
        NiCollisionVolume* pkCopy = pkChild->CreateDefault();
        pkCopy->CopyFrom(*pkChild);
        m_kChildren.SetAt(i, pkCopy);
    }
}

bool NiUnionVolume::IsEqual(const NiCollisionVolume& kOther) const
{
    if (kOther.GetKind() != UNION_BV)
        return false;
    const auto& kUnion = static_cast<const NiUnionVolume&>(kOther);
    if (m_kChildren.GetSize() != kUnion.m_kChildren.GetSize())
        return false;
    for (std::uint16_t i = 0; i < m_kChildren.GetSize(); i++)
    {
        const NiCollisionVolume* pkA = m_kChildren.GetAt(i);
        const NiCollisionVolume* pkB = kUnion.m_kChildren.GetAt(i);
        // With a null on either side the pointers themselves are compared: two nulls match, one
        // null does not. IsEqual is reached only when both children exist.
        if (!pkA || !pkB ? pkA != pkB : !pkA->IsEqual(*pkB))
            return false;
    }
    return true;
}

void NiUnionVolume::AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const
{
    if (!pkLines)
        return;
    AddLine(pkLines, NiDebugTextLine(pcLabel, "UNION_BV"));
    for (std::uint16_t i = 0; i < m_kChildren.GetSize(); i++)
    {
        // The longest label, with a five-digit index, takes 14 characters and the terminator. A
        // nested union restarts its numbering at child 0.
        char acLabel[32];
        std::snprintf(acLabel, sizeof(acLabel), "   child %i", static_cast<int>(i));
        if (m_kChildren.GetAt(i))
            m_kChildren.GetAt(i)->AddVolumeDebugStrings(acLabel, pkLines);
    }
}

// --- half-space ---

NiHalfSpaceVolume::NiHalfSpaceVolume(const NiVector3& kPoint, const NiVector3& kNormal) : m_kPoint(kPoint)
{
    // Unitize changes kUnit in place and returns the former length. The dot product uses the
    // original normal, so it must be divided by that length: point (0, 3, 0) with normal (0, 2, 0)
    // gives 6 / 2 = 3, the plane y = 3. The normal must not be zero.
    NiVector3 kUnit = kNormal;
    const float fLength = kUnit.Unitize();
    m_kPlane.m_kNormal = kUnit;
    m_kPlane.m_fConstant = NiVector3::Dot(kPoint, kNormal) / fLength;
}

// Dividing the normal and the constant by the same length keeps the plane where it was: normal (0,
// 4, 0) with constant 8 becomes (0, 1, 0) with constant 2.
void NiHalfSpaceVolume::SetPlane(const Plane& kPlane)
{
    NiVector3 kUnit = kPlane.m_kNormal;
    const float fLength = kUnit.Unitize();
    m_kPlane.m_kNormal = kUnit;
    m_kPlane.m_fConstant = kPlane.m_fConstant / fLength;
}

NiCollisionVolume* NiHalfSpaceVolume::CreateLoaded(NiObjectStream& kStream)
{
    auto* pkHalfSpace = new NiHalfSpaceVolume;
    pkHalfSpace->LoadVolume(kStream);
    return pkHalfSpace;
}

void NiHalfSpaceVolume::LoadVolume(NiObjectStream& kStream)
{
    ReadVector(kStream, m_kPlane.m_kNormal);
    kStream.ReadValue(m_kPlane.m_fConstant);
    ReadVector(kStream, m_kPoint);
}

void NiHalfSpaceVolume::SaveVolume(NiObjectStream& kStream) const
{
    NiCollisionVolume::SaveVolume(kStream);
    WriteVector(kStream, m_kPlane.m_kNormal);
    kStream.WriteValue(m_kPlane.m_fConstant);
    WriteVector(kStream, m_kPoint);
}

void NiHalfSpaceVolume::TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform)
{
    const auto& kHalfSpace = static_cast<const NiHalfSpaceVolume&>(kModel);
    m_kPlane.m_kNormal = kTransform.m_kRotate * kHalfSpace.m_kPlane.m_kNormal;
    // A point moves to s R x + t, so its dot product with the rotated normal is s (n . x) plus
    // that normal dotted with t. The rotated normal must therefore be stored first. For y >= 3,
    // scale 2 and translation (0, 1, 0), the result is y >= 7.
    m_kPlane.m_fConstant = kTransform.m_fScale * kHalfSpace.m_kPlane.m_fConstant +
                           NiVector3::Dot(m_kPlane.m_kNormal, kTransform.m_kTranslate);
}

NiCollisionVolume* NiHalfSpaceVolume::CreateDefault() const
{
    return new NiHalfSpaceVolume;
}

NiCollisionVolume* NiHalfSpaceVolume::Duplicate() const
{
    auto* pkHalfSpace = new NiHalfSpaceVolume;
    // SetPlane unitises again, so a plane loaded with a longer normal comes out of the copy with a
    // unit one and a matching constant.
    pkHalfSpace->SetPlane(m_kPlane);
    pkHalfSpace->m_kPoint = m_kPoint;
    return pkHalfSpace;
}

void NiHalfSpaceVolume::CopyFrom(const NiCollisionVolume& kSource)
{
    SetPlane(static_cast<const NiHalfSpaceVolume&>(kSource).m_kPlane);
}

bool NiHalfSpaceVolume::IsEqual(const NiCollisionVolume& kOther) const
{
    if (kOther.GetKind() != HALFSPACE_BV)
        return false;
    const Plane& kPlane = static_cast<const NiHalfSpaceVolume&>(kOther).m_kPlane;
    return m_kPlane.m_kNormal == kPlane.m_kNormal && m_kPlane.m_fConstant == kPlane.m_fConstant;
}

void NiHalfSpaceVolume::AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const
{
    if (pkLines)
        AddLine(pkLines, NiDebugTextLine(pcLabel, "HALFSPACE_BV"));
}
