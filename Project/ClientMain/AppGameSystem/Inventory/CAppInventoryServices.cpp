/*
 * Collects the names of the inventory topics that have no installed object. Each topic is asked
 * through its own static IsInstalled, so the check neither calls Get nor triggers its
 * missing-services message.
 */
#include "CAppInventoryServices.h"

std::vector<std::string> GetMissingInventoryServices()
{
    // Stays empty when all twelve topics are installed; with only the net topic unset it holds the
    // single name CAppInventoryNetServices. A new topic needs its own test here, or its absence
    // goes unreported.
    std::vector<std::string> kMissing;
    if (!CAppInventoryNetServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryNetServices");
    if (!CAppInventoryMessageServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryMessageServices");
    if (!CAppInventoryDialogServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryDialogServices");
    if (!CAppInventoryWindowServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryWindowServices");
    if (!CAppInventoryCharacterServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryCharacterServices");
    if (!CAppInventoryFishingServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryFishingServices");
    if (!CAppInventoryWorldServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryWorldServices");
    if (!CAppInventoryExpiryServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryExpiryServices");
    if (!CAppInventoryQuickSlotServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryQuickSlotServices");
    if (!CAppInventoryEquipmentServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryEquipmentServices");
    if (!CAppInventoryBankServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryBankServices");
    if (!CAppInventoryTradeServices::IsInstalled())
        kMissing.emplace_back("CAppInventoryTradeServices");
    return kMissing;
}
