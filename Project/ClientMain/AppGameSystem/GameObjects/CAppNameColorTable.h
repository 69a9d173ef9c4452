// CAppNameColorTable: the 19 colours of the names drawn over heads ("%sColorTable.ini" in the settings folder:
// one section per name kind with the key "RGB", "r, g, b" 0-255; a missing key gives grey 0.5, alpha always 1),
// and the driver of every world object's head display: the per-frame update and drawing from the farthest object
// to the nearest, the name-display options, the head-board toggle and the click on another player's board.
//
// One object, loaded on the first GetInstance call and destroyed at exit. Main thread.
#pragma once

#include <cstdint>

#include "NiColorA.h"
#include "windef.h"

class CAppObjectBase;
class NiRenderer;

class CAppNameColorTable
{
public:
    static constexpr int32_t COLOR_COUNT = 19;

    static CAppNameColorTable& GetInstance();

    // Reads the colours from the file (every entry grey without it).
    void Load(const char* pcFile);
    // The entry of an index 0-18; other indexes give entry 0.
    const NiColorA& GetColor(int32_t iIndex) const;
    void GetColor(NiColorA& kOut, int32_t iIndex) const { kOut = GetColor(iIndex); }

    // Updates and draws every registered object's head display, farthest first.
    void UpdateAllHeads(NiRenderer* pkRenderer);
    // The name-display options for one object, by its object-table type.
    void ApplyNameOptions(CAppObjectBase* pkObject) const;

    // The INI section of an entry.
    static const char* GetSectionName(int32_t iIndex);

private:
    CAppNameColorTable();

    NiColorA m_akColors[COLOR_COUNT];
};

// The name options and the display distance for every registered object.
void ApplyNameOptionsToAllObjects();
// Flips every player's and user ship's head board between full and compact; the last result.
bool ToggleAllHeadBoards();
// Only a left-button-down message (0x201) is handled, by OnHeadBoardClick.
bool OnHeadBoardMouseMessage(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
// A left click on a shown head board: the player's own board handles it; another player's recruiting board asks
// to join that party. True when a board was hit.
bool OnHeadBoardClick(int16_t sX, int16_t sY, HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
