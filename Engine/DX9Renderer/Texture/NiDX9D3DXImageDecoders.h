// NiDX9D3DXImageDecoders: hands the engine's image readers (DDS, PNG, BMP, TGA) to D3DX, which loads textures
// from image files in memory through them.
//
// Each decoder reads the bytes with its reader and answers the pixels in a Direct3D format: the reader's own
// layout when a Direct3D format stores it as it is (DXT levels and cube maps included), otherwise the pixels
// converted to A8R8G8B8. Registration is a start-up step of the renderer (repeating it changes nothing); the
// decoders themselves keep no state and may run on any thread while the engine runs.
// Failure: a decoder answers false for bytes that are not its file type, that its reader rejects, or whose
// conversion fails.
#pragma once

// Registers the decoders with D3DX, the types with a signature first and TGA last. False when D3DX's table
// has no room for all of them.
bool NiDX9RegisterD3DXImageDecoders();
