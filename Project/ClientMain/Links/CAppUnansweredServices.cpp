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
    {"CAppChatWorld::IsRefused",
     "chat lines of refused senders dropped and whispers to them refused (nobody is refused)",
     "Friends and refuse list"},
    {"CAppChatWorld::GetOwnGuildID", "guild chat sent to the own guild (no guild: guild chat answers NONGUILD)",
     "Guild data, the guild window and membership"},
    {"CAppChatWorld::GetObjectChatRow",
     "monsters and pets saying their object chat table lines in their head balloons (they say nothing)",
     "no open issue builds the object records' chat codes"},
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
