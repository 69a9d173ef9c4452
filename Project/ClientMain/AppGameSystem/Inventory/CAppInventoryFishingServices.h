// CAppInventoryFishingServices: what the inventory asks of the rest of the client about fishing. Every operation is
// pure: the client answers them with its inventory link of this topic (Links/CAppClientInventoryFishingLinks),
// installed with the other inventory links at start-up; its start-up check names the topic when it is missing
// (GetMissingInventoryServices). While nothing is installed (a library's own test, a tool) the neutral
// CAppInventoryFishingServicesNeutral answers and says so once in the debug log; tests derive their doubles from
// CAppInventoryFishingServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppInventoryFishingServices
{
public:
    virtual ~CAppInventoryFishingServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryFishingServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryFishingServices* pkServices);
    static bool IsInstalled();

    virtual bool IsFishing() = 0;
    // Fishing on -> off (and off -> on; the inventory only calls it to cancel).
    virtual void ToggleFishing() = 0;
    virtual void StopFishing() = 0;
};
