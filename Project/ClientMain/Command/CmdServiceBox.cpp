/*
 * Finds message texts and shows boxes, linking the OK button only after the UI has returned the
 * box's number.
 */
#include "CmdServiceBox.h"

#include "CAppCommandManager.h"
#include "CAppStringTable.h"
#include "UICommandTarget.h"

const char* ServiceBoxText(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    // An empty entry counts as missing; the caller then gets its own key pointer back.
    return pcText && *pcText ? pcText : pcKey;
}

bool ShowServiceBox(const char* pcTitle, const char* pcText, std::int32_t iKind, bool bModal, const char* pcOkCommand)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return false;
    const std::int32_t iBox = pkUI->ShowMessageBox(pcTitle, pcText, iKind, 1, bModal);
    // A negative number means no box was made, so there is no button to link.
    if (iBox < 0)
        return false;
    if (pcOkCommand)
    {
        const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
        pkUI->LinkMessageBoxButton(iBox, true, pkCommands ? pkCommands->GetCommandID(pcOkCommand) : -1, "");
    }
    return true;
}
