// CButton: the framework's button control object, a CWnd bound to a "Button" window with the button messages as
// member functions. Threads: the dialog thread. Failure: as the messages answer.
#pragma once

#include "CWnd.h"

class CButton : public CWnd
{
public:
    int GetCheck() const { return int(::SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)); }
    void SetCheck(int nCheck) { ::SendMessageA(m_hWnd, BM_SETCHECK, WPARAM(nCheck), 0); }
    UINT GetState() const { return UINT(::SendMessageA(m_hWnd, BM_GETSTATE, 0, 0)); }
    void SetState(BOOL bHighlight) { ::SendMessageA(m_hWnd, BM_SETSTATE, WPARAM(bHighlight), 0); }
    UINT GetButtonStyle() const { return UINT(GetStyle() & 0xFFFF); }
    void SetButtonStyle(UINT nStyle, BOOL bRedraw = TRUE)
    {
        ::SendMessageA(m_hWnd, BM_SETSTYLE, WPARAM(nStyle), LPARAM(bRedraw));
    }
};
