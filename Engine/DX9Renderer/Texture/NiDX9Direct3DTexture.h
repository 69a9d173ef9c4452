// NiDX9Direct3DTexture: the type record of a texture made around an existing Direct3D texture. It has no behaviour
// of its own; kind-of tests against it work as for any class. Constant: any thread.
#pragma once

#include "NiTexture.h"

class NiDX9Direct3DTexture
{
public:
    static constexpr NiTypeRecord ms_kTypeRecord{"NiDX9Direct3DTexture", &NiTexture::ms_kTypeRecord};

    NiDX9Direct3DTexture() = delete;
};
