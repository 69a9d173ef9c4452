// CAppObjectLootServices: what the world objects, the input and the sea control ask of the looting system: which
// objects the local player may loot and which are being looted, a corpse's drops on its death, the loot window and
// its take-all timer, and the looting-ownership effect of an actor. Every operation is pure: the client answers them
// with its loot link (CAppClientObjectLootLinks), installed at start-up with the other object links; its start-up
// check names the topic when it is missing. While nothing is installed (the libraries' own tests, a tool)
// CAppObjectLootServicesAbsent answers: nothing lootable, nothing looted. Main thread.
#pragma once

#include <cstdint>

class CAppObjectBase;

class CAppObjectLootServices
{
public:
    virtual ~CAppObjectLootServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppObjectLootServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppObjectLootServices* pkServices);
    static bool IsInstalled();

    // Whether the local player may loot the object, and whether the object is being looted now.
    virtual bool IsLootableByMe(CAppObjectBase* pkObject) = 0;
    virtual bool IsLootSource(uint32_t uiObjectID) = 0;
    virtual void CloseLooting() = 0;
    // At sea a loot is the looting system's window for the object and its request timer.
    virtual void OpenLootWindow(CAppObjectBase* pkObject) = 0;
    virtual void StartLootTimer() = 0;
    // A death gives the corpse the drops announced for it while it lived.
    virtual void OnObjectDied(CAppObjectBase* pkObject) = 0;
    // Opens an object's loot (taking everything when asked).
    virtual void OpenLoot(CAppObjectBase* pkObject, bool bAll) = 0;
    // The actor's looting-ownership effect goes (its last owned drop was removed).
    virtual void RemoveLootOwnershipEffect(CAppObjectBase* pkActor) = 0;
};

// The stand-in while nothing is installed: nothing lootable or looted, no window. Tests derive their loot
// answers from it.
class CAppObjectLootServicesAbsent : public CAppObjectLootServices
{
public:
    bool IsLootableByMe(CAppObjectBase* /*pkObject*/) override { return false; }
    bool IsLootSource(uint32_t /*uiObjectID*/) override { return false; }
    void CloseLooting() override {}
    void OpenLootWindow(CAppObjectBase* /*pkObject*/) override {}
    void StartLootTimer() override {}
    void OnObjectDied(CAppObjectBase* /*pkObject*/) override {}
    void OpenLoot(CAppObjectBase* /*pkObject*/, bool /*bAll*/) override {}
    void RemoveLootOwnershipEffect(CAppObjectBase* /*pkActor*/) override {}
};
