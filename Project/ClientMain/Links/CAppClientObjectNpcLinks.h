// CAppClientObjectNpcLinks: the client's answers to what the actor factory, the map marker store, the avatar and the
// ship control ask of the systems that serve NPCs (CAppObjectNpcServices): the quest system's NPC marks. The
// guild-war NPC's set-up and the NPC dialog a click opens are not built yet: they answer through their named
// stand-ins (CAppUnansweredServices). Installed with the other object links at start-up (CAppClientObjectLinks).
// Main thread.
#pragma once

#include "CAppObjectNpcServices.h"

class CAppClientObjectNpcLinks : public CAppObjectNpcServices
{
public:
    // A merchant or guard that appears, and the map's NPC list, refresh the NPCs' quest marks.
    void RegisterMerchantNpc(uint32_t uiObjectID) override;
    void RegisterGuardNpc(uint32_t uiObjectID) override;
    void RefreshNpcMarks() override;
    // Not built yet.
    void SetupGuildWarNpc(CAppNPCActor* pkNpc) override;
    void OpenNpcDialog(uint32_t uiObjectID) override;
};
