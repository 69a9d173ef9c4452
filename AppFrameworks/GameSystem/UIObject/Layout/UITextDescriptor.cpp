/*
 * Converts labels and wrapped text boxes to and from layout XML. Small property objects translate
 * one attribute each between text and widget state, and each descriptor registers its set by
 * address when it is constructed. On reading, CreateObject makes the widget and hands its child
 * elements to reader methods. ReadTextInfo gathers the attributes that depend on each other and
 * passes the others to the property table. On writing, WriteObject builds the element and fetches
 * the optional attributes through the same properties. A label keeps its keyword flag and can be
 * written back as a string-table key, while a text box keeps only the resolved text.
 */
#include "UITextDescriptor.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <tinyxml.h>

#include "CAppFontManager.h"
#include "CAppStringTable.h"
#include "NiColorA.h"
#include "NiMBCFont.h"
#include "UIDescriptorFamilies.h"
#include "UILayoutElement.h"
#include "UIStaticText.h"
#include "UITextBox.h"

namespace
{
// The table's text of a key, or the key itself.
std::string LookUpKey(const char* pcKey)
{
    // A key the table does not know is shown as itself, so a missing entry stays visible on
    // screen. A null key without a table text gives an empty string, because std::string must not
    // be built from null.
    const char* pcText = CAppStringTable::Get()->GetString(pcKey);
    return pcText ? pcText : (pcKey ? pcKey : "");
}

// The key whose text is the text, or "".
std::string FindKey(const char* pcText)
{
    // Null and empty texts skip the table search and give an empty key.
    const char* pcKey = pcText && *pcText ? CAppStringTable::Get()->FindKeyOfText(pcText) : nullptr;
    return pcKey ? pcKey : "";
}

// --- static text ---
class UIStaticTextLinkString : public UIProperty
{
public:
    // Like every property here, it casts the object on each call: a getter still gives a value for
    // an object of another class, here the text of false, and a setter does nothing.
    UIStaticTextLinkString() : UIProperty("linkString", eUIPROP_BOOL, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        kOut = BoolToText(pkText && pkText->IsLinkString());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject))
            pkText->SetLinkString(ParseBool(pcText));
    }
};

// Joins face name and height of a label into one text value. The value is empty when the object is
// no label or has no font yet.
class UIStaticTextFont : public UIProperty
{
public:
    UIStaticTextFont() : UIProperty("font", eUIPROP_FONT, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        const NiMBCFont* pkFont = pkText ? pkText->GetFont() : nullptr;
        kOut = pkFont ? FontToText(pkFont->GetFaceName(), pkFont->GetHeight()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        if (!pkText)
            return;
        NiRefString kName;
        // Name and size start as empty and 0, so the check below has defined values even if the
        // parser stores nothing.
        std::uint32_t uiSize = 0;
        ParseFontText(pcText, kName, uiSize);
        // A size above the limit leaves the current font as it was. Size 0 and an empty name do
        // pass and go on to SetFont.
        if (uiSize <= CAppFontManager::MAX_FONT_SIZE)
            pkText->SetFont(kName.IsEmpty() ? "" : kName.GetText(), static_cast<std::int32_t>(uiSize));
    }
};

class UIStaticTextColor : public UIProperty
{
public:
    UIStaticTextColor() : UIProperty("color", eUIPROP_COLOR, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        kOut = pkText ? ColorToText(pkText->GetColor()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        if (!pkText)
            return;
        NiColorA kColor;
        ParseColor(pcText, kColor);
        pkText->SetColor(kColor);
    }
};

// The colour of a disabled label. It reads as empty until such a colour has been set, which lets
// WriteTextInfo leave the attribute out instead of fixing a colour that nobody chose.
class UIStaticTextDisableColor : public UIProperty
{
public:
    UIStaticTextDisableColor() : UIProperty("disableColor", eUIPROP_COLOR, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        kOut = pkText && pkText->HasDisableColor() ? ColorToText(pkText->GetDisableColor()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        if (!pkText)
            return;
        NiColorA kColor;
        ParseColor(pcText, kColor);
        pkText->SetDisableColor(kColor.r, kColor.g, kColor.b, kColor.a);
    }
};

// The text, or with the keyword flag the string-table key of the shown text.
class UIStaticTextData : public UIProperty
{
public:
    UIStaticTextData() : UIProperty("data", eUIPROP_TEXT, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        const char* pcShown = pkText ? pkText->GetText() : nullptr;
        // With the keyword flag the label holds the resolved text, so the key has to be searched
        // backwards. If key K1 stands for "Start", a label showing "Start" gives K1; without the
        // flag it gives "Start".
        if (pkText && pkText->IsKeyword())
            kOut = FindKey(pcShown).c_str();
        else
            kOut = pcShown ? pcShown : "";
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        if (!pkText)
            return;
        // The flag is looked at now, so "keyword" must be set before "data" when both go through
        // the properties. In the other order the key itself would be taken as the text.
        // ReadTextInfo avoids this by holding the data back until it has seen all attributes.
        const std::string kText = pkText->IsKeyword() ? LookUpKey(pcText) : std::string(pcText ? pcText : "");
        pkText->SetText(kText.c_str(), true);
    }
};

class UIStaticTextKeyword : public UIProperty
{
public:
    UIStaticTextKeyword() : UIProperty("keyword", eUIPROP_BOOL, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
        kOut = BoolToText(pkText && pkText->IsKeyword());
    }
    // Changes the flag only; no key is looked up in this setter. Set "data" afterwards to have a
    // key resolved.
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject))
            pkText->SetKeyword(ParseBool(pcText));
    }
};

// One shared instance of each property serves all labels: the object to read or change comes in
// with each call. RegisterProperties passes their addresses on, so they must live as long as the
// descriptor uses them.
UIStaticTextLinkString s_kStaticLinkString;
UIStaticTextFont s_kStaticFont;
UITextStyleProperty<UIStaticText> s_kStaticStyle("TextInfo");
UIStaticTextColor s_kStaticColor;
UIStaticTextDisableColor s_kStaticDisableColor;
UIStaticTextData s_kStaticData;
UIStaticTextKeyword s_kStaticKeyword;
UIDataLinkProperty<UIStaticText, UIStaticTextDataLink, true> s_kStaticDataLink;
UIAlignProperty<UIStaticText, true> s_kStaticHorizontal;
UIAlignProperty<UIStaticText, false> s_kStaticVertical;

// --- text box ---
class UITextBoxFont : public UIProperty
{
public:
    UITextBoxFont() : UIProperty("font", eUIPROP_FONT, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UITextBox* pkBox = NiCastTo<UITextBox>(pkObject);
        // Name and size come from the box's own fields and not from a loaded font, so they can be
        // read before any font exists.
        kOut = pkBox ? FontToText(pkBox->GetFontName(), static_cast<std::uint32_t>(pkBox->GetFontSize()))
                     : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UITextBox* pkBox = NiCastTo<UITextBox>(pkObject);
        if (!pkBox)
            return;
        NiRefString kName;
        std::uint32_t uiSize = 0;
        ParseFontText(pcText, kName, uiSize);
        // An oversized value is refused before anything is stored, so name and size change
        // together or not at all.
        if (uiSize > CAppFontManager::MAX_FONT_SIZE)
            return;
        const char* pcName = kName.IsEmpty() ? "" : kName.GetText();
        pkBox->SetFontName(pcName);
        pkBox->SetFontSize(static_cast<std::int32_t>(uiSize));
        // The named font is also added to the font manager at the requested size. Size 0 is stored
        // in the box but asks for no font.
        if (uiSize > 0)
            CAppFontManager::GetInstance()->AddFont(pcName, static_cast<std::uint16_t>(uiSize),
                                                    UITextBox::FONT_PAGE_SIZE);
    }
};

class UITextBoxData : public UIProperty
{
public:
    UITextBoxData() : UIProperty("data", eUIPROP_NAME, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UITextBox* pkBox = NiCastTo<UITextBox>(pkObject);
        kOut = pkBox ? pkBox->GetLayoutText() : "";
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UITextBox* pkBox = NiCastTo<UITextBox>(pkObject))
        {
            // Both texts are set: the layout text is what GetValue and WriteTextInfo give back,
            // and SetText passes the same text to the box for display.
            pkBox->SetLayoutText(pcText);
            pkBox->SetText(pcText);
        }
    }
};

class UITextBoxColor : public UIProperty
{
public:
    UITextBoxColor() : UIProperty("color", eUIPROP_COLOR, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UITextBox* pkBox = NiCastTo<UITextBox>(pkObject);
        kOut = pkBox ? ColorToText(pkBox->GetColor()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UITextBox* pkBox = NiCastTo<UITextBox>(pkObject);
        if (!pkBox)
            return;
        NiColorA kColor;
        ParseColor(pcText, kColor);
        pkBox->SetColor(kColor);
    }
};

// The instances shared by all text boxes, used in the same way as those of the labels.
UITextBoxFont s_kBoxFont;
UITextBoxData s_kBoxData;
UITextBoxColor s_kBoxColor;
UITextStyleProperty<UITextBox> s_kBoxStyle("TextInfo");
UIDataLinkProperty<UITextBox, UITextBoxDataLink, true> s_kBoxDataLink;
UIAlignProperty<UITextBox, true> s_kBoxHorizontal;
UIAlignProperty<UITextBox, false> s_kBoxVertical;

// The text attributes written when they have a value, in writing order.
const UIPropertyKey s_akStaticOptional[] = {
    {"style", "TextInfo"}, {"color", "TextInfo"}, {"disableColor", "TextInfo"}, {"linkString", "TextInfo"}};
// Shorter than the label's list, because a text box registers neither "disableColor" nor
// "linkString".
const UIPropertyKey s_akBoxOptional[] = {{"color", "TextInfo"}, {"style", "TextInfo"}};
// A property is addressed by its name together with its info element, since one name may occur
// under several elements.
const UIPropertyKey s_kTextDataKey("data", "TextInfo");
const UIPropertyKey s_kTextVerticalKey("ver", "AlignInfo");
const UIPropertyKey s_kTextHorizontalKey("hor", "AlignInfo");
} // namespace

UIStaticTextDescriptor::UIStaticTextDescriptor() : UIClassDescriptor("UIStaticText")
{
    // A virtual call in a constructor runs this class's own version. A class derived from this one
    // would have to register its additional properties in its own constructor.
    RegisterProperties();
}

void UIStaticTextDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kStaticLinkString);
    AddProperty(&s_kStaticFont);
    AddProperty(&s_kStaticStyle);
    AddProperty(&s_kStaticColor);
    AddProperty(&s_kStaticDisableColor);
    AddProperty(&s_kStaticData);
    AddProperty(&s_kStaticKeyword);
    AddProperty(&s_kStaticDataLink);
    AddProperty(&s_kStaticHorizontal);
    AddProperty(&s_kStaticVertical);
}

// Font, size, keyword and data are handled here because their meaning depends on one another;
// other attributes go straight to the property of that name. The cast is unchecked and relies on
// CreateObject passing the label it has just made.
void UIStaticTextDescriptor::ReadTextInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    UIStaticText* pkText = static_cast<UIStaticText*>(pkObject);
    const char* pcFont = nullptr;
    std::int32_t iSize = 0;
    // Starts as an empty string and not as null, so an element without "data" can still be turned
    // into a std::string. The attribute pointers refer to the parsed document and are used only
    // while it is alive.
    const char* pcData = "";
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        const char* pcName = pkAttribute->Name();
        if (UIElementIs(pcName, "font"))
            pcFont = pkAttribute->Value();
        else if (UIElementIs(pcName, "size"))
            iSize = std::atoi(pkAttribute->Value());
        else if (UIElementIs(pcName, "keyword"))
            pkText->SetKeyword(ParseBool(pkAttribute->Value()));
        else if (UIElementIs(pcName, "data"))
            pcData = pkAttribute->Value();
        else
            SetPropertyValue(pkText, pcName, "TextInfo", pkAttribute->Value());
    }
    // The key is resolved after the walk, so "keyword" may follow "data".
    const std::string kText = pkText->IsKeyword() ? LookUpKey(pcData) : std::string(pcData);
    const NiMBCFont* pkDefault = UIDefaultFont();
    std::string kFont = pcFont ? pcFont : "";
    // Name and size are completed separately. With a default font of height 12, font="A" alone
    // gives A at 12, and size="20" alone gives the default face at 20. A size that atoi cannot
    // read becomes 0 and so counts as missing.
    if (kFont.empty() || iSize == 0)
    {
        if (!pkDefault)
            return;
        if (kFont.empty())
            kFont = pkDefault->GetFaceName();
        if (iSize == 0)
            iSize = pkDefault->GetHeight();
    }
    pkText->SetFont(kFont.c_str(), iSize);
    pkText->SetText(kText.c_str(), true);
}

void UIStaticTextDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UIStaticText> spText = new UIStaticText;
    // Maps the name of a child element to the method that reads it. A new kind of child needs a
    // line here; "AlignInfo" needs no method of its own and uses the general reader for property
    // attributes.
    static constexpr UIChildReader<UIStaticTextDescriptor> s_akChildren[] = {
        {"BaseInfo", &UIStaticTextDescriptor::ReadBaseInfo},
        {"TextInfo", &UIStaticTextDescriptor::ReadTextInfo},
        {"DataLinkInfo", &UIStaticTextDescriptor::ReadDataLink},
        {"AlignInfo", &UIStaticTextDescriptor::ReadInfoElement},
        {"TooltipInfo", &UIStaticTextDescriptor::ReadTooltipInfo}};
    UIReadChildElements(*this, pkElement, spText, s_akChildren);
    spOut = spText.Get();
}

// Makes a label without a layout element: it gets its ID, its name and the default font, and no
// text is set here.
void UIStaticTextDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIStaticText;
    spOut->SetID(iID);
    spOut->SetName(pcName);
    UIApplyDefaultFont(*this, spOut, "TextInfo");
}

void UIStaticTextDescriptor::WriteTextInfo(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    UIStaticText* pkText = static_cast<UIStaticText*>(pkObject);
    const NiMBCFont* pkFont = pkText->GetFont();
    // A label without a font gets no "TextInfo" element at all, so its text and colours are not
    // written either.
    if (!pkFont)
        return;
    UILayoutElement* pkInfo = pkParent->NewElement("TextInfo");
    // The default font is left out, and ReadTextInfo fills it in again. Such labels therefore
    // follow whatever default font is in force when the layout is read. The test compares the font
    // object, not its name and height.
    if (pkFont != UIDefaultFont())
    {
        pkInfo->SetAttribute("font", pkFont->GetFaceName());
        pkInfo->SetAttribute("size", pkFont->GetHeight());
    }
    WriteInfoAttributes(pkInfo, pkText, s_akStaticOptional);
    NiRefString kData;
    // Read through the property so that a keyword label writes its key. With K1 standing for
    // "Start" the element gets data="K1" and keyword="TRUE", which ReadTextInfo resolves to
    // "Start" again.
    GetPropertyValue(kData, pkText, s_kTextDataKey);
    pkInfo->SetAttribute("data", kData.GetText());
    pkInfo->SetAttribute("keyword", pkText->IsKeyword() ? "TRUE" : "FALSE");
    pkParent->LinkEndChild(pkInfo);
}

void UIStaticTextDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIStaticText* pkText = NiCastTo<UIStaticText>(pkObject);
    if (!pkText || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkText);
    WriteTooltipInfo(pkElement, pkText);
    WriteTextInfo(pkElement, pkText);
    WriteDataLinks(pkElement, pkText);
    NiRefString kVertical;
    NiRefString kHorizontal;
    GetPropertyValue(kVertical, pkText, s_kTextVerticalKey);
    GetPropertyValue(kHorizontal, pkText, s_kTextHorizontalKey);
    // "AlignInfo" is written when at least one direction has a value other than NOALIGN, and then
    // carries both. If only the horizontal one is set, "ver" is still written with its current
    // value.
    if ((!kVertical.IsEmpty() && kVertical != "NOALIGN") || (!kHorizontal.IsEmpty() && kHorizontal != "NOALIGN"))
    {
        // The parent only creates the element; it is linked below the label's own element.
        UILayoutElement* pkAlign = pkParent->NewElement("AlignInfo");
        pkAlign->SetAttribute("ver", kVertical.GetText());
        pkAlign->SetAttribute("hor", kHorizontal.GetText());
        pkElement->LinkEndChild(pkAlign);
    }
    pkParent->LinkEndChild(pkElement);
}

UITextBoxDescriptor::UITextBoxDescriptor() : UIClassDescriptor("UITextBox")
{
    RegisterProperties();
}

void UITextBoxDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kBoxFont);
    AddProperty(&s_kBoxData);
    AddProperty(&s_kBoxColor);
    AddProperty(&s_kBoxStyle);
    AddProperty(&s_kBoxDataLink);
    AddProperty(&s_kBoxHorizontal);
    AddProperty(&s_kBoxVertical);
}

// Name and size go into the box as they are met, in either order, and LoadFont runs once after the
// walk when both are known. The keyword flag is a local variable, since the box has no place for
// it.
void UITextBoxDescriptor::ReadTextInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    UITextBox* pkBox = static_cast<UITextBox*>(pkObject);
    bool bKeyword = false;
    const char* pcData = "";
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        const char* pcName = pkAttribute->Name();
        if (UIElementIs(pcName, "font"))
            pkBox->SetFontName(pkAttribute->Value());
        else if (UIElementIs(pcName, "size"))
            pkBox->SetFontSize(std::atoi(pkAttribute->Value()));
        else if (UIElementIs(pcName, "keyword"))
            bKeyword = ParseBool(pkAttribute->Value());
        else if (UIElementIs(pcName, "data"))
            pcData = pkAttribute->Value();
        else
            SetPropertyValue(pkBox, pcName, "TextInfo", pkAttribute->Value());
    }
    // A key is resolved here only: the box keeps the display text.
    const std::string kText = bKeyword ? LookUpKey(pcData) : std::string(pcData);
    // With data="K1", keyword="TRUE" and the table text "Start", the box holds "Start", and a
    // later write gives data="Start" without a keyword attribute.
    pkBox->SetLayoutText(kText.c_str());
    pkBox->LoadFont();
}

void UITextBoxDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    spOut = nullptr;
    NiRefPtr<UITextBox> spBox = new UITextBox;
    // Works like the label's table, with this class's own reader for "TextInfo".
    static constexpr UIChildReader<UITextBoxDescriptor> s_akChildren[] = {
        {"BaseInfo", &UITextBoxDescriptor::ReadBaseInfo},
        {"TextInfo", &UITextBoxDescriptor::ReadTextInfo},
        {"TooltipInfo", &UITextBoxDescriptor::ReadTooltipInfo},
        {"DataLinkInfo", &UITextBoxDescriptor::ReadDataLink},
        {"AlignInfo", &UITextBoxDescriptor::ReadInfoElement}};
    UIReadChildElements(*this, pkElement, spBox, s_akChildren);
    spOut = spBox.Get();
}

void UITextBoxDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UITextBox;
    spOut->SetID(iID);
    spOut->SetName(pcName);
    UIApplyDefaultFont(*this, spOut, "TextInfo");
}

// Unlike a label, a box without a font still gets its "TextInfo" element, so its text is kept;
// only font and size are left out.
void UITextBoxDescriptor::WriteTextInfo(UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    UITextBox* pkBox = static_cast<UITextBox*>(pkObject);
    UILayoutElement* pkInfo = pkParent->NewElement("TextInfo");
    // Every named font is written, the default one included, so no box loses its font.
    if (pkBox->GetFontName()[0] != '\0')
    {
        pkInfo->SetAttribute("font", pkBox->GetFontName());
        pkInfo->SetAttribute("size", pkBox->GetFontSize());
    }
    pkInfo->SetAttribute("data", pkBox->GetLayoutText());
    WriteInfoAttributes(pkInfo, pkBox, s_akBoxOptional);
    pkParent->LinkEndChild(pkInfo);
}

void UITextBoxDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UITextBox* pkBox = NiCastTo<UITextBox>(pkObject);
    // An object of another class or a missing parent writes nothing. The unchecked cast in
    // WriteTextInfo depends on this test.
    if (!pkBox || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkBox);
    WriteTooltipInfo(pkElement, pkBox);
    WriteTextInfo(pkElement, pkBox);
    WriteDataLinks(pkElement, pkBox);
    pkParent->LinkEndChild(pkElement);
}
