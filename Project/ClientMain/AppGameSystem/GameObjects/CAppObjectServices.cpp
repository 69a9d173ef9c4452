/*
 * Collects the names of the object service topics that have nothing installed, by asking each
 * topic in turn and appending its name when the answer is no. The topics are independent, so one
 * gap does not hide another, and an empty result means that all of those asked are installed.
 */
#include "CAppObjectServices.h"

#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectEquipmentServices.h"
#include "CAppObjectFishingServices.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectInputServices.h"
#include "CAppObjectLootServices.h"
#include "CAppObjectNpcServices.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectPetServices.h"
#include "CAppObjectRadarServices.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectResourceServices.h"
#include "CAppObjectSkillWindowServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppObjectWorldServices.h"

std::vector<std::string> GetMissingObjectServices()
{
    std::vector<std::string> kMissing;
    if (!CAppObjectTargetServices::IsInstalled())
        kMissing.emplace_back("CAppObjectTargetServices");
    if (!CAppObjectLootServices::IsInstalled())
        kMissing.emplace_back("CAppObjectLootServices");
    if (!CAppObjectRadarServices::IsInstalled())
        kMissing.emplace_back("CAppObjectRadarServices");
    if (!CAppObjectFishingServices::IsInstalled())
        kMissing.emplace_back("CAppObjectFishingServices");
    if (!CAppObjectPetServices::IsInstalled())
        kMissing.emplace_back("CAppObjectPetServices");
    if (!CAppObjectNpcServices::IsInstalled())
        kMissing.emplace_back("CAppObjectNpcServices");
    if (!CAppObjectHudServices::IsInstalled())
        kMissing.emplace_back("CAppObjectHudServices");
    if (!CAppObjectOptionServices::IsInstalled())
        kMissing.emplace_back("CAppObjectOptionServices");
    if (!CAppObjectEffectServices::IsInstalled())
        kMissing.emplace_back("CAppObjectEffectServices");
    if (!CAppObjectSkillWindowServices::IsInstalled())
        kMissing.emplace_back("CAppObjectSkillWindowServices");
    if (!CAppObjectReservationServices::IsInstalled())
        kMissing.emplace_back("CAppObjectReservationServices");
    if (!CAppObjectEquipmentServices::IsInstalled())
        kMissing.emplace_back("CAppObjectEquipmentServices");
    if (!CAppObjectInputServices::IsInstalled())
        kMissing.emplace_back("CAppObjectInputServices");
    if (!CAppObjectResourceServices::IsInstalled())
        kMissing.emplace_back("CAppObjectResourceServices");
    if (!CAppObjectWorldServices::IsInstalled())
        kMissing.emplace_back("CAppObjectWorldServices");
    if (!CAppObjectCombatServices::IsInstalled())
        kMissing.emplace_back("CAppObjectCombatServices");
    // The order is that of the tests above. With only the pet and loot topics empty, the result is
    // CAppObjectLootServices, then CAppObjectPetServices.
    return kMissing;
}
