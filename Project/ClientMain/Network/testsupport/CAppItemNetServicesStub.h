// The neutral stubs of the item-family topics (the stand-ins' own classes, CAppItemNetServicesNeutral.h), for the
// doubles of tests and fuzz targets that answer or record only some of them: no inventory item, no pet, no panel
// target, no buff row, every service answer taken and every part recorded, and nothing shown, played or kept. A
// double derives from the topic stubs it looks at and overrides what it needs; CAppItemNetServicesStub derives from
// all of them and installs itself for every topic at once.
#pragma once

#include "CAppItemNetServicesNeutral.h"

using CAppItemNetMessageServicesStub = CAppItemNetMessageServicesNeutral;
using CAppItemNetBuffServicesStub = CAppItemNetBuffServicesNeutral;
using CAppItemNetWorldServicesStub = CAppItemNetWorldServicesNeutral;
using CAppItemNetCharacterServicesStub = CAppItemNetCharacterServicesNeutral;
using CAppItemNetShipServicesStub = CAppItemNetShipServicesNeutral;
using CAppItemNetSkillWindowServicesStub = CAppItemNetSkillWindowServicesNeutral;
using CAppItemNetPetServicesStub = CAppItemNetPetServicesNeutral;
using CAppItemNetPanelServicesStub = CAppItemNetPanelServicesNeutral;
using CAppItemNetInventoryServicesStub = CAppItemNetInventoryServicesNeutral;
using CAppItemNetWindowServicesStub = CAppItemNetWindowServicesNeutral;

class CAppItemNetServicesStub : public CAppItemNetMessageServicesStub,
                                public CAppItemNetBuffServicesStub,
                                public CAppItemNetWorldServicesStub,
                                public CAppItemNetCharacterServicesStub,
                                public CAppItemNetShipServicesStub,
                                public CAppItemNetSkillWindowServicesStub,
                                public CAppItemNetPetServicesStub,
                                public CAppItemNetPanelServicesStub,
                                public CAppItemNetInventoryServicesStub,
                                public CAppItemNetWindowServicesStub
{
public:
    void Install()
    {
        CAppItemNetMessageServices::Set(this);
        CAppItemNetBuffServices::Set(this);
        CAppItemNetWorldServices::Set(this);
        CAppItemNetCharacterServices::Set(this);
        CAppItemNetShipServices::Set(this);
        CAppItemNetSkillWindowServices::Set(this);
        CAppItemNetPetServices::Set(this);
        CAppItemNetPanelServices::Set(this);
        CAppItemNetInventoryServices::Set(this);
        CAppItemNetWindowServices::Set(this);
    }
    static void Uninstall()
    {
        CAppItemNetMessageServices::Set(nullptr);
        CAppItemNetBuffServices::Set(nullptr);
        CAppItemNetWorldServices::Set(nullptr);
        CAppItemNetCharacterServices::Set(nullptr);
        CAppItemNetShipServices::Set(nullptr);
        CAppItemNetSkillWindowServices::Set(nullptr);
        CAppItemNetPetServices::Set(nullptr);
        CAppItemNetPanelServices::Set(nullptr);
        CAppItemNetInventoryServices::Set(nullptr);
        CAppItemNetWindowServices::Set(nullptr);
    }
};
