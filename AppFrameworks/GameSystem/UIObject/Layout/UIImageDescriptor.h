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

class UIStaticImageDescriptor : public UIClassDescriptor
{
public:
    UIStaticImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    // Command links are read but not written.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    void RegisterProperties() override;
};

class UITileImageDescriptor : public UIClassDescriptor
{
public:
    UITileImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    void RegisterProperties() override;
};

class UIStateImageDescriptor : public UIClassDescriptor
{
public:
    UIStateImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    // The data link is read but not written.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    void RegisterProperties() override;
};

class UIAniStateImageDescriptor : public UIClassDescriptor
{
public:
    UIAniStateImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    // Data links and command links are not written.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "type", the image, the frame rectangles and "length".
    void RegisterProperties() override;
};

class UIDynamicImageDescriptor : public UIClassDescriptor
{
public:
    UIDynamicImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    // Writes nothing: a dynamic image is left out of saved layouts.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then an image property that neither reads nor gives a picture.
    void RegisterProperties() override;
};
