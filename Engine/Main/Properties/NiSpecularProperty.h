// NiSpecularProperty: the render-state property that switches specular highlights (bit 0 of its flags word, default
// 0; the other bits carry nothing).
//
// Type id SPECULAR. Files before 10.0.1.2 store the switch in bit 0 of the legacy property flags word. One
// default instance lives from the main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiSingleFlagProperty.h"

class NiSpecularProperty : public NiSingleFlagProperty
{
    NiDeclareTypeRecord(NiSpecularProperty, NiProperty)

public:
    NiSpecularProperty();
    ~NiSpecularProperty() override;

    bool GetSpecular() const { return IsOn(); }
    void SetSpecular(bool bOn) { SetOn(bOn); }

    int GetPropertyType() const override { return SPECULAR; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiSpecularProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    static NiRefPtr<NiSpecularProperty> ms_spDefault;
};
