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
    {"CAppQuestRuntimeServices::RefreshQuestWindows",
     "the quest windows: the quest tree, details and mini view follow the running quests, and the offer and reward "
     "forms show, hide and give the chosen reward cells (quests are taken and rewarded without them)",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppGuildWorld::IsNpcDialogOpen",
     "the guild NPC's dialog: founding checks, upgrade steps and result texts shown in it (it is never open)",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppGuildWarWorld",
     "the guild war's windows, sounds, reservation button, actors, models, effects and wall, the portal table, "
     "the field's set-up in the other systems, the login and game entry on the new server and the network's "
     "suspension (the battle, the reservation and the switch's steps run in the guild-war system)",
     "Guild war: territory data, tax and ranking, the battle system, the server switch and reservation"},
    {"ObjectCommandTarget::SetDuelStance, PlayDuelEndPose",
     "a player's duel stance during a duel or party battle, and the winner's and loser's poses at its end "
     "(actions 10040 and 10020 on land, the ship leaving action 40 for 50 at sea)",
     "no open issue builds the player actors' duel stance and end poses"},
    {"CAppFusionServices::OnFuseSucceeded", "the fuse option window's results, ended attempts and changed options",
     "NPC item services: service frame, upgrade and its results, seal and reseal, item change, random box, fuse "
     "option, fusion extension, pet combine"},
    {"CAppFusionServices::SetExtensionTarget", "the fusion extension window's target, close and the items' period",
     "NPC item services: service frame, upgrade and its results, seal and reseal, item change, random box, fuse "
     "option, fusion extension, pet combine"},
    {"CAppFusionServices::ForgetMarketList", "the free market asks for its list again after options changed",
     "Bank, personal shop list and buying, own personal shop"},
    {"CAppFusionServices::NoticeItem", "the chat's item notice of an item whose fusion options grew",
     "Chat: word filter, chat core and windows, chat links and chat log, social actions"},
    {"CAppChatWorld::GetObjectChatRow",
     "monsters and pets saying their object chat table lines in their head balloons (they say nothing)",
     "no open issue builds the object records' chat codes"},
    {"CAppShipWorldServices::GetShipSkill",
     "a ship skill's hit count, total time and the effects and sounds of its fire, cast, projectile and hit (the "
     "ships show a special weapon's or multi-hit skill's fire and hits without them)",
     "The sea plays in the running client: the avatar ship sails and turns, other ships fire and are hit, every ship "
     "keeps its own marks and wake, and the water draws with its shaders"},
    {"CAppShipTutorialServices::RunTutorialBarrage", "the sea tutorial fires its own barrage from a side",
     "Activities: fishing, the pet system and the action and pet command bar, the level trial tower, the sea "
     "tutorial, the ranking window"},
    {"CAppPartyServices::PartyHitTestMember",
     "a right click on the party window's member entry opens that member's menu",
     "Party, party mini views, friends and refuse list, head notice board and party battle"},
    {"CAppPCTradeServices::CloseFusionWindows",
     "an open fuse option or fusion extension window closes and keeps the trade window from opening",
     "Item service windows: fuse option, fusion extension, pet combine"},
    {"CAppItemUseServices::HandToService",
     "a bag item used while a service window other than the item change, upgrade, seal and reseal is open goes into "
     "that window (shop sale, trade, personal shop, bank, fuse option, fusion extension, pet combine)",
     "NPC item services: service frame, upgrade and its results, seal and reseal, item change, random box, fuse "
     "option, fusion extension, pet combine; Bank, personal shop list and buying, own personal shop"},
    {"QuestCommandTarget::GetTalkNPC",
     "the NPC the player talks to in the portrait dialog, which the save-point request names (none: nothing is sent)",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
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
    {"CAppPortraitServices::EnterTalkMode",
     "talking to an NPC turns the chat to its mini form and hides the quick slots, clears the NPC's balloon and "
     "forgets the talk target when the dialog closes",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppPortraitServices::OpenNpcQuestList", "the quest system fills the NPC dialog's new and running quest lists",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppPortraitServices::CloseServiceWindow",
     "closing the NPC dialog closes the open bank, item upgrade, change, seal and reseal, free market, guild war, "
     "fuse option and pet combine windows",
     "Bank, personal shop list and buying, own personal shop; NPC item services"},
    {"CAppToolAvatarServices::QueueCombatResult",
     "the Effect Tool's and the effect key dialog's play queue a combat result against the target",
     "Combat results of the developer tools"},
    {"CAppToolEffectServices::OpenEffectDataTable", "the Effect Tool opens and reloads the effect data table's file",
     "Effect data table editing"},
    {"CAppToolEffectServices::ClearSoundCache", "the tool dialogs empty the environment sound manager's loaded sounds",
     "Environment sound cache"},
    {"QuestCommandTarget::ShowPortCrewDialog",
     "the NPC dialog's port buttons open the crew employment and ship repair dialogs",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"QuestCommandTarget::RefreshPetBuffIcons", "the pet window's buff icons follow the summoned pet's buffs",
     "Activities: fishing, the pet system and the action and pet command bar"},
    {"QuestCommandTarget::RequestPetResurrect",
     "the confirmed pet resurrection is asked of the merchant NPC (the box shows, nothing is sent)",
     "Activities: fishing, the pet system and the action and pet command bar"},
    {"QuestCommandTarget::ShowQuestDetails",
     "the player's quest window: details of the tree's rows, the give-up question, the joint request, goal "
     "records, the walk to a quest's goal and the quest index search",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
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
    {"CAppObjectNpcServices::OpenNpcDialog",
     "a click on an NPC in reach (on land or at sea) opens the NPC portrait dialog on it",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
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
    {"CAppShipGameServices::ShowNpcText, SetNpcText",
     "the NPC dialog shows the ship family's answers (docking, repair, crew) on its pages",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppShipGameServices::RefreshMainHud, OnCrewEmployed, OnCrewDismissed, SetInventoryShipSlot, "
     "RemoveInventoryShipSlot",
     "the main HUD, the crew window and the inventory's ship slots follow the ship family's answers",
     "no open issue builds the crew window and the inventory's ship slots"},
    {"CAppShipGameServices::ShowRepairEffect, ShowShipCrash, StartSeaShake, SetShipBattleMode",
     "the ship family's sea effects (repair, crash, shake) and another player ship's battle mode",
     "The sea plays in the running client: the avatar ship sails and turns, other ships fire and are hit, every ship "
     "keeps its own marks and wake, and the water draws with its shaders"},
    {"TradeCommandTarget::OpenMyShopWindow and the market windows",
     "the own shop window opens, closes and toggles and gives its typed title, the shop list's search box gives its "
     "text, the viewed shop's goods show as icons or rows",
     "Market windows: the personal shop list and own shop windows, the buy box and the amount dialog"},
    {"TradeCommandTarget::GetCurrentBagSlot",
     "the inventory's current bag slot, whose item the free market's price dialog sells (none: nothing is offered)",
     "Market windows: the personal shop list and own shop windows, the buy box and the amount dialog"},
    {"TradeCommandTarget::PlaceInService for the fusion windows",
     "a bag item dropped into the fuse option, fusion extension or pet combine window, and taken out again; the "
     "windows opened and closed, their item, fee and mode, and the work started",
     "Item service windows: fuse option, fusion extension, pet combine"},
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
    {"CAppOptionsTarget::SetHelpVisible",
     "the SHOWDOCUMENT option shows the help form when it has an entry to show, else hides it",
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
