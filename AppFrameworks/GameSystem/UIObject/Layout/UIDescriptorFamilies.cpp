/*
 * Supplies steps shared by descriptors of different UI classes: image, data link, alignment and
 * font handling. Images and links travel through the property table as a single text, so several
 * functions here combine values into such a text or take it apart. Functions that are given a
 * descriptor reach the object through its table, while the others work on the object directly.
 */
#include "UIDescriptorFamilies.h"

#include <cstring>
#include <tinyxml.h>

#include "CAppDataRegistry.h"
#include "CAppFontManager.h"
#include "CAppPathManager.h"
#include "NiMBCFont.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexturingProperty.h"
#include "UIClassDescriptor.h"
#include "UIDataLink.h"
#include "UILayoutElement.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITextBox.h"

// The input is its own fallback: without a path manager it comes back unchanged, and null gives
// empty text.
NiRefString UILocalizedImagePath(const char* pcFile)
{
    NiRefString kPath(pcFile ? pcFile : "");
    if (g_pkAppPathManager && pcFile && *pcFile)
        g_pkAppPathManager->GetLocalizedImagePath(pcFile, kPath);
    return kPath;
}

// Walks from screen image to texturing property, base map and texture, and gives empty text at the
// first one missing. A texture that is not an NiSourceTexture ends the same way, as the cast
// yields null.
NiRefString UIScreenTextureName(const NiScreenTexture* pkScreen)
{
    const NiTexturingProperty* pkTexturing = pkScreen ? pkScreen->GetTexturingProperty() : nullptr;
    const NiTexturingProperty::Map* pkMap = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    const NiSourceTexture* pkTexture = pkMap ? NiCastTo<NiSourceTexture>(pkMap->GetTexture()) : nullptr;
    const char* pcFile = pkTexture ? static_cast<const char*>(pkTexture->GetFileName()) : nullptr;
    return pcFile ? TexturePathToLayoutName(pcFile) : NiRefString("");
}

NiMBCFont* UIDefaultFont()
{
    CAppFontManager* pkFonts = CAppFontManager::GetInstance();
    return pkFonts ? pkFonts->GetDefaultFont() : nullptr;
}

void UIDataLinkText(NiRefString& kOut, UIObjectBase* pkObject)
{
    kOut = NiRefString();
    const UIDataLink* pkLink = pkObject ? pkObject->GetDataLink() : nullptr;
    if (!pkLink)
        return;
    // The first non-null subject supplies the text and ends the loop, so with several observed
    // items the later ones are not reported; WriteDataLinks covers those as well.
    for (std::uint32_t i = 0; i < pkLink->GetSubjectCount(); ++i)
    {
        const CAppDataItem* pkItem = pkLink->GetSubject(i);
        if (!pkItem)
            continue;
        CAppDataIDRegistry* pkIDs = CAppDataIDRegistry::GetInstancePointer();
        const char* pcName = pkIDs ? pkIDs->GetName(pkItem->GetID()) : nullptr;
        kOut = DataLinkToText(pcName ? pcName : "", pkItem->GetDataType());
        return;
    }
}

// Takes over pkLink: it is deleted when the observer cannot be added, so the caller must not use
// it afterwards. The object's former link is dropped beforehand and does not come back on such a
// failure.
void UIAttachDataLink(UIObjectBase* pkObject, UIDataLink* pkLink, const char* pcText, bool bPull)
{
    NiRefString kName;
    std::int32_t iType = -1;
    ParseDataLinkText(pcText, kName, iType);
    pkObject->SetDataLink(nullptr);
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    if (!pkRegistry || !pkRegistry->AddObserver(kName.GetText(), pkLink))
    {
        delete pkLink;
        return;
    }
    pkObject->SetDataLink(pkLink);
    // The link is already set on the object when this first notification runs.
    if (bPull)
        pkLink->OnNotify(0, 0, nullptr);
}

void UIGetAlignOf(UIObjectBase* pkObject, std::int32_t& iVertical, std::int32_t& iHorizontal)
{
    pkObject->GetAlign(iVertical, iHorizontal);
}

void UISetAlignOf(UIObjectBase* pkObject, std::int32_t iVertical, std::int32_t iHorizontal)
{
    pkObject->SetAlign(iVertical, iHorizontal);
}

// The overload is picked by the pointer's static type: a static text passed as UIObjectBase* gets
// the object's own alignment, not that of its text.
void UIGetAlignOf(UIStaticText* pkText, std::int32_t& iVertical, std::int32_t& iHorizontal)
{
    pkText->GetTextAlign(iVertical, iHorizontal);
}

void UISetAlignOf(UIStaticText* pkText, std::int32_t iVertical, std::int32_t iHorizontal)
{
    pkText->SetTextAlign(iVertical, iHorizontal);
}

void UIGetAlignOf(UITextBox* pkText, std::int32_t& iVertical, std::int32_t& iHorizontal)
{
    pkText->GetTextAlign(iVertical, iHorizontal);
}

void UISetAlignOf(UITextBox* pkText, std::int32_t iVertical, std::int32_t iHorizontal)
{
    pkText->SetTextAlign(iVertical, iHorizontal);
}

void UIReadImageElement(UIClassDescriptor& kDescriptor, const TiXmlElement* pkElement, UIObjectBase* pkObject,
                        bool bHighlight)
{
    if (!pkElement || !pkObject)
        return;
    const char* pcFile = "";
    UIRect kRect;
    UIPoint kOffset;
    // The values are gathered first because the property takes them as one text. "ltwh_lt" sets
    // rectangle and offset, "ltwh" the rectangle alone, and the later of the two decides the
    // rectangle; with bHighlight set, "ltwh" is ignored.
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        if (std::strcmp(pkAttribute->Name(), "name") == 0)
            pcFile = pkAttribute->Value();
        else if (std::strcmp(pkAttribute->Name(), "ltwh_lt") == 0)
            ParseRectOffset(pkAttribute->Value(), kRect, kOffset);
        else if (!bHighlight && std::strcmp(pkAttribute->Name(), "ltwh") == 0)
            kRect = ParseRect(pkAttribute->Value());
    }
    kDescriptor.SetPropertyValue(pkObject, pkElement->Value(), pkElement->Value(),
                                 ImageToText(pcFile, kRect, kOffset).GetText());
}

void UIWriteImageElement(UIClassDescriptor& kDescriptor, UILayoutElement* pkParent, UIObjectBase* pkObject,
                         const UIPropertyKey& kKey)
{
    if (!pkParent)
        return;
    NiRefString kText;
    kDescriptor.GetPropertyValue(kText, pkObject, kKey);
    if (kText.IsEmpty())
        return;
    NiRefString kFile;
    UIRect kRect;
    UIPoint kOffset;
    ParseImageText(kText.GetText(), kFile, kRect, kOffset);
    UILayoutElement* pkElement = pkParent->NewElement(kKey.GetElementName());
    pkElement->SetAttribute("name", kFile.GetText());
    pkElement->SetAttribute("ltwh_lt", RectOffsetToText(kRect, kOffset).GetText());
    pkParent->LinkEndChild(pkElement);
}

void UIMoveByOffset(UIObjectBase* pkObject, const UIPoint& kOffset)
{
    // The offset is passed as the position itself, not added to the current one: (3, 4) gives
    // SetPosition(3, 4) wherever the object stands.
    std::int16_t sX = kOffset.x;
    std::int16_t sY = kOffset.y;
    pkObject->SetPosition(sX, sY);
}

void UIStaticImageText(NiRefString& kOut, const UIObjectBase* pkObject)
{
    kOut = NiRefString();
    const UIStaticImage* pkImage = NiCastTo<UIStaticImage>(pkObject);
    if (!pkImage || !pkImage->GetScreenImage())
        return;
    const UIPoint& kOrigin = pkImage->GetTextureOrigin();
    UIRect kRect;
    // The corner comes from the texture and the size from the object: origin (16, 32) and an
    // object 64 wide and 20 high give 16, 32, 64, 20.
    kRect.Set(kOrigin.x, kOrigin.y, pkImage->GetRect().GetWidth(), pkImage->GetRect().GetHeight());
    kOut = ImageToText(UIScreenTextureName(pkImage->GetScreenImage()).GetText(), kRect, pkImage->GetLastMove());
}

// Null means the given image already is a static image; otherwise the caller gets a newly
// allocated object and has to take charge of it.
UIObjectBase* UINewSelectionImage(const UIObjectBase* pkImage)
{
    return NiCastTo<UIStaticImage>(pkImage) ? nullptr : new UIStaticImage;
}

void UILoadStaticImage(UIObjectBase* pkObject, const char* pcText)
{
    UILoadImageText<UIStaticImage>(pkObject, pcText);
}

void UIApplyDefaultFont(UIClassDescriptor& kDescriptor, UIObjectBase* pkObject, const char* pcElement)
{
    // Goes through the "font" property, so pcElement must be the element name that property is
    // registered under. Without a default font the object stays as it is.
    if (const NiMBCFont* pkFont = UIDefaultFont())
        kDescriptor.SetPropertyValue(pkObject, "font", pcElement,
                                     FontToText(pkFont->GetFaceName(), pkFont->GetHeight()).GetText());
}
