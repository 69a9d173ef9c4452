/*
 * Reads BMP images with 4, 8, 24 or 32 bits per pixel into pixel data. Both the header query and
 * the full read start with ParseBMPHeader, which rejects unsupported layouts and sizes and fills a
 * BMPFileInfo. The full read then moves strictly forward through the stream: rest of the info
 * header, colour table, gap, pixel rows. It compares the bytes needed with those remaining before
 * it allocates, and decodes one file row at a time into its place in the image. A null result
 * means that the file was refused or cut short, or that memory ran out.
 */
#include "NiBMPFileReader.h"

#include "NiBGRRows.h"
#include "NiByteStream.h"
#include "NiPalette.h"
#include "NiPixelData.h"
#include "NiTexelFormat.h"

#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr uint32_t BMP_FILE_HEADER_SIZE = 14;
constexpr uint32_t BMP_INFO_HEADER_SIZE = 40;
constexpr uint32_t BMP_MAX_DIMENSION = 65535;
constexpr uint32_t BMP_RGB = 0;
constexpr uint32_t BMP_BITFIELDS = 3; // masks after the header; the pixels are read as plain B, G, R(, A)

// Meaningful only after ParseBMPHeader has returned true. For palettised files uiColorsUsed then
// holds the real table size, with a stored 0 already replaced.
struct BMPFileInfo
{
    uint32_t uiWidth = 0;
    uint32_t uiHeight = 0;
    uint16_t usBits = 0;
    uint32_t uiColorsUsed = 0;
    uint32_t uiPixelOffset = 0;
    uint32_t uiHeaderSize = 0;
    bool bBottomUp = true;
    NiTexelFormat kFormat = NiTexelFormat::RGB24;
};

inline uint32_t BMPWord(const uint8_t* puc)
{
    // Builds the value from single bytes, lowest first, so neither the host's byte order nor
    // alignment matters: 28 00 00 00 in hex gives 40.
    return uint32_t(puc[0]) | uint32_t(puc[1]) << 8 | uint32_t(puc[2]) << 16 | uint32_t(puc[3]) << 24;
}

// Reads the file header and the info header; the stream is left at the end of the info header.
bool ParseBMPHeader(NiByteStream& kFile, BMPFileInfo& kInfo)
{
    uint8_t aucHeader[BMP_FILE_HEADER_SIZE + BMP_INFO_HEADER_SIZE];
    if (kFile.Read(aucHeader, 2) != 2 || aucHeader[0] != 'B' || aucHeader[1] != 'M')
        return false;
    if (kFile.Read(aucHeader + 2, sizeof(aucHeader) - 2) != sizeof(aucHeader) - 2)
        return false;
    kInfo.uiPixelOffset = BMPWord(aucHeader + 10);
    kInfo.uiHeaderSize = BMPWord(aucHeader + 14);
    // Only the 40-byte info header and its longer successors share this layout.
    if (kInfo.uiHeaderSize < BMP_INFO_HEADER_SIZE || kInfo.uiHeaderSize > 4096)
        return false;
    // Sizes are signed in the file. Held in 64 bits, even the lowest 32-bit height can be negated
    // without overflow and is then refused by the range check.
    const int64_t iWidth = int32_t(BMPWord(aucHeader + 18));
    const int64_t iHeight = int32_t(BMPWord(aucHeader + 22));
    kInfo.usBits = uint16_t(aucHeader[28] | aucHeader[29] << 8);
    const uint32_t uiCompression = BMPWord(aucHeader + 30);
    kInfo.uiColorsUsed = BMPWord(aucHeader + 46);

    switch (kInfo.usBits)
    {
    case 4:
    case 8:
        // 4-bit pixels are widened to one byte each by DecodeBMPRow, so both depths end up as
        // PAL8.
        kInfo.kFormat = NiTexelFormat::PAL8;
        break;
    case 24:
        kInfo.kFormat = NiTexelFormat::RGB24;
        break;
    case 32:
        kInfo.kFormat = NiTexelFormat::RGBA32;
        break;
    default:
        return false;
    }
    if (uiCompression != BMP_RGB && uiCompression != BMP_BITFIELDS)
        return false;

    // A negative height marks rows stored from the top down; a positive one means that the bottom
    // row comes first.
    kInfo.bBottomUp = iHeight >= 0;
    const int64_t iAbsHeight = iHeight < 0 ? -iHeight : iHeight;
    if (iWidth <= 0 || iAbsHeight == 0 || iWidth > BMP_MAX_DIMENSION || iAbsHeight > BMP_MAX_DIMENSION)
        return false;
    kInfo.uiWidth = uint32_t(iWidth);
    kInfo.uiHeight = uint32_t(iAbsHeight);

    if (kInfo.usBits <= 8)
    {
        // 16 colours for 4 bits and 256 for 8. A stored count of 0 means the full table, and the
        // upper limit keeps the table within the 256 entries ReadImage has room for.
        const uint32_t uiMaxColors = 1u << kInfo.usBits;
        if (kInfo.uiColorsUsed == 0)
            kInfo.uiColorsUsed = uiMaxColors;
        if (kInfo.uiColorsUsed > uiMaxColors)
            return false;
    }
    else if (kInfo.uiColorsUsed > 256)
    {
        return false;
    }

    // Two sides within the limit can still multiply to many gigabytes, so the decoded size has its
    // own cap.
    const uint64_t uiBytes = NiPixelData::ComputeLevelSize(kInfo.kFormat, kInfo.uiWidth, kInfo.uiHeight);
    return uiBytes != 0 && uiBytes <= NiBMPFileReader::MAX_IMAGE_BYTES;
}

bool SkipBMPBytes(NiByteStream& kFile, uint32_t uiCount)
{
    // Skips by reading, in pieces of up to 256 bytes: 600 bytes go as 256, 256 and 88. A short
    // read means the file ended early.
    uint8_t aucScratch[256];
    while (uiCount)
    {
        const uint32_t uiTake = uiCount < sizeof(aucScratch) ? uiCount : uint32_t(sizeof(aucScratch));
        if (kFile.Read(aucScratch, uiTake) != uiTake)
            return false;
        uiCount -= uiTake;
    }
    return true;
}

void DecodeBMPRow(const BMPFileInfo& kInfo, const uint8_t* pucSrc, uint8_t* pucDst)
{
    const uint32_t uiWidth = kInfo.uiWidth;
    switch (kInfo.usBits)
    {
    case 4:
        // Two pixels share a byte, the left one in the high half: 0x3A gives 3, then 10.
        for (uint32_t i = 0; i < uiWidth; i++)
            pucDst[i] = (i & 1) ? pucSrc[i >> 1] & 15 : pucSrc[i >> 1] >> 4;
        break;
    case 8:
        std::memcpy(pucDst, pucSrc, uiWidth);
        break;
    case 24:
        NiBGRRows::ToRGBRow(pucSrc, pucDst, uiWidth, 3);
        break;
    default: // 32
        NiBGRRows::ToRGBRow(pucSrc, pucDst, uiWidth, 4);
        break;
    }
}
} // namespace

NiBMPFileReader::~NiBMPFileReader() = default;

bool NiBMPFileReader::AcceptsExtension(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".bmp");
}

bool NiBMPFileReader::ReadFlatImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                          NiTexelFormat& kFormat)
{
    BMPFileInfo kInfo;
    if (!ParseBMPHeader(kFile, kInfo))
        return false;
    // The outputs are written only on success. The format is that of the decoded image, so a 4-bit
    // file reports PAL8.
    uiWidth = kInfo.uiWidth;
    uiHeight = kInfo.uiHeight;
    kFormat = kInfo.kFormat;
    return true;
}

NiRefPtr<NiPixelData> NiBMPFileReader::ReadImage(NiByteStream& kFile, NiPixelData* pkReuse)
{
    BMPFileInfo kInfo;
    if (!ParseBMPHeader(kFile, kInfo))
        return nullptr;
    // The colour table follows the info header, whatever its length.
    if (!SkipBMPBytes(kFile, kInfo.uiHeaderSize - BMP_INFO_HEADER_SIZE))
        return nullptr;
    // The colour table, the gap up to the pixel offset and every row must be able to be there before anything is
    // allocated for them.
    const uint64_t uiHere = uint64_t(BMP_FILE_HEADER_SIZE) + kInfo.uiHeaderSize + uint64_t(kInfo.uiColorsUsed) * 4;
    // A 32-bit file with a 40-byte header and pixels at offset 66 has 66 - 54 = 12 bytes to skip.
    // An offset at or before the current place gives 0, and the rows are read from where the
    // stream stands.
    const uint64_t uiGap = kInfo.uiPixelOffset > uiHere ? kInfo.uiPixelOffset - uiHere : 0;
    // File rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are
    // stored in 16.
    const uint32_t uiFileRowBytes = ((kInfo.usBits * kInfo.uiWidth + 31) / 32) * 4;
    if (uint64_t(kInfo.uiColorsUsed) * 4 + uiGap + uint64_t(uiFileRowBytes) * kInfo.uiHeight >
        kFile.GetRemainingBytes())
        return nullptr;

    NiRefPtr<NiPixelData> spData = ReuseOrCreatePixelData(pkReuse, kInfo.uiWidth, kInfo.uiHeight, kInfo.kFormat);
    if (!spData)
        return nullptr;

    if (kInfo.kFormat.IsPalettised())
    {
        uint8_t aucTable[256 * 4];
        if (kFile.Read(aucTable, kInfo.uiColorsUsed * 4) != kInfo.uiColorsUsed * 4)
            return nullptr;
        NiPalette::Entry akEntries[256] = {};
        // All 256 entries are filled, so a pixel value beyond the file's table shows opaque black.
        // File entries are blue, green, red and a fourth byte, which is ignored in favour of full
        // alpha.
        for (uint32_t i = 0; i < 256; i++)
        {
            akEntries[i].ucAlpha = 255;
            if (i < kInfo.uiColorsUsed)
            {
                akEntries[i].ucRed = aucTable[i * 4 + 2];
                akEntries[i].ucGreen = aucTable[i * 4 + 1];
                akEntries[i].ucBlue = aucTable[i * 4];
            }
        }
        NiRefPtr<NiPalette> spPalette = new NiPalette(false, 256, akEntries);
        // An 8-bit pixel can name any of 256 entries, so a palette that came out with another
        // count is not attached.
        if (spPalette->GetEntryCount() != 256)
            return nullptr;
        spData->AttachPalette(spPalette);
    }
    else if (!SkipBMPBytes(kFile, kInfo.uiColorsUsed * 4))
    {
        return nullptr;
    }

    // The pixels start at the offset the file header gives, when that lies further on.
    if (uiGap != 0 && !SkipBMPBytes(kFile, uint32_t(uiGap)))
        return nullptr;

    // Rows in the pixel data have no padding, so their size differs from uiFileRowBytes. The
    // separate row buffer takes up the padding and keeps source and destination apart for
    // ToRGBRow.
    const uint32_t uiDstRowBytes = kInfo.uiWidth * spData->GetPixelStride();
    std::unique_ptr<uint8_t[]> pucRow(new (std::nothrow) uint8_t[uiFileRowBytes]);
    if (!pucRow)
        return nullptr;
    uint8_t* pucLevel = spData->LevelPixels(0, 0);
    for (uint32_t r = 0; r < kInfo.uiHeight; r++)
    {
        if (kFile.Read(pucRow.get(), uiFileRowBytes) != uiFileRowBytes)
            return nullptr;
        // In a bottom-up file of 4 rows, the first row read goes to row 3 and the last to row 0.
        const uint32_t uiDstRow = kInfo.bBottomUp ? kInfo.uiHeight - 1 - r : r;
        DecodeBMPRow(kInfo, pucRow.get(), pucLevel + size_t(uiDstRow) * uiDstRowBytes);
    }
    return spData;
}
