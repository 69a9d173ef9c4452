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
