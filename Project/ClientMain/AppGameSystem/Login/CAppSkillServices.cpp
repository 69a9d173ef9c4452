/*
 * Builds the list of skill topics without an installed implementation by asking each interface in
 * turn; an empty list means that all of them are installed.
 */
#include "CAppSkillServices.h"

// Asks IsInstalled and not Get, so the check does not use up a topic's one-time notice. The names
// come in the order of the tests: with only the net and pet topics installed, nine of the eleven
// are returned, the avatar's first. A new topic needs its own test here, or its absence goes
// unreported.
std::vector<std::string> GetMissingSkillServices()
{
    std::vector<std::string> kMissing;
    if (!CAppSkillAvatarServices::IsInstalled())
        kMissing.emplace_back("CAppSkillAvatarServices");
    if (!CAppSkillRequestServices::IsInstalled())
        kMissing.emplace_back("CAppSkillRequestServices");
    if (!CAppSkillNetServices::IsInstalled())
        kMissing.emplace_back("CAppSkillNetServices");
    if (!CAppSkillEquipmentServices::IsInstalled())
        kMissing.emplace_back("CAppSkillEquipmentServices");
    if (!CAppSkillQuickSlotServices::IsInstalled())
        kMissing.emplace_back("CAppSkillQuickSlotServices");
    if (!CAppSkillWorldServices::IsInstalled())
        kMissing.emplace_back("CAppSkillWorldServices");
    if (!CAppSkillCharacterServices::IsInstalled())
        kMissing.emplace_back("CAppSkillCharacterServices");
    if (!CAppSkillShipServices::IsInstalled())
        kMissing.emplace_back("CAppSkillShipServices");
    if (!CAppSkillCursorServices::IsInstalled())
        kMissing.emplace_back("CAppSkillCursorServices");
    if (!CAppSkillPetServices::IsInstalled())
        kMissing.emplace_back("CAppSkillPetServices");
    if (!CAppSkillPetViewServices::IsInstalled())
        kMissing.emplace_back("CAppSkillPetViewServices");
    return kMissing;
}
