/*
 * Opens the UI's calculator and message boxes for the inventory and ties a box's buttons to
 * commands. The inventory passes commands by name; a box's names are turned into IDs here and
 * linked to its buttons, so the player's choice arrives later as a command and not as a return
 * value. Without a calculator or a box manager nothing opens.
 */
#include "CAppClientInventoryDialogLinks.h"

#include "AppStringText.h"
#include "CAppCommandManager.h"
#include "UIButton.h"
#include "UICalculator.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"

namespace
{
// A null button, an empty name or a negative ID leaves the button without a link; -1 stands for
// the first two, so one test below covers all three cases.
void LinkButton(UIButton* pkButton, const std::string& kCommand, const std::string& kArgument)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const int32_t iCommand =
        pkButton && pkCommands && !kCommand.empty() ? pkCommands->GetCommandID(kCommand.c_str()) : -1;
    if (iCommand >= 0)
        pkButton->AddCommandLink(iCommand, kArgument.c_str());
}
} // namespace

void CAppClientInventoryDialogLinks::OpenAmountDialog(const CAppAmountDialog& kDialog)
{
    UICalculator* pkCalculator = UICalculator::GetInstancePointer();
    if (!pkCalculator)
        return;
    pkCalculator->Open(kDialog.m_pcTitle ? AppStringText::TextOrKey(kDialog.m_pcTitle) : "", kDialog.m_pcOkCommand,
                       kDialog.m_pcCancelCommand, kDialog.m_pcAllCommand, kDialog.m_iMode);
    // The preset goes in after Open, on the dialog just opened; an empty preset leaves the text as
    // Open left it.
    if (!kDialog.m_kPreset.empty())
        pkCalculator->SetEditText(kDialog.m_kPreset.c_str());
}

void CAppClientInventoryDialogLinks::SetAmountText(const char* pcText)
{
    if (UICalculator* pkCalculator = UICalculator::GetInstancePointer())
        pkCalculator->SetEditText(pcText);
}

int32_t CAppClientInventoryDialogLinks::OpenMessageBox(int32_t iType, const std::string& kCaption,
                                                       const std::string& kText, const std::string& kOkCommand,
                                                       const std::string& kOkArgument,
                                                       const std::string& kCancelCommand)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    UIMessageBox* pkBox = pkBoxes ? pkBoxes->ShowMessageBox(kCaption.c_str(), kText.c_str(), iType, 1, false) : nullptr;
    if (!pkBox)
        return -1;
    const int32_t iID = pkBox->GetID();
    LinkButton(pkBox->m_pkLeftButton, kOkCommand, kOkArgument);
    // Cancel gets the new box's own ID as its argument, "7" for box 7, so the ID has to be read
    // before the buttons are linked.
    LinkButton(pkBox->m_pkRightButton, kCancelCommand, std::to_string(iID));
    return iID;
}
