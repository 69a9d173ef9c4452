#include "NiPNGFileReader.h"

#include "NiByteStream.h"
#include "NiPalette.h"
#include "NiPixelData.h"
#include "NiTexelFormat.h"

#include <png.h>

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{
// The output format for an image of this colour type, bit depth and width; false for combinations PNG forbids.
bool ChoosePNGFormat(int iColorType, int iBitDepth, uint32_t uiWidth, NiTexelFormat& kFormat)
{
    switch (iColorType)
    {
    case PNG_COLOR_TYPE_PALETTE:
        if (iBitDepth != 1 && iBitDepth != 2 && iBitDepth != 4 && iBitDepth != 8)
            return false;
        // Packed 4-bit rows only fit the level when every row is whole bytes.
        kFormat = (iBitDepth == 4 && (uiWidth & 1) == 0) ? NiTexelFormat::PALA4 : NiTexelFormat::PALA8;
        return true;
    case PNG_COLOR_TYPE_GRAY:
        if (iBitDepth != 1 && iBitDepth != 2 && iBitDepth != 4 && iBitDepth != 8 && iBitDepth != 16)
            return false;
        kFormat = NiTexelFormat::RGBA32;
        return true;
    case PNG_COLOR_TYPE_RGB:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
    case PNG_COLOR_TYPE_RGB_ALPHA:
        if (iBitDepth != 8 && iBitDepth != 16)
            return false;
        kFormat = NiTexelFormat::RGBA32;
        return true;
    default:
        return false;
    }
}

bool IsPNGSizeAccepted(uint32_t uiWidth, uint32_t uiHeight, const NiTexelFormat& kFormat)
{
    if (uiWidth == 0 || uiHeight == 0 || uiWidth > NiPNGFileReader::MAX_DIMENSION ||
        uiHeight > NiPNGFileReader::MAX_DIMENSION)
        return false;
    return NiPixelData::ComputeLevelSize(kFormat, uiWidth, uiHeight) <= NiPNGFileReader::MAX_IMAGE_BYTES;
}

void PNGReadFromStream(png_structp pkPng, png_bytep pucData, size_t stLength)
{
    NiByteStream* pkFile = static_cast<NiByteStream*>(png_get_io_ptr(pkPng));
    while (stLength)
    {
        const uint32_t uiTake = stLength > 0x40000000u ? 0x40000000u : uint32_t(stLength);
        if (pkFile->Read(pucData, uiTake) != uiTake)
            png_error(pkPng, "read past the end of the file");
        pucData += uiTake;
        stLength -= uiTake;
    }
}

// The largest block the reader lets libpng allocate (rows, chunk data, decompressed text and profiles). Chunk
// lengths come from the file: without a cap libpng allocates whatever a damaged length says (up to 2 GB) before
// it finds the file too short. A refused block is an error or a skipped chunk inside libpng.
constexpr png_alloc_size_t MAX_PNG_BLOCK_BYTES = 8u * 1024u * 1024u;

png_voidp PNGAllocate(png_structp, png_alloc_size_t stSize)
{
    return stSize <= MAX_PNG_BLOCK_BYTES ? std::malloc(stSize) : nullptr;
}

void PNGFree(png_structp, png_voidp pvMemory)
{
    std::free(pvMemory);
}

// libpng's errors return to the armed jump without a message; warnings are dropped.
[[noreturn]] void PNGError(png_structp pkPng, png_const_charp)
{
    png_longjmp(pkPng, 1);
}

void PNGWarning(png_structp, png_const_charp) {}

// Everything the decoder must free, reachable after libpng jumps back.
struct PNGDecodeState
{
    NiByteStream* pkFile = nullptr;
    png_structp pkPng = nullptr;
    png_infop pkInfo = nullptr;
    NiPixelData* pkData = nullptr; // the result; a new object holds one reference taken with AddRef
    bool bOwned = false;
    png_bytep* ppucRows = nullptr;
};

// Attaches an alpha palette of 16 or 256 entries built from the file's palette and tRNS chunk.
bool AttachPNGPalette(png_structp pkPng, png_infop pkInfo, NiPixelData& kData)
{
    const uint32_t uiEntries = kData.GetPixelFormat() == NiTexelFormat::PALA4 ? 16 : 256;
    NiPalette::Entry akEntries[256] = {};
    for (uint32_t i = 0; i < uiEntries; i++)
        akEntries[i].ucAlpha = 255;
    png_colorp pkColors = nullptr;
    int iColors = 0;
    if (png_get_PLTE(pkPng, pkInfo, &pkColors, &iColors) == 0 || iColors <= 0)
        return false;
    for (uint32_t i = 0; i < uint32_t(iColors) && i < uiEntries; i++)
    {
        akEntries[i].ucRed = pkColors[i].red;
        akEntries[i].ucGreen = pkColors[i].green;
        akEntries[i].ucBlue = pkColors[i].blue;
    }
    png_bytep pucTrans = nullptr;
    int iTrans = 0;
    if (png_get_tRNS(pkPng, pkInfo, &pucTrans, &iTrans, nullptr) && pucTrans)
        for (uint32_t i = 0; i < uint32_t(iTrans) && i < uiEntries; i++)
            akEntries[i].ucAlpha = pucTrans[i];

    NiRefPtr<NiPalette> spPalette = new NiPalette(true, uiEntries, akEntries);
    if (spPalette->GetEntryCount() != uiEntries)
        return false;
    kData.AttachPalette(spPalette);
    return true;
}

// The libpng part of a read. Only plain values live in this frame: a libpng error jumps back to the setjmp
// below, and everything to free is in kState.
bool DecodePNG(PNGDecodeState& kState, NiPixelData* pkReuse)
{
    png_structp pkPng = kState.pkPng;
    png_infop pkInfo = kState.pkInfo;
    if (setjmp(png_jmpbuf(pkPng)))
        return false;

    png_set_read_fn(pkPng, kState.pkFile, &PNGReadFromStream);
    png_set_sig_bytes(pkPng, 0);
    png_set_user_limits(pkPng, NiPNGFileReader::MAX_DIMENSION, NiPNGFileReader::MAX_DIMENSION);
    png_read_info(pkPng, pkInfo);

    png_uint_32 uiWidth = 0;
    png_uint_32 uiHeight = 0;
    int iBitDepth = 0;
    int iColorType = 0;
    int iInterlace = 0;
    png_get_IHDR(pkPng, pkInfo, &uiWidth, &uiHeight, &iBitDepth, &iColorType, &iInterlace, nullptr, nullptr);
    NiTexelFormat kFormat;
    if (!ChoosePNGFormat(iColorType, iBitDepth, uiWidth, kFormat) || !IsPNGSizeAccepted(uiWidth, uiHeight, kFormat))
        return false;
    // The compressed rows must be able to be there before anything is allocated for them: deflate expands a
    // byte to at most 1032 (each row adds its filter byte).
    const uint64_t uiFilteredBytes = uint64_t(uiHeight) * (uint64_t(png_get_rowbytes(pkPng, pkInfo)) + 1);
    const uint64_t uiRemaining = kState.pkFile->GetRemainingBytes();
    if (uiRemaining != NiByteStream::UNKNOWN_REMAINING && uiFilteredBytes > uiRemaining * 1032)
        return false;

    // Normalise every kind of image to the chosen format's rows.
    size_t stRowBytes;
    if (iColorType == PNG_COLOR_TYPE_PALETTE)
    {
        if (kFormat == NiTexelFormat::PALA8 && iBitDepth < 8)
            png_set_packing(pkPng);
        stRowBytes = kFormat == NiTexelFormat::PALA4 ? uiWidth / 2 : uiWidth;
    }
    else
    {
        if (iBitDepth == 16)
            png_set_strip_16(pkPng);
        if (iColorType == PNG_COLOR_TYPE_GRAY && iBitDepth < 8)
            png_set_expand_gray_1_2_4_to_8(pkPng);
        const bool bTrans = png_get_valid(pkPng, pkInfo, PNG_INFO_tRNS) != 0;
        if (bTrans)
            png_set_tRNS_to_alpha(pkPng);
        if (iColorType == PNG_COLOR_TYPE_GRAY || iColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(pkPng);
        if (!(iColorType & PNG_COLOR_MASK_ALPHA) && !bTrans)
            png_set_filler(pkPng, 0xFF, PNG_FILLER_AFTER);
        stRowBytes = size_t(uiWidth) * 4;
    }
    if (iInterlace != PNG_INTERLACE_NONE)
        png_set_interlace_handling(pkPng);
    png_read_update_info(pkPng, pkInfo);
    if (png_get_rowbytes(pkPng, pkInfo) != stRowBytes)
        return false;

    NiPixelData* pkData = NiImageFileReader::ReuseOrCreatePixelData(pkReuse, uiWidth, uiHeight, kFormat);
    if (!pkData)
        return false;
    kState.pkData = pkData;
    if (pkData != pkReuse)
    {
        pkData->AddRef();
        kState.bOwned = true;
    }
    if (iColorType == PNG_COLOR_TYPE_PALETTE && !AttachPNGPalette(pkPng, pkInfo, *pkData))
        return false;

    kState.ppucRows = new (std::nothrow) png_bytep[uiHeight];
    if (!kState.ppucRows)
        return false;
    uint8_t* pucLevel = pkData->LevelPixels(0, 0);
    for (png_uint_32 r = 0; r < uiHeight; r++)
        kState.ppucRows[r] = pucLevel + r * stRowBytes;
    png_read_image(pkPng, kState.ppucRows);
    return true;
}
} // namespace

NiPNGFileReader::~NiPNGFileReader() = default;

bool NiPNGFileReader::AcceptsExtension(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".png");
}

bool NiPNGFileReader::ReadFlatImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                          NiTexelFormat& kFormat)
{
    // Signature, then the IHDR chunk, which must come first: length 13, type, width, height, depth, colour type.
    uint8_t aucHeader[8 + 8 + 13];
    if (kFile.Read(aucHeader, sizeof(aucHeader)) != sizeof(aucHeader) || png_sig_cmp(aucHeader, 0, 8) != 0)
        return false;
    auto Word = [&](uint32_t uiAt)
    {
        return uint32_t(aucHeader[uiAt]) << 24 | uint32_t(aucHeader[uiAt + 1]) << 16 |
               uint32_t(aucHeader[uiAt + 2]) << 8 | uint32_t(aucHeader[uiAt + 3]);
    };
    if (Word(8) != 13 || std::memcmp(aucHeader + 12, "IHDR", 4) != 0)
        return false;
    const uint32_t uiFileWidth = Word(16);
    const uint32_t uiFileHeight = Word(20);
    NiTexelFormat kChosen;
    if (!ChoosePNGFormat(aucHeader[25], aucHeader[24], uiFileWidth, kChosen) ||
        !IsPNGSizeAccepted(uiFileWidth, uiFileHeight, kChosen))
        return false;
    uiWidth = uiFileWidth;
    uiHeight = uiFileHeight;
    kFormat = kChosen;
    return true;
}

NiRefPtr<NiPixelData> NiPNGFileReader::ReadImage(NiByteStream& kFile, NiPixelData* pkReuse)
{
    PNGDecodeState kState;
    kState.pkFile = &kFile;
    kState.pkPng = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, &PNGError, &PNGWarning, nullptr,
                                            &PNGAllocate, &PNGFree);
    if (!kState.pkPng)
        return nullptr;
    kState.pkInfo = png_create_info_struct(kState.pkPng);
    bool bDecoded = kState.pkInfo && DecodePNG(kState, pkReuse);

    png_destroy_read_struct(&kState.pkPng, kState.pkInfo ? &kState.pkInfo : nullptr, nullptr);
    delete[] kState.ppucRows;
    NiRefPtr<NiPixelData> spData = bDecoded ? kState.pkData : nullptr;
    if (kState.bOwned)
        kState.pkData->Release();
    return spData;
}
