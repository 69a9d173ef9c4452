// CAppPortraitSystem: the NPC portrait dialog. Talking to an NPC loads its portrait script (stages of a text and
// up to six menu buttons, each with its commands), shows its portrait and name and keeps the NPC's two quest lists
// (new quests; reportable and running quests, ten rows each). The dialog closes when the player walks away
// (checked once a second: beyond 700 units, 4200 on a ship), and closing it closes every open NPC service window.
// Every NPC service window returns the dialog to stage 0 when it closes (ChangeStage(0)).
//
// Singleton created at start-up (GetInstance); owns its script. Main thread only; no locking. Operations report
// nothing: a missing script leaves the dialog closed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppPortraitServices.h"

class CAppPortraitData;

// The NPC a dialog opens for.
struct CAppPortraitNpc
{
    std::uint32_t m_uiID = 0;
    std::int32_t m_iObjectType = -1; // object-table type: 2 merchant, 4 guard, 5 citizen talk
    std::string m_kCode;
    std::string m_kName;
    std::string m_kModel;
    std::int32_t m_iOccupation = -1;
    std::uint32_t m_uiSecondID = 0; // the NPC's table id, which NPC-bound requests name with m_uiID
};

// One row of a quest list: the two flags (too low / sea for new quests; running / sea for the second list),
// the level text and the title.
struct CAppPortraitQuestRow
{
    bool m_bFirstFlag = false;
    bool m_bSea = false;
    std::string m_kLevel;
    std::string m_kTitle;
};

class CAppPortraitSystem : public AppSingletonBase<CAppPortraitSystem>
{
public:
    enum
    {
        MAX_MENU = 6,
        QUEST_ROWS = 10,     // rows each list takes
        SCROLL_FROM_ROWS = 6 // a list shows its scroll bar from this many rows
    };
    static constexpr float OPEN_DISTANCE = 500.0f, CLOSE_DISTANCE = 700.0f;
    static constexpr float SHIP_OPEN_DISTANCE = 4000.0f, SHIP_CLOSE_DISTANCE = 4200.0f;

    static CAppPortraitSystem* GetInstance();
    static void SetServices(CAppPortraitServices* pkServices);
    static CAppPortraitServices* GetServices();

    CAppPortraitSystem();
    ~CAppPortraitSystem() override;

    // The default script of an occupation kind 0-32, or null.
    static const char* GetDefaultScriptFile(std::int32_t iOccupation);

    void Open(const CAppPortraitNpc& kNpc);
    // A click on an NPC: refused with the fusion extension's message while that window is busy; an unknown object,
    // or the NPC already talked to, changes nothing; otherwise Open.
    void OpenByObjectID(std::uint32_t uiObjectID);
    // The port's scripted dialogs (no talk NPC): crew employment and ship repair, each needing a usable ship, and
    // leaving port without a ship (always its error text). A missing script leaves the dialog as it was.
    void ShowPortCrewPortrait();
    void ShowPortRepairPortrait();
    void ShowLeavePortPortrait();
    // The game UI's set-up: the dialog spans the screen less 100 pixels, the scroll ranges reset, then Close.
    void BindUI();
    bool LoadScript(const CAppPortraitNpc& kNpc);
    void FreeScript();
    bool ChangeStage(std::int32_t iStage);
    void ChangeStageWithText(std::int32_t iStage, const char* pcText);
    void SetScript(const char* pcText);
    void ShowQuestDialog(const char* pcText);
    void ShowQuestList(bool bOn);
    void Close();
    void Back();
    // Called every frame with the frame seconds; measures once a second.
    void CheckDistance(float fSeconds);

    // The NPC's quest lists, filled by the quest system.
    void ClearQuestLists();
    void AddNewQuestLine(bool bTooLow, const char* pcText, bool bSea, std::int32_t iLevel);
    void AddCompletableLine(const char* pcText, bool bSea, std::int32_t iLevel);
    void AddRunningLine(const char* pcText, bool bSea, std::int32_t iLevel);
    void RefreshQuestLists();

    bool IsTalking() const { return m_bTalking; }
    bool IsShown() const { return m_bShown; }
    std::int32_t GetStage() const { return m_iStage; }
    std::int32_t GetPreviousStage() const { return m_iPreviousStage; }
    const CAppPortraitNpc& GetTalkNPC() const { return m_kTalkNpc; }

    // Debug read-back.
    const std::string& GetName() const { return m_kName; }
    const std::string& GetText() const { return m_kText; }
    bool IsQuestListShown() const { return m_bQuestListShown; }
    bool IsQuestAnimationShown(std::int32_t iButton) const { return m_abAnimation[iButton]; }
    const std::vector<CAppPortraitQuestRow>& GetNewQuestRows() const { return m_kNewRows; }
    const std::vector<CAppPortraitQuestRow>& GetRunningRows() const { return m_kRunningRows; }
    // The scroll range's end of a list (0 new quests, 1 the second list).
    std::uint32_t GetScrollRange(std::int32_t iList) const { return m_auiScrollRange[iList]; }
    bool IsScrollShown(std::int32_t iList) const { return m_abScrollShown[iList]; }

private:
    enum class PortDialog
    {
        eCrew,
        eRepair,
        eLeavePort
    };
    void ShowPortDialog(PortDialog eDialog);
    void SetName(const std::string& kName);
    void SetText(const std::string& kText);
    void CloseServiceWindows();
    void HideButtonAnimations();
    void HideForms();

    std::unique_ptr<CAppPortraitData> m_pkScript;
    CAppPortraitNpc m_kTalkNpc;
    bool m_bTalking = false;
    bool m_bShown = false;
    std::int32_t m_iStage = -1;
    std::int32_t m_iPreviousStage = 0;
    std::string m_kName;
    std::string m_kText;
    bool m_bQuestListShown = false;
    bool m_abAnimation[MAX_MENU] = {};
    std::vector<CAppPortraitQuestRow> m_kNewRows;
    std::vector<CAppPortraitQuestRow> m_kRunningRows;
    std::uint32_t m_auiScrollRange[2] = {};
    bool m_abScrollShown[2] = {};
    float m_fDistanceClock = 0.0f;
};
