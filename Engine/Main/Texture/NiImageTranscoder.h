// NiImageTranscoder: reads image files into NiPixelData and converts pixel data between formats.
//
// One process-wide transcoder is current (GetImageTranscoder). The main library installs this minimal one at
// start-up: it reads only pixel data stored in scene files (".nif") and converts only between equal formats
// (a copy). The application installs NiExtendedImageTranscoder, which has the reader list, the full conversion
// matrix, mipmap building and DXT decoding. The transcoder keeps no per-file or per-conversion state, so several
// threads may load and convert at once; installing a transcoder is a start-up or shut-down step.
// Failure: false or null; inputs are left unchanged; no message.
#pragma once

#include "NiEmbeddedImageReader.h"
#include "NiRefCountedBase.h"
#include "NiRefPtr.h"

#include <cstdint>

class NiPixelData;
class NiTexelFormat;

class NiImageTranscoder : public NiRefCountedBase
{
public:
    // Buffer of the engine file an image is read through.
    static constexpr std::uint32_t FILE_BUFFER_SIZE = 32768;

    NiImageTranscoder();
    ~NiImageTranscoder() override;
    NiImageTranscoder(const NiImageTranscoder&) = delete;
    NiImageTranscoder& operator=(const NiImageTranscoder&) = delete;

    // The current transcoder (no reference added), null before start-up and after shut-down.
    static NiImageTranscoder* GetImageTranscoder();
    // Replaces the current transcoder (reference counted; null releases it).
    static void SetImageTranscoder(NiImageTranscoder* pkTranscoder);

    // Size, format, mipmapping and faces of an image file without reading its pixels.
    virtual bool ProbeImage(const char* pcFileName, NiTexelFormat& kFormat, bool& bMipmapped, std::uint32_t& uiWidth,
                            std::uint32_t& uiHeight, std::uint32_t& uiFaces);
    // Reads an image file; pkReuse may be filled and returned by readers that can (see NiImageFileReader).
    virtual NiRefPtr<NiPixelData> LoadImage(const char* pcFileName, NiPixelData* pkReuse);
    virtual bool CanConvert(const NiTexelFormat& kSrcFormat, const NiTexelFormat& kDstFormat);
    // Pixel data in kDstFormat built from kSrc (pkReuse is filled and returned when it fits).
    virtual NiRefPtr<NiPixelData> Convert(NiPixelData& kSrc, const NiTexelFormat& kDstFormat, NiPixelData* pkReuse,
                                          bool bBuildMipmaps);

protected:
    // Copies every level of every face of src into dst (same format, same level-0 size, no more levels in dst)
    // and gives dst a copy of src's palette.
    static void CopyLevelsAndPalette(NiPixelData& kDst, const NiPixelData& kSrc);

private:
    NiEmbeddedImageReader m_kEmbeddedReader;
};
