// CAppClientItemNetPanelLinks: the client's answers to CAppItemNetPanelServices: the select and release answers and
// name changes reach the target info panel, the own link answer ends the action request gate's pending act. Installed
// with the other item links (CAppClientItemNetLinks::Install) while the game's singletons exist. Main thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetPanelLinks final : public CAppItemNetPanelServices
{
public:
    // The select and release answers and name changes reach the target panel.
    void SetPanelTarget(std::uint32_t uiObjectID, std::uint32_t uiLevel) override;
    void ClearPanelTarget() override;
    void ConfirmPanelTarget() override;
    std::uint32_t GetPanelTargetID() override;
    void ShowPanelTargetName(const char* pcName) override;
    void ClearPanelPending() override;
};
