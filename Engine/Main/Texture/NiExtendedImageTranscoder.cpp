/*
 * Picks an image file reader by extension and turns the resulting pixel data into other formats,
 * mip chains and bump maps. Probing and loading each fill a request on the stack and pass it to
 * one loop over the reader list, which opens the file for each matching reader until one succeeds.
 * Convert runs its pixel steps in a fixed order: decode blocks, build the mip chain, derive bump
 * data, then repack into the target format. A step may replace the working pixel data, so later
 * steps see the result of earlier ones.
 */
#include "NiExtendedImageTranscoder.h"

#include "NiBMPFileReader.h"
#include "NiDDSFileReader.h"
#include "NiEmbeddedImageReader.h"
#include "NiEngineFile.h"
#include "NiImageFileReader.h"
#include "NiPalette.h"
#include "NiPathParts.h"
#include "NiPathUtil.h"
#include "NiPixelData.h"
#include "NiSGIFileReader.h"
#include "NiTGAFileReader.h"
#include "NiTexelFormat.h"

#include <cstring>

// Carries one read in both directions: the caller sets the kind and the reuse data, and
// ReadThroughReaders fills in the rest. It lives on the caller's stack, so two reads share no
// results.
struct NiExtendedImageTranscoder::ReadRequest
{
    ReadKind eKind = READ_IMAGE;
    // Passed on to the reader's ReadImage; a header read ignores it.
    NiPixelData* pkReuse = nullptr;
    NiRefPtr<NiPixelData> spResult;
    std::uint32_t uiWidth = 0;
    std::uint32_t uiHeight = 0;
    NiTexelFormat kFormat;
    bool bMipmapped = false;
    std::uint32_t uiFaces = 0;
};

NiExtendedImageTranscoder::NiExtendedImageTranscoder()
{
    // Each goes to the head, so the scene-file reader is asked first among them; a new reader joins with one line.
    RegisterReader(new NiBMPFileReader);
    RegisterReader(new NiDDSFileReader);
    RegisterReader(new NiSGIFileReader);
    RegisterReader(new NiTGAFileReader);
    RegisterReader(new NiEmbeddedImageReader);
}

NiExtendedImageTranscoder::~NiExtendedImageTranscoder()
{
    // The list holds plain pointers, so removing an entry does not free the reader; each one is
    // deleted by hand.
    while (!m_kReaders.IsEmpty())
        delete m_kReaders.RemoveHead();
}

void NiExtendedImageTranscoder::RegisterReader(NiImageFileReader* pkReader)
{
    // Ownership passes in either case: if the list cannot take the reader, it is deleted here, so
    // the caller must not touch the pointer after a failed registration. Null is ignored.
    if (pkReader && m_kReaders.AddHead(pkReader) == 0)
        delete pkReader;
}

// Tries the matching readers from the head of the list. A reader that takes the extension but
// fails to read the content does not end the search, so a later reader for the same extension
// still gets its turn.
bool NiExtendedImageTranscoder::ReadThroughReaders(const char* pcFileName, ReadRequest& kRequest)
{
    if (!pcFileName)
        return false;
    char acName[260];
    // strncpy writes no terminator when the name fills the space, so the last byte is set by hand.
    // A name longer than 259 characters is cut, and the cut name is the one that gets opened.
    std::strncpy(acName, pcFileName, sizeof(acName) - 1);
    acName[sizeof(acName) - 1] = '\0';
    NiPathUtil::NormalizeSeparators(acName);
    NiPathParts kParts(acName);

    for (auto kPos = m_kReaders.GetHeadPos(); kPos;)
    {
        NiImageFileReader* pkReader = m_kReaders.GetNext(kPos);
        if (!pkReader->AcceptsExtension(kParts.GetExtension()))
            continue;
        // The file is opened anew for each reader, because a reader that failed may have moved the
        // read position.
        NiEngineFile* pkFile = NiEngineFile::Create(acName, NiEngineFile::READ_ONLY, FILE_BUFFER_SIZE);
        if (!pkFile || !pkFile->IsOpen())
        {
            // Create can return an object that is not open, so it is deleted here; deleting null
            // does nothing. The search ends because another reader would be given the same name.
            delete pkFile;
            return false;
        }
        bool bRead;
        if (kRequest.eKind == READ_HEADER)
        {
            bRead = pkReader->ReadImageHeader(*pkFile, kRequest.uiWidth, kRequest.uiHeight, kRequest.kFormat,
                                              kRequest.bMipmapped, kRequest.uiFaces);
        }
        else
        {
            kRequest.spResult = pkReader->ReadImage(*pkFile, kRequest.pkReuse);
            bRead = kRequest.spResult != nullptr;
        }
        // The file is released on success and failure alike, before the next reader opens it
        // again.
        delete pkFile;
        if (bRead)
            return true;
    }
    return false;
}

bool NiExtendedImageTranscoder::ProbeImage(const char* pcFileName, NiTexelFormat& kFormat, bool& bMipmapped,
                                           std::uint32_t& uiWidth, std::uint32_t& uiHeight, std::uint32_t& uiFaces)
{
    // The reader writes into a local request, and the caller's five outputs are assigned after
    // success, so a failed probe leaves them as they were.
    ReadRequest kRequest;
    kRequest.eKind = READ_HEADER;
    if (!ReadThroughReaders(pcFileName, kRequest))
        return false;
    kFormat = kRequest.kFormat;
    bMipmapped = kRequest.bMipmapped;
    uiWidth = kRequest.uiWidth;
    uiHeight = kRequest.uiHeight;
    uiFaces = kRequest.uiFaces;
    return true;
}

NiRefPtr<NiPixelData> NiExtendedImageTranscoder::LoadImage(const char* pcFileName, NiPixelData* pkReuse)
{
    ReadRequest kRequest;
    kRequest.eKind = READ_IMAGE;
    kRequest.pkReuse = pkReuse;
    if (!ReadThroughReaders(pcFileName, kRequest))
        return nullptr;
    return kRequest.spResult;
}

// Runs no reader on the content, so true means that the extension is taken and the file opens, not
// that LoadImage will succeed.
bool NiExtendedImageTranscoder::IsReadableImage(const char* pcFileName)
{
    if (!pcFileName)
        return false;
    char acName[260];
    std::strncpy(acName, pcFileName, sizeof(acName) - 1);
    acName[sizeof(acName) - 1] = '\0';
    NiPathUtil::NormalizeSeparators(acName);
    NiPathParts kParts(acName);
    for (auto kPos = m_kReaders.GetHeadPos(); kPos;)
    {
        if (!m_kReaders.GetNext(kPos)->AcceptsExtension(kParts.GetExtension()))
            continue;
        NiEngineFile* pkFile = NiEngineFile::Create(acName, NiEngineFile::READ_ONLY, FILE_BUFFER_SIZE);
        const bool bOpen = pkFile && pkFile->IsOpen();
        delete pkFile;
        // Returns at the first matching reader, whatever the outcome: the open does not depend on
        // the reader, so asking another one would change nothing.
        return bOpen;
    }
    return false;
}

// The formats accepted here are the ones BuildMipChain can start from; the two tests it combines
// also choose its working format.
bool NiExtendedImageTranscoder::CanExpandToTrueColor(const NiTexelFormat& kFormat)
{
    return CanExpandToRGBA32(kFormat) || CanExpandToRGB24(kFormat);
}

bool NiExtendedImageTranscoder::CanExpandToRGBA32(const NiTexelFormat& kFormat)
{
    return kFormat == NiTexelFormat::PALA4 || kFormat == NiTexelFormat::PALA8 || kFormat == NiTexelFormat::RGBA32;
}

bool NiExtendedImageTranscoder::CanExpandToRGB24(const NiTexelFormat& kFormat)
{
    return kFormat == NiTexelFormat::PAL4 || kFormat == NiTexelFormat::PAL8 || kFormat == NiTexelFormat::RGB24;
}

// Answers from the formats alone, without pixel data. The order of the tests matters: each source
// family returns its own verdict, and a source that matches no family is refused at the end.
bool NiExtendedImageTranscoder::CanConvert(const NiTexelFormat& kSrc, const NiTexelFormat& kDst)
{
    typedef NiTexelFormat TF;
    // Equal formats pass before the mask and compression tests, so a compressed format converts to
    // itself although no other source may become compressed.
    if (kSrc == kDst)
        return true;
    if (!kSrc.HasLittleEndianMasks() || !kDst.HasLittleEndianMasks() || kDst.IsCompressed())
        return false;
    const std::uint32_t uiBits = kDst.GetBitsPerPixel();
    // A 24-bit target must keep green in the middle byte and red in the first or third, which
    // leaves the two byte orders RGB and BGR.
    if (uiBits == 24)
    {
        const std::uint32_t uiRed = kDst.GetChannelMask(TF::CH_RED);
        if (kDst.GetChannelMask(TF::CH_GREEN) != 0x0000FF00 || (uiRed != 0x000000FF && uiRed != 0x00FF0000))
            return false;
    }
    const std::int32_t eKind = kDst.GetKind();
    const bool bColour = eKind == TF::TK_RGB || eKind == TF::TK_RGBA;
    const bool bBump = eKind == TF::TK_BUMP || eKind == TF::TK_BUMPLUMA;
    const bool b16to32 = uiBits == 16 || uiBits == 24 || uiBits == 32;

    // Four-bit palettes do not expand to 16-bit colour, while the eight-bit ones below do: PAL4 to
    // a 16-bit colour format is false, PAL8 to the same format is true.
    if (kSrc == TF::PAL4 || kSrc == TF::PALA4)
        return bColour ? (uiBits == 24 || uiBits == 32) : (kDst == TF::PAL4 || kDst == TF::PALA4);
    if (kSrc == TF::PAL8 || kSrc == TF::PALA8)
        return bColour ? b16to32 : (kDst == TF::PAL8 || kDst == TF::PALA8);
    // Compressed sources belong here because Convert first decodes them to RGBA32. Bump targets
    // are allowed because Convert can read these pixels as a height map.
    if (kSrc == TF::RGB24 || kSrc == TF::RGBA32 || kSrc.IsCompressed())
        return (bColour || bBump) && b16to32;
    if (kSrc == TF::BUMP16 || kSrc == TF::BUMPLUMA32)
        return bBump && b16to32;
    // The 5551 formats convert between themselves: alpha in the top bit, green in the middle, and
    // red and blue in either the lowest five bits or bits 10 to 14.
    if (kSrc == TF::RGBA16_5551 || kSrc == TF::BGRA16_5551)
    {
        const std::uint32_t uiRed = kDst.GetChannelMask(TF::CH_RED), uiBlue = kDst.GetChannelMask(TF::CH_BLUE);
        return uiBits == 16 && kDst.GetChannelMask(TF::CH_ALPHA) == 0x8000 &&
               kDst.GetChannelMask(TF::CH_GREEN) == 0x03E0 &&
               ((uiRed == 0x001F && uiBlue == 0x7C00) || (uiRed == 0x7C00 && uiBlue == 0x001F));
    }
    return false;
}

namespace
{
bool IsPowerOfTwo(std::uint32_t uiValue)
{
    // Clearing the lowest set bit leaves zero only when a single bit was set: 8 & 7 is 0, but 6 &
    // 5 is 4. Zero would pass that test, so it is ruled out first.
    return uiValue && (uiValue & (uiValue - 1)) == 0;
}
} // namespace

NiRefPtr<NiPixelData> NiExtendedImageTranscoder::Convert(NiPixelData& kSrcIn, const NiTexelFormat& kDstFormat,
                                                         NiPixelData* pkReuse, bool bBuildMipmaps)
{
    typedef NiTexelFormat TF;
    if (!kSrcIn.GetPixelFormat().HasLittleEndianMasks() || !kDstFormat.HasLittleEndianMasks())
        return nullptr;
    NiRefPtr<NiPixelData> spSrc = &kSrcIn;

    // Data that stays in its own compressed kind is not decoded; its blocks are copied unchanged
    // by ConvertLevelData further down.
    if (spSrc->GetPixelFormat().IsCompressed() && kDstFormat.GetKind() != spSrc->GetPixelFormat().GetKind())
    {
        spSrc = DecompressDXT(*spSrc);
        if (!spSrc)
            return nullptr;
    }

    const std::int32_t eDstKind = kDstFormat.GetKind();
    const bool bDstMipmappable =
        eDstKind == TF::TK_RGB || eDstKind == TF::TK_RGBA || eDstKind == TF::TK_BUMP || eDstKind == TF::TK_BUMPLUMA;
    // A chain is built only when the source has a single level, both sides are powers of two and
    // the target is a colour or bump format. Otherwise the conversion goes on with the levels the
    // source has.
    if (bBuildMipmaps && spSrc->GetMipmapLevels() < 2 && IsPowerOfTwo(spSrc->LevelWidth(0)) &&
        IsPowerOfTwo(spSrc->LevelHeight(0)) && bDstMipmappable)
    {
        // The chain may be built inside pkReuse itself. A null result is not an error here: the
        // source format just cannot be filtered, and the work continues without new levels.
        NiRefPtr<NiPixelData> spChain = BuildMipChain(*spSrc, pkReuse);
        if (spChain)
            spSrc = spChain;
    }

    // When BuildMipChain has already filled pkReuse in the wanted format, the two pointers are
    // equal and no copy is needed. Reuse data with one level is refused if mipmaps were asked for.
    // A failed conversion falls through to the steps below.
    if (pkReuse && pkReuse->GetPixelFormat() == kDstFormat && (!bBuildMipmaps || pkReuse->GetMipmapLevels() > 1) &&
        (pkReuse == spSrc || ConvertLevelData(*pkReuse, *spSrc, 0xFFFFFFFFu)))
        return pkReuse;

    // Bump data is derived after the mip chain, so that each level takes its slopes from its own
    // filtered heights. Averaging slope bytes would go wrong, since negative slopes are stored
    // wrapped: 1 and 255 (meaning -1) would average to 128 instead of 0.
    if (eDstKind == TF::TK_BUMP || eDstKind == TF::TK_BUMPLUMA)
    {
        NiRefPtr<NiPixelData> spBump = ConvertHeightMapToBump(*spSrc, kDstFormat);
        if (spBump)
            spSrc = spBump;
    }

    // An intermediate made above (decoded, mipmapped or bump data) already in the wanted format is the result.
    if (spSrc != &kSrcIn && spSrc->GetPixelFormat() == kDstFormat)
        return spSrc;
    // An input that already has the wanted format also ends here and is copied, so without reuse
    // data the caller gets a separate object.
    NiRefPtr<NiPixelData> spDst = NiPixelData::Create(spSrc->LevelWidth(0), spSrc->LevelHeight(0), kDstFormat,
                                                      spSrc->GetMipmapLevels(), spSrc->GetFaces());
    if (!spDst || !ConvertLevelData(*spDst, *spSrc, 0xFFFFFFFFu))
        return nullptr;
    return spDst;
}

NiRefPtr<NiPixelData> NiExtendedImageTranscoder::BuildMipChain(NiPixelData& kSrc, NiPixelData* pkReuse)
{
    NiTexelFormat kWork;
    std::uint32_t uiChannels;
    // The working format follows the source's alpha: PAL4, PAL8 and RGB24 are filtered as three
    // bytes, the alpha-carrying formats as four. Palette indices cannot be averaged, hence the
    // expansion to true colour.
    if (CanExpandToRGB24(kSrc.GetPixelFormat()))
    {
        kWork = NiTexelFormat::RGB24;
        uiChannels = 3;
    }
    else if (CanExpandToRGBA32(kSrc.GetPixelFormat()))
    {
        kWork = NiTexelFormat::RGBA32;
        uiChannels = 4;
    }
    else
    {
        return nullptr;
    }

    // Reused data must also have the source's level-0 size and a whole chain, since every level is written.
    NiRefPtr<NiPixelData> spDst;
    if (pkReuse && pkReuse->GetPixelFormat() == kWork && pkReuse->GetMipmapLevels() >= 2 &&
        pkReuse->GetFaces() == kSrc.GetFaces() && pkReuse->LevelWidth(0) == kSrc.LevelWidth(0) &&
        pkReuse->LevelHeight(0) == kSrc.LevelHeight(0) &&
        pkReuse->GetMipmapLevels() <= NiPixelData::ComputeFullChainLevels(kSrc.LevelWidth(0), kSrc.LevelHeight(0)))
        spDst = pkReuse;
    else
        spDst = NiPixelData::Create(kSrc.LevelWidth(0), kSrc.LevelHeight(0), kWork, 0, kSrc.GetFaces());
    if (!spDst)
        return nullptr;
    // If the source is itself the reused data, its level 0 is already in place and must not be
    // converted onto itself.
    if (spDst != &kSrc && !ConvertLevelData(*spDst, kSrc, 0))
        return nullptr;

    for (std::uint32_t f = 0; f < spDst->GetFaces(); f++)
    {
        // Each level is made from the one just written above it, so the levels must be filled in
        // ascending order.
        for (std::uint32_t l = 1; l < spDst->GetMipmapLevels(); l++)
        {
            const std::uint32_t uiSrcW = spDst->LevelWidth(l - 1), uiSrcH = spDst->LevelHeight(l - 1);
            const std::uint32_t uiDstW = spDst->LevelWidth(l), uiDstH = spDst->LevelHeight(l);
            const std::uint8_t* pucIn = spDst->LevelPixels(l - 1, f);
            std::uint8_t* pucOut = spDst->LevelPixels(l, f);
            // The two-by-two filter below would read a second row or column that does not exist,
            // so thin levels are handled apart. From 4x1 to 2x1, output pixel 1 averages input
            // pixels 2 and 3.
            if (uiSrcW == 1 || uiSrcH == 1)
            {
                // A single row or column: each output pixel averages two consecutive input pixels.
                const std::uint32_t uiCount = uiDstW * uiDstH;
                for (std::uint32_t i = 0; i < uiCount; i++)
                {
                    const std::uint8_t* pucA = pucIn + std::size_t(2 * i) * uiChannels;
                    for (std::uint32_t c = 0; c < uiChannels; c++)
                        pucOut[i * uiChannels + c] = static_cast<std::uint8_t>((pucA[c] + pucA[uiChannels + c]) >> 1);
                }
                continue;
            }
            const std::size_t uiRowIn = std::size_t(uiSrcW) * uiChannels;
            for (std::uint32_t y = 0; y < uiDstH; y++)
            {
                // Rows are packed without padding, so the second input row starts right after the
                // first. Each channel is the sum of four samples shifted right by two, which
                // rounds down: 10, 20, 30 and 41 give 101 >> 2 = 25.
                const std::uint8_t* pucRow0 = pucIn + std::size_t(2 * y) * uiRowIn;
                const std::uint8_t* pucRow1 = pucRow0 + uiRowIn;
                std::uint8_t* pucDstRow = pucOut + std::size_t(y) * uiDstW * uiChannels;
                for (std::uint32_t x = 0; x < uiDstW; x++)
                {
                    const std::size_t uiIn = std::size_t(2 * x) * uiChannels;
                    for (std::uint32_t c = 0; c < uiChannels; c++)
                        pucDstRow[x * uiChannels + c] =
                            static_cast<std::uint8_t>((pucRow0[uiIn + c] + pucRow0[uiIn + uiChannels + c] +
                                                       pucRow1[uiIn + c] + pucRow1[uiIn + uiChannels + c]) >>
                                                      2);
                }
            }
        }
    }
    spDst->MarkAsChanged();
    return spDst;
}

NiRefPtr<NiPixelData> NiExtendedImageTranscoder::ConvertHeightMapToBump(const NiPixelData& kSrc,
                                                                        const NiTexelFormat& kDstFormat)
{
    const NiTexelFormat& kSrcFormat = kSrc.GetPixelFormat();
    const bool bRGBA = kSrcFormat == NiTexelFormat::RGBA32;
    if (!bRGBA && kSrcFormat != NiTexelFormat::RGB24)
        return nullptr;
    // An RGBA32 source gives BUMPLUMA32 even when another bump format was asked for; Convert then
    // repacks the result in its last step.
    const bool bLuma = bRGBA || kDstFormat == NiTexelFormat::BUMPLUMA32;
    NiRefPtr<NiPixelData> spDst =
        NiPixelData::Create(kSrc.LevelWidth(0), kSrc.LevelHeight(0),
                            bLuma ? NiTexelFormat::BUMPLUMA32 : NiTexelFormat::BUMP16, kSrc.GetMipmapLevels(), 1);
    if (!spDst)
        return nullptr;
    const std::uint32_t uiSrcStride = bRGBA ? 4 : 3, uiDstStride = bLuma ? 4 : 2;
    for (std::uint32_t l = 0; l < kSrc.GetMipmapLevels(); l++)
    {
        const std::uint32_t uiW = kSrc.LevelWidth(l), uiH = kSrc.LevelHeight(l);
        if (uiW != spDst->LevelWidth(l) || uiH != spDst->LevelHeight(l))
            return nullptr;
        const std::uint8_t* pucSrc = kSrc.LevelPixels(l, 0);
        std::uint8_t* pucDst = spDst->LevelPixels(l, 0);
        auto Height = [&](std::uint32_t x, std::uint32_t y)
        { return pucSrc[(std::size_t(y) * uiW + x) * uiSrcStride]; };
        // U is the height step to the right neighbour and V the step to the row below. The last
        // column and row have no such neighbour and use the step from the previous one.
        for (std::uint32_t y = 0; y < uiH; y++)
        {
            for (std::uint32_t x = 0; x < uiW; x++)
            {
                const std::uint8_t ucH = Height(x, y);
                std::uint8_t ucU = 0, ucV = 0;
                // The difference is kept modulo 256, so heights 10 then 7 store 253, which is -3
                // as a signed byte. A level one pixel wide has no neighbour at all and keeps zero.
                if (uiW > 1)
                    ucU = static_cast<std::uint8_t>(x + 1 < uiW ? Height(x + 1, y) - ucH : ucH - Height(x - 1, y));
                if (uiH > 1)
                    ucV = static_cast<std::uint8_t>(y + 1 < uiH ? Height(x, y + 1) - ucH : ucH - Height(x, y - 1));
                std::uint8_t* pucOut = pucDst + (std::size_t(y) * uiW + x) * uiDstStride;
                pucOut[0] = ucU;
                pucOut[1] = ucV;
                if (bLuma)
                {
                    const std::uint8_t* pucIn = pucSrc + (std::size_t(y) * uiW + x) * uiSrcStride;
                    pucOut[2] = bRGBA ? pucIn[3] : 255;
                    pucOut[3] = pucIn[0];
                }
            }
        }
    }
    return spDst;
}

NiRefPtr<NiPixelData> NiExtendedImageTranscoder::LoadImageLevels(const char* const* ppcFileNames, std::uint32_t uiCount,
                                                                 NiPixelData* pkFirstLevel)
{
    if (!ppcFileNames || !ppcFileNames[0] || uiCount == 0)
        return nullptr;
    NiTexelFormat kFormat;
    bool bMipmapped = false;
    std::uint32_t uiWidth = 0, uiHeight = 0, uiFaces = 0;
    // The first file's header fixes the size and format of the whole chain, so its name is needed
    // even when pkFirstLevel supplies the pixels. Images with several faces are refused.
    if (!ProbeImage(ppcFileNames[0], kFormat, bMipmapped, uiWidth, uiHeight, uiFaces) || uiFaces != 1)
        return nullptr;
    NiRefPtr<NiPixelData> spDst = NiPixelData::Create(uiWidth, uiHeight, kFormat, uiCount, 1);
    if (!spDst)
        return nullptr;
    NiRefPtr<NiPalette> spPalette;
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // Stays null when a later name is null or its file fails to load, and the check below then
        // abandons the whole chain.
        NiRefPtr<NiPixelData> spLevel;
        if (i == 0 && pkFirstLevel)
            spLevel = pkFirstLevel;
        else if (ppcFileNames[i])
            spLevel = LoadImage(ppcFileNames[i], nullptr);
        // Each file must be exactly one level of the chain, in the chain's format.
        if (!spLevel || spLevel->GetPixelFormat() != kFormat || spLevel->LevelSize(0) != spDst->LevelSize(i))
            return nullptr;
        // Just level 0 of each file is used; further levels stored in the file are ignored.
        std::memcpy(spDst->LevelPixels(i, 0), spLevel->LevelPixels(0, 0), spDst->LevelSize(i));
        // One palette serves the whole chain. Later levels are copied as raw indices, so their
        // files must have been made for the first file's palette.
        if (i == 0)
            spPalette = spLevel->GetPalette();
    }
    if (kFormat.IsPalettised())
        spDst->AttachPalette(spPalette);
    return spDst;
}
