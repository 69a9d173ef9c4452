// NiDX9SourceCubeMapData: the renderer data of a source cube map: a MANAGED Direct3D cube texture filled face by
// face and level by level from the cube map's six-face persistent data or pixel data.
//
// A cube map that is missing, not square with a power-of-two size, palettized or in no format the device takes as
// a cube texture gets a six-face replacement image in the renderer's default format. Update (the source data's)
// copies every face again when the pixel data or its palette changed. Threads as for NiDX9SourceTextureData.
#pragma once

#include "NiDX9SourceTextureData.h"

class NiSourceCubeMap;

class NiDX9SourceCubeMapData : public NiDX9SourceTextureData
{
public:
    // The data, attached to the cube map; null when the device takes no cube-texture format at all or the cube
    // texture cannot be created.
    static NiDX9SourceCubeMapData* Create(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);

protected:
    NiDX9SourceCubeMapData(NiSourceCubeMap* pkCubeMap, NiDX9Renderer* pkRenderer);
};
