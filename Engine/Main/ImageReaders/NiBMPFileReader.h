// NiBMPFileReader: the image file reader for Windows bitmap files (".bmp").
//
// Reads uncompressed 4-, 8-, 24- and 32-bit bitmaps, bottom-up or top-down (negative height), into one level and
// one face: 4- and 8-bit images become PAL8 with a 256-entry palette (entries past the file's colour table are
// opaque black), 24-bit images RGB24 and 32-bit images RGBA32 (the fourth byte kept as alpha).
// The state of the file being read lives in locals, so several threads may read with one reader at once.
// Failure: false or null, no message. A magic other than "BM", info headers shorter than 40 bytes, other bit
// counts, run-length or embedded compression, more colours than 2^bits or 256, non-positive sizes or sizes
// above 65535, truncated data and images above MAX_IMAGE_BYTES are refused.
#pragma once

#include "NiImageFileReader.h"

#include <cstdint>

class NiBMPFileReader : public NiImageFileReader
{
public:
    // Largest decoded image a file may ask for; larger ones are refused before anything is allocated.
    static constexpr std::uint64_t MAX_IMAGE_BYTES = std::uint64_t(1) << 28;

    NiBMPFileReader() = default;
    ~NiBMPFileReader() override;

    bool AcceptsExtension(const char* pcExtension) const override;
    NiRefPtr<NiPixelData> ReadImage(NiByteStream& kFile, NiPixelData* pkReuse) override;

protected:
    bool ReadFlatImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                             NiTexelFormat& kFormat) override;
};
