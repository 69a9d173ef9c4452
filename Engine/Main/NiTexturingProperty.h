// NiTexturingProperty: the textures of geometry (type id TEXTURING).
//
// A stand-in that holds no texture maps yet: it provides the type id, the default instance and cloning, and it
// is not registered with the class factory until its texture maps and their file form arrive.
// One default instance lives from the main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiProperty.h"

class NiTexturingProperty : public NiProperty
{
    NiDeclareTypeRecord(NiTexturingProperty, NiProperty)

        public : NiTexturingProperty();
    ~NiTexturingProperty() override;

    int GetPropertyType() const override { return TEXTURING; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiTexturingProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    static NiRefPtr<NiTexturingProperty> ms_spDefault;
};
