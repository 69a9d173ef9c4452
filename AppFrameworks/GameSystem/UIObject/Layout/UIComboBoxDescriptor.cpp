/*
 * Builds a combo box from the children of its element and writes one back. Reading gathers
 * settings and nested parts into a box held by a local reference and hands it out only after the
 * last child, so a failure leaves the caller with null. Writing fills the new element completely
 * before linking it to the parent.
 */
#include "UIComboBoxDescriptor.h"

#include <tinyxml.h>

#include "UICheckButton.h"
#include "UIComboBox.h"
#include "UIDescriptorFamilies.h"
#include "UILayoutElement.h"
#include "UIListControl.h"
#include "UIStateImage.h"
#include "UIStaticText.h"

namespace
{
UIDataLinkProperty<UIComboBox, UIComboBoxDataLink, false> s_kComboDataLink;
} // namespace

UIComboBoxDescriptor::UIComboBoxDescriptor() : UIClassDescriptor("UIComboBox")
{
    // A virtual call in a constructor goes no further than this class's own override, so the base
    // constructor could not make this call for its derived classes.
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
        // A null or childless element gives a box with default values, not a failure. Child
        // elements with names not tested here are passed over.
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (UIElementIs(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spBox);
            }
            else if (UIElementIs(pcName, "TooltipInfo"))
            {
                ReadTooltipInfo(pkChild, spBox);
            }
            else if (UIElementIs(pcName, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spBox);
            }
            else if (UIElementIs(pcName, "class"))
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
        // Reached from ReadChildOrThrow or the throw above; spOut is still null, and spBox lets go
        // of the half-built box.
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
    // Written after the parts, so a reader going in document order attaches the link once the
    // parts are in the box.
    WriteDataLinks(pkElement, pkBox);
    pkParent->LinkEndChild(pkElement);
}
