/*
 * Builds combination forms, menu bars and menu items from layout elements and writes them back.
 * Each reader fills a fresh object by walking the child elements in document order and hands it
 * out only when the whole walk succeeds; an int thrown on the way leaves the caller with null. The
 * menu bar shares the move rectangle, alignment and frame picture handling with the combination
 * form, but sorts nested objects into an item template and ordinary children. Readers and writers
 * meet only through the element and attribute names, so a name changed on one side must change on
 * the other.
 */
#include "UIMenuDescriptor.h"

#include <cstring>
#include <tinyxml.h>

#include "UIButton.h"
#include "UICheckButton.h"
#include "UICombinationForm.h"
#include "UIDescriptorFamilies.h"
#include "UIFrameImageDescriptor.h"
#include "UILayoutElement.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIRadioButton.h"
#include "UIStaticImage.h"

namespace
{
// The match is exact and case-sensitive: "baseinfo" is not taken for "BaseInfo".
bool IsMenuElement(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

// Exposes the bar's radio mode as the "type" attribute of "MenuBarInfo". It stores nothing about a
// bar: the bar comes in with each call, so one object serves them all.
class UIMenuBarTypeProperty : public UIProperty
{
public:
    UIMenuBarTypeProperty() : UIProperty("type", eUIPROP_BOOL, "MenuBarInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIMenuBar* pkBar = NiCastTo<UIMenuBar>(pkObject);
        kOut = pkBar ? BoolToText(pkBar->IsRadioMode()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIMenuBar* pkBar = NiCastTo<UIMenuBar>(pkObject))
            pkBar->SetRadioMode(ParseBool(pcText));
    }
};

UIMenuBarTypeProperty s_kMenuBarType;
} // namespace

UICombinationFormDescriptor::UICombinationFormDescriptor() : UIFormDescriptor("UICombinationForm")
{
    // A virtual call in a constructor runs the version of the class under construction, so this
    // registers the combination form's set and never a derived class's.
    RegisterProperties();
}

// Registers nothing itself: a derived descriptor calls its own RegisterProperties, which already
// includes this class's set. Registering here too would add the shared properties twice.
UICombinationFormDescriptor::UICombinationFormDescriptor(const char* pcClassName) : UIFormDescriptor(pcClassName) {}

void UICombinationFormDescriptor::RegisterProperties()
{
    UIFormDescriptor::RegisterProperties();
    UIAddCombinationFormFrameProperties(*this);
}

void UICombinationFormDescriptor::ReadMoveRect(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    const TiXmlAttribute* pkFirst = pkElement->FirstAttribute();
    // Only the first attribute is looked at, so "ltwh" behind another attribute has no effect. The
    // attribute name differs from the property it sets, "MoveRect", and has to be translated here
    // and in WriteFormParts.
    if (pkFirst && IsMenuElement(pkFirst->Name(), "ltwh"))
        SetPropertyValue(pkObject, "MoveRect", "MoveRect", pkFirst->Value());
}

// pkParent is the form's own element, not the one the form is nested in; the parts become its
// children.
void UICombinationFormDescriptor::WriteFormParts(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    WriteAlignInfo(pkParent, pkObject);
    const UIForm* pkForm = NiCastTo<UIForm>(pkObject);
    if (pkForm && pkForm->GetMoveRect())
    {
        NiRefString kMoveRect;
        static const UIPropertyKey s_kMoveRect("MoveRect", "MoveRect");
        GetPropertyValue(kMoveRect, pkObject, s_kMoveRect);
        UILayoutElement* pkMove = pkParent->NewElement("MoveRect");
        pkMove->SetAttribute("ltwh", kMoveRect.GetText());
        pkParent->LinkEndChild(pkMove);
    }
    UIWriteFrameImageElement(*this, pkParent, pkObject);
}

void UICombinationFormDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    // Cleared first so that a failed read leaves null rather than the caller's earlier object.
    spOut = nullptr;
    NiRefPtr<UICombinationForm> spForm = new UICombinationForm;
    try
    {
        // A null element gives a form with its defaults, since the loop then has nothing to walk.
        // Elements with other names are skipped without failing the read.
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsMenuElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spForm);
            }
            else if (IsMenuElement(pcName, "ImageInfo"))
            {
                UIReadFrameImageElement(*this, pkChild, spForm);
            }
            else if (IsMenuElement(pcName, "AlignInfo"))
            {
                ReadInfoElement(pkChild, spForm);
            }
            else if (IsMenuElement(pcName, "MoveRect"))
            {
                ReadMoveRect(pkChild, spForm);
            }
            else if (IsMenuElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                spForm->AddChildNode(spChild);
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spForm.Get();
}

// For an object made without a layout element: only the id and name are set, the rest stays as the
// constructor left it.
void UICombinationFormDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UICombinationForm;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UICombinationFormDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent,
                                              const char* pcElementName)
{
    UICombinationForm* pkForm = NiCastTo<UICombinationForm>(pkObject);
    // Checked before any element is made, so a wrong class or a missing parent leaves the document
    // as it was.
    if (!pkForm || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkForm);
    WriteFormParts(pkElement, pkForm);
    for (std::uint32_t i = 0; i < pkForm->GetChildCount(); ++i)
        WriteChildObject(pkElement, pkForm->GetChildAt(i));
    pkParent->LinkEndChild(pkElement);
}

UIMenuBarDescriptor::UIMenuBarDescriptor() : UICombinationFormDescriptor("UIMenuBar")
{
    RegisterProperties();
}

void UIMenuBarDescriptor::RegisterProperties()
{
    UICombinationFormDescriptor::RegisterProperties();
    AddProperty(&s_kMenuBarType);
}

void UIMenuBarDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIMenuBar> spBar = new UIMenuBar;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsMenuElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spBar);
                // The base rectangle is set from the rectangle just read, so this must follow
                // ReadBaseInfo; earlier it would take the new bar's initial rectangle.
                spBar->SetBaseRect(spBar->GetRect());
            }
            else if (IsMenuElement(pcName, "MenuBarInfo"))
            {
                // Only the first attribute counts.
                if (const TiXmlAttribute* pkFirst = pkChild->FirstAttribute())
                    SetPropertyValue(spBar, pkFirst->Name(), "MenuBarInfo", pkFirst->Value());
            }
            else if (IsMenuElement(pcName, "ImageInfo"))
            {
                UIReadFrameImageElement(*this, pkChild, spBar);
            }
            else if (IsMenuElement(pcName, "AlignInfo"))
            {
                ReadInfoElement(pkChild, spBar);
            }
            else if (IsMenuElement(pcName, "MoveRect"))
            {
                ReadMoveRect(pkChild, spBar);
            }
            else if (IsMenuElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                // A menu item becomes the template and does not join the children, which is why
                // WriteObject writes it separately. With items A and B and then an image, B ends
                // as the template and only the image is added as a child.
                if (UIMenuItem* pkItem = NiCastTo<UIMenuItem>(spChild.Get()))
                    spBar->SetItemTemplate(pkItem);
                else
                    spBar->AddChildNode(spChild);
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spBar.Get();
}

void UIMenuBarDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIMenuBar;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIMenuBarDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIMenuBar* pkBar = NiCastTo<UIMenuBar>(pkObject);
    if (!pkBar || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkBar);
    WriteFormParts(pkElement, pkBar);
    NiRefString kType;
    // The text comes from UIMenuBarTypeProperty, which also takes this attribute on reading. It
    // goes out before the nested objects, so a reader sets the mode before it adds children.
    static const UIPropertyKey s_kType("type", "MenuBarInfo");
    GetPropertyValue(kType, pkBar, s_kType);
    UILayoutElement* pkInfo = pkParent->NewElement("MenuBarInfo");
    pkInfo->SetAttribute("type", kType.GetText());
    pkElement->LinkEndChild(pkInfo);
    if (pkBar->GetItemTemplate())
        WriteChildObject(pkElement, pkBar->GetItemTemplate());
    for (std::uint32_t i = 0; i < pkBar->GetChildCount(); ++i)
    {
        UIObjectBase* pkChild = pkBar->GetChildAt(i);
        // Reading "type" back makes the group again; written out, it would also return as an
        // ordinary child.
        if (pkChild != pkBar->GetRadioGroup())
            WriteChildObject(pkElement, pkChild);
    }
    pkParent->LinkEndChild(pkElement);
}

UIMenuItemDescriptor::UIMenuItemDescriptor() : UIClassDescriptor("UIMenuItem")
{
    RegisterProperties();
}

void UIMenuItemDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIMenuItem> spItem = new UIMenuItem;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            const char* pcName = pkChild->Value();
            if (IsMenuElement(pcName, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spItem);
            }
            else if (IsMenuElement(pcName, "class"))
            {
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                // The class decides the role, so image and button may come in either order. An
                // object that is neither is let go with spChild and does not fail the read.
                if (NiCastTo<UIStaticImage>(spChild.Get()))
                    spItem->SetArrowImage(spChild);
                else if (UIButton* pkButton = NiCastTo<UIButton>(spChild.Get()))
                    spItem->SetButton(pkButton);
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spItem.Get();
}

void UIMenuItemDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIMenuItem;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIMenuItemDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIMenuItem* pkItem = NiCastTo<UIMenuItem>(pkObject);
    if (!pkItem || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkItem);
    // Both parts are optional, and the reader tells them apart by class, so their order here is
    // free.
    if (pkItem->GetArrowImage())
        WriteChildObject(pkElement, pkItem->GetArrowImage());
    if (pkItem->GetButton())
        WriteChildObject(pkElement, pkItem->GetButton());
    pkParent->LinkEndChild(pkElement);
}
