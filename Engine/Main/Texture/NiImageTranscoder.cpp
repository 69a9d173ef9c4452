/*
 * Keeps the process-wide current transcoder and implements the minimal one, which leaves all file
 * formats to a single embedded reader. ProbeImage and LoadImage follow the same path: they test
 * the extension, open the file, let the reader work and delete the file object. Convert accepts
 * only a source already in the wanted format and returns that source, refilled reuse data or a
 * fresh copy.
 */
#include "NiImageTranscoder.h"

#include "NiEngineFile.h"
#include "NiPalette.h"
#include "NiPathParts.h"
#include "NiPixelData.h"

#include <cstring>

namespace
{
// Holds a reference, so the installed transcoder stays alive until it is replaced or set to null.
NiRefPtr<NiImageTranscoder> g_spCurrentImageTranscoder;
}

NiImageTranscoder::NiImageTranscoder() = default;

NiImageTranscoder::~NiImageTranscoder() = default;

NiImageTranscoder* NiImageTranscoder::GetImageTranscoder()
{
    return g_spCurrentImageTranscoder;
}

void NiImageTranscoder::SetImageTranscoder(NiImageTranscoder* pkTranscoder)
{
    g_spCurrentImageTranscoder = pkTranscoder;
}

bool NiImageTranscoder::ProbeImage(const char* pcFileName, NiTexelFormat& kFormat, bool& bMipmapped,
                                   std::uint32_t& uiWidth, std::uint32_t& uiHeight, std::uint32_t& uiFaces)
{
    if (!pcFileName)
        return false;
    NiPathParts kParts(pcFileName);
    // Testing the extension first means a refused file is not opened, and the output arguments
    // keep their values.
    if (!m_kEmbeddedReader.AcceptsExtension(kParts.GetExtension()))
        return false;
    NiEngineFile* pkFile = NiEngineFile::Create(pcFileName, NiEngineFile::READ_ONLY, FILE_BUFFER_SIZE);
    bool bRead = false;
    if (pkFile && pkFile->IsOpen())
        bRead = m_kEmbeddedReader.ReadImageHeader(*pkFile, uiWidth, uiHeight, kFormat, bMipmapped, uiFaces);
    // One delete covers every path, because deleting a null pointer does nothing.
    delete pkFile;
    return bRead;
}

NiRefPtr<NiPixelData> NiImageTranscoder::LoadImage(const char* pcFileName, NiPixelData* pkReuse)
{
    if (!pcFileName)
        return nullptr;
    NiPathParts kParts(pcFileName);
    if (!m_kEmbeddedReader.AcceptsExtension(kParts.GetExtension()))
        return nullptr;
    NiEngineFile* pkFile = NiEngineFile::Create(pcFileName, NiEngineFile::READ_ONLY, FILE_BUFFER_SIZE);
    NiRefPtr<NiPixelData> spData;
    if (pkFile && pkFile->IsOpen())
        spData = m_kEmbeddedReader.ReadImage(*pkFile, pkReuse);
    delete pkFile;
    return spData;
}

bool NiImageTranscoder::CanConvert(const NiTexelFormat& kSrcFormat, const NiTexelFormat& kDstFormat)
{
    return kSrcFormat == kDstFormat;
}

void NiImageTranscoder::CopyLevelsAndPalette(NiPixelData& kDst, const NiPixelData& kSrc)
{
    for (std::uint32_t f = 0; f < kDst.GetFaces() && f < kSrc.GetFaces(); f++)
    {
        // Both loops stop at the smaller count: with 3 levels in kDst and 5 in kSrc, levels 0 to 2
        // are copied.
        for (std::uint32_t l = 0; l < kDst.GetMipmapLevels() && l < kSrc.GetMipmapLevels(); l++)
        {
            const std::uint32_t uiSize = kSrc.LevelSize(l);
            // A destination level that is too small is skipped rather than overrun.
            if (kDst.LevelSize(l) >= uiSize && uiSize)
                std::memcpy(kDst.LevelPixels(l, f), kSrc.LevelPixels(l, f), uiSize);
        }
    }
    if (kSrc.GetPalette() && kDst.GetPalette() != kSrc.GetPalette())
    {
        // Assignment changes the existing palette in place, so other pixel data sharing it sees
        // the new colours too.
        if (kDst.GetPalette())
            *kDst.GetPalette() = *kSrc.GetPalette();
        else
            kDst.AttachPalette(new NiPalette(*kSrc.GetPalette()));
    }
    kDst.MarkAsChanged();
}

NiRefPtr<NiPixelData> NiImageTranscoder::Convert(NiPixelData& kSrc, const NiTexelFormat& kDstFormat,
                                                 NiPixelData* pkReuse, bool)
{
    if (kSrc.GetPixelFormat() != kDstFormat)
        return nullptr;
    // Must come before the refill below, which would otherwise copy the source onto itself.
    if (pkReuse == &kSrc)
        return pkReuse;
    // Reused data must have the source's faces too, so that every face it has is filled from the source.
    if (pkReuse && pkReuse->GetPixelFormat() == kDstFormat && pkReuse->LevelWidth(0) == kSrc.LevelWidth(0) &&
        pkReuse->LevelHeight(0) == kSrc.LevelHeight(0) && pkReuse->GetMipmapLevels() <= kSrc.GetMipmapLevels() &&
        pkReuse->GetFaces() == kSrc.GetFaces())
    {
        CopyLevelsAndPalette(*pkReuse, kSrc);
        return pkReuse;
    }
    NiRefPtr<NiPixelData> spCopy = new NiPixelData(kSrc);
    // Missing pixels count as a failed copy only when the source has some; a source without pixels
    // is copied as it is.
    if (!spCopy->GetPixels() && kSrc.GetPixels())
        return nullptr;
    return spCopy;
}
