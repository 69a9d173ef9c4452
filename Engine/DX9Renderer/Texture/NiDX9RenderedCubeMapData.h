// NiDX9RenderedCubeMapData: the renderer data of a rendered cube map: a one-level RENDERTARGET cube texture in the
// DEFAULT pool whose six level-0 face surfaces are the colour buffers of the cube map's six face buffers.
//
// The renderer keeps it in its rendered-cube-map map; destroying the data makes the renderer forget the cube map
// (as a cube map, then as a rendered texture). Main thread. Failure: Create answers null with nothing left behind:
// a face that fails also takes the surfaces off the faces done before it.
#pragma once

#include <d3d9types.h>

#include "NiDX9RenderedTextureData.h"

class Ni2DBuffer;
class NiDX9TextureBufferData;
class NiRenderedCubeMap;
struct IDirect3DCubeTexture9;

class NiDX9RenderedCubeMapData : public NiDX9RenderedTextureData
{
public:
    static NiDX9RenderedCubeMapData* Create(NiRenderedCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);
    ~NiDX9RenderedCubeMapData() override;

    // What makes each face's buffer data (NiDX9TextureBufferData::CreateCubeFace unless replaced); tests replace
    // it to make one face fail. Returns the previous one.
    using FaceCreator = NiDX9TextureBufferData* (*)(IDirect3DCubeTexture9* pkTexture, D3DCUBEMAP_FACES eFace,
                                                    Ni2DBuffer*& pkBuffer);
    static FaceCreator SetFaceCreator(FaceCreator pfnCreator);

protected:
    NiDX9RenderedCubeMapData(NiRenderedCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);

    static FaceCreator ms_pfnFaceCreator;
};
