// The readers and writers of the icon containers in layout files: the icon set ("UIIconSet": one slot per
// "RectInfo" element, at least one; "UIIconSetInfo" flags true unless given and never written), the icon array
// ("UIIconArray": a grid from "IconArrayInfo" with "startindex" the first data index shown, which is not written)
// and the fixed icon array ("UIFixedIconArray": its own "IconArrayInfo" with "lock", "showhilight" and "size",
// and a nested static image as the marker of chosen slots; any other nested class fails it). A grid value missing
// from "IconArrayInfo" counts as 0. Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIIconSetDescriptor : public UIClassDescriptor
{
public:
    UIIconSetDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then the slot rectangles, the data link, "size", "showhilight" and "enabledrag".
    void RegisterProperties() override;
};

class UIIconArrayDescriptor : public UIClassDescriptor
{
public:
    UIIconArrayDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "column", "row", "itemrowgap", "itemcolgap", the data link and "size".
    void RegisterProperties() override;
};

class UIFixedIconArrayDescriptor : public UIClassDescriptor
{
public:
    UIFixedIconArrayDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    // The marker image is not written.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then the four grid values, "showhilight", the data link and "size".
    void RegisterProperties() override;
};
