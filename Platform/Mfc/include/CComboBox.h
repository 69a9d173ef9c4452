// CComboBox: the framework's combo box control object, a CWnd bound to a "ComboBox" window with the list messages
// as member functions. Threads: the dialog thread. Failure: CB_ERR as the messages answer.
#pragma once

#include <string>

#include "CWnd.h"

class CComboBox : public CWnd
{
public:
    int AddString(const char* pcText)
    {
        return int(::SendMessageA(m_hWnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pcText)));
    }
    int GetCount() const { return int(::SendMessageA(m_hWnd, CB_GETCOUNT, 0, 0)); }
    int GetCurSel() const { return int(::SendMessageA(m_hWnd, CB_GETCURSEL, 0, 0)); }
    int SetCurSel(int nSelect) { return int(::SendMessageA(m_hWnd, CB_SETCURSEL, WPARAM(nSelect), 0)); }
    // The text of a list item; empty for an index out of range.
    std::string GetLBText(int nIndex) const;
    // The first item at or after nStartAfter + 1 that begins with the text (case-insensitive), CB_ERR when none.
    int FindString(int nStartAfter, const char* pcText) const
    {
        return int(::SendMessageA(m_hWnd, CB_FINDSTRING, WPARAM(nStartAfter), reinterpret_cast<LPARAM>(pcText)));
    }
};
