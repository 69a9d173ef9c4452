// NiEmbeddedImageReader: reads pixel data stored in a scene file (".nif") as the file's only top-level object.
//
// Each read loads the file with a scene-file stream of its own (a local), so the reader keeps nothing between
// reads and several threads may read at once. A file whose only top-level object is not pixel data, or that holds
// more than one, reads as null. The pixel data is returned as loaded (pkReuse is not used).
#pragma once

#include "NiImageFileReader.h"

class NiEmbeddedImageReader : public NiImageFileReader
{
public:
    NiEmbeddedImageReader() = default;
    ~NiEmbeddedImageReader() override;

    // True exactly for ".nif", without regard to case.
    bool AcceptsExtension(const char* pcExtension) const override;
    NiRefPtr<NiPixelData> ReadImage(NiByteStream& kFile, NiPixelData* pkReuse) override;
    bool ReadImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight, NiTexelFormat& kFormat,
                         bool& bMipmapped, std::uint32_t& uiFaces) override;
};
