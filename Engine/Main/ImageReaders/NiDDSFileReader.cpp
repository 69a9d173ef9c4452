/*
 * Decodes a DDS stream in two stages: ParseDDSHeader turns the 128 header bytes into a DDSFileInfo
 * and leaves the stream at the first pixel byte, then ReadImage pulls in the faces and levels in
 * file order. Block-compressed and float data goes straight into the NiPixelData levels, while
 * uncompressed RGB passes through a DDSPixelConverter, either in place or by way of a chunk
 * buffer. ReadImageHeader stops after the first stage, so both entry points apply the same header
 * checks. The limits on size, levels and masks are enforced in the first stage, and the later
 * loops rely on them.
 */
#include "NiDDSFileReader.h"

#include "NiByteStream.h"
#include "NiPixelData.h"
#include "NiTexelFormat.h"

#include <bit>
#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr uint32_t DDS_MAGIC = 0x20534444;         // "DDS " read little-endian
constexpr uint32_t DDS_MAGIC_SWAPPED = 0x44445320; // the same bytes written big-endian
constexpr uint32_t DDS_HEADER_SIZE = 124;
constexpr uint32_t DDSD_REQUIRED = 0x1007; // caps, height, width, pixel format
constexpr uint32_t DDSD_DEPTH = 0x800000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr uint32_t DDSCAPS_COMPLEX = 0x8;
constexpr uint32_t DDSCAPS_TEXTURE = 0x1000;
constexpr uint32_t DDSCAPS_MIPMAP = 0x400000;
constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_ALL_FACES = 0xFC00;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;
constexpr uint32_t DDS_MAX_DIMENSION = 65535;

// Puts the first letter in the lowest byte, the order in which ParseDDSHeader assembles header
// words: 'D','X','T','1' gives 0x31545844.
constexpr uint32_t DDSFourCC(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

// How one channel of an uncompressed pixel is found and widened to 8 bits.
struct DDSChannel
{
    uint32_t uiMask = 0;
    uint8_t ucShift = 0;
    // Zero for an empty mask; the table is then all zeros, so the channel reads as 0.
    uint8_t ucBits = 0;
    uint8_t aucWiden[256] = {}; // value -> 8 bits, for channels of at most 8 bits
};

// What ParseDDSHeader learned from the header. It may be partly filled when parsing fails, so use
// it only after a true result.
struct DDSFileInfo
{
    uint32_t uiWidth = 0;
    uint32_t uiHeight = 0;
    uint32_t uiLevels = 1;
    uint32_t uiFaces = 1;
    bool bMipmapped = false;
    bool bRGB = false;
    uint32_t uiBitCount = 0;
    uint32_t auiMasks[4] = {}; // red, green, blue, alpha
    NiTexelFormat kFileFormat = NiTexelFormat::DXT1;
    // The format of the decoded pixels, which is also what ReadImageHeader reports; it differs
    // from the file's layout when bRGB is set.
    NiTexelFormat kOutFormat = NiTexelFormat::DXT1;
    uint64_t uiFileBytes = 0; // the pixel data every face and level takes in the file
};

// Widens an n-bit value to 8 bits by repeating its bits from the top (5 bits: v << 3 | v >> 2; 1 bit: 0 or 255).
uint8_t WidenDDSValue(uint32_t uiValue, uint32_t uiBits)
{
    // uiBits must not be 0, because the loop below would then never advance; SetupDDSChannel skips
    // empty channels for that reason.
    if (uiBits >= 8)
        return uint8_t(uiValue >> (uiBits - 8));
    uint32_t uiResult = 0;
    // Copies of the value are laid down from the top bit, the last one cut off on the right. For 3
    // bits and value 5 the shifts are 5, 2 and -1: 160 | 20 | 2 = 182, and 7 gives 255.
    for (int iShift = 8 - int(uiBits); iShift > -int(uiBits); iShift -= int(uiBits))
        uiResult |= iShift >= 0 ? uiValue << iShift : uiValue >> -iShift;
    return uint8_t(uiResult);
}

// A usable mask is empty or one contiguous run of bits inside the pixel.
bool IsDDSMaskUsable(uint32_t uiMask, uint32_t uiBitCount)
{
    if (uiMask == 0)
        return true;
    // A shift by 32 is undefined for a 32-bit value, and no bit can lie outside a 32-bit pixel
    // anyway.
    if (uiBitCount < 32 && (uiMask >> uiBitCount) != 0)
        return false;
    // With the trailing zeros gone, one unbroken run is 2^n - 1 and shares no bit with its
    // successor: 0xF800 becomes 0x1F, and 0x1F & 0x20 is 0. 0x0F0F fails, since 0x0F0F & 0x0F10 is
    // 0x0F00. A full 32-bit mask wraps to 0 and passes.
    const uint32_t uiRun = uiMask >> std::countr_zero(uiMask);
    return (uiRun & (uiRun + 1)) == 0;
}

void SetupDDSChannel(DDSChannel& kChannel, uint32_t uiMask)
{
    kChannel.uiMask = uiMask;
    // countr_zero of 0 is 32, which would be an invalid shift in ExtractDDSChannel, so an empty
    // mask gets 0.
    kChannel.ucShift = uiMask ? uint8_t(std::countr_zero(uiMask)) : 0;
    kChannel.ucBits = uint8_t(std::popcount(uiMask));
    if (kChannel.ucBits && kChannel.ucBits <= 8)
        for (uint32_t v = 0; v < (1u << kChannel.ucBits); v++)
            kChannel.aucWiden[v] = WidenDDSValue(v, kChannel.ucBits);
}

// The mask is one contiguous run, so the shifted value is below 2^ucBits and stays inside the
// 256-entry table. Wider channels keep their top 8 bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
inline uint8_t ExtractDDSChannel(const DDSChannel& kChannel, uint32_t uiPixel)
{
    const uint32_t uiValue = (uiPixel & kChannel.uiMask) >> kChannel.ucShift;
    return kChannel.ucBits <= 8 ? kChannel.aucWiden[uiValue] : uint8_t(uiValue >> (kChannel.ucBits - 8));
}

// Consumes exactly the 128 bytes of magic and header. A true result guarantees sizes from 1 to
// 65535, a level count within the full chain, usable masks and a decoded size within
// MAX_IMAGE_BYTES.
bool ParseDDSHeader(NiByteStream& kFile, DDSFileInfo& kInfo)
{
    uint8_t aucHeader[128];
    if (kFile.Read(aucHeader, sizeof(aucHeader)) != sizeof(aucHeader))
        return false;
    const uint32_t uiMagic = uint32_t(aucHeader[0]) | uint32_t(aucHeader[1]) << 8 | uint32_t(aucHeader[2]) << 16 |
                             uint32_t(aucHeader[3]) << 24;
    bool bSwap;
    if (uiMagic == DDS_MAGIC)
        bSwap = false;
    else if (uiMagic == DDS_MAGIC_SWAPPED)
        bSwap = true;
    else
        return false;
    // Indexes count from the magic as word 0, so the header size is word 1. Building the value
    // from single bytes makes it independent of the host's byte order and alignment.
    auto Word = [&](uint32_t uiIndex)
    {
        const uint8_t* puc = aucHeader + uiIndex * 4;
        return bSwap ? uint32_t(puc[3]) | uint32_t(puc[2]) << 8 | uint32_t(puc[1]) << 16 | uint32_t(puc[0]) << 24
                     : uint32_t(puc[0]) | uint32_t(puc[1]) << 8 | uint32_t(puc[2]) << 16 | uint32_t(puc[3]) << 24;
    };

    const uint32_t uiFlags = Word(2);
    if (Word(1) != DDS_HEADER_SIZE || (uiFlags & DDSD_REQUIRED) != DDSD_REQUIRED)
        return false;
    kInfo.uiHeight = Word(3);
    kInfo.uiWidth = Word(4);
    if ((uiFlags & DDSD_DEPTH) && Word(6) != 0)
        return false;
    const uint32_t uiMipCount = Word(7);
    // Words 8 to 18 are reserved; the pixel format is words 19 to 26.
    const uint32_t uiPixelFlags = Word(20);
    const uint32_t uiFourCC = Word(21);
    // The FourCC flag takes precedence: when it is set, the RGB flag, bit count and masks are not
    // looked at.
    if (uiPixelFlags & DDPF_FOURCC)
    {
        switch (uiFourCC)
        {
        case 111:
            kInfo.kFileFormat = NiTexelFormat::R16H;
            break;
        case 112:
            kInfo.kFileFormat = NiTexelFormat::RG32H;
            break;
        case 113:
            kInfo.kFileFormat = NiTexelFormat::RGBA64H;
            break;
        case 114:
            kInfo.kFileFormat = NiTexelFormat::R32F;
            break;
        case 115:
            kInfo.kFileFormat = NiTexelFormat::RG64F;
            break;
        case 116:
            kInfo.kFileFormat = NiTexelFormat::RGBA128F;
            break;
        case DDSFourCC('D', 'X', 'T', '1'):
            kInfo.kFileFormat = NiTexelFormat::DXT1;
            break;
        case DDSFourCC('D', 'X', 'T', '3'):
            kInfo.kFileFormat = NiTexelFormat::DXT3;
            break;
        case DDSFourCC('D', 'X', 'T', '5'):
            kInfo.kFileFormat = NiTexelFormat::DXT5;
            break;
        default:
            return false;
        }
        kInfo.kOutFormat = kInfo.kFileFormat;
    }
    else
    {
        if (!(uiPixelFlags & DDPF_RGB))
            return false;
        kInfo.bRGB = true;
        kInfo.uiBitCount = Word(22);
        for (uint32_t i = 0; i < 4; i++)
            kInfo.auiMasks[i] = Word(23 + i);
        // Without the flag the alpha mask word may hold anything, so it is cleared before the mask
        // check and the choice of output format can see it.
        if (!(uiPixelFlags & DDPF_ALPHAPIXELS))
            kInfo.auiMasks[3] = 0;
        if (kInfo.uiBitCount != 16 && kInfo.uiBitCount != 24 && kInfo.uiBitCount != 32)
            return false;
        for (uint32_t uiMask : kInfo.auiMasks)
            if (!IsDDSMaskUsable(uiMask, kInfo.uiBitCount))
                return false;
        kInfo.kFileFormat = NiTexelFormat::FromRGBAMasks(uint8_t(kInfo.uiBitCount), kInfo.auiMasks[0],
                                                         kInfo.auiMasks[1], kInfo.auiMasks[2], kInfo.auiMasks[3]);
        // A 32-bit pixel becomes RGBA32 even without an alpha mask, with Convert filling in 255,
        // so its size stays the same and the level can be converted in place. A 24-bit pixel
        // becomes RGB24 whatever its alpha mask; a 16-bit one gets a fourth byte only when it has
        // alpha.
        if (kInfo.uiBitCount == 24)
            kInfo.kOutFormat = NiTexelFormat::RGB24;
        else if (kInfo.uiBitCount == 32)
            kInfo.kOutFormat = NiTexelFormat::RGBA32;
        else
            kInfo.kOutFormat = kInfo.auiMasks[3] ? NiTexelFormat::RGBA32 : NiTexelFormat::RGB24;
    }

    const uint32_t uiCaps1 = Word(27);
    const uint32_t uiCaps2 = Word(28);
    if (!(uiCaps1 & (DDSCAPS_COMPLEX | DDSCAPS_TEXTURE | DDSCAPS_MIPMAP)))
        return false;
    if (uiCaps2 & DDSCAPS2_VOLUME)
        return false;
    if (uiCaps2 & DDSCAPS2_CUBEMAP)
    {
        if ((uiCaps2 & DDSCAPS2_ALL_FACES) != DDSCAPS2_ALL_FACES)
            return false;
        kInfo.uiFaces = 6;
    }

    if (kInfo.uiWidth == 0 || kInfo.uiHeight == 0 || kInfo.uiWidth > DDS_MAX_DIMENSION ||
        kInfo.uiHeight > DDS_MAX_DIMENSION)
        return false;
    const uint32_t uiFullChain = NiPixelData::ComputeFullChainLevels(kInfo.uiWidth, kInfo.uiHeight);
    // The level count matters only when both caps bits are set. A count of 1 is a plain image, and
    // 0 stands for the full chain.
    kInfo.bMipmapped = (uiCaps1 & DDSCAPS_COMPLEX) && (uiCaps1 & DDSCAPS_MIPMAP) && uiMipCount != 1;
    kInfo.uiLevels = kInfo.bMipmapped ? (uiMipCount == 0 ? uiFullChain : uiMipCount) : 1;
    // Checked before the loop below, which shifts by the level number taken from this count.
    if (kInfo.uiLevels > uiFullChain)
        return false;

    // Two sums are needed because decoded and stored sizes can differ: a single 256 x 256 level of
    // 16-bit pixels without alpha takes 131072 bytes in the file but 196608 as RGB24.
    uint64_t uiTotal = 0;
    uint64_t uiPixels = 0;
    for (uint32_t l = 0; l < kInfo.uiLevels; l++)
    {
        // Each side halves per level but never drops below 1: 8 x 2 is followed by 4 x 1, 2 x 1
        // and 1 x 1.
        const uint32_t uiW = kInfo.uiWidth >> l ? kInfo.uiWidth >> l : 1;
        const uint32_t uiH = kInfo.uiHeight >> l ? kInfo.uiHeight >> l : 1;
        uiTotal += NiPixelData::ComputeLevelSize(kInfo.kOutFormat, uiW, uiH);
        uiPixels += uint64_t(uiW) * uiH;
    }
    uiTotal *= kInfo.uiFaces;
    kInfo.uiFileBytes = kInfo.bRGB ? uiPixels * (kInfo.uiBitCount / 8) * kInfo.uiFaces : uiTotal;
    return uiTotal != 0 && uiTotal <= NiDDSFileReader::MAX_IMAGE_BYTES;
}

// Converts uiCount uncompressed file pixels into R, G, B (and A) bytes.
class DDSPixelConverter
{
public:
    explicit DDSPixelConverter(const DDSFileInfo& kInfo)
        : m_uiInBytes(kInfo.uiBitCount / 8), m_uiOutBytes(kInfo.kOutFormat.GetBitsPerPixel() / 8)
    {
        const uint32_t* puiMasks = kInfo.auiMasks;
        const bool bRGBOrder = puiMasks[0] == 0xFF && puiMasks[1] == 0xFF00 && puiMasks[2] == 0xFF0000;
        const bool bBGROrder = puiMasks[0] == 0xFF0000 && puiMasks[1] == 0xFF00 && puiMasks[2] == 0xFF;
        // A 32-bit pixel takes a shortcut only if its fourth byte is a full alpha channel;
        // otherwise that byte must be replaced, which the general path does. 16-bit pixels never
        // qualify.
        if (m_uiInBytes == 3 || (m_uiInBytes == 4 && puiMasks[3] == 0xFF000000))
            m_eFast = bRGBOrder ? FAST_COPY : (bBGROrder ? FAST_SWAP : FAST_NONE);
        for (uint32_t i = 0; i < 4; i++)
            SetupDDSChannel(m_akChannels[i], puiMasks[i]);
    }

    uint32_t InBytes() const { return m_uiInBytes; }
    uint32_t OutBytes() const { return m_uiOutBytes; }
    // Same pixel size in and out: the level can be read in place and converted there.
    bool InPlace() const { return m_uiInBytes == m_uiOutBytes; }

    // pucSrc and pucDst may be the same buffer when InPlace() holds, since each pixel is read
    // completely before its bytes are written.
    void Convert(const uint8_t* pucSrc, uint8_t* pucDst, uint32_t uiCount) const
    {
        if (m_eFast == FAST_COPY)
        {
            if (pucSrc != pucDst)
                std::memmove(pucDst, pucSrc, size_t(uiCount) * m_uiInBytes);
            return;
        }
        if (m_eFast == FAST_SWAP)
        {
            for (uint32_t i = 0; i < uiCount; i++, pucSrc += m_uiInBytes, pucDst += m_uiOutBytes)
            {
                // Saved first, because in place the next line overwrites it.
                const uint8_t ucFirst = pucSrc[0];
                pucDst[0] = pucSrc[2];
                pucDst[1] = pucSrc[1];
                pucDst[2] = ucFirst;
                if (m_uiOutBytes == 4)
                    pucDst[3] = pucSrc[3];
            }
            return;
        }
        const bool bAlpha = m_akChannels[3].uiMask != 0;
        for (uint32_t i = 0; i < uiCount; i++, pucSrc += m_uiInBytes, pucDst += m_uiOutBytes)
        {
            // The pixel is put together with its first byte lowest, which is the value the masks
            // apply to.
            uint32_t uiPixel = pucSrc[0] | uint32_t(pucSrc[1]) << 8;
            if (m_uiInBytes > 2)
                uiPixel |= uint32_t(pucSrc[2]) << 16;
            if (m_uiInBytes > 3)
                uiPixel |= uint32_t(pucSrc[3]) << 24;
            pucDst[0] = ExtractDDSChannel(m_akChannels[0], uiPixel);
            pucDst[1] = ExtractDDSChannel(m_akChannels[1], uiPixel);
            pucDst[2] = ExtractDDSChannel(m_akChannels[2], uiPixel);
            if (m_uiOutBytes == 4)
                pucDst[3] = bAlpha ? ExtractDDSChannel(m_akChannels[3], uiPixel) : 255;
        }
    }

private:
    // FAST_COPY is for bytes already in R, G, B order, FAST_SWAP for B, G, R, where only the first
    // and third bytes change places.
    enum FastPath
    {
        FAST_NONE,
        FAST_COPY,
        FAST_SWAP
    };
    uint32_t m_uiInBytes;
    uint32_t m_uiOutBytes;
    FastPath m_eFast = FAST_NONE;
    DDSChannel m_akChannels[4];
};

// Reads and converts one level. pucChunk must hold uiChunkPixels input pixels; it is touched only
// when the pixel size changes, which here means 16-bit files.
bool ReadDDSConvertedLevel(NiByteStream& kFile, const DDSPixelConverter& kConverter, uint8_t* pucLevel,
                           uint32_t uiPixels, uint8_t* pucChunk, uint32_t uiChunkPixels)
{
    if (kConverter.InPlace())
    {
        const uint32_t uiBytes = uiPixels * kConverter.InBytes();
        if (kFile.Read(pucLevel, uiBytes) != uiBytes)
            return false;
        kConverter.Convert(pucLevel, pucLevel, uiPixels);
        return true;
    }
    // The pixels grow on the way out, so they go through the chunk: 30000 pixels with a chunk of
    // 16384 take two rounds, 16384 and then 13616.
    while (uiPixels)
    {
        const uint32_t uiTake = uiPixels < uiChunkPixels ? uiPixels : uiChunkPixels;
        const uint32_t uiBytes = uiTake * kConverter.InBytes();
        if (kFile.Read(pucChunk, uiBytes) != uiBytes)
            return false;
        kConverter.Convert(pucChunk, pucLevel, uiTake);
        pucLevel += size_t(uiTake) * kConverter.OutBytes();
        uiPixels -= uiTake;
    }
    return true;
}
} // namespace

NiDDSFileReader::~NiDDSFileReader() = default;

bool NiDDSFileReader::AcceptsExtension(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".dds");
}

// Parses into a local first, so the outputs stay untouched on failure.
bool NiDDSFileReader::ReadImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                      NiTexelFormat& kFormat, bool& bMipmapped, std::uint32_t& uiFaces)
{
    DDSFileInfo kInfo;
    if (!ParseDDSHeader(kFile, kInfo))
        return false;
    uiWidth = kInfo.uiWidth;
    uiHeight = kInfo.uiHeight;
    kFormat = kInfo.kOutFormat;
    bMipmapped = kInfo.bMipmapped;
    uiFaces = kInfo.uiFaces;
    return true;
}

NiRefPtr<NiPixelData> NiDDSFileReader::ReadImage(NiByteStream& kFile, NiPixelData* pkReuse)
{
    DDSFileInfo kInfo;
    if (!ParseDDSHeader(kFile, kInfo))
        return nullptr;
    // The pixel data must be able to be there before anything is allocated for it.
    if (kInfo.uiFileBytes > kFile.GetRemainingBytes())
        return nullptr;

    // Once pkReuse has been chosen, a read that fails further on can leave it partly overwritten.
    NiRefPtr<NiPixelData> spData =
        ReuseOrCreatePixelData(pkReuse, kInfo.uiWidth, kInfo.uiHeight, kInfo.kOutFormat, kInfo.uiLevels, kInfo.uiFaces);
    if (!spData)
        return nullptr;

    // Faces follow one another in the file, each with its levels from the largest.
    if (!kInfo.bRGB)
    {
        for (uint32_t f = 0; f < kInfo.uiFaces; f++)
            for (uint32_t l = 0; l < kInfo.uiLevels; l++)
            {
                const uint32_t uiBytes = spData->LevelSize(l);
                if (kFile.Read(spData->LevelPixels(l, f), uiBytes) != uiBytes)
                    return nullptr;
            }
        return spData;
    }

    // The converter's tables are sizeable: keep them off the stack.
    std::unique_ptr<DDSPixelConverter> pkConverter(new (std::nothrow) DDSPixelConverter(kInfo));
    constexpr uint32_t CHUNK_PIXELS = 16384;
    // Four bytes is the largest input pixel, so the buffer suits every accepted bit count.
    std::unique_ptr<uint8_t[]> pucChunk(new (std::nothrow) uint8_t[CHUNK_PIXELS * 4]);
    if (!pkConverter || !pucChunk)
        return nullptr;
    for (uint32_t f = 0; f < kInfo.uiFaces; f++)
        for (uint32_t l = 0; l < kInfo.uiLevels; l++)
        {
            // The size cap checked in ParseDDSHeader keeps this product, and the byte counts made
            // from it, within 32 bits.
            const uint32_t uiPixels = spData->LevelWidth(l) * spData->LevelHeight(l);
            if (!ReadDDSConvertedLevel(kFile, *pkConverter, spData->LevelPixels(l, f), uiPixels, pucChunk.get(),
                                       CHUNK_PIXELS))
                return nullptr;
        }
    return spData;
}
