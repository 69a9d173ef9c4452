/*
 * Shows the item use's OK-and-cancel boxes and ties each OK button to a command looked up by name
 * in the command manager. A confirmation is handed back as a box id, which CancelBox takes later;
 * nothing about it is kept here. The name-input box is remembered by id and pointer, and both must
 * still match the manager's box before it is read or closed.
 */
#include "CAppClientItemUseBoxLinks.h"

#include "CAppClientItemUseSupport.h"

#include "AppStringText.h"
#include "CAppCommandManager.h"
#include "UIButton.h"
#include "UIEditMessageBox.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"

int32_t CAppClientItemUseBoxLinks::OpenConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                                                    const char* pcArgument)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    // A null pcValue shows the key's text as it is; otherwise the value is formatted into it.
    const std::string kText = pcValue ? AppStringText::FormatKey(pcKey, pcValue) : AppStringText::Text(pcKey);
    UIMessageBox* pkBox =
        pkBoxes ? pkBoxes->ShowMessageBox("", kText.c_str(), item_use::BOX_OK_CANCEL, item_use::BOX_CENTRED, false)
                : nullptr;
    if (!pkBox)
        return -1;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const std::int32_t iCommand = pcCommand && pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    // With a null or unknown command the box still opens and its id is returned, but OK gets no
    // command here.
    if (iCommand >= 0 && pkBox->m_pkLeftButton)
        pkBox->m_pkLeftButton->AddCommandLink(iCommand, pcArgument ? pcArgument : "");
    return pkBox->GetID();
}

void CAppClientItemUseBoxLinks::CancelBox(int32_t iBox)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    if (UIMessageBox* pkBox = pkBoxes ? pkBoxes->GetMessageBox(iBox) : nullptr)
        pkBox->FireRightButton();
}

void CAppClientItemUseBoxLinks::OpenNameInput(const char* pcKey, const char* pcCommand, const char* pcArgument)
{
    // Must run before the new box is stored: the members hold one box, so the old one could no
    // longer be closed through them.
    CloseNameInput();
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    UIEditMessageBox* pkBox = pkBoxes
                                  ? pkBoxes->ShowEditMessageBox(AppStringText::TextOrKey(pcKey),
                                                                item_use::BOX_OK_CANCEL, item_use::BOX_CENTRED, false)
                                  : nullptr;
    if (!pkBox)
        return;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const std::int32_t iOk = pcCommand && pkCommands ? pkCommands->GetCommandID(pcCommand) : -1;
    if (iOk >= 0 && pkBox->m_pkLeftButton)
        pkBox->m_pkLeftButton->AddCommandLink(iOk, pcArgument ? pcArgument : "");
    // Both buttons then get the box's close command with its id, after the OK command.
    pkBox->SetupButtons();
    m_iNameBox = pkBox->GetID();
    m_pkNameBox = pkBox;
}

bool CAppClientItemUseBoxLinks::GetNameInputText(std::string& kText)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    // If the box is gone or its id now belongs to another box, the pointers differ; kText then
    // stays unchanged and the stored pointer is not dereferenced.
    if (!pkBoxes || m_iNameBox < 0 || pkBoxes->GetMessageBox(m_iNameBox) != m_pkNameBox || !m_pkNameBox)
        return false;
    kText = m_pkNameBox->GetEditText().GetText();
    return true;
}

void CAppClientItemUseBoxLinks::CloseNameInput()
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    if (pkBoxes && m_iNameBox >= 0 && pkBoxes->GetMessageBox(m_iNameBox) == m_pkNameBox)
        pkBoxes->CloseMessageBox(m_iNameBox);
    // Cleared even when the box was already gone, so a second call closes nothing.
    m_iNameBox = -1;
    m_pkNameBox = nullptr;
}
