// CAppClientItemNetLinks: installs the client's item links, one per topic of the item families' services
// (CAppClientItemNet<Topic>Links answering CAppItemNet<Topic>Services), together with the looting system's sender,
// the crew and ship window hooks, the inventory and quest links and the game messages of the chat and level trial
// families (CAppChatGameServices). It answers what the character status window asks itself (its messages, level-up
// effect and stat requests). Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppCharacterStatusWindow.h"
#include "CAppClientItemNetBuffLinks.h"
#include "CAppClientItemNetCharacterLinks.h"
#include "CAppClientItemNetInventoryLinks.h"
#include "CAppClientItemNetMessageLinks.h"
#include "CAppClientItemNetPanelLinks.h"
#include "CAppClientItemNetPetLinks.h"
#include "CAppClientItemNetShipLinks.h"
#include "CAppClientItemNetSkillWindowLinks.h"
#include "CAppClientItemNetWindowLinks.h"
#include "CAppClientItemNetWorldLinks.h"
#include "CAppItemNetServices.h"

struct CAppServerItemRecord;

class CAppClientItemNetLinks : public CAppStatusWindowServices
{
public:
    static void Install();
    static void Uninstall();
    // The seal and fusion options of an obtained item's wire record (family 7, subtype 80) into the inventory's
    // record; nothing for a record too short to hold them.
    static void CopyItemOptions(const CAppNetItem& kItem, CAppServerItemRecord& kRecord);
    // What the character status window asks.
    void ShowGameMessage(const char* pcKey, const char* pcArg) override;
    bool IsShowExpOn() override;
    void OnLevelChanged(std::int32_t iKind, const char* pcEffectFile) override;
    bool SendStatReset() override;
    bool SendStatPoint(std::uint8_t ucStat) override;
    std::int32_t GetWorldType() override;
};
