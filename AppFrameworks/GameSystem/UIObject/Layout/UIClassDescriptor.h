// UIClassDescriptor: the reader and writer of one UI class in layout files. It builds a new object of the class
// from an object element ("class" or "Template"), makes a named default object, and writes an object back as an
// element. Its property table holds one property object per attribute it understands; the base registers the
// properties every class shares ("BaseInfo", "TooltipInfo", "CommandLinkInfo") and supplies their readers and
// writers, which every class's CreateObject and WriteObject call.
//
// Ownership: the registry (UIDescriptorManager) owns the descriptors; CreateObject hands the caller a reference
// to the new object. A class's CreateObject abandons an object that cannot be built (a child object of a
// container that cannot be built, ReadChildOrThrow) by throwing an integer that it catches itself, and gives
// null; nothing else is thrown. Object nesting is limited to MAX_OBJECT_DEPTH levels: a deeper child cannot be
// built. Main thread only.
#pragma once

#include <cstdint>

#include "NiRefPtr.h"
#include "UIPropertyKey.h"
#include "UIPropertyTable.h"

class TiXmlElement;
class UILayoutElement;
class UIObjectBase;

class UIClassDescriptor : public UIPropertyTable
{
public:
    static constexpr std::uint32_t MAX_OBJECT_DEPTH = 64;

    // The base properties are registered by the constructor of each descriptor class (RegisterProperties).
    explicit UIClassDescriptor(const char* pcClassName);
    ~UIClassDescriptor() override;

    // Virtual operations, in this order.
    // out = a new object built from the element, or null when it cannot be built.
    virtual void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) = 0;
    // out = a new object of the class with that id and name and default values.
    virtual void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) = 0;
    // Appends the object's element, named pcElementName, as the last child of the parent.
    virtual void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) = 0;
    // Fills the property table; the base adds the base properties in their order.
    virtual void RegisterProperties();
    // One "CommandLinkInfo" element: a link when it names a registered command; an unregistered name drops it.
    virtual void ReadCommandLinks(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    // One "CommandLinkInfo" element per link.
    virtual void WriteCommandLinks(UILayoutElement* pkParent, UIObjectBase* pkObject);
    // One "DataLinkInfo" element: creates the named data item when there is none, then hands the link text to
    // the class's "DataLinkInfo" property (none: no effect on the object).
    virtual void ReadDataLink(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    // One "DataLinkInfo" element per observed data item.
    virtual void WriteDataLinks(UILayoutElement* pkParent, UIObjectBase* pkObject);

    const char* GetClassName() const { return m_pcClassName; }

    // Readers of the base elements.
    // Every attribute, in document order, through the table under "BaseInfo".
    void ReadBaseInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    // "data" (a string-table key when "keyword" is true) becomes the tooltip text; the keyword flag is kept.
    void ReadTooltipInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    // out = the object of a nested "class" element (first attribute "name" = a registered class), or null.
    void CreateChildObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement);
    // "id" and "type" of a "DataLinkInfo" element; the type is -1 when absent or unknown. True.
    static bool ParseDataLinkElement(const TiXmlElement* pkElement, NiRefString& kID, std::int32_t& iType);

    // Writers of the base elements.
    // Nothing for an object with id -1 and the name "NONAME"; else "BaseInfo" with its non-empty values.
    void WriteBaseInfo(UILayoutElement* pkParent, UIObjectBase* pkObject);
    // "TooltipInfo" when the tooltip text is not empty.
    void WriteTooltipInfo(UILayoutElement* pkParent, UIObjectBase* pkObject);
    // The child's element "class" through its own class's descriptor; nothing when it has none.
    void WriteChildObject(UILayoutElement* pkParent, UIObjectBase* pkChild);

    // Shared steps of the classes' CreateObject and WriteObject.
    // Reads a base element ("BaseInfo", "TooltipInfo", "CommandLinkInfo", "DataLinkInfo"); false for others.
    bool ReadBaseElement(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    // A class info element: every attribute, in document order, through the table under the element's name.
    void ReadInfoElement(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    // CreateChildObject, throwing the integer 0 when the child cannot be built (for use inside CreateObject's
    // handler).
    void ReadChildOrThrow(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement);
    // A new element pcElementName with "name" = the class name, in the parent's document; the caller links it.
    UILayoutElement* NewObjectElement(UILayoutElement* pkParent, const char* pcElementName) const;
    // Adds each listed attribute through the table, in list order, skipping empty values.
    void WriteInfoAttributes(UILayoutElement* pkElement, UIObjectBase* pkObject, const UIPropertyKey* akKeys,
                             std::uint32_t uiCount) const;
    template <std::uint32_t N>
    void WriteInfoAttributes(UILayoutElement* pkElement, UIObjectBase* pkObject, const UIPropertyKey (&akKeys)[N]) const
    {
        WriteInfoAttributes(pkElement, pkObject, akKeys, N);
    }

private:
    const char* m_pcClassName;
};
