#include "UIFrameImageDescriptor.h"

#include <algorithm>
#include <cstring>
#include <tinyxml.h>

#include "NiMBCFont.h"
#include "NiScreenTexture.h"
#include "UICombinationForm.h"
#include "UIDescriptorFamilies.h"
#include "UIFrameImage.h"
#include "UILayoutElement.h"
#include "UIStaticText.h"
#include "UITooltip.h"
#include "UITooltipManager.h"

namespace
{
bool IsFrameElement(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

// Edge sizes are pixel counts of a 16-bit widget field: a negative or oversized value in a file is held to range.
std::int16_t EdgeFromInt(std::int32_t iSize)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(iSize, 0, 0x7FFF));
}

// How each class that draws a frame picture reaches it.
struct FrameOfFrameImage
{
    using Owner = UIFrameImage;
    static NiScreenTexture* Image(Owner* pkOwner) { return pkOwner->GetScreenImage(); }
    static UIRect Source(Owner* pkOwner) { return pkOwner->GetSourceRect(); }
    static void SetSource(Owner* pkOwner, const UIRect& kRect) { pkOwner->SetSourceRect(kRect); }
    static std::int32_t Edge(Owner* pkOwner) { return pkOwner->GetBorderSize(); }
    static void SetEdge(Owner* pkOwner, std::int32_t iSize) { pkOwner->SetBorderSize(EdgeFromInt(iSize)); }
    static void SetImage(Owner* pkOwner, const char* pcPath) { pkOwner->SetImageFile(pcPath); }
};

struct FrameOfTooltip
{
    using Owner = UITooltip;
    static NiScreenTexture* Image(Owner* pkOwner)
    {
        return pkOwner->GetFrame() ? pkOwner->GetFrame()->GetScreenImage() : nullptr;
    }
    static UIRect Source(Owner* pkOwner) { return pkOwner->GetFrameSourceRect(); }
    static void SetSource(Owner* pkOwner, const UIRect& kRect) { pkOwner->SetFrameSourceRect(kRect); }
    static std::int32_t Edge(Owner* pkOwner) { return pkOwner->GetFrameBorder(); }
    static void SetEdge(Owner* pkOwner, std::int32_t iSize) { pkOwner->SetFrameBorder(EdgeFromInt(iSize)); }
    static void SetImage(Owner* pkOwner, const char* pcPath) { pkOwner->SetFrameImage(pcPath); }
};

struct FrameOfCombinationForm
{
    using Owner = UICombinationForm;
    static NiScreenTexture* Image(Owner* pkOwner)
    {
        NiRefPtr<NiScreenTexture> spImage;
        pkOwner->GetFrameScreenImage(spImage);
        return spImage;
    }
    static UIRect Source(Owner* pkOwner) { return pkOwner->GetFrameSourceRect(); }
    static void SetSource(Owner* pkOwner, const UIRect& kRect) { pkOwner->SetFrameSourceRect(kRect); }
    static std::int32_t Edge(Owner* pkOwner) { return pkOwner->GetFrameBorderSize(); }
    static void SetEdge(Owner* pkOwner, std::int32_t iSize)
    {
        pkOwner->SetFrameBorderSize(static_cast<std::uint16_t>(EdgeFromInt(iSize)));
    }
    static void SetImage(Owner* pkOwner, const char* pcPath) { pkOwner->SetFrameImage(pcPath); }
};

template <class TFrame> class UIFrameEdgeProperty : public UIProperty
{
public:
    UIFrameEdgeProperty() : UIProperty("size", eUIPROP_INT, "ImageInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        typename TFrame::Owner* pkOwner = NiCastTo<typename TFrame::Owner>(pkObject);
        kOut = pkOwner ? IntToText(TFrame::Edge(pkOwner)) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (typename TFrame::Owner* pkOwner = NiCastTo<typename TFrame::Owner>(pkObject))
            TFrame::SetEdge(pkOwner, ParseInt(pcText));
    }
};

// The picture's file, source rectangle and the owner's last move; setting it moves the owner by the offset.
template <class TFrame> class UIFramePictureProperty : public UIProperty
{
public:
    UIFramePictureProperty() : UIProperty("ImageInfo", eUIPROP_IMAGE, "ImageInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        kOut = NiRefString();
        typename TFrame::Owner* pkOwner = NiCastTo<typename TFrame::Owner>(pkObject);
        NiScreenTexture* pkImage = pkOwner ? TFrame::Image(pkOwner) : nullptr;
        if (!pkImage)
            return;
        kOut = ImageToText(UIScreenTextureName(pkImage).GetText(), TFrame::Source(pkOwner), pkOwner->GetLastMove());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        typename TFrame::Owner* pkOwner = NiCastTo<typename TFrame::Owner>(pkObject);
        if (!pkOwner)
            return;
        NiRefString kFile;
        UIRect kRect;
        UIPoint kOffset;
        ParseImageText(pcText, kFile, kRect, kOffset);
        TFrame::SetSource(pkOwner, kRect);
        TFrame::SetImage(pkOwner, UILocalizedImagePath(kFile.GetText()).GetText());
        UIMoveByOffset(pkOwner, kOffset);
    }
};

class UIFrameStyleProperty : public UIEnumProperty
{
public:
    UIFrameStyleProperty() : UIEnumProperty("style", "AlignInfo") {}

protected:
    void AddItems() override
    {
        AddItem("ver", UIFrameImage::TYPE_VERTICAL);
        AddItem("hor", UIFrameImage::TYPE_HORIZONTAL);
        AddItem("frame", UIFrameImage::TYPE_FRAME);
    }
    bool GetInt(UIObjectBase* pkObject, std::int32_t& iValue) override
    {
        const UIFrameImage* pkImage = NiCastTo<UIFrameImage>(pkObject);
        if (!pkImage)
            return false;
        iValue = pkImage->GetFrameType();
        return true;
    }
    void SetInt(UIObjectBase* pkObject, std::int32_t iValue) override
    {
        if (UIFrameImage* pkImage = NiCastTo<UIFrameImage>(pkObject))
            pkImage->SetFrameType(iValue);
    }
};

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
        pkTooltip->SetFont(kName.GetText(), static_cast<std::int32_t>(std::min<std::uint32_t>(uiSize, 0xFFFF)));
    }
};

class UITooltipStyleProperty : public UIEnumProperty
{
public:
    UITooltipStyleProperty() : UIEnumProperty("style", "TextInfo") {}

protected:
    void AddItems() override { AddTextStyleItems(); }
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
        NiColorA kColor(0.0f, 0.0f, 0.0f, 0.0f);
        ParseColor(pcText, kColor);
        pkTooltip->SetTextColor(kColor.r, kColor.g, kColor.b, kColor.a);
    }
};

UIFrameStyleProperty s_kFrameStyle;
UIFrameEdgeProperty<FrameOfFrameImage> s_kFrameImageEdge;
UIFramePictureProperty<FrameOfFrameImage> s_kFrameImagePicture;
UITooltipTimeProperty s_kTooltipHover(false);
UITooltipTimeProperty s_kTooltipFade(true);
UITooltipFontProperty s_kTooltipFont;
UITooltipStyleProperty s_kTooltipStyle;
UITooltipColorProperty s_kTooltipColor;
UIFrameEdgeProperty<FrameOfTooltip> s_kTooltipEdge;
UIFramePictureProperty<FrameOfTooltip> s_kTooltipPicture;
UIFrameEdgeProperty<FrameOfCombinationForm> s_kFormEdge;
UIFramePictureProperty<FrameOfCombinationForm> s_kFormPicture;

// "TextInfo" of a tooltip: the font with its size (the default font's height when the size is missing), or the
// default font when no font is named; style and colour through the table.
void ReadTooltipText(UIClassDescriptor& kDescriptor, const TiXmlElement* pkElement, UITooltip* pkTooltip)
{
    const char* pcFont = nullptr;
    const char* pcSize = nullptr;
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        if (IsFrameElement(pkAttribute->Name(), "font"))
            pcFont = pkAttribute->Value();
        else if (IsFrameElement(pkAttribute->Name(), "size"))
            pcSize = pkAttribute->Value();
        else if (IsFrameElement(pkAttribute->Name(), "style") || IsFrameElement(pkAttribute->Name(), "color"))
            kDescriptor.SetPropertyValue(pkTooltip, pkAttribute->Name(), "TextInfo", pkAttribute->Value());
    }
    const NiMBCFont* pkDefault = UIDefaultFont();
    if (pcFont)
    {
        std::int32_t iSize =
            pcSize ? std::clamp<std::int32_t>(ParseInt(pcSize), 0, 0xFFFF) : (pkDefault ? pkDefault->GetHeight() : 0);
        pkTooltip->SetFont(pcFont, iSize);
    }
    else if (pkDefault)
    {
        pkTooltip->SetFont(pkDefault->GetFaceName(), pkDefault->GetHeight());
    }
}
} // namespace

void UIReadFrameImageElement(UIClassDescriptor& kDescriptor, const TiXmlElement* pkElement, UIObjectBase* pkObject)
{
    if (!pkElement || !pkObject)
        return;
    const char* pcFile = "";
    UIRect kRect;
    UIPoint kOffset;
    std::int32_t iSize = 25;
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        const char* pcName = pkAttribute->Name();
        if (IsFrameElement(pcName, "name"))
            pcFile = pkAttribute->Value();
        else if (IsFrameElement(pcName, "ltwh_lt"))
            ParseRectOffset(pkAttribute->Value(), kRect, kOffset);
        else if (IsFrameElement(pcName, "ltwh"))
            kRect = ParseRect(pkAttribute->Value());
        else if (IsFrameElement(pcName, "size"))
            iSize = ParseInt(pkAttribute->Value());
    }
    kDescriptor.SetPropertyValue(pkObject, "size", "ImageInfo", IntToText(iSize).GetText());
    kDescriptor.SetPropertyValue(pkObject, "ImageInfo", "ImageInfo", ImageToText(pcFile, kRect, kOffset).GetText());
}

void UIWriteFrameImageElement(UIClassDescriptor& kDescriptor, UILayoutElement* pkParent, UIObjectBase* pkObject)
{
    if (!pkParent || !pkObject)
        return;
    NiRefString kText;
    static const UIPropertyKey s_kImage("ImageInfo", "ImageInfo");
    static const UIPropertyKey s_kSize("size", "ImageInfo");
    kDescriptor.GetPropertyValue(kText, pkObject, s_kImage);
    if (kText.IsEmpty())
        return;
    NiRefString kFile;
    UIRect kRect;
    UIPoint kOffset;
    ParseImageText(kText.GetText(), kFile, kRect, kOffset);
    NiRefString kSize;
    kDescriptor.GetPropertyValue(kSize, pkObject, s_kSize);
    UILayoutElement* pkElement = pkParent->NewElement("ImageInfo");
    pkElement->SetAttribute("name", kFile.GetText());
    pkElement->SetAttribute("ltwh_lt", RectOffsetToText(kRect, kOffset).GetText());
    pkElement->SetAttribute("size", kSize.GetText());
    pkParent->LinkEndChild(pkElement);
    // The offset moves the owner again when read: a "BaseInfo" written before this element holds the rectangle
    // from before that move, so the owner reads back where it is.
    UILayoutElement* pkBase = pkParent->FirstChildElement("BaseInfo");
    if (pkBase && pkBase->Attribute("ltwh") && (kOffset.x != 0 || kOffset.y != 0))
    {
        const UIRect& kRect = pkObject->GetRect();
        UIRect kUnmoved;
        kUnmoved.Set(static_cast<std::int16_t>(kRect.m_sLeft - kOffset.x),
                     static_cast<std::int16_t>(kRect.m_sTop - kOffset.y), kRect.GetWidth(), kRect.GetHeight());
        pkBase->SetAttribute("ltwh", RectToText(kUnmoved).GetText());
    }
}

void UIAddCombinationFormFrameProperties(UIClassDescriptor& kDescriptor)
{
    kDescriptor.AddProperty(&s_kFormEdge);
    kDescriptor.AddProperty(&s_kFormPicture);
}

UIFrameImageDescriptor::UIFrameImageDescriptor() : UIClassDescriptor("UIFrameImage")
{
    RegisterProperties();
}

void UIFrameImageDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kFrameStyle);
    AddProperty(&s_kFrameImageEdge);
    AddProperty(&s_kFrameImagePicture);
}

void UIFrameImageDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    NiRefPtr<UIFrameImage> spImage = new UIFrameImage;
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        const char* pcName = pkChild->Value();
        if (IsFrameElement(pcName, "BaseInfo"))
            ReadBaseInfo(pkChild, spImage);
        else if (IsFrameElement(pcName, "AlignInfo"))
            ReadInfoElement(pkChild, spImage);
        else if (IsFrameElement(pcName, "ImageInfo"))
            UIReadFrameImageElement(*this, pkChild, spImage);
        else if (IsFrameElement(pcName, "TooltipInfo"))
            ReadTooltipInfo(pkChild, spImage);
    }
    spOut = spImage.Get();
}

void UIFrameImageDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    spOut = new UIFrameImage;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

void UIFrameImageDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    if (!NiCastTo<UIFrameImage>(pkObject) || !pkParent)
        return;
    UILayoutElement* pkElement = NewObjectElement(pkParent, pcElementName);
    NiRefString kStyle;
    static const UIPropertyKey s_kStyle("style", "AlignInfo");
    GetPropertyValue(kStyle, pkObject, s_kStyle);
    if (!kStyle.IsEmpty())
    {
        UILayoutElement* pkAlign = pkParent->NewElement("AlignInfo");
        pkAlign->SetAttribute("style", kStyle.GetText());
        pkElement->LinkEndChild(pkAlign);
    }
    UIWriteFrameImageElement(*this, pkElement, pkObject);
    WriteBaseInfo(pkElement, pkObject);
    WriteTooltipInfo(pkElement, pkObject);
    pkParent->LinkEndChild(pkElement);
}

UITooltipDescriptor::UITooltipDescriptor() : UIClassDescriptor("UITooltip")
{
    RegisterProperties();
}

void UITooltipDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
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
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        const char* pcName = pkChild->Value();
        if (IsFrameElement(pcName, "BaseInfo"))
            ReadBaseInfo(pkChild, spTooltip);
        else if (IsFrameElement(pcName, "ImageInfo"))
            UIReadFrameImageElement(*this, pkChild, spTooltip);
        else if (IsFrameElement(pcName, "TextInfo"))
            ReadTooltipText(*this, pkChild, spTooltip);
        else if (IsFrameElement(pcName, "TooltipInfo"))
            ReadInfoElement(pkChild, spTooltip);
    }
    UITooltipManager::GetInstance()->SetTooltip(spTooltip);
    spOut = spTooltip.Get();
}

void UITooltipDescriptor::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID)
{
    NiRefPtr<UITooltip> spTooltip = new UITooltip;
    spTooltip->SetID(iID);
    spTooltip->SetName(pcName);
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
    UILayoutElement* pkTimes = pkParent->NewElement("TooltipInfo");
    WriteInfoAttributes(pkTimes, pkTooltip, s_akTimes);
    pkElement->LinkEndChild(pkTimes);
    UIWriteFrameImageElement(*this, pkElement, pkTooltip);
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
