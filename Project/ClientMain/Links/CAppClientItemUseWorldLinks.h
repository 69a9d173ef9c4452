// CAppClientItemUseWorldLinks: the client's answers to what the item use asks of the world, the current map, the
// save points and the clock (CAppItemUseWorldServices): the stage's world and map through the item-skill services,
// the map table, the character status window's save points and the system clock; the position family's save-point
// return flag is not built yet and answers through the list of unanswered services. Installed with the other
// item-use links (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUseWorldServices.h"

class CAppClientItemUseWorldLinks : public CAppItemUseWorldServices
{
public:
    int32_t GetWorld() override;
    std::string GetMapCode() override;
    int32_t GetMapType() override;
    std::string GetMapDisplayName(const std::string& kName) override;
    std::string GetSavePointMapName(int32_t iIndex) override;
    void RaisePositionFlag() override;
    uint32_t GetTickCount() override;
};
