// NiRendererSpecificProperty: a renderer-specific placeholder without members (streamed, cloned and compared as a bare
// property) (type id REND_SPEC).
//
// One default instance lives from the main library's start-up to its shut-down. Main thread.
#pragma once

#include "NiProperty.h"

class NiRendererSpecificProperty : public NiProperty
{
    NiDeclareTypeRecord(NiRendererSpecificProperty, NiProperty)

public:
    NiRendererSpecificProperty();
    ~NiRendererSpecificProperty() override;

    int GetPropertyType() const override { return REND_SPEC; }
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    // The default instance (null outside the main library's start-up and shut-down).
    static NiRendererSpecificProperty* GetDefault() { return ms_spDefault; }
    static void CreateDefault();
    static void ReleaseDefault();

private:
    static NiRefPtr<NiRendererSpecificProperty> ms_spDefault;
};
