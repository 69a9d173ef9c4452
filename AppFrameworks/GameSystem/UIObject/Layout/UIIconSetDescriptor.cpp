#include "UIIconSetDescriptor.h"

#include <cstring>
#include <string>
#include <tinyxml.h>

#include "UIDescriptorFamilies.h"
#include "UIFixedIconArray.h"
#include "UIIconArray.h"
#include "UIIconSet.h"
#include "UILayoutElement.h"
#include "UIStaticImage.h"

namespace
{
bool IsIconElement(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

// The slot rectangles: a list of their texts with the count as value; setting appends every ';' piece.
class UIIconSlotsProperty : public UIListProperty
{
public:
    UIIconSlotsProperty() : UIListProperty("RectInfo", eUIPROP_RECTLIST, "RectInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIIconSet* pkSet = NiCastTo<UIIconSet>(pkObject);
        if (!pkSet)
        {
            kOut = "0";
            return;
        }
        ClearItems();
        std::uint32_t uiCount = 0;
        for (std::uint32_t i = 0; i < pkSet->GetSlotCount(); ++i)
        {
            if (const UIRect* pkRect = pkSet->GetSlotRect(i))
            {
                AddItem(RectToText(*pkRect).GetText(), 0.0);
                ++uiCount;
            }
        }
        kOut = UIntToText(uiCount);
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIIconSet* pkSet = NiCastTo<UIIconSet>(pkObject);
        if (!pkSet)
            return;
        const std::string kText(pcText ? pcText : "");
        std::size_t uiStart = 0;
        while (uiStart <= kText.size())
        {
            std::size_t uiEnd = kText.find(';', uiStart);
            if (uiEnd == std::string::npos)
                uiEnd = kText.size();
            if (uiEnd > uiStart)
                pkSet->AddSlotRect(ParseRect(kText.substr(uiStart, uiEnd - uiStart).c_str()));
            uiStart = uiEnd + 1;
        }
    }
};

class UIIconSizeProperty : public UIProperty
{
public:
    explicit UIIconSizeProperty(const char* pcElement) : UIProperty("size", eUIPROP_UINT, pcElement) {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIIconSet* pkSet = NiCastTo<UIIconSet>(pkObject);
        kOut = pkSet ? UIntToText(static_cast<std::uint32_t>(pkSet->GetIconSize())) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIIconSet* pkSet = NiCastTo<UIIconSet>(pkObject))
            pkSet->SetIconSize(static_cast<std::int32_t>(std::min<std::uint32_t>(ParseUInt(pcText), 0x7FFF)));
    }
};

// "showhilight" (bDrag false) or "enabledrag".
class UIIconFlagProperty : public UIProperty
{
public:
    UIIconFlagProperty(const char* pcElement, bool bDrag)
        : UIProperty(bDrag ? "enabledrag" : "showhilight", eUIPROP_BOOL, pcElement), m_bDrag(bDrag)
    {
    }
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIIconSet* pkSet = NiCastTo<UIIconSet>(pkObject);
        kOut = pkSet ? BoolToText(m_bDrag ? pkSet->IsDragEnabled() : pkSet->GetSlotHighlight()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIIconSet* pkSet = NiCastTo<UIIconSet>(pkObject);
        if (!pkSet)
            return;
        if (m_bDrag)
            pkSet->SetDragEnable(ParseBool(pcText));
        else
            pkSet->SetSlotHighlight(ParseBool(pcText));
    }

private:
    bool m_bDrag;
};

enum GridValue
{
    GRID_COLUMN,
    GRID_ROW,
    GRID_ROWGAP,
    GRID_COLUMNGAP
};

class UIIconGridProperty : public UIProperty
{
public:
    explicit UIIconGridProperty(GridValue eValue)
        : UIProperty(Name(eValue), eUIPROP_INT, "IconArrayInfo"), m_eValue(eValue)
    {
    }
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIIconArray* pkArray = NiCastTo<UIIconArray>(pkObject);
        if (!pkArray)
        {
            kOut = NiRefString();
            return;
        }
        const std::int32_t aiValues[] = {pkArray->GetColumns(), pkArray->GetRows(), pkArray->GetRowGap(),
                                         pkArray->GetColumnGap()};
        kOut = IntToText(aiValues[m_eValue]);
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIIconArray* pkArray = NiCastTo<UIIconArray>(pkObject);
        if (!pkArray)
            return;
        const std::int32_t iValue = ParseInt(pcText);
        switch (m_eValue)
        {
        case GRID_COLUMN:
            pkArray->SetColumns(iValue);
            break;
        case GRID_ROW:
            pkArray->SetRows(iValue);
            break;
        case GRID_ROWGAP:
            pkArray->SetRowGap(iValue);
            break;
        default:
            pkArray->SetColumnGap(iValue);
            break;
        }
    }

private:
    static const char* Name(GridValue eValue)
    {
        static const char* const s_apcNames[] = {"column", "row", "itemrowgap", "itemcolgap"};
        return s_apcNames[eValue];
    }
    GridValue m_eValue;
};

UIIconSlotsProperty s_kIconSlots;
UIDataLinkProperty<UIIconSet, UIIconSetDataLink, true> s_kIconSetDataLink;
UIIconSizeProperty s_kIconSize("IconSizeInfo");
UIIconFlagProperty s_kIconSetHighlight("UIIconSetInfo", false);
UIIconFlagProperty s_kIconSetDrag("UIIconSetInfo", true);
UIIconGridProperty s_kGridColumn(GRID_COLUMN);
UIIconGridProperty s_kGridRow(GRID_ROW);
UIIconGridProperty s_kGridRowGap(GRID_ROWGAP);
UIIconGridProperty s_kGridColumnGap(GRID_COLUMNGAP);
UIDataLinkProperty<UIIconArray, UIIconArrayDataLink, true> s_kIconArrayDataLink;
UIIconFlagProperty s_kFixedHighlight("IconArrayInfo", false);
UIIconSizeProperty s_kFixedSize("IconArrayInfo");

// Reads the element's attribute as an integer when present; 0 when it is missing.
std::int32_t GridAttribute(const TiXmlElement* pkElement, const char* pcName)
{
    const char* pcValue = pkElement->Attribute(pcName);
    return pcValue ? ParseInt(pcValue) : 0;
}
// Every listed attribute in list order, empty values included.
template <std::size_t N>
void WriteEveryAttribute(const UIClassDescriptor& kDescriptor, UILayoutElement* pkElement, UIObjectBase* pkObject,
                         const UIPropertyKey (&akKeys)[N])
{
    NiRefString kValue;
    for (const UIPropertyKey& kKey : akKeys)
    {
        kDescriptor.GetPropertyValue(kValue, pkObject, kKey);
        pkElement->SetAttribute(kKey.GetAttributeName(), kValue.GetText());
    }
}
} // namespace

UIIconSetDescriptor::UIIconSetDescriptor() : UIClassDescriptor("UIIconSet")
{
    RegisterProperties();
}

void UIIconSetDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kIconSlots);
    AddProperty(&s_kIconSetDataLink);
    AddProperty(&s_kIconSize);
    AddProperty(&s_kIconSetHighlight);
    AddProperty(&s_kIconSetDrag);
}

void UIIconSetDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIIconSet> spSet = new UIIconSet;
    std::int32_t iRects = 0;
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        const char* pcName = pkChild->Value();
        if (IsIconElement(pcName, "BaseInfo"))
        {
            ReadBaseInfo(pkChild, spSet);
        }
        else if (IsIconElement(pcName, "IconSizeInfo"))
        {
            ReadInfoElement(pkChild, spSet);
        }
        else if (IsIconElement(pcName, "RectInfo"))
        {
            for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
                 pkAttribute = pkAttribute->Next())
            {
                if (IsIconElement(pkAttribute->Name(), "ltwh"))
                    SetPropertyValue(spSet, "RectInfo", "RectInfo", pkAttribute->Value());
            }
            ++iRects;
        }
        else if (IsIconElement(pcName, "DataLinkInfo"))
        {
            ReadDataLink(pkChild, spSet);
        }
        else if (IsIconElement(pcName, "CommandLinkInfo"))
        {
            ReadCommandLinks(pkChild, spSet);
        }
        else if (IsIconElement(pcName, "UIIconSetInfo"))
        {
            const char* pcHighlight = pkChild->Attribute("showhilight");
            const char* pcDrag = pkChild->Attribute("enabledrag");
            spSet->SetSlotHighlight(pcHighlight ? ParseBool(pcHighlight) : true);
            spSet->SetDragEnable(pcDrag ? ParseBool(pcDrag) : true);
        }
    }
    // A set needs at least one slot rectangle.
    if (iRects == 0)
        return;
    spSet->SetIconCapacity(iRects);
    if (UIDataLink* pkLink = spSet->GetDataLink())
        pkLink->OnNotify(0, 0, nullptr);
    spOut = spSet.Get();
}

void UIIconSetDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIIconSet;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIIconSetDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIIconSet* pkSet = NiCastTo<UIIconSet>(pkObject);
    if (!pkSet || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkSet);
    static const UIPropertyKey s_akSize[] = {{"size", "IconSizeInfo"}};
    UILayoutElement* pkSize = pkParent->NewElement("IconSizeInfo");
    WriteInfoAttributes(pkSize, pkSet, s_akSize);
    pkElement->LinkEndChild(pkSize);
    for (std::uint32_t i = 0; i < pkSet->GetSlotCount(); ++i)
    {
        const UIRect* pkRect = pkSet->GetSlotRect(i);
        if (!pkRect)
            continue;
        UILayoutElement* pkSlot = pkParent->NewElement("RectInfo");
        pkSlot->SetAttribute("ltwh", RectToText(*pkRect).GetText());
        pkElement->LinkEndChild(pkSlot);
    }
    WriteDataLinks(pkElement, pkSet);
    WriteCommandLinks(pkElement, pkSet);
    pkParent->LinkEndChild(pkElement);
}

UIIconArrayDescriptor::UIIconArrayDescriptor() : UIClassDescriptor("UIIconArray")
{
    RegisterProperties();
}

void UIIconArrayDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kGridColumn);
    AddProperty(&s_kGridRow);
    AddProperty(&s_kGridRowGap);
    AddProperty(&s_kGridColumnGap);
    AddProperty(&s_kIconArrayDataLink);
    AddProperty(&s_kIconSize);
}

void UIIconArrayDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    NiRefPtr<UIIconArray> spArray = new UIIconArray;
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        const char* pcName = pkChild->Value();
        if (IsIconElement(pcName, "BaseInfo"))
            ReadBaseInfo(pkChild, spArray);
        else if (IsIconElement(pcName, "IconArrayInfo"))
            spArray->SetLayout(GridAttribute(pkChild, "column"), GridAttribute(pkChild, "row"),
                               GridAttribute(pkChild, "itemrowgap"), GridAttribute(pkChild, "itemcolgap"),
                               GridAttribute(pkChild, "startindex"));
        else if (IsIconElement(pcName, "DataLinkInfo"))
            ReadDataLink(pkChild, spArray);
        else if (IsIconElement(pcName, "CommandLinkInfo"))
            ReadCommandLinks(pkChild, spArray);
        else if (IsIconElement(pcName, "IconSizeInfo"))
            ReadInfoElement(pkChild, spArray);
    }
    spOut = spArray.Get();
}

void UIIconArrayDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIIconArray;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIIconArrayDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIIconArray* pkArray = NiCastTo<UIIconArray>(pkObject);
    if (!pkArray || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkArray);
    UILayoutElement* pkGrid = pkParent->NewElement("IconArrayInfo");
    static const UIPropertyKey s_akGrid[] = {{"column", "IconArrayInfo"},
                                             {"row", "IconArrayInfo"},
                                             {"itemcolgap", "IconArrayInfo"},
                                             {"itemrowgap", "IconArrayInfo"}};
    WriteEveryAttribute(*this, pkGrid, pkArray, s_akGrid);
    pkElement->LinkEndChild(pkGrid);
    static const UIPropertyKey s_akSize[] = {{"size", "IconSizeInfo"}};
    UILayoutElement* pkSize = pkParent->NewElement("IconSizeInfo");
    WriteInfoAttributes(pkSize, pkArray, s_akSize);
    pkElement->LinkEndChild(pkSize);
    WriteDataLinks(pkElement, pkArray);
    WriteCommandLinks(pkElement, pkArray);
    pkParent->LinkEndChild(pkElement);
}

UIFixedIconArrayDescriptor::UIFixedIconArrayDescriptor() : UIClassDescriptor("UIFixedIconArray")
{
    RegisterProperties();
}

void UIFixedIconArrayDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kGridColumn);
    AddProperty(&s_kGridRow);
    AddProperty(&s_kGridRowGap);
    AddProperty(&s_kGridColumnGap);
    AddProperty(&s_kFixedHighlight);
    AddProperty(&s_kIconArrayDataLink);
    AddProperty(&s_kFixedSize);
}

void UIFixedIconArrayDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIFixedIconArray> spArray = new UIFixedIconArray;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsIconElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spArray);
            }
            else if (IsIconElement(pcName, "IconArrayInfo"))
            {
                const char* pcLock = pkChild->Attribute("lock");
                const char* pcHighlight = pkChild->Attribute("showhilight");
                const char* pcSize = pkChild->Attribute("size");
                spArray->SetLayout(GridAttribute(pkChild, "column"), GridAttribute(pkChild, "row"),
                                   GridAttribute(pkChild, "itemrowgap"), GridAttribute(pkChild, "itemcolgap"),
                                   pcLock && ParseBool(pcLock), pcSize ? ParseInt(pcSize) : 32);
                spArray->SetSlotHighlight(pcHighlight ? ParseBool(pcHighlight) : true);
            }
            else if (IsIconElement(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spArray);
            }
            else if (IsIconElement(pcName, "CommandLinkInfo"))
            {
                ReadCommandLinks(pkChild, spArray);
            }
            else if (IsIconElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                if (!NiCastTo<UIStaticImage>(spChild.Get()))
                    throw 0;
                spArray->SetMarkerImage(spChild);
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spArray.Get();
}

void UIFixedIconArrayDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIFixedIconArray;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIFixedIconArrayDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent,
                                             const char* pcElementName)
{
    UIFixedIconArray* pkArray = NiCastTo<UIFixedIconArray>(pkObject);
    if (!pkArray || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkArray);
    UILayoutElement* pkGrid = pkParent->NewElement("IconArrayInfo");
    static const UIPropertyKey s_akGrid[] = {{"column", "IconArrayInfo"},     {"row", "IconArrayInfo"},
                                             {"itemcolgap", "IconArrayInfo"}, {"itemrowgap", "IconArrayInfo"},
                                             {"lock", "IconArrayInfo"},       {"showhilight", "IconArrayInfo"},
                                             {"size", "IconArrayInfo"}};
    WriteEveryAttribute(*this, pkGrid, pkArray, s_akGrid);
    pkElement->LinkEndChild(pkGrid);
    WriteDataLinks(pkElement, pkArray);
    WriteCommandLinks(pkElement, pkArray);
    pkParent->LinkEndChild(pkElement);
}
