// The developer stages' panel commands:
// - "CID_DEVSETCURLINKITEMTYPE" (kind 0-7), "CID_DEVSELCURLINKITEM" (list selection), "CID_DEVLINKCURSELECTITEM";
//   "CID_DEVSETCURPARTSITEMTYPE" (kind 0-3), "CID_DEVSELCURPARTSITEM", "CID_DEVEQUIPCURSELECTITEM": the item-link
//   and parts panel. A kind outside its range leaves the panel as it is.
// - "CID_DEVRECVSKILLACTSUCCESS" (list selection): the skill test panel's skill.
// - "CID_DEVNPCBATCHSAVE": asks for a file name and saves the NPC batch; cancel writes nothing.
// - "CID_DEVEFFECT_PLAYANDSTOP": in the tool state (state id 3), play and pause of its animation dialog.
// - "CID_TEXTKEYTIMECHANGE" (a decimal step): in the tool state, not while it plays, the selected text key moves
//   by the step and its new time becomes the state's key time.
// - "CID_DEVSHOWSERIAL", "CID_DEVHIDESERIAL": nothing.
// - "CID_SELECTCURMAP" (list selection): the map of that row of "DID_MAPLISTDATA": in an ocean stage the stage
//   changes to the town stage's state 3 on that map ("CID_CHANGESTAGE" posted); elsewhere the server's move line
//   "move NAME PD_START_00 1" (every "map_" removed) goes out as a cheat line; then "UID_DEV_FORM_MAPLIST" hides.
// The panels are reached through DevCommandTarget. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "CmdUISelChangeList.h"

class CmdDevItemKindCommand : public CAppCommandBase
{
public:
    // A number; the argument call is false for a text that is none (the kind is kept).
    bool SetArgument(const char* pcArgument) override;
    std::int32_t GetKind() const { return m_iKind; }

protected:
    std::int32_t m_iKind = -1;
};

class CmdDevSetCurLinkItemType : public CmdDevItemKindCommand
{
    AppDeclareCommand(CmdDevSetCurLinkItemType, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdDevSetCurPartsItemType : public CmdDevItemKindCommand
{
    AppDeclareCommand(CmdDevSetCurPartsItemType, CAppCommandBase)

        public : std::int32_t Execute() override;
};

#define DECLARE_DEV_LIST_COMMAND(classname)                                                                            \
    class classname : public CmdUISelChangeList                                                                        \
    {                                                                                                                  \
        AppDeclareCommand(classname, CmdUISelChangeList)                                                               \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

DECLARE_DEV_LIST_COMMAND(CmdDevSelCurLinkItem)
DECLARE_DEV_LIST_COMMAND(CmdDevSelCurPartsItem)
DECLARE_DEV_LIST_COMMAND(CmdDevRecvSkillActSuccess)
DECLARE_DEV_LIST_COMMAND(CmdSelectCurMap)

#undef DECLARE_DEV_LIST_COMMAND

#define DECLARE_DEV_COMMAND(classname)                                                                                 \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

DECLARE_DEV_COMMAND(CmdDevLinkCurSelectitem)
DECLARE_DEV_COMMAND(CmdDevEquipCurSelectitem)
DECLARE_DEV_COMMAND(CmdDevShowSerial)
DECLARE_DEV_COMMAND(CmdDevHideSerial)
DECLARE_DEV_COMMAND(CmdDevNPCBatchSave)
DECLARE_DEV_COMMAND(CmdAniPlayAndStop)

#undef DECLARE_DEV_COMMAND

class CmdTextKeyTimeChange : public CAppCommandBase
{
    AppDeclareCommand(CmdTextKeyTimeChange, CAppCommandBase)

        public :
        // A decimal step; false for a text that is none (the step is kept).
        bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    float GetStep() const { return m_fStep; }

private:
    float m_fStep = 0.0f;
};
