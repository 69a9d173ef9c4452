// The chat's commands: a typed line sent ("CID_CHATTINGMESSAGE", a line starting with "!" goes as a GM command),
// a GM command ("CID_CHEATMESSAGE"), the input mode chosen by word or button, a list row or whisper-list entry
// clicked, the log saved, the options saved, the window's size step, an emoticon inserted, and the clicks on name
// and item tags. Each calls one operation of CAppChattingSystem and returns 0. Main thread only.
//
// The chat window's other commands: whispering to a named player, the target or the chosen party member, the
// four side forms and the option form (through SocialCommandTarget), the tab change, an item link from an icon,
// the input method's conversion switch and the chat list following a new line.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"
#include "UIIconCommand.h"
#include "UIObjectHandle.h"

class CAppObjectBase;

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

// Takes the text with every "," turned into a blank and does nothing with it.
class CmdSendWhisperMsg : public CAppCommandBase
{
    AppDeclareCommand(CmdSendWhisperMsg, CAppCommandBase) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    const std::string& GetText() const { return m_kText; }

private:
    std::string m_kText;
};

// Whispers to the named player; an empty name whispers to the current target when it is a player (on land a
// player character, at sea a player's ship; elsewhere any target).
class CmdWhisperChatToTarget : public CmdChatTextBase
{
    AppDeclareCommand(CmdWhisperChatToTarget, CmdChatTextBase) std::int32_t Execute() override;
};

// The player a party-menu command acts on: the target when the context menu was opened on it and it is a player
// (see CmdWhisperChatToTarget), otherwise the member chosen in the party window; null when there is none.
CAppObjectBase* FindPartyMenuPlayer();

// Whispers to the target when the context menu was opened on it, otherwise to the member chosen in the party
// window.
class CmdPartyWhisperChat : public CAppCommandBase
{
    AppDeclareCommand(CmdPartyWhisperChat, CAppCommandBase) std::int32_t Execute() override;
};

// The four side forms' toggles: an argument of exactly 1 closes the form, anything else toggles it.
class CmdChatFormToggleBase : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override;

protected:
    std::int32_t ToggleForm(std::uint8_t ucForm) const;
    bool m_bClose = false;
};

class CmdToggleChatInputModeSelectForm : public CmdChatFormToggleBase
{
    AppDeclareCommand(CmdToggleChatInputModeSelectForm, CmdChatFormToggleBase) std::int32_t Execute() override;
};

class CmdToggleChatHelpForm : public CmdChatFormToggleBase
{
    AppDeclareCommand(CmdToggleChatHelpForm, CmdChatFormToggleBase) std::int32_t Execute() override;
};

class CmdToggleChatActionCmdForm : public CmdChatFormToggleBase
{
    AppDeclareCommand(CmdToggleChatActionCmdForm, CmdChatFormToggleBase) std::int32_t Execute() override;
};

class CmdToggleWhisperListForm : public CmdChatFormToggleBase
{
    AppDeclareCommand(CmdToggleWhisperListForm, CmdChatFormToggleBase) std::int32_t Execute() override;
};

class CmdChattingOption : public CAppCommandBase
{
    AppDeclareCommand(CmdChattingOption, CAppCommandBase) std::int32_t Execute() override;
};

// The chat window's tab buttons: the lists follow the tab themselves, so the command has nothing to do.
class CmdChatUITab : public CAppCommandBase
{
    AppDeclareCommand(CmdChatUITab, CAppCommandBase) std::int32_t Execute() override;
};

// An item link into the chat input from the icon the icon set hands over (SetIcon); a text argument is refused.
class CmdChatItemInfo : public UIIconCommand
{
    AppDeclareCommand(CmdChatItemInfo, UIIconCommand) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
};

// Flips the input method's native conversion on the focused control. The argument (a UI id or "UID_" name) is
// kept and not used.
class CmdChangeLanguage : public CAppCommandBase
{
    AppDeclareCommand(CmdChangeLanguage, CAppCommandBase) public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iUIID = 0;
};

// The chat list follows its data to the newest line. The chat system fills it with SetTarget and posts it.
class CmdListControlAlgn : public CAppCommandBase
{
    AppDeclareCommand(CmdListControlAlgn, CAppCommandBase) public :
        // Finds the UI object of the id; mode and extra value are kept only when it exists. False when not found.
        bool SetTarget(std::int32_t iUIID, std::int32_t iMode, std::int32_t iExtra);
    // The chat system's form of SetTarget: exactly three i32 (UI id, mode, extra value); other sizes are refused.
    bool SetRecord(const void* pvData, std::uint32_t uiSize) override;
    std::int32_t Execute() override;

private:
    // Cleared when the object is destroyed before the command runs.
    UIObjectHandle m_kTarget;
    std::int32_t m_iMode = 0;
    std::int32_t m_iExtra = 0;
};
