// CreateBoundingVolumeWireframe: line geometry that shows a bounding volume's outline, for debug markers.
//
// A box becomes its twelve edges as separate line segments (24 vertices) in the given colour: every vertex
// carries the colour, and the mesh carries a vertex colour property that makes that colour its emissive,
// unlit colour, and a wireframe property switched on. The half extents are multiplied by fScale.
//
// The volume is read in world space. With a parent, the vertices are put into the parent's model space (the
// inverse of its present world transform) so that the mesh, once attached under that parent and updated, lies on
// the volume; a parent of world scale 0, which has no inverse, and a null parent leave the vertices as the
// volume gives them. The mesh is not attached: the caller does that.
//
// Result: the new mesh, or null for a null volume or a kind of volume that has no wireframe. Main thread.
#pragma once

#include "NiRefPtr.h"

class NiAVObject;
class NiCollisionVolume;
class NiColor;
class NiGeometry;

NiRefPtr<NiGeometry> CreateBoundingVolumeWireframe(const NiCollisionVolume* pkVolume, const NiColor& kColor,
                                                   float fScale, const NiAVObject* pkParent);
