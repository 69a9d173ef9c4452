/*
 * Prints in two walks over the tree: ElementSize and ChildrenSize count the bytes, the string
 * grows once by that count, and Element and Children then write through a bare pointer with no
 * bounds check. The two walks must agree to the byte, so a change to the written form needs the
 * same change in the count. One 256-entry table decides which bytes are encoded, and Replacement
 * supplies their text both for measuring and for writing. Attribute lengths were counted earlier,
 * by UILayoutElement::SetAttribute.
 */
#include "UILayoutPrinter.h"

#include <cstdint>
#include <cstring>

#include "UILayoutElement.h"

namespace
{
// Bytes that Encode replaces: the five entity characters and the control bytes.
struct EncodeTable
{
    // Indexed by unsigned char; entries from 128 up stay false, so the bytes of multi-byte
    // characters are copied unchanged.
    bool m_abSpecial[256] = {};
    constexpr EncodeTable()
    {
        // This takes in tab, line feed and the terminator 0; CopyUntilZero needs entry 0 to be set
        // to find the end of its text.
        for (int i = 0; i < 32; ++i)
            m_abSpecial[i] = true;
        m_abSpecial[static_cast<unsigned char>('&')] = true;
        m_abSpecial[static_cast<unsigned char>('<')] = true;
        m_abSpecial[static_cast<unsigned char>('>')] = true;
        m_abSpecial[static_cast<unsigned char>('"')] = true;
        m_abSpecial[static_cast<unsigned char>('\'')] = true;
    }
};
constexpr EncodeTable s_kEncode;

// Counts the printed size of a tree, then writes it through a pointer into the space it counted.
class Printer
{
public:
    Printer(const char* pcLineBreak, const char* pcIndent)
        : m_pcLineBreak(pcLineBreak ? pcLineBreak : ""), m_uiLineBreak(std::strlen(m_pcLineBreak)),
          m_pcIndent(pcIndent ? pcIndent : ""), m_uiIndent(std::strlen(m_pcIndent))
    {
    }

    void Print(const UILayoutElement& kNode, std::string& kOut)
    {
        const std::size_t uiStart = kOut.size();
        const std::size_t uiSize = kNode.IsDocument() ? ChildrenSize(kNode, 0) : ElementSize(kNode, 0);
        // Text already in kOut is kept. The resize may move the buffer, so the write pointer is
        // taken only afterwards, and the string must not change size until writing ends.
        kOut.resize(uiStart + uiSize);
        m_pcOut = kOut.data() + uiStart;
        if (kNode.IsDocument())
            Children(kNode, 0);
        else
            Element(kNode, 0);
    }

private:
    // A document passes depth 0 and adds nothing of its own, so its top-level elements are printed
    // without indentation.
    std::size_t ChildrenSize(const UILayoutElement& kNode, std::size_t uiDepth) const
    {
        std::size_t uiSize = 0;
        for (const UILayoutElement* pkChild = kNode.FirstChild(); pkChild; pkChild = pkChild->NextSibling())
            uiSize += ElementSize(*pkChild, uiDepth);
        return uiSize;
    }

    // Indentation, '<', the name, the attributes, then " />" and a line break, or '>', a line break, the
    // children, the indentation, "</", the name, '>' and a line break.
    std::size_t ElementSize(const UILayoutElement& kElement, std::size_t uiDepth) const
    {
        // A childless "a" without attributes at depth 1, with four spaces and "\r\n", counts 4 + 1
        // + 1 here and 3 + 2 below: 11 bytes.
        std::size_t uiSize = uiDepth * m_uiIndent + 1 + kElement.ValueLength();
        for (const UILayoutAttribute* pkAttribute = kElement.FirstAttribute(); pkAttribute;
             pkAttribute = pkAttribute->Next())
            uiSize += pkAttribute->PrintedLength();
        if (!kElement.FirstChild())
            return uiSize + 3 + m_uiLineBreak;
        // The 1 is the '>' of the opening tag and the 3 is "</" with the closing '>'; the
        // indentation and name are counted again for the closing line.
        return uiSize + 1 + m_uiLineBreak + ChildrenSize(kElement, uiDepth + 1) + uiDepth * m_uiIndent + 3 +
               kElement.ValueLength() + m_uiLineBreak;
    }

    void Children(const UILayoutElement& kNode, std::size_t uiDepth)
    {
        for (const UILayoutElement* pkChild = kNode.FirstChild(); pkChild; pkChild = pkChild->NextSibling())
            Element(*pkChild, uiDepth);
    }

    void Element(const UILayoutElement& kElement, std::size_t uiDepth)
    {
        Indent(uiDepth);
        *m_pcOut++ = '<';
        Put(kElement.Value(), kElement.ValueLength());
        for (const UILayoutAttribute* pkAttribute = kElement.FirstAttribute(); pkAttribute;
             pkAttribute = pkAttribute->Next())
            Attribute(*pkAttribute);
        if (!kElement.FirstChild())
        {
            Put(" />", 3);
            Put(m_pcLineBreak, m_uiLineBreak);
            return;
        }
        *m_pcOut++ = '>';
        Put(m_pcLineBreak, m_uiLineBreak);
        Children(kElement, uiDepth + 1);
        Indent(uiDepth);
        Put("</", 2);
        Put(kElement.Value(), kElement.ValueLength());
        *m_pcOut++ = '>';
        Put(m_pcLineBreak, m_uiLineBreak);
    }

    void Attribute(const UILayoutAttribute& kAttribute)
    {
        *m_pcOut++ = ' ';
        // Either delimiter is one byte, so the counted length does not depend on the choice. Both
        // quote characters are encoded inside the value, so neither can end it early.
        const char cQuote = kAttribute.HasQuote() ? '\'' : '"';
        // One special byte in either the name or the value sends both through Encode;
        // PrintedLength was worked out by the same rule.
        if (kAttribute.IsPlain())
        {
            Put(kAttribute.Name(), kAttribute.NameLength());
            *m_pcOut++ = '=';
            *m_pcOut++ = cQuote;
            Put(kAttribute.Value(), kAttribute.ValueLength());
        }
        else
        {
            m_pcOut = UILayoutPrinter::Encode(m_pcOut, kAttribute.Name(), kAttribute.NameLength());
            *m_pcOut++ = '=';
            *m_pcOut++ = cQuote;
            m_pcOut = UILayoutPrinter::Encode(m_pcOut, kAttribute.Value(), kAttribute.ValueLength());
        }
        *m_pcOut++ = cQuote;
    }

    // The indentation of a depth in one copy, from a run of indentations grown as depth needs.
    void Indent(std::size_t uiDepth)
    {
        // With an empty indentation the length is 0, so the loop below ends at once. The run is
        // kept between calls and only grows: depth 3 with four spaces needs 12 bytes, which then
        // serve the lesser depths too.
        const std::size_t uiLength = uiDepth * m_uiIndent;
        while (m_kIndentRun.size() < uiLength)
            m_kIndentRun.append(m_pcIndent, m_uiIndent);
        Put(m_kIndentRun.data(), uiLength);
    }
    void Put(const char* pcText, std::size_t uiLength)
    {
        std::memcpy(m_pcOut, pcText, uiLength);
        m_pcOut += uiLength;
    }

    // Members are initialized in this order, and each length is measured from the pointer declared
    // before it, so the pointers must stay ahead of their lengths.
    const char* m_pcLineBreak;
    std::size_t m_uiLineBreak;
    const char* m_pcIndent;
    std::size_t m_uiIndent;
    char* m_pcOut = nullptr;
    std::string m_kIndentRun;
};

// The replacement of a special byte: an entity or a character reference.
std::size_t Replacement(unsigned char c, char* pcOut)
{
    // Writes at most 6 bytes and no terminator, and returns how many; the caller advances by that
    // number.
    const char* pcEntity = nullptr;
    switch (c)
    {
    case '&':
        pcEntity = "&amp;";
        break;
    case '<':
        pcEntity = "&lt;";
        break;
    case '>':
        pcEntity = "&gt;";
        break;
    case '"':
        pcEntity = "&quot;";
        break;
    case '\'':
        pcEntity = "&apos;";
        break;
    default:
    {
        static const char s_acHex[] = "0123456789ABCDEF";
        // Bytes below 32 arrive here and always get two hexadecimal digits: a line feed, 10,
        // becomes "&#x0A;".
        const char acReference[6] = {'&', '#', 'x', s_acHex[c >> 4], s_acHex[c & 15], ';'};
        std::memcpy(pcOut, acReference, 6);
        return 6;
    }
    }
    const std::size_t uiLength = std::strlen(pcEntity);
    std::memcpy(pcOut, pcEntity, uiLength);
    return uiLength;
}
} // namespace

void UILayoutPrinter::Print(const UILayoutElement& kNode, std::string& kOut, const char* pcLineBreak,
                            const char* pcIndent)
{
    Printer(pcLineBreak, pcIndent).Print(kNode, kOut);
}

bool UILayoutPrinter::IsPlain(const char* pcText, std::size_t uiLength)
{
    // Eight bytes at a time: a byte below 32, or a byte equal to one of the five, sets its high bit in the
    // test word (the usual zero-byte test; bytes of 128 and above never match).
    constexpr std::uint64_t ONES = 0x0101010101010101ull;
    constexpr std::uint64_t HIGHS = 0x8080808080808080ull;
    // Subtracting the limit borrows into the high bit of a smaller byte: 0x0A - 0x20 gives 0xEA, a
    // match, while 0x41 - 0x20 gives 0x21, none. Masking with ~uiWord drops bytes of 128 and
    // above. A borrow can mark the next byte wrongly, but only after a real match, so the zero or
    // non-zero answer is exact.
    const auto Below = [](std::uint64_t uiWord, std::uint64_t uiLimit)
    { return (uiWord - ONES * uiLimit) & ~uiWord & HIGHS; };
    std::size_t i = 0;
    for (; i + 8 <= uiLength; i += 8)
    {
        std::uint64_t uiWord;
        // memcpy allows a text at any address, and byte order does not matter because only the
        // presence of a match counts.
        std::memcpy(&uiWord, pcText + i, 8);
        // The XOR turns the wanted character into a zero byte, the only value below the limit of
        // 1.
        if (Below(uiWord, 32) | Below(uiWord ^ (ONES * '&'), 1) | Below(uiWord ^ (ONES * '<'), 1) |
            Below(uiWord ^ (ONES * '>'), 1) | Below(uiWord ^ (ONES * '"'), 1) | Below(uiWord ^ (ONES * '\''), 1))
            return false;
    }
    // The last bytes, up to seven, go through the table; a text shorter than eight is tested here
    // alone.
    for (; i < uiLength; ++i)
    {
        if (s_kEncode.m_abSpecial[static_cast<unsigned char>(pcText[i])])
            return false;
    }
    return true;
}

char* UILayoutPrinter::CopyUntilZero(char* pcOut, const char* pcEnd, const char* pcText, bool& bPlain)
{
    // The terminator is among the special bytes (below 32), so one test per byte finds both.
    bool bSpecial = false;
    for (; pcOut < pcEnd; ++pcOut, ++pcText)
    {
        const unsigned char c = static_cast<unsigned char>(*pcText);
        *pcOut = static_cast<char>(c);
        if (s_kEncode.m_abSpecial[c])
        {
            if (c == 0)
            {
                // The terminator ends the copy before it can count as special, so an empty text is
                // plain.
                bPlain = !bSpecial;
                return pcOut;
            }
            bSpecial = true;
        }
    }
    // No room for the text with its terminator: the space up to pcEnd has been overwritten and
    // bPlain is left unset, so the caller has to copy again elsewhere.
    return nullptr;
}

std::size_t UILayoutPrinter::EncodedLength(const char* pcText, std::size_t uiLength)
{
    std::size_t uiResult = uiLength;
    char acScratch[8];
    for (std::size_t i = 0; i < uiLength; ++i)
    {
        const unsigned char c = static_cast<unsigned char>(pcText[i]);
        // The byte itself is already in the count, hence the - 1: "a&b" gives 3 + 5 - 1 = 7, the
        // length of "a&amp;b".
        if (s_kEncode.m_abSpecial[c])
            uiResult += Replacement(c, acScratch) - 1;
    }
    return uiResult;
}

char* UILayoutPrinter::Encode(char* pcOut, const char* pcText, std::size_t uiLength)
{
    std::size_t i = 0;
    while (i < uiLength)
    {
        // The plain run up to the next byte that needs encoding, in one copy.
        std::size_t uiRun = i;
        while (uiRun < uiLength && !s_kEncode.m_abSpecial[static_cast<unsigned char>(pcText[uiRun])])
            ++uiRun;
        std::memcpy(pcOut, pcText + i, uiRun - i);
        pcOut += uiRun - i;
        // The text ended in a plain run, so there is no special byte left to replace.
        if (uiRun >= uiLength)
            break;
        pcOut += Replacement(static_cast<unsigned char>(pcText[uiRun]), pcOut);
        i = uiRun + 1;
    }
    return pcOut;
}

void UILayoutPrinter::AppendEncoded(std::string& kOut, const char* pcText, std::size_t uiLength)
{
    // pcText must not point into kOut, because the resize may move the buffer it would be read
    // from.
    const std::size_t uiStart = kOut.size();
    kOut.resize(uiStart + EncodedLength(pcText, uiLength));
    Encode(kOut.data() + uiStart, pcText, uiLength);
}
