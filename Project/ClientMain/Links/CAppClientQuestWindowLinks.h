// CAppClientQuestWindowLinks: the client's answers to the quest windows (CAppQuestWindowServices): controls of the
// game layouts by UID name, the text measurer of the default font at a list's width, the tree controls' top
// lines and selections, the level search's edit boxes, the reward grid "UID_SELECTITEMARRAY", the quest giver's
// face from the NPC resource table and the actor folder, the map table's numbers and names, the stage's world,
// the area navigator and the world map's goal markers. BindWindows is the quest system's step of the game UI set-up
// (the mini view binds the step before it). Installed with the quest runtime's links. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

class CAppClientQuestWindowLinks
{
public:
    static void Install();
    static void Uninstall();
    // The mini view's form, then the quest system's windows (after the game layouts are loaded).
    static void BindMiniView();
    static void BindWindows();
    // The reward cells the player marked in the choice grid, in cell order (none without the grid).
    static std::vector<std::uint8_t> GetSelectedRewardCells();
};
