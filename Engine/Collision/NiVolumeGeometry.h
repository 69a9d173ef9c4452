// NiCreateVolumeGeometry and its builders: drawable wireframe geometry of collision volumes.
//
// The node returned by NiCreateVolumeGeometry holds the volume's triangle geometry (a union's children directly,
// nested unions as child nodes, half-spaces inside unions left out), a wireframe property, a vertex colour
// property that ignores vertex colours and lights only by emission, and a material whose emissive colour is the
// given colour: drawn unlit in that colour. Its collision data (mode NOTEST, propagation PROPAGATE_NEVER) keep
// the drawing out of collision queries. Spheres and capsules are drawn 5% larger than the volume times the
// scale, boxes at the scale. The caller attaches the node and owns it through the reference count; nothing is
// cached here. Each builder returns a new shape from fresh arrays (positions and a triangle list only). Main
// thread.
#pragma once

#include "NiRefPtr.h"

#include <cstdint>

class NiAVObject;
class NiCollisionVolume;
class NiColor;
class NiHalfSpaceVolume;
class NiNode;
class NiTriShape;
class NiUnionVolume;
class NiVector3;
struct NiOrientedBox;

// Null for a null volume and for a kind without a drawing (3, or outside 0..5). The reference object's world
// bound radius sizes a half-space's marker (radius 1 without a reference).
NiRefPtr<NiNode> NiCreateVolumeGeometry(const NiCollisionVolume* pkVolume, const NiColor* pkColor, float fScale,
                                        const NiAVObject* pkReference);

// 8 corners (signs of a0, a1, a2: +--, ++-, -+-, --- then the same with a2 +), 12 triangles.
NiRefPtr<NiTriShape> NiCreateBoxGeometry(const NiOrientedBox& kBox, float fScale);
// A once-subdivided icosahedron: 72 vertices, 80 triangles.
NiRefPtr<NiTriShape> NiCreateSphereGeometry(const NiVector3& kCenter, float fRadius, float fScale);
// Rings of 16 around both ends with cap tips: 66 vertices, 128 triangles; a zero segment is drawn as a sphere.
NiRefPtr<NiTriShape> NiCreateCapsuleGeometry(const NiVector3& kOrigin, const NiVector3& kDirection, float fRadius,
                                             float fScale);
// A square in the plane around the volume's point with two thin fins along the normal: 12 vertices, 6 triangles.
NiRefPtr<NiTriShape> NiCreateHalfSpaceGeometry(const NiHalfSpaceVolume& kHalfSpace, float fScale,
                                               const NiAVObject* pkReference);
// Attaches the drawings of the union's children to the node; returns the union's child count.
std::uint16_t NiAddUnionGeometry(const NiUnionVolume& kUnion, NiNode* pkNode, float fScale);
