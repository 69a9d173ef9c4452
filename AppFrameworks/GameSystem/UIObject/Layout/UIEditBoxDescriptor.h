// UIEditBoxDescriptor: the reader and writer of text inputs ("UIEditBox") in layout files. "EditBoxInfo" gives
// the input style, the length limit ("maxstring", unsigned), read-only, the text alignment and the focus rules;
// "default" makes the box take the input method and the keyboard focus while the layout is read. "FontInfo"
// gives the font (name and size, completed from the default font), its style and colour, and is written first.
// Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIEditBoxDescriptor : public UIClassDescriptor
{
public:
    UIEditBoxDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    void RegisterProperties() override;

private:
    void ReadFontInfo(const TiXmlElement* pkElement, UIObjectBase* pkObject);
    void WriteFontInfo(UILayoutElement* pkParent, UIObjectBase* pkObject);
    void WriteEditBoxInfo(UILayoutElement* pkParent, UIObjectBase* pkObject);
};
