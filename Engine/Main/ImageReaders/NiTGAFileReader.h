// NiTGAFileReader: the image file reader for TGA files (".tga", ".targa").
//
// Reads colour-mapped, true-colour and greyscale images, raw or run-length encoded (types 1, 2, 3, 9, 10, 11),
// bottom-up or top-down, into one level and one face: PAL4/PALA4 (4-bit indices) and PAL8/PALA8 (8-bit indices)
// with an NiPalette built from the colour map, RGB24, or RGBA32 when the pixels (or the colour map) have 32 bits.
// Colour-mapped images with 15- or 16-bit indices are looked up while reading and become RGB24 or RGBA32.
// The state of the file being read lives in locals, so several threads may read with one reader at once.
// Failure: false or null, no message. Unknown types and depths, colour maps of unknown entry sizes or reaching
// index 16383, indices outside the colour map, truncated data and images above MAX_IMAGE_BYTES are refused.
#pragma once

#include "NiImageFileReader.h"

#include <cstdint>

class NiTGAFileReader : public NiImageFileReader
{
public:
    // Largest decoded image a file may ask for; larger ones are refused before anything is allocated.
    static constexpr std::uint64_t MAX_IMAGE_BYTES = std::uint64_t(1) << 28;

    NiTGAFileReader() = default;
    ~NiTGAFileReader() override;

    bool AcceptsExtension(const char* pcExtension) const override;
    NiRefPtr<NiPixelData> ReadImage(NiByteStream& kFile, NiPixelData* pkReuse) override;

protected:
    bool ReadFlatImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                             NiTexelFormat& kFormat) override;
};
