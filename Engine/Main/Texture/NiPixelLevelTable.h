// NiPixelLevelTable: the level and face layout of an image in memory, shared by NiPixelData and
// NiPersistentSrcTextureRendererData.
//
// One allocation holds the faces one after another (level l of face f starts at f * FaceSize + offsets[l]),
// followed by the width, height and offset tables (levels entries each, offsets one more: the last offset is the
// face size). The table owns the allocation and frees it in Release and in its destructor; the owning object
// keeps the format, the stride and the palette. Failure: an allocation that fails or does not fit leaves the
// table empty (null pixels, 0 levels and faces). One object is used by one thread at a time.
#pragma once

#include <cstdint>

class NiObjectStream;

class NiPixelLevelTable
{
public:
    // Most levels a chain can have (32-bit sizes halve to 1 in at most 32 steps) and most faces (a cube map).
    static constexpr std::uint32_t MAX_LEVELS = 32;
    static constexpr std::uint32_t MAX_FACES = 6;

    // Level tables before a buffer exists: built for a new image or read from a file.
    struct Layout
    {
        std::uint32_t m_uiLevels = 0;
        std::uint32_t m_auiWidth[MAX_LEVELS] = {};
        std::uint32_t m_auiHeight[MAX_LEVELS] = {};
        std::uint32_t m_auiOffset[MAX_LEVELS + 1] = {};

        std::uint32_t FaceSize() const { return m_auiOffset[m_uiLevels]; }
        // Reads uiLevels (width, height, offset) triples and the closing offset. False, with nothing read, when
        // the count is 0 or above MAX_LEVELS; read failures are left to the stream's malformed mark.
        bool Read(NiObjectStream& kStream, std::uint32_t uiLevels);
        // Offsets start at 0 and never fall.
        bool OffsetsRise() const;
    };

    NiPixelLevelTable() = default;
    ~NiPixelLevelTable();
    NiPixelLevelTable(const NiPixelLevelTable&) = delete;
    NiPixelLevelTable& operator=(const NiPixelLevelTable&) = delete;

    // Frees the previous buffer, then allocates faces x (face size rounded up to 4) bytes plus the tables. Until
    // the caller fills them (SetTables), the tables hold zero levels of size 0 closed by the face size. False (and
    // the table empty) when the allocation fails.
    bool Allocate(std::uint32_t uiLevels, std::uint32_t uiFaces, std::uint32_t uiFaceSize);
    void Release();
    // Copies the layout's tables into the buffer (allocated for the same level count).
    void SetTables(const Layout& kLayout);
    // Allocates the other table's layout and copies its tables and every face; false (empty) when it cannot.
    bool CopyFrom(const NiPixelLevelTable& kOther);

    std::uint8_t* GetPixels() const { return m_pucPixels; }
    std::uint32_t* GetWidths() const { return m_puiWidth; }
    std::uint32_t* GetHeights() const { return m_puiHeight; }
    std::uint32_t* GetOffsets() const { return m_puiOffsetInBytes; }
    std::uint32_t GetLevels() const { return m_uiLevels; }
    std::uint32_t GetFaces() const { return m_uiFaces; }

    // 0 for a level that does not exist.
    std::uint32_t GetWidth(std::uint32_t uiLevel) const { return uiLevel < m_uiLevels ? m_puiWidth[uiLevel] : 0; }
    std::uint32_t GetHeight(std::uint32_t uiLevel) const { return uiLevel < m_uiLevels ? m_puiHeight[uiLevel] : 0; }
    std::uint32_t GetLevelSize(std::uint32_t uiLevel) const;
    // Offsets 0 to levels (the last is the face size); 0 past them.
    std::uint32_t GetOffset(std::uint32_t uiLevel) const;
    std::uint32_t GetFaceSize() const { return m_puiOffsetInBytes ? m_puiOffsetInBytes[m_uiLevels] : 0; }
    // Start of one level of one face; null when either does not exist.
    std::uint8_t* GetLevelPixels(std::uint32_t uiLevel, std::uint32_t uiFace) const;

    // Scene-file parts: the (width, height, offset) triples and the face size; the pixel bytes face after face.
    void WriteTables(NiObjectStream& kStream) const;
    void ReadFaces(NiObjectStream& kStream);
    void WriteFaces(NiObjectStream& kStream) const;

    // Equal level and face counts, tables and face size, and equal bytes of the first face.
    bool Equals(const NiPixelLevelTable& kOther) const;

private:
    std::uint8_t* m_pucPixels = nullptr;
    std::uint32_t* m_puiWidth = nullptr;
    std::uint32_t* m_puiHeight = nullptr;
    std::uint32_t* m_puiOffsetInBytes = nullptr;
    std::uint32_t m_uiLevels = 0;
    std::uint32_t m_uiFaces = 0;
};
