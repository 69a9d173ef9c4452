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
    {"CAppPartyNetServices::OpenRequestNotice",
     "the request notice of a party invitation with its answer commands (the request is not answered)",
     "Request notices and notice icons, party request dialog and loot roll, battle stake box, player trade"},
    {"CAppPartyNetServices::OpenLootDice", "the loot window of a party dice roll shown and hidden",
     "Request notices and notice icons, party request dialog and loot roll, battle stake box, player trade"},
    {"CAppPartyNetServices::OnJoinedParty", "the tutorial's join-party event",
     "Quest windows, the NPC portrait dialog, the tutorial system and the help and tutorial windows"},
    {"CAppTradeNetServices::OnBuyDone",
     "the NPC shop's basket and price board: a purchase or sale finished, the "
     "trade-goods board kept and asked again",
     "NPC shop and basket, trade goods and price board"},
    {"CAppTradeNetServices::OnRequest", "the request notice of a player trade",
     "Request notices and notice icons, party request dialog and loot roll, battle stake box, player trade"},
    {"CAppTradeNetServices::StartTrade", "the player trade window: items, money, ready and confirm marks, the end",
     "Request notices and notice icons, party request dialog and loot roll, battle stake box, player trade"},
    {"CAppTradeNetServices::SetRandomBoxCompensation", "the random box window's compensation in money",
     "Item service windows: upgrade, seal, change, random box"},
    {"CAppQuestNetServices::AddQuest",
     "the quest runtime: quest slots, works, completion, rewards, history, "
     "joint and party quests, timers and goals",
     "Quest runtime: quest system, quest window and mini view"},
    {"CAppFriendNetServices::AddFriend", "the community window's friend list, refuse list and pending requests",
     "Party, party mini views, friends and refuse list, head notice board and party battle"},
    {"CAppNoteServices::SetUnreadCount", "the notice system's mail icon with the count of unread letters",
     "Request notices and notice icons"},
    {"CAppFreeMarketNetServices::SetMarket", "the free-market system's shown market, the market list and the own "
     "market's items", "Bank, personal shop list and buying, own personal shop"},
    {"CAppGuildServices",
     "the guild window, the guild list, the member and applicant lists and the NPC dialog's guild "
     "steps take the guild family's answers",
     "Guild data, guild window and membership, members and member info, applicants and guild list, guild emblems"},
    {"CAppGuildWarServices",
     "the guild-war system takes the reservation, territory, tax, battle and result records, "
     "sends the player home and ends a reservation whose battle server died",
     "Guild war: territory data, tax and ranking, the battle system, the server switch and reservation"},
    {"CAppBattleServices::AddRequestNotice", "a duel or team battle challenge becomes a request notice to answer",
     "Request notices and notice icons, battle stake box"},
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
    {"CAppChatWorld::IsRefused",
     "chat lines of refused senders dropped and whispers to them refused (nobody is refused)",
     "Friends and refuse list"},
    {"CAppChatWorld::GetOwnGuildID", "guild chat sent to the own guild (no guild: guild chat answers NONGUILD)",
     "Guild data, the guild window and membership"},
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
    {"CAppPartyServices::IsInPartyBattle",
     "the party battle's sides: an opponent's name in the PvP colour, the party battle's context menu",
     "Party, party mini views, friends and refuse list, head notice board and party battle"},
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
