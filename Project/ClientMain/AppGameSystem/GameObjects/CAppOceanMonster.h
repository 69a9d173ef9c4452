// CAppOceanMonster: a monster at sea that is not a ship, built like a land monster but never pooled.
#pragma once

#include "CAppMonsterActor.h"

class CAppOceanMonster : public CAppMonsterActor
{
    NiDeclareTypeRecord(CAppOceanMonster, CAppMonsterActor)

public:
    explicit CAppOceanMonster(AppObjectID uiObjectID) : CAppMonsterActor(uiObjectID) {}
};
