// The NPC dialog's two quest lists: the quests the talk NPC offers, and the quests to report at it followed by
// its quests the player runs.
#include <vector>

#include "AppStringText.h"
#include "CAppPortraitSystem.h"
#include "CAppQuestListHelper.h"
#include "CAppQuestSystem.h"
#include "CAppRunningQuest.h"
#include "CAppTutorialSystem.h"

namespace
{
constexpr std::size_t NPC_LIST_ROWS = CAppPortraitSystem::QUEST_ROWS;
// Object-table type of the citizens, who talk about quests too.
constexpr std::int32_t TABLE_CITIZEN = CAppRunningQuest::OBJECT_CITIZEN;

bool IsSeaQuest(const CQuestInfo& kInfo)
{
    return kInfo.m_iLevelKind == CQuestInfo::LEVEL_SEA;
}
} // namespace

void CAppQuestSystem::OpenNpcQuestList(CAppPortraitSystem& kDialog)
{
    if (!FillNpcQuestLists(kDialog))
        return;
    // The tutorials about taking a quest fire as the offer form's opening.
    if (CAppTutorialSystem* pkTutorials = CAppTutorialSystem::GetInstancePointer())
        pkTutorials->OnUIEvent(1, "UID_QUESTGETFORM");
}

bool CAppQuestSystem::FillNpcQuestLists(CAppPortraitSystem& kDialog)
{
    if (!kDialog.IsTalking())
        return false;
    const CAppPortraitNpc& kNpc = kDialog.GetTalkNPC();
    if (kNpc.m_iObjectType != TABLE_MERCHANT && kNpc.m_iObjectType != TABLE_GUARD &&
        kNpc.m_iObjectType != TABLE_CITIZEN)
        return false;
    m_kTalkNpc = {kNpc.m_kCode, static_cast<std::int32_t>(kNpc.m_uiSecondID), static_cast<std::int32_t>(kNpc.m_uiID),
                  kNpc.m_iObjectType};
    for (std::string& kRow : m_akNewQuestRows)
        kRow.clear();
    kDialog.ClearQuestLists();
    const char* pcCode = m_kTalkNpc.m_kCode.c_str();

    // New quests: the NPC's quests the player may take and does not run, whose repeat count is below 2.
    std::vector<const CQuestInfo*> kTop;
    CAppQuestListHelper::GetInstance()->GetTopQuests(kTop, pcCode);
    std::size_t uiNew = 0;
    for (const CQuestInfo* pkInfo : kTop)
    {
        if (uiNew >= NPC_LIST_ROWS)
            break;
        if (!IsAvailable(*pkInfo) || pkInfo->m_iRepeatCount >= 2)
            continue;
        const bool bTooLow = ClassifyPlayerGap(*pkInfo) == GAP_SOON;
        m_akNewQuestRows[uiNew] =
            bTooLow ? AppStringText::Format(
                          "%s %s%d", pkInfo->m_kTitle.c_str(),
                          AppStringText::Text(IsSeaQuest(*pkInfo) ? "NAVALCOMBATLEVEL" : "COMBATLEVEL").c_str(),
                          int(pkInfo->m_usLevel))
                    : pkInfo->m_kTitle;
        kDialog.AddNewQuestLine(bTooLow, pkInfo->m_kTitle.c_str(), IsSeaQuest(*pkInfo), pkInfo->m_usLevel);
        ++uiNew;
    }

    // Quests to report here, in slot order.
    std::size_t uiSecond = 0;
    for (const auto& [usSlot, pkQuest] : m_kRunning)
    {
        if (uiSecond >= NPC_LIST_ROWS)
            break;
        if (pkQuest->m_pkInfo == nullptr || !pkQuest->IsRewardNpc(pcCode))
            continue;
        kDialog.AddCompletableLine(pkQuest->m_pkInfo->m_kTitle.c_str(), IsSeaQuest(*pkQuest->m_pkInfo),
                                   pkQuest->m_pkInfo->m_usLevel);
        ++uiSecond;
    }

    // The NPC's other running quests, by level, until the second list holds ten rows.
    std::vector<const CQuestInfo*> kRunning;
    for (const auto& [usSlot, pkQuest] : m_kRunning)
        if (pkQuest->m_pkInfo != nullptr && !pkQuest->IsRewardNpc(pcCode))
            kRunning.push_back(pkQuest->m_pkInfo);
    std::vector<const CQuestInfo*> kSorted;
    CAppQuestListHelper::GetInstance()->SortByLevel(kRunning, kSorted);
    for (const CQuestInfo* pkInfo : kSorted)
    {
        if (uiSecond >= NPC_LIST_ROWS)
            break;
        // A quest of this NPC that is not available because the player runs it.
        if (CheckNpcQuest(pcCode, pkInfo) != eConditionUnavailable)
            continue;
        kDialog.AddRunningLine(pkInfo->m_kTitle.c_str(), IsSeaQuest(*pkInfo), pkInfo->m_usLevel);
        ++uiSecond;
    }
    kDialog.RefreshQuestLists();
    return true;
}
