// CAppShipIconArray: the owned-ship icon arrays of the port and the dock ("UID_PORT_HAVESHIP_ICONARRAY",
// "UID_DOCK_HAVESHIP_ICONARRAY"): the ten-entry ship icon list filled from the fleet's slots, and the selection
// mark on the icon of one slot. Main thread.
#pragma once

#include <cstdint>

class CAppIconListData;
class UIIconArray;

class CAppShipIconArray
{
public:
    static constexpr uint32_t SLOT_COUNT = 10;

    // The list emptied, sized to ten and given the fleet's slot icons (locked, empty or the hull's).
    static void FillList(CAppIconListData* pkList);
    // The array of that name in the UI (null when it is missing).
    static UIIconArray* Find(const char* pcArray);
    // Every icon loses its selection mark (nothing for a missing array).
    static void ClearSelection(UIIconArray* pkArray);
    // The mark moves to the icon showing the slot; false when the array is missing or no cell of its window shows
    // the slot.
    static bool Select(UIIconArray* pkArray, int32_t iSlot);
};
