/*
 * Keeps a fixed table of service descriptions and, beside it, a counter for each entry, both
 * indexed by the CAppUnanswered value. ReportNotBuilt counts a call and logs the entry's text on
 * the first one, GetNotBuiltCallCount reads the counter back, and LogUnansweredServices prints the
 * whole table without touching the counters. Both log paths build their text with Describe, so a
 * service reads the same in the start-up list and in its first-call line.
 */
#include "CAppUnansweredServices.h"

#include "AppLog.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace
{
// The position of an entry is its key: entry 0 answers for eSkillQuickView, entry 15 for
// eGrassOption. Each entry is three texts parted by commas, and neighbouring literals without a
// comma join into one text, so a continued line needs its space inside the quotes.
const CAppUnansweredService s_akServices[] = {
    {"CAppGuildWarWorld::EnterBattleField: CAppSkillWindow::ClearQuickView",
     "the skill window's quick view cleared on entering the guild war's battle field (the skill window has no quick "
     "view: nothing describes what one would show)",
     "no open issue describes the skill window's quick view"},
    {"CAppObjectLootServices::RemoveLootOwnershipEffect",
     "the effect that marks an actor whose drops the local player owns goes with its last owned drop (no effect "
     "marks them)",
     "no open issue builds the looting-ownership effect"},
    {"CAppObjectInputServices::SendQueuedMoveRequest",
     "the input controller sends the avatar's queued move request before a server move order is applied (the "
     "controller keeps no queued request: the order is applied at once)",
     "no open issue builds the input controller's queued move request"},
    {"CAppShipGameServices::RefreshMainHud, OnCrewEmployed, OnCrewDismissed",
     "the main HUD refreshes for a selected ship in port and the crew window shows a crew employed or dismissed "
     "(the status window and the messages show them)",
     "no open issue builds the main HUD's refresh and the crew window's employed and dismissed views"},
    {"CAppOptionsTarget::GetWaterBaseLevel, SetWaterLevel",
     "the ocean option sets the water's quality level over the map's water shader type (the water keeps the level "
     "its map's settings give)",
     "no open issue builds the ocean rendering settings' water base level"},
    {"CAppSkillAvatarServices::StartAvatarSkill, SetAvatarSkillPosition",
     "the avatar plays its own skill start when the skill window uses a skill, and keeps the area skill's position "
     "(the avatar plays what the server's act messages say)",
     "no open issue builds the avatar's own skill start"},
    {"CAppSkillPetServices::GetPetSlotRule",
     "the skill view's pet part shows a pet-skill slot button only when the pet's level opens it (none is shown)",
     "no open issue builds the pet records' slot rules"},
    {"CAppItemNetWorldServices::SetObjectLevel, SetPetActorValue, SetActorEquipValue, SetActorClassValues, "
     "SetShipNameValue, SetGroundObjectValue",
     "world objects keep what the parameter, item and use families say of them: another object's land and sea "
     "levels, a pet's and an equip change's value, a player's class values, a ship's name and a ground item's value",
     "no open issue builds the world objects' values of the item families"},
    {"CAppItemNetWorldServices::RecordActorPart, SetLinkAppearance, RefreshEquipAppearance",
     "a player's part list, its linked appearance value and its equipment appearance after a class change (each "
     "part is taken)",
     "no open issue builds other players' stored equipment"},
    {"CAppItemNetBuffServices::FindBuffRow",
     "the buff table's row of a buff's stat modifiers, which the character status window's bonuses and multipliers "
     "take (no row is found, so no modifier is added)",
     "no open issue builds the buff data table's stat-modifier rows"},
    {"CAppItemNetBuffServices::UpdateBuffTime", "the main HUD's remaining time of the buff the server names",
     "no open issue builds the HUD's buff times from the parameter family"},
    {"CAppItemNetPetServices::OpenPetSkillSlots",
     "an item that opens a pet's skill slot (or all five) opens it in the pet item's record",
     "no open issue builds the pet records' slot rules"},
    {"CAppInventoryEquipmentServices::ForgetDockItem",
     "the dock window forgets a ship part the inventory lost (the dock keeps no list of the bag's parts)",
     "no open issue builds the dock window's list of ship parts"},
    {"CAppItemUseWorldServices::RaisePositionFlag",
     "the position family learns that the confirmed save-point item takes the player back to a save point",
     "no open issue builds the position family's save-point return flag"},
    {"CAppItemUseLearnServices::CanResetClass",
     "the class reset item asks the class table whether the class can go back (it is refused)",
     "no open issue builds the class table's reset rule"},
    {"CAppSceneHooks::IsGrassOptionOn",
     "a game option that switches the town's grass off (the options have no grass switch, so the town always draws "
     "its grass)",
     "no open issue builds a grass switch among the game options"},
};
// The array takes its size from its initialisers, so an enum value added without an entry, or the
// reverse, stops the build here. Only the count is compared: two swapped entries still compile and
// would report each other's text.
static_assert(std::size(s_akServices) == std::size_t(CAppUnanswered::eCount), "one entry per CAppUnanswered");

// Starts at zero for each run and is never reset, which is what limits the log to one line per
// entry.
std::uint32_t s_auiCalls[std::size_t(CAppUnanswered::eCount)] = {};

// Gives the sentence without a prefix; the callers put "service " or two spaces of indent in
// front.
std::string Describe(const CAppUnansweredService& kService)
{
    return std::string(kService.pcService) + " is not built yet: " + kService.pcWhat +
           " (comes with: " + kService.pcFilledBy + ")";
}
} // namespace

const CAppUnansweredService* GetUnansweredServices(std::uint32_t& uiCount)
{
    uiCount = static_cast<std::uint32_t>(std::size(s_akServices));
    return s_akServices;
}

// Indexes without a range check, unlike the two functions below, so the argument must be a real
// entry and not eCount.
const CAppUnansweredService& GetUnansweredService(CAppUnanswered eService)
{
    return s_akServices[std::size_t(eService)];
}

void ReportNotBuilt(CAppUnanswered eService)
{
    const std::size_t stIndex = std::size_t(eService);
    // eCount or a value cast from a larger number is dropped here, uncounted and unlogged.
    if (stIndex >= std::size(s_akServices))
        return;
    // The old count is tested and the new one stored: the first call sees 0, logs and leaves 1,
    // the second sees 1 and only counts. The temporary string lives until WriteLog returns, so its
    // c_str is valid for the call.
    if (s_auiCalls[stIndex]++ == 0)
        WriteLog(("service " + Describe(s_akServices[stIndex])).c_str());
}

std::uint32_t GetNotBuiltCallCount(CAppUnanswered eService)
{
    const std::size_t stIndex = std::size_t(eService);
    // Out-of-range values read as 0, the same answer as for a service that was never asked.
    return stIndex < std::size(s_akServices) ? s_auiCalls[stIndex] : 0;
}

void LogUnansweredServices()
{
    char acHead[64];
    // With the present table this gives "unanswered services: 16". The fixed text is 21 characters
    // and a 64-bit count has at most 20 digits, so 64 bytes are enough.
    std::snprintf(acHead, sizeof(acHead), "unanswered services: %zu", std::size(s_akServices));
    WriteLog(acHead);
    for (const CAppUnansweredService& kService : s_akServices)
        WriteLog(("  " + Describe(kService)).c_str());
}
