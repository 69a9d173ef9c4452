// CAppQuestWindowServices: what the quest windows ask of the client's UI and world: controls by UID name (shown,
// enabled, line spacing, the lists' and trees' visible rows, the trees' top line and selection, the edit boxes'
// texts), the text measurer that breaks a text at a list's width, the reward icon grid's selection, the quest
// giver's face, the maps' numbers and display names, the player's world, the area navigator and the world map's
// goal markers. The quest
// system fills the windows' data items itself. Every operation is pure: the client answers them with its quest
// window link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CAppQuestWindowServices
{
public:
    virtual ~CAppQuestWindowServices() = default;

    // Controls by UID name; false or nothing when the layouts hold no such control.
    virtual bool HasControl(const char* pcUID) = 0;
    virtual void ShowControl(const char* pcUID, bool bShow) = 0;
    virtual void EnableControl(const char* pcUID, bool bEnable) = 0;
    // The text box's line spacing.
    virtual void SetLineSpacing(const char* pcUID, std::int32_t iSpacing) = 0;
    // The rows a list or tree control shows at once (0 without it).
    virtual std::int32_t GetVisibleRows(const char* pcUID) = 0;
    // The text broken into the lines of the list's width with the default font (the text measurer); no lines
    // without the list.
    virtual std::vector<std::string> BreakLines(const char* pcListUID, const std::string& kText) = 0;
    // A tree control's top line (its scroll position) and its selected visible row; false when pcUID is no tree.
    virtual bool GetTreeRows(const char* pcUID, std::int32_t& iTop, std::int32_t& iSelected) = 0;
    // The tree's selection put on the visible row with its selection mark shown.
    virtual void SelectTreeRow(const char* pcUID, std::int32_t iVisibleRow) = 0;
    // The colour of the text of the tree's row template (white without one).
    virtual void GetTreeTextColour(const char* pcUID, float afColour[4]) = 0;
    // An edit box's text ("" without the box).
    virtual std::string GetEditText(const char* pcUID) = 0;
    // The reward choice grid: its selection cleared; the number of cells the player may select.
    virtual void ClearRewardSelection() = 0;
    virtual void SetRewardSelectable(std::int32_t iCount) = 0;
    // Both face images show the NPC's face picture of that object-table type and code; false, and nothing
    // shown, when the NPC has no resource record or its picture does not exist.
    virtual bool ShowNpcFace(std::int32_t iTableType, const char* pcCode) = 0;
    // The map of that resource name: its number and display name; false for a map the table does not know.
    virtual bool FindMap(const char* pcMapName, std::int32_t& iNumber, std::string& kDisplayName) = 0;
    // The player walks in the land world (not at sea, in a port or a dock).
    virtual bool IsInLandWorld() = 0;
    // The area navigator walks the player to the position in that map.
    virtual void NavigateTo(const char* pcMapName, float fX, float fY) = 0;
    // The world map shows the goal markers of the running quest of that slot, or removes them.
    virtual void ShowQuestMapMarks(std::uint16_t usSlot, bool bShow) = 0;
};
