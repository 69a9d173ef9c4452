/*
 * Turns an SGI image file into top-down interleaved pixels. Both entry points start with the same
 * 512-byte header parse, which settles the output format and refuses bad or oversized images. The
 * full read then checks that the stream can hold the pixel data, obtains the pixel object and
 * hands it to a verbatim or a run-length path. The file keeps each channel as a separate plane, so
 * both paths write one channel at a time, stepping by the pixel stride. Grey images get their
 * green and blue bytes in a last pass. The steps consume the stream in order, without seeking.
 */
#include "NiSGIFileReader.h"

#include "NiByteStream.h"
#include "NiPixelData.h"
#include "NiTexelFormat.h"

#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr uint16_t SGI_MAGIC = 474;
// Also the base of the run-length offsets: the tables start right after it, and row offsets count
// from the start of the header.
constexpr uint32_t SGI_HEADER_SIZE = 512;

// Filled by ParseSGIHeader and read-only afterwards; the row readers rely on its checked ranges
// and do not test them again.
struct SGIFileInfo
{
    uint16_t usWidth = 0;
    uint16_t usHeight = 0;
    uint16_t usChannels = 0;
    uint8_t ucBytesPerChannel = 1;
    bool bRunLength = false;
    NiTexelFormat kFormat = NiTexelFormat::RGB24;
};

// Big-endian 32-bit value. The bytes are widened before the shift because a plain uint8_t would be
// promoted to int, where a first byte of 128 or more would reach the sign bit.
inline uint32_t SGIWord(const uint8_t* puc)
{
    return uint32_t(puc[0]) << 24 | uint32_t(puc[1]) << 16 | uint32_t(puc[2]) << 8 | uint32_t(puc[3]);
}

// Consumes exactly the 512 header bytes, so on success the stream stands at the offset tables or
// at the first verbatim row. On failure kInfo may be partly filled and must not be used.
bool ParseSGIHeader(NiByteStream& kFile, SGIFileInfo& kInfo)
{
    uint8_t aucHeader[SGI_HEADER_SIZE];
    if (kFile.Read(aucHeader, sizeof(aucHeader)) != sizeof(aucHeader))
        return false;
    // Big-endian: bytes 1 and 218 give 256 + 218 = 474.
    if ((aucHeader[0] << 8 | aucHeader[1]) != SGI_MAGIC)
        return false;
    const uint8_t ucStorage = aucHeader[2];
    kInfo.ucBytesPerChannel = aucHeader[3];
    kInfo.usWidth = uint16_t(aucHeader[6] << 8 | aucHeader[7]);
    kInfo.usHeight = uint16_t(aucHeader[8] << 8 | aucHeader[9]);
    kInfo.usChannels = uint16_t(aucHeader[10] << 8 | aucHeader[11]);
    // These limits protect the later code: the channel number becomes a byte position inside a
    // pixel, and the channel width is the step through the row data.
    if (ucStorage > 1 || kInfo.usChannels == 0 || kInfo.usChannels > 4 ||
        (kInfo.ucBytesPerChannel != 1 && kInfo.ucBytesPerChannel != 2) || kInfo.usWidth == 0 || kInfo.usHeight == 0)
        return false;
    kInfo.bRunLength = ucStorage == 1;
    kInfo.kFormat = (kInfo.usChannels == 2 || kInfo.usChannels == 4) ? NiTexelFormat::RGBA32 : NiTexelFormat::RGB24;
    // A size of 0 counts as a refusal, like one above the limit.
    const uint64_t uiBytes = NiPixelData::ComputeLevelSize(kInfo.kFormat, kInfo.usWidth, kInfo.usHeight);
    return uiBytes != 0 && uiBytes <= NiSGIFileReader::MAX_IMAGE_BYTES;
}

// Destination byte of each channel inside an output pixel: grey goes to red (copied later), grey's alpha to alpha.
inline uint32_t SGIChannelSlot(uint32_t uiChannels, uint32_t uiChannel)
{
    // With two channels, 0 stays 0 and 1 becomes 3, leaving bytes 1 and 2 for the grey pass in
    // ReadImage.
    return (uiChannels == 2 && uiChannel == 1) ? 3 : uiChannel;
}

// Decodes one run-length row into every stride-th byte of pucDst; the row must give exactly uiWidth values.
bool DecodeSGIRunLengthRow(const uint8_t* pucData, uint32_t uiLength, uint32_t uiBytes, uint32_t uiWidth,
                           uint8_t* pucDst, uint32_t uiStride)
{
    const uint8_t* pucEnd = pucData + uiLength;
    uint32_t uiDone = 0;
    // Runs while a whole count value is left, so a row may end at a zero count or simply at the
    // end of its data. For a width of 5, the bytes 0x83 a b c 0x02 v 0x00 give three literal
    // values, then v twice.
    while (pucEnd - pucData >= ptrdiff_t(uiBytes))
    {
        // The count is the low byte of a value as wide as the channel.
        const uint8_t ucCount = pucData[uiBytes - 1];
        pucData += uiBytes;
        const uint32_t uiCount = ucCount & 0x7Fu;
        if (uiCount == 0)
            break;
        // Tested before any value of the packet is written, so a bad count cannot push pucDst past
        // the row.
        if (uiDone + uiCount > uiWidth)
            return false;
        if (ucCount & 0x80)
        {
            // High bit set: uiCount literal values follow. Each is uiBytes wide, and its first
            // byte, the high one, is kept.
            if (pucEnd - pucData < ptrdiff_t(uiCount * uiBytes))
                return false;
            for (uint32_t i = 0; i < uiCount; i++, pucData += uiBytes, pucDst += uiStride)
                *pucDst = *pucData;
        }
        else
        {
            // High bit clear: a single value follows and is repeated uiCount times.
            if (pucEnd - pucData < ptrdiff_t(uiBytes))
                return false;
            const uint8_t ucValue = *pucData;
            pucData += uiBytes;
            for (uint32_t i = 0; i < uiCount; i++, pucDst += uiStride)
                *pucDst = ucValue;
        }
        uiDone += uiCount;
    }
    // A row that stops short is refused too, since it would leave pixels unwritten.
    return uiDone == uiWidth;
}

// Reads uiSize bytes into a block that grows only as the data arrives, so a file that claims more run-length
// data than it holds costs no more memory than it has bytes.
std::unique_ptr<uint8_t[]> ReadSGIData(NiByteStream& kFile, uint32_t uiSize)
{
    // Starts at 1 MiB at most. The extra byte in the allocations keeps the block non-empty when
    // uiSize is 0.
    uint32_t uiCapacity = uiSize < (1u << 20) ? uiSize : (1u << 20);
    std::unique_ptr<uint8_t[]> pucData(new (std::nothrow) uint8_t[size_t(uiCapacity) + 1]);
    uint32_t uiDone = 0;
    while (pucData)
    {
        const uint32_t uiTake = uiCapacity - uiDone;
        if (kFile.Read(pucData.get() + uiDone, uiTake) != uiTake)
            return nullptr;
        uiDone = uiCapacity;
        if (uiDone == uiSize)
            return pucData;
        // Doubles until the rest fits: a uiSize of 3 MiB goes through blocks of 1, 2 and 3 MiB.
        // Comparing the remainder avoids computing a doubled size beyond uiSize.
        uiCapacity = uiSize - uiDone < uiDone ? uiSize : uiDone * 2;
        std::unique_ptr<uint8_t[]> pucGrown(new (std::nothrow) uint8_t[size_t(uiCapacity) + 1]);
        if (pucGrown)
            std::memcpy(pucGrown.get(), pucData.get(), uiDone);
        // A failed allocation makes pucData null here, which ends the loop and returns null.
        pucData = std::move(pucGrown);
    }
    return nullptr;
}

// Loads both tables, checks each row's extent against them, reads the data as one block and then
// decodes row by row. The block is needed because rows may be stored in any order or share data,
// while the stream is read forwards.
bool ReadSGIRunLength(NiByteStream& kFile, const SGIFileInfo& kInfo, NiPixelData& kData)
{
    const uint32_t uiRows = uint32_t(kInfo.usHeight) * kInfo.usChannels;
    std::unique_ptr<uint8_t[]> pucTables(new (std::nothrow) uint8_t[size_t(uiRows) * 8]);
    if (!pucTables || kFile.Read(pucTables.get(), uiRows * 8) != uiRows * 8)
        return false;

    // Rows are addressed by file offset from the end of the tables; the data read is what the furthest row needs,
    // which for any real writer is at most the raw image plus one count per 127 values and per row.
    const uint64_t uiTableEnd = SGI_HEADER_SIZE + uint64_t(uiRows) * 8;
    const uint64_t uiRawBytes = uint64_t(kInfo.usWidth) * kInfo.ucBytesPerChannel * uiRows;
    // Somewhat generous: 256 x 256 with 3 one-byte channels has 768 rows and 196608 raw bytes, so
    // the limit is 196608 + 3072 + 6144 + 65536 = 271360. It also keeps uiDataSize within 32 bits
    // for the cast below.
    const uint64_t uiLimit = uiRawBytes + uiRawBytes / 64 + uint64_t(uiRows) * 8 + 65536;
    uint64_t uiDataSize = 0;
    for (uint32_t r = 0; r < uiRows; r++)
    {
        const uint64_t uiStart = SGIWord(pucTables.get() + r * 4);
        // The table of starts comes first, followed by the table of lengths, with uiRows entries
        // of 4 bytes in each.
        const uint64_t uiLength = SGIWord(pucTables.get() + (uiRows + r) * 4);
        if (uiStart < uiTableEnd || uiStart - uiTableEnd + uiLength > uiLimit)
            return false;
        if (uiStart - uiTableEnd + uiLength > uiDataSize)
            uiDataSize = uiStart - uiTableEnd + uiLength;
    }
    std::unique_ptr<uint8_t[]> pucData = ReadSGIData(kFile, uint32_t(uiDataSize));
    if (!pucData)
        return false;

    const uint32_t uiStride = kData.GetPixelStride();
    const uint32_t uiRowBytes = uint32_t(kInfo.usWidth) * uiStride;
    uint8_t* pucLevel = kData.LevelPixels(0, 0);
    for (uint32_t c = 0; c < kInfo.usChannels; c++)
        for (uint32_t r = 0; r < kInfo.usHeight; r++)
        {
            // Table entries run through the rows of channel 0, then those of channel 1, and so on.
            const uint32_t uiIndex = c * kInfo.usHeight + r;
            // Cannot go below zero, and the row's end lies inside pucData: the loop above checked
            // both.
            const uint64_t uiStart = SGIWord(pucTables.get() + uiIndex * 4) - uiTableEnd;
            const uint32_t uiLength = SGIWord(pucTables.get() + (uiRows + uiIndex) * 4);
            uint8_t* pucDst =
                pucLevel + size_t(kInfo.usHeight - 1 - r) * uiRowBytes + SGIChannelSlot(kInfo.usChannels, c);
            if (!DecodeSGIRunLengthRow(pucData.get() + uiStart, uiLength, kInfo.ucBytesPerChannel, kInfo.usWidth,
                                       pucDst, uiStride))
                return false;
        }
    return true;
}

// Verbatim planes are stored in the order of these loops, so one row buffer is enough and the
// stream is read straight through.
bool ReadSGIVerbatim(NiByteStream& kFile, const SGIFileInfo& kInfo, NiPixelData& kData)
{
    const uint32_t uiFileRowBytes = uint32_t(kInfo.usWidth) * kInfo.ucBytesPerChannel;
    std::unique_ptr<uint8_t[]> pucRow(new (std::nothrow) uint8_t[uiFileRowBytes]);
    if (!pucRow)
        return false;
    const uint32_t uiStride = kData.GetPixelStride();
    const uint32_t uiRowBytes = uint32_t(kInfo.usWidth) * uiStride;
    uint8_t* pucLevel = kData.LevelPixels(0, 0);
    for (uint32_t c = 0; c < kInfo.usChannels; c++)
        for (uint32_t r = 0; r < kInfo.usHeight; r++)
        {
            if (kFile.Read(pucRow.get(), uiFileRowBytes) != uiFileRowBytes)
                return false;
            // File row 0 is the bottom one: with a height of 4 it lands in level row 3.
            uint8_t* pucDst =
                pucLevel + size_t(kInfo.usHeight - 1 - r) * uiRowBytes + SGIChannelSlot(kInfo.usChannels, c);
            const uint8_t* pucSrc = pucRow.get();
            for (uint32_t x = 0; x < kInfo.usWidth; x++, pucSrc += kInfo.ucBytesPerChannel, pucDst += uiStride)
                *pucDst = *pucSrc;
        }
    return true;
}
} // namespace

NiSGIFileReader::~NiSGIFileReader() = default;

bool NiSGIFileReader::AcceptsExtension(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".sgi") || ExtensionIs(pcExtension, ".rgb") || ExtensionIs(pcExtension, ".rgba") ||
           ExtensionIs(pcExtension, ".int") || ExtensionIs(pcExtension, ".inta");
}

bool NiSGIFileReader::ReadFlatImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                          NiTexelFormat& kFormat)
{
    SGIFileInfo kInfo;
    if (!ParseSGIHeader(kFile, kInfo))
        return false;
    uiWidth = kInfo.usWidth;
    uiHeight = kInfo.usHeight;
    kFormat = kInfo.kFormat;
    return true;
}

NiRefPtr<NiPixelData> NiSGIFileReader::ReadImage(NiByteStream& kFile, NiPixelData* pkReuse)
{
    SGIFileInfo kInfo;
    if (!ParseSGIHeader(kFile, kInfo))
        return nullptr;
    // The pixel data must be able to be there before anything is allocated for it: verbatim rows exactly;
    // run-length data at least as its offset tables and one row of repeat packets (127 values each), which rows
    // may share.
    const uint64_t uiRows = uint64_t(kInfo.usHeight) * kInfo.usChannels;
    // A run-length row 200 wide needs (200 + 126) / 127 = 2 packets of two values, so 4 bytes at
    // one byte a channel, on top of 8 table bytes for each row.
    const uint64_t uiFileBytes = kInfo.bRunLength
                                     ? uiRows * 8 + (kInfo.usWidth + 126u) / 127u * 2u * kInfo.ucBytesPerChannel
                                     : uiRows * kInfo.usWidth * kInfo.ucBytesPerChannel;
    if (uiFileBytes > kFile.GetRemainingBytes())
        return nullptr;

    NiRefPtr<NiPixelData> spData = ReuseOrCreatePixelData(pkReuse, kInfo.usWidth, kInfo.usHeight, kInfo.kFormat);
    if (!spData)
        return nullptr;

    // Either path may fail halfway; the partly written image is then not returned.
    if (!(kInfo.bRunLength ? ReadSGIRunLength(kFile, kInfo, *spData) : ReadSGIVerbatim(kFile, kInfo, *spData)))
        return nullptr;

    // Grey images: the grey value goes to green and blue too.
    if (kInfo.usChannels <= 2)
    {
        const uint32_t uiStride = spData->GetPixelStride();
        uint8_t* puc = spData->LevelPixels(0, 0);
        const size_t stPixels = size_t(kInfo.usWidth) * kInfo.usHeight;
        // The level is walked as one run of pixels, which matches the unpadded rows the readers
        // wrote. Alpha in byte 3 is left alone.
        for (size_t i = 0; i < stPixels; i++, puc += uiStride)
            puc[1] = puc[2] = puc[0];
    }
    return spData;
}
