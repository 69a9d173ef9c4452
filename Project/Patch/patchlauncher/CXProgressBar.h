// CXProgressBar: the launcher's block progress bar, a subclassed static control drawn as 'count' blocks. In
// progress mode the blocks up to the position's share are active and the next one is partly filled; in busy mode
// one active block moves back and forth (driven by an optional animation thread). Painting goes through a memory
// bitmap of the bar's size and is copied to the window at once.
// Owner: the dialog (a member bound to its control). Threads: the dialog thread, plus the animation thread, which
// only moves the position and requests redraws. Failure: none reported.
#pragma once

#include <atomic>
#include <thread>

#include <afxwin.h>

class CXProgressBar : public CWnd
{
public:
    enum
    {
        eModeBusy = 1,
        eModeProgress = 2
    };
    // Messages understood by the bar (WM_USER based).
    enum
    {
        WM_XPB_SETCOUNT = WM_USER + 1,
        WM_XPB_SETPOS = WM_USER + 2,
        WM_XPB_SETGAP = WM_USER + 3,
        WM_XPB_SETINTERVAL = WM_USER + 4,
        WM_XPB_SETRANGE = WM_USER + 5,
        WM_XPB_SETMODE = WM_USER + 6,
        WM_XPB_START = WM_USER + 7,
        WM_XPB_STOP = WM_USER + 8,
        WM_XPB_STEP = WM_USER + 9
    };

    CXProgressBar(int iCount, int iPosition);
    ~CXProgressBar() override;

    // Recomputes the block size from the drawing rectangle (the client rectangle when still empty).
    void RecalcLayout();
    void Step();
    void Start();
    void Stop();

    int m_iCount;
    std::atomic<int> m_iDirection{1};
    std::atomic<int> m_iPosition;
    RECT m_kRect = {0, 0, 0, 0};
    int m_iGap = 1;
    double m_dBlockHeight = 0.0;
    double m_dBlockWidth = 0.0;
    std::thread m_kThread;
    std::atomic<bool> m_bRunning{false};
    int m_iInterval = 100;
    int m_iMode = eModeBusy;
    int m_iLow = 0;
    int m_iHigh = 100;
    COLORREF m_uiBackColor;
    COLORREF m_uiBlockFill = RGB(160, 190, 220);
    COLORREF m_uiBlockBorder = RGB(50, 90, 135);
    COLORREF m_uiActiveFill = RGB(190, 220, 255);
    COLORREF m_uiActiveBorder = RGB(50, 90, 135);

protected:
    LRESULT WindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    BOOL OnEraseBkgnd(CDC*) override { return TRUE; }
    void OnSize(UINT nType, int cx, int cy) override;

private:
    void DrawBlock(CDC& kDc, int x, COLORREF uiBorder, COLORREF uiFill) const;
    void DiscardMemoryBitmap();

    HBITMAP m_hMemBitmap = nullptr;
};
