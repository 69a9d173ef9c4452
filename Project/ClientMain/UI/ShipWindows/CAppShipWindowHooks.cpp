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
// Before the client installs its hooks (a library's own test, a tool): nothing is sent (Get says so in the debug
// log once).
class NotInstalledShipWindowHooks final : public CAppShipWindowHooks
{
public:
    bool SendSelectShip(std::uint8_t) override { return false; }
    bool SendDestroyShip(std::uint8_t, const std::uint16_t[PART_COUNT]) override { return false; }
    bool SendRegisterShip(std::uint8_t, std::uint8_t, std::uint16_t) override { return false; }
    bool SendBuildShip(std::uint8_t, const std::uint8_t[PART_COUNT], const std::uint16_t[PART_COUNT],
                       const CAppShipData*) override
    {
        return false;
    }
    bool SendDockToTown() override { return false; }
    void OnTutorialEvent(std::int32_t) override {}
    const char* GetMapResourceName() override { return ""; }
    void SetInventoryShipSlot(std::uint8_t) override {}
    double GetMoney() override { return 0.0; }
    CAppAvatarShip* CreateAvatarShipAt(const NiVector3&) override { return nullptr; }
};

NotInstalledShipWindowHooks s_kDefaultHooks;
CAppShipWindowHooks* s_pkHooks = nullptr;
} // namespace

void CAppShipWindowHooks::SetHooks(CAppShipWindowHooks* pkHooks)
{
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
