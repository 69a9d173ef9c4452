// CAppWorldLight: the world's directional light and global ambient. Here in the form the scene calls: the groups
// it lights when a map loads and its per-frame update; both do nothing until the world light comes with its
// issue. The scene manager creates it and destroys it with itself; main thread.
#pragma once

#include "AppSingletonBase.h"

class NiAVObject;
class NiVector3;

class CAppWorldLight : public AppSingletonBase<CAppWorldLight>
{
public:
    CAppWorldLight();
    ~CAppWorldLight() override;

    static CAppWorldLight* GetInstance();

    void ApplyToNode(NiAVObject* pkNode);
    void Update(float fTime, float fDelta);
    // The sun's world direction; false (the direction unchanged) without a sun.
    bool GetMainLightDirection(NiVector3& kDirection) const;
};
