// NiDitherProperty: the render-state property that switches dither colours (bit 0 of its flags word, default
// 0; the other bits carry nothing).
//
// Type id DITHER. Files before 10.0.1.2 store the switch in bit 0 of the legacy property flags word. One
// default instance lives from the main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiSingleFlagProperty.h"

class NiDitherProperty : public NiSingleFlagProperty
{
    NiDeclareTypeRecord(NiDitherProperty, NiProperty)

public:
    NiDitherProperty();
    ~NiDitherProperty() override;

    bool GetDithering() const { return IsOn(); }
    void SetDithering(bool bOn) { SetOn(bOn); }

    int GetPropertyType() const override { return DITHER; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiDitherProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    static NiRefPtr<NiDitherProperty> ms_spDefault;
};
