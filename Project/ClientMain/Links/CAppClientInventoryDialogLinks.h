// CAppClientInventoryDialogLinks: the client's answers to what the inventory asks about the amount dialog and the
// message boxes (CAppInventoryDialogServices): through the UI's calculator and message boxes. Installed with the other
// inventory links (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryDialogServices.h"

class CAppClientInventoryDialogLinks final : public CAppInventoryDialogServices
{
public:
    void OpenAmountDialog(const CAppAmountDialog& kDialog) override;
    // The open amount dialog's number text.
    void SetAmountText(const char* pcText) override;
    // A message box of the type with the caption and text (texts, not keys); its OK and cancel buttons run the
    // commands with their arguments (empty: none). The box id, -1 when none opened.
    int32_t OpenMessageBox(int32_t iType, const std::string& kCaption, const std::string& kText,
                           const std::string& kOkCommand, const std::string& kOkArgument,
                           const std::string& kCancelCommand) override;
};
