// Direct3DDevice9GL.h: the OpenGL backend's device: the shared Direct3D-side device over GL objects owned by one
// context (offscreen through OSMesa). Created only through IDirect3D9::CreateDevice.
#pragma once

#include "d3d9.h"

namespace detail
{
class Direct3DDevice9Base;

// True when an offscreen GL context can be made on this machine.
bool IsGLBackendAvailable();
// A new GL device (not yet initialised), or null when no context can be made.
Direct3DDevice9Base* CreateDirect3DDevice9GL(IDirect3D9* pkD3D, const D3DCAPS9& kCaps,
                                             const D3DDEVICE_CREATION_PARAMETERS& kCreation,
                                             const D3DPRESENT_PARAMETERS& kPresent);
} // namespace detail
