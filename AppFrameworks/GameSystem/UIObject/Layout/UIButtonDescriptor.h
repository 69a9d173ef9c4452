// The readers and writers of the push button ("UIButton"), the check button ("UICheckButton") and the radio
// group ("UIRadioButton") in layout files. A button is made of nested objects: a state image becomes its face
// and a static text its caption; any other nested class makes the button unreadable. "ButtonInfo" gives the
// caption's push offset and pushed colour; a check button also takes a data link that sets its check. A radio
// group reads its first nested check button as the selected option 0 and each "ChildInfo" as a copy of it with
// the next index and its own id, name and rectangle. Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIButtonDescriptor : public UIClassDescriptor
{
public:
    UIButtonDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "downText" and "pushedColor".
    void RegisterProperties() override;
};

class UICheckButtonDescriptor : public UIClassDescriptor
{
public:
    UICheckButtonDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "downText", "pushedColor" and the data link.
    void RegisterProperties() override;
};

class UIRadioButtonDescriptor : public UIClassDescriptor
{
public:
    UIRadioButtonDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then the data link that selects an option.
    void RegisterProperties() override;

private:
    // One "ChildInfo": a copy of option 0 with the next index; false when there is no option 0 to copy.
    bool ReadChildInfo(const TiXmlElement* pkElement, UIObjectBase* pkGroup, std::int32_t iIndex);
    void WriteChildInfo(UILayoutElement* pkParent, UIObjectBase* pkOption);
};
