// The developer console's, the sound test's and the GM cheat windows' commands: the console's own edit box hands
// its line to the console ("CID_DEVCONSOL"), the sound test plays random sounds ("CID_TESTSOUND"), and the
// condition ("CID_CGM_...") and move ("CID_MGM_...") cheat windows' buttons and lists call one operation of
// their window each. Every Execute returns 0. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"
#include "CmdUISelChangeList.h"

// The commands that keep their argument text.
class CmdDevTextBase : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override
    {
        m_kText = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kText.c_str(); }

protected:
    std::string m_kText;
};

// The console's edit box posts it with its text; Execute hands the console the text of its own box, and only
// while the console is enabled and shown, so no other control's text reaches the console's grammar.
class CmdDevConsol : public CmdDevTextBase
{
    AppDeclareCommand(CmdDevConsol, CmdDevTextBase) std::int32_t Execute() override;
};

// "CID_SAVESKILLEFFECTDATA": writes every skill visual definition of the table back to its file (each with its
// dated backup).
class CmdSaveSkillEffectData : public CAppCommandBase
{
    AppDeclareCommand(CmdSaveSkillEffectData, CAppCommandBase) std::int32_t Execute() override;
};

// "CID_ANIMATIONCHANGE": the avatar replays its current action's animation: it is switched to action 0 again,
// past the transition rules (the refresh), which starts the state's animation anew.
class CmdAniMationChange : public CAppCommandBase
{
    AppDeclareCommand(CmdAniMationChange, CAppCommandBase) std::int32_t Execute() override;
};

// Plays the argument's number of random sounds at the avatar, one when it is no number.
class CmdTestSoundPlay : public CmdDevTextBase
{
    AppDeclareCommand(CmdTestSoundPlay, CmdDevTextBase) std::int32_t Execute() override;
};

class CmdCGMOpen : public CAppCommandBase
{
    AppDeclareCommand(CmdCGMOpen, CAppCommandBase) std::int32_t Execute() override;
};

class CmdCGMClose : public CAppCommandBase
{
    AppDeclareCommand(CmdCGMClose, CAppCommandBase) std::int32_t Execute() override;
};

class CmdCGMTargetDie : public CAppCommandBase
{
    AppDeclareCommand(CmdCGMTargetDie, CAppCommandBase) std::int32_t Execute() override;
};

// Its argument is an amount keyword ("speedup", "money" ...).
class CmdCGMButtonMsg : public CmdDevTextBase
{
    AppDeclareCommand(CmdCGMButtonMsg, CmdDevTextBase) std::int32_t Execute() override;
};

class CmdCGMCheatSelect : public CmdUISelChangeList
{
    AppDeclareCommand(CmdCGMCheatSelect, CmdUISelChangeList) std::int32_t Execute() override;
};

class CmdCGMCheatExecute : public CAppCommandBase
{
    AppDeclareCommand(CmdCGMCheatExecute, CAppCommandBase) std::int32_t Execute() override;
};

class CmdMGMOpen : public CAppCommandBase
{
    AppDeclareCommand(CmdMGMOpen, CAppCommandBase) std::int32_t Execute() override;
};

class CmdMGMClose : public CAppCommandBase
{
    AppDeclareCommand(CmdMGMClose, CAppCommandBase) std::int32_t Execute() override;
};

class CmdMGMCheatGoto : public CAppCommandBase
{
    AppDeclareCommand(CmdMGMCheatGoto, CAppCommandBase) std::int32_t Execute() override;
};

class CmdMGMCheatRecall : public CAppCommandBase
{
    AppDeclareCommand(CmdMGMCheatRecall, CAppCommandBase) std::int32_t Execute() override;
};

class CmdMGMGetPosition : public CAppCommandBase
{
    AppDeclareCommand(CmdMGMGetPosition, CAppCommandBase) std::int32_t Execute() override;
};

class CmdMGMSavePosition : public CAppCommandBase
{
    AppDeclareCommand(CmdMGMSavePosition, CAppCommandBase) std::int32_t Execute() override;
};

class CmdMGMSelectIndex : public CmdUISelChangeList
{
    AppDeclareCommand(CmdMGMSelectIndex, CmdUISelChangeList) std::int32_t Execute() override;
};

class CmdMGMCheatMoveCall : public CAppCommandBase
{
    AppDeclareCommand(CmdMGMCheatMoveCall, CAppCommandBase) std::int32_t Execute() override;
};

// The GM call window's commands: the sheet selections, the class and type re-lists, the level searches, the text
// searches (their argument names the edit box whose text is searched) and the calls (their argument names the
// list control whose selected row is called).
class CmdSelectLandSection : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSelectLandSection, CmdUISelChangeList) std::int32_t Execute() override;
};

class CmdClassItemSearch : public CAppCommandBase
{
    AppDeclareCommand(CmdClassItemSearch, CAppCommandBase) std::int32_t Execute() override;
};

class CmdSelectSeaSection : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSelectSeaSection, CmdUISelChangeList) std::int32_t Execute() override;
};

class CmdSeaClassItemSearch : public CAppCommandBase
{
    AppDeclareCommand(CmdSeaClassItemSearch, CAppCommandBase) std::int32_t Execute() override;
};

class CmdSelectCharSection : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSelectCharSection, CmdUISelChangeList) std::int32_t Execute() override;
};

class CmdCharTypeSearch : public CAppCommandBase
{
    AppDeclareCommand(CmdCharTypeSearch, CAppCommandBase) std::int32_t Execute() override;
};

class CmdSearchCharByLevel : public CAppCommandBase
{
    AppDeclareCommand(CmdSearchCharByLevel, CAppCommandBase) std::int32_t Execute() override;
};

class CmdSearchItemByLevel : public CAppCommandBase
{
    AppDeclareCommand(CmdSearchItemByLevel, CAppCommandBase) std::int32_t Execute() override;
};

class CmdSearchItemByName : public CmdDevTextBase
{
    AppDeclareCommand(CmdSearchItemByName, CmdDevTextBase) std::int32_t Execute() override;
};

class CmdSearchItemByCode : public CmdDevTextBase
{
    AppDeclareCommand(CmdSearchItemByCode, CmdDevTextBase) std::int32_t Execute() override;
};

class CmdSearchCharByName : public CmdDevTextBase
{
    AppDeclareCommand(CmdSearchCharByName, CmdDevTextBase) std::int32_t Execute() override;
};

class CmdSearchCharByCode : public CmdDevTextBase
{
    AppDeclareCommand(CmdSearchCharByCode, CmdDevTextBase) std::int32_t Execute() override;
};

class CmdCallItem : public CmdDevTextBase
{
    AppDeclareCommand(CmdCallItem, CmdDevTextBase) std::int32_t Execute() override;
};

class CmdCallChar : public CmdDevTextBase
{
    AppDeclareCommand(CmdCallChar, CmdDevTextBase) std::int32_t Execute() override;
};

// The developer actor panel's commands: the object-table type as a number (0-9; anything else changes nothing)
// and the chosen record of the actor list.
class CmdSelectObjectTable : public CmdDevTextBase
{
    AppDeclareCommand(CmdSelectObjectTable, CmdDevTextBase) std::int32_t Execute() override;
};

class CmdSelectActorIndex : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSelectActorIndex, CmdUISelChangeList) std::int32_t Execute() override;
};
