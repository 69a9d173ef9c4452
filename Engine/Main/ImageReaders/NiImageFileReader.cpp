/*
 * Supplies the defaults and helpers that concrete readers build on: the header query for flat
 * images, the extension comparison, and the choice between refilling a caller's pixel data and
 * creating new.
 */
#include "NiImageFileReader.h"

#include <win32crt.h>

NiImageFileReader::NiImageFileReader() = default;

NiImageFileReader::~NiImageFileReader() = default;

bool NiImageFileReader::ReadImageHeader(NiByteStream& kFile, std::uint32_t& uiWidth, std::uint32_t& uiHeight,
                                        NiTexelFormat& kFormat, bool& bMipmapped, std::uint32_t& uiFaces)
{
    if (!ReadFlatImageHeader(kFile, uiWidth, uiHeight, kFormat))
        return false;
    // Reached only after success, so a failed query leaves these two outputs alone.
    bMipmapped = false;
    uiFaces = 1;
    return true;
}

// A reader that overrides neither this nor ReadImageHeader answers every header query with false.
bool NiImageFileReader::ReadFlatImageHeader(NiByteStream&, std::uint32_t&, std::uint32_t&, NiTexelFormat&)
{
    return false;
}

bool NiImageFileReader::ExtensionIs(const char* pcExtension, const char* pcWanted)
{
    return pcExtension && pcWanted && _stricmp(pcExtension, pcWanted) == 0;
}

NiPixelData* NiImageFileReader::ReuseOrCreatePixelData(NiPixelData* pkReuse, std::uint32_t uiWidth,
                                                       std::uint32_t uiHeight, const NiTexelFormat& kFormat,
                                                       std::uint32_t uiLevels, std::uint32_t uiFaces)
{
    // Every property must match, because callers write whole levels without checking sizes again;
    // GetPixels() comes first to rule out an object without pixels.
    if (pkReuse && pkReuse->GetPixels() && pkReuse->LevelWidth(0) == uiWidth && pkReuse->LevelHeight(0) == uiHeight &&
        pkReuse->GetPixelFormat() == kFormat && pkReuse->GetMipmapLevels() == uiLevels &&
        pkReuse->GetFaces() == uiFaces)
        return pkReuse;
    return NiPixelData::Create(uiWidth, uiHeight, kFormat, uiLevels, uiFaces);
}
