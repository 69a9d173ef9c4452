/*
 * Turns layout elements into UI objects and back through a property table keyed by attribute and
 * element name. When reading, attributes go straight to the table or are gathered first and then
 * applied, and a nested object is built by the descriptor registered for its own class, which may
 * recurse into this code. Two limits, the nesting counter and the load budget, end that recursion
 * with a null result, which ReadChildOrThrow turns into an exception for the enclosing
 * CreateObject. When writing, an element is created from its parent, filled, and then linked.
 */
#include "UIClassDescriptor.h"

#include <cstring>
#include <tinyxml.h>

#include "CAppCommandManager.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppStringTable.h"
#include "UICommandLink.h"
#include "UIDataLink.h"
#include "UIDescriptorManager.h"
#include "UILayoutElement.h"
#include "UILoadBudget.h"
#include "UIObjectBase.h"
#include "UIProperty.h"

namespace
{
// Nesting of the object being built: the top-level object is level 1.
std::uint32_t s_uiObjectDepth = 0;

// Keeps the nesting counter one higher for the length of a scope, so it drops back both on a
// normal return and when an exception unwinds. A copy would decrement without having incremented,
// hence the deleted operations.
class ObjectDepthGuard
{
public:
    ObjectDepthGuard() { ++s_uiObjectDepth; }
    ~ObjectDepthGuard() { --s_uiObjectDepth; }
    ObjectDepthGuard(const ObjectDepthGuard&) = delete;
    ObjectDepthGuard& operator=(const ObjectDepthGuard&) = delete;
};

const char* AttributeOrNull(const TiXmlElement* pkElement, const char* pcName)
{
    return pkElement ? pkElement->Attribute(pcName) : nullptr;
}
} // namespace

// The pointer is stored, not the characters, so the name must outlive the descriptor, as a string
// literal does.
UIClassDescriptor::UIClassDescriptor(const char* pcClassName) : m_pcClassName(pcClassName ? pcClassName : "") {}

UIClassDescriptor::~UIClassDescriptor() = default;

void UIClassDescriptor::ReadBaseInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    ReadInfoElement(pkElement, pkObject);
}

// The element's own name is half of the table key, so one attribute name can lead to different
// properties under different elements. Values are applied one by one, so a property sees the
// object as the earlier attributes left it.
void UIClassDescriptor::ReadInfoElement(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    if (!pkElement)
        return;
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
        SetPropertyValue(pkObject, pkAttribute->Name(), pkElement->Value(), pkAttribute->Value());
}

// Sets the tooltip directly instead of going through the table, whose tooltip text property
// depends on the keyword flag already being set. When the key lookup gives null, the key itself
// becomes the text.
void UIClassDescriptor::ReadTooltipInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    if (!pkElement || !pkObject)
        return;
    bool bKeyword = false;
    const char* pcData = "";
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        if (std::strcmp(pkAttribute->Name(), "keyword") == 0)
            bKeyword = ParseBool(pkAttribute->Value());
        else if (std::strcmp(pkAttribute->Name(), "data") == 0)
            pcData = pkAttribute->Value();
    }
    // The key is resolved once every attribute is read, so "keyword" may follow "data".
    const char* pcText = pcData;
    if (bKeyword)
    {
        if (const char* pcFound = CAppStringTable::Get()->GetString(pcData))
            pcText = pcFound;
    }
    pkObject->SetTooltipData(pcText);
}

void UIClassDescriptor::ReadCommandLinks(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    if (!pkElement || !pkObject)
        return;
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    bool bHasID = false;
    std::int32_t iCommandID = -1;
    const char* pcParam = "";
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        if (std::strcmp(pkAttribute->Name(), "id") == 0)
        {
            iCommandID = pkCommands ? pkCommands->GetCommandID(pkAttribute->Value()) : -1;
            // -1 stands for an unregistered name and for a missing command manager; leaving here
            // drops the link even if "data" was already read.
            if (iCommandID == -1)
                return;
            bHasID = true;
        }
        else if (std::strcmp(pkAttribute->Name(), "data") == 0)
        {
            pcParam = pkAttribute->Value();
        }
    }
    // Adding after the loop lets "data" stand before or after "id"; without an "id" nothing is
    // added.
    if (bHasID)
        pkObject->AddCommandLink(iCommandID, pcParam);
}

bool UIClassDescriptor::ParseDataLinkElement(const TiXmlElement* pkElement, NiRefString& kID, std::int32_t& iType)
{
    const char* pcID = AttributeOrNull(pkElement, "id");
    const char* pcType = AttributeOrNull(pkElement, "type");
    kID = pcID ? pcID : "";
    iType = pcType ? ParseDataTypeName(pcType) : -1;
    return true;
}

void UIClassDescriptor::ReadDataLink(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    if (!pkElement || !pkObject)
        return;
    NiRefString kName;
    std::int32_t iType = -1;
    ParseDataLinkElement(pkElement, kName, iType);
    // An item already found keeps its registration, whatever type the element gives. A new one is
    // registered before the property receives the link text, so that UIAttachDataLink can observe
    // it by name. An empty name registers nothing, yet the text is still handed on.
    if (!kName.IsEmpty())
    {
        CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
        if (!pkRegistry->Find(kName.GetText()))
            pkRegistry->Register(kName.GetText(), static_cast<nsDataType>(iType));
    }
    SetPropertyValue(pkObject, "DataLinkInfo", "DataLinkInfo", DataLinkToText(kName.GetText(), iType).GetText());
}

// The result is cleared first, so each early return below reports failure. "name" must be the very
// first attribute: an element that puts another one before it is refused even if its class is
// registered.
void UIClassDescriptor::CreateChildObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    const TiXmlAttribute* pkFirst = pkElement ? pkElement->FirstAttribute() : nullptr;
    if (!pkFirst || std::strcmp(pkFirst->Name(), "name") != 0)
        return;
    // A child at the deepest level would nest one more object: it cannot be built.
    if (s_uiObjectDepth + 1 >= MAX_OBJECT_DEPTH)
        return;
    UIClassDescriptor* pkDescriptor = UIDescriptorManager::GetInstance()->FindDescriptor(pkFirst->Value());
    if (!pkDescriptor)
        return;
    // Once the load's budget is spent no child is built, so every enclosing object fails too.
    if (UILoadBudget::IsSpent())
        return;
    // The counter is 0 while the top-level object is built. At 62 the check above compares 63 with
    // 64 and lets a level 64 child through; while that child is built the counter is 63, the sum
    // reaches 64, and a further child is refused.
    ObjectDepthGuard kGuard;
    pkDescriptor->CreateObject(spOut, pkElement);
    // The budget can run out while the child is being built, so it is tested again and a finished
    // child is dropped as well.
    if (UILoadBudget::IsSpent())
        spOut = nullptr;
}

void UIClassDescriptor::ReadChildOrThrow(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    CreateChildObject(spOut, pkElement);
    if (!spOut)
        throw 0;
}

// The command and data link readers are virtual, so a class that overrides them gets its own
// version here. A null element matches no name and gives false.
bool UIClassDescriptor::ReadBaseElement(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    const char* pcName = pkElement ? pkElement->Value() : "";
    if (std::strcmp(pcName, "BaseInfo") == 0)
        ReadBaseInfo(pkElement, pkObject);
    else if (std::strcmp(pcName, "TooltipInfo") == 0)
        ReadTooltipInfo(pkElement, pkObject);
    else if (std::strcmp(pcName, "CommandLinkInfo") == 0)
        ReadCommandLinks(pkElement, pkObject);
    else if (std::strcmp(pcName, "DataLinkInfo") == 0)
        ReadDataLink(pkElement, pkObject);
    else
        return false;
    return true;
}

UILayoutElement* UIClassDescriptor::NewObjectElement(UILayoutElement* pkParent, const char* pcElementName) const
{
    UILayoutElement* pkElement = pkParent->NewElement(pcElementName ? pcElementName : "class");
    // Set before other attributes, because CreateChildObject accepts an object element only if
    // "name" comes first.
    pkElement->SetAttribute("name", m_pcClassName);
    return pkElement;
}

void UIClassDescriptor::WriteInfoAttributes(UILayoutElement* pkElement, UIObjectBase* pkObject,
                                            const UIPropertyKey* akKeys, std::uint32_t uiCount) const
{
    if (!pkElement)
        return;
    NiRefString kValue;
    for (std::uint32_t i = 0; i < uiCount; ++i)
    {
        GetPropertyValue(kValue, pkObject, akKeys[i]);
        if (!kValue.IsEmpty())
            pkElement->SetAttribute(akKeys[i].GetAttributeName(), kValue.GetText());
    }
}

void UIClassDescriptor::WriteBaseInfo(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    if (!pkParent || !pkObject)
        return;
    // Both defaults must hold to leave the element out: id -1 with the name "OK" is written, and
    // so is id 7 with "NONAME", though without a name attribute.
    if (pkObject->GetID() == -1 && pkObject->GetName() == "NONAME")
        return;
    static const UIPropertyKey s_akKeys[] = {{"id", "BaseInfo"},         {"name", "BaseInfo"}, {"ltwh", "BaseInfo"},
                                             {"focus", "BaseInfo"},      {"show", "BaseInfo"}, {"clipping", "BaseInfo"},
                                             {"explaintype", "BaseInfo"}};
    UILayoutElement* pkElement = pkParent->NewElement("BaseInfo");
    WriteInfoAttributes(pkElement, pkObject, s_akKeys);
    pkParent->LinkEndChild(pkElement);
}

void UIClassDescriptor::WriteTooltipInfo(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    if (!pkParent || !pkObject)
        return;
    static const UIPropertyKey s_akKeys[] = {{"data", "TooltipInfo"}, {"keyword", "TooltipInfo"}};
    NiRefString kData;
    // The first key has to stay "data", since its value decides whether there is an element at
    // all; a keyword flag without text writes nothing.
    GetPropertyValue(kData, pkObject, s_akKeys[0]);
    if (kData.IsEmpty())
        return;
    UILayoutElement* pkElement = pkParent->NewElement("TooltipInfo");
    WriteInfoAttributes(pkElement, pkObject, s_akKeys);
    pkParent->LinkEndChild(pkElement);
}

void UIClassDescriptor::WriteDataLinks(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    const UIDataLink* pkLink = pkObject ? pkObject->GetDataLink() : nullptr;
    if (!pkParent || !pkLink)
        return;
    CAppDataIDRegistry* pkIDs = CAppDataIDRegistry::GetInstancePointer();
    for (std::uint32_t i = 0; i < pkLink->GetSubjectCount(); ++i)
    {
        const CAppDataItem* pkItem = pkLink->GetSubject(i);
        if (!pkItem)
            continue;
        // An item without a registered name still gets its element, with an empty "id" and its
        // type.
        const char* pcName = pkIDs ? pkIDs->GetName(pkItem->GetID()) : nullptr;
        UILayoutElement* pkElement = pkParent->NewElement("DataLinkInfo");
        pkElement->SetAttribute("id", pcName ? pcName : "");
        pkElement->SetAttribute("type", DataTypeToName(pkItem->GetDataType()));
        pkParent->LinkEndChild(pkElement);
    }
}

void UIClassDescriptor::WriteCommandLinks(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    const UICommandLinkList* pkLinks = pkObject ? pkObject->GetCommandLinkList() : nullptr;
    if (!pkParent || !pkLinks)
        return;
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    for (std::uint32_t i = 0; i < pkLinks->GetCount(); ++i)
    {
        const UICommandLink* pkLink = pkLinks->GetAt(i);
        if (!pkLink)
            continue;
        const char* pcName = pkCommands ? pkCommands->GetCommandName(pkLink->GetCommandID()) : nullptr;
        UILayoutElement* pkElement = pkParent->NewElement("CommandLinkInfo");
        pkElement->SetAttribute("id", pcName ? pcName : "");
        if (!pkLink->GetParam().IsEmpty())
            pkElement->SetAttribute("data", pkLink->GetParam().GetText());
        pkParent->LinkEndChild(pkElement);
    }
}

void UIClassDescriptor::WriteChildObject(UILayoutElement* pkParent, UIObjectBase* pkChild)
{
    if (UIClassDescriptor* pkDescriptor = UIDescriptorManager::GetInstance()->FindDescriptorOf(pkChild))
        pkDescriptor->WriteObject(pkChild, pkParent, "class");
}
