// NiAmbientLight: a light that adds its ambient colour everywhere it reaches (effect kind 0). Main thread.
#pragma once

#include "NiLight.h"

class NiAmbientLight : public NiLight
{
    NiDeclareTypeRecord(NiAmbientLight, NiLight)

public:
    NiAmbientLight();
    ~NiAmbientLight() override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
};
