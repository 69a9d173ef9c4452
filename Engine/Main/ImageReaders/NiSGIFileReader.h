// NiSGIFileReader: the image file reader for SGI image files (".sgi", ".rgb", ".rgba", ".int", ".inta").
//
// Reads verbatim and run-length encoded files with 1 to 4 channels of 1 or 2 bytes (big-endian; of 2-byte values
// the high byte is kept) into one level and one face: 1 channel becomes grey RGB24, 2 channels grey RGBA32,
// 3 channels RGB24 and 4 channels RGBA32. SGI rows run bottom-up; the level's rows run top-down.
// Run-length rows may lie anywhere in the file after the offset tables and in any order.
// The state of the file being read lives in locals, so several threads may read with one reader at once.
// Failure: false or null, no message. A magic other than 474, storage other than 0 or 1, channel counts other
// than 1 to 4, bytes per channel other than 1 or 2, empty sizes, run-length rows that overrun their width or their
// data or end early, truncated data and images above MAX_IMAGE_BYTES are refused.
#pragma once

#include "NiImageFileReader.h"

#include <cstdint>

class NiSGIFileReader : public NiImageFileReader
{
public:
    // Largest decoded image a file may ask for; larger ones are refused before anything is allocated.
    static constexpr std::uint64_t MAX_IMAGE_BYTES = std::uint64_t(1) << 28;

    NiSGIFileReader() = default;
    ~NiSGIFileReader() override;

    bool AcceptsExtension(const char* pcExtension) const override;
    NiRefPtr<NiPixelData> ReadImage(NiByteStream& kFile, NiPixelData* pkReuse) override;

protected:
    bool ReadFlatImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                             NiTexelFormat& kFormat) override;
};
