// UILayoutElement: an element of the tree that the layout writers build (UIClassDescriptor::WriteObject) and
// UILayoutPrinter prints: a name, attributes in the order they were first set, and child elements in the order
// they were linked. Elements and attributes live in their document's arena (UILayoutDocument): building a tree
// allocates nothing per node, and nothing is freed before the document, so callers never delete an element.
// Names and values are copied into the arena, so callers may pass temporaries. A document is itself the root
// element (no name; its children are the top-level elements). Used by the thread that owns the document.
#pragma once

#include <cstddef>
#include <cstdint>

class UILayoutDocument;

class UILayoutAttribute
{
public:
    const char* Name() const { return m_pcName; }
    const char* Value() const { return m_pcValue; }
    std::size_t NameLength() const { return m_uiNameLength; }
    std::size_t ValueLength() const { return m_uiValueLength; }
    const UILayoutAttribute* Next() const { return m_pkNext; }
    // The length of ' name="value"' as printed, with the name and value encoded.
    std::size_t PrintedLength() const { return m_uiPrintedLength; }
    // Neither the name nor the value holds a byte that printing encodes.
    bool IsPlain() const { return m_bPlain; }
    // The value holds '"': it is printed between single quotes.
    bool HasQuote() const { return m_bQuote; }

private:
    friend class UILayoutElement;
    UILayoutAttribute() = default;

    const char* m_pcName = "";
    const char* m_pcValue = "";
    std::size_t m_uiNameLength = 0;
    std::size_t m_uiValueLength = 0;
    std::size_t m_uiPrintedLength = 0;
    UILayoutAttribute* m_pkNext = nullptr;
    bool m_bPlain = true;
    bool m_bQuote = false;
};

class UILayoutElement
{
public:
    UILayoutElement(const UILayoutElement&) = delete;
    UILayoutElement& operator=(const UILayoutElement&) = delete;

    // A new element of the same document, linked nowhere until LinkEndChild.
    UILayoutElement* NewElement(const char* pcName);
    // Appends the child as the last child. A null child, the element itself, or a child already linked
    // (or the document) is refused: every element has at most one place in the tree.
    void LinkEndChild(UILayoutElement* pkChild);
    // Sets the attribute's value: an attribute of that name keeps its place and takes the new value, a new one
    // goes last. A null value is an empty text.
    void SetAttribute(const char* pcName, const char* pcValue);
    // The same with the value as a decimal text.
    void SetAttribute(const char* pcName, std::int32_t iValue);

    // The element name ("" for a document).
    const char* Value() const { return m_pcName; }
    std::size_t ValueLength() const { return m_uiNameLength; }
    bool IsDocument() const;
    // The value of the attribute of that name, or null.
    const char* Attribute(const char* pcName) const;
    const UILayoutAttribute* FirstAttribute() const { return m_pkFirstAttribute; }
    const UILayoutElement* FirstChild() const { return m_pkFirstChild; }
    const UILayoutElement* NextSibling() const { return m_pkNext; }
    // The first child of that name, or null.
    UILayoutElement* FirstChildElement(const char* pcName);

protected:
    UILayoutElement(UILayoutDocument* pkDocument, const char* pcName, std::size_t uiNameLength);
    ~UILayoutElement() = default;

private:
    friend class UILayoutDocument;

    UILayoutAttribute* FindAttribute(const char* pcName) const;

    UILayoutDocument* m_pkDocument;
    const char* m_pcName;
    std::size_t m_uiNameLength;
    UILayoutAttribute* m_pkFirstAttribute = nullptr;
    UILayoutAttribute* m_pkLastAttribute = nullptr;
    UILayoutElement* m_pkParent = nullptr;
    UILayoutElement* m_pkFirstChild = nullptr;
    UILayoutElement* m_pkLastChild = nullptr;
    UILayoutElement* m_pkNext = nullptr;
};
