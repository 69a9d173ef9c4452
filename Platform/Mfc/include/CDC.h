// CDC and CPaintDC: the dialog framework's device-context wrappers over the GDI subset. A CDC owns its HDC only
// when it created it (CreateCompatibleDC); CPaintDC begins painting a window in its constructor and ends it in its
// destructor. Threads: the drawing thread. Failure: BOOL results as the GDI reports them.
#pragma once

#include <windows.h>

class CWnd;

class CDC
{
public:
    CDC() = default;
    explicit CDC(HDC hDC) : m_hDC(hDC) {}
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    HDC GetSafeHdc() const { return m_hDC; }

    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL DeleteDC();
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    int SetBkMode(int iMode) { return ::SetBkMode(m_hDC, iMode); }
    COLORREF SetTextColor(COLORREF uiColor) { return ::SetTextColor(m_hDC, uiColor); }
    COLORREF SetBkColor(COLORREF uiColor) { return ::SetBkColor(m_hDC, uiColor); }
    BOOL BitBlt(int x, int y, int cx, int cy, CDC* pSrc, int xSrc, int ySrc, DWORD uiRop)
    {
        return ::BitBlt(m_hDC, x, y, cx, cy, pSrc != nullptr ? pSrc->m_hDC : nullptr, xSrc, ySrc, uiRop);
    }
    void FillRect(const RECT* pkRect, HBRUSH hBrush) { ::FillRect(m_hDC, pkRect, hBrush); }
    void FillSolidRect(const RECT* pkRect, COLORREF uiColor);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF uiColor);
    void FrameRect(const RECT* pkRect, HBRUSH hBrush) { ::FrameRect(m_hDC, pkRect, hBrush); }
    // A one-pixel frame: top and left in one colour, bottom and right in the other.
    void Draw3dRect(const RECT* pkRect, COLORREF uiTopLeft, COLORREF uiBottomRight);
    BOOL Rectangle(const RECT* pkRect)
    {
        return ::Rectangle(m_hDC, pkRect->left, pkRect->top, pkRect->right, pkRect->bottom);
    }
    int DrawText(const char* pcText, LPRECT pkRect, UINT uiFormat)
    {
        return ::DrawTextA(m_hDC, pcText, -1, pkRect, uiFormat);
    }
    void DrawFocusRect(const RECT* pkRect) { ::DrawFocusRect(m_hDC, pkRect); }

protected:
    bool m_bOwned = false;
};

class CPaintDC : public CDC
{
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

    PAINTSTRUCT m_ps = {};

private:
    HWND m_hWnd;
};
