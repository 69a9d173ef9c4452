/*
 * Turns ground effect files into entries of two words and five bracketed groups: position, scale,
 * rotation, speed and start. There are two readers with different rules. ParseGroundEffectText
 * takes a whole text, checks each keyword and skips what does not fit; ParseGroundEffectLine reads
 * one entry, looks only at blanks and brackets, and returns the bytes used so that the caller can
 * step on. Both convert numbers through ReadNumber. Neither limits speed or start, which is left
 * to ClampAnimation.
 */
#include "CAppGroundEffectEntry.h"

#include <cmath>
#include <cstdlib>

namespace
{
// The decimal number of a token; 0 for text that does not read or a value that is not finite.
float ReadNumber(const char* pcBegin, const char* pcEnd)
{
    // strtof needs a terminated string, and the token lies in the middle of the buffer, so it is
    // copied first.
    const std::string kToken(pcBegin, pcEnd);
    char* pcStop = nullptr;
    const float fValue = std::strtof(kToken.c_str(), &pcStop);
    // Only a token without any leading number counts as unreadable: "1.5x" gives 1.5, "x" gives 0,
    // and "nan" or an overflowing value gives 0 as well.
    if (pcStop == kToken.c_str() || !std::isfinite(fValue))
        return 0.0f;
    return fValue;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// The text form's cursor over one buffer.
class TextReader
{
public:
    TextReader(const char* pcText, std::size_t uiLength) : m_pc(pcText), m_pcEnd(pcText + uiLength) {}

    bool AtEnd() const { return m_pc >= m_pcEnd; }
    void SkipSpace()
    {
        while (m_pc < m_pcEnd && IsSpace(*m_pc))
            m_pc++;
    }
    void SkipLine()
    {
        while (m_pc < m_pcEnd && *m_pc != '\n')
            m_pc++;
    }
    bool Word(std::string& kWord)
    {
        SkipSpace();
        const char* pcBegin = m_pc;
        while (m_pc < m_pcEnd && !IsSpace(*m_pc))
            m_pc++;
        kWord.assign(pcBegin, m_pc);
        return m_pc > pcBegin;
    }
    // On a mismatch the cursor stays where the comparison stopped. Callers do not retry from there
    // but give up the entry and skip the line.
    bool Literal(const char* pcLiteral)
    {
        SkipSpace();
        for (; *pcLiteral; pcLiteral++, m_pc++)
        {
            if (m_pc >= m_pcEnd || *m_pc != *pcLiteral)
                return false;
        }
        return true;
    }
    bool Number(float& fValue)
    {
        SkipSpace();
        const char* pcBegin = m_pc;
        // Stopping at ')' lets the last number touch the bracket: in "3)" the number is 3 and the
        // bracket is left for Group.
        while (m_pc < m_pcEnd && !IsSpace(*m_pc) && *m_pc != ')')
            m_pc++;
        if (m_pc == pcBegin)
            return false;
        fValue = ReadNumber(pcBegin, m_pc);
        return true;
    }
    bool Group(const char* pcKeyword, float* pfValues, int iCount)
    {
        // The keyword includes its opening bracket, so "pos(" must be written without a blank
        // inside. Exactly iCount numbers must follow, since a missing or extra one fails the
        // group.
        if (!Literal(pcKeyword))
            return false;
        for (int i = 0; i < iCount; i++)
        {
            if (!Number(pfValues[i]))
                return false;
        }
        return Literal(")");
    }

private:
    const char* m_pc;
    const char* m_pcEnd;
};
} // namespace

void CAppGroundEffectEntry::ClampAnimation()
{
    // Written as a negated range so that NaN, which fails every comparison, is caught too. Values
    // outside are reset, not moved to the nearest limit: a speed of 12 becomes 1, not 10, and a
    // start of 1.5 becomes 0.
    if (!(m_fSpeed >= 0.0001f && m_fSpeed <= 10.0f))
        m_fSpeed = 1.0f;
    if (!(m_fStart >= 0.0001f && m_fStart <= 1.0f))
        m_fStart = 0.0f;
}

// Returns the bytes used up to and including the last ')', or 0 when the text ends too early;
// kEntry may then be partly filled. Only ' ' separates words here, so a line break left after an
// entry becomes part of the next entry's first word.
std::size_t ParseGroundEffectLine(const char* pcText, std::size_t uiLength, CAppGroundEffectEntry& kEntry)
{
    if (!pcText)
        return 0;
    std::size_t uiPos = 0;
    // The two words, each ended by a blank.
    for (std::string* pkWord : {&kEntry.m_kFirstWord, &kEntry.m_kName})
    {
        const std::size_t uiBegin = uiPos;
        while (uiPos < uiLength && pcText[uiPos] != ' ')
            uiPos++;
        if (uiPos >= uiLength)
            return 0;
        pkWord->assign(pcText + uiBegin, uiPos - uiBegin);
        uiPos++;
    }
    // The two arrays run in parallel: the target of each group and how many floats fit there.
    // Their order is the order in the file.
    float* const apfGroups[5] = {kEntry.m_afPosition, &kEntry.m_fScale, kEntry.m_afRotation, &kEntry.m_fSpeed,
                                 &kEntry.m_fStart};
    const int aiCounts[5] = {3, 1, 3, 1, 1};
    for (int iGroup = 0; iGroup < 5; iGroup++)
    {
        // Whatever stands before '(' is skipped unchecked, so a group is known only by its
        // position, not by its keyword.
        while (uiPos < uiLength && pcText[uiPos] != '(')
            uiPos++;
        if (uiPos >= uiLength)
            return 0;
        uiPos++;
        int iRead = 0;
        for (;;)
        {
            const std::size_t uiBegin = uiPos;
            while (uiPos < uiLength && pcText[uiPos] != ' ' && pcText[uiPos] != ')')
                uiPos++;
            if (uiPos >= uiLength)
                return 0;
            // Empty tokens from doubled blanks are ignored and surplus numbers dropped, which
            // keeps writes inside the target. Missing ones leave the entry's value alone: "(5 6)"
            // for a position sets the first two and keeps the third.
            if (uiPos > uiBegin && iRead < aiCounts[iGroup])
                apfGroups[iGroup][iRead++] = ReadNumber(pcText + uiBegin, pcText + uiPos);
            if (pcText[uiPos++] == ')')
                break;
        }
    }
    return uiPos;
}

std::vector<CAppGroundEffectEntry> ParseGroundEffectText(const char* pcText, std::size_t uiLength)
{
    std::vector<CAppGroundEffectEntry> kEntries;
    if (!pcText)
        return kEntries;
    TextReader kReader(pcText, uiLength);
    // After SkipSpace the cursor is on a character or at the end, so the first Word always
    // consumes something and the loop cannot stall on a bad line.
    for (kReader.SkipSpace(); !kReader.AtEnd(); kReader.SkipSpace())
    {
        CAppGroundEffectEntry kEntry;
        if (kReader.Word(kEntry.m_kFirstWord) && kReader.Word(kEntry.m_kName) &&
            kReader.Group("pos(", kEntry.m_afPosition, 3) && kReader.Group("scale(", &kEntry.m_fScale, 1) &&
            kReader.Group("rot(", kEntry.m_afRotation, 3) && kReader.Group("speed(", &kEntry.m_fSpeed, 1) &&
            kReader.Group("start(", &kEntry.m_fStart, 1))
        {
            kEntries.push_back(std::move(kEntry));
        }
        // Runs after good and bad entries alike: it drops trailing text, and after a failure moves
        // on to the next line, so one broken entry does not cost the rest of the file.
        kReader.SkipLine();
    }
    return kEntries;
}
