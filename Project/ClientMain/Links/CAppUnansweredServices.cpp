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
    {"CAppNetGameServices::OnWorldLoaded", "the tutorials told the avatar's combat and naval levels",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppPartyNetServices::OnJoinedParty", "the tutorial's join-party event",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppTradeNetServices::SetRandomBoxCompensation", "the random box window's compensation in money",
     "Item service windows: upgrade, seal, change, random box"},
    {"CAppQuestRuntimeServices::RefreshQuestWindows",
     "the quest windows: the quest tree, details and mini view follow the running quests, and the offer and reward "
     "forms show, hide and give the chosen reward cells (quests are taken and rewarded without them)",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppFreeMarketNetServices::SetMarket",
     "the free-market system's shown market, the market list and the own "
     "market's items",
     "Bank, personal shop list and buying, own personal shop"},
    {"CAppGuildWorld::IsNpcDialogOpen",
     "the guild NPC's dialog: founding checks, upgrade steps and result texts shown in it (it is never open)",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppGuildWarServices",
     "the guild-war system takes the reservation, territory, tax, battle and result records, "
     "sends the player home and ends a reservation whose battle server died",
     "Guild war: territory data, tax and ranking, the battle system, the server switch and reservation"},
    {"CAppBattleServices::OnBattleInform",
     "the battle system takes a duel or team battle's start, answers, members, "
     "ring-offs and finish",
     "the duel and team battle commands"},
    {"CAppBankServices::GetCurrentBank", "the bank window's current bank (the personal bank is assumed)",
     "Bank, personal shop list and buying, own personal shop"},
    {"CAppBankServices::GetTalkNPC", "the NPC the player talks to, named in every bank request (none: nothing is sent)",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppBankServices::GetBank", "the banks' cells and items: added, removed, moved, amounts, first free cell",
     "Bank, personal shop list and buying, own personal shop"},
    {"CAppBankServices::SetMoney", "the banks' money, the personal slot count and the shared bank's period shown",
     "Bank, personal shop list and buying, own personal shop"},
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
    {"CAppShipHudServices::IsPortraitOpen",
     "the NPC portrait dialog is open, so a battle mode change keeps the casting bar hidden",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppShipTutorialServices::RunTutorialBarrage", "the sea tutorial fires its own barrage from a side",
     "Activities: fishing, the pet system and the action and pet command bar, the level trial tower, the sea "
     "tutorial, the ranking window"},
    {"CAppPartyServices::PartyHitTestMember",
     "a right click on the party window's member entry opens that member's menu",
     "Party, party mini views, friends and refuse list, head notice board and party battle"},
    {"CAppPCTradeServices::IsNpcDialogOpen",
     "a trade is refused while the NPC portrait dialog is open, and the "
     "dialog closes when the trade window opens",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppPCTradeServices::CloseFusionWindows",
     "an open fuse option or fusion extension window closes and keeps the trade window from opening",
     "Item service windows: fuse option, fusion extension, pet combine"},
    {"CAppGuildWorld::MailTo", "the guild member window's mail button opens the send form on the member",
     "Mail records, lists and window"},
    {"CAppToolAvatarServices::QueueCombatResult", "the Effect Tool's play queues a combat result against the target",
     "Combat results of the developer tools"},
    {"CAppToolEffectServices::OpenEffectDataTable", "the Effect Tool opens and reloads the effect data table's file",
     "Effect data table editing"},
    {"CAppToolEffectServices::ClearSoundCache", "the tool dialogs empty the environment sound manager's loaded sounds",
     "Environment sound cache"},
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
