// CAppAvatarShip: the local player's ship at sea. Main thread only.
#pragma once

#include "CAppUserShip.h"

class CAppAvatarShip : public CAppUserShip
{
    NiDeclareTypeRecord(CAppAvatarShip, CAppUserShip)

public:
    explicit CAppAvatarShip(AppObjectID uiObjectID) : CAppUserShip(uiObjectID) {}
};
