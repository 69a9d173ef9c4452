// NiDX9ResultName: the name of a Direct3D result code, for the renderer's debug texts.
// A constant table: usable from any thread; never fails ("UNKNOWN!" for a code it does not list).
#pragma once

#include <d3d9types.h>

const char* NiDX9ResultName(HRESULT hr);
