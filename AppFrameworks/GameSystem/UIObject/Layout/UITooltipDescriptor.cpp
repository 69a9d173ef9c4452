/*
 * Reads and writes the tooltip widget in layout files: its hover and fade times, the font, style
 * and colour of its text, and its frame image. The properties work on the UITooltip, reading text
 * values from the static text inside it and setting them through the tooltip. FrameOfTooltip gives
 * the shared frame templates the same kind of access to the frame. Both ways of creating a tooltip
 * also hand it to UITooltipManager, so creating one here has an effect beyond the returned object.
 */
#include "UITooltipDescriptor.h"

#include <algorithm>
#include <tinyxml.h>

#include "NiMBCFont.h"
#include "UIDescriptorFamilies.h"
#include "UIFrameImage.h"
#include "UIFrameImageDescriptor.h"
#include "UILayoutElement.h"
#include "UIStaticText.h"
#include "UITooltip.h"
#include "UITooltipManager.h"

namespace
{
// Adapter that lets the general frame properties work on a tooltip: they call these static
// functions and need not know how the tooltip stores its frame. Names and signatures must keep
// matching what the templates use.
struct FrameOfTooltip
{
    using Owner = UITooltip;
    static NiScreenTexture* Image(Owner* pkOwner)
    {
        // A tooltip without a frame has no image, so null is returned instead of following a null
        // frame.
        return pkOwner->GetFrame() ? pkOwner->GetFrame()->GetScreenImage() : nullptr;
    }
    static UIRect Source(Owner* pkOwner) { return pkOwner->GetFrameSourceRect(); }
    static void SetSource(Owner* pkOwner, const UIRect& kRect) { pkOwner->SetFrameSourceRect(kRect); }
    static std::int32_t Edge(Owner* pkOwner) { return pkOwner->GetFrameBorder(); }
    static void SetEdge(Owner* pkOwner, std::int32_t iSize) { pkOwner->SetFrameBorder(UIFrameEdgeFromInt(iSize)); }
    static void SetImage(Owner* pkOwner, const char* pcPath) { pkOwner->SetFrameImage(pcPath); }
};

// One class serves both times. The flag chooses the attribute name and the value together: false
// gives "hoverTime", true gives "fadeTime".
class UITooltipTimeProperty : public UIProperty
{
public:
    explicit UITooltipTimeProperty(bool bFade)
        : UIProperty(bFade ? "fadeTime" : "hoverTime", eUIPROP_FLOAT, "TooltipInfo"), m_bFade(bFade)
    {
    }
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UITooltip* pkTooltip = NiCastTo<UITooltip>(pkObject);
        kOut =
            pkTooltip ? FloatToText(m_bFade ? pkTooltip->GetFadeTime() : pkTooltip->GetHoverTime()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UITooltip* pkTooltip = NiCastTo<UITooltip>(pkObject);
        if (!pkTooltip)
            return;
        if (m_bFade)
            pkTooltip->SetFadeTime(ParseFloat(pcText));
        else
            pkTooltip->SetHoverTime(ParseFloat(pcText));
    }

private:
    bool m_bFade;
};

// Returns null both for an object that is no tooltip and for a tooltip without a text, so the
// getters below need a single test.
UIStaticText* TooltipText(UIObjectBase* pkObject)
{
    UITooltip* pkTooltip = NiCastTo<UITooltip>(pkObject);
    return pkTooltip ? pkTooltip->GetText() : nullptr;
}

class UITooltipFontProperty : public UIProperty
{
public:
    UITooltipFontProperty() : UIProperty("font", eUIPROP_FONT, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIStaticText* pkText = TooltipText(pkObject);
        const NiMBCFont* pkFont = pkText ? pkText->GetFont() : nullptr;
        kOut = pkFont ? FontToText(pkFont->GetFaceName(), pkFont->GetHeight()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UITooltip* pkTooltip = NiCastTo<UITooltip>(pkObject);
        if (!pkTooltip)
            return;
        NiRefString kName;
        std::uint32_t uiSize = 0;
        ParseFontText(pcText, kName, uiSize);
        // A size above 65535 is cut to 65535 and still applied, so 70000 becomes 65535. The
        // label's font property ignores a size beyond its limit instead.
        pkTooltip->SetFont(kName.GetText(), static_cast<std::int32_t>(std::min<std::uint32_t>(uiSize, 0xFFFF)));
    }
};

class UITooltipStyleProperty : public UIEnumProperty
{
public:
    UITooltipStyleProperty() : UIEnumProperty("style", "TextInfo") {}

protected:
    void AddItems() override { AddTextStyleItems(); }
    // Returning false reports that there is no value, which keeps "no text" apart from a style
    // whose number is 0.
    bool GetInt(UIObjectBase* pkObject, std::int32_t& iValue) override
    {
        const UIStaticText* pkText = TooltipText(pkObject);
        if (!pkText)
            return false;
        iValue = pkText->GetStyle();
        return true;
    }
    void SetInt(UIObjectBase* pkObject, std::int32_t iValue) override
    {
        if (UITooltip* pkTooltip = NiCastTo<UITooltip>(pkObject))
            pkTooltip->SetTextStyle(iValue);
    }
};

class UITooltipColorProperty : public UIProperty
{
public:
    UITooltipColorProperty() : UIProperty("color", eUIPROP_COLOR, "TextInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIStaticText* pkText = TooltipText(pkObject);
        kOut = pkText ? ColorToText(pkText->GetColor()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UITooltip* pkTooltip = NiCastTo<UITooltip>(pkObject);
        if (!pkTooltip)
            return;
        // Starts as transparent black, so the colour passed on is defined even if the parser
        // stores nothing.
        NiColorA kColor(0.0f, 0.0f, 0.0f, 0.0f);
        ParseColor(pcText, kColor);
        pkTooltip->SetTextColor(kColor.r, kColor.g, kColor.b, kColor.a);
    }
};

// Shared by all tooltips and registered by address. The constructor flag makes the first the hover
// time and the second the fade time.
UITooltipTimeProperty s_kTooltipHover(false);
UITooltipTimeProperty s_kTooltipFade(true);
UITooltipFontProperty s_kTooltipFont;
UITooltipStyleProperty s_kTooltipStyle;
UITooltipColorProperty s_kTooltipColor;
UIFrameEdgeProperty<FrameOfTooltip> s_kTooltipEdge;
UIFramePictureProperty<FrameOfTooltip> s_kTooltipPicture;

// "TextInfo" of a tooltip: the font with its size (the default font's height when the size is missing), or the
// default font when no font is named; style and colour through the table.
void ReadTooltipText(UIClassDescriptor& kDescriptor, const TiXmlElement* pkElement, UITooltip* pkTooltip)
{
    // Font and size are only remembered during the walk, as they may come in either order and are
    // applied together. Null means that the attribute is absent, so size="0" differs from no size.
    const char* pcFont = nullptr;
    const char* pcSize = nullptr;
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        if (UIElementIs(pkAttribute->Name(), "font"))
            pcFont = pkAttribute->Value();
        else if (UIElementIs(pkAttribute->Name(), "size"))
            pcSize = pkAttribute->Value();
        else if (UIElementIs(pkAttribute->Name(), "style") || UIElementIs(pkAttribute->Name(), "color"))
            kDescriptor.SetPropertyValue(pkTooltip, pkAttribute->Name(), "TextInfo", pkAttribute->Value());
    }
    const NiMBCFont* pkDefault = UIDefaultFont();
    if (pcFont)
    {
        // A given size is kept within 0 to 65535: "-3" becomes 0 and "70000" becomes 65535.
        // Without a size the default font's height is used, or 0 if there is no default font.
        std::int32_t iSize =
            pcSize ? std::clamp<std::int32_t>(ParseInt(pcSize), 0, 0xFFFF) : (pkDefault ? pkDefault->GetHeight() : 0);
        pkTooltip->SetFont(pcFont, iSize);
    }
    else if (pkDefault)
    {
        // A size without a font name has no effect, since face and height both come from the
        // default font here.
        pkTooltip->SetFont(pkDefault->GetFaceName(), pkDefault->GetHeight());
    }
}
} // namespace

UITooltipDescriptor::UITooltipDescriptor() : UIClassDescriptor("UITooltip")
{
    // Runs this class's version even though the method is virtual, because the object is still
    // under construction.
    RegisterProperties();
}

void UITooltipDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    // On other widgets "TooltipInfo" describes the tooltip text they show; on the tooltip itself
    // it holds the two times. The removal must follow the base call, which registers the entries
    // being removed.
    RemoveProperty("data", "TooltipInfo");
    RemoveProperty("keyword", "TooltipInfo");
    AddProperty(&s_kTooltipHover);
    AddProperty(&s_kTooltipFade);
    AddProperty(&s_kTooltipFont);
    AddProperty(&s_kTooltipStyle);
    AddProperty(&s_kTooltipColor);
    AddProperty(&s_kTooltipEdge);
    AddProperty(&s_kTooltipPicture);
}

void UITooltipDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    NiRefPtr<UITooltip> spTooltip = new UITooltip;
    // A null element skips the loop and gives a tooltip with its constructor's values. Children
    // with other names are passed over. The readers for image and text are free functions, so they
    // are called directly and not through a table of methods.
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        const char* pcName = pkChild->Value();
        if (UIElementIs(pcName, "BaseInfo"))
            ReadBaseInfo(pkChild, spTooltip);
        else if (UIElementIs(pcName, "ImageInfo"))
            UIReadFrameImageElement(*this, pkChild, spTooltip);
        else if (UIElementIs(pcName, "TextInfo"))
            ReadTooltipText(*this, pkChild, spTooltip);
        else if (UIElementIs(pcName, "TooltipInfo"))
            ReadInfoElement(pkChild, spTooltip);
    }
    // The manager receives the tooltip after all its children have been read.
    UITooltipManager::GetInstance()->SetTooltip(spTooltip);
    spOut = spTooltip.Get();
}

void UITooltipDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    NiRefPtr<UITooltip> spTooltip = new UITooltip;
    spTooltip->SetID(iID);
    spTooltip->SetName(pcName);
    // The manager is told here as well, so a tooltip made by name is handed over just like one
    // read from a layout.
    UITooltipManager::GetInstance()->SetTooltip(spTooltip);
    UIApplyDefaultFont(*this, spTooltip, "TextInfo");
    spOut = spTooltip.Get();
}

void UITooltipDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UITooltip* pkTooltip = NiCastTo<UITooltip>(pkObject);
    if (!pkTooltip || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    WriteBaseInfo(pkElement, pkTooltip);
    static const UIPropertyKey s_akTimes[] = {{"hoverTime", "TooltipInfo"}, {"fadeTime", "TooltipInfo"}};
    // Created through the parent but linked below the tooltip's own element. It is linked whether
    // or not the times gave any attributes.
    UILayoutElement* pkTimes = pkParent->NewElement("TooltipInfo");
    WriteInfoAttributes(pkTimes, pkTooltip, s_akTimes);
    pkElement->LinkEndChild(pkTimes);
    UIWriteFrameImageElement(*this, pkElement, pkTooltip);
    // "TextInfo" is written only if the tooltip has a text with a font. The default font is not
    // named, and ReadTooltipText then takes the default font again. Another font of height 14 is
    // written with size="14".
    if (const NiMBCFont* pkFont = pkTooltip->GetText() ? pkTooltip->GetText()->GetFont() : nullptr)
    {
        UILayoutElement* pkText = pkParent->NewElement("TextInfo");
        if (pkFont != UIDefaultFont())
        {
            pkText->SetAttribute("font", pkFont->GetFaceName());
            pkText->SetAttribute("size", UIntToText(pkFont->GetHeight()).GetText());
        }
        static const UIPropertyKey s_akText[] = {{"style", "TextInfo"}, {"color", "TextInfo"}};
        WriteInfoAttributes(pkText, pkTooltip, s_akText);
        pkElement->LinkEndChild(pkText);
    }
    pkParent->LinkEndChild(pkElement);
}
