/*
 * Paints a row of blocks that shows either progress within a range or, in busy mode, one lit block
 * running to and fro. Callers control it through the WM_XPB messages, which change the members and
 * mostly request a repaint. In busy mode Start runs a thread that steps the position and
 * invalidates the window, while OnPaint composes the picture in a memory bitmap kept between
 * paints.
 */
#include "CXProgressBar.h"

#include <algorithm>
#include <chrono>

CXProgressBar::CXProgressBar(int iCount, int iPosition)
    : m_iCount(iCount), m_iPosition(iPosition), m_uiBackColor(::GetSysColor(COLOR_BTNFACE))
{
}

CXProgressBar::~CXProgressBar()
{
    // The thread uses this object, so it has to end before anything is torn down.
    Stop();
    DiscardMemoryBitmap();
}

void CXProgressBar::DiscardMemoryBitmap()
{
    if (m_hMemBitmap != nullptr)
        ::DeleteObject(m_hMemBitmap);
    m_hMemBitmap = nullptr;
}

void CXProgressBar::RecalcLayout()
{
    if (::IsRectEmpty(&m_kRect))
        GetClientRect(&m_kRect);
    // At least 1, so the division below is valid for an empty bar. Each block is followed by a
    // gap, the last one too: 205 pixels, 10 blocks and a gap of 1 give (205 - 10) / 10 = 19.5. The
    // fraction is kept, so rounding does not add up along the row.
    const int iCount = std::max(m_iCount, 1);
    m_dBlockWidth = double((m_kRect.right - m_kRect.left) - iCount * m_iGap) / double(iCount);
    m_dBlockHeight = double(m_kRect.bottom - m_kRect.top);
}

void CXProgressBar::OnSize(UINT, int, int)
{
    GetClientRect(&m_kRect);
    // The bitmap has the old size; the next paint creates a new one.
    DiscardMemoryBitmap();
}

void CXProgressBar::DrawBlock(CDC& kDc, int x, COLORREF uiBorder, COLORREF uiFill) const
{
    HPEN hPen = ::CreatePen(PS_SOLID, 1, uiBorder);
    HBRUSH hBrush = ::CreateSolidBrush(uiFill);
    HGDIOBJ hOldPen = kDc.SelectObject(hPen);
    HGDIOBJ hOldBrush = kDc.SelectObject(hBrush);
    ::Rectangle(kDc.m_hDC, x, 0, x + int(m_dBlockWidth), int(m_dBlockHeight));
    kDc.SelectObject(hOldPen);
    kDc.SelectObject(hOldBrush);
    ::DeleteObject(hPen);
    ::DeleteObject(hBrush);
}

void CXProgressBar::OnPaint()
{
    CPaintDC kPaint(this);
    if (::IsRectEmpty(&m_kRect))
        RecalcLayout();
    const int iWidth = m_kRect.right - m_kRect.left;
    const int iHeight = m_kRect.bottom - m_kRect.top;
    if (iWidth <= 0 || iHeight <= 0)
        return;
    CDC kMem;
    kMem.CreateCompatibleDC(&kPaint);
    if (m_hMemBitmap == nullptr)
        m_hMemBitmap = ::CreateCompatibleBitmap(kPaint.m_hDC, iWidth, iHeight);
    HGDIOBJ hOld = kMem.SelectObject(m_hMemBitmap);
    const RECT kAll = {0, 0, LONG(iWidth), LONG(iHeight)};
    kMem.FillSolidRect(&kAll, m_uiBackColor);

    // Read once, so that one paint uses a single position even if the thread steps meanwhile.
    const int iPosition = m_iPosition;
    // With low 0, high 100, position 35 and 10 blocks, dFilled is 3.5 and iLast 2: blocks 0 to 2
    // are lit and block 3 gets a bar of half its width. An upper bound of 0 counts as nothing
    // filled.
    const double dFilled = m_iHigh != 0 ? double(m_iLow + iPosition) / double(m_iHigh) * double(m_iCount) : 0.0;
    const int iLast = int(dFilled) - 1;
    double dX = 0.0;
    for (int i = 0; i < m_iCount; ++i)
    {
        const bool bActive = m_iMode == eModeBusy ? i == iPosition : i <= iLast;
        DrawBlock(kMem, int(dX), bActive ? m_uiActiveBorder : m_uiBlockBorder,
                  bActive ? m_uiActiveFill : m_uiBlockFill);
        if (m_iMode == eModeProgress && i == iLast + 1)
        {
            // The partly filled block: a bar inside a one-pixel margin, as wide as the share beyond 'last'.
            const int iLeft = int(dX) + 1;
            const int iInnerRight = int(dX) + int(m_dBlockWidth) - 1;
            const int iBar = int((dFilled - 1.0 - double(iLast)) * m_dBlockWidth);
            const RECT kBar = {LONG(iLeft), 1, LONG(std::min(iLeft + iBar, iInnerRight)),
                               LONG(int(m_dBlockHeight) - 1)};
            if (!::IsRectEmpty(&kBar))
                kMem.FillSolidRect(&kBar, m_uiActiveFill);
        }
        dX += double(m_iGap) + m_dBlockWidth;
    }
    kPaint.BitBlt(m_kRect.left, m_kRect.top, iWidth, iHeight, &kMem, 0, 0, SRCCOPY);
    // Deselected because the bitmap outlives this DC and cannot be deleted while selected in one.
    kMem.SelectObject(hOld);
}

void CXProgressBar::Step()
{
    if (m_iMode != eModeBusy)
        return;
    // The direction turns at the ends before the move: with 5 blocks the position runs 3, 4, 3 and
    // later 1, 0, 1.
    if (m_iPosition + 1 == m_iCount)
        m_iDirection = -1;
    else if (m_iPosition == 0)
        m_iDirection = 1;
    m_iPosition += m_iDirection;
}

void CXProgressBar::Start()
{
    if (m_iMode != eModeBusy)
        return;
    // Assigning to a std::thread that is still joinable would terminate the program, so an earlier
    // thread is joined first.
    Stop();
    m_bRunning = true;
    m_kThread = std::thread(
        [this]
        {
            while (m_bRunning)
            {
                Step();
                Invalidate(FALSE);
                // The interval is read anew in each round, so WM_XPB_SETINTERVAL takes effect from
                // the next sleep.
                std::this_thread::sleep_for(std::chrono::milliseconds(m_iInterval));
            }
        });
}

void CXProgressBar::Stop()
{
    // The thread notices the cleared flag within one interval; joining keeps it from outliving the bar.
    m_bRunning = false;
    if (m_kThread.joinable())
        m_kThread.join();
}

LRESULT CXProgressBar::WindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uiMsg)
    {
    case WM_XPB_SETCOUNT:
        m_iCount = int(wParam);
        RecalcLayout();
        Invalidate(FALSE);
        return 0;
    case WM_XPB_SETPOS:
        m_iPosition = int(wParam);
        Invalidate(FALSE);
        return 0;
    case WM_XPB_SETGAP:
        m_iGap = int(wParam);
        RecalcLayout();
        Invalidate(FALSE);
        return 0;
    case WM_XPB_SETINTERVAL:
        m_iInterval = int(wParam);
        return 0;
    case WM_XPB_SETRANGE:
        m_iLow = int(wParam);
        m_iHigh = int(lParam);
        return 0;
    case WM_XPB_SETMODE:
        // Stops the animation before the mode changes; it runs again only after WM_XPB_START.
        Stop();
        if (m_iMode == eModeBusy || m_iMode == eModeProgress)
            m_iMode = int(wParam);
        return 0;
    case WM_XPB_START:
        Start();
        return 0;
    case WM_XPB_STOP:
        Stop();
        return 0;
    case WM_XPB_STEP:
        Step();
        Invalidate(FALSE);
        return 0;
    default:
        return CWnd::WindowProc(uiMsg, wParam, lParam);
    }
}
