#include "CAppUnansweredServices.h"

#include "AppLog.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace
{
const CAppUnansweredService s_akServices[] = {
    {"CAppNetGameServices::ClearTargetPending",
     "the target panel's pending-selection flag cleared when an own act result arrives (the target panel has only "
     "its selection lock)",
     "no open issue builds the target panel's pending flag"},
    {"CAppNetGameServices::ClearHudTarget", "the main HUD's target displays hidden and their object forgotten",
     "no open issue builds the main HUD's target displays"},
    {"CAppTradeNetServices::SetRandomBoxCompensation", "the random box window's compensation in money",
     "Item service windows: upgrade, seal, change, random box"},
    {"CAppGuildWarWorld",
     "the guild war's windows, sounds, reservation button, actors, models, effects and wall, the portal table, "
     "the field's set-up in the other systems, the login and game entry on the new server and the network's "
     "suspension (the battle, the reservation and the switch's steps run in the guild-war system)",
     "Guild war: territory data, tax and ranking, the battle system, the server switch and reservation"},
    {"ObjectCommandTarget::SetDuelStance, PlayDuelEndPose",
     "a player's duel stance during a duel or party battle, and the winner's and loser's poses at its end "
     "(actions 10040 and 10020 on land, the ship leaving action 40 for 50 at sea)",
     "no open issue builds the player actors' duel stance and end poses"},
    {"CAppFusionServices::ForgetMarketList", "the free market asks for its list again after options changed",
     "Bank, personal shop list and buying, own personal shop"},
    {"CAppChatWorld::GetObjectChatRow",
     "monsters and pets saying their object chat table lines in their head balloons (they say nothing)",
     "no open issue builds the object records' chat codes"},
    {"CAppShipWorldServices::GetShipSkill",
     "a ship skill's hit count, total time and the effects and sounds of its fire, cast, projectile and hit (the "
     "ships show a special weapon's or multi-hit skill's fire and hits without them)",
     "The sea plays in the running client: the avatar ship sails and turns, other ships fire and are hit, every ship "
     "keeps its own marks and wake, and the water draws with its shaders"},
    {"DevCommandTarget::SelectSkillAct", "the developer skill test panel's skill list and its chosen skill",
     "Developer console, GM call and cheat windows, developer panels, sound test"},
    {"CAppOceanTutorialServices::SpawnTarget and the battle-mode operations",
     "the sea tutorial's target ship, its shots, cannons and weapons against it, its ship record and effects",
     "Activities: fishing, the pet system and the action and pet command bar, the level trial tower, the sea "
     "tutorial, the ranking window"},
    {"CAppOceanTutorialServices::SetPassInput, IsAutoThrottle, SetAutoThrottle",
     "the tutorial forms let the mouse through; the ship status window's auto throttle switch",
     "Activities: fishing, the pet system and the action and pet command bar, the level trial tower, the sea "
     "tutorial, the ranking window"},
    {"CAppPortraitServices::ShowShipControlForm",
     "the user ship control's form hidden while talking to an NPC at sea and shown again when the dialog closes",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppToolAvatarServices::QueueCombatResult",
     "the Effect Tool's and the effect key dialog's play queue a combat result against the target",
     "Combat results of the developer tools"},
    {"CAppToolEffectServices::OpenEffectDataTable", "the Effect Tool opens and reloads the effect data table's file",
     "Effect data table editing"},
    {"CAppToolEffectServices::ClearSoundCache", "the tool dialogs empty the environment sound manager's loaded sounds",
     "Environment sound cache"},
    {"QuestCommandTarget::RefreshPetBuffIcons", "the pet window's buff icons follow the summoned pet's buffs",
     "Activities: fishing, the pet system and the action and pet command bar"},
    {"QuestCommandTarget::RequestPetResurrect",
     "the confirmed pet resurrection is asked of the merchant NPC (the box shows, nothing is sent)",
     "Activities: fishing, the pet system and the action and pet command bar"},
    {"CAppObjectLootServices::RemoveLootOwnershipEffect",
     "the effect that marks an actor whose drops the local player owns goes with its last owned drop (no effect "
     "marks them)",
     "no open issue builds the looting-ownership effect"},
    {"CAppObjectPetServices::OnOwnPetAppeared, OnOwnPetDied, SetPetHP",
     "the pet window follows the own pet's appearance, death and HP as its actor reports them (the pet system "
     "follows the server's pet messages)",
     "no open issue builds the pet window's actor answers"},
    {"CAppObjectNpcServices::SetupGuildWarNpc", "a guild-war NPC that appears takes its side's look and name",
     "Guild war: territory data, tax and ranking, the battle system, the server switch and reservation"},
    {"CAppObjectHudServices::SetHudStateFlags", "the main HUD keeps a copy of the local player's state flags",
     "no open issue builds the main HUD's state flags"},
    {"CAppObjectHudServices::OnAvatarDied, OnAvatarShipSunk",
     "the local player's death or sinking resets the armed skill, the pet-skill selection, the click-move target, "
     "the pending reserved target, the HUD toggle, the ship control and the cursor",
     "no open issue builds the reset on the local player's death"},
    {"CAppObjectHudServices::GetShipStatusHP, GetShipStatusDurability, SetShipStatusDurability",
     "the ship status window keeps the avatar ship's HP and durability, which the avatar reads at sea (it reads 0)",
     "The sea plays in the running client: the avatar ship sails and turns, other ships fire and are hit, every ship "
     "keeps its own marks and wake, and the water draws with its shaders"},
    {"CAppObjectOptionServices::IsAutoLootOn",
     "the auto-loot game option: a corpse the avatar reaches gives everything at once (off)",
     "no open issue builds the auto-loot game option"},
    {"CAppObjectEquipmentServices::GetEquippedWeaponKind, HasAmmunition",
     "the avatar's equipped weapon kind and its firearm's ammunition from the inventory (no weapon, no ammunition)",
     "no open issue builds the avatar's weapon kind for its attacks"},
    {"CAppObjectInputServices::SendQueuedMoveRequest, ResetInputMoveMode",
     "the input controller sends the avatar's queued move request before a walk starts, and resets its move mode when "
     "a walk is refused (a walk starts at once)",
     "no open issue builds the input controller's queued move request"},
    {"CAppObjectResourceServices::ApplyModelShaders",
     "an actor resource loaded while a scene is shown takes the scene's shaders at once (it takes them when the next "
     "scene starts)",
     "no open issue builds the shaders of resources loaded during a scene"},
    {"CAppObjectResourceServices::GetSceneGroupNode",
     "the current scene's render group nodes the avatar hangs its markers under (it hangs none)",
     "no open issue builds the scene's group nodes for the avatar"},
    {"CAppObjectResourceServices::FindSkillRow",
     "the skill-action rows (range, target kind, animation, action codes) the avatar's skills and the buff commands "
     "read (they find none)",
     "no open issue builds the skill-action rows of the world objects"},
    {"CAppObjectCombatServices::ReleaseWeaponShot",
     "the avatar ship's special weapon controller forgets a finished torpedo or great-cannon shot and frees a mine "
     "slot",
     "The sea plays in the running client: the avatar ship sails and turns, other ships fire and are hit, every ship "
     "keeps its own marks and wake, and the water draws with its shaders"},
    {"CAppShipGameServices::RefreshMainHud, OnCrewEmployed, OnCrewDismissed, SetInventoryShipSlot, "
     "RemoveInventoryShipSlot",
     "the main HUD, the crew window and the inventory's ship slots follow the ship family's answers",
     "no open issue builds the crew window and the inventory's ship slots"},
    {"CAppShipGameServices::ShowRepairEffect, ShowShipCrash, StartSeaShake",
     "the ship family's sea effects (repair, crash, shake)",
     "The sea plays in the running client: the avatar ship sails and turns, other ships fire and are hit, every ship "
     "keeps its own marks and wake, and the water draws with its shaders"},
    {"TradeCommandTarget::OpenMyShopWindow and the market windows",
     "the own shop window opens, closes and toggles and gives its typed title, the shop list's search box gives its "
     "text, the viewed shop's goods show as icons or rows",
     "Market windows: the personal shop list and own shop windows, the buy box and the amount dialog"},
    {"TradeCommandTarget::GetCurrentBagSlot",
     "the inventory's current bag slot, whose item the free market's price dialog sells (none: nothing is offered)",
     "Market windows: the personal shop list and own shop windows, the buy box and the amount dialog"},
    {"TradeCommandTarget::GetPickedBankItem",
     "the bank slot last picked, whose item's amount the bank's amount button writes into the amount dialog",
     "Bank window: the title, the empty-slot image, the page drop command and the amount dialogs"},
    {"CAppOptionsTarget::SetAvatarShadowReceiver",
     "the shadow option sets or clears the receiver flag of the avatar's shadow object (the avatar actor keeps no "
     "shadow object)",
     "no open issue builds the avatar actor's shadow object"},
    {"CAppOptionsTarget::GetWaterBaseLevel, SetWaterLevel",
     "the ocean option sets the water's level over the base level the ocean rendering settings read (the water "
     "manager keeps no base level)",
     "no open issue builds the ocean rendering settings' water base level"},
    {"CAppOptionsTarget::SetUserGroupLimit, SetMonsterGroupLimit, SetActorRenderLimits",
     "the long-range option's per-group limits and render limits of the actor manager",
     "no open issue builds the actor manager's group and render limits"},
    {"CAppOptionsTarget::SetShipViewDistance", "the display distance of every ship group away from land",
     "no open issue builds the ship object manager's view distance"},
    {"CAppSkillServices::IsFigureMode",
     "a skill used while the main HUD shows the avatar's figure is armed instead (the HUD has no figure mode)",
     "no open issue builds the main HUD's figure mode"},
    {"CAppSkillServices::StartAvatarCast, StartAvatarSkill, SetAvatarSkillPosition",
     "the avatar plays its own cast and skill start when the skill window uses a skill, and keeps the area skill's "
     "position (the avatar plays what the server's act messages say)",
     "no open issue builds the avatar's own cast and skill start"},
    {"CAppSkillServices::GetCastModifiers",
     "the character status window's cast-time addend and factor lengthen a type-7 weapon's cast (none apply)",
     "no open issue builds the character status window's cast-time modifiers"},
    {"CAppSkillServices::GetShipSkillState",
     "a naval skill waits while one of the avatar ship's special weapons is still firing (only a missing ship and "
     "the ship's no-skill state stop it)",
     "The sea plays in the running client: the avatar ship sails and turns, other ships fire and are hit, every ship "
     "keeps its own marks and wake, and the water draws with its shaders"},
    {"CAppSkillServices::GetPetSlotRule",
     "the skill view's pet part shows a pet-skill slot button only when the pet's level opens it (none is shown)",
     "no open issue builds the pet records' slot rules"},
    {"CAppItemNetServices::SetObjectLevel, SetPetActorValue, SetActorEquipValue, SetActorClassValues, "
     "SetShipNameValue, SetGroundObjectValue",
     "world objects keep what the parameter, item and use families say of them: another object's land and sea "
     "levels, a pet's and an equip change's value, a player's class values, a ship's name and a ground item's value",
     "no open issue builds the world objects' values of the item families"},
    {"CAppItemNetServices::RecordActorPart, SetLinkAppearance, RefreshEquipAppearance",
     "a player's part list, its linked appearance value and its equipment appearance after a class change (each "
     "part is taken)",
     "no open issue builds other players' stored equipment"},
    {"CAppItemNetServices::PlayPotionEffect", "an HP potion's effect on the actor that drank it",
     "no open issue builds the potion effect of callback actors"},
    {"CAppItemNetServices::FindBuffRow, AddStatModifier",
     "a buff's stat modifiers from the buff table added to and taken off the character status window's figures",
     "no open issue builds the status window's buff stat modifiers"},
    {"CAppItemNetServices::UpdateBuffTime", "the main HUD's remaining time of the buff the server names",
     "no open issue builds the HUD's buff times from the parameter family"},
    {"CAppItemNetServices::SetShipLevel", "the ship status window's level of the current ship slot",
     "The sea plays in the running client: the avatar ship sails and turns, other ships fire and are hit, every ship "
     "keeps its own marks and wake, and the water draws with its shaders"},
    {"CAppItemNetServices::OpenPetSkillSlots",
     "an item that opens a pet's skill slot (or all five) opens it in the pet item's record",
     "no open issue builds the pet records' slot rules"},
    {"CAppItemNetServices::ClearPanelPending",
     "the target panel's pending-selection flag cleared by the link family's answer",
     "no open issue builds the target panel's pending flag"},
    {"CAppItemNetServices::ServiceAnswer for 7/151 and 7/192",
     "the item service windows take their error and cooldown answers (they are taken and dropped)",
     "Item service windows: fuse option, fusion extension, pet combine"},
    {"CAppInventoryServices::ForgetDockItem",
     "the dock window forgets a ship part the inventory lost (the dock keeps no list of the bag's parts)",
     "no open issue builds the dock window's list of ship parts"},
    {"CAppItemUseServices::RaisePositionFlag",
     "the position family learns that the confirmed save-point item takes the player back to a save point",
     "no open issue builds the position family's save-point return flag"},
    {"CAppItemUseServices::CanResetClass, GetOriginClassName",
     "the class reset item asks the class table whether the class can go back and names the origin class (it is "
     "refused)",
     "no open issue builds the class table's reset rule"},
    {"CAppItemUseServices::GetMarketSlotCount",
     "the market slot item counts the own personal shop's slots before it adds one (counted as none)",
     "Market windows: the personal shop list and own shop windows, the buy box and the amount dialog"},
    {"CAppItemUseServices::OpenSplitDialog", "a stack used with the split key opens the split's amount dialog",
     "no open issue builds the inventory's split dialog"},
    {"CAppItemUseServices::OpenQuestScroll", "a quest scroll in the bag opens its quest",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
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
