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

// Stands in for a command class that is not built yet: it keeps its command and class names (both static texts)
// and takes no argument. Running it does nothing but say so: the first run of each command name writes "command
// NAME is not built" to the debug log, later runs of that name write nothing.
class CmdNotBuilt : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdNotBuilt, CAppCommandBase)

public:
    CmdNotBuilt(const char* pcCommandName, const char* pcClassName)
        : m_pcCommandName(pcCommandName), m_pcClassName(pcClassName)
    {
    }
    CAppCommandBase* Clone() const override { return new CmdNotBuilt(m_pcCommandName, m_pcClassName); }
    std::int32_t Execute() override;
    const char* GetCommandName() const { return m_pcCommandName; }
    const char* GetClassName() const { return m_pcClassName; }

private:
    const char* m_pcCommandName;
    const char* m_pcClassName;
};
