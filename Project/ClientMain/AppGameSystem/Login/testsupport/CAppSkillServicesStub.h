// The neutral stubs of the skill topics (the stand-ins' own classes, CAppSkillServicesNeutral.h), for the doubles of
// tests and tools that answer or record only some of them: no avatar, no target, nothing sent, no quick-slot links, a
// land world that is not a dock or a port, no pet record. A double derives from the topic stubs it looks at and
// overrides what it needs; CAppSkillServicesStub derives from all of them and installs itself for every topic at once.
#pragma once

#include "CAppSkillServicesNeutral.h"

using CAppSkillAvatarServicesStub = CAppSkillAvatarServicesNeutral;
using CAppSkillRequestServicesStub = CAppSkillRequestServicesNeutral;
using CAppSkillNetServicesStub = CAppSkillNetServicesNeutral;
using CAppSkillEquipmentServicesStub = CAppSkillEquipmentServicesNeutral;
using CAppSkillQuickSlotServicesStub = CAppSkillQuickSlotServicesNeutral;
using CAppSkillWorldServicesStub = CAppSkillWorldServicesNeutral;
using CAppSkillCharacterServicesStub = CAppSkillCharacterServicesNeutral;
using CAppSkillShipServicesStub = CAppSkillShipServicesNeutral;
using CAppSkillCursorServicesStub = CAppSkillCursorServicesNeutral;
using CAppSkillPetServicesStub = CAppSkillPetServicesNeutral;
using CAppSkillPetViewServicesStub = CAppSkillPetViewServicesNeutral;

// Every skill topic in one double. Install puts it in place of each topic; Uninstall brings the stand-ins back.
class CAppSkillServicesStub : public CAppSkillAvatarServicesStub,
                              public CAppSkillRequestServicesStub,
                              public CAppSkillNetServicesStub,
                              public CAppSkillEquipmentServicesStub,
                              public CAppSkillQuickSlotServicesStub,
                              public CAppSkillWorldServicesStub,
                              public CAppSkillCharacterServicesStub,
                              public CAppSkillShipServicesStub,
                              public CAppSkillCursorServicesStub,
                              public CAppSkillPetServicesStub,
                              public CAppSkillPetViewServicesStub
{
public:
    void Install()
    {
        CAppSkillAvatarServices::Set(this);
        CAppSkillRequestServices::Set(this);
        CAppSkillNetServices::Set(this);
        CAppSkillEquipmentServices::Set(this);
        CAppSkillQuickSlotServices::Set(this);
        CAppSkillWorldServices::Set(this);
        CAppSkillCharacterServices::Set(this);
        CAppSkillShipServices::Set(this);
        CAppSkillCursorServices::Set(this);
        CAppSkillPetServices::Set(this);
        CAppSkillPetViewServices::Set(this);
    }
    static void Uninstall()
    {
        CAppSkillAvatarServices::Set(nullptr);
        CAppSkillRequestServices::Set(nullptr);
        CAppSkillNetServices::Set(nullptr);
        CAppSkillEquipmentServices::Set(nullptr);
        CAppSkillQuickSlotServices::Set(nullptr);
        CAppSkillWorldServices::Set(nullptr);
        CAppSkillCharacterServices::Set(nullptr);
        CAppSkillShipServices::Set(nullptr);
        CAppSkillCursorServices::Set(nullptr);
        CAppSkillPetServices::Set(nullptr);
        CAppSkillPetViewServices::Set(nullptr);
    }
};
