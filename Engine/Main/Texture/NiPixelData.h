// NiPixelData: an image in memory: one pixel format (NiTexelFormat), a chain of mipmap levels, one or more faces
// (six for a cube map) and, for palettised formats, a shared NiPalette.
//
// Layout (NiPixelLevelTable): one allocation holds the faces one after another, each FaceSize bytes (level l of
// face f starts at f * FaceSize + offsets[l]), followed by the width, height and offset tables. Rows run top to
// bottom with no padding; a 4-bit level packs two pixels a byte, the left pixel in the high nibble; DXT levels are
// 4x4 blocks. The object owns the allocation; the palette is shared by reference count.
//
// Failure: a buffer that cannot be allocated (or a size that does not fit 32 bits) leaves the object empty
// (GetPixels null, 0 levels); Create answers null then. Loading from a scene file checks the level tables against
// the format and the bytes the file holds, and marks the stream malformed when they disagree.
// Threads: one object is used by one thread at a time.
#pragma once

#include "NiPixelStore.h"

#include <cstdint>

class NiPixelData : public NiPixelStore
{
    NiDeclareTypeRecord(NiPixelData, NiObject)

public:
    // Most levels a chain can have (32-bit sizes halve to 1 in at most 32 steps) and most faces.
    static constexpr std::uint32_t MAX_LEVELS = NiPixelLevelTable::MAX_LEVELS;
    static constexpr std::uint32_t MAX_FACES = NiPixelLevelTable::MAX_FACES;

    // Empty object (the scene-file class registry's): default format, no palette, no pixels, revision 1.
    NiPixelData();
    // Levels 0 means the full chain. The pixel contents are undefined until written.
    NiPixelData(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiTexelFormat& kFormat, std::uint32_t uiLevels = 1,
                std::uint32_t uiFaces = 1);
    // Same format, levels, stride and faces, a copy of the pixels and of the palette (a new palette object).
    NiPixelData(const NiPixelData& kOther);
    NiPixelData& operator=(const NiPixelData&) = delete;
    ~NiPixelData() override;

    // A new pixel data as the constructor builds it, or null when the size is zero, the level or face count is out
    // of range, or the buffer cannot be allocated.
    static NiPixelData* Create(std::uint32_t uiWidth, std::uint32_t uiHeight, const NiTexelFormat& kFormat,
                               std::uint32_t uiLevels = 1, std::uint32_t uiFaces = 1);

    // 0 when either is 0, else 1 + floor(log2(max(width, height))).
    static std::uint32_t ComputeFullChainLevels(std::uint32_t uiWidth, std::uint32_t uiHeight);
    // Bytes of one level of that size in that format (64-bit: callers check it fits).
    static std::uint64_t ComputeLevelSize(const NiTexelFormat& kFormat, std::uint32_t uiWidth, std::uint32_t uiHeight);

    // Replaces the palette reference (null detaches).
    void AttachPalette(NiPalette* pkPalette);

    // Start of one level of one face; null when the level or face does not exist.
    std::uint8_t* LevelPixels(std::uint32_t uiLevel = 0, std::uint32_t uiFace = 0);
    const std::uint8_t* LevelPixels(std::uint32_t uiLevel = 0, std::uint32_t uiFace = 0) const;
    // Size of a level (0 for a level that does not exist).
    std::uint32_t LevelWidth(std::uint32_t uiLevel = 0) const;
    std::uint32_t LevelHeight(std::uint32_t uiLevel = 0) const;
    std::uint32_t LevelSize(std::uint32_t uiLevel = 0) const;
    std::uint32_t LevelOffset(std::uint32_t uiLevel) const;
    std::uint32_t FaceSize() const;
    std::uint32_t TotalSize() const { return FaceSize() * GetFaces(); }

    std::uint32_t GetRevision() const { return m_uiRevision; }
    // Marks the pixels as changed for renderer-side caches.
    void MarkAsChanged() { m_uiRevision++; }

    // Allocates faces x (face size rounded up to 4) bytes plus the three tables; frees the previous buffer. The
    // tables are left for the caller to fill. False (and the object empty) when the allocation fails.
    bool AllocatePixels(std::uint32_t uiLevels, std::uint32_t uiFaces, std::uint32_t uiFaceSize);
    // Frees the buffer and clears the table pointers.
    void ReleasePixels();

    // Whether tables read from a file describe a layout the format allows: offsets start at 0 and rise, each
    // level holds at least what its size needs in that format, and the last offset is the face size.
    static bool CheckLevelTables(const NiTexelFormat& kFormat, std::uint32_t uiLevels, const std::uint32_t* puiWidths,
                                 const std::uint32_t* puiHeights, const std::uint32_t* puiOffsets);

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    bool BuildLevels(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiLevels, std::uint32_t uiFaces);

    std::uint32_t m_uiRevision = 1;
};
