// NiCollisionVolume: the bounding volumes of collision data and their stream form.
//
// A volume is a plain engine-heap value with exactly one owner (collision data or the union holding it), which
// deletes it. Five live kinds exist: sphere (0), box (1, NiBoxVolume), capsule (2), union (4) and half-space (5);
// kind 3 is a retired record of old files that loads as a sphere. The stream form is the kind id (i32) then the
// kind's body. Kind-specific pair queries go through the tables of NiCollisionLibrary. Main thread (scene update).
//
// Loading is bounded for hostile files: unions nest at most MAX_UNION_DEPTH deep, a union's child count must fit
// in the bytes left, and an unknown kind inside a union fails the whole block (the stream is marked malformed and
// LoadFromStream returns null) instead of leaving the stream mid-block.
#pragma once

#include "NiCollisionShapes.h"
#include "NiHeapObject.h"
#include "NiTArray.h"
#include "NiVector3.h"

#include <cstdint>

class NiObjectStream;
class NiSpatialTransform;

class NiCollisionVolume : public NiHeapObject
{
public:
    enum Kind : std::int32_t
    {
        SPHERE_BV = 0,
        BOX_BV = 1,
        CAPSULE_BV = 2,
        RETIRED_BV = 3,
        UNION_BV = 4,
        HALFSPACE_BV = 5,
        KIND_COUNT = 6
    };
    static constexpr std::uint32_t MAX_UNION_DEPTH = 64;

    virtual ~NiCollisionVolume();

    // Reads the kind's body; the base reads nothing.
    virtual void LoadVolume(NiObjectStream& kStream);
    // Writes the kind id, then (in the kinds) the body.
    virtual void SaveVolume(NiObjectStream& kStream) const;
    virtual std::int32_t GetKind() const { return -1; }
    // The child of a union that satisfied the last union query; 0 for every other kind.
    virtual std::int32_t GetHitChildIndex() const { return 0; }
    // This volume becomes kModel (same kind) under kTransform.
    virtual void TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform) = 0;
    virtual NiCollisionVolume* CreateDefault() const = 0;
    virtual NiCollisionVolume* Duplicate() const = 0;
    // Copies the values of a volume of the same kind.
    virtual void CopyFrom(const NiCollisionVolume& kSource) = 0;
    virtual bool IsEqual(const NiCollisionVolume& kOther) const = 0;
    bool IsNotEqual(const NiCollisionVolume& kOther) const { return !IsEqual(kOther); }
    // Appends the debug lines under pcLabel; null lines are ignored.
    virtual void AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const = 0;

    // The kind id, then the kind's loader (NiCollisionLibrary's loader table); null for an unknown kind (only the
    // id is read), for a kind without a loader (the library not started) and for a body the stream cannot hold.
    static NiCollisionVolume* LoadFromStream(NiObjectStream& kStream);

    // The shared sphere (one object for the whole process), overwritten with the centre and radius; the next call
    // overwrites it again.
    static NiCollisionVolume* SphereFromBound(float fRadius, const NiVector3* pkCenter);
    // A new sphere owned by the caller.
    static NiCollisionVolume* NewSphereFromBound(float fRadius, const NiVector3* pkCenter);
    // A new box fitted to the points (NiBoxVolume::FitPoints); null for no points.
    static NiCollisionVolume* NewBoxFromPoints(std::uint16_t usCount, const NiVector3* pkPoints);

    // The debug text of a kind ("SPHERE_BV", ...), "UNKNOWN!!!" for any other value.
    static const char* GetKindName(std::int32_t iKind);

protected:
    NiCollisionVolume() = default;
    NiCollisionVolume(const NiCollisionVolume&) = default;
    NiCollisionVolume& operator=(const NiCollisionVolume&) = default;

    // Three floats in the stream's byte order; false when the stream is short.
    static bool ReadVector(NiObjectStream& kStream, NiVector3& kVector);
    static void WriteVector(NiObjectStream& kStream, const NiVector3& kVector);
};

// A sphere: centre and radius. Default: centre ZERO, radius 1.
class NiSphereVolume : public NiCollisionVolume
{
public:
    NiSphereVolume() = default;
    NiSphereVolume(const NiVector3& kCenter, float fRadius) : m_kCenter(kCenter), m_fRadius(fRadius) {}

    static NiCollisionVolume* CreateLoaded(NiObjectStream& kStream);
    // The retired record (three vectors, three floats; 48 bytes): a sphere at the first vector with the last
    // float as its radius.
    static NiCollisionVolume* CreateFromRetired(NiObjectStream& kStream);

    void LoadVolume(NiObjectStream& kStream) override;
    void SaveVolume(NiObjectStream& kStream) const override;
    std::int32_t GetKind() const override { return SPHERE_BV; }
    void TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform) override;
    NiCollisionVolume* CreateDefault() const override;
    NiCollisionVolume* Duplicate() const override;
    void CopyFrom(const NiCollisionVolume& kSource) override;
    bool IsEqual(const NiCollisionVolume& kOther) const override;
    // "<label> = SPHERE_BV", "     center = (x,y,z)", "     radius = r" (r cut to two decimals toward zero).
    void AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const override;

    NiVector3 m_kCenter = NiVector3::ZERO;
    float m_fRadius = 1.0f;
};

// A sphere of m_fRadius swept along the axis: m_fExtent is the distance from the centre to each end, caps
// included. The core segment (m_kSegmentOrigin, m_kSegmentDirection) is derived by UpdateSegment. Default:
// centre ZERO, axis UNIT_X, extent 1, radius 1.
class NiCapsuleVolume : public NiCollisionVolume
{
public:
    NiCapsuleVolume(float fRadius = 1.0f, float fExtent = 1.0f, const NiVector3& kCenter = NiVector3::ZERO,
                    const NiVector3& kAxis = NiVector3::UNIT_X);

    static NiCollisionVolume* CreateLoaded(NiObjectStream& kStream);

    void LoadVolume(NiObjectStream& kStream) override;
    void SaveVolume(NiObjectStream& kStream) const override;
    std::int32_t GetKind() const override { return CAPSULE_BV; }
    void TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform) override;
    NiCollisionVolume* CreateDefault() const override;
    NiCollisionVolume* Duplicate() const override;
    void CopyFrom(const NiCollisionVolume& kSource) override;
    // Equal core segments and radii.
    bool IsEqual(const NiCollisionVolume& kOther) const override;
    void AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const override;

    // origin = centre - (extent - radius) axis; direction = 2 (extent - radius) axis.
    void UpdateSegment();
    NiCapsuleShape GetShape() const { return {{m_kSegmentOrigin, m_kSegmentDirection}, m_fRadius}; }

    NiVector3 m_kCenter;
    NiVector3 m_kAxis;
    float m_fExtent;
    NiVector3 m_kSegmentOrigin;
    NiVector3 m_kSegmentDirection;
    float m_fRadius;
};

// A union of owned volumes, compared in order.
class NiUnionVolume : public NiCollisionVolume
{
public:
    NiUnionVolume();
    ~NiUnionVolume() override;

    static NiCollisionVolume* CreateLoaded(NiObjectStream& kStream);

    // The child count, then each child in the volume stream form (see the class comment for the bounds).
    void LoadVolume(NiObjectStream& kStream) override;
    void SaveVolume(NiObjectStream& kStream) const override;
    std::int32_t GetKind() const override { return UNION_BV; }
    std::int32_t GetHitChildIndex() const override { return m_iHitChild; }
    void TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform) override;
    NiCollisionVolume* CreateDefault() const override;
    NiCollisionVolume* Duplicate() const override;
    // Only from a union: replaces the children with copies of the source's.
    void CopyFrom(const NiCollisionVolume& kSource) override;
    bool IsEqual(const NiCollisionVolume& kOther) const override;
    void AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const override;

    // Takes ownership of pkChild (null is ignored).
    void AddChild(NiCollisionVolume* pkChild);
    void DeleteChildren();
    std::uint16_t GetChildCount() const { return m_kChildren.GetSize(); }
    NiCollisionVolume* GetChild(std::uint16_t usIndex) const { return m_kChildren.GetAt(usIndex); }
    // The union queries record the answering child on a union they only read.
    void SetHitChildIndex(std::int32_t iIndex) const { m_iHitChild = iIndex; }

private:
    NiTArray<NiCollisionVolume*> m_kChildren;
    mutable std::int32_t m_iHitChild;
};

// The points x with n . x >= c (unit normal n), built from a point on the plane and a normal. m_kPoint is kept
// for drawing only: it is neither transformed nor compared. Default: point ZERO, normal UNIT_Y.
class NiHalfSpaceVolume : public NiCollisionVolume
{
public:
    struct Plane
    {
        NiVector3 m_kNormal;
        float m_fConstant;
    };

    NiHalfSpaceVolume(const NiVector3& kPoint = NiVector3::ZERO, const NiVector3& kNormal = NiVector3::UNIT_Y);

    static NiCollisionVolume* CreateLoaded(NiObjectStream& kStream);

    // The plane as stored (not unitised), then the point.
    void LoadVolume(NiObjectStream& kStream) override;
    void SaveVolume(NiObjectStream& kStream) const override;
    std::int32_t GetKind() const override { return HALFSPACE_BV; }
    void TransformFrom(const NiCollisionVolume& kModel, const NiSpatialTransform& kTransform) override;
    NiCollisionVolume* CreateDefault() const override;
    NiCollisionVolume* Duplicate() const override;
    // The plane only; the point stays.
    void CopyFrom(const NiCollisionVolume& kSource) override;
    bool IsEqual(const NiCollisionVolume& kOther) const override;
    void AddVolumeDebugStrings(const char* pcLabel, NiTArray<char*>* pkLines) const override;

    // Stores the plane with a unit normal, the constant divided by the normal's former length.
    void SetPlane(const Plane& kPlane);
    const Plane& GetPlane() const { return m_kPlane; }

    Plane m_kPlane;
    NiVector3 m_kPoint;
};
