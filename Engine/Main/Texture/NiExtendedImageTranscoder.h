// NiExtendedImageTranscoder: the application's image transcoder: an ordered list of image file readers, the full
// conversion matrix between pixel formats, mipmap chains, DXT1/3/5 decoding and height-map to bump-map conversion.
//
// Readers are asked head first; RegisterReader puts a reader at the head, so the last registered is asked first.
// The constructor registers the built-in readers (the scene-file image reader last, so it is asked first among
// them); the application adds the PNG reader on top. The transcoder owns its readers.
// The transcoder keeps no per-file or per-conversion state: every operation works on locals, so several loader
// threads may read and convert at once. Registering readers is a start-up step.
// Failure: false or null with the inputs unchanged; no message.
#pragma once

#include "NiImageTranscoder.h"
#include "NiTList.h"

#include <cstdint>

class NiImageFileReader;
class NiPixelData;
class NiTexelFormat;

class NiExtendedImageTranscoder : public NiImageTranscoder
{
public:
    // Platform codes of GetPlatformFormat that have format tables.
    enum Platform : std::uint32_t
    {
        PLATFORM_GENERIC = 0,
        PLATFORM_4 = 4,
        PLATFORM_5 = 5,
        PLATFORM_6 = 6
    };

    NiExtendedImageTranscoder();
    ~NiExtendedImageTranscoder() override;

    bool ProbeImage(const char* pcFileName, NiTexelFormat& kFormat, bool& bMipmapped, std::uint32_t& uiWidth,
                    std::uint32_t& uiHeight, std::uint32_t& uiFaces) override;
    NiRefPtr<NiPixelData> LoadImage(const char* pcFileName, NiPixelData* pkReuse) override;
    bool CanConvert(const NiTexelFormat& kSrcFormat, const NiTexelFormat& kDstFormat) override;
    NiRefPtr<NiPixelData> Convert(NiPixelData& kSrc, const NiTexelFormat& kDstFormat, NiPixelData* pkReuse,
                                  bool bBuildMipmaps) override;

    // The first reader that takes the extension decides: true when the file opens.
    virtual bool IsReadableImage(const char* pcFileName);
    virtual bool CanExpandToTrueColor(const NiTexelFormat& kFormat);
    // PALA4, PALA8 or RGBA32.
    virtual bool CanExpandToRGBA32(const NiTexelFormat& kFormat);
    // PAL4, PAL8 or RGB24.
    virtual bool CanExpandToRGB24(const NiTexelFormat& kFormat);
    // A full mip chain in RGB24 or RGBA32 (box filter), level 0 converted from kSrc's level 0.
    virtual NiRefPtr<NiPixelData> BuildMipChain(NiPixelData& kSrc, NiPixelData* pkReuse);
    // One file per level; level 0 may be given as pixel data already read (pkFirstLevel).
    virtual NiRefPtr<NiPixelData> LoadImageLevels(const char* const* ppcFileNames, std::uint32_t uiCount,
                                                  NiPixelData* pkFirstLevel);
    // Converts one level (or every level of dst with uiLevel -1) of every face from src into dst's format.
    virtual bool ConvertLevelData(NiPixelData& kDst, const NiPixelData& kSrc, std::uint32_t uiLevel);
    // BUMP16 or BUMPLUMA32 data from the heights in the first byte of each RGB24 or RGBA32 pixel.
    virtual NiRefPtr<NiPixelData> ConvertHeightMapToBump(const NiPixelData& kSrc, const NiTexelFormat& kDstFormat);
    // Takes ownership of the reader and puts it at the head of the list.
    virtual void RegisterReader(NiImageFileReader* pkReader);

    // The format a texture with these preferences gets on a platform (the texture's pixel layout and alpha format
    // words); alphaSource decides alpha on platforms 4 and 5. False for a platform without a table.
    virtual bool GetPlatformFormat(std::uint32_t uiPlatform, std::int32_t iPixelLayout, std::int32_t iAlphaFormat,
                                   const NiTexelFormat& kAlphaSource, const NiTexelFormat& kSrcFormat,
                                   NiTexelFormat& kResult);
    // The pixel data in the platform's format: the input itself when the format already matches, null when the
    // format cannot be had.
    virtual NiRefPtr<NiPixelData> ConvertForPlatform(std::uint32_t uiPlatform, std::int32_t iPixelLayout,
                                                     std::int32_t iAlphaFormat, NiPixelData& kPixelData,
                                                     const NiTexelFormat& kAlphaSource);

    const NiTList<NiImageFileReader*>& Readers() const { return m_kReaders; }

    // RGBA32 pixel data decoded from DXT1, DXT3 or DXT5 data (every face and level); null for other formats.
    static NiRefPtr<NiPixelData> DecompressDXT(const NiPixelData& kSrc);
    // Decodes one level of w x h pixels of DXT blocks into RGBA32 rows of uiDstPitch bytes. The source must hold
    // every block of the level (NiPixelData::ComputeLevelSize).
    static void DecodeDXTLevel(std::int32_t eKind, const std::uint8_t* pucSrc, std::uint32_t uiWidth,
                               std::uint32_t uiHeight, std::uint8_t* pucDst, std::uint32_t uiDstPitch);

private:
    enum ReadKind
    {
        READ_HEADER,
        READ_IMAGE
    };
    struct ReadRequest;
    bool ReadThroughReaders(const char* pcFileName, ReadRequest& kRequest);

    NiTList<NiImageFileReader*> m_kReaders;
};
