/*
 * Builds image objects from layout elements, writes them back as elements, and gives their
 * pictures, state rectangles and animation values as text that can be read and set. On reading, a
 * descriptor's CreateObject walks the child elements and offers each to ReadImageChild or
 * ReadStateImageChild first; what those refuse is tried against the elements of its own class. On
 * writing, the element is filled with its children before it is linked to the parent. The property
 * objects are single instances shared by the descriptors here, so they hold nothing that belongs
 * to one image, apart from the item list that a read of the state rectangles refills. Each
 * descriptor registers its properties in its constructor.
 */
#include "UIImageDescriptor.h"

#include <cstring>
#include <string>
#include <tinyxml.h>

#include "NiScreenTexture.h"
#include "UIDescriptorFamilies.h"
#include "UIDynamicImage.h"
#include "UILayoutElement.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UITileImage.h"

namespace
{
// The texture area of the picture (its origin and the object's size; the screen rectangle may be cut by the
// screen edge) and the object's last move.
class UIStaticImageProperty : public UIProperty
{
public:
    UIStaticImageProperty() : UIProperty("ImageInfo", eUIPROP_IMAGE, "ImageInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override { UIStaticImageText(kOut, pkObject); }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override { UILoadStaticImage(pkObject, pcText); }
};

// Works on the tile rectangle, not on the object's own rectangle as the state image does, so the
// text describes the piece of texture that is repeated.
class UITileImageProperty : public UIProperty
{
public:
    UITileImageProperty() : UIProperty("ImageInfo", eUIPROP_IMAGE, "ImageInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        // Cleared before the checks, so an object of another class or an image without a screen
        // image gives an empty text instead of what the caller had in kOut.
        kOut = NiRefString();
        const UITileImage* pkImage = NiCastTo<UITileImage>(pkObject);
        if (!pkImage || !pkImage->GetScreenImage())
            return;
        kOut = ImageToText(UIScreenTextureName(pkImage->GetScreenImage()).GetText(), pkImage->GetTileRect(),
                           pkImage->GetLastMove());
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UILoadImageText<UITileImage>(pkObject, pcText);
    }
};

// Appends every ';'-separated rectangle of the text as a state.
void AddStateRects(UIStateImage* pkImage, const std::string& kText)
{
    // The bound is inclusive and the start moves one past each separator, which ends the loop
    // after the last piece. For "ab;cd" (size 5) the pieces end at 2 and 5, the start goes 0, 3,
    // 6, and 6 stops it. An empty text still runs once and adds one state from an empty string,
    // and a trailing ';' adds one more state in the same way.
    std::size_t uiStart = 0;
    while (uiStart <= kText.size())
    {
        std::size_t uiEnd = kText.find(';', uiStart);
        if (uiEnd == std::string::npos)
            uiEnd = kText.size();
        const UIRect kRect = ParseRect(kText.substr(uiStart, uiEnd - uiStart).c_str());
        // AddStateRect takes the four edges, not a width and a height.
        pkImage->AddStateRect(kRect.m_sLeft, kRect.m_sTop, kRect.m_sRight, kRect.m_sBottom);
        uiStart = uiEnd + 1;
    }
}

// "image:<file> ltwh_lt:<...>", optionally followed by ';' and state rectangles that replace the states.
class UIStateImageProperty : public UIListProperty
{
public:
    UIStateImageProperty() : UIListProperty("ImageInfo", eUIPROP_IMAGELIST, "ImageInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        kOut = NiRefString();
        const UIStateImage* pkImage = NiCastTo<UIStateImage>(pkObject);
        if (!pkImage || !pkImage->GetScreenImage())
            return;
        // The rectangle as it was before the offset moved it, so the text reads back to the same place.
        const UIRect& kRect = pkImage->GetRect();
        const UIPoint& kMove = pkImage->GetLastMove();
        UIRect kUnmoved;
        // With a left edge of 110 and a last move of 10, the text gets 100 and the move 10, and
        // SetValue adds them up to 110 again. The subtraction is done in int, hence the casts back
        // to 16 bits. Width and height are not touched by a move.
        kUnmoved.Set(static_cast<std::int16_t>(kRect.m_sLeft - kMove.x),
                     static_cast<std::int16_t>(kRect.m_sTop - kMove.y), kRect.GetWidth(), kRect.GetHeight());
        kOut = ImageToText(UIScreenTextureName(pkImage->GetScreenImage()).GetText(), kUnmoved, kMove);
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIStateImage* pkImage = NiCastTo<UIStateImage>(pkObject);
        if (!pkImage)
            return;
        // A null text is handled as an empty one, because std::string must not be built from a
        // null pointer.
        const std::string kText(pcText ? pcText : "");
        const std::size_t uiSplit = kText.find(';');
        if (uiSplit != std::string::npos)
        {
            // The states are replaced only when a ';' is present. A text with just the picture,
            // which is the form GetValue builds, changes the image and keeps the state rectangles.
            pkImage->ClearStates();
            AddStateRects(pkImage, kText.substr(uiSplit + 1));
        }
        NiRefString kFile;
        UIRect kRect;
        UIPoint kOffset;
        // Without a ';' uiSplit is npos, and substr(0, npos) takes the whole text, so both forms
        // go through the same call.
        ParseImageText(kText.substr(0, uiSplit).c_str(), kFile, kRect, kOffset);
        pkImage->SetImageFile(UILocalizedImagePath(kFile.GetText()).GetText());
        // The rectangle is set before the move because the offset applies to the place the image
        // has at that moment; in the other order SetRect would overwrite the moved position.
        pkImage->SetRect(kRect);
        UIMoveByOffset(pkImage, kOffset);
        // Selected last, when the new state rectangles and the picture are in place, so that the
        // image goes back to its first state.
        pkImage->SetState(0);
    }
};

// The number of states; the item list holds each state's rectangle text with its index.
class UIStateRectsProperty : public UIListProperty
{
public:
    UIStateRectsProperty() : UIListProperty("RectInfo", eUIPROP_RECTLIST, "RectInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        // One property instance serves the objects of both the state and the animated image class,
        // so the items of the object read before must go first. The list describes the last object
        // read and holds until the next GetValue.
        ClearItems();
        const UIStateImage* pkImage = NiCastTo<UIStateImage>(pkObject);
        const std::uint32_t uiCount = pkImage ? pkImage->GetStateCount() : 0;
        for (std::uint32_t i = 0; i < uiCount; ++i)
            AddItem(RectToText(*pkImage->GetStateRect(i)).GetText(), static_cast<double>(i));
        // An object that is not a state image gives a count of 0 and an empty item list.
        kOut = UIntToText(uiCount);
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        UIStateImage* pkImage = NiCastTo<UIStateImage>(pkObject);
        if (!pkImage)
            return;
        // Takes the rectangles themselves, separated by ';', and not the count that GetValue
        // returns. The old states are dropped first because AddStateRects appends.
        pkImage->ClearStates();
        AddStateRects(pkImage, pcText ? pcText : "");
    }
};

// The loop type as a whole number. It belongs to the same "AniStateInfo" element as the length, so
// the two properties differ by attribute name. An object of another class reads as an empty text
// and ignores a new value.
class UIAniLoopProperty : public UIProperty
{
public:
    UIAniLoopProperty() : UIProperty("type", eUIPROP_UINT, "AniStateInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIAniStateImage* pkImage = NiCastTo<UIAniStateImage>(pkObject);
        kOut = pkImage ? IntToText(pkImage->GetLoopType()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIAniStateImage* pkImage = NiCastTo<UIAniStateImage>(pkObject))
            pkImage->SetLoopType(ParseInt(pcText));
    }
};

// The animation time as a decimal number, under the same rules for objects of another class as the
// loop type.
class UIAniLengthProperty : public UIProperty
{
public:
    UIAniLengthProperty() : UIProperty("length", eUIPROP_FLOAT, "AniStateInfo") {}
    void GetValue(NiRefString& kOut, UIObjectBase* pkObject) override
    {
        const UIAniStateImage* pkImage = NiCastTo<UIAniStateImage>(pkObject);
        kOut = pkImage ? FloatToText(pkImage->GetAniTime()) : NiRefString("");
    }
    void SetValue(UIObjectBase* pkObject, const char* pcText) override
    {
        if (UIAniStateImage* pkImage = NiCastTo<UIAniStateImage>(pkObject))
            pkImage->SetAniTime(ParseFloat(pcText));
    }
};

// A dynamic image's picture is rendered at run time: the layout's image neither sets nor gives one.
class UIDynamicPictureProperty : public UIProperty
{
public:
    UIDynamicPictureProperty() : UIProperty("ImageInfo", eUIPROP_IMAGE, "ImageInfo") {}
};

// Descriptors register these by address, so they must be constructed before a descriptor is and
// must outlive it. The animated image reuses the picture and rectangle properties of the state
// image, which works because their cast to UIStateImage also accepts the derived class.
UIStaticImageProperty s_kStaticImage;
UITileImageProperty s_kTileImage;
UIStateImageProperty s_kStateImage;
UIStateRectsProperty s_kStateRects;
UIDataLinkProperty<UIStateImage, UIStateImageDataLink, false> s_kStateDataLink;
UIAniLoopProperty s_kAniLoop;
UIAniLengthProperty s_kAniLength;
UIDynamicPictureProperty s_kDynamicPicture;
// The same pair of names that the picture properties are constructed with, so WriteImageElements
// can use one key for the different image classes.
const UIPropertyKey s_kImageKey("ImageInfo", "ImageInfo");

// Degrees in a layout, radians on the camera.
constexpr float LAYOUT_DEGREE = 0.017453292f;

// The children every image reads: base info, one image element and the tooltip. False for any other element.
bool ReadImageChild(UIClassDescriptor& kDescriptor, const TiXmlElement* pkChild, UIObjectBase* pkImage)
{
    // The result tells whether the element was recognised, not whether its content was good.
    // Callers use it to decide if they should try the elements of their own class.
    const char* pcName = pkChild->Value();
    if (UIElementIs(pcName, "BaseInfo"))
        kDescriptor.ReadBaseInfo(pkChild, pkImage);
    else if (UIElementIs(pcName, "ImageInfo"))
        UIReadImageElement(kDescriptor, pkChild, pkImage);
    else if (UIElementIs(pcName, "TooltipInfo"))
        kDescriptor.ReadTooltipInfo(pkChild, pkImage);
    else
        return false;
    return true;
}

// A static or tile image: the common children and, with bCommandLinks, command links.
template <class TImage>
void ReadPicture(UIClassDescriptor& kDescriptor, NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement,
                 bool bCommandLinks)
{
    // A null element skips the loop and leaves an image with the values of its constructor. The
    // smart pointer keeps the object alive while the children are read.
    NiRefPtr<TImage> spImage = new TImage;
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        // The order of the tests matters: the common children are consumed first, and a
        // "CommandLinkInfo" is looked at only if they did not match and the class takes links.
        // Other elements are skipped without an error.
        if (!ReadImageChild(kDescriptor, pkChild, spImage) && bCommandLinks &&
            UIElementIs(pkChild->Value(), "CommandLinkInfo"))
            kDescriptor.ReadCommandLinks(pkChild, spImage);
    }
    // The output is set once the image is complete. The raw pointer converts to the base class,
    // and spOut takes its own reference before spImage gives up the one it holds.
    spOut = spImage.Get();
}

// Every "ltwh" of a "RectInfo" element adds a state (a frame of an animated image), in element order.
void ReadStateRects(const TiXmlElement* pkElement, UIStateImage* pkImage)
{
    for (const TiXmlAttribute* pkAttribute = pkElement->FirstAttribute(); pkAttribute;
         pkAttribute = pkAttribute->Next())
    {
        if (!UIElementIs(pkAttribute->Name(), "ltwh"))
            continue;
        const UIRect kRect = ParseRect(pkAttribute->Value());
        // States are appended and nothing is cleared here, so several "RectInfo" elements add up:
        // two of them with one rectangle each give states 0 and 1.
        pkImage->AddStateRect(kRect.m_sLeft, kRect.m_sTop, kRect.m_sRight, kRect.m_sBottom);
    }
}

// The children of a state image (also of an animated one): the common children, every "RectInfo" adding its
// rectangles (states or frames, in element order) and the data link (made also for the animated image, whose class
// takes none). False for any other element.
bool ReadStateImageChild(UIClassDescriptor& kDescriptor, const TiXmlElement* pkChild, UIStateImage* pkImage)
{
    // The common children come first; the tests below see just the elements that ReadImageChild
    // refused.
    if (ReadImageChild(kDescriptor, pkChild, pkImage))
        return true;
    const char* pcName = pkChild->Value();
    if (UIElementIs(pcName, "RectInfo"))
        ReadStateRects(pkChild, pkImage);
    else if (UIElementIs(pcName, "DataLinkInfo"))
        kDescriptor.ReadDataLink(pkChild, pkImage);
    else
        return false;
    return true;
}

// The element of an image with its base info, tooltip and image element, in the parent's document; the caller
// adds the rest and links it.
UILayoutElement* WriteImageElements(UIClassDescriptor& kDescriptor, UILayoutElement* pkParent, UIObjectBase* pkImage,
                                    const char* pcElementName)
{
    // The new element has no owner until it is linked: LinkEndChild hands it to the parent node,
    // which then deletes it. A caller that returns without linking it would leak it.
    UILayoutElement* pkElement = kDescriptor.NewObjectElement(pkParent, pcElementName);
    kDescriptor.WriteBaseInfo(pkElement, pkImage);
    kDescriptor.WriteTooltipInfo(pkElement, pkImage);
    UIWriteImageElement(kDescriptor, pkElement, pkImage, s_kImageKey);
    return pkElement;
}

// One "RectInfo" per state, in state order.
void WriteStateRects(UILayoutElement* pkElement, const UIStateImage* pkImage)
{
    // One element per rectangle keeps the order on reading back, since ReadStateRects appends:
    // states 0, 1 and 2 become three elements and return with the same indices.
    for (std::uint32_t i = 0; i < pkImage->GetStateCount(); ++i)
    {
        UILayoutElement* pkRect = pkElement->NewElement("RectInfo");
        pkRect->SetAttribute("ltwh", RectToText(*pkImage->GetStateRect(i)).GetText());
        pkElement->LinkEndChild(pkRect);
    }
}
} // namespace

// Makes an image without a layout element, so apart from its ID and name it has the values of its
// constructor. The object goes into spOut at once and is owned by it while the two are set.
template <class TImage>
void UIImageDescriptorOf<TImage>::CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName,
                                                    std::int32_t iID)
{
    spOut = new TImage;
    spOut->SetID(iID);
    spOut->SetName(pcName);
}

// The writer for classes without children of their own, here the static and the tile image. An
// object of another class or a null parent writes nothing. Classes with more to write, or nothing
// at all, override it.
template <class TImage>
void UIImageDescriptorOf<TImage>::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent,
                                              const char* pcElementName)
{
    if (NiCastTo<TImage>(pkObject) && pkParent)
        pkParent->LinkEndChild(WriteImageElements(*this, pkParent, pkObject, pcElementName));
}

// The template's member functions are defined in this source file, so other files can link to them
// only through these instantiations. A further image class built on the template needs its own
// line here.
template class UIImageDescriptorOf<UIStaticImage>;
template class UIImageDescriptorOf<UITileImage>;
template class UIImageDescriptorOf<UIStateImage>;
template class UIImageDescriptorOf<UIAniStateImage>;
template class UIImageDescriptorOf<UIDynamicImage>;

UIStaticImageDescriptor::UIStaticImageDescriptor() : UIImageDescriptorOf<UIStaticImage>("UIStaticImage")
{
    // Called in the constructor of the concrete class because a virtual call made while a base
    // class is being constructed would not reach this override. The other descriptors below do the
    // same for that reason.
    RegisterProperties();
}

void UIStaticImageDescriptor::RegisterProperties()
{
    // The base version is called by name to add the common properties, which the override would
    // otherwise hide.
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kStaticImage);
}

void UIStaticImageDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    // The last argument lets a static image read "CommandLinkInfo" elements.
    ReadPicture<UIStaticImage>(*this, spOut, pkElement, true);
}

UITileImageDescriptor::UITileImageDescriptor() : UIImageDescriptorOf<UITileImage>("UITileImage")
{
    RegisterProperties();
}

void UITileImageDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kTileImage);
}

void UITileImageDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    // A tile image takes no command links, so a "CommandLinkInfo" in its element is skipped.
    ReadPicture<UITileImage>(*this, spOut, pkElement, false);
}

UIStateImageDescriptor::UIStateImageDescriptor() : UIImageDescriptorOf<UIStateImage>("UIStateImage")
{
    RegisterProperties();
}

void UIStateImageDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kStateImage);
    AddProperty(&s_kStateRects);
    // The data link is registered here but not for the animated image, although both read their
    // children through ReadStateImageChild.
    AddProperty(&s_kStateDataLink);
}

void UIStateImageDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    NiRefPtr<UIStateImage> spImage = new UIStateImage;
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
        ReadStateImageChild(*this, pkChild, spImage);
    // Waits until the children are read, because "ImageInfo" and "RectInfo" may stand in either
    // order and state 0 gets its rectangle from the first "RectInfo" read.
    spImage->SetState(0);
    spOut = spImage.Get();
}

// Replaces the template's writer to add the state rectangles, which have to go into the element
// before it is linked to the parent.
void UIStateImageDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName)
{
    UIStateImage* pkImage = NiCastTo<UIStateImage>(pkObject);
    if (!pkImage || !pkParent)
        return;
    UILayoutElement* pkElement = WriteImageElements(*this, pkParent, pkImage, pcElementName);
    WriteStateRects(pkElement, pkImage);
    pkParent->LinkEndChild(pkElement);
}

UIAniStateImageDescriptor::UIAniStateImageDescriptor() : UIImageDescriptorOf<UIAniStateImage>("UIAniStateImage")
{
    RegisterProperties();
}

void UIAniStateImageDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kAniLoop);
    AddProperty(&s_kStateImage);
    AddProperty(&s_kStateRects);
    AddProperty(&s_kAniLength);
}

void UIAniStateImageDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    NiRefPtr<UIAniStateImage> spImage = new UIAniStateImage;
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        // An element that was consumed as a common or state child is finished here; of the rest,
        // "AniStateInfo" alone goes on to the attribute loop.
        if (ReadStateImageChild(*this, pkChild, spImage) || !UIElementIs(pkChild->Value(), "AniStateInfo"))
            continue;
        // The attributes may come in either order, and one that is left out keeps the value the
        // image was constructed with.
        for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
             pkAttribute = pkAttribute->Next())
        {
            if (UIElementIs(pkAttribute->Name(), "length"))
                spImage->SetAniTime(ParseFloat(pkAttribute->Value()));
            else if (UIElementIs(pkAttribute->Name(), "type"))
                spImage->SetLoopType(ParseInt(pkAttribute->Value()));
        }
    }
    spImage->SetState(0);
    spOut = spImage.Get();
}

void UIAniStateImageDescriptor::WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent,
                                            const char* pcElementName)
{
    UIAniStateImage* pkImage = NiCastTo<UIAniStateImage>(pkObject);
    if (!pkImage || !pkParent)
        return;
    UILayoutElement* pkElement = WriteImageElements(*this, pkParent, pkImage, pcElementName);
    WriteStateRects(pkElement, pkImage);
    // The parent is used just to make the element; it is linked under pkElement below and so
    // becomes a child of the image, where CreateObject looks for it.
    UILayoutElement* pkAnimation = pkParent->NewElement("AniStateInfo");
    pkAnimation->SetAttribute("length", FloatToText(pkImage->GetAniTime()).GetText());
    pkAnimation->SetAttribute("type", IntToText(pkImage->GetLoopType()).GetText());
    pkElement->LinkEndChild(pkAnimation);
    pkParent->LinkEndChild(pkElement);
}

UIDynamicImageDescriptor::UIDynamicImageDescriptor() : UIImageDescriptorOf<UIDynamicImage>("UIDynamicImage")
{
    RegisterProperties();
}

void UIDynamicImageDescriptor::RegisterProperties()
{
    UIClassDescriptor::RegisterProperties();
    AddProperty(&s_kDynamicPicture);
}

void UIDynamicImageDescriptor::CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement)
{
    NiRefPtr<UIDynamicImage> spImage = new UIDynamicImage;
    for (const TiXmlElement* pkChild = pkElement ? pkElement->FirstChildElement() : nullptr; pkChild;
         pkChild = pkChild->NextSiblingElement())
    {
        if (!ReadImageChild(*this, pkChild, spImage) && UIElementIs(pkChild->Value(), "CameraInfo"))
        {
            // SetCameraInfo takes the four values together, so they start from what the image has
            // now and an attribute that is missing leaves its value unchanged. With only yaw="180"
            // given, the yaw becomes about 3.1416 and the other three are passed back as they
            // were.
            float fPitch = spImage->GetPitch();
            float fYaw = spImage->GetYaw();
            float fViewHeight = spImage->GetViewHeight();
            float fZoom = spImage->GetZoom();
            for (const TiXmlAttribute* pkAttribute = pkChild->FirstAttribute(); pkAttribute;
                 pkAttribute = pkAttribute->Next())
            {
                const char* pcAttribute = pkAttribute->Name();
                // Pitch and yaw are converted from degrees, so 90 becomes about 1.5708; zoom and
                // view height are taken as written.
                if (UIElementIs(pcAttribute, "pitch"))
                    fPitch = ParseFloat(pkAttribute->Value()) * LAYOUT_DEGREE;
                else if (UIElementIs(pcAttribute, "yaw"))
                    fYaw = ParseFloat(pkAttribute->Value()) * LAYOUT_DEGREE;
                else if (UIElementIs(pcAttribute, "zoom"))
                    fZoom = ParseFloat(pkAttribute->Value());
                else if (UIElementIs(pcAttribute, "viewheight"))
                    fViewHeight = ParseFloat(pkAttribute->Value());
            }
            // The four arguments are all floats, so a swapped pair would still compile: the order
            // is pitch, yaw, view height, zoom.
            spImage->SetCameraInfo(fPitch, fYaw, fViewHeight, fZoom);
        }
    }
    spOut = spImage.Get();
}

// Overrides the template's writer with an empty body, so a dynamic image adds no element to the
// parent.
void UIDynamicImageDescriptor::WriteObject(UIObjectBase*, UILayoutElement*, const char*) {}
