// The reader and writer of the progress bar ("UIProgressBar") in layout files. Nested image objects (static,
// frame or state images) become, in order, the bar image, the end image and the start image; a fourth is dropped
// and any other nested class makes the bar unreadable. A "DataLinkInfo" element binds a numeric item whose
// range and value the bar shows. Only the bar image is written back. Owned by the descriptor registry; main
// thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIProgressBarDescriptor : public UIClassDescriptor
{
public:
    UIProgressBarDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then the data link.
    void RegisterProperties() override;
};
