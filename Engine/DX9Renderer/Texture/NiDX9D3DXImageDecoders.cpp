// NiDX9D3DXImageDecoders: one decode function per engine image reader.
#include "NiDX9D3DXImageDecoders.h"

#include <cstring>

#include "D3DXImageDecoders.h"
#include "NiBMPFileReader.h"
#include "NiDDSFileReader.h"
#include "NiDX9PixelFormatMapping.h"
#include "NiExtendedImageTranscoder.h"
#include "NiMemStream.h"
#include "NiPNGFileReader.h"
#include "NiPixelData.h"
#include "NiTGAFileReader.h"
#include "NiTexelFormat.h"

namespace
{
// The Direct3D format that stores the pixel data's layout byte for byte, or D3DFMT_UNKNOWN.
D3DFORMAT DirectFormatOf(const NiTexelFormat& kFormat)
{
    // Compressed formats go straight to the mapping's answer and skip the round-trip check further
    // down.
    if (kFormat.IsCompressed())
        return NiDX9FormatFromPixelFormat(kFormat);
    // D3DFMT_UNKNOWN is not a failure here: it sends DecodeWithReader to the transcoder, which
    // expands the palette indices to BGRA32.
    if (kFormat.IsPalettised())
        return D3DFMT_UNKNOWN;
    const D3DFORMAT eFormat = NiDX9FormatFromPixelFormat(kFormat);
    if (eFormat == D3DFMT_UNKNOWN)
        return D3DFMT_UNKNOWN;
    // Maps the Direct3D format back to an engine format and compares. A format that is only close
    // to the reader's layout comes back different, so the pixels are converted rather than handed
    // on with channels in the wrong place.
    NiTexelFormat kDescription;
    NiDX9PixelFormatFromFormat(eFormat, kDescription);
    kDescription.SetRendererFormat(-1);
    return kDescription == kFormat ? eFormat : D3DFMT_UNKNOWN;
}

bool DecodeWithReader(NiImageFileReader& kReader, D3DXIMAGE_FILEFORMAT eFileFormat, const void* pvData, UINT uiSize,
                      D3DXDecodedImage& kImage)
{
    // The stream reads from the caller's buffer, so pvData must stay valid until the reader
    // returns.
    NiMemStream kStream(pvData, uiSize);
    NiRefPtr<NiPixelData> spPixels = kReader.ReadImage(kStream, nullptr);
    if (!spPixels || !spPixels->GetPixels())
        return false;

    D3DFORMAT eFormat = DirectFormatOf(spPixels->GetPixelFormat());
    if (eFormat == D3DFMT_UNKNOWN)
    {
        NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
        // BGRA32 holds the bytes in the order blue, green, red, alpha, which is how a
        // little-endian machine stores an A8R8G8B8 value; hence the fixed eFormat below. The last
        // argument asks for no extra mipmap levels.
        spPixels = spTranscoder->Convert(*spPixels, NiTexelFormat::BGRA32, nullptr, false);
        if (!spPixels || !spPixels->GetPixels())
            return false;
        eFormat = D3DFMT_A8R8G8B8;
    }

    kImage.uiWidth = spPixels->LevelWidth(0);
    kImage.uiHeight = spPixels->LevelHeight(0);
    kImage.uiLevels = spPixels->GetMipmapLevels();
    kImage.uiFaces = spPixels->GetFaces();
    kImage.eFormat = eFormat;
    kImage.eFileFormat = eFileFormat;
    kImage.kLevelSizes.clear();
    kImage.kPixels.clear();
    // Sizes are stored once per level because the faces share them, while the pixels follow face
    // by face, each with its whole chain. A 4x4 A8R8G8B8 cube with three levels has sizes 64, 16
    // and 4, so face 1 starts at byte 84.
    for (std::uint32_t uiLevel = 0; uiLevel < kImage.uiLevels; ++uiLevel)
        kImage.kLevelSizes.push_back(spPixels->LevelSize(uiLevel));
    for (std::uint32_t uiFace = 0; uiFace < kImage.uiFaces; ++uiFace)
    {
        for (std::uint32_t uiLevel = 0; uiLevel < kImage.uiLevels; ++uiLevel)
        {
            // kImage is already partly filled when a level is missing, so its contents count only
            // when the result is true.
            const std::uint8_t* pucLevel = spPixels->LevelPixels(uiLevel, uiFace);
            if (!pucLevel)
                return false;
            kImage.kPixels.insert(kImage.kPixels.end(), pucLevel, pucLevel + kImage.kLevelSizes[uiLevel]);
        }
    }
    return true;
}

bool StartsWith(const void* pvData, UINT uiSize, const char* pcSignature, UINT uiSignatureSize)
{
    // The size test comes first, so memcmp does not read past the end of a short buffer.
    return uiSize >= uiSignatureSize && std::memcmp(pvData, pcSignature, uiSignatureSize) == 0;
}

bool DecodeDDS(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage)
{
    if (!StartsWith(pvData, uiSize, "DDS ", 4))
        return false;
    NiDDSFileReader kReader;
    return DecodeWithReader(kReader, D3DXIFF_DDS, pvData, uiSize, kImage);
}

bool DecodePNG(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage)
{
    if (!StartsWith(pvData, uiSize, "\x89PNG\r\n\x1a\n", 8))
        return false;
    NiPNGFileReader kReader;
    return DecodeWithReader(kReader, D3DXIFF_PNG, pvData, uiSize, kImage);
}

bool DecodeBMP(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage)
{
    if (!StartsWith(pvData, uiSize, "BM", 2))
        return false;
    NiBMPFileReader kReader;
    return DecodeWithReader(kReader, D3DXIFF_BMP, pvData, uiSize, kImage);
}

// TGA files carry no signature: the reader's own header checks decide.
bool DecodeTGA(const void* pvData, UINT uiSize, D3DXDecodedImage& kImage)
{
    NiTGAFileReader kReader;
    return DecodeWithReader(kReader, D3DXIFF_TGA, pvData, uiSize, kImage);
}
} // namespace

bool NiDX9RegisterD3DXImageDecoders()
{
    const D3DXImageDecodeFunction apfnDecoders[] = {DecodeDDS, DecodePNG, DecodeBMP, DecodeTGA};
    bool bAll = true;
    // The call stands on the left of && so that a decoder is still registered after an earlier one
    // was refused.
    for (D3DXImageDecodeFunction pfnDecode : apfnDecoders)
        bAll = D3DXRegisterImageDecoder(pfnDecode) && bAll;
    return bAll;
}
