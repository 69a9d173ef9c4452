/*
 * Writes screen geometry and screen polygon bodies from a specification, choosing fields by file
 * version, and builds a matching property state. The counts in the specification are written as
 * given, apart from the lists they describe, so a caller can make the two disagree. ScreenDataFile
 * wraps a data body into a whole file through BuildSceneFile.
 */
#include "ScreenGeometryFileWriter.h"

#include "NiAlphaProperty.h"
#include "NiObjectStream.h"
#include "NiScreenGeometryData.h"
#include "NiZBufferProperty.h"

namespace
{
// Element values: a running counter, so that every float of a file differs.
void WriteScreenFloats(SceneBytes& kBody, std::uint32_t uiCount, float& fNext)
{
    // fNext is a reference so that the numbering carries on from one call to the next within a
    // body.
    for (std::uint32_t i = 0; i < uiCount; i++)
        kBody.F32(fNext++);
}
} // namespace

std::vector<std::uint8_t> ScreenDataBody(const ScreenDataSpec& kSpec)
{
    const std::uint32_t uiVersion = kSpec.uiVersion;
    SceneBytes kBody = SceneBody(uiVersion);
    WriteObjectPart(kBody, uiVersion);
    if (uiVersion >= 0x0A010072)
        kBody.U32(0);
    kBody.U16(kSpec.usVertices);
    if (uiVersion >= 0x0A000110)
    {
        kBody.U8(0);
        kBody.U8(0);
    }
    kBody.U8(1);
    float fPosition = 0.0f;
    WriteScreenFloats(kBody, 3u * kSpec.usVertices, fPosition);
    kBody.U16(0); // data flags: no texture sets
    kBody.U8(0);  // no normals
    for (float fBound : {1.0f, 1.0f, 0.0f, 2.0f})
        kBody.F32(fBound);
    kBody.U8(0);  // no colours
    kBody.U16(0); // consistency
    if (uiVersion >= 0x0A030007)
        kBody.U32(NiObjectStream::NULL_LINK_ID);
    if (uiVersion >= NiScreenGeometryData::VERSION_TRI_SHAPE_DATA)
    {
        kBody.U16(kSpec.usTriangles);
        // The list length takes 32 bits here but 16 bits in the legacy layout below. kList is
        // written in full whatever the length says.
        kBody.U32(kSpec.usListLength);
        if (uiVersion >= 0x0A000111)
            kBody.U8(1);
        for (std::uint16_t usIndex : kSpec.kList)
            kBody.U16(usIndex);
        kBody.U16(0); // no shared-normal groups
    }

    kBody.U8(kSpec.bPixelAccurate ? 1 : 0);
    if (uiVersion < NiScreenGeometryData::VERSION_TRI_SHAPE_DATA)
    {
        kBody.U16(kSpec.usLegacyVertices);
        kBody.U16(kSpec.usTriangles);
        kBody.U16(kSpec.usListLength);
        for (std::uint16_t usIndex : kSpec.kList)
            kBody.U16(usIndex);
    }

    // 0xFFFFFFFF means the real number of elements; another value is written as it stands while
    // the loop below still writes every listed element.
    kBody.U32(kSpec.uiElementCount != 0xFFFFFFFF ? kSpec.uiElementCount
                                                 : static_cast<std::uint32_t>(kSpec.kElements.size()));
    // Starts at 100 to stay clear of the default positions, 0 to 11. The default first element
    // takes 100 to 107 for positions, 108 to 123 for colours and 124 to 139 for two texture sets;
    // the third takes 140 to 145.
    float fNext = 100.0f;
    for (const ScreenElementSpec& kElement : kSpec.kElements)
    {
        kBody.U16(kElement.usVertices);
        // An empty place consists of its zero vertex count alone, with no flags or set count after
        // it.
        if (kElement.usVertices == 0)
            continue;
        kBody.U8(kElement.bPositions ? 1 : 0);
        if (kElement.bPositions)
            WriteScreenFloats(kBody, 2u * kElement.usVertices, fNext);
        kBody.U8(kElement.bColors ? 1 : 0);
        if (kElement.bColors)
            WriteScreenFloats(kBody, 4u * kElement.usVertices, fNext);
        kBody.U16(kElement.usSets);
        WriteScreenFloats(kBody, 2u * kElement.usVertices * kElement.usSets, fNext);
    }
    return kBody.m_kBytes;
}

std::vector<std::uint8_t> ScreenDataFile(const ScreenDataSpec& kSpec)
{
    return BuildSceneFile(kSpec.uiVersion, {{"NiScreenGeometryData", ScreenDataBody(kSpec)}}, {}, {0});
}

std::vector<std::uint8_t> ScreenPolygonBody(std::uint16_t usVertices, bool bTextures, bool bColors,
                                            const std::vector<std::uint32_t>& kLinks, std::uint32_t uiFloats)
{
    SceneBytes kBody = SceneBody(SCREEN_CURRENT_VERSION);
    kBody.U16(usVertices);
    float fNext = 1.0f;
    // Only the number of position floats is replaced; the vertex count above and the arrays below
    // still follow usVertices.
    WriteScreenFloats(kBody, uiFloats != ~0u ? uiFloats : 3u * usVertices, fNext);
    kBody.U8(bTextures ? 1 : 0);
    if (bTextures)
        WriteScreenFloats(kBody, 2u * usVertices, fNext);
    kBody.U8(bColors ? 1 : 0);
    if (bColors)
        WriteScreenFloats(kBody, 4u * usVertices, fNext);
    kBody.U32(static_cast<std::uint32_t>(kLinks.size()));
    for (std::uint32_t uiLink : kLinks)
        kBody.U32(uiLink);
    return kBody.m_kBytes;
}

NiRefPtr<NiActiveProperties> ScreenPolygonState()
{
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    spAlpha->SetAlphaBlending(true);
    NiRefPtr<NiActiveProperties> spState = new NiActiveProperties;
    spState->SetProperty(spAlpha);
    spState->SetProperty(new NiZBufferProperty);
    return spState;
}
