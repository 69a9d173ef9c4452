#include "CAppClientMessageOutput.h"

#include "UICenterSysMsgManager.h"
#include "UIMessageBoxManager.h"

void CAppClientMessageOutput::AddCenterMessage(const char* pcText)
{
    UICenterSysMsgManager::GetInstance()->AddMessage(pcText);
}

void CAppClientMessageOutput::ShowMessageBox(const char* pcTitle, const char* pcText, int32_t iKind, int32_t iPosition,
                                             bool bModal)
{
    // A text an open box already shows is refused by the manager.
    UIMessageBoxManager::GetInstance()->ShowMessageBox(pcTitle, pcText, iKind, iPosition, bModal);
}
