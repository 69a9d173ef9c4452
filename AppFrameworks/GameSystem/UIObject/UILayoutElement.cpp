/*
 * Builds the tree of layout elements, with children and attributes kept as singly linked lists in
 * the order they were added. Elements, attributes and their texts are obtained from the owning
 * document, so nothing is deleted here. A new element stays outside the tree until LinkEndChild
 * hangs it below a parent. Setting an attribute also works out what the printer needs later.
 */
#include "UILayoutElement.h"

#include <cstdio>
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
    return static_cast<const UILayoutElement*>(m_pkDocument) == this;
}

void UILayoutElement::LinkEndChild(UILayoutElement* pkChild)
{
    // A refused child is dropped without a report. It must be new to the tree, must not be a
    // document and must come from this same document.
    if (!pkChild || pkChild == this || pkChild->m_pkParent || pkChild->IsDocument() ||
        pkChild->m_pkDocument != m_pkDocument)
        return;
    // An ancestor linked below its own descendant would make a cycle.
    for (const UILayoutElement* pkAncestor = m_pkParent; pkAncestor; pkAncestor = pkAncestor->m_pkParent)
    {
        if (pkAncestor == pkChild)
            return;
    }
    pkChild->m_pkParent = this;
    // The last-child pointer lets a child be appended without walking the list; the first child
    // also becomes the head.
    if (m_pkLastChild)
        m_pkLastChild->m_pkNext = pkChild;
    else
        m_pkFirstChild = pkChild;
    m_pkLastChild = pkChild;
}

UILayoutAttribute* UILayoutElement::FindAttribute(const char* pcName, std::size_t uiLength) const
{
    for (UILayoutAttribute* pkAttribute = m_pkFirstAttribute; pkAttribute; pkAttribute = pkAttribute->m_pkNext)
    {
        // Lengths are compared first, so memcmp never reads past a stored name and a mere prefix
        // does not match.
        if (pkAttribute->m_uiNameLength == uiLength && std::memcmp(pkAttribute->m_pcName, pcName, uiLength) == 0)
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
    const std::size_t uiNameLength = std::strlen(pcName);
    const std::size_t uiValueLength = std::strlen(pcValue);
    UILayoutAttribute* pkAttribute = FindAttribute(pcName, uiNameLength);
    if (!pkAttribute)
    {
        // The attribute is constructed in memory obtained from the document. Its name is copied
        // once, while a repeated call with the same name keeps its place in the list and replaces
        // only the value.
        pkAttribute =
            new (m_pkDocument->Allocate(sizeof(UILayoutAttribute), alignof(UILayoutAttribute))) UILayoutAttribute;
        pkAttribute->m_pcName = m_pkDocument->CopyText(pcName, uiNameLength);
        pkAttribute->m_uiNameLength = uiNameLength;
        if (m_pkLastAttribute)
            m_pkLastAttribute->m_pkNext = pkAttribute;
        else
            m_pkFirstAttribute = pkAttribute;
        m_pkLastAttribute = pkAttribute;
    }
    pkAttribute->m_pcValue = m_pkDocument->CopyText(pcValue, uiValueLength);
    pkAttribute->m_uiValueLength = uiValueLength;
    // What printing needs, worked out once here.
    pkAttribute->m_bPlain =
        UILayoutPrinter::IsPlain(pcName, uiNameLength) && UILayoutPrinter::IsPlain(pcValue, uiValueLength);
    if (pkAttribute->m_bPlain)
    {
        pkAttribute->m_uiPrintedLength = uiNameLength + uiValueLength + 4;
        pkAttribute->m_bQuote = false;
    }
    else
    {
        pkAttribute->m_uiPrintedLength = UILayoutPrinter::EncodedLength(pcName, uiNameLength) +
                                         UILayoutPrinter::EncodedLength(pcValue, uiValueLength) + 4;
        pkAttribute->m_bQuote = std::memchr(pcValue, '"', uiValueLength) != nullptr;
    }
}

void UILayoutElement::SetAttribute(const char* pcName, std::int32_t iValue)
{
    // The longest value, -2147483648, needs 11 characters and the terminator, so 16 are enough.
    char acText[16];
    std::snprintf(acText, sizeof(acText), "%d", static_cast<int>(iValue));
    SetAttribute(pcName, acText);
}

const char* UILayoutElement::Attribute(const char* pcName) const
{
    // A null name or a missing attribute gives null, while an attribute set to an empty value
    // gives an empty string.
    const UILayoutAttribute* pkAttribute = pcName ? FindAttribute(pcName, std::strlen(pcName)) : nullptr;
    return pkAttribute ? pkAttribute->m_pcValue : nullptr;
}

UILayoutElement* UILayoutElement::FirstChildElement(const char* pcName)
{
    for (UILayoutElement* pkChild = m_pkFirstChild; pkChild; pkChild = pkChild->m_pkNext)
    {
        // Only direct children are compared, and a null name matches none of them.
        if (pcName && std::strcmp(pkChild->m_pcName, pcName) == 0)
            return pkChild;
    }
    return nullptr;
}
