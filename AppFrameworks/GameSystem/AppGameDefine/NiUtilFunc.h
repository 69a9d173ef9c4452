// NiUtilFunc: searches over an engine scene-graph subtree, a culling frustum from a camera, small vector tests,
// a segment-against-sphere march and the 32-bit text hash.
//
// Every function is re-entrant and keeps no state; callers own everything passed in. Subtree searches visit a
// node's child slots in index order, skipping holes, and test kinds through the engine's type records. The
// vector functions that normalise use NiVector3::UnitizeFast, so they need the engine's math tables (between
// engine start-up and shut-down).
#pragma once

#include <cstdint>

#include "NiTArray.h"

class NiAVObject;
class NiCamera;
class NiFrustumPlaneSet;
class NiGeometry;
class NiLODNode;
class NiMaterial;
class NiVector3;

// The first geometry of the subtree, depth-first, or null.
NiGeometry* FindFirstGeometry(NiAVObject* pkObject);
// The first LOD node of the subtree, the object itself first, or null.
NiLODNode* FindFirstLODNode(NiAVObject* pkObject);
// Appends every geometry of the subtree to the array, depth-first in child order.
void CollectGeometries(NiTArray<NiAVObject*>& kGeometries, NiAVObject* pkObject);
// Makes the material active (with the default extra data) on every geometry of the subtree.
void SetActiveMaterialInTree(NiAVObject* pkObject, NiMaterial* pkMaterial);

// The camera's six world culling planes, all active, with the far distance replaced by fFar (90,000 when fFar is
// not positive). Without a camera the six planes are zero.
void MakeCameraFrustum(NiFrustumPlaneSet& kPlanes, const NiCamera* pkCamera, float fFar);

// acos of dot(a, b) clamped to [-1, 1], in radians.
float AngleBetweenUnitVectors(const NiVector3& kA, const NiVector3& kB);
// With d = dot(a, b): 1 when d < -x, 0 when d > x, else 2.
int ClassifyByCosine(const NiVector3& kA, const NiVector3& kB, float fX);
// The angle in [0, 2 pi) from the unit vector a to the direction d; b is the side vector that tells the two
// half-circles apart (mode 0: dot(b, d) >= 0 is the first half, mode 1: dot(b, d) < 0). Any other mode: 0.
float GetAngleFullCircle(int iMode, const NiVector3& kA, const NiVector3& kB, const NiVector3& kDir);
// 0 when the point projects onto the segment's line at or beyond its end b, else 2.
int IsPastSegmentEnd(const NiVector3& kPoint, const NiVector3& kStart, const NiVector3& kEnd);

// Result codes of SegmentSphereMarch.
enum
{
    SEGMENT_SPHERE_ALL_INSIDE = 0,   // every sample lay inside the sphere
    SEGMENT_SPHERE_BOTH_ENDS_IN = 1, // both ends inside: no march
    SEGMENT_SPHERE_MISS = 2,         // both ends outside and the line passes outside
    SEGMENT_SPHERE_ENTERS = 3,       // the start lies outside: kResult is one step before the start
    SEGMENT_SPHERE_LEAVES = 4        // the start lies inside: kResult is the last sample inside
};
// Marches from a to b in at most iStepLimit steps (at least one) and reports where the samples leave the
// sphere; kResult is written for codes 3 and 4 only.
int SegmentSphereMarch(const NiVector3& kA, const NiVector3& kB, const NiVector3& kCentre, float fRadius,
                       NiVector3& kResult, int iStepLimit);

// djb2 over the text's bytes taken as signed 8-bit values: h = 5381, h = h * 33 + c, wrapping at 32 bits.
std::uint32_t HashString(const char* pcText);
