// CAppClientAreaEntryLinks: the client's answer to an area entry (CAppAreaEntryServices): at sea the area's row of
// the map colour table sets the water; on every map the fog's transition starts toward the row (the town and sea
// idle states stop it when they end), the global ambient fades toward the row's colour and the current scene takes
// the row's background colour. Installed with the effect links at start-up. Main thread only.
#pragma once

#include "CAppAreaEntryServices.h"

class CAppClientAreaEntryLinks : public CAppAreaEntryServices
{
public:
    static void Install();
    static void Uninstall();

    void OnAreaEntered(const char* pcAreaCode) override;
};
