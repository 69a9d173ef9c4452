// The readers and writers of the combination form ("UICombinationForm": a form with a frame picture as its
// background), the menu bar ("UIMenuBar": a combination form whose last nested menu item is the template of its
// items, with a radio-mode flag in "MenuBarInfo") and the menu item ("UIMenuItem": a nested static image is its
// arrow picture, a nested button its button; other nested objects are dropped). Forms of these classes take no
// always-on-top flag, tooltip, command links or data link from a layout. Owned by the descriptor registry; main
// thread only.
#pragma once

#include "UIFormDescriptor.h"

class UICombinationFormDescriptor : public UIFormDescriptor
{
public:
    UICombinationFormDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The form's properties, then the frame picture's edge size and image.
    void RegisterProperties() override;

protected:
    explicit UICombinationFormDescriptor(const char* pcClassName);
    // "MoveRect" whose first attribute is "ltwh"; other elements are ignored.
    void ReadMoveRect(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    // "AlignInfo", "MoveRect" and the frame-image element, in this order.
    void WriteFormParts(UILayoutElement* pkParent, UIObjectBase* pkObject);
};

class UIMenuBarDescriptor : public UICombinationFormDescriptor
{
public:
    UIMenuBarDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    // The item template before the children; the radio group the type flag makes is not written.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The combination form's properties, then "type".
    void RegisterProperties() override;
};

class UIMenuItemDescriptor : public UIClassDescriptor
{
public:
    UIMenuItemDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
};
