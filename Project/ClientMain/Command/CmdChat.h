// The chat's commands: a typed line sent ("CID_CHATTINGMESSAGE", a line starting with "!" goes as a GM command),
// a GM command ("CID_CHEATMESSAGE"), the input mode chosen by word or button, a list row or whisper-list entry
// clicked, the log saved, the options saved, the window's size step, an emoticon inserted, and the clicks on name
// and item tags. Each calls one operation of CAppChattingSystem and returns 0. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

// The commands that take their argument text as it stands.
class CmdChatTextBase : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override
    {
        m_kText = pcArgument ? pcArgument : "";
        return true;
    }

protected:
    std::string m_kText;
};

// The commands that take one whole number; a null text is refused.
class CmdChatNumberBase : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override;

protected:
    std::int32_t m_iValue = -1;
};

class CmdSendChattingMsg : public CmdChatTextBase
{
    AppDeclareCommand(CmdSendChattingMsg, CmdChatTextBase) std::int32_t Execute() override;
};

class CmdSendCheatMsg : public CmdChatTextBase
{
    AppDeclareCommand(CmdSendCheatMsg, CmdChatTextBase) std::int32_t Execute() override;
};

class CmdChangeChatInputMode : public CmdChatNumberBase
{
    AppDeclareCommand(CmdChangeChatInputMode, CmdChatNumberBase) std::int32_t Execute() override;
};

class CmdChangeChatInputModeBtn : public CmdChatNumberBase
{
    AppDeclareCommand(CmdChangeChatInputModeBtn, CmdChatNumberBase) std::int32_t Execute() override;
};

class CmdSelectChatListItem : public CmdChatNumberBase
{
    AppDeclareCommand(CmdSelectChatListItem, CmdChatNumberBase) std::int32_t Execute() override;
};

class CmdSelectWhisperList : public CmdChatNumberBase
{
    AppDeclareCommand(CmdSelectWhisperList, CmdChatNumberBase) std::int32_t Execute() override;
};

class CmdSaveChattingList : public CAppCommandBase
{
    AppDeclareCommand(CmdSaveChattingList, CAppCommandBase) std::int32_t Execute() override;
};

class CmdUpdateChatOption : public CAppCommandBase
{
    AppDeclareCommand(CmdUpdateChatOption, CAppCommandBase) std::int32_t Execute() override;
};

class CmdChattingResize : public CAppCommandBase
{
    AppDeclareCommand(CmdChattingResize, CAppCommandBase) std::int32_t Execute() override;
};

class CmdChatUseEmoticon : public CmdChatNumberBase
{
    AppDeclareCommand(CmdChatUseEmoticon, CmdChatNumberBase) std::int32_t Execute() override;
};

class CmdChatItemInfoToolTipShow : public CmdChatTextBase
{
    AppDeclareCommand(CmdChatItemInfoToolTipShow, CmdChatTextBase) std::int32_t Execute() override;
};

class CmdChatNameInfoToolTipShow : public CmdChatTextBase
{
    AppDeclareCommand(CmdChatNameInfoToolTipShow, CmdChatTextBase) std::int32_t Execute() override;
};
