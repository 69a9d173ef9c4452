// CAppPetActor: a pet on land, pooled for reuse by CAppActorPool. Main thread, or a loader thread under the
// global lock.
#pragma once

#include "CAppCallbackActor.h"

class CAppPetActor : public CAppCallbackActor
{
    NiDeclareTypeRecord(CAppPetActor, CAppCallbackActor)

public:
    explicit CAppPetActor(AppObjectID uiObjectID) : CAppCallbackActor(uiObjectID, obj_tbl_pet) {}
};
