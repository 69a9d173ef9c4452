// NiLODData: the abstract level-of-detail chooser of an NiLODNode.
//
// At cull time the node asks its data for the child index to show for the culling camera; after the node's
// world transform changes the data recomputes its world-space values. Main thread.
#pragma once

#include "NiObject.h"

class NiCamera;
class NiLODNode;

class NiLODData : public NiObject
{
    NiDeclareTypeRecord(NiLODData, NiObject)

public:
    // The child index to show for the camera, -1 for none.
    virtual int GetLODLevel(const NiCamera* pkCamera, NiLODNode* pkNode) = 0;
    // Recomputes the world-space values after the node's world transform changed.
    virtual void UpdateWorldData(NiLODNode* pkNode) = 0;
    // A new data object with the same settings.
    virtual NiLODData* Duplicate() const = 0;
    // Maps a level to a child index (not used by the nodes themselves).
    virtual int MapLevel(int iLevel) const = 0;
};
