// The quest system's running quests, history, cool-downs and time limit, as the server reports them.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "AppStringText.h"
#include "CAppQuestRuntimeServices.h"
#include "CAppQuestSystem.h"

namespace
{
// One row ties a quest code to a tutorial event number. The two tables below hold such rows, and
// every number in them is zero or more, which leaves -1 free to mean no match.
struct QuestCodeEvent
{
    const char* pcCode;
    std::int32_t iEvent;
};

// Tutorial events of accepted quests and of rewarded ones, by quest code.
const QuestCodeEvent s_akAcceptEvents[] = {
    {"nobitutob", 4}, {"waritutob", 4}, {"soultutob", 4}, {"seartutob", 4}, {"nobitutoc", 1},
    {"waritutoc", 1}, {"soultutoc", 1}, {"seartutoc", 1}, {"nobitutod", 2}, {"waritutod", 2},
    {"soultutod", 2}, {"seartutod", 2}, {"seatuto1a", 3},
};
const QuestCodeEvent s_akRewardEvents[] = {
    {"nobisea1b", 5}, {"warisea1b", 5}, {"soulsea1b", 5}, {"searsea1b", 5}, {"tutostt01", 6}, {"fusion001", 7},
};

// Scans a table from the top and returns the first row whose code equals kCode by content, or -1
// when none does. The array is taken by reference so that its length is deduced and a table can
// grow without a count to update. Callers must test for iEvent >= 0 before reporting the event.
template <std::size_t N> std::int32_t QuestCodeEventOf(const QuestCodeEvent (&akEvents)[N], const std::string& kCode)
{
    for (const QuestCodeEvent& kEvent : akEvents)
        if (kCode == kEvent.pcCode)
            return kEvent.iEvent;
    return -1;
}

// The store owns its records as non-const objects; the running side only loads and drops their texts.
CQuestInfo& QuestTexts(const CQuestInfo& kInfo)
{
    return const_cast<CQuestInfo&>(kInfo);
}
} // namespace

CAppRunningQuest* CAppQuestSystem::FindRunning(std::uint16_t usSlot)
{
    const auto kFound = m_kRunning.find(usSlot);
    return kFound != m_kRunning.end() ? kFound->second.get() : nullptr;
}

const CAppRunningQuest* CAppQuestSystem::FindRunningQuest(std::uint16_t usSlot) const
{
    const auto kFound = m_kRunning.find(usSlot);
    return kFound != m_kRunning.end() ? kFound->second.get() : nullptr;
}

// Matches by the address of the quest record, not by its code or position. The null test keeps a
// null argument from matching a running quest that has no record.
const CAppRunningQuest* CAppQuestSystem::FindRunningQuestOf(const CQuestInfo* pkInfo) const
{
    for (const auto& kEntry : m_kRunning)
        if (pkInfo != nullptr && kEntry.second->m_pkInfo == pkInfo)
            return kEntry.second.get();
    return nullptr;
}

// Same match as FindRunningQuestOf, but gives the slot key; NO_SLOT stands for not running.
std::uint16_t CAppQuestSystem::FindSlotOf(const CQuestInfo* pkInfo) const
{
    for (const auto& kEntry : m_kRunning)
        if (pkInfo != nullptr && kEntry.second->m_pkInfo == pkInfo)
            return kEntry.first;
    return NO_SLOT;
}

// Takes ownership of the quest. When the slot is already taken the result is false and the new
// quest is destroyed on return, so a caller must not use it afterwards.
bool CAppQuestSystem::AddRunningQuestInfo(std::uint16_t usSlot, std::unique_ptr<CAppRunningQuest> pkQuest)
{
    // A taken slot keeps its quest.
    return m_kRunning.emplace(usSlot, std::move(pkQuest)).second;
}

// Common tail of the changes that affect both windows and NPC marks. Callers pass a slot to select
// it, or NO_SLOT when no particular quest is meant. The marks are refreshed even when no runtime
// services are set.
void CAppQuestSystem::QuestChanged(std::uint16_t usSelectSlot)
{
    if (CAppQuestRuntimeServices* pkServices = GetServices())
        pkServices->RefreshQuestWindows(usSelectSlot);
    RefreshAllNpcMarks();
}

// Replaces the whole running set with the server's list. Entries whose quest is unknown here are
// skipped, and if two entries share a slot the first one stays.
void CAppQuestSystem::RecvQuestDownload(const std::vector<CAppQuestDownEntry>& kEntries)
{
    m_kRunning.clear();
    for (const CAppQuestDownEntry& kEntry : kEntries)
    {
        const CQuestInfo* pkInfo = GetQuestInfo(kEntry.m_usQuest);
        if (pkInfo == nullptr)
            continue;
        auto pkQuest = std::make_unique<CAppRunningQuest>();
        pkQuest->m_usPosition = kEntry.m_usQuest;
        pkQuest->m_pkInfo = pkInfo;
        pkQuest->m_ucComplete = kEntry.m_ucComplete;
        pkQuest->m_ucFailure = kEntry.m_ucFailure;
        pkQuest->m_uiMiniView = kEntry.m_uiMiniView;
        QuestTexts(*pkInfo).ClearPreDialog();
        const std::int32_t iWorks = pkQuest->GetWorkCount();
        for (std::int32_t i = 0; i < CAppRunningQuest::WORK_COUNT; ++i)
        {
            std::uint16_t usCount = kEntry.m_ausCounts[i];
            const std::uint16_t usTarget = pkQuest->GetMissionMaxCount(i);
            // A completed quest passes all its work places, and its counts are cut to the target
            // except for collect works: with a target of 10, a received 12 becomes 10, but a
            // collect work keeps 12. An unfinished quest keeps the received counts, and a work
            // passes once its count reaches the target; places beyond the quest's works stay at 0.
            if (kEntry.m_ucComplete)
            {
                if (i < iWorks && pkQuest->GetWorkKind(i) != CAppRunningQuest::WORK_COLLECT && usCount > usTarget)
                    usCount = usTarget;
                pkQuest->m_aucPass[i] = 1;
            }
            else
                pkQuest->m_aucPass[i] = i < iWorks && usCount >= usTarget ? 1 : 0;
            pkQuest->m_ausCounts[i] = usCount;
        }
        AddRunningQuestInfo(kEntry.m_ucSlot, std::move(pkQuest));
    }
    QuestChanged(NO_SLOT);
}

// Puts a newly accepted quest into its slot, then closes the offer, refreshes the display, reports
// the tutorial event and lets the giver speak. An unknown quest or a taken slot returns false
// before any of those steps.
bool CAppQuestSystem::AddQuest(std::uint16_t usPosition, std::uint16_t usSlot)
{
    const CQuestInfo* pkInfo = GetQuestInfo(usPosition);
    if (pkInfo == nullptr)
        return false;
    auto pkQuest = std::make_unique<CAppRunningQuest>();
    pkQuest->m_usPosition = usPosition;
    pkQuest->m_pkInfo = pkInfo;
    m_pkOfferQuest = pkInfo;
    if (!AddRunningQuestInfo(usSlot, std::move(pkQuest)))
        return false;
    CAppQuestRuntimeServices* pkServices = GetServices();
    if (pkServices)
        pkServices->HideOfferForm();
    m_bOfferShown = false;
    QuestChanged(usSlot);

    const std::int32_t iEvent = QuestCodeEventOf(s_akAcceptEvents, pkInfo->m_kCode);
    if (pkServices && iEvent >= 0)
        pkServices->OnTutorialQuestEvent(iEvent);
    if (pkServices)
        pkServices->PlayEventSound("questaccept");
    ShowMessage("QUESTGET_MSG1", {pkInfo->m_kTitle});

    std::uint32_t uiGiver = 0;
    if (pkInfo->m_iSourceType == CQuestInfo::SOURCE_NPC &&
        World().FindQuestNpc(pkInfo->m_kSourceObject.c_str(), uiGiver))
    {
        // The erase count tells whether a greeting was noted for this quest, so the giver's
        // balloon is cleared only in that case and before the start dialog is spoken.
        if (m_kGreetings.erase(usPosition) != 0)
            World().ClearNpcBalloon(uiGiver);
        // Dialog texts are loaded on demand: a record that already holds its start dialog is not
        // loaded again. RemoveQuest drops the texts once the quest leaves its slot.
        if (pkInfo->m_kStartDialog.empty())
            QuestTexts(*pkInfo).LoadDialogs(GetStringDataPath().c_str());
        ShowNpcSpeech(uiGiver, pkInfo->m_kStartDialog.c_str());
    }
    return true;
}

// Stores the server's count for one work and announces progress in the centre of the screen. It
// leaves the pass flag alone, which SetWorkPass sets on its own.
void CAppQuestSystem::SetWorkCount(std::uint16_t usSlot, std::int32_t iWork, std::uint16_t usCount)
{
    CAppRunningQuest* pkQuest = FindRunning(usSlot);
    // A work index outside the quest's works names nothing.
    if (pkQuest == nullptr || iWork < 0 || iWork >= pkQuest->GetWorkCount())
        return;
    const std::uint16_t usOld = pkQuest->m_ausCounts[iWork];
    const std::uint16_t usTarget = pkQuest->GetMissionMaxCount(iWork);
    const std::int32_t iKind = pkQuest->GetWorkKind(iWork);
    // Collect works may exceed their target, so only the other kinds are cut to it.
    if (iKind != CAppRunningQuest::WORK_COLLECT && usCount > usTarget)
        usCount = usTarget;
    pkQuest->m_ausCounts[iWork] = usCount;
    CAppQuestRuntimeServices* pkServices = GetServices();
    if (pkServices)
        pkServices->RefreshQuestWindows(NO_SLOT);

    // The text is copied because the count is appended to it, and the quest's record must keep the
    // plain text. Meet and escort works are shown without numbers.
    std::string kText = pkQuest->m_pkInfo->m_kWorks[iWork].m_kText;
    if (iKind != CAppRunningQuest::WORK_MEET_NPC && iKind != CAppRunningQuest::WORK_ESCORT)
        kText += AppStringText::Format(" %d/%d", int(usCount), int(usTarget));
    if (!pkServices)
        return;
    // The old count decides whether completion is news. With a target of 10, going from 8 to 9
    // shows 9/10, going from 9 to 10 shows 10/10 with the completion word, and a further update at
    // 10 shows nothing.
    if (usCount < usTarget)
        pkServices->ShowCenterMessage(kText.c_str());
    else if (usOld < usTarget)
        pkServices->ShowCenterMessage(
            AppStringText::Format("%s (%s)", kText.c_str(), AppStringText::Text("COMPLETE").c_str()).c_str());
}

void CAppQuestSystem::SetWorkPass(std::uint16_t usSlot, std::int32_t iWork, std::uint8_t ucValue)
{
    CAppRunningQuest* pkQuest = FindRunning(usSlot);
    if (pkQuest == nullptr || iWork < 0 || iWork >= pkQuest->GetWorkCount())
        return;
    pkQuest->m_aucPass[iWork] = ucValue;
    QuestChanged(NO_SLOT);
    if (CAppQuestRuntimeServices* pkServices = GetServices())
        pkServices->RemoveQuestMapMark(*pkQuest->m_pkInfo, iWork);
}

void CAppQuestSystem::SetComplete(std::uint16_t usSlot, bool bComplete)
{
    CAppRunningQuest* pkQuest = FindRunning(usSlot);
    if (pkQuest == nullptr)
        return;
    pkQuest->m_ucComplete = bComplete ? 1 : 0;
    QuestChanged(NO_SLOT);
}

void CAppQuestSystem::SetFailure(std::uint16_t usSlot, bool bFailure)
{
    CAppRunningQuest* pkQuest = FindRunning(usSlot);
    if (pkQuest == nullptr)
        return;
    pkQuest->m_ucFailure = bFailure ? 1 : 0;
    CAppQuestRuntimeServices* pkServices = GetServices();
    if (pkServices)
    {
        pkServices->RefreshQuestWindows(NO_SLOT);
        pkServices->PlayEventSound("questfail");
    }
}

// Drops a quest with its loaded texts and any selection or offer that points to it. An empty slot
// changes nothing.
void CAppQuestSystem::RemoveQuest(std::uint16_t usSlot)
{
    const auto kFound = m_kRunning.find(usSlot);
    if (kFound == m_kRunning.end())
        return;
    // The mini view entry and the texts are reached through the quest, so they must be dealt with
    // before the erase below destroys it.
    RemoveMiniViewEntry(*kFound->second);
    if (const CQuestInfo* pkInfo = kFound->second->m_pkInfo)
    {
        QuestTexts(*pkInfo).ClearDialogs();
        QuestTexts(*pkInfo).ClearPreDialog();
        if (m_pkOfferQuest == pkInfo)
            m_pkOfferQuest = nullptr;
    }
    m_kRunning.erase(kFound);
    if (m_usSelectedSlot == usSlot)
        m_usSelectedSlot = NO_SLOT;
    if (CAppQuestRuntimeServices* pkServices = GetServices())
        pkServices->HideOfferForm();
    m_bOfferShown = false;
    QuestChanged(NO_SLOT);
}

// Finds the quest by position rather than by slot and stops at the first match.
void CAppQuestSystem::SetJointCount(std::uint16_t usPosition, std::uint8_t ucCount)
{
    for (auto& kEntry : m_kRunning)
        if (kEntry.second->m_usPosition == usPosition)
        {
            // One is taken off the received count, so 4 is stored as 3. Zero is handled apart
            // because 0 - 1 would wrap to 255 in the byte.
            kEntry.second->m_ucJointCount = ucCount > 0 ? static_cast<std::uint8_t>(ucCount - 1) : 0;
            if (CAppQuestRuntimeServices* pkServices = GetServices())
                pkServices->RefreshQuestWindows(kEntry.first);
            return;
        }
}

void CAppQuestSystem::ClearJointCounts()
{
    for (auto& kEntry : m_kRunning)
        kEntry.second->m_ucJointCount = 0;
    if (CAppQuestRuntimeServices* pkServices = GetServices())
        pkServices->RefreshQuestWindows(NO_SLOT);
}

// Needs the quest still in its slot, so it has to run before RemoveQuest; otherwise only the
// reward forms are hidden. It does not remove the quest itself.
void CAppQuestSystem::OnRewardReceived(std::uint16_t usSlot)
{
    CAppQuestRuntimeServices* pkServices = GetServices();
    if (pkServices)
        pkServices->HideRewardForms();
    const CAppRunningQuest* pkQuest = FindRunning(usSlot);
    if (pkQuest == nullptr || pkQuest->m_pkInfo == nullptr)
        return;
    const CQuestInfo& kInfo = *pkQuest->m_pkInfo;
    if (kInfo.m_iRewardMoney != 0)
        ShowMessage("MONEYGET_MSG", {std::to_string(kInfo.m_iRewardMoney)});
    m_usSelectedSlot = NO_SLOT;
    if (!pkServices)
        return;
    pkServices->PlayEventSound("questcomplete");
    const std::int32_t iEvent = QuestCodeEventOf(s_akRewardEvents, kInfo.m_kCode);
    if (iEvent >= 0)
        pkServices->OnTutorialQuestEvent(iEvent);
    pkServices->ShowQuestCompleteEffect();
}

void CAppQuestSystem::ClearHistory()
{
    m_kHistory.clear();
}

// The received count replaces the stored one and is not added to it. A position without a quest
// record is still kept in the history, but marks and the chained offer are skipped.
void CAppQuestSystem::RecvAddHistory(std::uint16_t usPosition, std::uint16_t usCount)
{
    m_kHistory[usPosition] = usCount;
    if (GetQuestInfo(usPosition) == nullptr)
        return;
    RefreshAllNpcMarks();
    OfferChainedQuest(usPosition);
}

// Replaces the whole history. Unlike RecvAddHistory it offers no chained quest, since these are
// past completions loaded in bulk.
void CAppQuestSystem::RecvHistoryDownload(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& kHistory)
{
    m_kHistory.clear();
    for (const auto& [usPosition, usCount] : kHistory)
        m_kHistory[usPosition] = usCount;
    RefreshAllNpcMarks();
}

// Being listed in the history is what counts, whatever the stored number. An unknown code gives
// false.
bool CAppQuestSystem::IsQuestDone(const char* pcCode) const
{
    const CQuestInfo* pkInfo = FindQuestInfoByCode(pcCode);
    return pkInfo && m_kHistory.count(pkInfo->m_usPosition) != 0;
}

// Zero is returned for a quest that is not in the history.
std::uint16_t CAppQuestSystem::GetHistoryCount(std::uint16_t usPosition) const
{
    const auto kFound = m_kHistory.find(usPosition);
    return kFound != m_kHistory.end() ? kFound->second : 0;
}

void CAppQuestSystem::ClearCoolTimes()
{
    m_kCoolTimes.clear();
}

void CAppQuestSystem::SetCoolTime(std::uint16_t usPosition, float fSeconds)
{
    CAppQuestCoolTime& kCoolTime = m_kCoolTimes[usPosition];
    // An existing entry is reset to a fresh one first, so nothing from an earlier cool-down
    // carries over.
    kCoolTime = CAppQuestCoolTime();
    kCoolTime.Set(usPosition, fSeconds);
}

// The pointer leads into the map, so it must not be kept past ClearCoolTimes or SetRepeatQuests,
// which empty it.
const CAppQuestCoolTime* CAppQuestSystem::FindCoolTime(std::uint16_t usPosition) const
{
    const auto kFound = m_kCoolTimes.find(usPosition);
    return kFound != m_kCoolTimes.end() ? &kFound->second : nullptr;
}

// Each entry is 6 packed bytes: a 2-byte quest position, then 4 bytes of seconds. Old cool-downs
// are dropped first, so an empty list clears them all. With a count of 3 and 14 bytes, 14 / 6
// gives 2 and two entries are read.
void CAppQuestSystem::SetRepeatQuests(std::int32_t iCount, const char* pcEntries, std::uint32_t uiBytes)
{
    constexpr std::uint32_t ENTRY_SIZE = 6;
    ClearCoolTimes();
    if (pcEntries == nullptr || iCount <= 0)
        return;
    // Entries past the payload's end are not read.
    const std::uint32_t uiCount = std::min<std::uint32_t>(static_cast<std::uint32_t>(iCount), uiBytes / ENTRY_SIZE);
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        const char* pcEntry = pcEntries + i * ENTRY_SIZE;
        std::uint16_t usPosition = 0;
        std::uint32_t uiSeconds = 0;
        // The bytes are copied out because the packed 4-byte field need not lie on an aligned
        // address.
        std::memcpy(&usPosition, pcEntry, 2);
        std::memcpy(&uiSeconds, pcEntry + 2, 4);
        SetCoolTime(usPosition, static_cast<float>(uiSeconds));
    }
}

// Starts the limit anew and announces it in whole minutes, rounded down: 90000 ms gives 90 seconds
// and the message says 1.
void CAppQuestSystem::SetLimitTime(std::uint32_t uiMilliseconds)
{
    m_fLimitTotal = static_cast<float>(uiMilliseconds) / 1000.0f;
    m_fLimitElapsed = 0.0f;
    ShowMessage("QUEST_LIMITTIME_MINUTE", {std::to_string(static_cast<std::int32_t>(m_fLimitTotal / 60.0f))});
}

// Advances the limit by the time passed and announces the last stretch. A total of zero means no
// limit is running.
void CAppQuestSystem::UpdateLimitTime(float fSeconds)
{
    if (m_fLimitTotal <= 0.0f)
        return;
    const float fBefore = m_fLimitTotal - m_fLimitElapsed;
    m_fLimitElapsed += fSeconds;
    const float fRemaining = m_fLimitTotal - m_fLimitElapsed;
    const std::int32_t iWhole = static_cast<std::int32_t>(fRemaining);
    // A message can appear only when the whole second changes, so several short frames within one
    // second do not repeat it. Going from 31.02 to 30.98 turns 31 into 30 and shows the 30-second
    // message; from 10 down, each new whole second is shown.
    if (iWhole != static_cast<std::int32_t>(fBefore) && fRemaining >= 0.0f)
    {
        if (fRemaining >= 60.0f && fRemaining < 61.0f)
            ShowMessage("QUEST_LIMITTIME_MINUTE", {"1"});
        else if (fRemaining >= 30.0f && fRemaining < 31.0f)
            ShowMessage("QUEST_LIMITTIME_SECOND", {"30"});
        else if (fRemaining < 11.0f)
            ShowMessage("QUEST_LIMITTIME_SECOND", {std::to_string(iWhole)});
    }
    // Once the time is used up both values return to zero, which makes the guard at the top end
    // later calls early.
    if (m_fLimitElapsed > m_fLimitTotal)
        m_fLimitTotal = m_fLimitElapsed = 0.0f;
}
