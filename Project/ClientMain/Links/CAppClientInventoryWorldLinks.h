// CAppClientInventoryWorldLinks: the client's answers to what the inventory asks about the world the character is in
// (CAppInventoryWorldServices): through the stage manager. Installed with the other inventory links
// (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryWorldServices.h"

class CAppClientInventoryWorldLinks final : public CAppInventoryWorldServices
{
public:
    bool IsDockWorld() override;
    // Sea world type (2): the preview camera turns with its target.
    int32_t GetWorldType() override;
};
