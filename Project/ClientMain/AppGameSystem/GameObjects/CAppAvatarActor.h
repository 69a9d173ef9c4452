// CAppAvatarActor: the local player's actor on land. Main thread only.
#pragma once

#include "CAppActorBase.h"

class CAppAvatarActor : public CAppActorBase
{
    NiDeclareTypeRecord(CAppAvatarActor, CAppActorBase)

public:
    explicit CAppAvatarActor(AppObjectID uiObjectID) : CAppActorBase(uiObjectID, obj_tbl_player) {}
};
