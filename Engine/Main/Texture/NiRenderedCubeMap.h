// NiRenderedCubeMap: the six-face form of a rendered texture: one square 2D buffer per face (+x, -x, +y, -y, +z,
// -z) that the renderer attaches a face surface to (CreateRenderedCubeMapRendererData). The texture's own buffer
// (GetBuffer) is face 0. Main thread. Failure: Create answers null.
#pragma once

#include "NiRenderedTexture.h"

class NiRenderedCubeMap : public NiRenderedTexture
{
    NiDeclareTypeRecord(NiRenderedCubeMap, NiRenderedTexture)

public:
    static constexpr std::uint32_t FACE_COUNT = 6;

    ~NiRenderedCubeMap() override;

    // A cube map of that edge size with six new face buffers and the renderer's data; null without a renderer,
    // for a zero size, or when the renderer cannot create its data. No references yet.
    static NiRenderedCubeMap* Create(std::uint32_t uiSize, NiRenderer* pkRenderer,
                                     const FormatPrefs& kPrefs = FormatPrefs());

    // The buffer of one face; null past the sixth.
    Ni2DBuffer* GetFaceBuffer(std::uint32_t uiFace) const;

protected:
    NiRenderedCubeMap();

    NiRefPtr<Ni2DBuffer> m_aspFaces[FACE_COUNT];
};
