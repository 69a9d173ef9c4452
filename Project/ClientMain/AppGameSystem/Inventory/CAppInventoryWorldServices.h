// CAppInventoryWorldServices: what the inventory asks of the rest of the client about the world the character is in.
// Every operation is pure: the client answers them with its inventory link of this topic
// (Links/CAppClientInventoryWorldLinks), installed with the other inventory links at start-up; its start-up check names
// the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a library's own test, a tool)
// the neutral CAppInventoryWorldServicesNeutral answers and says so once in the debug log; tests derive their doubles
// from CAppInventoryWorldServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppInventoryWorldServices
{
public:
    virtual ~CAppInventoryWorldServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryWorldServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryWorldServices* pkServices);
    static bool IsInstalled();

    virtual bool IsDockWorld() = 0;
    // Sea world type (2): the preview camera turns with its target.
    virtual int32_t GetWorldType() = 0;
};
