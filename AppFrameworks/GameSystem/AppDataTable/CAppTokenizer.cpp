#include "CAppTokenizer.h"

#include <cstring>

CAppTokenizer::CAppTokenizer(const char* pcText) : m_kText(pcText ? pcText : ""), m_uiPosition(0) {}

bool CAppTokenizer::NextTokenView(const char* pcDelimiters, const char*& pcToken, uint32_t& uiLength)
{
    const char* pcText = m_kText.GetText();
    const uint32_t uiTextLength = m_kText.Length();
    const char* pcSet = pcDelimiters ? pcDelimiters : "";
    // Skip the delimiters at the position, then take everything up to the next one (or the end). The position
    // stays on that delimiter; the next call skips it.
    while (m_uiPosition < uiTextLength && std::strchr(pcSet, pcText[m_uiPosition]))
        m_uiPosition++;
    const uint32_t uiStart = m_uiPosition;
    while (m_uiPosition < uiTextLength && !std::strchr(pcSet, pcText[m_uiPosition]))
        m_uiPosition++;
    pcToken = pcText + uiStart;
    uiLength = m_uiPosition - uiStart;
    return uiLength != 0;
}

NiRefString CAppTokenizer::NextToken(const char* pcDelimiters)
{
    const char* pcToken = nullptr;
    uint32_t uiLength = 0;
    if (!NextTokenView(pcDelimiters, pcToken, uiLength))
        return NiRefString("");
    return m_kText.Mid(static_cast<uint32_t>(pcToken - m_kText.GetText()), static_cast<int32_t>(uiLength));
}
