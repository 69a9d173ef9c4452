/*
 * Grows the tree by appending: children and attributes are singly linked lists with a first and a
 * last pointer, so adding one needs no walk, while a lookup by name walks from the first. Nodes
 * and copied texts come from the document's arena, so a replaced attribute value keeps its bytes
 * there until the document is destroyed. SetAttribute also works out the printed length, plainness
 * and quote choice, which UILayoutPrinter relies on to size and fill its buffer.
 */
#include "UILayoutElement.h"

#include <charconv>
#include <cstring>
#include <new>

#include "UILayoutDocument.h"
#include "UILayoutPrinter.h"

UILayoutElement::UILayoutElement(UILayoutDocument* pkDocument, const char* pcName, std::size_t uiNameLength)
    : m_pkDocument(pkDocument), m_pcName(pcName), m_uiNameLength(uiNameLength)
{
}

UILayoutElement* UILayoutElement::NewElement(const char* pcName)
{
    return m_pkDocument->CreateElement(pcName);
}

bool UILayoutElement::IsDocument() const
{
    // The document passes itself as its own m_pkDocument, so the two addresses are equal for the
    // root alone.
    return static_cast<const UILayoutElement*>(m_pkDocument) == this;
}

void UILayoutElement::LinkEndChild(UILayoutElement* pkChild)
{
    // A linked child already uses its m_pkNext in another list, and a node of another document
    // would dangle once that document's arena is gone.
    if (!pkChild || pkChild == this || pkChild->m_pkParent || pkChild->IsDocument() ||
        pkChild->m_pkDocument != m_pkDocument)
        return;
    // An ancestor linked below its own descendant would make a cycle.
    for (const UILayoutElement* pkAncestor = m_pkParent; pkAncestor; pkAncestor = pkAncestor->m_pkParent)
    {
        // Only the unlinked top of this element's own branch can match here, since a child that
        // has a parent was refused above.
        if (pkAncestor == pkChild)
            return;
    }
    pkChild->m_pkParent = this;
    if (m_pkLastChild)
        m_pkLastChild->m_pkNext = pkChild;
    else
        m_pkFirstChild = pkChild;
    m_pkLastChild = pkChild;
}

UILayoutAttribute* UILayoutElement::FindAttribute(const char* pcName) const
{
    for (UILayoutAttribute* pkAttribute = m_pkFirstAttribute; pkAttribute; pkAttribute = pkAttribute->m_pkNext)
    {
        if (pkAttribute->m_pcName[0] == pcName[0] && std::strcmp(pkAttribute->m_pcName, pcName) == 0)
            return pkAttribute;
    }
    return nullptr;
}

void UILayoutElement::SetAttribute(const char* pcName, const char* pcValue)
{
    if (!pcName)
        pcName = "";
    if (!pcValue)
        pcValue = "";
    UILayoutAttribute* pkAttribute = FindAttribute(pcName);
    bool bPlainName = true;
    if (!pkAttribute)
    {
        pkAttribute =
            new (m_pkDocument->Allocate(sizeof(UILayoutAttribute), alignof(UILayoutAttribute))) UILayoutAttribute;
        pkAttribute->m_pcName = m_pkDocument->CopyString(pcName, pkAttribute->m_uiNameLength, bPlainName);
        if (m_pkLastAttribute)
            m_pkLastAttribute->m_pkNext = pkAttribute;
        else
            m_pkFirstAttribute = pkAttribute;
        m_pkLastAttribute = pkAttribute;
    }
    else
    {
        // m_bPlain covers name and value together, so the name's own state has to be tested again.
        bPlainName = UILayoutPrinter::IsPlain(pkAttribute->m_pcName, pkAttribute->m_uiNameLength);
    }
    bool bPlainValue = true;
    // The copy goes to fresh arena memory and the old bytes stay, so pcValue may be this
    // attribute's current value.
    pkAttribute->m_pcValue = m_pkDocument->CopyString(pcValue, pkAttribute->m_uiValueLength, bPlainValue);
    // What printing needs, worked out once here.
    const std::size_t uiNameLength = pkAttribute->m_uiNameLength;
    const char* pcCopy = pkAttribute->m_pcValue;
    const std::size_t uiValueLength = pkAttribute->m_uiValueLength;
    pkAttribute->m_bPlain = bPlainName && bPlainValue;
    if (pkAttribute->m_bPlain)
    {
        // The 4 is the space, '=' and two quotes: id="7" counts 2 + 1 + 4 = 7.
        pkAttribute->m_uiPrintedLength = uiNameLength + uiValueLength + 4;
        pkAttribute->m_bQuote = false;
    }
    else
    {
        pkAttribute->m_uiPrintedLength = UILayoutPrinter::EncodedLength(pkAttribute->m_pcName, uiNameLength) +
                                         UILayoutPrinter::EncodedLength(pcCopy, uiValueLength) + 4;
        pkAttribute->m_bQuote = std::memchr(pcCopy, '"', uiValueLength) != nullptr;
    }
}

void UILayoutElement::SetAttribute(const char* pcName, std::int32_t iValue)
{
    // The longest value, -2147483648, takes 11 characters; to_chars writes no terminator, so it is
    // added at the returned end.
    char acText[16];
    *std::to_chars(acText, acText + sizeof(acText) - 1, iValue).ptr = '\0';
    SetAttribute(pcName, acText);
}

const char* UILayoutElement::Attribute(const char* pcName) const
{
    const UILayoutAttribute* pkAttribute = pcName ? FindAttribute(pcName) : nullptr;
    return pkAttribute ? pkAttribute->m_pcValue : nullptr;
}

UILayoutElement* UILayoutElement::FirstChildElement(const char* pcName)
{
    for (UILayoutElement* pkChild = m_pkFirstChild; pkChild; pkChild = pkChild->m_pkNext)
    {
        // A null pcName matches no child, so the result is then null.
        if (pcName && std::strcmp(pkChild->m_pcName, pcName) == 0)
            return pkChild;
    }
    return nullptr;
}
