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
