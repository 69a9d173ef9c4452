/*
 * Holds one static link object for each inventory topic and puts its address into that topic's
 * service slot, through which the inventory reaches the client. Install fills the twelve slots,
 * and Uninstall empties those that still point to the objects here. The slots are independent of
 * each other, so control simply runs through them one by one.
 */
#include "CAppClientInventoryLinks.h"

#include "CAppClientInventoryBankLinks.h"
#include "CAppClientInventoryCharacterLinks.h"
#include "CAppClientInventoryDialogLinks.h"
#include "CAppClientInventoryEquipmentLinks.h"
#include "CAppClientInventoryExpiryLinks.h"
#include "CAppClientInventoryFishingLinks.h"
#include "CAppClientInventoryMessageLinks.h"
#include "CAppClientInventoryNetLinks.h"
#include "CAppClientInventoryQuickSlotLinks.h"
#include "CAppClientInventoryTradeLinks.h"
#include "CAppClientInventoryWindowLinks.h"
#include "CAppClientInventoryWorldLinks.h"

namespace
{
// The slots keep the addresses of these objects and no copies, so the objects need static storage:
// a local object in Install would leave its slot dangling as soon as Install returned.
CAppClientInventoryNetLinks s_kInventoryNet;
CAppClientInventoryMessageLinks s_kInventoryMessage;
CAppClientInventoryDialogLinks s_kInventoryDialog;
CAppClientInventoryWindowLinks s_kInventoryWindow;
CAppClientInventoryCharacterLinks s_kInventoryCharacter;
CAppClientInventoryFishingLinks s_kInventoryFishing;
CAppClientInventoryWorldLinks s_kInventoryWorld;
CAppClientInventoryExpiryLinks s_kInventoryExpiry;
CAppClientInventoryQuickSlotLinks s_kInventoryQuickSlot;
CAppClientInventoryEquipmentLinks s_kInventoryEquipment;
CAppClientInventoryBankLinks s_kInventoryBank;
CAppClientInventoryTradeLinks s_kInventoryTrade;
} // namespace

void CAppClientInventoryLinks::Install()
{
    // Whatever a slot held before is replaced without a test. A new topic needs three things in
    // step: its object above, its Set here and its own removal in Uninstall.
    CAppInventoryNetServices::Set(&s_kInventoryNet);
    CAppInventoryMessageServices::Set(&s_kInventoryMessage);
    CAppInventoryDialogServices::Set(&s_kInventoryDialog);
    CAppInventoryWindowServices::Set(&s_kInventoryWindow);
    CAppInventoryCharacterServices::Set(&s_kInventoryCharacter);
    CAppInventoryFishingServices::Set(&s_kInventoryFishing);
    CAppInventoryWorldServices::Set(&s_kInventoryWorld);
    CAppInventoryExpiryServices::Set(&s_kInventoryExpiry);
    CAppInventoryQuickSlotServices::Set(&s_kInventoryQuickSlot);
    CAppInventoryEquipmentServices::Set(&s_kInventoryEquipment);
    CAppInventoryBankServices::Set(&s_kInventoryBank);
    CAppInventoryTradeServices::Set(&s_kInventoryTrade);
}

// Each topic is removed only while its own link answers (a test may have installed a double since).
void CAppClientInventoryLinks::Uninstall()
{
    // Get hands out a reference, so IsInstalled is asked first whether there is an object to refer
    // to. Comparing addresses then tells this link from another object of the same interface. With
    // another object in the net slot, for example, the addresses differ and that slot is left
    // alone, while the eleven tests below still run for their own topics.
    if (CAppInventoryNetServices::IsInstalled() && &CAppInventoryNetServices::Get() == &s_kInventoryNet)
        CAppInventoryNetServices::Set(nullptr);
    if (CAppInventoryMessageServices::IsInstalled() && &CAppInventoryMessageServices::Get() == &s_kInventoryMessage)
        CAppInventoryMessageServices::Set(nullptr);
    if (CAppInventoryDialogServices::IsInstalled() && &CAppInventoryDialogServices::Get() == &s_kInventoryDialog)
        CAppInventoryDialogServices::Set(nullptr);
    if (CAppInventoryWindowServices::IsInstalled() && &CAppInventoryWindowServices::Get() == &s_kInventoryWindow)
        CAppInventoryWindowServices::Set(nullptr);
    if (CAppInventoryCharacterServices::IsInstalled() &&
        &CAppInventoryCharacterServices::Get() == &s_kInventoryCharacter)
        CAppInventoryCharacterServices::Set(nullptr);
    if (CAppInventoryFishingServices::IsInstalled() && &CAppInventoryFishingServices::Get() == &s_kInventoryFishing)
        CAppInventoryFishingServices::Set(nullptr);
    if (CAppInventoryWorldServices::IsInstalled() && &CAppInventoryWorldServices::Get() == &s_kInventoryWorld)
        CAppInventoryWorldServices::Set(nullptr);
    if (CAppInventoryExpiryServices::IsInstalled() && &CAppInventoryExpiryServices::Get() == &s_kInventoryExpiry)
        CAppInventoryExpiryServices::Set(nullptr);
    if (CAppInventoryQuickSlotServices::IsInstalled() &&
        &CAppInventoryQuickSlotServices::Get() == &s_kInventoryQuickSlot)
        CAppInventoryQuickSlotServices::Set(nullptr);
    if (CAppInventoryEquipmentServices::IsInstalled() &&
        &CAppInventoryEquipmentServices::Get() == &s_kInventoryEquipment)
        CAppInventoryEquipmentServices::Set(nullptr);
    if (CAppInventoryBankServices::IsInstalled() && &CAppInventoryBankServices::Get() == &s_kInventoryBank)
        CAppInventoryBankServices::Set(nullptr);
    // This test, like those above, stands alone and does not return early, so a slot taken over by
    // another object never keeps the remaining ones from being emptied.
    if (CAppInventoryTradeServices::IsInstalled() && &CAppInventoryTradeServices::Get() == &s_kInventoryTrade)
        CAppInventoryTradeServices::Set(nullptr);
}
