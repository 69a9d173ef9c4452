/*
 * Reads an edit box from its layout element and writes it back. Each attribute has a small
 * property class that turns text into a call on UIEditBox and a value of the box into text; the
 * descriptor registers one shared instance of each. CreateObject makes the box and passes the
 * child elements to readers, and WriteObject fetches property texts by key and stores them as
 * attributes. The font is the special case: the layout keeps its name and size apart, while the
 * property takes them as one text, so ReadFontInfo joins them and WriteFontInfo splits them.
 */
#include "UIEditBoxDescriptor.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <tinyxml.h>

#include "CAppFontManager.h"
#include "NiColorA.h"
#include "NiMBCFont.h"
#include "UIDescriptorFamilies.h"
#include "UIEditBox.h"
#include "UIFocusManager.h"
#include "UILayoutElement.h"
#include "UIPeerCalls.h"

namespace
{
class UIEditBoxColor : public UIProperty
{
public:
    UIEditBoxColor() : UIProperty("color", eUIPROP_COLOR, "FontInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        kOut = pkBox ? ColorToText(pkBox->GetTextColor()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        if (!pkBox)
            return;
        NiColorA kColor;
        ParseColor(pcText, kColor);
        pkBox->SetTextColor(kColor);
    }
};

class UIEditBoxFontStyle : public UIEnumProperty
{
public:
    UIEditBoxFontStyle() : UIEnumProperty("style", "FontInfo") {}

protected:
    void AddItems() override { AddTextStyleItems(); }
    bool GetInt(UIObjectBase* pkObject, std::int32_t& iValue) override
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        // The result, not iValue, tells whether there is a style: 0 is also what another kind of
        // object leaves in iValue.
        iValue = pkBox ? pkBox->GetFontStyle() : 0;
        return pkBox != nullptr;
    }
    void SetInt(UIObjectBase* pkObject, std::int32_t iValue) override
    {
        if (UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject))
            pkBox->SetFontStyle(iValue);
    }
};

// The font through the font manager; a font that cannot be made leaves the box without one.
class UIEditBoxFont : public UIProperty
{
public:
    UIEditBoxFont() : UIProperty("font", eUIPROP_FONT, "FontInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        const NiMBCFont* pkFont = pkBox ? pkBox->GetFont() : nullptr;
        kOut = pkFont ? FontToText(pkFont->GetFaceName(), pkFont->GetHeight()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        if (!pkBox)
            return;
        NiRefString kName;
        std::uint32_t uiSize = 0;
        ParseFontText(pcText, kName, uiSize);
        // The range is tested first, so a size of 0 or one above MAX_FONT_SIZE never reaches the
        // font manager. A refused size and a failed SetFont end the same way: the box loses the
        // font it had, rather than keeping it.
        const bool bMade = uiSize > 0 && uiSize <= CAppFontManager::MAX_FONT_SIZE &&
                           pkBox->SetFont(kName.GetText(), static_cast<std::int32_t>(uiSize));
        if (!bMade)
            pkBox->SetFont(static_cast<NiMBCFont*>(nullptr));
    }
};

class UIEditBoxStyle : public UIEnumProperty
{
public:
    UIEditBoxStyle() : UIEnumProperty("style", "EditBoxInfo") {}

protected:
    // The names are the words used in layouts and the numbers are what SetStyle receives, so
    // "password" is stored as 2. Changing either side alters what existing layouts mean.
    void AddItems() override
    {
        AddItem("normal", 0);
        AddItem("number", 1);
        AddItem("password", 2);
        AddItem("alphanumeric", 3);
        AddItem("multiline", 4);
    }
    bool GetInt(UIObjectBase* pkObject, std::int32_t& iValue) override
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        iValue = pkBox ? pkBox->GetStyle() : 0;
        return pkBox != nullptr;
    }
    void SetInt(UIObjectBase* pkObject, std::int32_t iValue) override
    {
        if (UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject))
            pkBox->SetStyle(iValue);
    }
};

class UIEditBoxReadOnly : public UIProperty
{
public:
    UIEditBoxReadOnly() : UIProperty("readonly", eUIPROP_BOOL, "EditBoxInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        kOut = BoolToText(pkBox && pkBox->IsReadOnly());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject))
            pkBox->SetReadOnly(ParseBool(pcText));
    }
};

// Typed as a signed number but read and written as an unsigned one ("-1" is the largest length).
class UIEditBoxMaxString : public UIProperty
{
public:
    UIEditBoxMaxString() : UIProperty("maxstring", eUIPROP_INT, "EditBoxInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        // A length held as -1 is written as 4294967295, and the cast in SetValue turns that number
        // back into -1, so the value survives a save and a load.
        kOut = UIntToText(pkBox ? static_cast<std::uint32_t>(pkBox->GetMaxLength()) : 0);
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject))
            pkBox->SetMaxLength(static_cast<std::int32_t>(ParseUInt(pcText)));
    }
};

// Acts when read: the box takes the input method and the focus. The box remembers it for writing.
class UIEditBoxDefault : public UIProperty
{
public:
    UIEditBoxDefault() : UIProperty("default", eUIPROP_BOOL, "EditBoxInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        kOut = BoolToText(pkBox && pkBox->IsDefaultInput());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        // A false value returns here without clearing anything, so this property can give a box
        // the input but not take it away. If several boxes in a layout are marked, each takes over
        // in turn and the last one read keeps it.
        if (!pkBox || !ParseBool(pcText))
            return;
        // This happens while the box is still being read: child elements that follow EditBoxInfo
        // in the document have not been applied yet.
        pkBox->SetDefaultInput(true);
        UIPeer::ImeSetDefaultEditBox(pkBox);
        UIPeer::ImeSetEditBox(pkBox);
        UIFocusManager::GetInstance()->SetFocus(pkBox);
    }
};

class UIEditBoxAlign : public UIEnumProperty
{
public:
    UIEditBoxAlign() : UIEnumProperty("align", "EditBoxInfo") {}

protected:
    void AddItems() override { AddHorizontalAlignItems(); }
    bool GetInt(UIObjectBase* pkObject, std::int32_t& iValue) override
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        iValue = pkBox ? pkBox->GetAlign() : 0;
        return pkBox != nullptr;
    }
    void SetInt(UIObjectBase* pkObject, std::int32_t iValue) override
    {
        if (UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject))
            pkBox->SetAlign(iValue);
    }
};

// The attribute "clearfocus" sets the flag the box calls RestoreOnFocus; follow that name to find
// its effect.
class UIEditBoxClearFocus : public UIProperty
{
public:
    UIEditBoxClearFocus() : UIProperty("clearfocus", eUIPROP_BOOL, "EditBoxInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
        kOut = BoolToText(pkBox && pkBox->IsRestoreOnFocus());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject))
            pkBox->SetRestoreOnFocus(ParseBool(pcText));
    }
};

// The property classes above add no data members and receive the box with each call, so one
// instance serves all edit boxes. The descriptor is given their addresses, so they must outlive it
// and must not be deleted through it.
UIEditBoxColor s_kColor;
UIEditBoxFontStyle s_kFontStyle;
UIEditBoxFont s_kFont;
UIEditBoxStyle s_kStyle;
UIEditBoxReadOnly s_kReadOnly;
UIEditBoxMaxString s_kMaxString;
UIEditBoxDefault s_kDefault;
// The last argument is bPull: with false, attaching the link does not show the item's value at
// once.
UIDataLinkProperty<UIEditBox, UIEditBoxDataLink, false> s_kDataLink;
UIEditBoxAlign s_kAlign;
UIEditBoxClearFocus s_kClearFocus;
// A key needs the element as well as the name, because "style" exists under both FontInfo and
// EditBoxInfo. Each pair must match the one given to the property's constructor.
const UIPropertyKey s_kEditFontKey("font", "FontInfo");
const UIPropertyKey s_kEditFontStyleKey("style", "FontInfo");
const UIPropertyKey s_kEditColorKey("color", "FontInfo");
const UIPropertyKey s_kEditStyleKey("style", "EditBoxInfo");
const UIPropertyKey s_kEditReadOnlyKey("readonly", "EditBoxInfo");
const UIPropertyKey s_kEditMaxStringKey("maxstring", "EditBoxInfo");
const UIPropertyKey s_kEditAlignKey("align", "EditBoxInfo");
const UIPropertyKey s_kEditDefaultKey("default", "EditBoxInfo");
const UIPropertyKey s_kEditClearFocusKey("clearfocus", "EditBoxInfo");
} // namespace

UIEditBoxDescriptor::UIEditBoxDescriptor() : UIClassDescriptor("UIEditBox")
{
    // A base class constructor cannot reach this class's version, so the call has to be made here.
    RegisterProperties();
}

void UIEditBoxDescriptor::RegisterProperties()
{
    // Without this call, whatever the base class registers would be missing from edit boxes.
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kColor);
    AddProperty(&s_kFontStyle);
    AddProperty(&s_kFont);
    AddProperty(&s_kStyle);
    AddProperty(&s_kReadOnly);
    AddProperty(&s_kMaxString);
    AddProperty(&s_kDefault);
    AddProperty(&s_kDataLink);
    AddProperty(&s_kAlign);
    AddProperty(&s_kClearFocus);
}

void UIEditBoxDescriptor::ReadFontInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    // Name and size are only collected in the loop, because the font needs both and the attributes
    // may come in either order. Style and color stand alone and are set as they are met.
    std::string kName;
    std::int32_t iSize = 0;
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        const char* pcName = pkAttribute->Name();
        if (UIElementIs(pcName, "name"))
            kName = pkAttribute->Value();
        else if (UIElementIs(pcName, "size"))
            std::sscanf(pkAttribute->Value(), "%d", &iSize);
        else if (UIElementIs(pcName, "style") || UIElementIs(pcName, "color"))
            SetPropertyValue(pkObject, pcName, "FontInfo", pkAttribute->Value());
    }
    // Only the missing half is taken from the default font. With size 14, no name and a default
    // font of height 12, the result is the default face at 14. A size that is not a number leaves
    // iSize at 0 and counts as missing. Without a default font the box's font is left alone, but
    // style and color have already been applied.
    if (kName.empty() || iSize == 0)
    {
        const NiMBCFont* pkDefault = UIDefaultFont();
        if (!pkDefault)
            return;
        if (kName.empty())
            kName = pkDefault->GetFaceName();
        if (iSize == 0)
            iSize = pkDefault->GetHeight();
    }
    SetPropertyValue(pkObject, "font", "FontInfo",
                     FontToText(kName.c_str(), static_cast<std::uint32_t>(iSize)).GetText());
}

void UIEditBoxDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    // The reference is held before any reader sees the box, so a temporary reference taken and
    // dropped by a reader cannot destroy it.
    NiRefPtr<UIEditBox> spBox = new UIEditBox;
    // The order of this table does not matter, since the readers run in document order. A null
    // pkElement runs none of them and still yields a new box.
    static constexpr UIChildReader<UIEditBoxDescriptor> s_akChildren[] = {
        {"BaseInfo", &UIEditBoxDescriptor::ReadBaseInfo},
        {"EditBoxInfo", &UIEditBoxDescriptor::ReadInfoElement},
        {"FontInfo", &UIEditBoxDescriptor::ReadFontInfo},
        {"DataLinkInfo", &UIEditBoxDescriptor::ReadDataLink},
        {"CommandLinkInfo", &UIEditBoxDescriptor::ReadCommandLinks},
        {"TooltipInfo", &UIEditBoxDescriptor::ReadTooltipInfo}};
    UIReadChildElements(*this, pkElement, spBox, s_akChildren);
    spOut = spBox.Get();
}

void UIEditBoxDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIEditBox;
    spOut->SetID(iID);
    spOut->SetName(pcName);
    // A box made by name has no FontInfo element to read, so the fallback of ReadFontInfo cannot
    // supply the default font and it is applied here.
    UIApplyDefaultFont(*this, spOut, "FontInfo");
}

void UIEditBoxDescriptor::WriteFontInfo(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    // The cast is unchecked; it relies on WriteObject having tested the type.
    UIEditBox* pkBox = static_cast<UIEditBox*>(pkObject);
    // The element is written even for a box with the default font, which gets no name or size.
    // ReadFontInfo runs only when the element is there, and it then fills in the default font of
    // that moment.
    UILayoutElement* pkInfo = pkParent->NewElement("FontInfo");
    NiRefString kValue;
    GetPropertyValue(kValue, pkBox, s_kEditFontKey);
    // A box without a font writes no name either: an empty name would read back as the default font.
    if (pkBox->GetFont() && pkBox->GetFont() != UIDefaultFont())
    {
        NiRefString kName;
        std::uint32_t uiSize = 0;
        ParseFontText(kValue.GetText(), kName, uiSize);
        pkInfo->SetAttribute("name", kName.GetText());
        pkInfo->SetAttribute("size", UIntToText(uiSize).GetText());
    }
    GetPropertyValue(kValue, pkBox, s_kEditFontStyleKey);
    pkInfo->SetAttribute("style", kValue.GetText());
    GetPropertyValue(kValue, pkBox, s_kEditColorKey);
    pkInfo->SetAttribute("color", kValue.GetText());
    pkParent->LinkEndChild(pkInfo);
}

void UIEditBoxDescriptor::WriteEditBoxInfo(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    NiRefString kStyle;
    GetPropertyValue(kStyle, pkObject, s_kEditStyleKey);
    // An empty style text drops the whole element, so the length, alignment and flags go unwritten
    // too. The return comes before NewElement, so no unlinked element is left behind.
    if (kStyle.IsEmpty())
        return;
    UILayoutElement* pkInfo = pkParent->NewElement("EditBoxInfo");
    pkInfo->SetAttribute("style", kStyle.GetText());
    NiRefString kValue;
    GetPropertyValue(kValue, pkObject, s_kEditReadOnlyKey);
    // The three flags are written only when true, so a false one appears as a missing attribute.
    // The length has no such rule and is written each time.
    if (kValue == "TRUE")
        pkInfo->SetAttribute("readonly", kValue.GetText());
    GetPropertyValue(kValue, pkObject, s_kEditMaxStringKey);
    pkInfo->SetAttribute("maxstring", kValue.GetText());
    GetPropertyValue(kValue, pkObject, s_kEditAlignKey);
    // Any other alignment is likewise expressed by leaving the attribute out.
    if (kValue == "RIGHT" || kValue == "CENTER")
        pkInfo->SetAttribute("align", kValue.GetText());
    GetPropertyValue(kValue, pkObject, s_kEditDefaultKey);
    if (kValue == "TRUE")
        pkInfo->SetAttribute("default", kValue.GetText());
    GetPropertyValue(kValue, pkObject, s_kEditClearFocusKey);
    if (kValue == "TRUE")
        pkInfo->SetAttribute("clearfocus", kValue.GetText());
    pkParent->LinkEndChild(pkInfo);
}

void UIEditBoxDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIEditBox* pkBox = NiCastTo<UIEditBox>(pkObject);
    if (!pkBox || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    // CreateObject reads children in document order, so the order of these calls is also the order
    // in which the parts are applied on the next load. The font comes before EditBoxInfo, which
    // may take the focus, and the links follow.
    WriteFontInfo(pkElement, pkBox);
    WriteBaseInfo(pkElement, pkBox);
    WriteTooltipInfo(pkElement, pkBox);
    WriteEditBoxInfo(pkElement, pkBox);
    WriteDataLinks(pkElement, pkBox);
    WriteCommandLinks(pkElement, pkBox);
    pkParent->LinkEndChild(pkElement);
}
