// CAppClientItemNetWindowLinks: the client's answers to CAppItemNetWindowServices: the service windows take their
// answers, the random box window its item, the looting system its loot and the job change system a successful job
// change. Installed with the other item links (CAppClientItemNetLinks::Install) while the game's singletons exist. Main
// thread only.
#pragma once

#include "CAppItemNetServices.h"

class CAppClientItemNetWindowLinks final : public CAppItemNetWindowServices
{
public:
    // The cash item list takes its list (7/181) and its moved items (7/183), the upgrade, seal, reseal and change
    // windows theirs, the pet combine its (15/42, 15/43); a refused box opening (7/151) empties the random box window;
    // any other answer is not taken (false).
    bool ServiceAnswer(std::int32_t iFamily, std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength) override;
    void OnJobChanged(std::uint32_t uiNewClass) override;
    // The random box window shows the item the box gave, or hides on an error answer.
    void ShowRandomBoxItem(std::uint8_t ucType, std::uint16_t usIndex, std::uint16_t usAmount) override;
    void HideRandomBox() override;
    // The take answer (entry id, corpse id) reaches the looting system.
    void ShowLoot(std::uint32_t uiEntryID, std::uint32_t uiObjectID) override;
};
