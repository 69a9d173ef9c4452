// CAppClientObjectLootLinks: the client's answers to what the world objects, the input and the sea control ask of
// the looting system (CAppObjectLootServices), from CAppLootingSystem. The actors' looting-ownership effect is not
// built yet: its removal answers through its named stand-in (CAppUnansweredServices). Installed with the other
// object links at start-up (CAppClientObjectLinks). Main thread.
#pragma once

#include "CAppObjectLootServices.h"

class CAppClientObjectLootLinks : public CAppObjectLootServices
{
public:
    bool IsLootableByMe(CAppObjectBase* pkObject) override;
    bool IsLootSource(uint32_t uiObjectID) override;
    void CloseLooting() override;
    void OpenLootWindow(CAppObjectBase* pkObject) override;
    void StartLootTimer() override;
    // A death gives the corpse the drops announced for it while it lived.
    void OnObjectDied(CAppObjectBase* pkObject) override;
    // The avatar reached a corpse to loot: its window opens, taking everything when asked.
    void OpenLoot(CAppObjectBase* pkObject, bool bAll) override;
    // Not built yet: nothing shows the ownership effect, so nothing goes.
    void RemoveLootOwnershipEffect(CAppObjectBase* pkActor) override;
};
