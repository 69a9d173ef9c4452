#include "CmdStatusWindows.h"

#include "CAppCharacterStatusWindow.h"
#include "CAppInventorySystem.h"
#include "CAppShipStatusWindow.h"

bool CmdWindowArgument::SetArgument(const char* pcArgument)
{
    m_kArgument = pcArgument ? pcArgument : "";
    return true;
}

bool CmdWindowArgument::GetNumber(std::int32_t& iValue) const
{
    return m_kArgument.ToInt(iValue);
}

std::int32_t CmdToggleInvenOpenMode::Execute()
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->ToggleOpenMode();
    return 0;
}

std::int32_t CmdCloseInvenForm::Execute()
{
    std::int32_t iView = 0;
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (pkInventory && GetNumber(iView))
        pkInventory->SetViewChecked(iView, false);
    return 0;
}

std::int32_t CmdAvatarCombo::Execute()
{
    std::int32_t iSide = 0;
    CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    if (pkWindow && GetNumber(iSide))
        pkWindow->CyclePage(iSide);
    return 0;
}

std::int32_t CmdShipInfoComboButton::Execute()
{
    std::int32_t iSide = 0;
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    if (pkFleet && GetNumber(iSide) && iSide >= 0)
        pkFleet->CyclePage(iSide);
    return 0;
}

std::int32_t CmdStatePoint::Execute()
{
    std::int32_t iStat = 0;
    CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    if (pkWindow && GetNumber(iStat))
        pkWindow->RequestStatPoint(iStat);
    return 0;
}

std::int32_t CmdSendInitStatePoint::Execute()
{
    std::int32_t iAnswer = 0;
    CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    if (pkWindow && GetNumber(iAnswer) && iAnswer == 0)
        pkWindow->RequestStatusReset();
    return 0;
}
