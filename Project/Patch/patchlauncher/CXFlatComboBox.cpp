/*
 * Draws an own frame over a standard combo box and completes typed text from its list. m_eDrawn
 * remembers the look last drawn; a mouse move starts a short timer, whose ticks compare cursor,
 * left button and focus with it and redraw only on a change. Characters bypass the base class and
 * collect in m_kTyped, which OnChar uses to select an item.
 */
#include "CXFlatComboBox.h"

CXFlatComboBox::CXFlatComboBox()
    : m_iButtonWidth(::GetSystemMetrics(SM_CXHTHUMB)), m_uiHighlight(::GetSysColor(COLOR_BTNHIGHLIGHT)),
      m_uiShadow(::GetSysColor(COLOR_BTNSHADOW)), m_uiFace(::GetSysColor(COLOR_BTNFACE))
{
}

LRESULT CXFlatComboBox::WindowProc(UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uiMsg)
    {
    case WM_SYSCHAR:
        return 0;
    case WM_CHAR:
        OnChar(char(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        m_bLButtonDown = true;
        return CComboBox::WindowProc(uiMsg, wParam, lParam);
    case WM_LBUTTONUP:
        m_bLButtonDown = false;
        Draw(eRaised);
        return CComboBox::WindowProc(uiMsg, wParam, lParam);
    default:
        return CComboBox::WindowProc(uiMsg, wParam, lParam);
    }
}

void CXFlatComboBox::OnPaint()
{
    // The system borders come off first, and the own frame is drawn after the default painting,
    // which would otherwise cover it.
    ModifyStyleEx(WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0, SWP_FRAMECHANGED);
    Default();
    Draw(CursorInside() || m_bHasFocus ? eRaised : eFlat);
}

bool CXFlatComboBox::CursorInside() const
{
    POINT kCursor;
    ::GetCursorPos(&kCursor);
    RECT kWindow;
    GetWindowRect(&kWindow);
    return ::PtInRect(&kWindow, kCursor) != FALSE;
}

void CXFlatComboBox::OnMouseMove(UINT nFlags, POINT kPoint)
{
    // Setting a timer with the same number replaces the running one, so repeated moves do not pile
    // up timers.
    SetTimer(eTrackTimer, eTrackInterval);
    Default();
}

void CXFlatComboBox::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != eTrackTimer)
    {
        Default();
        return;
    }
    // The key state also catches a button pressed outside this control, which m_bLButtonDown does
    // not know. The timer ends here; the next mouse move starts it again.
    if (m_bLButtonDown || (::GetKeyState(VK_LBUTTON) & 0x8000) != 0)
    {
        KillTimer(eTrackTimer);
        if (m_eDrawn == eRaised)
            Draw(ePressed);
        return;
    }
    if (!CursorInside() && !m_bHasFocus)
    {
        KillTimer(eTrackTimer);
        if (m_eDrawn == eRaised)
            Draw(eFlat);
        return;
    }
    if (m_eDrawn == eFlat)
        Draw(eRaised);
}

void CXFlatComboBox::OnSetFocus(HWND hOld)
{
    Default();
    m_bHasFocus = true;
    Draw(eRaised);
}

void CXFlatComboBox::OnKillFocus(HWND hNew)
{
    Default();
    m_bHasFocus = false;
    Draw(eFlat);
}

void CXFlatComboBox::Draw(FrameState eState)
{
    switch (eState)
    {
    case eRaised:
        DrawCombo(eRaised, m_uiShadow, m_uiHighlight);
        break;
    case ePressed:
        DrawCombo(ePressed, m_uiShadow, m_uiHighlight);
        break;
    default:
        DrawCombo(eFlat, m_uiFace, m_uiFace);
        break;
    }
}

void CXFlatComboBox::DrawCombo(FrameState eState, COLORREF uiTopLeft, COLORREF uiBottomRight)
{
    m_eDrawn = eState;
    HDC hDc = ::GetDC(m_hWnd);
    if (hDc == nullptr)
        return;
    CDC kDc(hDc);
    RECT kItem;
    GetClientRect(&kItem);
    const bool bEnabled = IsWindowEnabled() != FALSE;

    // Outer frame, then an inner one in the face colour (highlight when disabled).
    kDc.Draw3dRect(&kItem, uiTopLeft, uiBottomRight);
    ::InflateRect(&kItem, -1, -1);
    const COLORREF uiInner = bEnabled ? m_uiFace : m_uiHighlight;
    kDc.Draw3dRect(&kItem, uiInner, uiInner);

    // The drop-down button area at the right edge, framed twice in the face colour.
    RECT kButton = kItem;
    // In a client area 120 wide with a button width of 17, kItem spans 1 to 119 and the button 102
    // to 119; its inner frame then spans 103 to 118.
    kButton.left = kButton.right - m_iButtonWidth;
    kDc.Draw3dRect(&kButton, m_uiFace, m_uiFace);
    ::InflateRect(&kButton, -1, -1);
    kDc.Draw3dRect(&kButton, m_uiFace, m_uiFace);
    if (bEnabled)
    {
        RECT kEdge = kButton;
        switch (eState)
        {
        case eFlat:
            kDc.FillSolidRect(kEdge.left, kEdge.top, 1, kEdge.bottom - kEdge.top, m_uiHighlight);
            kDc.FillSolidRect(kEdge.left, kEdge.top, kEdge.right - kEdge.left, 1, m_uiHighlight);
            break;
        case eRaised:
            kDc.Draw3dRect(&kEdge, m_uiHighlight, m_uiShadow);
            break;
        case ePressed:
            ::OffsetRect(&kEdge, 1, 1);
            kDc.Draw3dRect(&kEdge, m_uiShadow, m_uiHighlight);
            break;
        }
    }
    // Cleared so that the wrapper does not delete the DC: one from GetDC has to go back through
    // ReleaseDC.
    kDc.m_hDC = nullptr;
    ::ReleaseDC(m_hWnd, hDc);
}

void CXFlatComboBox::OnChar(char cChar)
{
    if (cChar == '\b')
    {
        if (!m_kTyped.empty())
            m_kTyped.pop_back();
    }
    else if (static_cast<unsigned char>(cChar) >= 0x20)
    {
        // The unsigned cast above lets bytes from 0x80 up count as text; as signed characters they
        // would be negative and be dropped like control characters.
        m_kTyped.push_back(cChar);
    }
    if (!m_bAutoComplete || m_kTyped.empty())
        return;
    // The first item that begins with the typed text is selected; with none, the typed text stays as it is.
    const int iFound = FindString(-1, m_kTyped.c_str());
    if (iFound != CB_ERR)
    {
        SetCurSel(iFound);
        return;
    }
    // Clearing the selection also clears the edit field, so the typed text has to be set
    // afterwards.
    SetCurSel(-1);
    SetWindowText(m_kTyped.c_str());
}

std::string CXFlatComboBox::GetCompletion() const
{
    const int iSelected = GetCurSel();
    if (iSelected < 0)
        return std::string();
    const std::string kItem = GetLBText(iSelected);
    // With "Eng" typed and "English" selected this answers "lish"; an item no longer than the
    // typed text answers an empty string.
    return kItem.size() > m_kTyped.size() ? kItem.substr(m_kTyped.size()) : std::string();
}
