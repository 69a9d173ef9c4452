// The speaker input box of the chat: made hidden when the layouts are bound, shown by the speaker item.
#include "CAppChattingSystem.h"

#include <string>

#include "CAppCommandManager.h"
#include "CAppStringTable.h"
#include "NiRefString.h"
#include "UIButton.h"
#include "UIEditBox.h"
#include "UIEditMessageBox.h"
#include "UIFocusManager.h"
#include "UIMessageBoxManager.h"

namespace
{
// Message boxes of the speaker item: OK and cancel, in the middle of the screen, not modal.
constexpr std::int32_t BOX_OK_CANCEL = 1;
constexpr std::int32_t BOX_CENTRED = 1;

std::int32_t CommandID(const char* pcName)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    return pkCommands ? pkCommands->GetCommandID(pcName) : -1;
}
} // namespace

UIEditMessageBox* CAppChattingSystem::MakeSpeakerInput()
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcQuestion = pkStrings ? pkStrings->GetString(SPEAKER_QUESTION_KEY) : SPEAKER_QUESTION_KEY;
    UIEditMessageBox* pkBox =
        pkBoxes ? pkBoxes->ShowEditMessageBox(pcQuestion ? pcQuestion : "", BOX_OK_CANCEL, BOX_CENTRED, false)
                : nullptr;
    m_pkSpeakerBox = pkBox;
    m_iSpeakerBox = pkBox ? pkBox->GetID() : -1;
    if (!pkBox)
        return nullptr;
    // Opening gave the edit box the focus; the box waits hidden for the speaker item.
    HideSpeakerInput(false);
    return pkBox;
}

bool CAppChattingSystem::BindSpeakerInput()
{
    m_bSpeakerBound = true;
    if (UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
        pkBoxes && m_iSpeakerBox >= 0 && pkBoxes->GetMessageBox(m_iSpeakerBox) == m_pkSpeakerBox)
        pkBoxes->CloseMessageBox(m_iSpeakerBox);
    return MakeSpeakerInput() != nullptr;
}

UIEditMessageBox* CAppChattingSystem::GetSpeakerInput()
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    if (pkBoxes && m_pkSpeakerBox && pkBoxes->GetMessageBox(m_iSpeakerBox) == m_pkSpeakerBox)
        return m_pkSpeakerBox;
    m_pkSpeakerBox = nullptr;
    m_iSpeakerBox = -1;
    // Every box is closed on the way into the world and out of it; the speaker item still needs its box.
    return m_bSpeakerBound ? MakeSpeakerInput() : nullptr;
}

bool CAppChattingSystem::ShowSpeakerInput(std::uint8_t ucInvenIndex)
{
    UIEditMessageBox* pkBox = GetSpeakerInput();
    if (!pkBox || !pkBox->m_pkLeftButton || !pkBox->m_pkRightButton)
        return false;
    const std::int32_t iOk = CommandID(SPEAKER_OK_COMMAND);
    const std::int32_t iCancel = CommandID(SPEAKER_CANCEL_COMMAND);
    pkBox->m_pkLeftButton->ClearCommandLinks();
    if (iOk >= 0)
        pkBox->m_pkLeftButton->AddCommandLink(iOk, std::to_string(ucInvenIndex).c_str());
    // One cancel link, however often the item is used.
    pkBox->m_pkRightButton->ClearCommandLinks();
    if (iCancel >= 0)
        pkBox->m_pkRightButton->AddCommandLink(iCancel, std::to_string(pkBox->GetID()).c_str());
    pkBox->SetShow(true);
    pkBox->FocusEditBox();
    return true;
}

void CAppChattingSystem::HideSpeakerInput(bool bKeepText)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    if (!pkBoxes || !m_pkSpeakerBox || pkBoxes->GetMessageBox(m_iSpeakerBox) != m_pkSpeakerBox)
        return;
    m_pkSpeakerBox->SetShow(false);
    if (!bKeepText)
        m_pkSpeakerBox->SetEditText("");
    // A hidden box keeps no keyboard focus.
    if (UIFocusManager* pkFocus = UIFocusManager::GetInstancePointer();
        pkFocus && m_pkSpeakerBox->GetEditBox() && pkFocus->GetFocus() == m_pkSpeakerBox->GetEditBox())
        pkFocus->SetFocus(nullptr);
}

bool CAppChattingSystem::IsSpeakerInputShown()
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    return pkBoxes && m_pkSpeakerBox && pkBoxes->GetMessageBox(m_iSpeakerBox) == m_pkSpeakerBox &&
           m_pkSpeakerBox->IsShown();
}

bool CAppChattingSystem::GetSpeakerText(std::string& kText)
{
    UIEditMessageBox* pkBox = GetSpeakerInput();
    if (!pkBox)
        return false;
    const NiRefString kTyped = pkBox->GetEditText();
    kText = kTyped.GetText() ? kTyped.GetText() : "";
    return true;
}

