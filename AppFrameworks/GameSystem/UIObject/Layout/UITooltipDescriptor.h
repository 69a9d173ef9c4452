// The reader and writer of the tooltip ("UITooltip") in layout files: the frame-image element of the frame image,
// the hover and fade times under "TooltipInfo", and "TextInfo" for the text's font, style and colour. A tooltip
// read from a layout becomes the tooltip manager's control. Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UITooltipDescriptor : public UIClassDescriptor
{
public:
    UITooltipDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties without the tooltip's own text ("data", "keyword"), then the times, the text's font,
    // style and colour, the edge size and the image.
    void RegisterProperties() override;
};
