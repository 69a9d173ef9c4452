// CAppClientItemUseRequestLinks: the client's answers to what the item use asks of the use requests of the item-use,
// link and item families (CAppItemUseRequestServices): the item-use, link and item families' requests. Installed
// with the other item-use links (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUseRequestServices.h"

class CAppClientItemUseRequestLinks : public CAppItemUseRequestServices
{
public:
    void SendUseItem(uint8_t ucInvenIndex) override;
    void SendLinkUse(uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex) override;
    void SendCharRename(uint8_t ucInvenIndex, uint16_t usSerial, const char* pcName) override;
    void SendUseRecipe(uint16_t usSerial, uint8_t ucInvenIndex) override;
    void SendChangeSex(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue) override;
    void SendChangeFace(uint16_t usSerial, uint8_t ucInvenIndex, uint32_t uiValue) override;
    void SendOpenRandombox(const CAppItemBase& kItem) override;
};
