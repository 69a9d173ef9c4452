// CAppInventoryExpiryServices: what the inventory asks of the rest of the client about the cash-item expiry notices.
// Every operation is pure: the client answers them with its inventory link of this topic
// (Links/CAppClientInventoryExpiryLinks), installed with the other inventory links at start-up; its start-up check
// names the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a library's own test, a
// tool) the neutral CAppInventoryExpiryServicesNeutral answers and says so once in the debug log; tests derive their
// doubles from CAppInventoryExpiryServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppItemBase;

class CAppInventoryExpiryServices
{
public:
    virtual ~CAppInventoryExpiryServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryExpiryServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryExpiryServices* pkServices);
    static bool IsInstalled();

    // An item's place is learnt or forgotten.
    virtual void ForgetExpiry(int32_t iStorage, uint16_t usSlot) = 0;
    virtual void LearnExpiry(int32_t iStorage, uint16_t usSlot, const CAppItemBase& kItem) = 0;
};
