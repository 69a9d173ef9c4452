// CAppClientItemUseBoxLinks: the client's answers to what the item use asks of the use confirmations and the
// name-input box of the rename items (CAppItemUseBoxServices): the message box manager's OK-and-cancel boxes and its
// edit box, whose OK buttons run the command manager's commands. Installed with the other item-use links
// (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUseBoxServices.h"

class UIEditMessageBox;

class CAppClientItemUseBoxLinks : public CAppItemUseBoxServices
{
public:
    int32_t OpenConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                             const char* pcArgument) override;
    void CancelBox(int32_t iBox) override;
    void OpenNameInput(const char* pcKey, const char* pcCommand, const char* pcArgument) override;
    bool GetNameInputText(std::string& kText) override;
    void CloseNameInput() override;

private:
    // The open name-input box (its id and the box, so that a reused id is not taken for it).
    int32_t m_iNameBox = -1;
    UIEditMessageBox* m_pkNameBox = nullptr;
};
