/*
 * Keeps a position in a letter list by index and mail id, and looks the id up again once the
 * list's size differs from the remembered one.
 */
#include "CAppNoteCursor.h"

#include "CAppNote.h"

std::int32_t CAppNoteCursor::GetIndex()
{
    if (m_iIndex == -1 || m_kLetters.size() == m_stSize)
        return m_iIndex;
    for (std::size_t i = 0; i < m_kLetters.size(); ++i)
    {
        if (m_kLetters[i]->GetMailID() == m_uiMailID)
        {
            // m_stSize is not renewed here, so later calls search again while the sizes differ,
            // until SetIndex is called.
            m_iIndex = static_cast<std::int32_t>(i);
            break;
        }
    }
    return m_iIndex;
}

void CAppNoteCursor::SetIndex(std::int32_t iIndex)
{
    if (iIndex != -1)
    {
        // Clearing with -1 leaves size and id alone, as GetIndex returns before using them.
        m_stSize = m_kLetters.size();
        if (iIndex >= 0 && static_cast<std::size_t>(iIndex) < m_kLetters.size())
            m_uiMailID = m_kLetters[static_cast<std::size_t>(iIndex)]->GetMailID();
    }
    m_iIndex = iIndex;
}

CAppNote* CAppNoteCursor::GetLetter()
{
    const std::int32_t iIndex = GetIndex();
    return iIndex >= 0 && static_cast<std::size_t>(iIndex) < m_kLetters.size()
               ? m_kLetters[static_cast<std::size_t>(iIndex)].get()
               : nullptr;
}
