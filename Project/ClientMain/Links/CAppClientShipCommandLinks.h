// CAppClientShipCommandLinks: the client's answer to what the ship, dock and crew commands ask beyond the ship
// systems (ShipCommandTarget): the NPC portrait dialog's open state and text (CAppPortraitSystem) and the game
// messages of the string table through the game message dispatcher. Installed while the UI managers exist. Main
// thread only.
#pragma once

#include "ShipCommandTarget.h"

class CAppClientShipCommandLinks : public ShipCommandTarget
{
public:
    bool IsPortraitOpen() override;
    void SetPortraitText(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
};
