// D3D9TextureData.h: what the texture kinds share, as the GL backend reads it. Each level (and face) is a
// D3D9Surface in system memory; the GL backend uploads the texture when its revision moved since the last upload.
#pragma once

#include <vector>

#include "D3D9Surface.h"

namespace detail
{
class D3D9Volume;

// What the texture kinds share; reached from any IDirect3DBaseTexture9 of this layer through From().
struct D3D9TextureData
{
    UINT uiWidth = 0;
    UINT uiHeight = 0;
    UINT uiLevels = 0;
    UINT uiFaces = 1;
    UINT uiDepth = 1; // volume textures
    D3DFORMAT eFormat = D3DFMT_UNKNOWN;
    DWORD uiLOD = 0;
    D3DTEXTUREFILTERTYPE eAutoGenFilter = D3DTEXF_LINEAR;
    std::vector<D3D9Surface*> kSurfaces; // face-major: face * levels + level; empty for volume textures
    std::vector<D3D9Volume*> kVolumes;   // the levels of a volume texture
    D3D9GLSlot* pkGL = nullptr;
    uint32_t* puiRevision = nullptr;
    DWORD uiUsage = 0;
    D3DPOOL ePool = D3DPOOL_DEFAULT;

    D3D9Surface* Surface(UINT uiFace, UINT uiLevel) const { return kSurfaces[uiFace * uiLevels + uiLevel]; }
    bool IsVolume() const { return !kVolumes.empty(); }
    static D3D9TextureData* From(IDirect3DBaseTexture9* pkTexture);
};

// Number of levels of a full chain for a size (Levels 0 asks for it).
UINT D3D9FullLevelCount(UINT uiWidth, UINT uiHeight);
} // namespace detail
