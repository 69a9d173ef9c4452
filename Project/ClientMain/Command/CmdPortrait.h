// The NPC portrait dialog's commands: its stages, closing it, its quest rows and the two port dialogs.
//
// CmdPortraitChangeState ("CID_PORTRAIT_CHANGESTATE", a stage id; a null text is refused): the dialog moves to
// that stage of the NPC's script. CmdPortraitExitState ("CID_PORTRAIT_EXIT"): the dialog closes.
// CmdUpdatePortraitQuestList ("CID_UPDATE_PORTRAITQUESTLIST"): the dialog's quest rows are shown again.
// CmdShowPortCrewPortrait ("CID_SHOWPORTCREWPORTRAIT") and CmdShowPortRepairPortrait ("CID_SHOWPORTREPAIRPORTRAIT"):
// the port's crew and ship repair dialogs (QuestCommandTarget).
// CmdShowPortrait (not in the start-up table; made and run at once when the player acts on an NPC, with the NPC's
// object id): the NPC's dialog opens (CAppPortraitSystem::OpenByObjectID), unless the fusion extension window is
// busy, the object is gone or the dialog already talks to it.
//
// The portrait system is used when it exists (it is never made here). Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

class CmdPortraitChangeState : public CAppCommandBase
{
    AppDeclareCommand(CmdPortraitChangeState, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t GetStage() const { return m_iStage; }

private:
    std::int32_t m_iStage = 0;
};

#define PORTRAIT_COMMAND(NAME)                                                                                         \
    class NAME : public CAppCommandBase                                                                                \
    {                                                                                                                  \
        AppDeclareCommand(NAME, CAppCommandBase)                                                                       \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

PORTRAIT_COMMAND(CmdPortraitExitState)
PORTRAIT_COMMAND(CmdUpdatePortraitQuestList)
PORTRAIT_COMMAND(CmdShowPortCrewPortrait)
PORTRAIT_COMMAND(CmdShowPortRepairPortrait)

#undef PORTRAIT_COMMAND

class CmdShowPortrait : public CAppCommandBase
{
    AppDeclareCommand(CmdShowPortrait, CAppCommandBase)

        public : CmdShowPortrait() = default;
    explicit CmdShowPortrait(std::uint32_t uiObjectID) : m_uiObjectID(uiObjectID) {}
    std::int32_t Execute() override;
    std::uint32_t GetObjectID() const { return m_uiObjectID; }

private:
    std::uint32_t m_uiObjectID = 0;
};
