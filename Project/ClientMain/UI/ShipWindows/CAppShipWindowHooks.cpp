/*
 * Gives the port and dock windows one replaceable object for their requests, with default handling
 * of part models, message boxes and commands. Callers go through Get on each use, so hooks
 * installed later take effect at once.
 */
#include "CAppShipWindowHooks.h"

#include "AppLogOnce.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppUserShip.h"
#include "UIButton.h"
#include "UIMessageBox.h"
#include "UIMessageBoxManager.h"

namespace
{
CAppShipWindowHooksNeutral s_kDefaultHooks;
CAppShipWindowHooks* s_pkHooks = nullptr;
} // namespace

void CAppShipWindowHooks::SetHooks(CAppShipWindowHooks* pkHooks)
{
    // Only the pointer is kept and nothing here deletes it, so the object must live until another
    // pointer or null replaces it.
    s_pkHooks = pkHooks;
}

CAppShipWindowHooks& CAppShipWindowHooks::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkHooks, s_kDefaultHooks, s_bSaid,
                              "ship window hooks are not installed: the port's and dock's requests reach no server");
}

bool CAppShipWindowHooks::FitPartModel(CAppUserShip* pkShip, std::int32_t iSlot, std::uint16_t usItem)
{
    // Only a missing ship or a slot out of range is refused here; whether the item suits the slot
    // is not judged.
    if (!pkShip || iSlot < 0 || iSlot >= PART_COUNT)
        return false;
    pkShip->SetPartItem(iSlot, usItem);
    return true;
}

bool CAppShipWindowHooks::RemovePartModel(CAppUserShip* pkShip, std::int32_t iSlot)
{
    return pkShip && pkShip->DetachPart(iSlot);
}

void CAppShipWindowHooks::ShowBox(const char* pcText, std::int32_t iKind, const char* pcCommand)
{
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstancePointer();
    UIMessageBox* pkBox = pkBoxes ? pkBoxes->ShowMessageBox(" ", pcText ? pcText : "", iKind, 1, true) : nullptr;
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    // An id of -1 stands for no command: the box still appears, but its left button gets no link.
    // Id 0 counts as valid.
    const std::int32_t iCommand = pkCommands && pcCommand ? pkCommands->GetCommandID(pcCommand) : -1;
    if (pkBox && pkBox->m_pkLeftButton && iCommand >= 0)
        pkBox->m_pkLeftButton->AddCommandLink(iCommand, "");
}

void CAppShipWindowHooks::PostCommand(const char* pcCommand)
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstancePointer();
    if (!pkCommands || !pkQueue || !pcCommand)
        return;
    if (CAppCommandBase* pkCommand = pkCommands->CreateCommand(pcCommand))
        pkQueue->Post(0, pkCommand);
}
