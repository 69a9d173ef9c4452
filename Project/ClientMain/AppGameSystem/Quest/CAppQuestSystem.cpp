/*
 * Keeps the quest system's single object and its reset, decides which quest mark each NPC shows,
 * and runs the frame timers. A refresh turns an object id into its code, ComputeNpcMark weighs the
 * running and offered quests for that code, and SetNpcMark stores the result and puts it on the
 * NPC. Computing a mark also has effects: it clears the NPC's balloon and may make the NPC speak.
 * The world and the runtime services are static pointers that are set from outside and not owned
 * here.
 */
#include "CAppQuestSystem.h"

#include <iterator>

#include "CAppQuestListHelper.h"
#include "CAppQuestRuntimeServices.h"

namespace
{
// The world before the client installs its own (and after it leaves): no map is loaded, so there is no NPC to find,
// mark or give a balloon, and file names stay as given.
class CAppQuestNoWorld : public CAppQuestNpcWorld
{
public:
    bool FindQuestNpc(const char*, std::uint32_t&) override { return false; }
    bool GetObjectCode(std::uint32_t, std::string&, std::int32_t&) override { return false; }
    void ForEachNpc(const std::function<void(std::uint32_t)>&) override {}
    void ClearNpcBalloon(std::uint32_t) override {}
    bool ShowNpcBalloon(std::uint32_t, const char*) override { return false; }
    void SetNpcQuestMark(std::uint32_t, std::int32_t) override {}
    std::string GetClassChangeBalloon(std::uint32_t) override { return {}; }
    bool IsNpcBalloonShown(std::uint32_t) override { return false; }
    bool GetCurrentMap(std::string&, std::string&) override { return false; }
    std::string GetLocalizedFileName(const char* pcFile) override { return pcFile ? pcFile : ""; }
};

CAppQuestNoWorld s_kNoWorld;
// Never null, since SetWorld puts the empty world back for a null argument, so world calls need no
// check.
CAppQuestNpcWorld* s_pkWorld = &s_kNoWorld;
// May be null, so each use tests it first.
CAppQuestRuntimeServices* s_pkRuntime = nullptr;

} // namespace

CAppQuestSystem* CAppQuestSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppQuestSystem;
    return ms_pkInstance;
}

CAppQuestSystem::CAppQuestSystem()
{
    CreateWindowItems();
}

// The texts are cleared before the running quests, because those records hold the pointers through
// which the definitions are reached.
void CAppQuestSystem::Reset()
{
    // The quest definitions stay: they are read once at start-up. The history and cool-downs come again with the
    // next character download.
    for (auto& kEntry : m_kRunning)
        if (kEntry.second->m_pkInfo)
        {
            // The store owns its records as non-const objects; only their texts loaded on demand change.
            auto* pkInfo = const_cast<CQuestInfo*>(kEntry.second->m_pkInfo);
            pkInfo->ClearDialogs();
            pkInfo->ClearPreDialog();
        }
    m_kRunning.clear();
    m_kHistory.clear();
    m_kGuards.clear();
    m_kNpcMarks.clear();
    m_kNpcStates.clear();
    m_kGreetings.clear();
    // Only the pointer is dropped; the cache of escort texts stays filled.
    m_pkEscortDialog = nullptr;
    m_iEscortNpc = -1;
    m_fLimitTotal = m_fLimitElapsed = 0.0f;
    m_bScrollInUse = false;
    m_kScroll = {};
    m_kTalkNpc = {};
    m_pkOfferQuest = nullptr;
    m_usSelectedSlot = NO_SLOT;
    m_bOfferShown = false;
    m_fSpeechTime = 0.0f;
    m_kIndexResults.clear();
    m_usTreeSlot = NO_SLOT;
}

// The list helper lives as long as the quest system that made it.
CAppQuestSystem::~CAppQuestSystem()
{
    ReleaseWindowItems();
    CAppQuestListHelper::DestroyInstance();
}

void CAppQuestSystem::SetWorld(CAppQuestNpcWorld* pkWorld)
{
    // The caller keeps ownership and must set another world, or null, before destroying this one.
    s_pkWorld = pkWorld ? pkWorld : &s_kNoWorld;
}

CAppQuestNpcWorld& CAppQuestSystem::World()
{
    return *s_pkWorld;
}

void CAppQuestSystem::SetServices(CAppQuestRuntimeServices* pkServices)
{
    s_pkRuntime = pkServices;
}

CAppQuestRuntimeServices* CAppQuestSystem::GetServices()
{
    return s_pkRuntime;
}

void CAppQuestSystem::SetGuardInfo(std::uint32_t uiGuardID, std::int32_t iValue)
{
    m_kGuards[uiGuardID] = iValue;
}

bool CAppQuestSystem::GetGuardInfo(std::uint32_t uiGuardID, std::int32_t& iValue) const
{
    const auto kFound = m_kGuards.find(uiGuardID);
    // iValue is left untouched when the guard is unknown.
    if (kFound == m_kGuards.end())
        return false;
    iValue = kFound->second;
    return true;
}

// The first rule that matches decides: a quest to report, then a new quest, a running one, one
// soon in reach, and last the remaining level gap. iObjectID is -1 when the caller knows only the
// code.
std::int32_t CAppQuestSystem::ComputeNpcMark(const char* pcCode, std::int64_t iObjectID)
{
    if (pcCode == nullptr)
        return MARK_NONE;
    std::uint32_t uiNpc = 0;
    // uiNpc is valid only when bFound is true. Without an NPC no offered quests are gathered, but
    // the running quests can still give a mark.
    const bool bFound = s_pkWorld->FindQuestNpc(pcCode, uiNpc);
    if (bFound)
    {
        // Cleared before the class-change text is shown; the loop over the offered quests later
        // tests whether a balloon is showing.
        s_pkWorld->ClearNpcBalloon(uiNpc);
        const std::string kBalloon = s_pkWorld->GetClassChangeBalloon(uiNpc);
        if (!kBalloon.empty())
            ShowNpcSpeech(uiNpc, kBalloon.c_str());
    }
    // An escort quest is not marked on its own escort NPC, unless it is reported there.
    const auto kSkipEscort = [&](const CAppRunningQuest& kQuest)
    { return kQuest.HasEscortMission() && iObjectID != -1 && iObjectID == m_iEscortNpc; };

    for (const auto& kEntry : m_kRunning)
    {
        const CAppRunningQuest& kQuest = *kEntry.second;
        const bool bReport = kQuest.IsRewardNpc(pcCode);
        // On the escort NPC itself the quest counts only when it is reported there, so the
        // meet-NPC test below is skipped too.
        if (kSkipEscort(kQuest) && !bReport)
            continue;
        if (bReport)
            return MARK_REPORT;
        if (kQuest.IsMeetNpcTarget(pcCode))
        {
            // With a known object, a kept state other than 1 hides the report mark; no kept state
            // or no object id lets it through.
            const auto kState = m_kNpcStates.find(static_cast<std::int32_t>(iObjectID));
            if (iObjectID == -1 || kState == m_kNpcStates.end() || kState->second == 1)
                return MARK_REPORT;
        }
    }

    // -1 means that no offered quest has been classified.
    std::int32_t iLastGap = -1;
    std::vector<const CQuestInfo*> kTop;
    if (bFound)
        CAppQuestListHelper::GetInstance()->GetTopQuests(kTop, pcCode);
    std::string kNpcCode;
    std::int32_t iTableType = -1;
    if (bFound)
        s_pkWorld->GetObjectCode(uiNpc, kNpcCode, iTableType);
    for (const CQuestInfo* pkInfo : kTop)
    {
        // At a guard an escort quest settles the mark at once: state 1 gives MARK_NEW, any other
        // or no state MARK_NONE. The quests after it are not looked at.
        if (pkInfo->m_ucEscortMission != CQuestInfo::NO_ESCORT && iTableType == TABLE_GUARD)
        {
            const auto kState = m_kNpcStates.find(static_cast<std::int32_t>(uiNpc));
            return kState != m_kNpcStates.end() && kState->second == 1 ? MARK_NEW : MARK_NONE;
        }
        // The gathered quests passed the NPC's condition check.
        iLastGap = ClassifyPlayerGap(*pkInfo);
        // A fitting quest is also passed over while the NPC's balloon shows, so a class-change
        // text is not replaced by a greeting. The mark then comes from the steps below.
        if (iLastGap != GAP_FITS || s_pkWorld->IsNpcBalloonShown(uiNpc))
            continue;
        // The store owns its records as non-const objects; the pre-dialog is loaded on demand.
        auto* pkGreeting = const_cast<CQuestInfo*>(pkInfo);
        // The answer only decides between clearing the balloon and greeting; the mark is MARK_NEW
        // either way. The greeting is noted only when the NPC really said it.
        if (!pkGreeting->CheckLevelLoadPreDialog(GetPlayerLevel(CQuestInfo::LEVEL_LAND),
                                                 GetPlayerLevel(CQuestInfo::LEVEL_SEA), GetStringDataPath().c_str()))
            s_pkWorld->ClearNpcBalloon(uiNpc);
        else if (pkGreeting->m_ucPreDialogLoaded && ShowNpcSpeech(uiNpc, pkGreeting->m_kPreDialog.c_str()))
            m_kGreetings[pkInfo->m_usPosition] = 0;
        return MARK_NEW;
    }

    // Tested after the offered quests, so a quest that can be taken now hides one in progress.
    for (const auto& kEntry : m_kRunning)
    {
        const CAppRunningQuest& kQuest = *kEntry.second;
        if (!kSkipEscort(kQuest) && CheckNpcQuest(pcCode, kQuest.m_pkInfo) == eConditionUnavailable)
            return MARK_RUNNING;
    }

    // A second pass, so that a quest soon in reach ranks below a running one.
    for (const CQuestInfo* pkInfo : kTop)
    {
        iLastGap = ClassifyPlayerGap(*pkInfo);
        if (iLastGap == GAP_SOON)
            return MARK_SOON;
    }
    // The gap values equal the marks of the same meaning (0 new, 1 soon, 4 none), so the last
    // quest's gap is returned as the mark: a last gap of 4 is MARK_NONE.
    return iLastGap == -1 ? MARK_NONE : iLastGap;
}

void CAppQuestSystem::SetNpcMark(const char* pcCode, std::int32_t iMark)
{
    if (!pcCode)
        return;
    // Kept even when the NPC is not in the world, so GetNpcMark can answer for it. Objects that
    // share a code share one entry, and the latest mark stands.
    m_kNpcMarks[pcCode] = iMark;
    std::uint32_t uiNpc = 0;
    if (s_pkWorld->FindQuestNpc(pcCode, uiNpc))
        s_pkWorld->SetNpcQuestMark(uiNpc, iMark);
}

void CAppQuestSystem::RefreshNpcMark(std::uint32_t uiObjectID)
{
    std::string kCode;
    std::int32_t iTableType = -1;
    if (!s_pkWorld->GetObjectCode(uiObjectID, kCode, iTableType))
        return;
    // The object id is passed along so that the escort and state rules apply to this very object.
    SetNpcMark(kCode.c_str(), ComputeNpcMark(kCode.c_str(), uiObjectID));
}

void CAppQuestSystem::RefreshNpcMarkById(std::uint32_t uiObjectID)
{
    std::string kCode;
    std::int32_t iTableType = -1;
    // Objects of other table types keep their mark untouched.
    if (s_pkWorld->GetObjectCode(uiObjectID, kCode, iTableType) &&
        (iTableType == TABLE_MERCHANT || iTableType == TABLE_GUARD))
        RefreshNpcMark(uiObjectID);
}

void CAppQuestSystem::RefreshAllNpcMarks()
{
    s_pkWorld->ForEachNpc([this](std::uint32_t uiObjectID) { RefreshNpcMark(uiObjectID); });
}

bool CAppQuestSystem::ShowNpcSpeech(std::uint32_t uiObjectID, const char* pcText)
{
    // A full stop is what the quest text table gives for a missing text, so such texts are never
    // spoken.
    if (!pcText || !pcText[0] || pcText[0] == '.' || pcText[0] == ' ')
        return false;
    if (!s_pkWorld->ShowNpcBalloon(uiObjectID, pcText))
        return false;
    // One timer serves every NPC: each new speech starts the ten seconds again.
    m_fSpeechTime = SPEECH_SECONDS;
    return true;
}

std::int32_t CAppQuestSystem::GetNpcMark(const char* pcCode) const
{
    const auto kFound = pcCode ? m_kNpcMarks.find(pcCode) : m_kNpcMarks.end();
    // -1 means that nothing is stored, which differs from a stored MARK_NONE (4). A null code
    // counts as not stored.
    return kFound == m_kNpcMarks.end() ? -1 : kFound->second;
}

void CAppQuestSystem::Update(float fSeconds)
{
    UpdateLimitTime(fSeconds);
    for (auto kIt = m_kCoolTimes.begin(); kIt != m_kCoolTimes.end();)
    {
        kIt->second.Update(fSeconds);
        // A cool-down ends once less than one second remains: 0.9 is erased, 1.0 stays. erase
        // returns the next entry, which keeps the loop valid.
        kIt = kIt->second.GetRemaining() < 1.0f ? m_kCoolTimes.erase(kIt) : std::next(kIt);
    }
    if (m_fSpeechTime > 0.0f)
    {
        m_fSpeechTime -= fSeconds;
        if (m_fSpeechTime < 0.0f)
        {
            m_fSpeechTime = 0.0f;
            std::string kCode;
            std::int32_t iTableType = -1;
            // The look-up serves as a test that the escort NPC still exists; its code and type are
            // not used. Only the escort NPC's balloon is cleared here.
            if (m_iEscortNpc != -1 &&
                s_pkWorld->GetObjectCode(static_cast<std::uint32_t>(m_iEscortNpc), kCode, iTableType))
                s_pkWorld->ClearNpcBalloon(static_cast<std::uint32_t>(m_iEscortNpc));
        }
    }
}

void CAppQuestSystem::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    // Without services the message is dropped silently; Box does the same.
    if (s_pkRuntime)
        s_pkRuntime->ShowMessage(pcKey, kArgs);
}

void CAppQuestSystem::Box(const char* pcKey)
{
    if (s_pkRuntime)
        s_pkRuntime->ShowBox(pcKey);
}
