// UIExplainWindow: the framed information window whose content is built line by line at run time (item and
// skill information, control information, speech balloons). It owns one combination form loaded from a layout
// file; text lines, wrapped text boxes, icons and gaps are appended from top to bottom at a caller's cursor
// rectangle, and the form grows downwards with each piece so that its frame fits the content.
//
// The frame picture is rebuilt once, when the window is shown or drawn after growing, not after every piece
// (SetRebuildFramePerPiece restores a rebuild per piece). A piece wider than the window still goes in; the first
// such piece of a window writes one line to the UI error log. Ownership: the window holds its form and clones of
// the layout's objects; its owner deletes it through the virtual destructor. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NiColorA.h"
#include "NiRefPtr.h"
#include "UIRect.h"

class NiRenderer;
class UICombinationForm;
class UIObjectBase;

class UIExplainWindow
{
public:
    static constexpr std::int16_t LINE_HEIGHT = 16;
    static constexpr std::int16_t ICON_SIZE = 32;

    UIExplainWindow();
    virtual ~UIExplainWindow();
    UIExplainWindow(const UIExplainWindow&) = delete;
    UIExplainWindow& operator=(const UIExplainWindow&) = delete;

    // A new empty window of this window's class.
    virtual UIExplainWindow* CreateObject() const;
    // This window's form (cloned), loaded objects (cloned), frame name, rectangles, width limit and grow flag into
    // the other; false for null.
    virtual bool CopyTo(UIExplainWindow* pkOther) const;

    // Loads the layout file from the XML folder; the first combination form becomes the form. False when the file
    // cannot be read or holds no combination form.
    bool Load(const char* pcFile);
    // A new window the caller owns, or null.
    UIExplainWindow* Clone() const;
    // Back to the loaded size, without any child.
    void Reset();

    // Cursor operations: each piece is placed at the cursor, which then moves on for the next piece.
    // Lines from x = 15 to 15 + loaded width - 25, after a gap of 32. The pieces are virtual so that a window
    // which records what a builder writes can stand in for a drawn one.
    void BeginLines(UIRect& kCursor);
    virtual void AddTextLine(UIRect& kCursor, const char* pcText, const NiColorA& kColor, bool bGrow);
    virtual void AddTextBox(UIRect& kCursor, const char* pcText, const NiColorA& kColor, std::int32_t iStyle,
                            bool bFit);
    virtual void AddIcon(UIRect& kCursor, const char* pcIconName, bool bGrow);
    virtual void AddIconBeside(UIRect& kCursor, const char* pcIconName, bool bGrow);
    virtual void AddSpace(std::int32_t iPixels, UIRect& kCursor);
    // Appends any control (dropped without a form).
    void AddItem(UIObjectBase* pkControl);
    void SetWidth(std::int32_t iWidth);

    // Shows the form at (x, y) in UI layer 2; false without a form.
    bool ShowAt(std::int16_t sX, std::int16_t sY);
    void Hide();

    std::int16_t GetHeight() const { return m_kCurrent.GetHeight(); }
    std::int16_t GetLoadedWidth() const { return m_kLoaded.GetWidth(); }
    std::int32_t GetWidthLimit() const { return m_iWidthLimit; }
    const UIRect& GetLoadedRect() const { return m_kLoaded; }
    void SetLoadedRect(const UIRect& kRect) { m_kLoaded = kRect; }
    const UIRect& GetCurrentRect() const { return m_kCurrent; }
    bool IsShown() const;
    UICombinationForm* GetForm() const;

    // Passed to the form; nothing without one.
    void Draw(NiRenderer* pkRenderer);
    void SetShow(bool bShow);
    void SetPos(std::int16_t sX, std::int16_t sY);
    UIPoint GetPos() const;
    void SetRect(const UIRect& kRect);
    void SetAlpha(float fAlpha);

    // The first loaded clone of that name, or empty.
    NiRefPtr<UIObjectBase> FindObject(const char* pcName) const;
    void Clear();

    void SetRebuildFramePerPiece(bool bPerPiece) { m_bRebuildPerPiece = bPerPiece; }
    // Frame pictures built since the window was made (read-back for tests and benchmarks).
    std::uint32_t GetFrameBuilds() const { return m_uiFrameBuilds; }

private:
    // The form becomes its layout rectangle grown by the pixels at the bottom; the frame follows.
    void GrowForm(std::int32_t iPixels);
    void RebuildFrame();
    void BuildPendingFrame();

    NiRefPtr<UICombinationForm> m_spForm;
    std::vector<NiRefPtr<UIObjectBase>> m_kObjects;
    std::string m_kFrameName;
    UIRect m_kCurrent;
    UIRect m_kLoaded;
    std::int32_t m_iWidthLimit = -1;
    bool m_bGrow = true;
    bool m_bFramePending = false;
    bool m_bRebuildPerPiece = false;
    bool m_bWidthReported = false;
    std::uint32_t m_uiFrameBuilds = 0;
};
