// CAppClientInventoryFishingLinks: the client's answers to what the inventory asks about fishing
// (CAppInventoryFishingServices): through the fishing system. Installed with the other inventory links
// (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryFishingServices.h"

class CAppClientInventoryFishingLinks final : public CAppInventoryFishingServices
{
public:
    bool IsFishing() override;
    // Fishing on -> off (and off -> on; the inventory only calls it to cancel).
    void ToggleFishing() override;
    void StopFishing() override;
};
