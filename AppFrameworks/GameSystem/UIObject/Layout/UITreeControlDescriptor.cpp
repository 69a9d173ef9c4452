#include "UITreeControlDescriptor.h"

#include <cstring>
#include <tinyxml.h>

#include "UICheckButton.h"
#include "UIComboBox.h"
#include "UIDescriptorFamilies.h"
#include "UILayoutElement.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStateImage.h"
#include "UIStaticText.h"
#include "UITreeControl.h"

namespace
{
bool IsTreeElement(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

UIRowNumberProperty<UITreeControl> s_kTreeRows(false);
UIRowNumberProperty<UITreeControl> s_kTreeGap(true);
UISelectionImageProperty<UITreeControl> s_kTreeHighlight;
UIDataLinkProperty<UITreeControl, UITreeControlDataLink, false> s_kTreeDataLink;
UIDataLinkProperty<UIComboBox, UIComboBoxDataLink, false> s_kComboDataLink;
const UIPropertyKey s_kTreeHighlightKey("HighLightImgInfo", "HighLightImgInfo");
} // namespace

UITreeControlDescriptor::UITreeControlDescriptor() : UIClassDescriptor("UITreeControl")
{
    RegisterProperties();
}

void UITreeControlDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kTreeRows);
    AddProperty(&s_kTreeGap);
    AddProperty(&s_kTreeHighlight);
    AddProperty(&s_kTreeDataLink);
}

void UITreeControlDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UITreeControl> spTree = new UITreeControl;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsTreeElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spTree);
            }
            else if (IsTreeElement(pcName, "ListControlInfo"))
            {
                ReadInfoElement(pkChild, spTree);
            }
            else if (IsTreeElement(pcName, "HighLightImgInfo"))
            {
                UIReadImageElement(*this, pkChild, spTree, true);
            }
            else if (IsTreeElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                if (UIListItem* pkRow = NiCastTo<UIListItem>(spChild.Get()))
                {
                    spTree->SetRowTemplate(pkRow);
                    spTree->BuildRows();
                }
                else
                {
                    spTree->AddChildNode(spChild);
                }
            }
            else if (IsTreeElement(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spTree);
            }
            else if (IsTreeElement(pcName, "CommandLinkInfo"))
            {
                ReadCommandLinks(pkChild, spTree);
            }
        }
    }
    catch (int)
    {
        return;
    }
    if (UIDataLink* pkLink = spTree->GetDataLink())
        pkLink->OnNotify(0, 0, nullptr);
    spOut = spTree.Get();
}

void UITreeControlDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UITreeControl;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UITreeControlDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UITreeControl* pkTree = NiCastTo<UITreeControl>(pkObject);
    if (!pkTree || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkTree);
    UILayoutElement* pkInfo = pkParent->NewElement("ListControlInfo");
    pkInfo->SetAttribute("maxitem", IntToText(pkTree->GetRowCount()).GetText());
    pkInfo->SetAttribute("itemgap", IntToText(pkTree->GetItemGap()).GetText());
    pkElement->LinkEndChild(pkInfo);
    UIWriteImageElement(*this, pkElement, pkTree, s_kTreeHighlightKey);
    WriteDataLinks(pkElement, pkTree);
    WriteCommandLinks(pkElement, pkTree);
    if (pkTree->GetRowTemplate())
        WriteChildObject(pkElement, pkTree->GetRowTemplate());
    for (std::uint32_t i = 0; i < pkTree->GetChildCount(); ++i)
        WriteChildObject(pkElement, pkTree->GetChildAt(i));
    pkParent->LinkEndChild(pkElement);
}

UIComboBoxDescriptor::UIComboBoxDescriptor() : UIClassDescriptor("UIComboBox")
{
    RegisterProperties();
}

void UIComboBoxDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kComboDataLink);
}

void UIComboBoxDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIComboBox> spBox = new UIComboBox;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsTreeElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spBox);
            }
            else if (IsTreeElement(pcName, "TooltipInfo"))
            {
                ReadTooltipInfo(pkChild, spBox);
            }
            else if (IsTreeElement(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spBox);
            }
            else if (IsTreeElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                if (UIStaticText* pkText = NiCastTo<UIStaticText>(spChild.Get()))
                    spBox->SetText(pkText);
                else if (UICheckButton* pkButton = NiCastTo<UICheckButton>(spChild.Get()))
                    spBox->SetButton(pkButton);
                else if (UIListControl* pkList = NiCastTo<UIListControl>(spChild.Get()))
                    spBox->SetList(pkList);
                else if (UIStateImage* pkFrame = NiCastTo<UIStateImage>(spChild.Get()))
                    spBox->SetFrameImage(pkFrame);
                else
                    throw 0;
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spBox.Get();
}

void UIComboBoxDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIComboBox;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIComboBoxDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIComboBox* pkBox = NiCastTo<UIComboBox>(pkObject);
    if (!pkBox || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkBox);
    WriteTooltipInfo(pkElement, pkBox);
    UIObjectBase* const apkParts[] = {pkBox->GetFrameImage(), pkBox->GetText(), pkBox->GetButton(), pkBox->GetList()};
    for (UIObjectBase* pkPart : apkParts)
    {
        if (pkPart)
            WriteChildObject(pkElement, pkPart);
    }
    WriteDataLinks(pkElement, pkBox);
    pkParent->LinkEndChild(pkElement);
}
