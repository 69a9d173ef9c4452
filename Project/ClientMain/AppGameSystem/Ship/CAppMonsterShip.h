// CAppMonsterShip: a monster ship at sea, built by the sea factory from its ship model. Its table row gives its
// sizes and turn rate; its heading and forward direction are the movement agent's. A stun stops it at once.
#pragma once

#include "CAppShipBase.h"

class CAppMonsterShip : public CAppShipBase
{
    NiDeclareTypeRecord(CAppMonsterShip, CAppShipBase)

public:
    CAppMonsterShip(AppObjectID uiObjectID, int32_t iTableType) : CAppShipBase(uiObjectID, iTableType) {}

    // A stunned monster ship stops (speed 0) but keeps its destination heading.
    void SetStunned(bool bStunned) override
    {
        CAppShipBase::SetStunned(bStunned);
        if (bStunned)
            StopMotion();
    }
    // The name shows in colour 4 of the name-colour table.
    int32_t GetNameColorIndex() const override { return 4; }
    float GetShipHeading() const override { return GetMoveAgent() ? GetHeading() : CAppShipBase::GetShipHeading(); }
};
