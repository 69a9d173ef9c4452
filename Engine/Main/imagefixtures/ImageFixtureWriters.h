// Byte-level writers of the image files the engine's readers accept (TGA, BMP, DDS, SGI) and a PNG writer
// through libpng, used by the reader tests to build their fixtures, by the fuzz corpora's seed writer (imageseeds)
// and by the image benchmark. Each writer lays the fields out exactly as given, so a test can also build malformed
// files by setting fields to values no real writer would produce.
#pragma once

#include "NiImageFileReader.h"
#include "NiMemStream.h"
#include "NiPixelData.h"
#include "NiTexelFormat.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ImageFixtures
{
using Bytes = std::vector<uint8_t>;

inline void PutLE16(Bytes& kOut, uint32_t uiValue)
{
    kOut.push_back(uint8_t(uiValue));
    kOut.push_back(uint8_t(uiValue >> 8));
}
inline void PutLE32(Bytes& kOut, uint32_t uiValue)
{
    PutLE16(kOut, uiValue & 0xFFFF);
    PutLE16(kOut, uiValue >> 16);
}
inline void PutBE16(Bytes& kOut, uint32_t uiValue)
{
    kOut.push_back(uint8_t(uiValue >> 8));
    kOut.push_back(uint8_t(uiValue));
}
inline void PutBE32(Bytes& kOut, uint32_t uiValue)
{
    PutBE16(kOut, uiValue >> 16);
    PutBE16(kOut, uiValue & 0xFFFF);
}

// ---- TGA ----
struct TGASpec
{
    uint8_t ucImageType = 2;
    uint8_t ucDepth = 24;
    uint8_t ucDescriptor = 0; // bit 5 set: top-down rows
    uint16_t usWidth = 1;
    uint16_t usHeight = 1;
    uint8_t ucColorMapType = 0;
    uint16_t usColorMapFirst = 0;
    uint16_t usColorMapLength = 0;
    uint8_t ucColorMapEntrySize = 0;
    Bytes kImageId;
    Bytes kColorMap; // entries as stored in the file
    Bytes kPixels;   // pixel data as stored (raw or already run-length encoded)
};

inline Bytes WriteTGA(const TGASpec& kSpec)
{
    Bytes kOut;
    kOut.push_back(uint8_t(kSpec.kImageId.size()));
    kOut.push_back(kSpec.ucColorMapType);
    kOut.push_back(kSpec.ucImageType);
    PutLE16(kOut, kSpec.usColorMapFirst);
    PutLE16(kOut, kSpec.usColorMapLength);
    kOut.push_back(kSpec.ucColorMapEntrySize);
    PutLE16(kOut, 0);
    PutLE16(kOut, 0);
    PutLE16(kOut, kSpec.usWidth);
    PutLE16(kOut, kSpec.usHeight);
    kOut.push_back(kSpec.ucDepth);
    kOut.push_back(kSpec.ucDescriptor);
    kOut.insert(kOut.end(), kSpec.kImageId.begin(), kSpec.kImageId.end());
    kOut.insert(kOut.end(), kSpec.kColorMap.begin(), kSpec.kColorMap.end());
    kOut.insert(kOut.end(), kSpec.kPixels.begin(), kSpec.kPixels.end());
    return kOut;
}

// Run-length encodes a stream of pixels of uiBytesPerPixel bytes the way a TGA writer does: packets of up to
// 128 pixels that may run across row ends (the whole image is one pixel stream).
inline Bytes EncodeTGARunLength(const Bytes& kRaw, uint32_t uiBytesPerPixel)
{
    Bytes kOut;
    const size_t stCount = kRaw.size() / uiBytesPerPixel;
    auto Same = [&](size_t a, size_t b)
    { return std::memcmp(&kRaw[a * uiBytesPerPixel], &kRaw[b * uiBytesPerPixel], uiBytesPerPixel) == 0; };
    size_t i = 0;
    while (i < stCount)
    {
        size_t stRun = 1;
        while (i + stRun < stCount && stRun < 128 && Same(i, i + stRun))
            stRun++;
        if (stRun >= 2)
        {
            kOut.push_back(uint8_t(127 + stRun));
            kOut.insert(kOut.end(), &kRaw[i * uiBytesPerPixel], &kRaw[i * uiBytesPerPixel] + uiBytesPerPixel);
            i += stRun;
            continue;
        }
        size_t stLiteral = 1;
        while (i + stLiteral < stCount && stLiteral < 128 &&
               !(i + stLiteral + 1 < stCount && Same(i + stLiteral, i + stLiteral + 1)))
            stLiteral++;
        kOut.push_back(uint8_t(stLiteral - 1));
        kOut.insert(kOut.end(), &kRaw[i * uiBytesPerPixel], &kRaw[(i + stLiteral) * uiBytesPerPixel]);
        i += stLiteral;
    }
    return kOut;
}

// ---- BMP ----
struct BMPSpec
{
    uint16_t usBits = 24;
    int32_t iWidth = 1;
    int32_t iHeight = 1; // negative: top-down
    uint32_t uiCompression = 0;
    uint32_t uiColorsUsed = 0;
    uint32_t uiHeaderSize = 40;
    Bytes kColorTable;     // 4 bytes an entry: blue, green, red, reserved
    Bytes kRows;           // unpadded rows in file order, each RowBytes() long
    int32_t iGapBytes = 0; // extra bytes between the colour table and the pixels
    bool bPad = true;      // pad rows to a multiple of 4 bytes

    uint32_t RowBytes() const { return (uint32_t(iWidth) * usBits + 7) / 8; }
};

inline Bytes WriteBMP(const BMPSpec& kSpec)
{
    Bytes kOut;
    const uint32_t uiRow = kSpec.RowBytes();
    const uint32_t uiPadded = kSpec.bPad ? (uiRow + 3) & ~3u : uiRow;
    const uint32_t uiRows = uiRow ? uint32_t(kSpec.kRows.size() / uiRow) : 0;
    const uint32_t uiOffset = 14 + kSpec.uiHeaderSize + uint32_t(kSpec.kColorTable.size()) + kSpec.iGapBytes;
    kOut.push_back('B');
    kOut.push_back('M');
    PutLE32(kOut, uiOffset + uiPadded * uiRows);
    PutLE32(kOut, 0);
    PutLE32(kOut, uiOffset);
    PutLE32(kOut, kSpec.uiHeaderSize);
    PutLE32(kOut, uint32_t(kSpec.iWidth));
    PutLE32(kOut, uint32_t(kSpec.iHeight));
    PutLE16(kOut, 1);
    PutLE16(kOut, kSpec.usBits);
    PutLE32(kOut, kSpec.uiCompression);
    PutLE32(kOut, uiPadded * uiRows);
    PutLE32(kOut, 2835);
    PutLE32(kOut, 2835);
    PutLE32(kOut, kSpec.uiColorsUsed);
    PutLE32(kOut, 0);
    for (uint32_t i = 40; i < kSpec.uiHeaderSize; i++)
        kOut.push_back(0);
    kOut.insert(kOut.end(), kSpec.kColorTable.begin(), kSpec.kColorTable.end());
    for (int32_t i = 0; i < kSpec.iGapBytes; i++)
        kOut.push_back(0xEE);
    for (uint32_t r = 0; r < uiRows; r++)
    {
        kOut.insert(kOut.end(), kSpec.kRows.begin() + size_t(r) * uiRow, kSpec.kRows.begin() + size_t(r + 1) * uiRow);
        for (uint32_t p = uiRow; p < uiPadded; p++)
            kOut.push_back(0);
    }
    return kOut;
}

// ---- DDS ----
namespace DDS
{
constexpr uint32_t FLAGS_REQUIRED = 0x1007;
constexpr uint32_t FLAG_MIPMAPCOUNT = 0x20000;
constexpr uint32_t FLAG_DEPTH = 0x800000;
constexpr uint32_t PF_ALPHAPIXELS = 0x1;
constexpr uint32_t PF_FOURCC = 0x4;
constexpr uint32_t PF_RGB = 0x40;
constexpr uint32_t PF_LUMINANCE = 0x20000;
constexpr uint32_t CAPS_COMPLEX = 0x8;
constexpr uint32_t CAPS_TEXTURE = 0x1000;
constexpr uint32_t CAPS_MIPMAP = 0x400000;
constexpr uint32_t CAPS2_CUBEMAP = 0x200;
constexpr uint32_t CAPS2_ALL_FACES = 0xFC00;
constexpr uint32_t CAPS2_VOLUME = 0x200000;
constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}
} // namespace DDS

struct DDSSpec
{
    uint32_t uiFlags = DDS::FLAGS_REQUIRED;
    uint32_t uiHeaderSize = 124;
    uint32_t uiWidth = 4;
    uint32_t uiHeight = 4;
    uint32_t uiDepth = 0;
    uint32_t uiMipCount = 0;
    uint32_t uiPixelFlags = DDS::PF_FOURCC;
    uint32_t uiFourCC = DDS::FourCC('D', 'X', 'T', '1');
    uint32_t uiBitCount = 0;
    uint32_t auiMasks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    uint32_t uiCaps1 = DDS::CAPS_TEXTURE;
    uint32_t uiCaps2 = 0;
    bool bBigEndian = false; // every header word written in the other byte order
    Bytes kData;
};

inline Bytes WriteDDS(const DDSSpec& kSpec)
{
    Bytes kOut;
    auto Put = [&](uint32_t uiValue) { kSpec.bBigEndian ? PutBE32(kOut, uiValue) : PutLE32(kOut, uiValue); };
    Put(DDS::FourCC('D', 'D', 'S', ' '));
    Put(kSpec.uiHeaderSize);
    Put(kSpec.uiFlags);
    Put(kSpec.uiHeight);
    Put(kSpec.uiWidth);
    Put(0);
    Put(kSpec.uiDepth);
    Put(kSpec.uiMipCount);
    for (int i = 0; i < 11; i++)
        Put(0);
    Put(32);
    Put(kSpec.uiPixelFlags);
    Put(kSpec.uiFourCC);
    Put(kSpec.uiBitCount);
    for (uint32_t uiMask : kSpec.auiMasks)
        Put(uiMask);
    Put(kSpec.uiCaps1);
    Put(kSpec.uiCaps2);
    Put(0);
    Put(0);
    Put(0);
    kOut.insert(kOut.end(), kSpec.kData.begin(), kSpec.kData.end());
    return kOut;
}

// ---- SGI ----
struct SGISpec
{
    uint8_t ucStorage = 0; // 0 verbatim, 1 run-length
    uint8_t ucBytesPerChannel = 1;
    uint16_t usWidth = 1;
    uint16_t usHeight = 1;
    uint16_t usChannels = 3;
    uint16_t usMagic = 474;
    // Values channel by channel, each plane bottom row first; 2-byte values big-endian.
    Bytes kPlanes;
};

// Encodes one row of values (each ucBytes long) as SGI run-length packets ending with a zero count. Counts are
// one byte for 1-byte channels and a 2-byte big-endian word for 2-byte channels.
inline Bytes EncodeSGIRow(const uint8_t* pucRow, uint32_t uiCount, uint8_t ucBytes)
{
    Bytes kOut;
    auto PutCount = [&](uint32_t uiValue)
    {
        if (ucBytes == 2)
            kOut.push_back(0);
        kOut.push_back(uint8_t(uiValue));
    };
    auto Same = [&](uint32_t a, uint32_t b)
    { return std::memcmp(pucRow + a * ucBytes, pucRow + b * ucBytes, ucBytes) == 0; };
    uint32_t i = 0;
    while (i < uiCount)
    {
        uint32_t uiRun = 1;
        while (i + uiRun < uiCount && uiRun < 127 && Same(i, i + uiRun))
            uiRun++;
        if (uiRun >= 3)
        {
            PutCount(uiRun);
            kOut.insert(kOut.end(), pucRow + i * ucBytes, pucRow + (i + 1) * ucBytes);
            i += uiRun;
            continue;
        }
        uint32_t uiLiteral = 1;
        while (i + uiLiteral < uiCount && uiLiteral < 127 &&
               !(i + uiLiteral + 2 < uiCount && Same(i + uiLiteral, i + uiLiteral + 1) &&
                 Same(i + uiLiteral, i + uiLiteral + 2)))
            uiLiteral++;
        PutCount(0x80 | uiLiteral);
        kOut.insert(kOut.end(), pucRow + i * ucBytes, pucRow + (i + uiLiteral) * ucBytes);
        i += uiLiteral;
    }
    PutCount(0);
    return kOut;
}

inline Bytes WriteSGI(const SGISpec& kSpec)
{
    Bytes kOut;
    PutBE16(kOut, kSpec.usMagic);
    kOut.push_back(kSpec.ucStorage);
    kOut.push_back(kSpec.ucBytesPerChannel);
    PutBE16(kOut, 3);
    PutBE16(kOut, kSpec.usWidth);
    PutBE16(kOut, kSpec.usHeight);
    PutBE16(kOut, kSpec.usChannels);
    PutBE32(kOut, 0);
    PutBE32(kOut, kSpec.ucBytesPerChannel == 2 ? 65535 : 255);
    kOut.resize(512, 0);
    if (kSpec.ucStorage != 1)
    {
        kOut.insert(kOut.end(), kSpec.kPlanes.begin(), kSpec.kPlanes.end());
        return kOut;
    }
    const uint32_t uiRows = uint32_t(kSpec.usHeight) * kSpec.usChannels;
    const uint32_t uiRowBytes = uint32_t(kSpec.usWidth) * kSpec.ucBytesPerChannel;
    std::vector<Bytes> kEncoded(uiRows);
    for (uint32_t r = 0; r < uiRows; r++)
        kEncoded[r] =
            EncodeSGIRow(kSpec.kPlanes.data() + size_t(r) * uiRowBytes, kSpec.usWidth, kSpec.ucBytesPerChannel);
    uint32_t uiOffset = 512 + uiRows * 8;
    for (uint32_t r = 0; r < uiRows; r++)
    {
        PutBE32(kOut, uiOffset);
        uiOffset += uint32_t(kEncoded[r].size());
    }
    for (uint32_t r = 0; r < uiRows; r++)
        PutBE32(kOut, uint32_t(kEncoded[r].size()));
    for (const Bytes& kRow : kEncoded)
        kOut.insert(kOut.end(), kRow.begin(), kRow.end());
    return kOut;
}

// ---- PNG (through libpng's writer) ----
struct PNGSpec
{
    uint32_t uiWidth = 1;
    uint32_t uiHeight = 1;
    int iColorType = PNG_COLOR_TYPE_RGBA;
    int iBitDepth = 8;
    bool bInterlaced = false;
    Bytes kRows;    // rows as libpng expects them (packed samples, 16-bit values big-endian)
    Bytes kPalette; // R, G, B triples
    Bytes kTrans;   // tRNS alphas (palette images)
    int iCompression = 6;
};

inline Bytes WritePNG(const PNGSpec& kSpec)
{
    Bytes kOut;
    std::vector<png_bytep> kRowPointers(kSpec.uiHeight);
    png_structp pkPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop pkInfo = png_create_info_struct(pkPng);
    if (setjmp(png_jmpbuf(pkPng)))
    {
        png_destroy_write_struct(&pkPng, &pkInfo);
        return Bytes();
    }
    png_set_write_fn(
        pkPng, &kOut,
        [](png_structp pkStruct, png_bytep pucData, png_size_t stSize)
        {
            Bytes* pkBytes = static_cast<Bytes*>(png_get_io_ptr(pkStruct));
            pkBytes->insert(pkBytes->end(), pucData, pucData + stSize);
        },
        nullptr);
    png_set_compression_level(pkPng, kSpec.iCompression);
    png_set_IHDR(pkPng, pkInfo, kSpec.uiWidth, kSpec.uiHeight, kSpec.iBitDepth, kSpec.iColorType,
                 kSpec.bInterlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!kSpec.kPalette.empty())
    {
        png_color akColors[256];
        int iCount = int(kSpec.kPalette.size() / 3);
        for (int i = 0; i < iCount; i++)
            akColors[i] = {kSpec.kPalette[i * 3], kSpec.kPalette[i * 3 + 1], kSpec.kPalette[i * 3 + 2]};
        png_set_PLTE(pkPng, pkInfo, akColors, iCount);
    }
    if (!kSpec.kTrans.empty())
        png_set_tRNS(pkPng, pkInfo, kSpec.kTrans.data(), int(kSpec.kTrans.size()), nullptr);
    png_write_info(pkPng, pkInfo);
    const size_t stRowBytes = png_get_rowbytes(pkPng, pkInfo);
    for (uint32_t r = 0; r < kSpec.uiHeight; r++)
        kRowPointers[r] = const_cast<png_bytep>(kSpec.kRows.data() + r * stRowBytes);
    png_write_image(pkPng, kRowPointers.data());
    png_write_end(pkPng, nullptr);
    png_destroy_write_struct(&pkPng, &pkInfo);
    return kOut;
}
// ---- reading fixtures back ----
// A memory stream that counts the bytes read from it: a reader that refuses a file from its header alone reads
// no further than the header. It borrows the bytes, which must outlive it.
class CountingMemStream : public NiMemStream
{
public:
    CountingMemStream(const Bytes& kFile) : NiMemStream(kFile.data(), uint32_t(kFile.size())) {}
    uint64_t GetBytesRead() const { return m_uiBytesRead; }

protected:
    uint32_t RawRead(void* pvDest, uint32_t uiByteCount) override
    {
        const uint32_t uiRead = NiMemStream::RawRead(pvDest, uiByteCount);
        m_uiBytesRead += uiRead;
        return uiRead;
    }

private:
    uint64_t m_uiBytesRead = 0;
};

// Reads an image from bytes in memory with one reader.
inline NiRefPtr<NiPixelData> ReadImageBytes(NiImageFileReader& kReader, const Bytes& kFile,
                                            NiPixelData* pkReuse = nullptr)
{
    NiMemStream kStream(kFile.data(), uint32_t(kFile.size()));
    return kReader.ReadImage(kStream, pkReuse);
}

struct HeaderResult
{
    bool bOk = false;
    uint32_t uiWidth = 0;
    uint32_t uiHeight = 0;
    NiTexelFormat kFormat;
    bool bMipmapped = false;
    uint32_t uiFaces = 0;
};

inline HeaderResult ReadHeaderBytes(NiImageFileReader& kReader, const Bytes& kFile)
{
    NiMemStream kStream(kFile.data(), uint32_t(kFile.size()));
    HeaderResult kResult;
    kResult.bOk = kReader.ReadImageHeader(kStream, kResult.uiWidth, kResult.uiHeight, kResult.kFormat,
                                          kResult.bMipmapped, kResult.uiFaces);
    return kResult;
}

// The bytes of one level of one face.
inline Bytes LevelBytes(const NiPixelData& kData, uint32_t uiLevel = 0, uint32_t uiFace = 0)
{
    const uint8_t* puc = kData.LevelPixels(uiLevel, uiFace);
    return puc ? Bytes(puc, puc + kData.LevelSize(uiLevel)) : Bytes();
}
} // namespace ImageFixtures
