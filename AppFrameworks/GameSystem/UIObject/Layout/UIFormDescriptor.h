// UIFormDescriptor and UISubFormDescriptor: the readers and writers of forms ("UIForm") and of a form's
// extension panel ("UISubForm") in layout files: the base elements, the always-on-top flag ("FormInfo"), the
// placement in the parent ("AlignInfo"), the drag area ("MoveRect") and the nested objects. A form's nested
// sub-form becomes its extension panel, written back only while it is shown. Forms take no tooltip, command
// links or data link from a layout. Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIFormDescriptor : public UIClassDescriptor
{
public:
    UIFormDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "MoveRect", "hor", "ver", "padding" and "alwaysOnTop".
    void RegisterProperties() override;

    // "AlignInfo" with "ver" and "hor" when they name an alignment and "padding" when an offset is not 0; no
    // element when none of them is written.
    void WriteAlignInfo(UILayoutElement* pkParent, UIObjectBase* pkObject);

protected:
    explicit UIFormDescriptor(const char* pcClassName);
};

class UISubFormDescriptor : public UIClassDescriptor
{
public:
    UISubFormDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    void RegisterProperties() override;
};
