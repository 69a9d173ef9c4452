// NiMBCString2D: the walks over the text: the full layout (Rebuild) and the two line splitters. Each walks the
// bytes of the system code page once; a lead byte takes the byte after it (the terminating 0 when the text ends
// there), and a colour tag is a '<' with a '>' at or after it while markup is on.
#include "NiMBCString2D.h"

#include "winnls.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// The '>' closing a tag that starts at pcText[i], or -1.
std::int32_t FindTagEnd(const char* pcText, std::uint32_t uiLength, std::uint32_t i)
{
    const void* pvEnd = std::memchr(pcText + i, '>', uiLength - i);
    return pvEnd ? static_cast<std::int32_t>(static_cast<const char*>(pvEnd) - pcText) : -1;
}

NiRefString Bytes(const char* pcText, std::uint32_t uiEnd)
{
    return NiRefString(std::string(pcText, uiEnd).c_str());
}

// Where a line that is full at byte uiFirst ends. Under the word rule, a word of fewer than five letters moves whole
// to the next line; a longer one is cut one byte early and gets a hyphen.
std::uint32_t LineBreak(bool bWordRule, std::uint32_t uiLetters, char c, std::uint32_t uiFirst, bool& bHyphen)
{
    bHyphen = false;
    if (!bWordRule || uiLetters == 0 || !IsAsciiLetter(c))
        return uiFirst;
    if (uiLetters < 5)
        return uiFirst - std::min(uiLetters, uiFirst);
    if (uiFirst == 0)
        return uiFirst;
    bHyphen = true;
    return uiFirst - 1;
}

} // namespace

void NiMBCString2D::Rebuild()
{
    ClearScreenRects();
    m_usWidth = m_usHeight = 0;
    m_usLineCount = 1;
    m_kGlyphs.clear();
    m_kLines.clear();
    if (m_kText.IsEmpty() || !m_spFont)
        return;

    const NiRefString kText = m_kText; // a tag may not change it, but the walk keeps its own reference
    const char* pcText = kText.GetText();
    const std::uint32_t uiLength = kText.Length();
    LayoutPen kPen{m_sOriginX, m_sOriginY};
    m_ucTruncated = 0;
    const std::int32_t iLineStep = m_usLineHeight + m_sLineSpacing;

    for (std::uint32_t i = 0; i < uiLength; ++i)
    {
        char c = pcText[i];
        if (m_ucMarkup && c == '<')
        {
            const std::int32_t iClose = FindTagEnd(pcText, uiLength, i);
            if (iClose >= 0)
            {
                ApplyTag(pcText + i, pcText + iClose);
                i = static_cast<std::uint32_t>(iClose) + 1;
                c = pcText[i]; // the terminating 0 after a tag at the end
            }
        }
        const std::uint32_t uiFirst = i;
        const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE && i < uiLength;
        if (bDouble)
            ++i;

        if (IsLineBreak(c))
        {
            // A line break tests the line step, a wrap below only the glyph height.
            if (!NewLayoutLine(kPen, pcText, i + 1, iLineStep))
            {
                m_ucTruncated = 1;
                break;
            }
            continue;
        }

        const NiMBCGlyph* pkGlyph = m_spFont->GetGlyph(pcText + uiFirst, bDouble, m_iStyle);
        if (!pkGlyph)
            continue;
        m_kGlyphs.push_back(pkGlyph);
        NiScreenTexture* pkTexture = GetOrCreatePageScreenTexture(pkGlyph->m_ucPage);
        if (OverflowsLine(kPen, *pkGlyph) && !NewLayoutLine(kPen, pcText, uiFirst, m_usLineHeight))
        {
            m_ucTruncated = 1;
            break;
        }
        PlaceGlyph(kPen, *pkGlyph, pkTexture, m_kColor);
    }

    m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, kPen.m_uiLineWidth));
    m_usHeight = static_cast<std::uint16_t>(iLineStep * m_usLineCount);
    AppendLine(pcText, kPen.m_uiLineStart, uiLength);
    MarkScreenTexturesChanged();
    SetBackground(m_ucBackground != 0);
    RememberLayoutInputs();
}

const char* NiMBCString2D::SetTextFirstLine(const char* pcText, bool bRebuild)
{
    const NiRefString kKeep = m_kText; // pcText may be this object's own text
    m_kText = pcText;
    m_usLineCount = 1;
    m_kGlyphs.clear();
    if (!pcText || !*pcText || !m_spFont)
        return nullptr;

    const std::uint32_t uiLength = static_cast<std::uint32_t>(std::strlen(pcText));
    const bool bWordRule = UsesWordRule();
    std::uint32_t uiLineWidth = 0;
    std::uint32_t uiLetters = 0;
    for (std::uint32_t i = 0; i < uiLength; ++i)
    {
        char c = pcText[i];
        if (m_ucMarkup && c == '<')
        {
            const std::int32_t iClose = FindTagEnd(pcText, uiLength, i);
            if (iClose >= 0)
            {
                i = static_cast<std::uint32_t>(iClose) + 1;
                c = pcText[i];
            }
        }
        const std::uint32_t uiFirst = i;
        const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE && i < uiLength;
        if (bDouble)
            ++i;

        if (IsLineBreak(c))
        {
            std::uint32_t uiNext = i + 1;
            if (uiNext < uiLength && IsLineBreak(pcText[uiNext]))
                ++uiNext;
            m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, uiLineWidth));
            m_kText = Bytes(pcText, i);
            if (bRebuild)
                Rebuild();
            return pcText + uiNext;
        }
        if (c == '\\' && i + 1 < uiLength && pcText[i + 1] == 'n')
        {
            m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, uiLineWidth));
            m_kText = Bytes(pcText, i);
            if (bRebuild)
                Rebuild();
            return pcText + i + 2;
        }

        const NiMBCGlyph* pkGlyph = m_spFont->GetGlyph(pcText + uiFirst, bDouble, m_iStyle);
        if (!pkGlyph)
            continue;
        if (m_usMaxWidth != 0 &&
            static_cast<std::int32_t>(uiLineWidth) + pkGlyph->m_usWidth + m_sLetterSpacing >= m_usMaxWidth)
        {
            m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, uiLineWidth));
            bool bHyphen = false;
            const std::uint32_t uiBreak = LineBreak(bWordRule, uiLetters, c, uiFirst, bHyphen);
            m_kText = Bytes(pcText, uiBreak);
            if (bHyphen)
                m_kText += "-";
            if (bRebuild)
                Rebuild();
            return pcText + uiBreak;
        }
        if (bWordRule)
            uiLetters = c == ' ' ? 0 : uiLetters + 1;
        uiLineWidth += static_cast<std::uint16_t>(pkGlyph->m_usWidth + m_sLetterSpacing);
    }
    if (bRebuild)
        Rebuild();
    return nullptr;
}

NiRefString NiMBCString2D::SplitFirstLine(const char* pcText, NiRefString& kTag, bool bRebuild)
{
    const NiRefString kCarried = kTag;
    const NiRefString kKeep = m_kText; // pcText may be this object's own text
    m_kText = pcText;
    m_usLineCount = 1;
    m_kGlyphs.clear();
    if (!pcText || !*pcText || !m_spFont)
        return NiRefString();

    const std::uint32_t uiLength = static_cast<std::uint32_t>(std::strlen(pcText));
    const bool bWordRule = UsesWordRule();
    bool bBeginsWithTag = false;
    std::uint32_t uiLineWidth = 0;
    std::uint32_t uiLetters = 0;
    // The line as it is set: bytes [0, end), with the carried tag in front unless the line begins with a tag.
    auto setLine = [&](std::uint32_t uiEnd, bool bWithCarried)
    {
        NiRefString kLine = bWithCarried ? kCarried : NiRefString();
        kLine += Bytes(pcText, uiEnd);
        m_kText = kLine;
    };
    for (std::uint32_t i = 0; i < uiLength; ++i)
    {
        char c = pcText[i];
        if (c == '<' && uiLineWidth == 0)
            bBeginsWithTag = true;
        if (m_ucMarkup && c == '<')
        {
            const std::int32_t iClose = FindTagEnd(pcText, uiLength, i);
            if (iClose >= 0)
            {
                kTag = Bytes(pcText + i, static_cast<std::uint32_t>(iClose) + 1 - i);
                i = static_cast<std::uint32_t>(iClose) + 1;
                c = pcText[i];
            }
        }
        const std::uint32_t uiFirst = i;
        const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE && i < uiLength;
        if (bDouble)
            ++i;

        const bool bBackslashN = c == '\\' && i + 1 < uiLength && pcText[i + 1] == 'n';
        if (IsLineBreak(c) || bBackslashN)
        {
            std::uint32_t uiNext = i + 1;
            if (bBackslashN)
                ++uiNext;
            else if (uiNext < uiLength && IsLineBreak(pcText[uiNext]))
                ++uiNext;
            m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, uiLineWidth));
            setLine(i, !bBeginsWithTag && i != 0);
            if (bRebuild)
                Rebuild();
            kTag = "<DEFAULT>";
            return NiRefString(pcText + uiNext);
        }

        const NiMBCGlyph* pkGlyph = m_spFont->GetGlyph(pcText + uiFirst, bDouble, m_iStyle);
        if (!pkGlyph)
            continue;
        if (m_usMaxWidth != 0 &&
            static_cast<std::int32_t>(uiLineWidth) + pkGlyph->m_usWidth + m_sLetterSpacing >= m_usMaxWidth)
        {
            m_usWidth = static_cast<std::uint16_t>(std::max<std::uint32_t>(m_usWidth, uiLineWidth));
            bool bHyphen = false;
            const std::uint32_t uiBreak = LineBreak(bWordRule, uiLetters, c, uiFirst, bHyphen);
            setLine(uiBreak, !bBeginsWithTag);
            if (bHyphen)
                m_kText += "-";
            if (bRebuild)
                Rebuild();
            return NiRefString(pcText + uiBreak);
        }
        if (bWordRule)
            uiLetters = c == ' ' ? 0 : uiLetters + 1;
        uiLineWidth += static_cast<std::uint16_t>(pkGlyph->m_usWidth + m_sLetterSpacing);
    }
    if (bRebuild)
        Rebuild();
    return NiRefString();
}
