// The quest commands of the NPC dialog's quest panel, the quest-get form, the reward form and the joint quest
// notices. Each forwards to the quest system (CAppQuestSystem, made on first use):
//
// "CID_SENDNPCQUEST" quest position (65535: nothing), "CID_SENDQUESTGIVEUP" slot, "CID_SENDREQUESTNPCDIALOG" NPC
// second id, object id, slot (nothing while one holds its none value), "CID_SHOWQUESTGETFORM" and
// "CID_SELECT_COMPELETEQUEST" a list row (ignored when negative), "CID_CLOSEQUESTGETFORM", "CID_OKQUEST",
// "CID_REFUSEQUEST", "CID_SENDQUESTREWARD", "CID_SHOWREWARDFORM" slot (-1: nothing), "CID_HIDEREWARDFORM",
// "CID_SENDJOINT" value (16777215: nothing; its low byte is sent), "CID_SENDJOINTASKREPLY" answer flag and quest
// position, "CID_SENDPARTYJOINT" value (no number: 0).
//
// The NPC dialog's quest panel: "CID_SHOWQUESTLIST" shows it with the NPC's quests, "CID_HIDEQUESTLIST" hides it
// (and the reward forms). The player's quest window (QuestCommandTarget): "CID_QUEST_PCUISHOWDATA" a tree row's
// details, "CID_SHOWQUESTGIVEUPMESSAGEBOX" the give-up question, "CID_PCUIJOINTBTN" the joint request,
// "CID_QUEST_SHIFTANDLBUTTONDOWN" quest row and flag (the goal record toggled only when the flag is "true"),
// "CID_QUEST_SHOWMINIVEWBTN" the selected row's goal record and "CID_QUEST_AUTOMOVEBTN" the walk to its goal (-1
// without the quest tree), "CID_QUESTINDEX_LEVELSEARCH", "CID_QUESTINDEX_ALLSEARCH", "CID_QUESTINDEX_PCUISHOWDATA"
// a row of the index, "CID_QUESTLIST_UITAB".
//
// Arguments are comma-separated numbers; SetArgument sets the none values first and answers false, keeping them,
// when the text is missing or a required token holds no number. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

// Commands without an argument.
#define QUEST_PLAIN_COMMAND(NAME)                                                                                      \
    class NAME : public CAppCommandBase                                                                                \
    {                                                                                                                  \
        AppDeclareCommand(NAME, CAppCommandBase)                                                                       \
                                                                                                                       \
            public : std::int32_t Execute() override;                                                                  \
    };

QUEST_PLAIN_COMMAND(CmdCloseQuestGetForm)
QUEST_PLAIN_COMMAND(CmdOKQuest)
QUEST_PLAIN_COMMAND(CmdRefuseQuest)
QUEST_PLAIN_COMMAND(CmdSendReward)
QUEST_PLAIN_COMMAND(CmdHideRewardForm)
QUEST_PLAIN_COMMAND(CmdShowQuestList)
QUEST_PLAIN_COMMAND(CmdHideQuestList)
QUEST_PLAIN_COMMAND(CmdShowQuestGiveupMsgbox)
QUEST_PLAIN_COMMAND(CmdPushJointBtn)
QUEST_PLAIN_COMMAND(CmdQuestShowMiniviewBtn)
QUEST_PLAIN_COMMAND(CmdQuestLevelSearch)
QUEST_PLAIN_COMMAND(CmdQuestAllSearch)
QUEST_PLAIN_COMMAND(CmdQuestListUITab)
QUEST_PLAIN_COMMAND(CmdQuestAutoMove)

#undef QUEST_PLAIN_COMMAND

// A command whose argument is a list of numbers, kept as given.
class CmdQuestNumbers : public CAppCommandBase
{
public:
    const char* GetArgument() const override { return m_kArgument.c_str(); }

protected:
    // Reads iCount comma-separated numbers; false when the text is missing or one of them holds no number.
    bool ReadNumbers(const char* pcArgument, std::int64_t* piValues, std::int32_t iCount);
    std::string m_kArgument;
};

class CmdSendQuestByNPC : public CmdQuestNumbers
{
    AppDeclareCommand(CmdSendQuestByNPC, CmdQuestNumbers)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::uint16_t m_usQuest = 0xFFFF;
};

class CmdSendQuestGiveup : public CmdQuestNumbers
{
    AppDeclareCommand(CmdSendQuestGiveup, CmdQuestNumbers)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::uint16_t m_usSlot = 0xFFFF;
};

class CmdSendRequestNPCDialog : public CmdQuestNumbers
{
    AppDeclareCommand(CmdSendRequestNPCDialog, CmdQuestNumbers)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t m_iSecondID = -1;
    std::int32_t m_iObjectID = -1;
    std::uint16_t m_usSlot = 0xFFFF;
};

// The list selection's row: the number the text holds, -1 without one.
class CmdQuestListRow : public CmdQuestNumbers
{
public:
    bool SetArgument(const char* pcArgument) override;
    std::int32_t m_iRow = -1;
};

class CmdShowQuestGetForm : public CmdQuestListRow
{
    AppDeclareCommand(CmdShowQuestGetForm, CmdQuestListRow)

        public : std::int32_t Execute() override;
};

class CmdSelectCompeleteQuest : public CmdQuestListRow
{
    AppDeclareCommand(CmdSelectCompeleteQuest, CmdQuestListRow)

        public : std::int32_t Execute() override;
};

class CmdShowSelectPCUIData : public CmdQuestListRow
{
    AppDeclareCommand(CmdShowSelectPCUIData, CmdQuestListRow)

        public : std::int32_t Execute() override;
};

class CmdQuestIndexShowData : public CmdQuestListRow
{
    AppDeclareCommand(CmdQuestIndexShowData, CmdQuestListRow)

        public : std::int32_t Execute() override;
};

class CmdShiftAndLButtonDown : public CmdQuestNumbers
{
    AppDeclareCommand(CmdShiftAndLButtonDown, CmdQuestNumbers)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t m_iQuest = -1;
    bool m_bFlag = false;
};

class CmdShowRewardForm : public CmdQuestNumbers
{
    AppDeclareCommand(CmdShowRewardForm, CmdQuestNumbers)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t m_iSlot = -1;
};

class CmdSendJoint : public CmdQuestNumbers
{
    AppDeclareCommand(CmdSendJoint, CmdQuestNumbers)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t m_iValue = 16777215;
};

class CmdSendJointAskReply : public CmdQuestNumbers
{
    AppDeclareCommand(CmdSendJointAskReply, CmdQuestNumbers)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    bool m_bAnswer = false;
    std::uint16_t m_usQuest = 0xFFFF;
};

class CmdSendPartyQuest : public CmdQuestNumbers
{
    AppDeclareCommand(CmdSendPartyQuest, CmdQuestNumbers)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::uint8_t m_ucValue = 0;
};
