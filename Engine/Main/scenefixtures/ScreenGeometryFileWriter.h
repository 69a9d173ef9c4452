// Hand-written bodies of the older screen-space classes, which load from scene files but have no setters:
// NiScreenGeometryData (any version, elements with empty places) and NiScreenPolygon (20.2.0.7), and the property
// state a screen polygon draws with. Every float of a body is a running counter, so that each one differs.
#pragma once

#include "NiActiveProperties.h"
#include "NiRefPtr.h"
#include "SceneFileWriter.h"

#include <cstdint>
#include <vector>

inline constexpr std::uint32_t SCREEN_CURRENT_VERSION = 0x14020007;
inline constexpr std::uint32_t SCREEN_LEGACY_VERSION = 0x0A000102; // stores the triangles after the pixel-accurate flag

// One element of a hand-written NiScreenGeometryData body; 0 vertices leaves its place empty.
struct ScreenElementSpec
{
    std::uint16_t usVertices = 0;
    bool bPositions = false;
    bool bColors = false;
    std::uint16_t usSets = 0;
};

struct ScreenDataSpec
{
    std::uint32_t uiVersion = SCREEN_CURRENT_VERSION;
    std::uint16_t usVertices = 4;
    bool bPixelAccurate = true;
    // Legacy files: the replacement vertex count, the triangle count, the list length and the list.
    std::uint16_t usLegacyVertices = 4;
    std::uint16_t usTriangles = 2;
    std::uint16_t usListLength = 6;
    std::vector<std::uint16_t> kList = {0, 1, 2, 0, 2, 3};
    std::uint32_t uiElementCount = 0xFFFFFFFF; // the number of elements listed unless set
    std::vector<ScreenElementSpec> kElements = {{4, true, true, 2}, {}, {3, true, false, 0}, {}};
};

// An NiScreenGeometryData body: the geometry data fields (with a triangle list from 10.0.1.15 on), the flag, the
// legacy triangles, the elements.
std::vector<std::uint8_t> ScreenDataBody(const ScreenDataSpec& kSpec);

// A file of the version kSpec names, holding the data body alone as its top-level object.
std::vector<std::uint8_t> ScreenDataFile(const ScreenDataSpec& kSpec);

// An NiScreenPolygon body of a 20.2.0.7 file: vertices, optional texture coordinates and colours, links.
// uiFloats replaces the number of position floats written when set.
std::vector<std::uint8_t> ScreenPolygonBody(std::uint16_t usVertices, bool bTextures, bool bColors,
                                            const std::vector<std::uint32_t>& kLinks, std::uint32_t uiFloats = ~0u);

// A property state with alpha blending on and a default z-buffer property.
NiRefPtr<NiActiveProperties> ScreenPolygonState();
