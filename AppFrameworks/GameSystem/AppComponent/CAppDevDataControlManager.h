// The developer tuning panel: named groups of lines, each line showing one data item with a label and its value,
// walked and changed with the keyboard while the panel is shown (Shift+Enter shows and hides it, Shift+F1 writes
// the "DevData" file). Every change goes through the item's setter, so the item's owner hears it at once.
//
// The panel owns its groups and a group its lines; lines point to items they do not own. Lines are drawn through
// a CAppDevDataLineDrawer (text, position, colour) set on the manager; without one nothing is drawn, yet each
// line still keeps its text as last formatted. Main thread only, under the global lock.
#pragma once

#include "AppSingletonBase.h"
#include "NiColorA.h"
#include "NiRefString.h"
#include "NiTArray.h"
#include "windef.h"

#include <cstdint>
#include <cstdio>

class CAppDataItem;
class NiRenderer;

// Puts one line of panel text on the screen.
class CAppDevDataLineDrawer
{
public:
    virtual ~CAppDevDataLineDrawer() = default;
    virtual void DrawLine(NiRenderer* pkRenderer, const char* pcText, int32_t iX, int32_t iY,
                          const NiColorA& kColor) = 0;
    // The laid-out height of a line of text, by which the pen moves down after a line.
    virtual int32_t GetLineHeight(const char* pcText) const = 0;
};

class CAppDevDataControl
{
public:
    CAppDevDataControl(CAppDataItem* pkItem, const char* pcLabel);

    // Changes the item by the key (WM_KEYDOWN only); true when the key was used.
    bool HandleKey(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    // Formats the line, keeps it as the last drawn text and draws it at the pen; returns the height used.
    int32_t Render(NiRenderer* pkRenderer, CAppDevDataLineDrawer* pkDrawer, int32_t iX, int32_t iY);
    // The line's text for the item's current value.
    void Format(char* pcOut, size_t stSize) const;

    CAppDataItem* GetItem() const { return m_pkItem; }
    const char* GetLabel() const { return m_kLabel.GetText(); }
    // Empty until the line is first drawn.
    const char* GetText() const { return m_kText.GetText(); }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool bSelected) { m_bSelected = bSelected; }

private:
    CAppDataItem* m_pkItem;
    NiRefString m_kLabel;
    NiRefString m_kText;
    bool m_bSelected;
};

class CAppDevDataGroup
{
public:
    CAppDevDataGroup(const char* pcName, bool bExpanded);
    ~CAppDevDataGroup();
    CAppDevDataGroup(const CAppDevDataGroup&) = delete;
    CAppDevDataGroup& operator=(const CAppDevDataGroup&) = delete;

    void AddItem(CAppDataItem* pkItem, const char* pcLabel);
    void ClearItems();
    // Deletes the item's lines, keeping the others' order; the number deleted. Use the manager's RemoveItem while
    // the panel may have one of them selected.
    uint32_t RemoveItem(const CAppDataItem* pkItem);
    // Null past the end.
    CAppDevDataControl* GetControl(uint32_t uiPosition) const;
    uint32_t GetControlCount() const { return m_kLines.GetSize(); }
    const char* GetName() const { return m_kName.GetText(); }
    // Draws the group line and, when expanded, its lines; returns the pen's new y.
    int32_t Render(NiRenderer* pkRenderer, CAppDevDataLineDrawer* pkDrawer, int32_t iX, int32_t iY);
    // "[name]" after an empty line, then each line's last drawn text; every line ends in CR LF.
    void Write(FILE* pkFile) const;

    bool IsExpanded() const { return m_bExpanded; }
    void SetExpanded(bool bExpanded) { m_bExpanded = bExpanded; }
    bool IsSelected() const { return m_bSelected; }
    void SetSelected(bool bSelected) { m_bSelected = bSelected; }

private:
    NiRefString m_kName;
    NiTArray<CAppDevDataControl*> m_kLines;
    bool m_bExpanded;
    bool m_bSelected;
};

class CAppDevDataControlManager : public AppSingletonBase<CAppDevDataControlManager>
{
public:
    static constexpr int32_t GROUP_LINE_HEIGHT = 12;
    static constexpr int32_t LINE_INDENT = 24;

    CAppDevDataControlManager();
    ~CAppDevDataControlManager() override;
    static CAppDevDataControlManager* GetInstance();

    // False when a group of the name exists; otherwise appends a collapsed group.
    bool AddGroup(const char* pcName);
    // The first group of exactly that name, or null.
    CAppDevDataGroup* FindGroup(const char* pcName) const;
    // Takes the item's lines out of every group (an owner calls it before the item goes); a group that lost the
    // selected line is selected itself.
    void RemoveItem(const CAppDataItem* pkItem);
    uint32_t GetGroupCount() const { return m_kGroups.GetSize(); }
    CAppDevDataGroup* GetGroup(uint32_t uiPosition) const;

    // True when the message was used (the window procedure then consumes it).
    bool HandleKey(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    void Render(NiRenderer* pkRenderer, uint16_t usX, uint16_t usY);
    void SetLineDrawer(CAppDevDataLineDrawer* pkDrawer) { m_pkDrawer = pkDrawer; }

    // Shows or hides the panel (nothing without groups); the first show selects the first group's line.
    void Toggle();
    // Writes "<program folder>..\Data\(hh_mm_ss)DevData.txt"; a file that cannot be opened is skipped.
    void SaveToFile();
    // The file SaveToFile writes for a time text "hh:mm:ss".
    static void MakeDevDataFileName(char* pcOut, size_t stSize, const char* pcProgramFolder, const char* pcTime);

    void SetFrameRate(int32_t iRate);
    void SetOcclusionCount(int32_t iCount);
    bool IsOcclusionOn() const;

    bool IsShown() const { return m_bShown; }
    int32_t GetSelectedGroupPosition() const { return m_iSelectedGroup; }
    int32_t GetSelectedLinePosition() const { return m_iSelectedLine; }

private:
    bool HandleGroupKey(UINT uiKey);
    bool HandleLineKey(UINT uiKey);
    void Select(int32_t iGroup, int32_t iLine);

    bool m_bShown;
    NiTArray<CAppDevDataGroup*> m_kGroups;
    int32_t m_iSelectedGroup;
    CAppDevDataGroup* m_pkSelectedGroup;
    int32_t m_iSelectedLine;
    CAppDevDataControl* m_pkSelectedLine;
    CAppDataItem* m_pkOcclusionCount;
    CAppDataItem* m_pkOcclusionOn;
    CAppDataItem* m_pkFrameRate;
    CAppDevDataLineDrawer* m_pkDrawer;
};
