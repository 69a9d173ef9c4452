// CAppMonsterActor: a monster on land, pooled for reuse by CAppActorPool. Main thread, or a loader thread under the
// global lock.
#pragma once

#include "CAppCallbackActor.h"

class CAppMonsterActor : public CAppCallbackActor
{
    NiDeclareTypeRecord(CAppMonsterActor, CAppCallbackActor)

public:
    explicit CAppMonsterActor(AppObjectID uiObjectID) : CAppCallbackActor(uiObjectID, obj_tbl_monster) {}
};
