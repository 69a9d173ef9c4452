// NiPNGFileReader: the image file reader for PNG files (".png"), decoding through libpng.
//
// Palette images become PALA4 (4-bit, even width: the indices stay packed, left pixel in the high nibble) or
// PALA8 (1-, 2- and 8-bit, and 4-bit images of odd width, unpacked to one index a byte), with an alpha palette of
// 16 or 256 entries: the file's colours with the tRNS alphas, entries past the file's palette opaque black.
// Every other image becomes RGBA32: grey is expanded to R = G = B, 16-bit samples keep their high byte, missing
// alpha is 255 (or comes from tRNS). Interlaced images are read whole. One level, one face.
// The header read parses the signature and the IHDR chunk itself; the image read takes size, colour type and
// depth from libpng. All state lives in locals, so several threads may read with one reader at once.
// Failure: false or null, no message; libpng's errors (bad signature or CRC, corrupt or truncated data) end
// the read with libpng's structures freed. Widths or heights above 65535 and images above MAX_IMAGE_BYTES are
// refused before anything is allocated.
#pragma once

#include "NiImageFileReader.h"

#include <cstdint>

class NiPNGFileReader : public NiImageFileReader
{
public:
    // Largest decoded image a file may ask for; larger ones are refused before anything is allocated.
    static constexpr std::uint64_t MAX_IMAGE_BYTES = std::uint64_t(1) << 28;
    static constexpr std::uint32_t MAX_DIMENSION = 65535;

    NiPNGFileReader() = default;
    ~NiPNGFileReader() override;

    bool AcceptsExtension(const char* pcExtension) const override;
    NiRefPtr<NiPixelData> ReadImage(NiByteStream& kFile, NiPixelData* pkReuse) override;

protected:
    bool ReadFlatImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                             NiTexelFormat& kFormat) override;
};
