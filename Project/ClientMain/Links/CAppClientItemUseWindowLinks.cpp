/*
 * Answers what the item use asks about windows and hands bag items to them. HandToService picks a
 * window by service number and passes on the bag slot, not the item. OpenQuestScroll and
 * OpenFusionExtension first resolve the slot to an item through the inventory and do nothing when
 * that fails. The questions about game systems fall back to false or 0 when the system does not
 * exist.
 */
#include "CAppClientItemUseWindowLinks.h"

#include "CAppBankSystem.h"
#include "CAppFreeMarketSystem.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemChangeSystem.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppObjectBase.h"
#include "CAppPetCombineSystem.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestSystem.h"
#include "CAppTargetInfoSystem.h"
#include "windows.h"

namespace
{
// The object-table type of a non-player object the shop cannot buy from.
constexpr int32_t NPC_OBJECT_TYPE = 7;
} // namespace

bool CAppClientItemUseWindowLinks::IsShiftHeld()
{
    // The high bit of GetKeyState's result means the key is down, while the low bit is the toggle
    // state; testing the whole value against zero would also report a released key that was left
    // toggled. The state follows the messages this thread has taken from its queue, not the
    // keyboard at this instant.
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

bool CAppClientItemUseWindowLinks::IsTargetNpcObject()
{
    const CAppTargetInfoSystem* pkTarget = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkObject = pkTarget ? pkTarget->GetTargetObject() : nullptr;
    // No target system, no target and a target of another table type all give false.
    return pkObject && pkObject->GetObjectTableType() == NPC_OBJECT_TYPE;
}

bool CAppClientItemUseWindowLinks::IsNpcDialogOpen()
{
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    return pkPortrait && pkPortrait->IsShown();
}

// The service number is matched against the SERVICE constant of each window class. These must stay
// distinct compile-time constants, since two equal ones would be duplicate case labels and fail to
// compile. A new window needs its own case here, because an unlisted number ends in the default
// and nothing is called.
void CAppClientItemUseWindowLinks::HandToService(int32_t iService, uint16_t usBagSlot)
{
    // The item service windows take their slot (the inventory keeps its own hand-overs). A window not made yet
    // takes nothing.
    switch (iService)
    {
    case CAppItemChangeSystem::SERVICE:
        if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
            pkChange->PlaceFromBag(usBagSlot);
        break;
    case CAppItemUpgradeSystem::SERVICE:
        // The slot constant is taken from the window's own class; a new case should use its own
        // window's constant rather than copy this one.
        if (CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstancePointer())
            pkUpgrade->PlaceFromBag(usBagSlot, CAppItemUpgradeSystem::ANY_SLOT);
        break;
    case CAppItemSealSystem::SERVICE:
        if (CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstancePointer())
            pkSeal->PlaceFromBag(usBagSlot, CAppItemSealSystem::ANY_SLOT);
        break;
    case CAppItemResealSystem::SERVICE:
        CAppItemResealSystem::GetInstance()->PlaceFromBag(usBagSlot, CAppItemResealSystem::ANY_SLOT);
        break;
    case CAppFuseOptionSystem::SERVICE:
        CAppFuseOptionSystem::GetInstance()->PlaceFromBag(usBagSlot, CAppFuseOptionSystem::ANY_SLOT, true);
        break;
    case CAppFusionExtensionSystem::SERVICE:
        CAppFusionExtensionSystem::GetInstance()->PlaceFromBag(usBagSlot, CAppFusionExtensionSystem::ANY_SLOT, true);
        break;
    case CAppPetCombineSystem::SERVICE:
        if (CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer())
            pkCombine->PlaceFromBag(usBagSlot, CAppPetCombineSystem::ANY_SLOT);
        break;
    default:
        break; // no other service exists
    }
}

// The quest system checks the scroll's quest and offers it; accepting sends the scroll's serial and item index.
void CAppClientItemUseWindowLinks::OpenQuestScroll(uint16_t usBagSlot)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppItemBase* pkScroll = pkInventory ? pkInventory->GetBagItem(usBagSlot) : nullptr;
    // Covers both a missing inventory and a slot that yields no item, before the scroll is
    // dereferenced.
    if (!pkScroll)
        return;
    const char* pcCode = pkScroll->GetItemCode();
    // The braces fill the request by position, so code, serial and item index must keep the order
    // the parameter type expects. A null code is replaced by an empty string first.
    CAppQuestSystem::GetInstance()->UseQuestScroll(
        {pcCode ? pcCode : "", pkScroll->GetSerial(), pkScroll->GetItemIndex()});
}

void CAppClientItemUseWindowLinks::OpenFusionExtension(uint16_t usBagSlot)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Open takes the item by reference, so a null lookup has to be stopped here; the window then
    // stays as it was.
    if (const CAppItemBase* pkTicket = pkInventory ? pkInventory->GetBagItem(usBagSlot) : nullptr)
        CAppFusionExtensionSystem::GetInstance()->Open(*pkTicket);
}

int32_t CAppClientItemUseWindowLinks::GetMarketSlotCount()
{
    const CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer();
    // Here and in GetBankBagSlotCount, 0 can also mean that the system does not exist.
    return pkMarket ? pkMarket->GetMyShopCapacity() : 0;
}

// The personal bank's slots, which a bank bag item adds to.
int32_t CAppClientItemUseWindowLinks::GetBankBagSlotCount()
{
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank ? pkBank->GetSlotCount(CAppBankSystem::PERSONAL) : 0;
}
