// NiDX9RenderedTextureData: the renderer data of a rendered texture: a one-level RENDERTARGET texture in the
// DEFAULT pool whose level-0 surface is the colour buffer of the texture's own 2D buffer.
//
// The renderer keeps it in its rendered-texture map; destroying the data makes the renderer forget the texture
// (which also empties the texture's data pointer). DEFAULT-pool textures do not survive a device reset: the
// renderer destroys and re-creates them around one. Main thread. Failure: Create answers null with nothing left
// behind and a debug text.
#pragma once

#include "NiDX9TextureDataBase.h"

class NiRenderedTexture;

class NiDX9RenderedTextureData : public NiDX9TextureDataBase
{
public:
    static NiDX9RenderedTextureData* Create(NiRenderedTexture* pkTexture, NiDX9Renderer* pkRenderer);
    ~NiDX9RenderedTextureData() override;

    NiDX9RenderedTextureData* AsRenderedTextureData() override { return this; }

protected:
    NiDX9RenderedTextureData(NiTexture* pkTexture, NiDX9Renderer* pkRenderer);
};
