// The readers and writers of the list control ("UIListControl") and its row template ("UIListItem") in layout
// files. A nested list item is the list's row template: "maxitem" rows are built from it once the list is read,
// "itemgap" pixels apart; the rows are the list's own and are not written. "type" "chatting" (exactly) makes a
// chat list, whose data link is the chat link when "ListControlInfo" comes before "DataLinkInfo". A list item's
// "SubItem" element holds its columns, written after its children. Owned by the descriptor registry; main thread
// only.
#pragma once

#include "UIClassDescriptor.h"

class UIListControlDescriptor : public UIClassDescriptor
{
public:
    UIListControlDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "maxitem", "itemgap", the selection image, "type" and the data link.
    void RegisterProperties() override;
};

class UIListItemDescriptor : public UIClassDescriptor
{
public:
    UIListItemDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
};
