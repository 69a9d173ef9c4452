// NiCollisionPairs: the routines in the cells of NiCollisionLibrary's pair tables, and the moving-box arithmetic
// the triangle box trees share with them.
//
// Every routine treats both volumes (world volumes) as moving with constant velocities over [0, fTime]. A test
// answers whether they overlap at the start or touch within the interval (touching counts). A find also writes
// the first contact time (0 when overlapping at the start), one contact point and, when asked, the two outward
// unit normals, normal A pointing from A towards B; a half-space's normal is -n. On false the outputs are
// unspecified unless a routine says otherwise. Volumes and triangles are only read, except that the union
// routines record which child answered (NiUnionVolume::GetHitChildIndex). No allocation, no state; main thread
// (the unions' hit index is the only thing written).
//
// Inputs that are not numbers or are infinite give false or a result; nothing faults. Game code reaches these
// through the dispatchers (NiVolumeTest, NiVolumeFind, NiVolumeTriTest, NiVolumeTriFind).
#pragma once

#include "NiCollisionShapes.h"

#include <cstdint>

class NiCollisionVolume;

namespace NiCollisionPairs
{
// Fills the library's four tables with the routines below (NiCollisionLibrary::Init calls it).
void InstallRoutines();

// Box against box.
bool BoxBoxTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiCollisionVolume* pkB,
                const NiVector3* pkVelocityB);
// The contact of the fifteen separating axes that close last: a face of A, a face of B or an edge of each. Boxes
// whose paths pass each other without touching (the six axes across the relative velocity) report none.
bool BoxBoxFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiCollisionVolume* pkB,
                const NiVector3* pkVelocityB, float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                NiVector3* pkNormalA, NiVector3* pkNormalB);
// Pulls a contact point at *pfContactTime onto box A, then onto box B, unless the incoming point lies within
// 0.01 of the region the box sweeps: a coordinate beyond 99% of a half extent goes onto that face.
void SnapContactIntoBoxes(float fTime, const NiOrientedBox& kA, const NiVector3& kVelocityA, const NiOrientedBox& kB,
                          const NiVector3& kVelocityB, const float* pfContactTime, NiVector3& kPoint);

// Box against sphere and capsule (the dispatchers swap sphere-box and capsule-box pairs into these).
bool BoxSphereTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                   const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
// Writes the time in every case: NO_CONTACT_TIME (3.4028235e38) when the volumes never meet.
bool BoxSphereFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                   const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                   NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);
bool BoxCapsuleTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                    const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
bool BoxCapsuleFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                    const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                    NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);

// Spheres and capsules.
bool SphereSphereTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                      const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
// Spheres overlapping at the start while moving apart write both normals even when none are asked for.
bool SphereSphereFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                      const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                      NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);
bool CapsuleSphereTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                       const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
bool CapsuleSphereFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                       const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                       NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);
bool CapsuleCapsuleTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                        const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
bool CapsuleCapsuleFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                        const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                        NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);

// Unions: the children in order; the first child (pair) that answers sets the hit index and gives the answer.
bool UnionVolumeTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                     const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
bool UnionUnionTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                    const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
bool UnionVolumeFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                     const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                     NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);
bool UnionUnionFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                    const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                    NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);

// Half-spaces (always volume A).
bool HalfSpaceSphereTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                         const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
bool HalfSpaceBoxTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                      const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
bool HalfSpaceCapsuleTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                          const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
bool HalfSpaceHalfSpaceTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                            const NiCollisionVolume* pkB, const NiVector3* pkVelocityB);
bool HalfSpaceSphereFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                         const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                         NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);
bool HalfSpaceBoxFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                      const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                      NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);
bool HalfSpaceCapsuleFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                          const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                          NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalB);
bool HalfSpaceHalfSpaceFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                            const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                            NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                            NiVector3* pkNormalB);

// A volume against a triangle moving with its own velocity.
bool SphereTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiVector3* pkVertex0,
                   const NiVector3* pkVertex1, const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity);
bool CapsuleTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiVector3* pkVertex0,
                    const NiVector3* pkVertex1, const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity);
bool BoxTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiVector3* pkVertex0,
                const NiVector3* pkVertex1, const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity);
bool UnionTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiVector3* pkVertex0,
                  const NiVector3* pkVertex1, const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity);
bool HalfSpaceTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                      const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                      const NiVector3* pkTriangleVelocity);
bool SphereTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiVector3* pkVertex0,
                   const NiVector3* pkVertex1, const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity,
                   float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                   NiVector3* pkNormalTriangle);
bool CapsuleTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiVector3* pkVertex0,
                    const NiVector3* pkVertex1, const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity,
                    float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                    NiVector3* pkNormalTriangle);
// The thirteen separating axes of a box and a triangle; the contact lies at the axis that closes last and the
// normals come from the triangle's plane (box: -unit(E0 x E1)).
bool BoxTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiVector3* pkVertex0,
                const NiVector3* pkVertex1, const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity,
                float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                NiVector3* pkNormalTriangle);
bool UnionTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiVector3* pkVertex0,
                  const NiVector3* pkVertex1, const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity,
                  float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                  NiVector3* pkNormalTriangle);
bool HalfSpaceTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                      const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                      const NiVector3* pkTriangleVelocity, float* pfContactTime, NiVector3* pkContactPoint,
                      bool bComputeNormals, NiVector3* pkNormalA, NiVector3* pkNormalTriangle);

// The moving box-box test on plain boxes: the fifteen separating axes at both ends of the interval, then the six
// axes across the relative velocity.
bool MovingBoxesMeet(float fTime, const NiOrientedBox& kA, const NiVector3& kVelocityA, const NiOrientedBox& kB,
                     const NiVector3& kVelocityB);

// The closing-time scan of the fifteen axes. False when an axis keeps the boxes apart over the whole interval.
// Otherwise the latest closing time (a later axis wins only when later by more than fTieTolerance), its axis (1 to
// 15, 0 when the boxes overlap at the start), its side (+1 or -1) and the contact point it gives: the middle of
// the centres for axis 0, the nearest corner, edge middle or face centre for a face axis, the closest point of
// the two edge lines (middle of A's edge for parallel edges) for an edge axis. No snapping.
struct BoxContactScan
{
    float m_fTime;
    std::int32_t m_iAxis;
    float m_fSide;
    NiVector3 m_kPoint;
    NiVector3 m_kAxisVector; // the unit or cross axis that closed last; zero for axis 0
};
bool ScanBoxContact(float fTime, const NiOrientedBox& kA, const NiVector3& kVelocityA, const NiOrientedBox& kB,
                    const NiVector3& kVelocityB, float fTieTolerance, BoxContactScan& kScan);
} // namespace NiCollisionPairs
