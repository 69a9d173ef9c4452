// NiDirectionalLight: a light from one direction (effect kind 3). The world direction is the image of the x axis
// under the light's world rotation, derived at each world transform update (not streamed). Main thread.
#pragma once

#include "NiLight.h"
#include "NiVector3.h"

class NiDirectionalLight : public NiLight
{
    NiDeclareTypeRecord(NiDirectionalLight, NiLight)

public:
    NiDirectionalLight();
    ~NiDirectionalLight() override;

    const NiVector3& GetWorldDirection() const { return m_kWorldDir; }

    void UpdateWorldTransform() override;
    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    NiVector3 m_kWorldDir;
};
