// CDC and CPaintDC of the dialog-framework stand-in.
#include "CDC.h"

#include "CWnd.h"

CDC::~CDC()
{
    DeleteDC();
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // Gives up an owned DC first, which would leak once m_hDC is overwritten.
    DeleteDC();
    m_hDC = ::CreateCompatibleDC(pDC != nullptr ? pDC->m_hDC : nullptr);
    m_bOwned = m_hDC != nullptr;
    return m_hDC != nullptr;
}

BOOL CDC::DeleteDC()
{
    // Only an owned DC is deleted; a borrowed one gives FALSE and stays with its owner.
    if (m_hDC == nullptr || !m_bOwned)
        return FALSE;
    const BOOL bDeleted = ::DeleteDC(m_hDC);
    m_hDC = nullptr;
    m_bOwned = false;
    return bDeleted;
}

void CDC::FillSolidRect(const RECT* pkRect, COLORREF uiColor)
{
    HBRUSH hBrush = ::CreateSolidBrush(uiColor);
    ::FillRect(m_hDC, pkRect, hBrush);
    ::DeleteObject(hBrush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF uiColor)
{
    const RECT kRect = {LONG(x), LONG(y), LONG(x + cx), LONG(y + cy)};
    FillSolidRect(&kRect, uiColor);
}

// The top and left lines stop one pixel short, so the top-right and bottom-left corners take
// uiBottomRight: a 10 x 6 rectangle at 0,0 gets a top line over x 0..8 and a right line at x 9.
void CDC::Draw3dRect(const RECT* pkRect, COLORREF uiTopLeft, COLORREF uiBottomRight)
{
    const LONG cx = pkRect->right - pkRect->left;
    const LONG cy = pkRect->bottom - pkRect->top;
    FillSolidRect(pkRect->left, pkRect->top, cx - 1, 1, uiTopLeft);
    FillSolidRect(pkRect->left, pkRect->top, 1, cy - 1, uiTopLeft);
    FillSolidRect(pkRect->left + cx - 1, pkRect->top, 1, cy, uiBottomRight);
    FillSolidRect(pkRect->left, pkRect->top + cy - 1, cx, 1, uiBottomRight);
}

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd != nullptr ? pWnd->m_hWnd : nullptr)
{
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // Cleared so that the base destructor finds no DC to delete after EndPaint has released it.
    m_hDC = nullptr;
}
