// CAppUserShip: another player's ship. CAppAvatarShip (the local player's) derives from it.
#pragma once

#include "CAppShipBase.h"

class CAppUserShip : public CAppShipBase
{
    NiDeclareTypeRecord(CAppUserShip, CAppShipBase)

public:
    explicit CAppUserShip(AppObjectID uiObjectID) : CAppShipBase(uiObjectID, obj_tbl_player) {}
};
