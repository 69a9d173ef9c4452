// CAppFlatXmlDocument: the elements of an XML document and their attributes in two flat arrays, for loaders that
// only walk elements and read attributes (no text, no writing back).
//
// ReadPlain reads the plain form the game's data files have (an optional declaration, comments, elements with
// quoted attributes, white space between them) without allocating per element or attribute. Anything outside
// that form (text content, entities, CDATA, DTDs, unquoted values, duplicate attributes, malformed markup) makes
// it return false with the text untouched; the caller then reads the document with TinyXML (legacy encoding)
// and takes its elements with TakeElements. Within the plain form both give the same elements and attributes,
// and a document TinyXML refuses is never accepted by ReadPlain.
// Attribute values are NUL-terminated texts: in place in the text given to ReadPlain (which must outlive the
// object) or in the TinyXML document given to TakeElements (likewise). One thread at a time.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class TiXmlDocument;

class CAppFlatXmlDocument
{
public:
    enum
    {
        NONE = -1 // no element; as a parent, the document itself
    };

    // Reads a NUL-terminated text in the plain form. True when it was read; the closing quote of every attribute
    // value then holds a NUL. False (the object empty, the text unchanged) for anything the plain reader leaves
    // to the full one.
    bool ReadPlain(char* pcText);
    // Takes the elements of a document TinyXML read without error.
    void TakeElements(const TiXmlDocument& kDocument);
    void Clear();

    // The first child element of iParent (NONE: the document's top level), with the name pcName when given;
    // NONE when there is none.
    int32_t FirstChild(int32_t iParent, const char* pcName = nullptr) const;
    // The next element after iElement under the same parent, or NONE.
    int32_t NextSibling(int32_t iElement) const { return m_kElements[size_t(iElement)].m_iNextSibling; }
    std::string_view GetName(int32_t iElement) const;
    // The value of the element's attribute pcName, or null.
    const char* GetAttribute(int32_t iElement, const char* pcName) const;
    int32_t GetElementCount() const { return int32_t(m_kElements.size()); }
    uint32_t GetAttributeCount(int32_t iElement) const { return m_kElements[size_t(iElement)].m_uiAttributeCount; }
    // The name and value of the element's attribute at a position (below GetAttributeCount).
    std::string_view GetAttributeName(int32_t iElement, uint32_t uiPosition) const;
    const char* GetAttributeValue(int32_t iElement, uint32_t uiPosition) const;
    // True when both hold the same elements (names, attributes in order, children in order).
    bool HasSameElements(const CAppFlatXmlDocument& kOther) const;

private:
    struct Element
    {
        const char* m_pcName;
        uint32_t m_uiNameLength;
        uint32_t m_uiFirstAttribute;
        uint32_t m_uiAttributeCount;
        int32_t m_iFirstChild;
        int32_t m_iNextSibling;
    };
    struct Attribute
    {
        const char* m_pcName;
        uint32_t m_uiNameLength;
        uint32_t m_uiValueLength;
        const char* m_pcValue;
    };
    // An element being read: where its next child is linked.
    struct OpenElement
    {
        int32_t m_iElement;
        int32_t m_iLastChild;
    };

    int32_t AddElement(const char* pcName, uint32_t uiNameLength, int32_t& iLastSibling, int32_t iParent);
    bool ReadElement(const char*& p, int32_t& iLastTop);
    bool ReadAttributes(const char*& p, int32_t iElement, bool& bEmpty);
    bool IsSameElement(int32_t iElement, const CAppFlatXmlDocument& kOther, int32_t iOther) const;

    std::vector<Element> m_kElements;
    std::vector<Attribute> m_kAttributes;
    std::vector<OpenElement> m_kOpen;
    int32_t m_iFirstTop = NONE;
};
