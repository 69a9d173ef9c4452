// The reader and writer of the slider bar ("UISliderBar") in layout files: the first nested static image is the
// thumb (other nested objects are dropped), "SliderBarInfo" "range" the thumb's travel ("min, max" pixels from
// the slider's left edge), and a data link the value it follows. Owned by the descriptor registry; main thread
// only.
#pragma once

#include "UIClassDescriptor.h"

class UISliderBarDescriptor : public UIClassDescriptor
{
public:
    UISliderBarDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "range" and the data link.
    void RegisterProperties() override;
};
