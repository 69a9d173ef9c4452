// The reader and writer of the tree control ("UITreeControl") in layout files. A tree's nested list item is its
// row template: "maxitem" rows are built from it at once and again whenever a later "maxitem" changes the count,
// "itemgap" pixels apart; the rows are not written. A tree with a data link is notified once after it is read. Owned by
// the descriptor registry; main thread only.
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
