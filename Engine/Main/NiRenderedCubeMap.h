// NiRenderedCubeMap: the six-face form of a rendered texture. It adds a type record only; the renderer creates
// its faces (CreateRenderedCubeMapRendererData). Main thread.
#pragma once

#include "NiRenderedTexture.h"

class NiRenderedCubeMap : public NiRenderedTexture
{
    NiDeclareTypeRecord(NiRenderedCubeMap, NiRenderedTexture)

public:
    ~NiRenderedCubeMap() override;

protected:
    NiRenderedCubeMap();
};
