// CAppItemNetServices: the parameter, item, ground item, item use and item link families reach the game systems
// through one small pure interface per topic, each owned by this library and answered in the client by one link
// object (Links/CAppClientItemNet<Topic>Links): CAppItemNetMessageServices (game messages, chat lines, event sounds),
// CAppItemNetBuffServices (buffs and skill states), CAppItemNetWorldServices (what world objects keep and show),
// CAppItemNetCharacterServices (the character status window, the avatar, the tutorials), CAppItemNetShipServices (the
// ship status window and the sea), CAppItemNetSkillWindowServices (the skill window), CAppItemNetPetServices (the pet
// system), CAppItemNetPanelServices (the target info panel), CAppItemNetInventoryServices (the inventory) and
// CAppItemNetWindowServices (the service windows, the random box, the looting system, the job change).
//
// Each topic is installed on its own (Set) and answered by its stand-in while nothing is installed (a library's own
// test, a tool), which says so once in the debug log; the client's start-up check asks GetMissingItemNetServices
// which topics are empty. Tests derive their doubles from the network test support's neutral stubs
// (CAppItemNetServicesStub.h). Main thread: handlers run inside the network manager's update.
#pragma once

#include "CAppItemNetBuffServices.h"
#include "CAppItemNetCharacterServices.h"
#include "CAppItemNetInventoryServices.h"
#include "CAppItemNetMessageServices.h"
#include "CAppItemNetPanelServices.h"
#include "CAppItemNetPetServices.h"
#include "CAppItemNetShipServices.h"
#include "CAppItemNetSkillWindowServices.h"
#include "CAppItemNetTypes.h"
#include "CAppItemNetWindowServices.h"
#include "CAppItemNetWorldServices.h"

#include <cstdint>
#include <string>
#include <vector>

// The names of the item-family topic interfaces nothing answers (the client's start-up check).
std::vector<std::string> GetMissingItemNetServices();

// A name of a UTF-16 field (by default the 54-byte name field of 27 units) as multi-byte text, read within the
// field (an unterminated field ends before its last unit), apostrophes restored.
std::string ReadWireName(const char* pcField, std::uint32_t uiUnits = 27);
