/*
 * Walks the text once, without building anything, and keeps a count of open elements.
 * IsXmlNestingWithin looks at each '<', decides the kind of node and lets XmlSkipPast or
 * XmlScanTag move the position beyond it, so that markup inside comments, CDATA or quoted values
 * is not counted. The scan stops at the given size or at a NUL, whichever comes first.
 */
#include "XmlNesting.h"

#include <cstring>

namespace
{
// With bIgnoreCase only the text is lowered, so the prefix itself must be given in lower case.
bool XmlStartsWith(const char* pc, const char* pcEnd, const char* pcPrefix, bool bIgnoreCase = false)
{
    for (; *pcPrefix; ++pc, ++pcPrefix)
    {
        if (pc >= pcEnd)
            return false;
        char c = *pc;
        if (bIgnoreCase && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != *pcPrefix)
            return false;
    }
    return true;
}

// The first position past pcTerminator, or pcEnd when it does not occur.
const char* XmlSkipPast(const char* pc, const char* pcEnd, const char* pcTerminator)
{
    const std::size_t uiLength = std::strlen(pcTerminator);
    for (; pc < pcEnd && *pc; ++pc)
    {
        if (XmlStartsWith(pc, pcEnd, pcTerminator))
            return pc + uiLength;
    }
    return pcEnd;
}

bool IsXmlBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Scans a tag from after its '<' to past its '>' the way the parser reads attributes (a quote right after '='
// opens a value that may hold '>'); true when the tag closes itself ("/>").
bool XmlScanTag(const char*& pc, const char* pcEnd)
{
    bool bAfterEquals = false;
    char cPrevious = 0;
    while (pc < pcEnd && *pc)
    {
        const char c = *pc;
        // Blanks between '=' and the quote keep the flag, so in v = ">" the '>' still belongs to
        // the value.
        if (bAfterEquals && !IsXmlBlank(c))
        {
            bAfterEquals = false;
            if (c == '"' || c == '\'')
            {
                const char acQuote[2] = {c, 0};
                pc = XmlSkipPast(pc + 1, pcEnd, acQuote);
                // The closing quote becomes the previous character, so a '/' that ends a value is
                // not taken for the one in "/>".
                cPrevious = c;
                continue;
            }
        }
        ++pc;
        if (c == '=')
            bAfterEquals = true;
        else if (c == '>')
            return cPrevious == '/';
        cPrevious = c;
    }
    return false;
}

} // namespace

bool IsXmlNestingWithin(const char* pcData, std::size_t uiSize, std::uint32_t uiMax, bool bFirstElementOnly)
{
    if (!pcData)
        return false;
    const char* pc = pcData;
    const char* const pcEnd = pcData + uiSize;
    std::uint32_t uiDepth = 0;
    while (pc < pcEnd && *pc)
    {
        if (*pc != '<')
        {
            ++pc;
            continue;
        }
        const unsigned char ucNext = pc + 1 < pcEnd ? static_cast<unsigned char>(pc[1]) : 0;
        if (XmlStartsWith(pc, pcEnd, "<?xml", true))
        {
            pc += 5;
            XmlScanTag(pc, pcEnd);
        }
        else if (XmlStartsWith(pc, pcEnd, "<!--"))
        {
            pc = XmlSkipPast(pc + 4, pcEnd, "-->");
        }
        else if (XmlStartsWith(pc, pcEnd, "<![CDATA["))
        {
            pc = XmlSkipPast(pc + 9, pcEnd, "]]>");
        }
        else if (ucNext == '/')
        {
            // A stray closing tag leaves the count at 0; without the test the unsigned count would
            // wrap round.
            uiDepth = uiDepth > 0 ? uiDepth - 1 : 0;
            pc = XmlSkipPast(pc + 2, pcEnd, ">");
            if (bFirstElementOnly && uiDepth == 0)
                return true;
        }
        else if ((ucNext < 127 && ((ucNext | 0x20) >= 'a' && (ucNext | 0x20) <= 'z')) || ucNext == '_' || ucNext >= 127)
        {
            // An element counts before it is known to close itself: "<a><b/></a>" reaches 2 and is
            // refused when uiMax is 1.
            if (++uiDepth > uiMax)
                return false;
            ++pc;
            // The count is lowered only when the tag closed itself, since && stops at a false
            // XmlScanTag.
            if (XmlScanTag(pc, pcEnd) && --uiDepth == 0 && bFirstElementOnly)
                return true;
        }
        else
        {
            pc = XmlSkipPast(pc + 1, pcEnd, ">");
        }
    }
    return true;
}
