// CAppNPCShip: a npc ship at sea, built by the sea factory from its ship model.
#pragma once

#include "CAppShipBase.h"

class CAppNPCShip : public CAppShipBase
{
    NiDeclareTypeRecord(CAppNPCShip, CAppShipBase)

public:
    CAppNPCShip(AppObjectID uiObjectID, int32_t iTableType) : CAppShipBase(uiObjectID, iTableType) {}
};
