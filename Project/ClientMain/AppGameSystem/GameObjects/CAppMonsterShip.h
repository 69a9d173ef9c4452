// CAppMonsterShip: a monster ship at sea, built by the sea factory from its ship model.
#pragma once

#include "CAppShipBase.h"

class CAppMonsterShip : public CAppShipBase
{
    NiDeclareTypeRecord(CAppMonsterShip, CAppShipBase)

public:
    CAppMonsterShip(AppObjectID uiObjectID, int32_t iTableType) : CAppShipBase(uiObjectID, iTableType) {}
};
