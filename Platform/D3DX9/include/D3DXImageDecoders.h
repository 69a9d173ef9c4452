// D3DXImageDecoders.h: the image decoders the D3DX 9 stand-in loads image files with (our own; not a platform
// header).
//
// Purpose: D3DX sits below the engine, which owns the image readers; the engine registers a decode function per
//          file type at start-up and the FromFileInMemory functions of d3dx9tex.h try them in registration order.
//          A decoder answers false for bytes that are not its file type or that are malformed, so types with a
//          signature go first and a type without one (TGA) last.
// Threads: registration is a start-up (or test set-up) step; decoding may run on any thread once registered.
// Failure: registration answers false for a null function or when the table is full; a function already listed
//          stays where it is (true).
#pragma once

#include <vector>

#include "d3dx9tex.h"

// The decoders and their registration are public: the engine supplies them at start-up. The rest of the table
// (removal, count, decoding) is the layer's own, for its texture loaders and tests.

// A decoded image: faces one after another, each the levels one after another, each level's rows top to bottom
// with no padding (DXT levels are rows of 4x4 blocks). kLevelSizes holds the bytes of each level of one face.
struct D3DXDecodedImage
{
    UINT uiWidth = 0;
    UINT uiHeight = 0;
    UINT uiLevels = 0;
    UINT uiFaces = 0;
    D3DFORMAT eFormat = D3DFMT_UNKNOWN;
    D3DXIMAGE_FILEFORMAT eFileFormat = D3DXIFF_BMP;
    std::vector<UINT> kLevelSizes;
    std::vector<BYTE> kPixels;
};

typedef bool (*D3DXImageDecodeFunction)(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage);

constexpr UINT D3DX_MAX_IMAGE_DECODERS = 8;

bool D3DXRegisterImageDecoder(D3DXImageDecodeFunction pfnDecode);

namespace detail
{
void D3DXRemoveAllImageDecoders();
UINT D3DXGetImageDecoderCount();

// Runs the registered decoders in order; the first that succeeds fills kImage, which is then checked for
// consistency (sizes, levels, faces and byte counts agree). False when none succeeds or the result is not
// consistent.
bool D3DXDecodeImage(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage);
} // namespace detail
