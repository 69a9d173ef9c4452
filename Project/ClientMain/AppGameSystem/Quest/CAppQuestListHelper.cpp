/*
 * Builds the ordered lists the quest windows show, from records that stay owned by their stores.
 * GetTopQuests chains the others: it gathers an NPC's quests, sorts them, cuts the list and then
 * moves the far ones back. The list functions append to the caller's output and never clear it, so
 * a reused list must be emptied first.
 */
#include "CAppQuestListHelper.h"

#include <algorithm>
#include <cstring>

#include <winnls.h>

#include "CAppQuestSystem.h"
#include "CAppRunningQuest.h"
#include "CQuestInfo.h"

CAppQuestListHelper* CAppQuestListHelper::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppQuestListHelper;
    return ms_pkInstance;
}

std::int32_t CAppQuestListHelper::LastCharKey(const CQuestInfo& kInfo)
{
    return CQuestInfoMgr::LastCharKey(kInfo);
}

void CAppQuestListHelper::SortByLevel(const std::vector<const CQuestInfo*>& kIn,
                                      std::vector<const CQuestInfo*>& kOut) const
{
    std::vector<const CQuestInfo*> kSorted;
    kSorted.reserve(kIn.size());
    for (const CQuestInfo* pkInfo : kIn)
        if (pkInfo)
            kSorted.push_back(pkInfo);
    // Level decides first and the last character only breaks ties: level 5 "...A" comes before
    // level 6 "...1". The sort must be stable, or quests equal in both keys could change places
    // between refreshes.
    std::stable_sort(kSorted.begin(), kSorted.end(),
                     [](const CQuestInfo* pkA, const CQuestInfo* pkB)
                     {
                         if (pkA->m_usLevel != pkB->m_usLevel)
                             return pkA->m_usLevel < pkB->m_usLevel;
                         return LastCharKey(*pkA) < LastCharKey(*pkB);
                     });
    kOut.insert(kOut.end(), kSorted.begin(), kSorted.end());
}

// Entries must not be null, which SortByLevel ensures for GetTopQuests. kOut must not be the same
// list as kIn, because it grows while kIn is being read. Without a quest system no quest counts as
// far and the order stays as it was.
void CAppQuestListHelper::MoveFarLevelsLast(const std::vector<const CQuestInfo*>& kIn,
                                            std::vector<const CQuestInfo*>& kOut) const
{
    const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
    std::vector<const CQuestInfo*> kFar;
    for (const CQuestInfo* pkInfo : kIn)
    {
        if (pkQuests && pkQuests->ClassifyPlayerGap(*pkInfo) == CAppQuestSystem::GAP_SOON)
            kFar.push_back(pkInfo);
        else
            kOut.push_back(pkInfo);
    }
    kOut.insert(kOut.end(), kFar.begin(), kFar.end());
}

std::int32_t CAppQuestListHelper::GetTopQuests(std::vector<const CQuestInfo*>& kOut, const char* pcNpcCode) const
{
    const CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer();
    std::vector<const CQuestInfo*> kGathered;
    if (!pkQuests || pkQuests->GatherNpcQuests(pcNpcCode, kGathered) == 0)
        return 0;
    std::vector<const CQuestInfo*> kSorted;
    SortByLevel(kGathered, kSorted);
    // Cutting after the sort keeps the lowest levels: of 25 gathered quests the 5 highest drop
    // out. Far quests are moved only among the 20 kept, so the move never changes which quests are
    // shown.
    if (kSorted.size() > MAX_TOP_QUESTS)
        kSorted.resize(MAX_TOP_QUESTS);
    MoveFarLevelsLast(kSorted, kOut);
    return static_cast<std::int32_t>(kSorted.size());
}

std::string CAppQuestListHelper::CutTitle(const char* pcTitle, std::size_t uiMaxBytes)
{
    if (!pcTitle)
        return std::string();
    const std::size_t uiLength = std::strlen(pcTitle);
    if (uiLength <= uiMaxBytes)
        return pcTitle;
    std::size_t uiCut = 0;
    while (uiCut < uiMaxBytes)
    {
        // The lead-byte test follows the system's ANSI code page. A lead byte right before the
        // terminator counts as one byte, so the cut never runs past the end. With a limit of 21,
        // ten double-byte characters fill 20 bytes and the eleventh would reach 22, so the cut
        // stays at 20; the dots come on top, giving 23 bytes.
        const std::size_t uiChar = IsDBCSLeadByte(BYTE(pcTitle[uiCut])) && pcTitle[uiCut + 1] != '\0' ? 2 : 1;
        if (uiCut + uiChar > uiMaxBytes)
            break;
        uiCut += uiChar;
    }
    return std::string(pcTitle, uiCut) + "...";
}

void CAppQuestListHelper::GetAreaList(const std::map<std::uint16_t, std::unique_ptr<CAppRunningQuest>>& kRunning,
                                      std::vector<std::string>& kOut, const MapNumber& kMapNumber)
{
    bool bScrolls = false;
    std::map<std::int32_t, std::string> kKnown;
    std::vector<std::string> kUnknown;
    for (const auto& kEntry : kRunning)
    {
        const CQuestInfo* pkInfo = kEntry.second ? kEntry.second->m_pkInfo : nullptr;
        if (pkInfo == nullptr)
            continue;
        // Quests from items share the one scroll category, so their source area is not listed.
        if (pkInfo->m_iSourceType == CQuestInfo::SOURCE_ITEM)
        {
            bScrolls = true;
            continue;
        }
        std::int32_t iNumber = 0;
        // The map sorts by number and keeps one entry for each; a second area with the same number
        // is dropped. With an empty kMapNumber every area counts as unknown.
        if (kMapNumber && kMapNumber(pkInfo->m_kSourceArea.c_str(), iNumber))
            kKnown.emplace(iNumber, pkInfo->m_kSourceArea);
        else if (std::find(kUnknown.begin(), kUnknown.end(), pkInfo->m_kSourceArea) == kUnknown.end())
            kUnknown.push_back(pkInfo->m_kSourceArea);
    }
    if (bScrolls)
        kOut.emplace_back("QUESTSCROLL");
    for (const auto& kEntry : kKnown)
        kOut.push_back(kEntry.second);
    kOut.insert(kOut.end(), kUnknown.begin(), kUnknown.end());
}

void CAppQuestListHelper::GetLevelList(const std::vector<const CQuestInfo*>& kInfos, std::vector<std::uint16_t>& kOut)
{
    std::vector<std::uint16_t> kLevels;
    for (const CQuestInfo* pkInfo : kInfos)
        if (pkInfo && pkInfo->m_usLevel != 0)
            kLevels.push_back(pkInfo->m_usLevel);
    // unique only removes neighbours, so the sort has to come first: 7, 3, 7 becomes 3, 7.
    std::sort(kLevels.begin(), kLevels.end());
    kLevels.erase(std::unique(kLevels.begin(), kLevels.end()), kLevels.end());
    kOut.insert(kOut.end(), kLevels.begin(), kLevels.end());
}
