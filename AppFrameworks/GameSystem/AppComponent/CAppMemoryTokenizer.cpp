/*
 * Cuts a memory buffer into lines and each line into tokens, working on a private copy so that
 * terminators can be written into it. FirstToken finds and copies the line at m_uiRead, and
 * NextToken carries on from m_uiCursor within that copy. Offsets count from the start of the
 * buffer; At turns them into places in the copy.
 */
#include "CAppMemoryTokenizer.h"

#include <cstring>

namespace
{
bool IsDelimiter(char c, const char* pcDelimiters)
{
    return c == '\0' || (pcDelimiters && std::strchr(pcDelimiters, c) != nullptr);
}
} // namespace

CAppMemoryTokenizer::CAppMemoryTokenizer(const char* pcBuffer, uint32_t uiSize)
    : m_pcBuffer(pcBuffer), m_uiSize(pcBuffer ? uiSize : 0)
{
}

void CAppMemoryTokenizer::FindLineEnd(uint32_t uiMaxLineLength)
{
    // The line break stays in the copied line, so a token ends before it only when the caller's
    // delimiters include CR and LF.
    uint32_t ui = m_uiRead;
    uint32_t uiLooked = 0;
    m_uiLineEnd = m_uiRead;
    if (uiMaxLineLength != 0)
    {
        for (; uiLooked < uiMaxLineLength && ui < m_uiSize; ++ui, ++uiLooked)
        {
            if (m_pcBuffer[ui] == '\r' && ui + 1 < m_uiSize && m_pcBuffer[ui + 1] == '\n')
            {
                ++ui; // the LF ends the line
                break;
            }
            if (m_pcBuffer[ui] == '\n')
                break;
        }
        // Just past the line break, or after the last character looked at.
        m_uiLineEnd = ui < m_uiSize && uiLooked < uiMaxLineLength ? ui + 1 : ui;
    }
    m_uiLineStart = m_uiRead;
    m_kLine.assign(m_pcBuffer + m_uiLineStart, m_pcBuffer + m_uiLineEnd);
    m_kLine.push_back('\0');
    m_uiCursor = m_uiLineEnd;
}

char* CAppMemoryTokenizer::TakeToken(const char* pcDelimiters)
{
    uint32_t uiPos = m_uiRead;
    if (uiPos < m_uiLineEnd && IsDelimiter(At(uiPos), pcDelimiters))
    {
        while (uiPos < m_uiLineEnd && IsDelimiter(At(uiPos), pcDelimiters))
            ++uiPos;
        if (uiPos == m_uiLineEnd)
            return nullptr;
    }
    // With delimiters space and LF, the line a "b c" gives a, then b c without its quotes. An
    // empty pair of quotes gives an empty token, not null.
    const bool bQuoted = uiPos < m_uiLineEnd && At(uiPos) == '"';
    if (bQuoted)
        ++uiPos;
    const uint32_t uiStart = uiPos;
    for (; uiPos < m_uiLineEnd; ++uiPos)
    {
        const char c = At(uiPos);
        if (bQuoted ? c == '"' : IsDelimiter(c, pcDelimiters))
        {
            At(uiPos) = '\0';
            m_uiCursor = uiPos + 1;
            return &At(uiStart);
        }
    }
    // No end before the line end: an unquoted token ends there (the copy's terminator); an open quote is none.
    if (bQuoted || uiStart == m_uiLineEnd)
        return nullptr;
    m_uiCursor = m_uiLineEnd;
    return &m_kLine[uiStart - m_uiLineStart];
}

char* CAppMemoryTokenizer::FirstToken(uint32_t uiMaxLineLength, const char* pcDelimiters)
{
    if (m_uiRead >= m_uiSize)
        return nullptr;
    FindLineEnd(uiMaxLineLength);
    return TakeToken(pcDelimiters);
}

char* CAppMemoryTokenizer::NextToken(const char* pcDelimiters)
{
    if (m_uiCursor >= m_uiSize || m_uiCursor >= m_uiLineEnd)
    {
        // Once the line is used up, m_uiRead moves to its end, so the next FirstToken starts the
        // following line even without EndLine.
        m_uiRead = m_uiLineEnd;
        return nullptr;
    }
    m_uiRead = m_uiCursor;
    char* pcToken = TakeToken(pcDelimiters);
    if (!pcToken)
        m_uiRead = m_uiLineEnd;
    return pcToken;
}
