// CAppItemUseWindowServices: what the inventory's item use asks of the windows an activated bag item goes to or opens:
// the service windows, the split dialog, the quest scrolls, the fusion extension, the NPC dialog, the target panel, the
// own shop's and the bank's slot counts and the split key. Every operation is pure: the client answers them with its
// item-use link of this topic (Links/CAppClientItemUseWindowLinks), installed with the other item-use links at
// start-up; its start-up check names the topic when it is missing (GetMissingItemUseServices). While nothing is
// installed (a library's own test, a tool) the neutral CAppItemUseWindowServicesNeutral answers and says so once in the
// debug log; tests derive their doubles from CAppItemUseWindowServicesStub of the inventory test support. Main thread
// only.
#pragma once

#include <cstdint>

class CAppItemUseWindowServices
{
public:
    virtual ~CAppItemUseWindowServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseWindowServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseWindowServices* pkServices);
    static bool IsInstalled();

    // The split key (shift) is held.
    virtual bool IsShiftHeld() = 0;
    // The target panel's current target is an object of kind 7 (an NPC the shop cannot buy from).
    virtual bool IsTargetNpcObject() = 0;
    // An NPC dialog is open.
    virtual bool IsNpcDialogOpen() = 0;
    // A service window (0-11, not 3) takes the bag item.
    virtual void HandToService(int32_t iService, uint16_t usBagSlot) = 0;
    // The quest system opens a quest scroll of the bag.
    virtual void OpenQuestScroll(uint16_t usBagSlot) = 0;
    // The fusion extension window opens with a fuse-help item of the bag.
    virtual void OpenFusionExtension(uint16_t usBagSlot) = 0;
    // The own shop's slots and the personal bank's slots, which the slot items add to.
    virtual int32_t GetMarketSlotCount() = 0;
    virtual int32_t GetBankBagSlotCount() = 0;
};
