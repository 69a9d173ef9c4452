// The tutorial system's commands. "CID_READTUTORIAL" (CmdReadTutorial: the oldest new help document is read),
// "CID_SELECTTUTORIALTREE" (CmdSelectTutorialTree: a visible row of the help tree, an integer argument) and
// "CID_SENDCLEARALLTUTORIAL" (CmdSendClearAllTutorial: the server is told to clear both sets) come with the
// client's start-up command table; "CID_SHOWNEXTTUTORIAL", "CID_SHOWPREVTUTORIAL", "CID_CLOSETUTORIAL" and
// "CID_TOGGLETUTORIALVIEW" page, close and toggle the tutorial view and are registered by the tutorial system
// when it is made (RegisterTutorialViewCommands). Each reaches the system through CAppTutorialSystem::GetInstance.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

#define TUTORIAL_PLAIN_COMMAND(NAME)                                                                                   \
    class NAME : public CAppCommandBase                                                                                \
    {                                                                                                                  \
        AppDeclareCommand(NAME, CAppCommandBase)                                                                       \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

TUTORIAL_PLAIN_COMMAND(CmdReadTutorial)
TUTORIAL_PLAIN_COMMAND(CmdSendClearAllTutorial)
TUTORIAL_PLAIN_COMMAND(CmdShowNextTutorial)
TUTORIAL_PLAIN_COMMAND(CmdShowPrevTutorial)
TUTORIAL_PLAIN_COMMAND(CmdCloseTutorial)
TUTORIAL_PLAIN_COMMAND(CmdToggleTutorialView)

#undef TUTORIAL_PLAIN_COMMAND

class CmdSelectTutorialTree : public CAppCommandBase
{
    AppDeclareCommand(CmdSelectTutorialTree, CAppCommandBase)

        public :
        // A decimal row; false (row -1 kept) for a missing or non-numeric text.
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t GetRow() const { return m_iRow; }

private:
    std::int32_t m_iRow = -1;
};

// Registers the four tutorial view commands with the command manager when one exists.
void RegisterTutorialViewCommands();
