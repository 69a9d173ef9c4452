/*
 * Loads a whole scene file through a local NiObjectStream and returns its single top-level object
 * as pixel data; the header query runs the same load and copies the description out.
 */
#include "NiEmbeddedImageReader.h"

#include "NiObjectStream.h"
#include "NiTexelFormat.h"

NiEmbeddedImageReader::~NiEmbeddedImageReader() = default;

bool NiEmbeddedImageReader::AcceptsExtension(const char* pcExtension) const
{
    return ExtensionIs(pcExtension, ".nif");
}

NiRefPtr<NiPixelData> NiEmbeddedImageReader::ReadImage(NiByteStream& kFile, NiPixelData*)
{
    // A stream of its own per read: nothing of one file outlives its read, so reads need no reader-wide lock.
    NiObjectStream kStream;
    // The count is checked before index 0 is used, so an empty file is refused here.
    if (!kStream.Load(&kFile) || kStream.GetObjectCount() != 1)
        return nullptr;
    return NiCastTo<NiPixelData>(kStream.GetObjectAt(0));
}

bool NiEmbeddedImageReader::ReadImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                            NiTexelFormat& kFormat, bool& bMipmapped, std::uint32_t& uiFaces)
{
    // Costs a full load and advances the stream; the loaded pixels are dropped on return.
    NiRefPtr<NiPixelData> spData = ReadImage(kFile, nullptr);
    if (!spData)
        return false;
    uiWidth = spData->LevelWidth(0);
    uiHeight = spData->LevelHeight(0);
    kFormat = spData->GetPixelFormat();
    bMipmapped = spData->GetMipmapLevels() > 1;
    uiFaces = spData->GetFaces();
    return true;
}
