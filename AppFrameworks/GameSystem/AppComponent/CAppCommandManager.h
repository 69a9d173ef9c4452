// CAppCommandManager: the command registry. Start-up registers one prototype of every command class under its
// "CID_" name; the name's index in the registry's name table is the command id. Commands are then created by
// name or id as fresh clones of the prototypes. Ids belong to the running process only: files and layouts hold
// names.
//
// The registry owns its prototypes for the whole run and deletes them when destroyed. A name registered again
// is bound to its new id; the older prototype stays under its old id. Past 65535 ids a registration is refused
// (-1, the prototype deleted, a log line). Main thread only; no locks.
#pragma once

#include "AppSingletonBase.h"
#include "CAppNameIndexTable.h"

#include <cstdint>
#include <vector>

class CAppCommandBase;

class CAppCommandManager : public AppSingletonBase<CAppCommandManager>
{
public:
    ~CAppCommandManager() override;

    // Creates the instance when there is none; answers it.
    static CAppCommandManager* Create();
    static CAppCommandManager* GetInstance() { return ms_pkInstance; }

    // Takes ownership of the prototype; answers its id, -1 when refused (the prototype is then deleted).
    std::int32_t Register(const char* pcName, CAppCommandBase* pkPrototype);
    // -1 when the name is not registered (exact case).
    std::int32_t GetCommandID(const char* pcName) const;
    // Null at or past the last id.
    const char* GetCommandName(std::int32_t iID) const;
    // A new command from the prototype of that id; null for an id that is not registered.
    CAppCommandBase* CreateCommandByID(std::int32_t iID) const;
    // A new command from the prototype of that name; null when the name is not registered.
    CAppCommandBase* CreateCommand(const char* pcName) const;
    // Number of prototypes held (ids handed out).
    std::uint32_t GetPrototypeCount() const { return static_cast<std::uint32_t>(m_kPrototypes.size()); }
    const CAppNameIndexTable& GetNameTable() const { return m_kNames; }

private:
    CAppCommandManager();

    std::vector<CAppCommandBase*> m_kPrototypes;
    CAppNameIndexTable m_kNames;
};

// Registers the prototype and gives it its id; every registration goes through here.
void RegisterCommand(const char* pcName, CAppCommandBase* pkPrototype);
