// CAppOceanMine and CAppOceanTorpedo: sea actors of object-table type 1 that only float on the water. Declared
// for the class tree; mines and torpedoes at sea are effects of the special weapons, and nothing creates these.
#pragma once

#include "CAppOceanActor.h"

class CAppOceanMine : public CAppOceanActor
{
    NiDeclareTypeRecord(CAppOceanMine, CAppOceanActor)

public:
    explicit CAppOceanMine(AppObjectID uiObjectID) : CAppOceanActor(uiObjectID, 1) {}
};

class CAppOceanTorpedo : public CAppOceanActor
{
    NiDeclareTypeRecord(CAppOceanTorpedo, CAppOceanActor)

public:
    explicit CAppOceanTorpedo(AppObjectID uiObjectID) : CAppOceanActor(uiObjectID, 1) {}
};
