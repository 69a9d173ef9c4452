// UIStaticTextDescriptor and UITextBoxDescriptor: the readers and writers of labels ("UIStaticText") and of
// wrapped text boxes ("UITextBox") in layout files. "TextInfo" gives the font (name and size, completed from the
// default font), the text or a string-table key ("keyword"), colours and style; "AlignInfo" aligns the text in
// its rectangle; "DataLinkInfo" binds the text to a data item, shown at once. New objects get the default font.
// Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIStaticTextDescriptor : public UIClassDescriptor
{
public:
    UIStaticTextDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    void RegisterProperties() override;

private:
    void ReadTextInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    void WriteTextInfo(UILayoutElement* pkParent, UIObjectBase* pkObject);
};

class UITextBoxDescriptor : public UIClassDescriptor
{
public:
    UITextBoxDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    void RegisterProperties() override;

private:
    void ReadTextInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    void WriteTextInfo(UILayoutElement* pkParent, UIObjectBase* pkObject);
};
