// CAppGroundObject: an item lying on the ground (drop or loot item). Main thread, or a loader thread under the
// global lock.
#pragma once

#include "CAppObjectBase.h"

class CAppGroundObject : public CAppObjectBase
{
    NiDeclareTypeRecord(CAppGroundObject, CAppObjectBase)

public:
    CAppGroundObject(AppObjectID uiObjectID, int32_t iTableType) : CAppObjectBase(uiObjectID, iTableType) {}
};
