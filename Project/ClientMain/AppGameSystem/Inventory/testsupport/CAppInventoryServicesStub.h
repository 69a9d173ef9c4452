// The neutral stubs of the inventory topics, for the doubles of tests that answer or record only some of them: the
// inventory's own neutral answers (CAppInventoryServicesNeutral.h), silent. A double derives from the topic stubs it
// looks at and overrides what it needs; CAppInventoryServicesStub derives from all of them and installs itself for
// every topic at once.
#pragma once

#include "CAppInventoryServicesNeutral.h"

using CAppInventoryNetServicesStub = CAppInventoryNetServicesNeutral;
using CAppInventoryMessageServicesStub = CAppInventoryMessageServicesNeutral;
using CAppInventoryDialogServicesStub = CAppInventoryDialogServicesNeutral;
using CAppInventoryWindowServicesStub = CAppInventoryWindowServicesNeutral;
using CAppInventoryCharacterServicesStub = CAppInventoryCharacterServicesNeutral;
using CAppInventoryFishingServicesStub = CAppInventoryFishingServicesNeutral;
using CAppInventoryWorldServicesStub = CAppInventoryWorldServicesNeutral;
using CAppInventoryExpiryServicesStub = CAppInventoryExpiryServicesNeutral;
using CAppInventoryQuickSlotServicesStub = CAppInventoryQuickSlotServicesNeutral;
using CAppInventoryEquipmentServicesStub = CAppInventoryEquipmentServicesNeutral;
using CAppInventoryBankServicesStub = CAppInventoryBankServicesNeutral;
using CAppInventoryTradeServicesStub = CAppInventoryTradeServicesNeutral;

// Every inventory topic in one double. Install puts it in place of each topic; Uninstall brings the stand-ins back.
class CAppInventoryServicesStub : public CAppInventoryNetServicesStub,
                                  public CAppInventoryMessageServicesStub,
                                  public CAppInventoryDialogServicesStub,
                                  public CAppInventoryWindowServicesStub,
                                  public CAppInventoryCharacterServicesStub,
                                  public CAppInventoryFishingServicesStub,
                                  public CAppInventoryWorldServicesStub,
                                  public CAppInventoryExpiryServicesStub,
                                  public CAppInventoryQuickSlotServicesStub,
                                  public CAppInventoryEquipmentServicesStub,
                                  public CAppInventoryBankServicesStub,
                                  public CAppInventoryTradeServicesStub
{
public:
    void Install()
    {
        CAppInventoryNetServices::Set(this);
        CAppInventoryMessageServices::Set(this);
        CAppInventoryDialogServices::Set(this);
        CAppInventoryWindowServices::Set(this);
        CAppInventoryCharacterServices::Set(this);
        CAppInventoryFishingServices::Set(this);
        CAppInventoryWorldServices::Set(this);
        CAppInventoryExpiryServices::Set(this);
        CAppInventoryQuickSlotServices::Set(this);
        CAppInventoryEquipmentServices::Set(this);
        CAppInventoryBankServices::Set(this);
        CAppInventoryTradeServices::Set(this);
    }
    static void Uninstall()
    {
        CAppInventoryNetServices::Set(nullptr);
        CAppInventoryMessageServices::Set(nullptr);
        CAppInventoryDialogServices::Set(nullptr);
        CAppInventoryWindowServices::Set(nullptr);
        CAppInventoryCharacterServices::Set(nullptr);
        CAppInventoryFishingServices::Set(nullptr);
        CAppInventoryWorldServices::Set(nullptr);
        CAppInventoryExpiryServices::Set(nullptr);
        CAppInventoryQuickSlotServices::Set(nullptr);
        CAppInventoryEquipmentServices::Set(nullptr);
        CAppInventoryBankServices::Set(nullptr);
        CAppInventoryTradeServices::Set(nullptr);
    }
};
