// NiDDSFileReader: the image file reader for DirectDraw Surface files (".dds").
//
// DXT1, DXT3 and DXT5 blocks and the six float formats named by the numeric FourCC codes 111 to 116 are kept as
// stored; uncompressed RGB data of 16, 24 or 32 bits is converted to RGB24 or RGBA32 while it is read (each
// channel taken through its mask and widened to 8 bits by bit replication). Mip chains and complete cube maps
// (six faces) are read; a file whose magic reads byte-swapped has every header word swapped.
// The state of the file being read lives in locals, so several threads may read with one reader at once.
// Failure: false or null, no message. Wrong magic or header size, missing required flags, volume textures,
// incomplete cube maps, unknown FourCC codes, non-RGB uncompressed formats, other bit counts, masks that are not
// contiguous runs inside the pixel, more levels than the full chain, truncated data and images above
// MAX_IMAGE_BYTES are refused.
#pragma once

#include "NiImageFileReader.h"

#include <cstdint>

class NiDDSFileReader : public NiImageFileReader
{
public:
    // Largest decoded image (all faces and levels) a file may ask for; larger ones are refused before allocating.
    static constexpr std::uint64_t MAX_IMAGE_BYTES = std::uint64_t(1) << 28;

    NiDDSFileReader() = default;
    ~NiDDSFileReader() override;

    bool AcceptsExtension(const char* pcExtension) const override;
    NiRefPtr<NiPixelData> ReadImage(NiByteStream& kFile, NiPixelData* pkReuse) override;
    bool ReadImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight, NiTexelFormat& kFormat,
                         bool& bMipmapped, std::uint32_t& uiFaces) override;
};
