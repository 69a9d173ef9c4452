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

namespace
{
// How each class that draws a frame picture reaches it.
struct FrameOfFrameImage
{
    using Owner = UIFrameImage;
    static NiScreenTexture* Image(Owner* pkOwner) { return pkOwner->GetScreenImage(); }
    static UIRect Source(Owner* pkOwner) { return pkOwner->GetSourceRect(); }
    static void SetSource(Owner* pkOwner, const UIRect& kRect) { pkOwner->SetSourceRect(kRect); }
    static std::int32_t Edge(Owner* pkOwner) { return pkOwner->GetBorderSize(); }
    static void SetEdge(Owner* pkOwner, std::int32_t iSize) { pkOwner->SetBorderSize(UIFrameEdgeFromInt(iSize)); }
    static void SetImage(Owner* pkOwner, const char* pcPath) { pkOwner->SetImageFile(pcPath); }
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
        pkOwner->SetFrameBorderSize(static_cast<std::uint16_t>(UIFrameEdgeFromInt(iSize)));
    }
    static void SetImage(Owner* pkOwner, const char* pcPath) { pkOwner->SetFrameImage(pcPath); }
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

UIFrameStyleProperty s_kFrameStyle;
UIFrameEdgeProperty<FrameOfFrameImage> s_kFrameImageEdge;
UIFramePictureProperty<FrameOfFrameImage> s_kFrameImagePicture;
UIFrameEdgeProperty<FrameOfCombinationForm> s_kFormEdge;
UIFramePictureProperty<FrameOfCombinationForm> s_kFormPicture;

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
        if (UIElementIs(pcName, "name"))
            pcFile = pkAttribute->Value();
        else if (UIElementIs(pcName, "ltwh_lt"))
            ParseRectOffset(pkAttribute->Value(), kRect, kOffset);
        else if (UIElementIs(pcName, "ltwh"))
            kRect = ParseRect(pkAttribute->Value());
        else if (UIElementIs(pcName, "size"))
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
        if (UIElementIs(pcName, "BaseInfo"))
            ReadBaseInfo(pkChild, spImage);
        else if (UIElementIs(pcName, "AlignInfo"))
            ReadInfoElement(pkChild, spImage);
        else if (UIElementIs(pcName, "ImageInfo"))
            UIReadFrameImageElement(*this, pkChild, spImage);
        else if (UIElementIs(pcName, "TooltipInfo"))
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
