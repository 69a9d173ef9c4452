// CAppGroundObject: an item lying on the ground (drop or loot item). It is picked through the fixed 25-unit cube
// built when it is first placed. Main thread, or a loader thread under the global lock.
#pragma once

#include "CAppObjectBase.h"

class CAppGroundObject : public CAppObjectBase
{
    NiDeclareTypeRecord(CAppGroundObject, CAppObjectBase)

public:
    CAppGroundObject(AppObjectID uiObjectID, int32_t iTableType) : CAppObjectBase(uiObjectID, iTableType) {}

    // Places the object; the first placing also builds its pick cube on the scene node.
    int32_t SetupAt(const NiVector3& kPosition) override;
};
