// CmdSendCheatMsg ("CID_CHEATMESSAGE"): a server command line from the developer console or a demo script. Its
// argument loses every '!' and has every ',' turned into a blank; Execute sends the result as the chat family's
// cheat text (9, 30), which the server answers with its own line. A text of 512 characters or more is not sent.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

class CmdSendCheatMsg : public CAppCommandBase
{
    AppDeclareCommand(CmdSendCheatMsg, CAppCommandBase)

        public : static constexpr const char* NAME = "CID_CHEATMESSAGE";
    bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    const std::string& GetText() const { return m_kText; }

private:
    std::string m_kText;
};

// Registers "CID_CHEATMESSAGE" with the command registry, once per registry (nothing without one).
void RegisterCheatCommand();
