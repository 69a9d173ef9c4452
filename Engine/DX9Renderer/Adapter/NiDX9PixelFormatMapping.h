// NiDX9PixelFormatMapping: translation between the engine's pixel-format records (NiTexelFormat) and Direct3D 9
// formats, used whenever the renderer creates a surface or texture or describes one the device gave back.
//
// Pure functions over constant tables: usable from any thread. Failure: D3DFMT_UNKNOWN for a record no Direct3D
// format matches; the unknown description (one-channel kind, 0 bits, one unused channel of unknown
// representation) for a Direct3D format the table does not list; null when allocation fails.
#pragma once

#include <d3d9types.h>

class NiTexelFormat;

// The record's renderer format when it is set (not -1), otherwise the Direct3D format matching its kind, bits per
// pixel and channel masks; D3DFMT_UNKNOWN when none does. The record is not modified.
D3DFORMAT NiDX9FormatFromPixelFormat(const NiTexelFormat& kFormat);

// Fills kFormat with the static description of eFormat (replacing the whole record), then sets its renderer format
// to eFormat and its renderer slot (renderer extra) to 0. Returns kFormat.
NiTexelFormat& NiDX9PixelFormatFromFormat(D3DFORMAT eFormat, NiTexelFormat& kFormat);

// A new record filled as NiDX9PixelFormatFromFormat does, from the engine allocator: free it with NiEngineFree.
// Null when the allocation fails.
NiTexelFormat* NiDX9NewPixelFormatFromFormat(D3DFORMAT eFormat);
