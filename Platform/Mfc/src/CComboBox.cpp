/*
 * Reads an entry's text by asking the combo box for its length, then its characters; an error from
 * either gives an empty string.
 */
#include "CComboBox.h"

std::string CComboBox::GetLBText(int nIndex) const
{
    const LRESULT lLength = ::SendMessageA(m_hWnd, CB_GETLBTEXTLEN, WPARAM(nIndex), 0);
    if (lLength < 0)
        return std::string();
    // One byte more for the terminator the control writes.
    std::string kText(size_t(lLength) + 1, '\0');
    const LRESULT lCopied =
        ::SendMessageA(m_hWnd, CB_GETLBTEXT, WPARAM(nIndex), reinterpret_cast<LPARAM>(kText.data()));
    kText.resize(lCopied < 0 ? 0 : size_t(lCopied));
    return kText;
}
