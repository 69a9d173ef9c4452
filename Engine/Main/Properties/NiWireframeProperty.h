// NiWireframeProperty: the render-state property that switches draw geometry as a wire frame (bit 0 of its flags word,
// default 0; the other bits carry nothing).
//
// Type id WIREFRAME. Files before 10.0.1.2 store the switch in bit 0 of the legacy property flags word. One
// default instance lives from the main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiSingleFlagProperty.h"

class NiWireframeProperty : public NiSingleFlagProperty
{
    NiDeclareTypeRecord(NiWireframeProperty, NiProperty)

public:
    NiWireframeProperty();
    ~NiWireframeProperty() override;

    bool GetWireframe() const { return IsOn(); }
    void SetWireframe(bool bOn) { SetOn(bOn); }

    int GetPropertyType() const override { return WIREFRAME; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiWireframeProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    static NiRefPtr<NiWireframeProperty> ms_spDefault;
};
