// CAppInventoryServices: the inventory reaches the rest of the client through one small pure interface per topic, each
// owned by this library and answered in the client by one link object (Links/CAppClientInventory<Topic>Links):
// CAppInventoryNetServices (the item, ground and link requests it sends), CAppInventoryMessageServices (the player's
// messages, the event sounds and the string table's texts), CAppInventoryDialogServices (the amount dialog and the
// message boxes), CAppInventoryWindowServices (the list controls of its windows, the shift key and the looting option),
// CAppInventoryCharacterServices (the character's sex, class and levels and its summoned pet),
// CAppInventoryFishingServices (fishing), CAppInventoryWorldServices (the world the character is in),
// CAppInventoryExpiryServices (the cash-item expiry notices), CAppInventoryQuickSlotServices (the quick-slot bar's
// links to its items), CAppInventoryEquipmentServices (the parts worn by an actor, a preview ship and the dock window's
// ships), CAppInventoryBankServices (the bank that takes bag items), CAppInventoryTradeServices (the NPC shop's sale
// basket, the player trade and the personal market, which take bag items).
//
// Each topic is installed on its own (Set) and answered by its stand-in while nothing is installed (the library's
// tests, a tool), which says so once in the debug log; the client's start-up check asks GetMissingInventoryServices
// which topics are empty. Main thread only.
#pragma once

#include "CAppInventoryBankServices.h"
#include "CAppInventoryCharacterServices.h"
#include "CAppInventoryDialogServices.h"
#include "CAppInventoryEquipmentServices.h"
#include "CAppInventoryExpiryServices.h"
#include "CAppInventoryFishingServices.h"
#include "CAppInventoryMessageServices.h"
#include "CAppInventoryNetServices.h"
#include "CAppInventoryQuickSlotServices.h"
#include "CAppInventoryTradeServices.h"
#include "CAppInventoryWindowServices.h"
#include "CAppInventoryWorldServices.h"

#include <string>
#include <vector>

// The names of the inventory topic interfaces nothing answers (the client's start-up check).
std::vector<std::string> GetMissingInventoryServices();
