// CAppChangeJobSystem: the job change. A character of a basic class may, at combat level 40, take one of the two
// jobs of its class at the job-change NPC of its class once it has completed that job's class quest. The system
// keeps the job picked in the NPC dialog, checks the conditions (a failed one shows its message in the dialog and
// sends nothing), sends the request and applies the server's answer.
//
// What it asks of the character status window, the NPC dialog, the quests, the avatar, the skill window, effects,
// event sounds and the HUD goes through CAppChangeJobServices, whose default answers neutrally (no status window,
// no NPC talked to). The NPC dialog's commands (CmdJobChange.h) reach it as their target. A singleton created on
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
    virtual bool HasStatusWindow() { return false; }
    virtual std::int32_t GetLevel() { return 0; }
    virtual std::int32_t GetOriginClass() { return -1; }
    virtual std::int32_t GetClassType() { return -1; }
    // The NPC the player talks to: its record's kind, or -1 without a talk NPC or NPC record.
    virtual std::int32_t GetTalkNPCKind() { return -1; }
    virtual bool IsDialogOpen() { return false; }
    // The NPC dialog shows the formatted string-table entry (stage -1 keeps the dialog's stage).
    virtual void ShowDialogMessage(std::int32_t iStage, const char* pcKey, const std::vector<std::string>& kArgs) {}
    // Quests: completed, the title of the quest of a code (empty: none), the name of the NPC giving it.
    virtual bool IsQuestCompleted(const char* pcCode) { return false; }
    virtual std::string GetQuestTitle(const char* pcCode) { return {}; }
    virtual std::string GetQuestNPCName(const char* pcCode) { return {}; }
    // A string-table text (the class names).
    virtual std::string GetText(const char* pcKey);
    // A successful change: the status window's and the avatar's class, the skill view, the effect on the
    // avatar's node, the event sound, the HUD's portrait.
    virtual void SetClass(std::int32_t iClass) {}
    virtual void RebuildSkillView() {}
    virtual void StartAvatarEffect(const char* pcFile) {}
    virtual void PlayEventSound(const char* pcName);
    virtual void RefreshPortrait() {}
    // The request to the server.
    virtual bool SendJobChange(std::uint32_t uiClass);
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
