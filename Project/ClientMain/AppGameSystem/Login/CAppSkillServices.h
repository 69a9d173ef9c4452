// CAppSkillServices: the skill lists, the skill-use checker and the skill windows reach the rest of the client
// through one small pure interface per topic, each owned by this library and answered in the client by one link
// object (Links/CAppClientSkill<Topic>Links): CAppSkillAvatarServices (the avatar and its target),
// CAppSkillRequestServices (the action request gate), CAppSkillNetServices (the skill messages sent),
// CAppSkillEquipmentServices (weapons and ammunition), CAppSkillQuickSlotServices (the quick-slot bar),
// CAppSkillWorldServices (the world, the stage, the clock and the messages), CAppSkillCharacterServices (the
// character's figures), CAppSkillShipServices (the avatar's ship), CAppSkillCursorServices (the area and mouse
// cursors), CAppSkillPetServices (the summoned pet's skills) and CAppSkillPetViewServices (the skill view's pet part
// and its boxes).
//
// Each topic is installed on its own (Set) and answered by its stand-in while nothing is installed (the library's
// tests, a tool), which says so once in the debug log; the client's start-up check asks GetMissingSkillServices
// which topics are empty. Main thread only.
#pragma once

#include "CAppSkillAvatarServices.h"
#include "CAppSkillCharacterServices.h"
#include "CAppSkillCursorServices.h"
#include "CAppSkillEquipmentServices.h"
#include "CAppSkillNetServices.h"
#include "CAppSkillPetServices.h"
#include "CAppSkillPetViewServices.h"
#include "CAppSkillQuickSlotServices.h"
#include "CAppSkillRequestServices.h"
#include "CAppSkillShipServices.h"
#include "CAppSkillWorldServices.h"

#include <string>
#include <vector>

// The names of the skill topic interfaces nothing answers (the client's start-up check).
std::vector<std::string> GetMissingSkillServices();
