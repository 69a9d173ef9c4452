/*
 * Connects the chat window's commands to the chat system, the social command target, the input
 * method and the chat list. Most commands keep their argument in SetArgument and use it in
 * Execute, where the systems are looked up afresh; when one is missing the command does nothing
 * and still returns 0. The whisper commands differ in how they find a name and then meet in
 * WhisperTo, which sets the addressee and switches the input mode.
 */
#include "CmdChat.h"

#include <cstdlib>
#include <cstring>

#include "CAppChattingSystem.h"
#include "CAppIconData.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppScreenSettings.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUIManager.h"
#include "CAppUserActor.h"
#include "CAppUserShip.h"
#include "SocialCommandTarget.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UIIDRegistry.h"
#include "UIIcon.h"
#include "UIImeManager.h"
#include "UIListControl.h"

namespace
{
// May be null, so callers test it before use.
CAppChattingSystem* Chat()
{
    return CAppChattingSystem::GetInstancePointer();
}
} // namespace

bool CmdChatNumberBase::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // Text with no leading number reads as 0, and "12abc" as 12. A refused null leaves the earlier
    // value, which is -1 before the first argument.
    m_iValue = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdSendChattingMsg::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SendInputText(m_kText.c_str());
    return 0;
}

std::int32_t CmdSendCheatMsg::Execute()
{
    // Every "!" removed, every "," a blank.
    std::string kCommand;
    // A "!" is dropped wherever it stands, not only at the start: "!item,5,2" becomes "item 5 2".
    for (char c : m_kText)
        if (c != '!')
            kCommand.push_back(c == ',' ? ' ' : c);
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SendCheatText(kCommand.c_str());
    return 0;
}

std::int32_t CmdChangeChatInputMode::Execute()
{
    // The button form of this command differs only in passing false as the second argument.
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SetInputMode(m_iValue, true);
    return 0;
}

std::int32_t CmdChangeChatInputModeBtn::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SetInputMode(m_iValue, false);
    return 0;
}

std::int32_t CmdSelectChatListItem::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->OnListItemClicked(m_iValue);
    return 0;
}

std::int32_t CmdSelectWhisperList::Execute()
{
    // The sign is tested before the cast, since -1 would turn into 4294967295. As -1 is also the
    // starting value, a command run without an argument selects nothing.
    if (CAppChattingSystem* pkChat = Chat(); pkChat && m_iValue >= 0)
        pkChat->SelectWhisperListEntry(static_cast<std::uint32_t>(m_iValue));
    return 0;
}

std::int32_t CmdSaveChattingList::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SaveChatLog();
    return 0;
}

std::int32_t CmdUpdateChatOption::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->SaveChatOption();
    return 0;
}

std::int32_t CmdChattingResize::Execute()
{
    const CAppScreenSettings* pkScreen = CAppScreenSettings::GetInstance();
    // With no screen settings to ask, the height passed on is 768.
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->StepPage(pkScreen ? static_cast<std::int32_t>(pkScreen->m_uiScreenHeight) : 768);
    return 0;
}

std::int32_t CmdChatUseEmoticon::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->InsertEmoticon(m_iValue);
    return 0;
}

std::int32_t CmdChatItemInfoToolTipShow::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->ShowItemLinkInfo(m_kText.c_str());
    return 0;
}

std::int32_t CmdChatNameInfoToolTipShow::Execute()
{
    if (CAppChattingSystem* pkChat = Chat())
        pkChat->OnNameLinkClicked(m_kText.c_str());
    return 0;
}

bool CmdSendWhisperMsg::SetArgument(const char* pcArgument)
{
    // Null becomes an empty text, and commas are replaced in place, so "Hello,you" is kept as
    // "Hello you".
    m_kText = pcArgument ? pcArgument : "";
    for (char& c : m_kText)
        if (c == ',')
            c = ' ';
    return true;
}

std::int32_t CmdSendWhisperMsg::Execute()
{
    // The whisper goes through the chat input in whisper mode; this command only keeps the text.
    return 0;
}

namespace
{
// The current target when it may be whispered to: on land a player character, at sea a player's ship, elsewhere
// any target.
CAppObjectBase* WhisperableTarget()
{
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    if (!pkTarget)
        return nullptr;
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    // Without a stage manager the world counts as none. Neither type test below applies then, and
    // any target is accepted.
    const std::int32_t iWorld = pkStages ? pkStages->GetWorldType() : eWorldNone;
    if (iWorld == eWorldLand && !NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkTarget))
        return nullptr;
    if (iWorld == eWorldSea && !NiIsKindOf(CAppUserShip::ms_kTypeRecord, pkTarget))
        return nullptr;
    return pkTarget;
}

void WhisperTo(const std::string& kName)
{
    if (CAppChattingSystem* pkChat = Chat())
    {
        // The addressee is set before the mode changes, so the input already has its name when it
        // enters whisper mode.
        pkChat->SetWhisperTarget(kName.c_str());
        pkChat->SetInputMode(CAppChattingSystem::WHISPER, true);
    }
}
} // namespace

std::int32_t CmdWhisperChatToTarget::Execute()
{
    // A given name wins over the target and is used as it stands, without checking that such a
    // player is around.
    if (!m_kText.empty())
    {
        WhisperTo(m_kText);
        return 0;
    }
    if (const CAppObjectBase* pkTarget = WhisperableTarget())
        WhisperTo(pkTarget->GetName());
    return 0;
}

CAppObjectBase* FindPartyMenuPlayer()
{
    SocialCommandTarget* pkSocial = SocialCommandTarget::Get();
    // Once the menu was opened on the target, the answer rests on the target alone: an unsuitable
    // one gives null, and the member chosen in the party window is not tried instead.
    if (pkSocial && pkSocial->IsContextMenuOnTarget())
        return WhisperableTarget();
    const CAppPartySystem* pkParty = CAppPartySystem::GetInstancePointer();
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    if (!pkParty || !pkRegistry)
        return nullptr;
    // The party system holds the chosen member as an id, so the registry has to supply the object
    // whose name the whisper needs.
    return pkRegistry->GetObject(static_cast<AppObjectID>(pkParty->GetSelectedMember()));
}

std::int32_t CmdPartyWhisperChat::Execute()
{
    if (const CAppObjectBase* pkPlayer = FindPartyMenuPlayer())
        WhisperTo(pkPlayer->GetName());
    return 0;
}

bool CmdChatFormToggleBase::SetArgument(const char* pcArgument)
{
    // Set anew on each call, so a 1 from an earlier argument does not linger. Null, "0" and "2"
    // all leave the command toggling.
    m_bClose = pcArgument && std::atoi(pcArgument) == 1;
    return true;
}

// The form travels as a plain byte, which lets the header do without SocialCommandTarget; the cast
// back to its enum happens here.
std::int32_t CmdChatFormToggleBase::ToggleForm(std::uint8_t ucForm) const
{
    if (SocialCommandTarget* pkSocial = SocialCommandTarget::Get())
        pkSocial->ToggleChatForm(static_cast<SocialCommandTarget::ChatForm>(ucForm), m_bClose);
    return 0;
}

std::int32_t CmdToggleChatInputModeSelectForm::Execute()
{
    return ToggleForm(static_cast<std::uint8_t>(SocialCommandTarget::ChatForm::eModeSelect));
}

std::int32_t CmdToggleChatHelpForm::Execute()
{
    return ToggleForm(static_cast<std::uint8_t>(SocialCommandTarget::ChatForm::eHelp));
}

std::int32_t CmdToggleChatActionCmdForm::Execute()
{
    return ToggleForm(static_cast<std::uint8_t>(SocialCommandTarget::ChatForm::eActionCommands));
}

std::int32_t CmdToggleWhisperListForm::Execute()
{
    return ToggleForm(static_cast<std::uint8_t>(SocialCommandTarget::ChatForm::eWhisperList));
}

std::int32_t CmdChattingOption::Execute()
{
    if (SocialCommandTarget* pkSocial = SocialCommandTarget::Get())
        pkSocial->ToggleChatOptionWindow();
    return 0;
}

std::int32_t CmdChatUITab::Execute()
{
    return 0;
}

bool CmdChatItemInfo::SetArgument(const char*)
{
    // The icon comes through SetIcon; a text is never an icon.
    return false;
}

std::int32_t CmdChatItemInfo::Execute()
{
    const UIIcon* pkIcon = GetIcon();
    // Both the chat system and a handed-over icon are needed; with either missing no link is
    // inserted.
    if (CAppChattingSystem* pkChat = Chat(); pkChat && pkIcon)
        pkChat->InsertItemLink(pkIcon->GetIconInfo());
    return 0;
}

bool CmdChangeLanguage::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // The first four characters decide: a text starting with "UID_" is looked up in the id
    // registry, anything else is read as a number.
    m_iUIID = std::strncmp(pcArgument, "UID_", 4) == 0 ? UIIDRegistry::GetInstance()->GetID(pcArgument)
                                                       : std::atoi(pcArgument);
    return true;
}

std::int32_t CmdChangeLanguage::Execute()
{
    UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
    UIImeManager* pkIme = UIImeManager::GetInstancePointer();
    if (!pkFocus || !pkIme)
        return 0;
    // The focused control keeps the keyboard and takes the input method.
    UIObjectBase* pkFocused = pkFocus->GetFocus();
    // A focused control that is no edit box casts to null, so the input method is then left
    // without an edit box.
    pkIme->SetEditBox(NiCastTo<UIEditBox>(pkFocused));
    pkFocus->SetFocus(pkFocused);
    // The state is read only after the edit box has been handed over, and its opposite is then
    // set: native on becomes off, and off becomes on.
    const bool bNative = pkIme->IsConversionMode(1);
    pkIme->SetConversionMode(1, 0, !bNative);
    return 0;
}

bool CmdListControlAlgn::SetTarget(std::int32_t iUIID, std::int32_t iMode, std::int32_t iExtra)
{
    CAppUIManager* pkManager = CAppUIManager::GetInstancePointer();
    UIObjectBase* pkTarget = pkManager ? pkManager->FindObjectByID(iUIID) : nullptr;
    // The handle is assigned before the check on purpose of the rule that a failed lookup clears
    // it: Execute then cannot scroll the list of an earlier call, although the old mode is still
    // stored.
    m_kTarget = pkTarget;
    if (!pkTarget)
        return false;
    m_iMode = iMode;
    m_iExtra = iExtra;
    return true;
}

bool CmdListControlAlgn::SetRecord(const void* pvData, std::uint32_t uiSize)
{
    std::int32_t aiValues[3] = {};
    if (!pvData || uiSize != sizeof aiValues)
        return false;
    // Copied rather than read through a cast pointer, because a void pointer promises no alignment
    // for 32-bit values. The size test above guarantees that exactly 12 bytes are there to read.
    std::memcpy(aiValues, pvData, sizeof aiValues);
    return SetTarget(aiValues[0], aiValues[1], aiValues[2]);
}

// Only mode 1 scrolls. Any other mode, a target destroyed since SetTarget, or an object that is no
// list control leaves the list pointer null, and the command ends without effect.
std::int32_t CmdListControlAlgn::Execute()
{
    // The list shows the newest records of its data; a list without data has nothing to follow.
    UIListControl* pkList = m_iMode == 1 ? NiCastTo<UIListControl>(m_kTarget.Get()) : nullptr;
    if (pkList && pkList->GetDataLink())
        pkList->ScrollToEnd();
    return 0;
}
