// NiDX9TextureBufferData: the buffer data of a render-target texture's level 0 or of one face of a cube texture.
//
// Holds one reference to the texture as well as to its surface. Not in the additional depth-stencil registry:
// the texture data that owns it rebuilds it after a reset. Main thread.
#pragma once

#include <d3d9types.h>

#include "NiDX92DBufferData.h"

struct IDirect3DBaseTexture9;
struct IDirect3DCubeTexture9;
struct IDirect3DTexture9;

class NiDX9TextureBufferData : public NiDX92DBufferData
{
    NiDeclareTypeRecord(NiDX9TextureBufferData, NiDX92DBufferData)

public:
    // The data of the texture's level-0 surface, attached to pkBuffer or to a new buffer of the surface's size
    // returned through it. Null, with nothing left allocated, when a Direct3D call fails.
    static NiDX9TextureBufferData* Create(IDirect3DTexture9* pkTexture, Ni2DBuffer*& pkBuffer);
    // The same with the level-0 surface of one face of a cube texture.
    static NiDX9TextureBufferData* CreateCubeFace(IDirect3DCubeTexture9* pkTexture, D3DCUBEMAP_FACES eFace,
                                                  Ni2DBuffer*& pkBuffer);
    ~NiDX9TextureBufferData() override;

    void ReleaseReferences() override;
    IDirect3DBaseTexture9* GetTexture() const { return m_pkTexture; }

protected:
    NiDX9TextureBufferData() = default;
    static NiDX9TextureBufferData* Finish(NiDX9TextureBufferData* pkData, Ni2DBuffer*& pkBuffer);

    IDirect3DBaseTexture9* m_pkTexture = nullptr;
};
