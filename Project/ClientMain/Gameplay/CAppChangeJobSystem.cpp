/*
 * Answers what a job-change NPC's dialog needs to know and carries a job change from choice to
 * result. The class checks rest on the JOB_NPCS table, which ties a basic class to its NPC, its
 * two jobs and its quest. SelectJob stores the choice, RequestJobChange checks and sends it, and
 * OnJobChanged applies the new class and clears the choice. Player data, texts, dialogs and
 * sending go through CAppChangeJobServices, which is looked up afresh on use.
 */
#include "CAppChangeJobSystem.h"

#include <iterator>

#include "AppGameAccessors.h"
#include "AppLogOnce.h"

namespace
{
// One job-change NPC: its kind, the basic class it serves, its two jobs, their class quest, its balloon key and
// the letter of its failure messages.
struct JobNPC
{
    std::int32_t m_iKind;
    std::int32_t m_iOrigin;
    std::int32_t m_aiJobs[2];
    const char* m_pcQuest;
    const char* m_pcBalloon;
    char m_cLetter;
};

// Basic class 1 has no row, so NPCByOrigin gives null for it and it can select no job. No job
// appears in two rows, which OriginOfJob needs for a single answer.
constexpr JobNPC JOB_NPCS[] = {{27, 0, {5, 6}, "ClassW004", "WAR_CHANGEJOB_BALLOONMSG", 'W'},
                               {26, 2, {7, 8}, "ClassE003", "EXP_CHANGEJOB_BALLOONMSG", 'E'},
                               {28, 3, {9, 10}, "ClassN005", "NOV_CHANGEJOB_BALLOONMSG", 'N'},
                               {29, 4, {11, 12}, "ClassS010", "SOU_CHANGEJOB_BALLOONMSG", 'S'}};

// Indexed by class number, 0 to 12, so the order must follow the job numbers in JOB_NPCS: entry 9,
// MAGE, belongs to origin 3.
constexpr const char* CLASS_NAME_KEYS[] = {"WARRIOR",    "PIRATE",   "EXPLORER", "NOBILITY", "SOULARCH",
                                           "GUARDIAN",   "DEPENDER", "BLASTER",  "HUNTER",   "MAGE",
                                           "SOLEKNIGHT", "PRIEST",   "SHAMAN"};

// Indexed by class number minus 5: class 9 reads entry 4, the MAGE key.
constexpr const char* SUCCESS_KEYS[] = {"GUARDIAN_SUCCES_MSG1", "DEPENDER_SUCCES_MSG1", "BLASTER_SUCCES_MSG1",
                                        "HUNTER_SUCCES_MSG1",   "MAGE_SUCCES_MSG1",     "SOLEKNIGHT_SUCCES_MSG1",
                                        "PRIEST_SUCCES_MSG1",   "SHAMAN_SUCCES_MSG1"};

const JobNPC* NPCByKind(std::int32_t iKind)
{
    for (const JobNPC& kNPC : JOB_NPCS)
        if (kNPC.m_iKind == iKind)
            return &kNPC;
    return nullptr;
}

const JobNPC* NPCByOrigin(std::int32_t iOrigin)
{
    for (const JobNPC& kNPC : JOB_NPCS)
        if (kNPC.m_iOrigin == iOrigin)
            return &kNPC;
    return nullptr;
}

// The job's basic class, or -1 for a class that is no job.
std::int32_t OriginOfJob(std::int32_t iJob)
{
    for (const JobNPC& kNPC : JOB_NPCS)
        if (kNPC.m_aiJobs[0] == iJob || kNPC.m_aiJobs[1] == iJob)
            return kNPC.m_iOrigin;
    return -1;
}

// A class that is no job turns into origin -1, which no row has, so the result is null.
const char* QuestOfJob(std::int32_t iJob)
{
    const JobNPC* pkNPC = NPCByOrigin(OriginOfJob(iJob));
    return pkNPC ? pkNPC->m_pcQuest : nullptr;
}

// Tiers are 0 below 5, 1 for 5 to 12 and 2 above; OnJobChanged compares them to tell a rise from
// other class changes.
std::int32_t ClassTier(std::int32_t iClass)
{
    return iClass < 5 ? 0 : iClass <= 12 ? 1 : 2;
}

const char* ClassNameKey(std::int32_t iClass)
{
    return iClass >= 0 && iClass < static_cast<std::int32_t>(std::size(CLASS_NAME_KEYS)) ? CLASS_NAME_KEYS[iClass]
                                                                                         : nullptr;
}

std::string LetterKey(const char* pcStem, char cLetter)
{
    return std::string(pcStem) + cLetter;
}

// Held without ownership: the installer must keep the object alive until it sets another one or
// null.
CAppChangeJobServices* s_pkJobServices = nullptr;

// Before the client installs its job change links (a library's own test, a tool): the first call says so in the
// debug log, every call answers as a client without status window, NPC dialog, quests or network would.
class NotInstalledJobServices final : public CAppChangeJobServices
{
public:
    bool HasStatusWindow() override { return Missing(false); }
    std::int32_t GetLevel() override { return Missing(0); }
    std::int32_t GetOriginClass() override { return Missing(-1); }
    std::int32_t GetClassType() override { return Missing(-1); }
    std::int32_t GetTalkNPCKind() override { return Missing(-1); }
    bool IsDialogOpen() override { return Missing(false); }
    void ShowDialogMessage(std::int32_t, const char*, const std::vector<std::string>&) override { Missing(0); }
    bool IsQuestCompleted(const char*) override { return Missing(false); }
    std::string GetQuestTitle(const char*) override { return Missing(std::string()); }
    std::string GetQuestNPCName(const char*) override { return Missing(std::string()); }
    std::string GetText(const char*) override { return Missing(std::string()); }
    void SetClass(std::int32_t) override { Missing(0); }
    void RebuildSkillView() override { Missing(0); }
    void StartAvatarEffect(const char*) override { Missing(0); }
    void PlayEventSound(const char*) override { Missing(0); }
    void RefreshPortrait() override { Missing(0); }
    bool SendJobChange(std::uint32_t) override { return Missing(false); }

private:
    // Methods without a result pass a dummy 0 so that they share the one-time log.
    template <class T> T Missing(T kAnswer)
    {
        WriteLogOnce(m_bReported,
                     "job change services are not installed: the job change reaches no window, quest or server");
        return kAnswer;
    }

    bool m_bReported = false;
};

// The result is never null, so callers use it unchecked.
CAppChangeJobServices* JobServices()
{
    static NotInstalledJobServices s_kNotInstalled;
    return s_pkJobServices ? s_pkJobServices : &s_kNotInstalled;
}
} // namespace

CAppChangeJobSystem::CAppChangeJobSystem()
{
    JobChangeCommandTarget::Set(this);
}

CAppChangeJobSystem::~CAppChangeJobSystem()
{
    if (JobChangeCommandTarget::Get() == this)
        JobChangeCommandTarget::Set(nullptr);
}

CAppChangeJobSystem* CAppChangeJobSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppChangeJobSystem;
    return ms_pkInstance;
}

void CAppChangeJobSystem::SetServices(CAppChangeJobServices* pkServices)
{
    s_pkJobServices = pkServices;
}

bool CAppChangeJobSystem::IsJobChangeNPC(std::int32_t iNPCKind) const
{
    // Goes by the origin class, not the present one, so a character whose class differs from its
    // origin still matches its NPC.
    const JobNPC* pkNPC = NPCByOrigin(JobServices()->GetOriginClass());
    return pkNPC && iNPCKind == pkNPC->m_iKind;
}

bool CAppChangeJobSystem::IsLevelEnough() const
{
    CAppChangeJobServices* pkServices = JobServices();
    return pkServices->HasStatusWindow() && pkServices->GetLevel() >= JOB_LEVEL;
}

bool CAppChangeJobSystem::CanChangeJob(std::int32_t iNPCKind) const
{
    CAppChangeJobServices* pkServices = JobServices();
    // A class equal to the origin means no job has been taken yet.
    return IsJobChangeNPC(iNPCKind) && IsLevelEnough() && pkServices->GetClassType() == pkServices->GetOriginClass();
}

std::string CAppChangeJobSystem::GetBalloonText(std::int32_t iNPCKind) const
{
    const JobNPC* pkNPC = NPCByKind(iNPCKind);
    return pkNPC ? JobServices()->GetText(pkNPC->m_pcBalloon) : std::string();
}

void CAppChangeJobSystem::SelectJob(std::int32_t iChoice)
{
    // Clearing first means that an invalid choice or a missing talk NPC also drops an earlier
    // selection. With origin 3, choice 2 reads m_aiJobs[1] of that row and selects class 10.
    m_iSelectedClass = NO_CLASS;
    CAppChangeJobServices* pkServices = JobServices();
    if (pkServices->GetTalkNPCKind() < 0 || (iChoice != 1 && iChoice != 2))
        return;
    if (const JobNPC* pkNPC = NPCByOrigin(pkServices->GetOriginClass()))
        m_iSelectedClass = pkNPC->m_aiJobs[iChoice - 1];
}

void CAppChangeJobSystem::RequestJobChange()
{
    CAppChangeJobServices* pkServices = JobServices();
    const std::int32_t iNPCKind = pkServices->GetTalkNPCKind();
    const std::int32_t iOrigin = pkServices->GetOriginClass();
    // These cases end silently. Comparing origins again catches a selection that no longer fits
    // the character's basic class.
    if (m_iSelectedClass < 5 || iNPCKind < 0 || OriginOfJob(m_iSelectedClass) != iOrigin)
        return;
    const JobNPC* pkNPC = NPCByKind(iNPCKind);

    const std::int32_t iCurrent = pkServices->GetClassType();
    // Classes above 4 already hold a job, so the request stops with a message keyed by the letter
    // of the NPC being talked to; an NPC kind outside the table stops it without one.
    if (iCurrent > 4)
    {
        if (pkNPC)
            pkServices->ShowDialogMessage(-1, LetterKey("CHANGEJOB_FAIL_BY_PREVIOUS_MSG_", pkNPC->m_cLetter).c_str(),
                                          {pkServices->GetText(ClassNameKey(iCurrent))});
        return;
    }

    const char* pcQuest = QuestOfJob(m_iSelectedClass);
    // Either quest is enough: the one of the chosen job or cmade101. For class 7 the first is
    // ClassE003.
    if (!pkServices->IsQuestCompleted(pcQuest) && !pkServices->IsQuestCompleted("cmade101"))
    {
        if (pkNPC)
        {
            std::string kTitle = pkServices->GetQuestTitle(pcQuest);
            if (kTitle.empty())
                kTitle = "UnknownQuest";
            pkServices->ShowDialogMessage(
                -1, LetterKey("CHANGEJOB_FAIL_BY_QUEST_MSG_", pkNPC->m_cLetter).c_str(),
                {pkServices->GetText(ClassNameKey(m_iSelectedClass)), pkServices->GetQuestNPCName(pcQuest), kTitle});
        }
        return;
    }
    // Sends the wish and leaves the local class and the selection alone; OnJobChanged makes the
    // change.
    pkServices->SendJobChange(static_cast<std::uint32_t>(m_iSelectedClass));
}

void CAppChangeJobSystem::OnJobChanged(std::int32_t iNewClass)
{
    if (!GetAvatar())
        return;
    CAppChangeJobServices* pkServices = JobServices();
    // Must run before SetClass, since the old class is read from the services. Going from 3 to 9
    // rises from tier 0 to 1 and shows SUCCESS_KEYS[4]; a change within a tier shows no message.
    if (pkServices->IsDialogOpen() && ClassTier(iNewClass) > ClassTier(pkServices->GetClassType()))
        pkServices->ShowDialogMessage(0, iNewClass >= 5 && iNewClass <= 12 ? SUCCESS_KEYS[iNewClass - 5] : nullptr, {});
    pkServices->SetClass(iNewClass);
    pkServices->RebuildSkillView();
    m_iSelectedClass = NO_CLASS;
    pkServices->StartAvatarEffect("changeup.nif");
    pkServices->PlayEventSound("changeclass");
    pkServices->RefreshPortrait();
}

void CAppChangeJobSystem::ShowOccupationCheck()
{
    CAppChangeJobServices* pkServices = JobServices();
    const std::int32_t iNPCKind = pkServices->GetTalkNPCKind();
    const JobNPC* pkNPC = NPCByKind(iNPCKind);
    if (iNPCKind < 0 || !pkNPC)
        return;
    // The level is checked first, so a character failing both tests sees the level message. When
    // both pass, nothing is shown.
    if (!IsLevelEnough())
        pkServices->ShowDialogMessage(0, LetterKey("CHANGEJOB_FAIL_BY_LV_MSG_", pkNPC->m_cLetter).c_str(), {});
    else if (!IsJobChangeNPC(iNPCKind))
        pkServices->ShowDialogMessage(0, LetterKey("CHANGEJOB_FAIL_BY_NPC_MSG_", pkNPC->m_cLetter).c_str(), {});
}
