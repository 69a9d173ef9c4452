// The reader and writer of the combo box ("UIComboBox") in layout files. A combo box takes each nested object as
// one of its parts by class (text, drop button, list, background image; a later part of the same kind replaces the
// earlier one); any other class fails it, and the parts are written background first. Owned by the descriptor
// registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIComboBoxDescriptor : public UIClassDescriptor
{
public:
    UIComboBoxDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then the data link.
    void RegisterProperties() override;
};
