#include "CAppUnansweredServices.h"

#include "AppLog.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace
{
const CAppUnansweredService s_akServices[] = {
    {"CAppGuildWarWorld::EnterBattleField: CAppSkillWindow::ClearQuickView",
     "the skill window's quick view cleared on entering the guild war's battle field (the skill window has no quick "
     "view: nothing describes what one would show)",
     "no open issue describes the skill window's quick view"},
    {"ObjectCommandTarget::SetDuelStance, PlayDuelEndPose",
     "a player's duel stance during a duel or party battle, and the winner's and loser's poses at its end "
     "(actions 10040 and 10020 on land, the ship leaving action 40 for 50 at sea)",
     "no open issue builds the player actors' duel stance and end poses"},
    {"CAppChatWorld::GetObjectChatRow",
     "monsters and pets saying their object chat table lines in their head balloons (they say nothing)",
     "no open issue builds the object records' chat codes"},
    {"CAppObjectLootServices::RemoveLootOwnershipEffect",
     "the effect that marks an actor whose drops the local player owns goes with its last owned drop (no effect "
     "marks them)",
     "no open issue builds the looting-ownership effect"},
    {"CAppObjectOptionServices::IsAutoLootOn",
     "the auto-loot game option: a corpse the avatar reaches gives everything at once (off)",
     "no open issue builds the auto-loot game option"},
    {"CAppObjectInputServices::SendQueuedMoveRequest",
     "the input controller sends the avatar's queued move request before a server move order is applied (the "
     "controller keeps no queued request: the order is applied at once)",
     "no open issue builds the input controller's queued move request"},
    {"CAppObjectResourceServices::GetSceneGroupNode",
     "the current scene's render group nodes the avatar hangs its markers under (it hangs none)",
     "no open issue builds the scene's group nodes for the avatar"},
    {"CAppShipGameServices::RefreshMainHud, OnCrewEmployed, OnCrewDismissed, SetInventoryShipSlot, "
     "RemoveInventoryShipSlot",
     "the main HUD, the crew window and the inventory's ship slots follow the ship family's answers",
     "no open issue builds the crew window and the inventory's ship slots"},
    {"CAppOptionsTarget::GetWaterBaseLevel, SetWaterLevel",
     "the ocean option sets the water's level over the base level the ocean rendering settings read (the water "
     "manager keeps no base level)",
     "no open issue builds the ocean rendering settings' water base level"},
    {"CAppOptionsTarget::SetUserGroupLimit, SetMonsterGroupLimit, SetActorRenderLimits",
     "the long-range option's per-group limits and render limits of the actor manager",
     "no open issue builds the actor manager's group and render limits"},
    {"CAppOptionsTarget::SetShipViewDistance", "the display distance of every ship group away from land",
     "no open issue builds the ship object manager's view distance"},
    {"CAppSkillWorldServices::IsFigureMode",
     "a skill used while the main HUD shows the avatar's figure is armed instead (the HUD has no figure mode)",
     "no open issue builds the main HUD's figure mode"},
    {"CAppSkillAvatarServices::StartAvatarCast, StartAvatarSkill, SetAvatarSkillPosition",
     "the avatar plays its own cast and skill start when the skill window uses a skill, and keeps the area skill's "
     "position (the avatar plays what the server's act messages say)",
     "no open issue builds the avatar's own cast and skill start"},
    {"CAppSkillCharacterServices::GetCastModifiers",
     "the character status window's cast-time addend and factor lengthen a type-7 weapon's cast (none apply)",
     "no open issue builds the character status window's cast-time modifiers"},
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
    {"CAppItemNetWorldServices::PlayPotionEffect", "an HP potion's effect on the actor that drank it",
     "no open issue builds the potion effect of callback actors"},
    {"CAppItemNetBuffServices::FindBuffRow, AddStatModifier",
     "a buff's stat modifiers from the buff table added to and taken off the character status window's figures",
     "no open issue builds the status window's buff stat modifiers"},
    {"CAppItemNetBuffServices::UpdateBuffTime", "the main HUD's remaining time of the buff the server names",
     "no open issue builds the HUD's buff times from the parameter family"},
    {"CAppItemNetShipServices::SetShipLevel", "the ship status window's level of the current ship slot",
     "The sea plays in the running client: the avatar ship sails and turns, other ships fire and are hit, every ship "
     "keeps its own marks and wake, and the water draws with its shaders"},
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
    {"CAppDownGameServices::ResetCargo",
     "the download's cargo block resizes the inventory's cargo hold and places its trade goods (the inventory keeps "
     "no cargo hold: the block is read and its goods dropped)",
     "no open issue builds the inventory's cargo hold"},
    {"CAppDownGameServices::CheckShip",
     "the inventory checks each downloaded ship against the character's class and level requirement (every ship "
     "counts as usable)",
     "no open issue builds the ships' class and level requirement"},
    {"CAppSceneHooks::IsGrassOptionOn",
     "a game option that switches the town's grass off (the options have no grass switch, so the town always draws "
     "its grass)",
     "no open issue builds a grass switch among the game options"},
};
static_assert(std::size(s_akServices) == std::size_t(CAppUnanswered::eCount), "one entry per CAppUnanswered");

std::uint32_t s_auiCalls[std::size_t(CAppUnanswered::eCount)] = {};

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

const CAppUnansweredService& GetUnansweredService(CAppUnanswered eService)
{
    return s_akServices[std::size_t(eService)];
}

void ReportNotBuilt(CAppUnanswered eService)
{
    const std::size_t stIndex = std::size_t(eService);
    if (stIndex >= std::size(s_akServices))
        return;
    if (s_auiCalls[stIndex]++ == 0)
        WriteLog(("service " + Describe(s_akServices[stIndex])).c_str());
}

std::uint32_t GetNotBuiltCallCount(CAppUnanswered eService)
{
    const std::size_t stIndex = std::size_t(eService);
    return stIndex < std::size(s_akServices) ? s_auiCalls[stIndex] : 0;
}

void LogUnansweredServices()
{
    char acHead[64];
    std::snprintf(acHead, sizeof(acHead), "unanswered services: %zu", std::size(s_akServices));
    WriteLog(acHead);
    for (const CAppUnansweredService& kService : s_akServices)
        WriteLog(("  " + Describe(kService)).c_str());
}
