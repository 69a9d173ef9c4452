// The readers and writers of the scroll bar ("UIScrollBar") and the spin button ("UISpinButton") in layout files.
// Their buttons are not objects of the layout: nested state images and "CommandLinkInfo" elements are handed to
// the buttons by their order. A scroll bar's state images go to the up button, the down button and the thumb, its
// tile image is the track; a counter shared with the command links decides which part a link belongs to. A spin
// button's state images alternate between its two buttons and a link goes to the button whose turn it is. Nested
// objects of other classes fail the control; so does, for a spin button, a link naming no registered command
// (a scroll bar drops such a link). Owned by the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"

class UIScrollBarDescriptor : public UIClassDescriptor
{
public:
    UIScrollBarDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    // The parts' command links and the style are not written.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties without the command links, then "style", the data link and the parts' command links.
    void RegisterProperties() override;
};

class UISpinButtonDescriptor : public UIClassDescriptor
{
public:
    UISpinButtonDescriptor();
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    // Each button's links before its image, so the written element reads back the same.
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties without the command links, then the data link and the buttons' command links.
    void RegisterProperties() override;
};
