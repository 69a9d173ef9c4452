// CAppEnvironmentSound: a placed sound of a map. It loops for ever, starts itself when the listener comes
// closer than its far distance and gives its handle back when its distance volume falls to 0. Main thread only.
#pragma once

#include "CAppSoundSource.h"

class CAppEnvironmentSound : public CAppSoundSource
{
    NiDeclareTypeRecord(CAppEnvironmentSound, CAppSoundSource)

public:
    explicit CAppEnvironmentSound(std::uint32_t uiKind = SOURCE_3D);
    ~CAppEnvironmentSound() override;

    void UpdateSound(float fTime) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
};
