// The property families the widget descriptors share: the data link, the alignment pair and padding, the image
// elements and the default font of new text widgets. Each member is a property class bound to one widget class
// (the templates below); the descriptor that registers it passes it only objects of that class, and the
// property does nothing with any other. Included by the descriptors' sources only. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tinyxml.h>

#include "NiRefString.h"
#include "NiTypeRecord.h"
#include "UIObjectBase.h"
#include "UIProperty.h"

class NiMBCFont;
class NiScreenTexture;
class TiXmlElement;
class UILayoutElement;
class UIClassDescriptor;
class UIDataLink;
class UIPropertyKey;
class UIStaticText;
class UITextBox;

// Whether a layout element or attribute is the one wanted (exact, case-sensitive name).
inline bool UIElementIs(const char* pcName, const char* pcWanted)
{
    return std::strcmp(pcName, pcWanted) == 0;
}

// One child element a descriptor reads, and the descriptor's reader it goes to.
template <class TDescriptor> struct UIChildReader
{
    const char* m_pcName;
    void (TDescriptor::*m_pfnRead)(const TiXmlElement*, UIObjectBase*);
};

// Hands every child element of pkElement (none when null) named in the table to its reader, in document order;
// other children are skipped.
template <class TDescriptor, std::size_t N>
void UIReadChildElements(TDescriptor& kDescriptor, const TiXmlElement* pkElement, UIObjectBase* pkObject,
                         const UIChildReader<TDescriptor> (&akReaders)[N])
{
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        for (const UIChildReader<TDescriptor>& kReader : akReaders)
        {
            if (UIElementIs(pkChild->Value(), kReader.m_pcName))
            {
                (kDescriptor.*kReader.m_pfnRead)(pkChild, pkObject);
                break;
            }
        }
    }
}

// The path of a layout's image name: the region's localized file, else the English one, else the name below the
// UI texture folder; the name itself when there is no path manager.
NiRefString UILocalizedImagePath(const char* pcFile);
// The layout name of the texture a screen texture draws ("" when none).
NiRefString UIScreenTextureName(const NiScreenTexture* pkScreen);
// The default font of the font manager, or null.
NiMBCFont* UIDefaultFont();

// Data link: the object's first observed item as "id:<name> type:<type>", "" without a link.
void UIDataLinkText(NiRefString& kOut, UIObjectBase* pkObject);
// Removes the object's link, then attaches the new one to the named item; without such an item the link is
// deleted and the object stays without a link. bPull shows the item's value at once.
void UIAttachDataLink(UIObjectBase* pkObject, UIDataLink* pkLink, const char* pcText, bool bPull);

template <class TWidget, class TLink, bool bPull> class UIDataLinkProperty : public UIProperty
{
public:
    UIDataLinkProperty() : UIProperty("DataLinkInfo", eUIPROP_DATALINK, "DataLinkInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override { UIDataLinkText(kOut, pkObject); }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (NiCastTo<TWidget>(pkObject))
            UIAttachDataLink(pkObject, new TLink, pcText, bPull);
    }
};

// The same for widgets that keep the item's data type: after a successful attach the widget takes the type of the
// text (SetDataType), which reads the item's range and value at once.
template <class TWidget, class TLink> class UITypedDataLinkProperty : public UIProperty
{
public:
    UITypedDataLinkProperty() : UIProperty("DataLinkInfo", eUIPROP_DATALINK, "DataLinkInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override { UIDataLinkText(kOut, pkObject); }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        TWidget* pkWidget = NiCastTo<TWidget>(pkObject);
        if (!pkWidget)
            return;
        NiRefString kName;
        std::int32_t iType = -1;
        ParseDataLinkText(pcText, kName, iType);
        UIAttachDataLink(pkObject, new TLink, pcText, false);
        if (pkObject->GetDataLink())
            pkWidget->SetDataType(iType);
    }
};

// Alignment: forms place themselves in their parent, the two texts align their text in their rectangle.
void UIGetAlignOf(UIObjectBase* pkObject, std::int32_t& iVertical, std::int32_t& iHorizontal);
void UISetAlignOf(UIObjectBase* pkObject, std::int32_t iVertical, std::int32_t iHorizontal);
void UIGetAlignOf(UIStaticText* pkText, std::int32_t& iVertical, std::int32_t& iHorizontal);
void UISetAlignOf(UIStaticText* pkText, std::int32_t iVertical, std::int32_t iHorizontal);
void UIGetAlignOf(UITextBox* pkText, std::int32_t& iVertical, std::int32_t& iHorizontal);
void UISetAlignOf(UITextBox* pkText, std::int32_t iVertical, std::int32_t iHorizontal);

// "hor" or "ver" of "AlignInfo": an exact item name replaces that one of the pair; another text changes nothing.
template <class TWidget, bool bHorizontal> class UIAlignProperty : public UIListProperty
{
public:
    UIAlignProperty() : UIListProperty(bHorizontal ? "hor" : "ver", eUIPROP_ENUM, "AlignInfo") {}
    void FillItems() override
    {
        ClearItems();
        if (bHorizontal)
            AddHorizontalAlignItems();
        else
            AddVerticalAlignItems();
    }
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        kOut = "";
        TWidget* pkWidget = NiCastTo<TWidget>(pkObject);
        if (!pkWidget)
            return;
        std::int32_t iVertical = 0;
        std::int32_t iHorizontal = 0;
        UIGetAlignOf(pkWidget, iVertical, iHorizontal);
        const char* pcName = nullptr;
        if (FindName(bHorizontal ? iHorizontal : iVertical, pcName))
            kOut = pcName;
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        TWidget* pkWidget = NiCastTo<TWidget>(pkObject);
        double dValue = 0.0;
        if (!pkWidget || !FindValue(pcText, dValue))
            return;
        std::int32_t iVertical = 0;
        std::int32_t iHorizontal = 0;
        UIGetAlignOf(pkWidget, iVertical, iHorizontal);
        (bHorizontal ? iHorizontal : iVertical) = static_cast<std::int32_t>(dValue);
        UISetAlignOf(pkWidget, iVertical, iHorizontal);
    }
};

// "padding" of "AlignInfo": the two offsets added after alignment; setting them recomputes the object.
template <class TWidget> class UIPaddingProperty : public UIProperty
{
public:
    UIPaddingProperty() : UIProperty("padding", eUIPROP_OFFSET, "AlignInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        kOut = PointToText(UIPoint(pkObject->GetAlignOffsetX(), pkObject->GetAlignOffsetY()));
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (!NiCastTo<TWidget>(pkObject))
            return;
        const UIPoint kPoint = ParsePoint(pcText);
        pkObject->SetAlignOffsetX(kPoint.x);
        pkObject->SetAlignOffsetY(kPoint.y);
        pkObject->UpdateRect();
    }
};

// Image elements. Reading: "name", "ltwh_lt" (rectangle and offset) and, unless bHighlight, "ltwh" (rectangle,
// offset kept); a later rectangle replaces an earlier one; the result goes to the property keyed by the
// element's name twice. Writing: the text of the key's property as "name" and "ltwh_lt" of the key's element;
// nothing for an empty text.
void UIReadImageElement(UIClassDescriptor& kDescriptor, const TiXmlElement* pkElement, UIObjectBase* pkObject,
                        bool bHighlight = false);
void UIWriteImageElement(UIClassDescriptor& kDescriptor, UILayoutElement* pkParent, UIObjectBase* pkObject,
                         const UIPropertyKey& kKey);
// Moves the object by the offset of an image text (nothing for 0, 0).
void UIMoveByOffset(UIObjectBase* pkObject, const UIPoint& kOffset);

// The image text of a static image: "" without the image or its screen image, else its file, its texture area
// and the image's own last move, so the offset reads back where it was applied.
void UIStaticImageText(NiRefString& kOut, const UIObjectBase* pkImage);
// A new static image when pkImage is not one, else null.
UIObjectBase* UINewSelectionImage(const UIObjectBase* pkImage);
// Loads the image text into the static image and moves it by the offset (nothing for another object).
void UILoadStaticImage(UIObjectBase* pkImage, const char* pcText);

// The same for any image class with SetImageFile(path, texture left, top, width, height): the file through
// UILocalizedImagePath, then the move by the offset; nothing when the object is not a TImage.
template <class TImage> void UILoadImageText(UIObjectBase* pkObject, const char* pcText)
{
    TImage* pkImage = NiCastTo<TImage>(pkObject);
    if (!pkImage)
        return;
    NiRefString kFile;
    UIRect kRect;
    UIPoint kOffset;
    ParseImageText(pcText, kFile, kRect, kOffset);
    pkImage->SetImageFile(UILocalizedImagePath(kFile.GetText()).GetText(), kRect.m_sLeft, kRect.m_sTop,
                          kRect.GetWidth(), kRect.GetHeight());
    UIMoveByOffset(pkImage, kOffset);
}

// Selection images of the lists and trees: a static image the widget holds (GetSelectionImage and
// SetSelectionImage), made on first use.

template <class TWidget> class UISelectionImageProperty : public UIProperty
{
public:
    UISelectionImageProperty() : UIProperty("HighLightImgInfo", eUIPROP_IMAGE, "HighLightImgInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const TWidget* pkWidget = NiCastTo<TWidget>(pkObject);
        UIStaticImageText(kOut, pkWidget ? pkWidget->GetSelectionImage() : nullptr);
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        TWidget* pkWidget = NiCastTo<TWidget>(pkObject);
        if (!pkWidget)
            return;
        if (UIObjectBase* pkNew = UINewSelectionImage(pkWidget->GetSelectionImage()))
            pkWidget->SetSelectionImage(pkNew);
        UILoadStaticImage(pkWidget->GetSelectionImage(), pcText);
    }
};

// The row count ("maxitem") or row gap ("itemgap") of the lists and trees, on their "ListControlInfo" element.
template <class TWidget> class UIRowNumberProperty : public UIProperty
{
public:
    explicit UIRowNumberProperty(bool bGap)
        : UIProperty(bGap ? "itemgap" : "maxitem", eUIPROP_INT, "ListControlInfo"), m_bGap(bGap)
    {
    }
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const TWidget* pkWidget = NiCastTo<TWidget>(pkObject);
        kOut = pkWidget ? IntToText(m_bGap ? pkWidget->GetItemGap() : pkWidget->GetRowCount()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        TWidget* pkWidget = NiCastTo<TWidget>(pkObject);
        if (!pkWidget)
            return;
        if (m_bGap)
            pkWidget->SetItemGap(ParseInt(pcText));
        else
            pkWidget->SetRowCount(ParseInt(pcText));
    }

private:
    bool m_bGap;
};

// The default font, when there is one, to a new text widget through its font property.
void UIApplyDefaultFont(UIClassDescriptor& kDescriptor, UIObjectBase* pkObject, const char* pcElement);

// The text style enumeration ("normal", "bold", "underline", "outline") of a widget with GetStyle and SetStyle.
template <class TWidget> class UITextStyleProperty : public UIEnumProperty
{
public:
    explicit UITextStyleProperty(const char* pcElement) : UIEnumProperty("style", pcElement) {}

protected:
    void AddItems() override { AddTextStyleItems(); }
    bool GetInt(UIObjectBase* pkObject, std::int32_t& iValue) override
    {
        TWidget* pkWidget = NiCastTo<TWidget>(pkObject);
        if (!pkWidget)
            return false;
        iValue = pkWidget->GetStyle();
        return true;
    }
    void SetInt(UIObjectBase* pkObject, std::int32_t iValue) override
    {
        if (TWidget* pkWidget = NiCastTo<TWidget>(pkObject))
            pkWidget->SetStyle(iValue);
    }
};

// Edge sizes are pixel counts of a 16-bit widget field: a negative or oversized value in a file is held to range.
inline std::int16_t UIFrameEdgeFromInt(std::int32_t iSize)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(iSize, 0, 0x7FFF));
}

// The frame of a class that draws a frame picture: TFrame says how the owner class (TFrame::Owner) reaches its
// picture, source rectangle and edge size. "size" under "ImageInfo" is the edge.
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
