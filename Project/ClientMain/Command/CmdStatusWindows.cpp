/*
 * Carries button clicks of the inventory, character and ship windows to the systems behind them.
 * Commands with an argument keep it as text from SetArgument until Execute, which converts it;
 * text that does not convert ends the command without effect. The stat reset takes two commands:
 * CmdInitStatePoint only shows a question, and its buttons lead to CmdSendInitStatePoint, which
 * makes the request.
 */
#include "CmdStatusWindows.h"

#include "CAppCharacterStatusWindow.h"
#include "CAppCommandManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemNetServices.h"
#include "CAppShipStatusWindow.h"
#include "CAppStringTable.h"
#include "UIButton.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"

bool CmdWindowArgument::SetArgument(const char* pcArgument)
{
    // Null is stored as an empty text and still accepted; it is only in Execute that GetNumber
    // turns it down.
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
    {
        CAppInventorySystem::PostModeButtonToggles();
        pkInventory->ToggleOpenMode();
    }
    return 0;
}

std::int32_t CmdCloseInvenForm::Execute()
{
    std::int32_t iView = 0;
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (pkInventory && GetNumber(iView))
        pkInventory->UncheckViewButton(iView);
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
    // Exactly one digit "0" to "5": "05" or "6" spend nothing.
    const char* pcText = m_kArgument.GetText();
    CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    // The first character is tested before the second, so an empty text stops there and nothing is
    // read past its terminator. "3" passes 3 on.
    if (pkWindow && pcText && pcText[0] >= '0' && pcText[0] <= '5' && pcText[1] == '\0')
        pkWindow->RequestStatPoint(pcText[0] - '0');
    return 0;
}

std::int32_t CmdSendInitStatePoint::Execute()
{
    std::int32_t iAnswer = 0;
    CAppCharacterStatusWindow* pkWindow = CAppCharacterStatusWindow::GetInstancePointer();
    // GetNumber has to succeed first: iAnswer starts at 0, so without that test an unreadable
    // argument would count as the confirming answer.
    if (pkWindow && GetNumber(iAnswer) && iAnswer == 0)
        pkWindow->RequestStatusReset();
    return 0;
}

std::int32_t CmdUIToggleInventory::Execute()
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Without view window 0 there is nothing to toggle, and no sound is played either.
    if (!pkInventory || !pkInventory->GetViewWindow(0))
        return 0;
    // The result is the state after the toggle, so the sound matches what the player now sees.
    const bool bShown = pkInventory->ToggleWindow();
    CAppItemNetMessageServices::Get().PlayEventSound(bShown ? "inventoryopen" : "inventoryclose");
    return 0;
}

std::int32_t CmdInitStatePoint::Execute()
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString("STATEPOINT_RESET") : nullptr;
    UIMessageBox* pkBox = UIMessageBoxManager::GetInstance()->ShowMessageBox(" ", pcText ? pcText : "STATEPOINT_RESET",
                                                                             eMB_OKCANCEL, 1, true);
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // An ID of 0 or more also proves that pkBox exists, which the button code below relies on.
    // With -1 the box, if shown, stays without command links.
    const std::int32_t iCommand = pkBox && pkCommands ? pkCommands->GetCommandID("CID_STATUSSENDINIT") : -1;
    if (iCommand < 0)
        return 0;
    if (pkBox->m_pkLeftButton)
        pkBox->m_pkLeftButton->AddCommandLink(iCommand, "0");
    if (pkBox->m_pkRightButton)
        pkBox->m_pkRightButton->AddCommandLink(iCommand, "1");
    return 0;
}

std::int32_t CmdSendAddShipSlot::Execute()
{
    std::int32_t iSlots = 0;
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    if (!pkFleet || !GetNumber(iSlots))
        return 0;
    // Without an open slot the fleet has not been downloaded yet: nothing opens.
    const std::int32_t iOpen = pkFleet->GetShipCount();
    if (iOpen <= 0)
        return 0;
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Each newly opened slot's row of the owned-ship list shows the empty look; OpenNextSlot stops at ten.
    for (std::int32_t i = iOpen; i < iSlots; ++i)
    {
        // A result equal to i, the count before the call, means no slot was added, so the loop
        // ends without resetting that row. With 3 open and 5 wanted, i runs over 3 and 4.
        if (pkFleet->OpenNextSlot() == i)
            break;
        if (pkInventory)
            pkInventory->ResetShipRow(i);
    }
    // Reached even when no slot was opened, for example with 5 open and 5 wanted.
    if (pkInventory)
        pkInventory->RefreshShipListControls();
    return 0;
}
