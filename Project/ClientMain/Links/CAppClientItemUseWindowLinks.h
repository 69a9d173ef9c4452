// CAppClientItemUseWindowLinks: the client's answers to what the item use asks of the windows an activated bag item
// goes to or opens: the service windows, the split dialog, the quest scrolls, the fusion extension, the NPC dialog,
// the target panel, the own shop's and the bank's slot counts and the split key (CAppItemUseWindowServices): the
// inventory's own hand-overs (the shop's sale basket, the trade, the personal shop and the bank), the item change,
// upgrade, seal, reseal, fuse option, fusion extension and pet combine windows, the NPC portrait dialog, the target
// panel, the free market's and the bank's slot counts, the keyboard's shift key and the quest system's scroll use; the
// split dialog is not built yet and answers through the list of unanswered services. Installed with the other
// item-use links (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUseWindowServices.h"

class CAppClientItemUseWindowLinks : public CAppItemUseWindowServices
{
public:
    bool IsShiftHeld() override;
    bool IsTargetNpcObject() override;
    bool IsNpcDialogOpen() override;
    void HandToService(int32_t iService, uint16_t usBagSlot) override;
    void OpenQuestScroll(uint16_t usBagSlot) override;
    void OpenFusionExtension(uint16_t usBagSlot) override;
    int32_t GetMarketSlotCount() override;
    int32_t GetBankBagSlotCount() override;
};
