// QuestCommandTarget: the face of the NPC dialog, the pets, the player's quest window and the tutorials that the
// commands drive: the NPC the player talks to, the port dialogs, the pet window's buff icons and the resurrection
// request, the quest window's tree, details, index search and goal records, and the tutorial event of a window
// being opened. The client installs its link at start-up; tests
// install a recording double. Without an installed target no NPC is talking and no event is told. Main thread.
#pragma once

#include <cstdint>

class UIObjectBase;

struct CmdTalkNPC
{
    std::int32_t m_iSecondID = 0; // the NPC's second (table) id
    std::int32_t m_iObjectID = 0; // its server object id
    std::int32_t m_iNpcType = 0;  // the NPC data's type
};

class QuestCommandTarget
{
public:
    virtual ~QuestCommandTarget() = default;

    static QuestCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(QuestCommandTarget* pkTarget);

    // The NPC the player talks to; false when there is none.
    virtual bool GetTalkNPC(CmdTalkNPC& kNpc) = 0;
    // The tutorial system's window event (event 1): the window was opened.
    virtual void OnWindowOpened(UIObjectBase* pkWindow) = 0;

    // The quests of the dialog's NPC shown in the quest-get form and the dialog's quest rows refreshed.
    virtual void ShowNpcQuests() = 0;
    // The NPC dialog's two port dialogs: the crew employment and the ship repair.
    virtual void ShowPortCrewDialog() = 0;
    virtual void ShowPortRepairDialog() = 0;

    // The pet window's buff icons shown again from the pet's buff list.
    virtual void RefreshPetBuffIcons() = 0;
    // The request to bring the equipped dead pet back at the merchant NPC of that second id.
    virtual void RequestPetResurrect(std::int32_t iNpcSecondID) = 0;

    // The player's quest window. Rows are rows of the quest tree "UID_PCQUEST_TREEFORM".
    // The tree's selected row and its first visible row; false without the tree.
    virtual bool GetQuestTreeRows(std::int32_t& iSelected, std::int32_t& iFirstVisible) = 0;
    // The details of the quest in that row (iPage: the details page).
    virtual void ShowQuestDetails(std::int32_t iRow, std::int32_t iPage) = 0;
    // With a selected quest: the give-up question whose first button gives it up.
    virtual void AskGiveUpQuest() = 0;
    // With a selected quest: the joint request for it.
    virtual void JoinSelectedQuest() = 0;
    // The goal record (mini view) of the quest in that row switched on or off.
    virtual void ToggleGoalRecord(std::int32_t iRow) = 0;
    // Walks the player to the goal of the quest in that absolute row.
    virtual void AutoMoveToQuest(std::int32_t iRow) = 0;
    // The quest index: by the level range of its two edit boxes, all quests, the details of a row, and the
    // switch between the running list and the index.
    virtual void SearchQuestIndexByLevel() = 0;
    virtual void SearchQuestIndexAll() = 0;
    virtual void ShowQuestIndexData(std::int32_t iRow) = 0;
    virtual void SwitchQuestListTab() = 0;
};
