/*
 * Opens the name-input boxes of the friend commands and later reads back what was typed.
 * ShowNameBox returns the box id, which the caller hands to GetNameBoxText. The shared id set ties
 * the two together, since only an id recorded there is read as an edit box.
 */
#include "CAppClientFriendCommandLinks.h"

#include <set>

#include "CAppCommandManager.h"
#include "UIButton.h"
#include "UIEditBox.h"
#include "UIEditMessageBox.h"
#include "UIImeManager.h"
#include "UIMessageBoxManager.h"

namespace
{
// The ids of the name boxes this link opened (an id is reused once its box closes).
std::set<std::int32_t> s_kNameBoxes;

// Without a command manager or a command name the id is -1, and a negative id adds no link, so the
// button stays without a command.
void LinkButton(UIButton* pkButton, const char* pcCommand)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const std::int32_t iCommand = pkCommands && pcCommand ? pkCommands->GetCommandID(pcCommand) : -1;
    if (pkButton && iCommand >= 0)
        pkButton->AddCommandLink(iCommand, "");
}
} // namespace

std::int32_t CAppClientFriendCommandLinks::ShowNameBox(const char* pcText, const char* pcName, const char* pcOKCommand,
                                                       const char* pcCancelCommand)
{
    constexpr std::int32_t OK_CANCEL = 1;
    constexpr std::int32_t CENTRED = 1;
    UIEditMessageBox* pkBox =
        UIMessageBoxManager::GetInstance()->ShowEditMessageBox(pcText ? pcText : "", OK_CANCEL, CENTRED, false);
    // No box means nothing is recorded and the caller gets -1 instead of an id.
    if (!pkBox)
        return -1;
    s_kNameBoxes.insert(pkBox->GetID());
    LinkButton(pkBox->m_pkLeftButton, pcOKCommand);
    LinkButton(pkBox->m_pkRightButton, pcCancelCommand);
    pkBox->SetupButtons();
    pkBox->SetEditText(pcName ? pcName : "");
    if (UIEditBox* pkEdit = pkBox->GetEditBox())
        UIImeManager::GetInstance()->SetEditBox(pkEdit);
    return pkBox->GetID();
}

std::string CAppClientFriendCommandLinks::GetNameBoxText(std::int32_t iBox)
{
    const UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    // The set is tested first because the cast below is valid only for boxes made by
    // ShowEditMessageBox.
    UIMessageBox* pkBox = pkBoxes && s_kNameBoxes.count(iBox) ? pkBoxes->GetMessageBox(iBox) : nullptr;
    if (!pkBox)
    {
        // Closed since (or never one of ours): its id may be reused by another box.
        s_kNameBoxes.erase(iBox);
        return std::string();
    }
    return std::string(static_cast<UIEditMessageBox*>(pkBox)->GetEditText().GetText());
}
