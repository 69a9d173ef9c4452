// The reader and writer of the frame image ("UIFrameImage") in layout files, and the frame-image element it shares
// with the tooltip and the combination form: an "ImageInfo" element with "name", "ltwh" or
// "ltwh_lt" (rectangle and an offset by which the owning object is moved) and "size" (the frame's edge, 25 when
// absent). Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIFrameImageDescriptor : public UIClassDescriptor
{
public:
    UIFrameImageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    // "BaseInfo" is written after the style and the image.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "style", the edge size and the image.
    void RegisterProperties() override;
};

// The frame-image element: the edge size first, then the image, through the descriptor's "ImageInfo" properties.
void UIReadFrameImageElement(UIClassDescriptor& kDescriptor, const TiXmlElement* pkElement, UIObjectBase* pkObject);
// "ImageInfo" with "name", "ltwh_lt" and "size"; nothing when the object has no frame picture. A "BaseInfo"
// already written for the object gets the rectangle from before the offset's move.
void UIWriteFrameImageElement(UIClassDescriptor& kDescriptor, UILayoutElement* pkParent, UIObjectBase* pkObject);
// The combination form's two frame-image properties ("ImageInfo" "size" and "ImageInfo").
void UIAddCombinationFormFrameProperties(UIClassDescriptor& kDescriptor);
