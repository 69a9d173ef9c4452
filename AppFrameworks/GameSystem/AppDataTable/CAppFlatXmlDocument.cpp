#include "CAppFlatXmlDocument.h"

#include <cstring>
#include <utility>

#include <tinyxml.h>

namespace
{
// The plain reader follows TinyXML's rules where they decide what a document holds; wherever the two could part
// (bytes TinyXML's names take, entities, text, anything it reads as an unknown node) the plain reader gives up.

// White space as TinyXML takes it (isspace in the C locale).
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsNameChar(char c)
{
    return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':';
}

const char* SkipSpace(const char* p)
{
    while (IsSpace(*p))
        ++p;
    return p;
}

bool StartsWith(const char* p, std::string_view kPrefix)
{
    return std::strncmp(p, kPrefix.data(), kPrefix.size()) == 0;
}

bool StartsWithNoCase(const char* p, std::string_view kPrefix)
{
    for (const char c : kPrefix)
    {
        const char cLower = *p >= 'A' && *p <= 'Z' ? char(*p - 'A' + 'a') : *p;
        if (cLower != c)
            return false;
        ++p;
    }
    return true;
}

// A name: false when the text does not start like one, or when it runs into a byte TinyXML also takes into
// names (every byte from 0x7F up).
bool ReadName(const char*& p, uint32_t& uiLength)
{
    const char* pcStart = p;
    if (!IsNameStart(*p))
        return false;
    while (IsNameChar(*p))
        ++p;
    if (static_cast<unsigned char>(*p) >= 0x7F)
        return false;
    uiLength = uint32_t(p - pcStart);
    return true;
}

// name = "value" or name = 'value' from p; the value must hold no entity and the document must go on after it.
bool ReadQuotedAttribute(const char*& p, const char*& pcName, uint32_t& uiNameLength, const char*& pcValue,
                         uint32_t& uiValueLength)
{
    pcName = p;
    if (!ReadName(p, uiNameLength))
        return false;
    p = SkipSpace(p);
    if (*p != '=')
        return false;
    p = SkipSpace(p + 1);
    const char cQuote = *p;
    if (cQuote != '"' && cQuote != '\'')
        return false;
    pcValue = ++p;
    while (*p != cQuote)
    {
        if (*p == '\0' || *p == '&')
            return false;
        ++p;
    }
    uiValueLength = uint32_t(p - pcValue);
    ++p;
    return *p != '\0';
}

// "<!--" to the first "-->" after it.
bool SkipComment(const char*& p)
{
    const char* pcEnd = std::strstr(p + 4, "-->");
    if (!pcEnd)
        return false;
    p = pcEnd + 3;
    return true;
}

// "<?xml" to its '>', read the way TinyXML reads a declaration: its version, encoding and standalone attributes
// as attributes, any other word passed over up to white space or '>'.
bool SkipDeclaration(const char*& p)
{
    p += 5;
    while (*p)
    {
        if (*p == '>')
        {
            ++p;
            return true;
        }
        p = SkipSpace(p);
        if (StartsWithNoCase(p, "version") || StartsWithNoCase(p, "encoding") || StartsWithNoCase(p, "standalone"))
        {
            const char* pcName = nullptr;
            const char* pcValue = nullptr;
            uint32_t uiNameLength = 0;
            uint32_t uiValueLength = 0;
            if (!ReadQuotedAttribute(p, pcName, uiNameLength, pcValue, uiValueLength))
                return false;
        }
        else
        {
            while (*p && *p != '>' && !IsSpace(*p))
                ++p;
        }
    }
    return false;
}
} // namespace

void CAppFlatXmlDocument::Clear()
{
    m_kElements.clear();
    m_kAttributes.clear();
    m_kOpen.clear();
    m_iFirstTop = NONE;
}

int32_t CAppFlatXmlDocument::AddElement(const char* pcName, uint32_t uiNameLength, int32_t& iLastSibling,
                                        int32_t iParent)
{
    const int32_t iElement = int32_t(m_kElements.size());
    m_kElements.push_back({pcName, uiNameLength, uint32_t(m_kAttributes.size()), 0, NONE, NONE});
    if (iLastSibling != NONE)
        m_kElements[size_t(iLastSibling)].m_iNextSibling = iElement;
    else if (iParent != NONE)
        m_kElements[size_t(iParent)].m_iFirstChild = iElement;
    else
        m_iFirstTop = iElement;
    iLastSibling = iElement;
    return iElement;
}

bool CAppFlatXmlDocument::ReadAttributes(const char*& p, int32_t iElement, bool& bEmpty)
{
    for (;;)
    {
        p = SkipSpace(p);
        if (*p == '/')
        {
            if (p[1] != '>')
                return false;
            p += 2;
            bEmpty = true;
            return true;
        }
        if (*p == '>')
        {
            ++p;
            bEmpty = false;
            return true;
        }
        Attribute kAttribute;
        if (!ReadQuotedAttribute(p, kAttribute.m_pcName, kAttribute.m_uiNameLength, kAttribute.m_pcValue,
                                 kAttribute.m_uiValueLength))
            return false;
        // TinyXML refuses an element that names an attribute twice.
        Element& kElement = m_kElements[size_t(iElement)];
        const std::string_view kName(kAttribute.m_pcName, kAttribute.m_uiNameLength);
        for (uint32_t i = 0; i < kElement.m_uiAttributeCount; i++)
            if (GetAttributeName(iElement, i) == kName)
                return false;
        m_kAttributes.push_back(kAttribute);
        kElement.m_uiAttributeCount++;
    }
}

bool CAppFlatXmlDocument::ReadElement(const char*& p, int32_t& iLastTop)
{
    // Elements nest without recursion: m_kOpen holds the elements whose end tags are still to come.
    m_kOpen.clear();
    for (;;)
    {
        // p is at the '<' of a start tag.
        ++p;
        const char* pcName = p;
        uint32_t uiNameLength = 0;
        if (!ReadName(p, uiNameLength))
            return false;
        const int32_t iElement =
            m_kOpen.empty() ? AddElement(pcName, uiNameLength, iLastTop, NONE)
                            : AddElement(pcName, uiNameLength, m_kOpen.back().m_iLastChild, m_kOpen.back().m_iElement);
        bool bEmpty = false;
        if (!ReadAttributes(p, iElement, bEmpty))
            return false;
        if (!bEmpty)
            m_kOpen.push_back({iElement, NONE});

        // The content of the innermost open element up to its next child: white space, comments, end tags.
        for (;;)
        {
            if (m_kOpen.empty())
                return true;
            p = SkipSpace(p);
            if (*p != '<')
                return false; // text, or the document ends inside an element
            if (p[1] == '/')
            {
                const Element& kOpen = m_kElements[size_t(m_kOpen.back().m_iElement)];
                if (std::strncmp(p + 2, kOpen.m_pcName, kOpen.m_uiNameLength) != 0)
                    return false;
                p = SkipSpace(p + 2 + kOpen.m_uiNameLength);
                if (*p != '>')
                    return false;
                ++p;
                m_kOpen.pop_back();
            }
            else if (StartsWith(p, "<!--"))
            {
                if (!SkipComment(p))
                    return false;
            }
            else if (IsNameStart(p[1]))
                break;
            else
                return false;
        }
    }
}

bool CAppFlatXmlDocument::ReadPlain(char* pcText)
{
    Clear();
    if (!pcText)
        return false;
    const char* p = SkipSpace(pcText);
    if (*p == '\0')
        return false; // TinyXML reports an empty document
    int32_t iLastTop = NONE;
    while (*p)
    {
        bool bRead = false;
        if (*p != '<')
            bRead = false;
        else if (StartsWithNoCase(p, "<?xml"))
            bRead = SkipDeclaration(p);
        else if (StartsWith(p, "<!--"))
            bRead = SkipComment(p);
        else if (IsNameStart(p[1]))
            bRead = ReadElement(p, iLastTop);
        if (!bRead)
        {
            Clear();
            return false;
        }
        p = SkipSpace(p);
    }
    for (const Attribute& kAttribute : m_kAttributes)
        pcText[(kAttribute.m_pcValue - pcText) + kAttribute.m_uiValueLength] = '\0';
    return true;
}

void CAppFlatXmlDocument::TakeElements(const TiXmlDocument& kDocument)
{
    Clear();
    // Each parent's children are added in one pass, in document order; the parents wait on a stack.
    std::vector<std::pair<const TiXmlNode*, int32_t>> kParents{{&kDocument, NONE}};
    while (!kParents.empty())
    {
        const auto [pkParent, iParent] = kParents.back();
        kParents.pop_back();
        int32_t iLast = NONE;
        for (const TiXmlElement* pkChild = pkParent->FirstChildElement(); pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const int32_t iElement =
                AddElement(pkChild->Value(), uint32_t(std::strlen(pkChild->Value())), iLast, iParent);
            for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
                 pkAttribute = pkAttribute->Next())
            {
                m_kAttributes.push_back({pkAttribute->Name(), uint32_t(std::strlen(pkAttribute->Name())),
                                         uint32_t(std::strlen(pkAttribute->Value())), pkAttribute->Value()});
                m_kElements[size_t(iElement)].m_uiAttributeCount++;
            }
            kParents.emplace_back(pkChild, iElement);
        }
    }
}

int32_t CAppFlatXmlDocument::FirstChild(int32_t iParent, const char* pcName) const
{
    int32_t iChild = iParent == NONE ? m_iFirstTop : m_kElements[size_t(iParent)].m_iFirstChild;
    if (pcName)
        while (iChild != NONE && GetName(iChild) != pcName)
            iChild = NextSibling(iChild);
    return iChild;
}

std::string_view CAppFlatXmlDocument::GetName(int32_t iElement) const
{
    const Element& kElement = m_kElements[size_t(iElement)];
    return std::string_view(kElement.m_pcName, kElement.m_uiNameLength);
}

const char* CAppFlatXmlDocument::GetAttribute(int32_t iElement, const char* pcName) const
{
    const std::string_view kName(pcName ? pcName : "");
    const Element& kElement = m_kElements[size_t(iElement)];
    for (uint32_t i = 0; i < kElement.m_uiAttributeCount; i++)
        if (GetAttributeName(iElement, i) == kName)
            return GetAttributeValue(iElement, i);
    return nullptr;
}

std::string_view CAppFlatXmlDocument::GetAttributeName(int32_t iElement, uint32_t uiPosition) const
{
    const Attribute& kAttribute = m_kAttributes[m_kElements[size_t(iElement)].m_uiFirstAttribute + uiPosition];
    return std::string_view(kAttribute.m_pcName, kAttribute.m_uiNameLength);
}

const char* CAppFlatXmlDocument::GetAttributeValue(int32_t iElement, uint32_t uiPosition) const
{
    return m_kAttributes[m_kElements[size_t(iElement)].m_uiFirstAttribute + uiPosition].m_pcValue;
}

bool CAppFlatXmlDocument::IsSameElement(int32_t iElement, const CAppFlatXmlDocument& kOther, int32_t iOther) const
{
    if (GetName(iElement) != kOther.GetName(iOther) || GetAttributeCount(iElement) != kOther.GetAttributeCount(iOther))
        return false;
    for (uint32_t i = 0; i < GetAttributeCount(iElement); i++)
        if (GetAttributeName(iElement, i) != kOther.GetAttributeName(iOther, i) ||
            std::strcmp(GetAttributeValue(iElement, i), kOther.GetAttributeValue(iOther, i)) != 0)
            return false;
    return true;
}

bool CAppFlatXmlDocument::HasSameElements(const CAppFlatXmlDocument& kOther) const
{
    // Both trees walked side by side, parents first; a pair of siblings is compared with its children later.
    std::vector<std::pair<int32_t, int32_t>> kParents{{NONE, NONE}};
    while (!kParents.empty())
    {
        const auto [iParent, iOtherParent] = kParents.back();
        kParents.pop_back();
        int32_t iChild = FirstChild(iParent);
        int32_t iOtherChild = kOther.FirstChild(iOtherParent);
        for (; iChild != NONE && iOtherChild != NONE;
             iChild = NextSibling(iChild), iOtherChild = kOther.NextSibling(iOtherChild))
        {
            if (!IsSameElement(iChild, kOther, iOtherChild))
                return false;
            kParents.emplace_back(iChild, iOtherChild);
        }
        if (iChild != iOtherChild) // one list ended first
            return false;
    }
    return true;
}
