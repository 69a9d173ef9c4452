// The readers and writers of the tree control ("UITreeControl") and the combo box ("UIComboBox") in layout files.
// A tree's nested list item is its row template: "maxitem" rows are built from it at once and again whenever a
// later "maxitem" changes the count, "itemgap" pixels apart; the rows are not written. A tree with a data link is
// notified once after it is read. A combo box takes each nested object as one of its parts by class (text, drop
// button, list, background image; a later part of the same kind replaces the earlier one); any other class fails
// it, and the parts are written background first. Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UITreeControlDescriptor : public UIClassDescriptor
{
public:
    UITreeControlDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "maxitem", "itemgap", the highlight image and the data link.
    void RegisterProperties() override;
};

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
