// CAppClientObjectNpcLinks: the client's answers to what the actor factory, the map marker store, the avatar and the
// ship control ask of the systems that serve NPCs (CAppObjectNpcServices): the quest system's NPC marks and the NPC
// portrait dialog that the avatar's or the ship control's act on an NPC opens (CmdShowPortrait). The guild-war NPC's
// set-up is not built yet: it answers through its named stand-in (CAppUnansweredServices). Installed with the other
// object links at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectNpcServices.h"

class CAppClientObjectNpcLinks : public CAppObjectNpcServices
{
public:
    // A merchant or guard that appears, and the map's NPC list, refresh the NPCs' quest marks.
    void RegisterMerchantNpc(uint32_t uiObjectID) override;
    void RegisterGuardNpc(uint32_t uiObjectID) override;
    void RefreshNpcMarks() override;
    void OpenNpcDialog(uint32_t uiObjectID) override;
    // Not built yet.
    void SetupGuildWarNpc(CAppNPCActor* pkNpc) override;
};
