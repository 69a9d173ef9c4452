// The level trial's commands, posted by the NPC dialog and by the trial's windows and boxes:
// "CID_OPENTOWER_REQUEST" (ask for a place from combat level 15), "CID_OPENTOWER_RANKING" (a notice that the
// ranking is not offered), "CID_LEVELTRIAL_ACCEPT" (the entry confirmation), "CID_LEVELTRIAL_ENTER" (enter from
// level 15), "CID_LEVELTRIAL_REFUSE" (nothing), "CID_LEVELTRIAL_EXIT" (the exit confirmation),
// "CID_LEVELTRIAL_EXIT_RUN" and "CID_LEVELTRIAL_CLOSE_RANK" (leave and close the reservation) and
// "CID_LEVELTRIAL_EXIT_CANCEL" (forget the confirmation). Each works on CAppLevelTrialSystem, made on first use.
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

#define DECLARE_LEVEL_TRIAL_COMMAND(classname)                                                                         \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
    public:                                                                                                            \
        std::int32_t Execute() override;                                                                               \
    };

DECLARE_LEVEL_TRIAL_COMMAND(CmdRequestLevelTrial)
DECLARE_LEVEL_TRIAL_COMMAND(CmdRequestRankLevelTrial)
DECLARE_LEVEL_TRIAL_COMMAND(CmdLevelTrialSystemCloseRank)
DECLARE_LEVEL_TRIAL_COMMAND(CmdEnterLevelTrial)
DECLARE_LEVEL_TRIAL_COMMAND(CmdRefuseLevelTrial)
DECLARE_LEVEL_TRIAL_COMMAND(CmdSendEnterLevelTrial)
DECLARE_LEVEL_TRIAL_COMMAND(CmdExitLevelTrial)
DECLARE_LEVEL_TRIAL_COMMAND(CmdExitRunLevelTrial)
DECLARE_LEVEL_TRIAL_COMMAND(CmdExitCancelLevelTrial)
#undef DECLARE_LEVEL_TRIAL_COMMAND

// Registers the nine commands under their names with the command registry, once per registry (nothing without
// one).
void RegisterLevelTrialCommands();
