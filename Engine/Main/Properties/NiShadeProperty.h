// NiShadeProperty: the render-state property that switches smooth (Gouraud) shading (bit 0 of its flags word, default
// 1; the other bits carry nothing).
//
// Type id SHADE. Files before 10.0.1.2 store the switch in bit 0 of the legacy property flags word. One
// default instance lives from the main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiSingleFlagProperty.h"

class NiShadeProperty : public NiSingleFlagProperty
{
    NiDeclareTypeRecord(NiShadeProperty, NiProperty)

public:
    NiShadeProperty();
    ~NiShadeProperty() override;

    bool GetSmooth() const { return IsOn(); }
    void SetSmooth(bool bOn) { SetOn(bOn); }

    int GetPropertyType() const override { return SHADE; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiShadeProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    static NiRefPtr<NiShadeProperty> ms_spDefault;
};
