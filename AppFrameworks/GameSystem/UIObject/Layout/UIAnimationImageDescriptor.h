// The reader and writer of the animation image ("UIAnimationImage") in layout files: its textures ("ImageInfo",
// stored under the low 8 bits of "id"), its frames ("RectInfo": a texture area or, with "object", a UI control)
// and its tracks ("KeyFrameInfo" with up to a start and an end key in "FrameInfo" children). Track cycle types and
// key types are names of the descriptor's two enumeration tables, which are not properties of the class. Owned by
// the descriptor registry; main thread only.
#pragma once

#include "UIClassDescriptor.h"
#include "UIProperty.h"

class UIAnimationImageDescriptor : public UIClassDescriptor
{
public:
    UIAnimationImageDescriptor();
    ~UIAnimationImageDescriptor() override;
    void CreateObject(NiRefPtr<UIObjectBase>& spOut, const TiXmlElement* pkElement) override;
    void CreateNamedObject(NiRefPtr<UIObjectBase>& spOut, const char* pcName, std::int32_t iID) override;
    void WriteObject(UIObjectBase* pkObject, UILayoutElement* pkParent, const char* pcElementName) override;
    // The base properties, the frame-list and the track-list properties, then the two enumeration tables.
    void RegisterProperties() override;

private:
    UIListProperty m_kCycleTypes;
    UIListProperty m_kKeyTypes;
};
