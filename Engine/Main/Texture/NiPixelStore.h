// NiPixelStore: what an image in memory (NiPixelData) and a texture's renderer-ready image
// (NiPersistentSrcTextureRendererData) share: a texel format, an optional shared palette, the pixel stride and the
// level tables with the pixel bytes (NiPixelLevelTable), and how that head is streamed and compared.
//
// In a scene file both kinds begin alike: the format's fields, the palette's link, the level count, the stride and
// the three level tables; each kind reads and writes what follows. The base has no type record of its own (each
// kind's record names NiObject as its parent). One object is used by one thread at a time.
#pragma once

#include "NiObject.h"
#include "NiPixelLevelTable.h"
#include "NiRefPtr.h"
#include "NiTexelFormat.h"

#include <cstdint>

class NiPalette;

class NiPixelStore : public NiObject
{
public:
    ~NiPixelStore() override;

    const NiTexelFormat& GetPixelFormat() const { return m_kFormat; }
    NiPalette* GetPalette() const;

    // Start of the whole buffer (face 0, level 0), null when empty.
    std::uint8_t* GetPixels() { return m_kLevels.GetPixels(); }
    const std::uint8_t* GetPixels() const { return m_kLevels.GetPixels(); }
    std::uint32_t GetMipmapLevels() const { return m_kLevels.GetLevels(); }
    std::uint32_t GetFaces() const { return m_kLevels.GetFaces(); }
    std::uint32_t GetPixelStride() const { return m_uiPixelStride; }

    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;

protected:
    NiPixelStore();
    explicit NiPixelStore(const NiTexelFormat& kFormat);
    // Copies the object part and the format; the kind copies the rest.
    NiPixelStore(const NiPixelStore& kOther);

    // Reads the head after the object part: the format into the object, the palette's link for ResolveLinks, the
    // stride and the level tables into the outputs. False, with the stream marked malformed, when the tables
    // cannot be read.
    bool ReadHead(NiObjectStream& kStream, std::uint32_t& uiStride, NiPixelLevelTable::Layout& kLayout);
    // Writes the object part and the head.
    void WriteHead(NiObjectStream& kStream);
    // Same format, equal palettes where this one has one, same stride and equal levels and pixels.
    bool HeadEquals(const NiPixelStore& kOther) const;

    NiTexelFormat m_kFormat;
    NiRefPtr<NiPalette> m_spPalette;
    NiPixelLevelTable m_kLevels;
    std::uint32_t m_uiPixelStride = 0;
};
