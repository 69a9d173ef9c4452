// CAppInventoryBankServices: what the inventory asks of the rest of the client about the bank that takes bag items.
// Every operation is pure: the client answers them with its inventory link of this topic
// (Links/CAppClientInventoryBankLinks), installed with the other inventory links at start-up; its start-up check names
// the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a library's own test, a tool)
// the neutral CAppInventoryBankServicesNeutral answers and says so once in the debug log; tests derive their doubles
// from CAppInventoryBankServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppItemBase;

class CAppInventoryBankServices
{
public:
    virtual ~CAppInventoryBankServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryBankServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryBankServices* pkServices);
    static bool IsInstalled();

    virtual bool DepositBankItem(const CAppItemBase& kItem, uint16_t usAmount, int32_t iBankSlot) = 0;
    // May the shared bank be used, the first free slot of the current page (-1 none), a bank message.
    virtual bool CanUseBank() = 0;
    virtual int32_t FindFreeBankSlot() = 0;
    virtual void ShowBankMessage(int32_t iMessage) = 0;
};
