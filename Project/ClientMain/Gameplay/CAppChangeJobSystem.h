// CAppChangeJobSystem: the job change. A character of a basic class may, at combat level 40, take one of the two
// jobs of its class at the job-change NPC of its class once it has completed that job's class quest. The system
// keeps the job picked in the NPC dialog, checks the conditions (a failed one shows its message in the dialog and
// sends nothing), sends the request and applies the server's answer.
//
// What it asks of the character status window, the NPC dialog, the quests, the avatar, the skill window, effects,
// event sounds and the HUD goes through CAppChangeJobServices, every operation pure: the client answers it with its
// job change link; while none is installed a stand-in says so once in the log and answers neutrally (no status
// window, no NPC talked to). The NPC dialog's commands (CmdJobChange.h) reach it as their target. A singleton created on
// first use and destroyed with the game singletons. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CmdJobChange.h"

class CAppChangeJobServices
{
public:
    virtual ~CAppChangeJobServices() = default;

    // The character status window: whether it exists, the combat level, origin and current class.
    virtual bool HasStatusWindow() = 0;
    virtual std::int32_t GetLevel() = 0;
    virtual std::int32_t GetOriginClass() = 0;
    virtual std::int32_t GetClassType() = 0;
    // The NPC the player talks to: its record's kind, or -1 without a talk NPC or NPC record.
    virtual std::int32_t GetTalkNPCKind() = 0;
    virtual bool IsDialogOpen() = 0;
    // The NPC dialog shows the formatted string-table entry (stage -1 keeps the dialog's stage).
    virtual void ShowDialogMessage(std::int32_t iStage, const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    // Quests: completed, the title of the quest of a code (empty: none), the name of the NPC giving it.
    virtual bool IsQuestCompleted(const char* pcCode) = 0;
    virtual std::string GetQuestTitle(const char* pcCode) = 0;
    virtual std::string GetQuestNPCName(const char* pcCode) = 0;
    // A string-table text (the class names).
    virtual std::string GetText(const char* pcKey) = 0;
    // A successful change: the status window's and the avatar's class, the skill view, the effect on the
    // avatar's node, the event sound, the HUD's portrait.
    virtual void SetClass(std::int32_t iClass) = 0;
    virtual void RebuildSkillView() = 0;
    virtual void StartAvatarEffect(const char* pcFile) = 0;
    virtual void PlayEventSound(const char* pcName) = 0;
    virtual void RefreshPortrait() = 0;
    // The request to the server.
    virtual bool SendJobChange(std::uint32_t uiClass) = 0;
};

class CAppChangeJobSystem : public AppSingletonBase<CAppChangeJobSystem>, public JobChangeCommandTarget
{
public:
    static constexpr std::int32_t NO_CLASS = 21;
    static constexpr std::int32_t JOB_LEVEL = 40;

    // Installs itself as the job change commands' target.
    CAppChangeJobSystem();
    ~CAppChangeJobSystem() override;
    static CAppChangeJobSystem* GetInstance();

    // The services (not owned); null restores the neutral default.
    static void SetServices(CAppChangeJobServices* pkServices);

    bool IsJobChangeNPC(std::int32_t iNPCKind) const;
    bool IsLevelEnough() const;
    bool CanChangeJob(std::int32_t iNPCKind) const;
    std::string GetBalloonText(std::int32_t iNPCKind) const;
    void SelectJob(std::int32_t iChoice) override;
    void RequestJobChange() override;
    void OnJobChanged(std::int32_t iNewClass);
    // The dialog's answer to the occupation list: the level or wrong-NPC message of the NPC's letter.
    void ShowOccupationCheck() override;

    std::int32_t GetSelectedClass() const { return m_iSelectedClass; }

private:
    std::int32_t m_iSelectedClass = NO_CLASS;
};
