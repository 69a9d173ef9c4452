/*
 * Turns an XML tree into text by recursion: Node picks a handler by node type, and documents and
 * elements come back to it through Children. All handlers append to the one caller's string, and
 * m_uiDepth, raised only around an element's children, sets the indentation. Attribute names and
 * values and texts outside CDATA go through AppendEncoded; tags, comments, CDATA and declarations
 * are copied as they are.
 */
#include "UILayoutPrinter.h"

#include <cstdint>
#include <cstring>
#include <tinyxml.h>

namespace
{
// Bytes that AppendEncoded replaces: the five entity characters and the control bytes.
struct EncodeTable
{
    // Indexed by the unsigned value of a byte. Bytes from 128 up stay false, so UTF-8 sequences
    // are copied unchanged.
    bool m_abSpecial[256] = {};
    constexpr EncodeTable()
    {
        for (int i = 0; i < 32; ++i)
            m_abSpecial[i] = true;
        m_abSpecial[static_cast<unsigned char>('&')] = true;
        m_abSpecial[static_cast<unsigned char>('<')] = true;
        m_abSpecial[static_cast<unsigned char>('>')] = true;
        m_abSpecial[static_cast<unsigned char>('"')] = true;
        m_abSpecial[static_cast<unsigned char>('\'')] = true;
    }
};
// Being constexpr, the table is filled at compile time and can be read during the start-up of
// other static objects.
constexpr EncodeTable s_kEncode;

class Printer
{
public:
    // Keeps a reference to kOut and the bare pointer pcLineBreak, so both must outlive the
    // Printer. A null line break counts as an empty one. The length is measured from
    // m_pcLineBreak, which must therefore stay declared before m_uiLineBreak.
    Printer(std::string& kOut, const char* pcLineBreak)
        : m_kOut(kOut), m_pcLineBreak(pcLineBreak ? pcLineBreak : ""), m_uiLineBreak(std::strlen(m_pcLineBreak))
    {
    }

    void Node(const TiXmlNode& kNode)
    {
        // Each case calls the To... cast that belongs to its type, so the result can be
        // dereferenced without a null test.
        switch (kNode.Type())
        {
        case TiXmlNode::TINYXML_DOCUMENT:
            Children(kNode);
            break;
        case TiXmlNode::TINYXML_ELEMENT:
            Element(*kNode.ToElement());
            break;
        case TiXmlNode::TINYXML_TEXT:
            Text(*kNode.ToText());
            break;
        case TiXmlNode::TINYXML_DECLARATION:
            Declaration(*kNode.ToDeclaration());
            break;
        case TiXmlNode::TINYXML_COMMENT:
            Indent();
            Append("<!--");
            Append(kNode.Value());
            Append("-->");
            LineBreak();
            break;
        case TiXmlNode::TINYXML_UNKNOWN:
            Indent();
            m_kOut += '<';
            Append(kNode.Value());
            m_kOut += '>';
            LineBreak();
            break;
        default:
            break;
        }
    }

private:
    void Children(const TiXmlNode& kNode)
    {
        // Goes back into Node for each child in sibling order, so stack use grows with the depth
        // of the tree.
        for (const TiXmlNode* pkChild = kNode.FirstChild(); pkChild; pkChild = pkChild->NextSibling())
            Node(*pkChild);
    }

    void Element(const TiXmlElement& kElement)
    {
        Indent();
        m_kOut += '<';
        Append(kElement.Value());
        for (const TiXmlAttribute* pkAttribute = kElement.FirstAttribute(); pkAttribute;
             pkAttribute = pkAttribute->Next())
            Attribute(*pkAttribute);
        const TiXmlNode* pkFirst = kElement.FirstChild();
        if (!pkFirst)
        {
            Append(" />");
            LineBreak();
            return;
        }
        m_kOut += '>';
        // A lone text that is not CDATA stays on the element's line.
        const TiXmlText* pkText = pkFirst->ToText();
        // First and last child being the same node means there is exactly one child. A single text
        // "hi" in element a gives <a>hi</a> on one line; a second child or CDATA moves the content
        // to lines of its own.
        const bool bSimple = pkText && kElement.LastChild() == pkFirst && !pkText->CDATA();
        if (bSimple)
        {
            // Not sent through Text, which would add indentation and a line break inside the
            // element.
            Encoded(pkText->ValueStr());
        }
        else
        {
            LineBreak();
            ++m_uiDepth;
            Children(kElement);
            // Lowered before the closing tag is indented, so that it lines up with the opening
            // one: at depth 1 both tags get 4 spaces and the children 8.
            --m_uiDepth;
            Indent();
        }
        Append("</");
        Append(kElement.Value());
        m_kOut += '>';
        LineBreak();
    }

    void Attribute(const TiXmlAttribute& kAttribute)
    {
        m_kOut += ' ';
        Encoded(kAttribute.NameTStr());
        const std::string& kValue = kAttribute.ValueStr();
        // Only chooses the delimiter; quotes inside the value are still encoded, so a"b is printed
        // as 'a&quot;b'.
        const char cQuote = kValue.find('"') == std::string::npos ? '"' : '\'';
        m_kOut += '=';
        m_kOut += cQuote;
        Encoded(kValue);
        m_kOut += cQuote;
    }

    void Text(const TiXmlText& kText)
    {
        Indent();
        if (kText.CDATA())
        {
            Append("<![CDATA[");
            Append(kText.Value());
            Append("]]>");
        }
        else
        {
            Encoded(kText.ValueStr());
        }
        LineBreak();
    }

    void Declaration(const TiXmlDeclaration& kDeclaration)
    {
        Indent();
        Append("<?xml ");
        DeclarationPart("version=\"", kDeclaration.Version());
        DeclarationPart("encoding=\"", kDeclaration.Encoding());
        DeclarationPart("standalone=\"", kDeclaration.Standalone());
        Append("?>");
        LineBreak();
    }

    void DeclarationPart(const char* pcName, const char* pcValue)
    {
        // An absent part leaves no trace. Each printed part ends in a blank, so a version of 1.0
        // alone gives <?xml version="1.0" ?>.
        if (!pcValue || !*pcValue)
            return;
        Append(pcName);
        Append(pcValue);
        Append("\" ");
    }

    void Indent()
    {
        for (std::uint32_t i = 0; i < m_uiDepth; ++i)
            m_kOut.append("    ", 4);
    }
    void LineBreak() { m_kOut.append(m_pcLineBreak, m_uiLineBreak); }
    // Copies up to the first zero byte, whereas Encoded goes by length and prints a zero byte as
    // "&#x00;".
    void Append(const char* pcText) { m_kOut.append(pcText); }
    void Encoded(const std::string& kText) { UILayoutPrinter::AppendEncoded(m_kOut, kText.data(), kText.size()); }

    std::string& m_kOut;
    const char* m_pcLineBreak;
    std::size_t m_uiLineBreak;
    std::uint32_t m_uiDepth = 0;
};
} // namespace

void UILayoutPrinter::Print(const TiXmlNode& kNode, std::string& kOut, const char* pcLineBreak)
{
    Printer(kOut, pcLineBreak).Node(kNode);
}

void UILayoutPrinter::AppendEncoded(std::string& kOut, const char* pcText, std::size_t uiLength)
{
    // Alternates between a plain run and one encoded byte. For "a<b" it appends "a", then "&lt;",
    // then "b", and leaves at the check after the run.
    std::size_t i = 0;
    while (i < uiLength)
    {
        // The plain run up to the next byte that needs encoding, in one append.
        std::size_t uiRun = i;
        while (uiRun < uiLength && !s_kEncode.m_abSpecial[static_cast<unsigned char>(pcText[uiRun])])
            ++uiRun;
        kOut.append(pcText + i, uiRun - i);
        i = uiRun;
        // The run may have reached the end of the text, and then there is no byte left to encode.
        if (i >= uiLength)
            break;
        const unsigned char c = static_cast<unsigned char>(pcText[i]);
        switch (c)
        {
        case '&':
            kOut.append("&amp;", 5);
            break;
        case '<':
            kOut.append("&lt;", 4);
            break;
        case '>':
            kOut.append("&gt;", 4);
            break;
        case '"':
            kOut.append("&quot;", 6);
            break;
        case '\'':
            kOut.append("&apos;", 6);
            break;
        default:
        {
            // Only bytes below 32 get here. Two digits are always written, which keeps the length
            // at 6: byte 10 has the halves 0 and 10 and becomes "&#x0A;".
            static const char s_acHex[] = "0123456789ABCDEF";
            const char acReference[6] = {'&', '#', 'x', s_acHex[c >> 4], s_acHex[c & 15], ';'};
            kOut.append(acReference, 6);
            break;
        }
        }
        ++i;
    }
}
