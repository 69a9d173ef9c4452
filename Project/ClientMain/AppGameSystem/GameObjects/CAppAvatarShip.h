// CAppAvatarShip: the local player's ship at sea. Main thread only.
#pragma once

#include "CAppActorBase.h"

class CAppAvatarShip : public CAppActorBase
{
    NiDeclareTypeRecord(CAppAvatarShip, CAppActorBase)

public:
    explicit CAppAvatarShip(AppObjectID uiObjectID) : CAppActorBase(uiObjectID, obj_tbl_player) {}
};
