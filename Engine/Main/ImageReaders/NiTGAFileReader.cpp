/*
 * Decodes TGA images, colour-mapped or true-colour, raw or run-length, into one top-down level. A
 * shared header parse validates the file, picks the output format and leaves the stream just past
 * the image id. The full read then loads the colour map straight from the stream, checks the
 * remaining size and creates the pixel object, with a palette where the format needs one. Only
 * then does a buffered source take over the stream, because it reads ahead. Each row is fetched
 * into a temporary buffer, unpacked if need be, and converted into its place in the level.
 */
#include "NiTGAFileReader.h"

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
// Everything known about the file being read; lives on the reading thread's stack.
struct TGAFileInfo
{
    uint8_t ucIdLength = 0;
    uint8_t ucColorMapType = 0;
    uint8_t ucImageType = 0;
    uint16_t usColorMapFirst = 0;
    uint16_t usColorMapLength = 0;
    uint8_t ucColorMapEntrySize = 0;
    uint16_t usWidth = 0;
    uint16_t usHeight = 0;
    uint8_t ucDepth = 0;
    uint8_t ucDescriptor = 0;

    // From here on the values are derived by ParseTGAHeader from the raw header fields above.
    bool bColorMapped = false;
    bool bRunLength = false;
    bool bBottomUp = true;
    // True only for 32-bit map entries or 32-bit pixels; the top bit of 16-bit values does not
    // count as alpha.
    bool bHasAlpha = false;
    uint32_t uiFileBytesPerPixel = 0; // 0 for 4-bit indices
    NiTexelFormat kFormat = NiTexelFormat::RGB24;
};

// Buffered reader over the stream: raw rows and run-length packets both come through here.
class TGAByteSource
{
public:
    explicit TGAByteSource(NiByteStream& kFile) : m_kFile(kFile) {}

    // Must succeed before the first Get, which copies into and out of this buffer without testing
    // it.
    bool Init()
    {
        return (m_pucBuffer = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[BUFFER_SIZE])) != nullptr;
    }

    // Delivers exactly uiCount bytes or fails. A request may span refills: with 10 bytes buffered,
    // one for 30 takes 10, refills and takes 20. The stream is usually left beyond the bytes
    // handed out, so nothing else may read from it once a source is in use.
    bool Get(uint8_t* pucDest, uint32_t uiCount)
    {
        while (uiCount)
        {
            if (m_uiPos == m_uiFill)
            {
                m_uiPos = 0;
                // A short read is accepted; only a read of 0 bytes counts as the end of the data.
                m_uiFill = m_kFile.Read(m_pucBuffer.get(), BUFFER_SIZE);
                if (m_uiFill == 0)
                    return false;
            }
            uint32_t uiTake = m_uiFill - m_uiPos < uiCount ? m_uiFill - m_uiPos : uiCount;
            std::memcpy(pucDest, m_pucBuffer.get() + m_uiPos, uiTake);
            m_uiPos += uiTake;
            pucDest += uiTake;
            uiCount -= uiTake;
        }
        return true;
    }

private:
    static constexpr uint32_t BUFFER_SIZE = 65536;
    NiByteStream& m_kFile;
    std::unique_ptr<uint8_t[]> m_pucBuffer;
    uint32_t m_uiPos = 0;
    uint32_t m_uiFill = 0;
};

// Run-length state; packets carry over from one row to the next.
struct TGARunState
{
    // Pixels of the current packet not yet delivered; 0 means that the next byte is a packet
    // header.
    uint32_t uiLeft = 0;
    bool bRepeat = false;
    // The pixel of a repeat packet, kept for later rows. Four bytes cover the widest file pixel.
    uint8_t aucPixel[4] = {};
};

// Fills one row with unpacked file pixels, still in file byte order, taking as many packets as it
// needs. uiBytesPerPixel must be 1 to 4, which the header parse ensures by refusing run-length
// images with 4-bit indices.
bool ReadTGARunLengthRow(TGAByteSource& kSource, TGARunState& kState, uint8_t* pucRow, uint32_t uiPixels,
                         uint32_t uiBytesPerPixel)
{
    while (uiPixels)
    {
        if (kState.uiLeft == 0)
        {
            uint8_t ucHeader;
            if (!kSource.Get(&ucHeader, 1))
                return false;
            kState.bRepeat = ucHeader >= 128;
            // Headers 0 to 127 announce 1 to 128 literal pixels, and 128 to 255 announce 1 to 128
            // repeats: 130 means one pixel repeated 3 times.
            kState.uiLeft = kState.bRepeat ? ucHeader - 127u : ucHeader + 1u;
            if (kState.bRepeat && !kSource.Get(kState.aucPixel, uiBytesPerPixel))
                return false;
        }
        // A packet may cross the row's end: with a width of 4, a packet of 6 gives 4 pixels now
        // and leaves 2 in kState for the next row.
        uint32_t uiTake = kState.uiLeft < uiPixels ? kState.uiLeft : uiPixels;
        if (kState.bRepeat)
        {
            for (uint32_t i = 0; i < uiTake; i++, pucRow += uiBytesPerPixel)
                std::memcpy(pucRow, kState.aucPixel, uiBytesPerPixel);
        }
        else
        {
            if (!kSource.Get(pucRow, uiTake * uiBytesPerPixel))
                return false;
            pucRow += uiTake * uiBytesPerPixel;
        }
        kState.uiLeft -= uiTake;
        uiPixels -= uiTake;
    }
    return true;
}

// A 5-5-5 pixel: red in bits 10-14, green 5-9, blue 0-4, each moved to the top 5 bits of a byte; bit 15 ignored.
inline void ExpandTGA555(uint32_t uiValue, uint8_t* pucRGB)
{
    // The low three bits stay 0, so the largest component, 31, becomes 248.
    pucRGB[0] = uint8_t(((uiValue >> 10) & 0x1F) << 3);
    pucRGB[1] = uint8_t(((uiValue >> 5) & 0x1F) << 3);
    pucRGB[2] = uint8_t((uiValue & 0x1F) << 3);
}

// Reads the header, skips the image id and derives the rest of kInfo. On success the stream stands
// at the colour map, or at the pixels if there is none, and the combination of type, depth and map
// is one that ReadImage can decode.
bool ParseTGAHeader(NiByteStream& kFile, TGAFileInfo& kInfo)
{
    uint8_t aucHeader[18];
    if (kFile.Read(aucHeader, sizeof(aucHeader)) != sizeof(aucHeader))
        return false;
    kInfo.ucIdLength = aucHeader[0];
    kInfo.ucColorMapType = aucHeader[1];
    kInfo.ucImageType = aucHeader[2];
    kInfo.usColorMapFirst = uint16_t(aucHeader[3] | aucHeader[4] << 8);
    kInfo.usColorMapLength = uint16_t(aucHeader[5] | aucHeader[6] << 8);
    kInfo.ucColorMapEntrySize = aucHeader[7];
    kInfo.usWidth = uint16_t(aucHeader[12] | aucHeader[13] << 8);
    kInfo.usHeight = uint16_t(aucHeader[14] | aucHeader[15] << 8);
    kInfo.ucDepth = aucHeader[16];
    kInfo.ucDescriptor = aucHeader[17];
    if (kInfo.ucIdLength)
    {
        uint8_t aucId[255];
        // The id is read only to move past it; its length is a single byte, so 255 bytes always
        // hold it.
        if (kFile.Read(aucId, kInfo.ucIdLength) != kInfo.ucIdLength)
            return false;
    }

    // Bit 0x20 of the descriptor marks rows stored from the top; without it the first file row is
    // the bottom one.
    kInfo.bBottomUp = (kInfo.ucDescriptor & 0x20) == 0;
    switch (kInfo.ucImageType)
    {
    case 1:
    case 9:
        kInfo.bColorMapped = true;
        break;
    case 2:
    case 3:
    case 10:
    case 11:
        kInfo.bColorMapped = false;
        break;
    default:
        return false;
    }
    // The switch let only 1, 2, 3, 9, 10 and 11 through, so 9 and above are exactly the run-length
    // types.
    kInfo.bRunLength = kInfo.ucImageType >= 9;
    if (kInfo.usWidth == 0 || kInfo.usHeight == 0)
        return false;

    // A colour map, when present, must have an entry size we can expand and stay below index 16383.
    if (kInfo.ucColorMapType != 0)
    {
        const uint8_t ucEntry = kInfo.ucColorMapEntrySize;
        // Applies to true-colour images with a map as well, since ReadImage has to read that map
        // to get past it.
        if (ucEntry != 8 && ucEntry != 15 && ucEntry != 16 && ucEntry != 24 && ucEntry != 32)
            return false;
        if (uint32_t(kInfo.usColorMapFirst) + kInfo.usColorMapLength >= 0x3FFF)
            return false;
    }

    // For colour-mapped images the map entries decide about alpha, as ucDepth is then just the
    // width of an index.
    kInfo.bHasAlpha = (kInfo.bColorMapped ? kInfo.ucColorMapEntrySize : kInfo.ucDepth) == 32;
    if (kInfo.bColorMapped)
    {
        // Indices without a map to look them up in cannot be decoded.
        if (kInfo.ucColorMapType == 0 || kInfo.usColorMapLength == 0)
            return false;
        switch (kInfo.ucDepth)
        {
        case 4:
            // Two indices a byte and whole bytes per row: odd widths and run-length packing do not fit.
            if ((kInfo.usWidth & 1) || kInfo.bRunLength)
                return false;
            kInfo.uiFileBytesPerPixel = 0;
            kInfo.kFormat = kInfo.bHasAlpha ? NiTexelFormat::PALA4 : NiTexelFormat::PAL4;
            break;
        case 8:
            kInfo.uiFileBytesPerPixel = 1;
            kInfo.kFormat = kInfo.bHasAlpha ? NiTexelFormat::PALA8 : NiTexelFormat::PAL8;
            break;
        case 15:
        case 16:
            // 16-bit indices do not fit a palettised format: they are looked up into true colour.
            kInfo.uiFileBytesPerPixel = 2;
            kInfo.kFormat = kInfo.bHasAlpha ? NiTexelFormat::RGBA32 : NiTexelFormat::RGB24;
            break;
        default:
            return false;
        }
    }
    else
    {
        // The depth alone selects the decoding here, not the image type: 8-bit pixels are taken as
        // grey under types 2 and 3 alike.
        switch (kInfo.ucDepth)
        {
        case 8:
            kInfo.uiFileBytesPerPixel = 1;
            break;
        case 15:
        case 16:
            kInfo.uiFileBytesPerPixel = 2;
            break;
        case 24:
            kInfo.uiFileBytesPerPixel = 3;
            break;
        case 32:
            kInfo.uiFileBytesPerPixel = 4;
            break;
        default:
            return false;
        }
        kInfo.kFormat = kInfo.bHasAlpha ? NiTexelFormat::RGBA32 : NiTexelFormat::RGB24;
    }

    // The size is that of the decoded level, so a small run-length file is refused too if it would
    // unpack beyond the limit.
    const uint64_t uiBytes = NiPixelData::ComputeLevelSize(kInfo.kFormat, kInfo.usWidth, kInfo.usHeight);
    return uiBytes != 0 && uiBytes <= NiTGAFileReader::MAX_IMAGE_BYTES;
}

// Reads the colour map into R, G, B, A entries.
bool ReadTGAColorMap(NiByteStream& kFile, const TGAFileInfo& kInfo, NiPalette::Entry* pkEntries)
{
    // Rounds up to whole bytes: 15 bits take (15 + 7) / 8 = 2 bytes, 24 bits take 3.
    const uint32_t uiEntryBytes = (kInfo.ucColorMapEntrySize + 7u) / 8u;
    const uint32_t uiBytes = uiEntryBytes * kInfo.usColorMapLength;
    std::unique_ptr<uint8_t[]> pucRaw(new (std::nothrow) uint8_t[uiBytes]);
    if (!pucRaw || kFile.Read(pucRaw.get(), uiBytes) != uiBytes)
        return false;
    for (uint32_t i = 0; i < kInfo.usColorMapLength; i++)
    {
        const uint8_t* puc = pucRaw.get() + i * uiEntryBytes;
        NiPalette::Entry& kEntry = pkEntries[i];
        // Opaque unless a 32-bit entry replaces it below.
        kEntry.ucAlpha = 255;
        switch (kInfo.ucColorMapEntrySize)
        {
        case 8:
            kEntry.ucRed = kEntry.ucGreen = kEntry.ucBlue = puc[0];
            break;
        case 15:
        case 16:
            // Writes three bytes starting at ucRed, so it depends on red, green and blue lying
            // next to each other in that order in NiPalette::Entry.
            ExpandTGA555(uint32_t(puc[0] | puc[1] << 8), &kEntry.ucRed);
            break;
        case 24:
            kEntry.ucRed = puc[2];
            kEntry.ucGreen = puc[1];
            kEntry.ucBlue = puc[0];
            break;
        default: // 32
            kEntry.ucRed = puc[2];
            kEntry.ucGreen = puc[1];
            kEntry.ucBlue = puc[0];
            kEntry.ucAlpha = puc[3];
            break;
        }
    }
    return true;
}

// Converts one row of file pixels into a destination row; false when an index lies outside the colour map.
bool DecodeTGARow(const TGAFileInfo& kInfo, const NiPalette::Entry* pkMap, const uint8_t* pucSrc, uint8_t* pucDst)
{
    const uint32_t uiWidth = kInfo.usWidth;
    const uint32_t uiFirst = kInfo.usColorMapFirst;
    const uint32_t uiLength = kInfo.usColorMapLength;
    if (kInfo.bColorMapped)
    {
        if (kInfo.ucDepth == 4)
        {
            for (uint32_t i = 0; i < uiWidth / 2; i++)
            {
                // Map entry 0 stands for file index usColorMapFirst, so that is subtracted. The
                // arithmetic is unsigned: an index below it wraps to a huge number and fails the
                // length test. With a first index of 2, the byte 0x53 becomes entries 3 and 1,
                // stored as 0x31.
                const uint32_t uiHigh = (pucSrc[i] >> 4) - uiFirst;
                const uint32_t uiLow = (pucSrc[i] & 15u) - uiFirst;
                if (uiHigh >= uiLength || uiLow >= uiLength || uiHigh > 15 || uiLow > 15)
                    return false;
                pucDst[i] = uint8_t(uiHigh << 4 | uiLow);
            }
            return true;
        }
        if (kInfo.ucDepth == 8)
        {
            for (uint32_t i = 0; i < uiWidth; i++)
            {
                // Rebased like the 4-bit indices, again relying on the wrap to catch indices below
                // the first one.
                const uint32_t uiIndex = pucSrc[i] - uiFirst;
                if (uiIndex >= uiLength || uiIndex > 255)
                    return false;
                pucDst[i] = uint8_t(uiIndex);
            }
            return true;
        }
        // 16-bit indices are replaced by their colours. The copy takes the first 3 or 4 bytes of
        // an entry, so it needs the entry laid out as red, green, blue, alpha.
        const uint32_t uiStride = kInfo.bHasAlpha ? 4 : 3;
        for (uint32_t i = 0; i < uiWidth; i++, pucDst += uiStride)
        {
            const uint32_t uiIndex = uint32_t(pucSrc[i * 2] | pucSrc[i * 2 + 1] << 8) - uiFirst;
            if (uiIndex >= uiLength)
                return false;
            std::memcpy(pucDst, &pkMap[uiIndex], uiStride);
        }
        return true;
    }

    // True colour: 1- and 2-byte pixels widen to the 3 bytes of RGB24, while 3- and 4-byte pixels
    // keep their size and are reordered from blue-first to red-first.
    switch (kInfo.uiFileBytesPerPixel)
    {
    case 1:
        for (uint32_t i = 0; i < uiWidth; i++, pucDst += 3)
            pucDst[0] = pucDst[1] = pucDst[2] = pucSrc[i];
        break;
    case 2:
        for (uint32_t i = 0; i < uiWidth; i++, pucDst += 3)
            ExpandTGA555(uint32_t(pucSrc[i * 2] | pucSrc[i * 2 + 1] << 8), pucDst);
        break;
    case 3:
        NiBGRRows::ToRGBRow(pucSrc, pucDst, uiWidth, 3);
        break;
    default: // 4
        NiBGRRows::ToRGBRow(pucSrc, pucDst, uiWidth, 4);
        break;
    }
    return true;
}
} // namespace

NiTGAFileReader::~NiTGAFileReader() = default;

bool NiTGAFileReader::AcceptsExtension(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".tga") || ExtensionIs(pcExtension, ".targa");
}

// Uses the same parse as ReadImage, so the size and format reported are those a full read would
// decode to. The colour map and the pixels are not touched.
bool NiTGAFileReader::ReadFlatImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                          NiTexelFormat& kFormat)
{
    TGAFileInfo kInfo;
    if (!ParseTGAHeader(kFile, kInfo))
        return false;
    uiWidth = kInfo.usWidth;
    uiHeight = kInfo.usHeight;
    kFormat = kInfo.kFormat;
    return true;
}

NiRefPtr<NiPixelData> NiTGAFileReader::ReadImage(NiByteStream& kFile, NiPixelData* pkReuse)
{
    TGAFileInfo kInfo;
    if (!ParseTGAHeader(kFile, kInfo))
        return nullptr;

    // The colour map follows the image id; a true-colour image may carry one too, which is read and dropped.
    std::unique_ptr<NiPalette::Entry[]> pkMap;
    // Without a map pkMap stays null. DecodeTGARow uses it only for 16-bit indices, and for those
    // the header parse has already insisted on a map.
    if (kInfo.ucColorMapType != 0 && kInfo.usColorMapLength != 0)
    {
        pkMap.reset(new (std::nothrow) NiPalette::Entry[kInfo.usColorMapLength]());
        if (!pkMap || !ReadTGAColorMap(kFile, kInfo, pkMap.get()))
            return nullptr;
    }

    const uint32_t uiWidth = kInfo.usWidth;
    const uint32_t uiHeight = kInfo.usHeight;
    const uint32_t uiFileRowBytes = kInfo.ucDepth == 4 ? uiWidth / 2 : uiWidth * kInfo.uiFileBytesPerPixel;
    // The pixel data must be able to be there before anything is allocated for it: raw rows exactly, run-length
    // data at its best packing (a repeat packet of one header byte and one pixel stands for 128 pixels).
    const uint64_t uiPixels = uint64_t(uiWidth) * uiHeight;
    // A 256 x 256 image of 3-byte pixels needs at least 65536 / 128 = 512 packets of 4 bytes, so
    // 2048 bytes. This has to be compared before TGAByteSource starts, because its read-ahead uses
    // up the stream.
    const uint64_t uiFileBytes = kInfo.bRunLength ? (uiPixels + 127) / 128 * (1 + kInfo.uiFileBytesPerPixel)
                                                  : uint64_t(uiFileRowBytes) * uiHeight;
    if (uiFileBytes > kFile.GetRemainingBytes())
        return nullptr;

    NiRefPtr<NiPixelData> spData = ReuseOrCreatePixelData(pkReuse, uiWidth, uiHeight, kInfo.kFormat);
    if (!spData)
        return nullptr;
    // 16-bit indices end up as true colour and get no palette.
    if (kInfo.bColorMapped && kInfo.kFormat.IsPalettised())
    {
        NiRefPtr<NiPalette> spPalette = new NiPalette(kInfo.bHasAlpha, kInfo.usColorMapLength, pkMap.get());
        // The rows are checked against the map length only, so the palette has to hold exactly
        // that many entries.
        if (spPalette->GetEntryCount() != kInfo.usColorMapLength)
            return nullptr;
        spData->AttachPalette(spPalette);
    }

    // 4-bit formats pack two pixels into a byte, so the row size cannot come from the pixel
    // stride.
    const uint32_t uiDstRowBytes = kInfo.ucDepth == 4 ? uiWidth / 2 : uiWidth * spData->GetPixelStride();
    std::unique_ptr<uint8_t[]> pucRow(new (std::nothrow) uint8_t[uiFileRowBytes]);
    TGAByteSource kSource(kFile);
    if (!pucRow || !kSource.Init())
        return nullptr;

    // Declared outside the row loop so that a packet crossing a row's end carries on in the next
    // row.
    TGARunState kRun;
    uint8_t* pucLevel = spData->LevelPixels(0, 0);
    for (uint32_t r = 0; r < uiHeight; r++)
    {
        const bool bRead = kInfo.bRunLength
                               ? ReadTGARunLengthRow(kSource, kRun, pucRow.get(), uiWidth, kInfo.uiFileBytesPerPixel)
                               : kSource.Get(pucRow.get(), uiFileRowBytes);
        if (!bRead)
            return nullptr;
        // Bottom-up files fill the level from its last row: with a height of 4, file row 0 goes to
        // level row 3.
        uint8_t* pucDst = pucLevel + size_t(kInfo.bBottomUp ? uiHeight - 1 - r : r) * uiDstRowBytes;
        // One index outside the map fails the whole image.
        if (!DecodeTGARow(kInfo, pkMap.get(), pucRow.get(), pucDst))
            return nullptr;
    }
    return spData;
}
