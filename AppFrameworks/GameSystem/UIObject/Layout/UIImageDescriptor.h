// The readers and writers of the image widgets in layout files: the static image ("UIStaticImage", one texture
// area), the tile image ("UITileImage", a texture area repeated over the rectangle) and the state image
// ("UIStateImage", one texture cut into state rectangles given by "RectInfo" elements, state 0 shown after
// reading), the animated state image ("UIAniStateImage": a state image whose frames follow each other over
// "AniStateInfo" "length" seconds, once or looping by "type") and the dynamic image ("UIDynamicImage": a live
// model view whose orbit camera "CameraInfo" sets; its picture is made at run time, and it is never written). Image
// names are localized through the service region's language, then "En", then the name itself; written names are what
// follows "Texture\" in the texture's path. Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIStaticImage;
class UITileImage;
class UIStateImage;
class UIAniStateImage;
class UIDynamicImage;

// What the image descriptors share: a named object of their widget class, and the written element of a plain
// image (base info, tooltip and image element).
template <class TImage> class UIImageDescriptorOf : public UIClassDescriptor
{
public:
    using UIClassDescriptor::UIClassDescriptor;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
};

class UIStaticImageDescriptor : public UIImageDescriptorOf<UIStaticImage>
{
public:
    UIStaticImageDescriptor();
    // Command links are read but not written.
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void RegisterProperties() override;
};

class UITileImageDescriptor : public UIImageDescriptorOf<UITileImage>
{
public:
    UITileImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void RegisterProperties() override;
};

class UIStateImageDescriptor : public UIImageDescriptorOf<UIStateImage>
{
public:
    UIStateImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    // The data link is read but not written.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    void RegisterProperties() override;
};

class UIAniStateImageDescriptor : public UIImageDescriptorOf<UIAniStateImage>
{
public:
    UIAniStateImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    // Data links and command links are not written.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "type", the image, the frame rectangles and "length".
    void RegisterProperties() override;
};

class UIDynamicImageDescriptor : public UIImageDescriptorOf<UIDynamicImage>
{
public:
    UIDynamicImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    // Writes nothing: a dynamic image is left out of saved layouts.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then an image property that neither reads nor gives a picture.
    void RegisterProperties() override;
};
