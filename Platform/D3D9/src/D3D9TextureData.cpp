/*
 * Counts the levels of a full mip chain and finds the shared data behind a texture interface
 * pointer, using the type the texture reports to choose the concrete class.
 */
#include "D3D9TextureData.h"

#include <algorithm>

#include "D3D9CubeTexture.h"
#include "D3D9Texture.h"
#include "D3D9VolumeTexture.h"

namespace detail
{
UINT D3D9FullLevelCount(UINT uiWidth, UINT uiHeight)
{
    // The larger side decides: 256x64 halves eight times to reach 1, which gives 9 levels.
    UINT uiLevels = 1;
    UINT uiSize = std::max(uiWidth, uiHeight);
    while (uiSize > 1)
    {
        uiSize >>= 1;
        ++uiLevels;
    }
    return uiLevels;
}

D3D9TextureData* D3D9TextureData::From(IDirect3DBaseTexture9* pkTexture)
{
    if (!pkTexture)
        return nullptr;
    // static_cast checks nothing at run time, so the reported type must match the class and the
    // texture must come from this layer.
    switch (pkTexture->GetType())
    {
    case D3DRTYPE_TEXTURE:
        return &static_cast<D3D9Texture*>(static_cast<IDirect3DTexture9*>(pkTexture))->Data();
    case D3DRTYPE_CUBETEXTURE:
        return &static_cast<D3D9CubeTexture*>(static_cast<IDirect3DCubeTexture9*>(pkTexture))->Data();
    case D3DRTYPE_VOLUMETEXTURE:
        return &static_cast<D3D9VolumeTexture*>(static_cast<IDirect3DVolumeTexture9*>(pkTexture))->Data();
    default:
        return nullptr;
    }
}
} // namespace detail
