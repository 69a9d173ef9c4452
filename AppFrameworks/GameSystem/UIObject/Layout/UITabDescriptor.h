// The readers and writers of the tab widgets in layout files: the tab control ("UITabControl": a nested state
// image is the face of every tab, each nested static text a new tab's caption; tab 0 selected after reading), the
// tab pane ("UITabPane": a nested frame image is the background, nested pages are numbered 0, 1, 2 in document
// order whatever their own ids; page 0 shown after reading) and the page ("UITabPanePage", a plain container).
// Nested objects of other classes are dropped. Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UITabControlDescriptor : public UIClassDescriptor
{
public:
    UITabControlDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then "itemgap", "normalColor", "pushedColor" and the data link.
    void RegisterProperties() override;
};

class UITabPaneDescriptor : public UIClassDescriptor
{
public:
    UITabPaneDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, then the data link and "showitem".
    void RegisterProperties() override;
};

class UITabPanePageDescriptor : public UIClassDescriptor
{
public:
    UITabPanePageDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
};
