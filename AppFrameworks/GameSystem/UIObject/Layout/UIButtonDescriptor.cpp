/*
 * Converts push buttons, check buttons and radio groups between layout elements and objects. Both
 * button kinds share ReadButton, WriteButtonInfo and WriteButtonParts; the descriptor passed in
 * supplies the properties registered for its class. Reading is all or nothing: a nested object
 * that does not fit throws an int, the reader catches it, and the output pointer stays null. A
 * radio group stores its first option in full and later ones as small differences, so reading them
 * relies on cloning option 0.
 */
#include "UIButtonDescriptor.h"

#include <cstring>
#include <tinyxml.h>

#include "NiColorA.h"
#include "UIButton.h"
#include "UICheckButton.h"
#include "UIDescriptorFamilies.h"
#include "UILayoutElement.h"
#include "UIRadioButton.h"
#include "UIStateImage.h"
#include "UIStaticText.h"

namespace
{
// A template because the cast has to name the concrete button class. An object of another class
// reads as "0", and setting its value does nothing.
template <class TButton> class UIPushOffsetProperty : public UIProperty
{
public:
    UIPushOffsetProperty() : UIProperty("downText", eUIPROP_INT, "ButtonInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const TButton* pkButton = NiCastTo<TButton>(pkObject);
        kOut = IntToText(pkButton ? pkButton->GetPushOffset() : 0);
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        // The number is narrowed without clamping, so the text has to stay within -32768 to 32767.
        if (TButton* pkButton = NiCastTo<TButton>(pkObject))
            pkButton->SetPushOffset(static_cast<std::int16_t>(ParseInt(pcText)));
    }
};

// Empty text stands for a button without a pushed colour, and WriteButtonInfo relies on that to
// leave the attribute out.
template <class TButton> class UIPushedColorProperty : public UIProperty
{
public:
    UIPushedColorProperty() : UIProperty("pushedColor", eUIPROP_COLOR, "ButtonInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const TButton* pkButton = NiCastTo<TButton>(pkObject);
        kOut = pkButton && pkButton->HasPushedColor() ? ColorToText(pkButton->GetPushedColor()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        TButton* pkButton = NiCastTo<TButton>(pkObject);
        if (!pkButton)
            return;
        NiColorA kColor;
        ParseColor(pcText, kColor);
        pkButton->SetPushedColor(kColor.r, kColor.g, kColor.b, kColor.a);
    }
};

// Each button class has its own instances under the same names. WriteButtonInfo asks for
// "downText" by name and reaches the instance registered by the descriptor it was given.
UIPushOffsetProperty<UIButton> s_kButtonPushOffset;
UIPushedColorProperty<UIButton> s_kButtonPushedColor;
UIPushOffsetProperty<UICheckButton> s_kCheckPushOffset;
UIPushedColorProperty<UICheckButton> s_kCheckPushedColor;
UIDataLinkProperty<UICheckButton, UICheckButtonDataLink, true> s_kCheckDataLink;
UIDataLinkProperty<UIRadioButton, UIRadioButtonDataLink, false> s_kRadioDataLink;

bool Is(const TiXmlElement* pkElement, const char* pcName)
{
    return std::strcmp(pkElement->Value(), pcName) == 0;
}

// The button elements of a push or check button; bDataLink reads "DataLinkInfo" too. Throws 0 (caught by the
// caller) for a nested object that is neither a state image nor a static text, or that cannot be built.
void ReadButtonElement(UIClassDescriptor& kDescriptor, const TiXmlElement* pkChild, UIButton* pkButton, bool bDataLink)
{
    // Elements that match no branch are ignored without an error, including a "DataLinkInfo" when
    // bDataLink is false.
    if (Is(pkChild, "BaseInfo"))
    {
        kDescriptor.ReadBaseInfo(pkChild, pkButton);
    }
    else if (Is(pkChild, "ButtonInfo"))
    {
        kDescriptor.ReadInfoElement(pkChild, pkButton);
    }
    else if (Is(pkChild, "class"))
    {
        // The nested object's type, not its position or name, decides its role, so the image and
        // the caption may come in either order. This reference keeps the part alive until it has
        // been handed to the button.
        NiRefPtr<UIObjectBase> spPart;
        kDescriptor.ReadChildOrThrow(spPart, pkChild);
        if (UIStateImage* pkImage = NiCastTo<UIStateImage>(spPart.Get()))
            pkButton->SetStateImage(pkImage);
        else if (UIStaticText* pkCaption = NiCastTo<UIStaticText>(spPart.Get()))
            pkButton->SetCaption(pkCaption);
        else
            throw 0;
    }
    else if (Is(pkChild, "CommandLinkInfo"))
    {
        kDescriptor.ReadCommandLinks(pkChild, pkButton);
    }
    else if (Is(pkChild, "TooltipInfo"))
    {
        kDescriptor.ReadTooltipInfo(pkChild, pkButton);
    }
    else if (bDataLink && Is(pkChild, "DataLinkInfo"))
    {
        kDescriptor.ReadDataLink(pkChild, pkButton);
    }
}

// Clears spOut first and sets it only after every child was read. If the third child throws, the
// button filled from the first two is released with spButton and the caller sees null. Only int
// exceptions are caught here; other types pass through to the caller.
template <class TButton>
void ReadButton(UIClassDescriptor& kDescriptor, NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement,
                bool bDataLink)
{
    spOut = nullptr;
    NiRefPtr<TButton> spButton = new TButton;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
            ReadButtonElement(kDescriptor, pkChild, spButton, bDataLink);
    }
    catch (int)
    {
        return;
    }
    spOut = spButton.Get();
}

// "ButtonInfo", always: "downText", then "pushedColor" when there is one.
void WriteButtonInfo(UIClassDescriptor& kDescriptor, UILayoutElement* pkParent, UIObjectBase* pkButton)
{
    // The keys are built once, on the first call, and must match the name and group given to the
    // property constructors above.
    static const UIPropertyKey s_kDownText("downText", "ButtonInfo");
    static const UIPropertyKey s_kPushedColor("pushedColor", "ButtonInfo");
    UILayoutElement* pkInfo = pkParent->NewElement("ButtonInfo");
    NiRefString kValue;
    // Fetching through the descriptor rather than the button lets one function serve both button
    // classes.
    kDescriptor.GetPropertyValue(kValue, pkButton, s_kDownText);
    pkInfo->SetAttribute("downText", kValue.GetText());
    kDescriptor.GetPropertyValue(kValue, pkButton, s_kPushedColor);
    if (!kValue.IsEmpty())
        pkInfo->SetAttribute("pushedColor", kValue.GetText());
    pkParent->LinkEndChild(pkInfo);
}

// Either part may be absent and is then skipped. Each is written as a nested object, which
// ReadButtonElement later recognises by its type.
void WriteButtonParts(UIClassDescriptor& kDescriptor, UILayoutElement* pkParent, UIButton* pkButton)
{
    if (UIStateImage* pkImage = pkButton->GetStateImage())
        kDescriptor.WriteChildObject(pkParent, pkImage);
    if (UIStaticText* pkCaption = pkButton->GetCaption())
        kDescriptor.WriteChildObject(pkParent, pkCaption);
}
} // namespace

UIButtonDescriptor::UIButtonDescriptor() : UIClassDescriptor("UIButton")
{
    RegisterProperties();
}

// The base properties go in first; the two added here are the ones WriteButtonInfo looks up by
// key.
void UIButtonDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kButtonPushOffset);
    AddProperty(&s_kButtonPushedColor);
}

// False means that a push button takes no data link, and its WriteObject writes none.
void UIButtonDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    ReadButton<UIButton>(*this, spOut, pkElement, false);
}

void UIButtonDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIButton;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

// An object of the wrong class or a missing parent leaves the tree unchanged. The finished element
// is linked last.
void UIButtonDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIButton* pkButton = NiCastTo<UIButton>(pkObject);
    if (!pkButton || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkButton);
    WriteButtonInfo(*this, pkElement, pkButton);
    WriteTooltipInfo(pkElement, pkButton);
    WriteCommandLinks(pkElement, pkButton);
    WriteButtonParts(*this, pkElement, pkButton);
    pkParent->LinkEndChild(pkElement);
}

UICheckButtonDescriptor::UICheckButtonDescriptor() : UIClassDescriptor("UICheckButton")
{
    RegisterProperties();
}

void UICheckButtonDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kCheckPushOffset);
    AddProperty(&s_kCheckPushedColor);
    AddProperty(&s_kCheckDataLink);
}

// Same reader as the push button, with "DataLinkInfo" switched on to match the WriteDataLinks call
// in WriteObject.
void UICheckButtonDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    ReadButton<UICheckButton>(*this, spOut, pkElement, true);
}

void UICheckButtonDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UICheckButton;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

// Differs from the push button's version by the data links. No step here writes the radio option
// index; a group restores it from the order of its options.
void UICheckButtonDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UICheckButton* pkButton = NiCastTo<UICheckButton>(pkObject);
    if (!pkButton || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkButton);
    WriteButtonInfo(*this, pkElement, pkButton);
    WriteTooltipInfo(pkElement, pkButton);
    WriteDataLinks(pkElement, pkButton);
    WriteCommandLinks(pkElement, pkButton);
    WriteButtonParts(*this, pkElement, pkButton);
    pkParent->LinkEndChild(pkElement);
}

UIRadioButtonDescriptor::UIRadioButtonDescriptor() : UIClassDescriptor("UIRadioButton")
{
    RegisterProperties();
}

void UIRadioButtonDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kRadioDataLink);
}

// The nested check button gets index 0 and each "ChildInfo" the next number, so one "class"
// followed by two "ChildInfo" elements gives options 0, 1 and 2. A "ChildInfo" placed before the
// first "class" has nothing to copy and makes the whole group fail, leaving spOut null.
void UIRadioButtonDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIRadioButton> spGroup = new UIRadioButton;
    std::int32_t iIndex = 0;
    try
    {
        for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
             pkChild = pkChild->NextSiblingElement())
        {
            if (Is(pkChild, "BaseInfo"))
            {
                ReadBaseInfo(pkChild, spGroup);
            }
            else if (Is(pkChild, "class"))
            {
                // Every nested object is an option with the present index, shown pushed; only check buttons can
                // be options.
                NiRefPtr<UIObjectBase> spChild;
                ReadChildOrThrow(spChild, pkChild);
                UICheckButton* pkOption = NiCastTo<UICheckButton>(spChild.Get());
                if (!pkOption)
                    throw 0;
                pkOption->SetRadioOption(true, iIndex);
                pkOption->SetState(UIButton::STATE_PUSHED);
                spGroup->AddChildNode(pkOption);
            }
            else if (Is(pkChild, "ChildInfo"))
            {
                // The index is advanced only after the copy was added, so iIndex is the index of
                // the last option read.
                if (!ReadChildInfo(pkChild, spGroup, iIndex + 1))
                    throw 0;
                ++iIndex;
            }
            else if (Is(pkChild, "DataLinkInfo"))
            {
                ReadDataLink(pkChild, spGroup);
            }
            else if (Is(pkChild, "TooltipInfo"))
            {
                ReadTooltipInfo(pkChild, spGroup);
            }
        }
    }
    catch (int)
    {
        return;
    }
    spOut = spGroup.Get();
}

// The cast is unchecked: callers must pass a UIRadioButton, as CreateObject does. Besides a
// missing option 0, a copy that is not a check button or that the group does not accept also gives
// false.
bool UIRadioButtonDescriptor::ReadChildInfo(const TiXmlElement* pkElement, UIObjectBase* pkGroup, std::int32_t iIndex)
{
    UIRadioButton* pkRadio = static_cast<UIRadioButton*>(pkGroup);
    UIObjectBase* pkPrototype = pkRadio->GetChildAt(0);
    if (!pkPrototype)
        return false;
    NiRefPtr<UIObjectBase> spCopy;
    pkPrototype->Clone(spCopy);
    UICheckButton* pkOption = NiCastTo<UICheckButton>(spCopy.Get());
    if (!pkOption)
        return false;
    // Index and state are set explicitly on the copy, because option 0 was given index 0 and the
    // pushed state.
    pkOption->SetRadioOption(true, iIndex);
    pkOption->SetState(UIButton::STATE_NORMAL);
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        const char* pcName = pkAttribute->Name();
        if (std::strcmp(pcName, "id") == 0 || std::strcmp(pcName, "name") == 0)
        {
            // The property is looked up in the radio descriptor's list although the object is a
            // check button, so only properties common to both classes can be set this way.
            SetPropertyValue(pkOption, pcName, "BaseInfo", pkAttribute->Value());
        }
        else if (std::strcmp(pcName, "ltwh") == 0)
        {
            const UIRect kRect = ParseRect(pkAttribute->Value());
            // The button's image and the option itself get the same rectangle, so the two stay in
            // step when a copy is placed elsewhere than option 0.
            pkOption->SetImageRect(kRect);
            pkOption->SetRect(kRect);
        }
    }
    return pkRadio->AddChildNode(pkOption);
}

void UIRadioButtonDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIRadioButton;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

// Only these three values are stored for an option after the first; on reading, the rest comes
// from the copy of option 0. The element is created at the first value that is not empty, so an
// option with none of them writes nothing.
void UIRadioButtonDescriptor::WriteChildInfo(UILayoutElement* pkParent, UIObjectBase* pkOption)
{
    static const UIPropertyKey s_akKeys[] = {{"ltwh", "BaseInfo"}, {"id", "BaseInfo"}, {"name", "BaseInfo"}};
    UILayoutElement* pkInfo = nullptr;
    NiRefString kValue;
    for (const UIPropertyKey& kKey : s_akKeys)
    {
        GetPropertyValue(kValue, pkOption, kKey);
        if (kValue.IsEmpty())
            continue;
        if (!pkInfo)
            pkInfo = pkParent->NewElement("ChildInfo");
        pkInfo->SetAttribute(kKey.GetAttributeName(), kValue.GetText());
    }
    if (pkInfo)
        pkParent->LinkEndChild(pkInfo);
}

void UIRadioButtonDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIRadioButton* pkGroup = NiCastTo<UIRadioButton>(pkObject);
    if (!pkGroup || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkGroup);
    WriteTooltipInfo(pkElement, pkGroup);
    for (std::uint32_t i = 0; i < pkGroup->GetChildCount(); ++i)
    {
        // Option 0 must be written first and in full, since it is the prototype for each
        // "ChildInfo" that follows.
        if (i == 0)
            WriteChildObject(pkElement, pkGroup->GetChildAt(0));
        else
            WriteChildInfo(pkElement, pkGroup->GetChildAt(i));
    }
    // Written after the options so that, on reading, they already exist when the link that selects
    // one of them is read.
    WriteDataLinks(pkElement, pkGroup);
    pkParent->LinkEndChild(pkElement);
}
