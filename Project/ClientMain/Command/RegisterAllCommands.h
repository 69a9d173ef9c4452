// RegisterAllCommands: fills the command registry with the client's start-up command table (CommandTable.txt),
// one prototype per class under its name, so that the table's order gives the ids 0 to 601. Start-up calls it
// once, right after the command queue and the registry are created. Classes that are not built yet register a
// CmdNotBuilt placeholder in their place, keeping every id where the table puts it.
#pragma once

#include "CAppCommandBase.h"

#include <cstdint>

// Number of entries in the start-up command table.
std::uint32_t GetCommandTableSize();
void RegisterAllCommands();

// Stands in for a command class that is not built yet: it keeps its class name, takes no argument and does
// nothing.
class CmdNotBuilt : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdNotBuilt, CAppCommandBase)

public:
    explicit CmdNotBuilt(const char* pcClassName) : m_pcClassName(pcClassName) {}
    CAppCommandBase* Clone() const override { return new CmdNotBuilt(m_pcClassName); }
    std::int32_t Execute() override { return 0; }
    const char* GetClassName() const { return m_pcClassName; }

private:
    const char* m_pcClassName;
};
