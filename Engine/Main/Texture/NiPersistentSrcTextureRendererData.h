// NiPersistentSrcTextureRendererData: a source texture's image kept in renderer-ready form and saved in scene
// files in place of its pixel data. Same level and face layout as NiPixelData (NiPixelLevelTable: one allocation
// holding the faces, then the width, height and offset tables), plus the face size and the platform it was prepared
// for.
//
// Loading checks the level tables against the format and the bytes the file holds (a mismatch marks the stream
// malformed). A renderer may register a subclass under this class's file name; RestoreBaseFactory puts this
// class's own create function back. One object is used by one thread at a time.
#pragma once

#include "NiPixelStore.h"

#include <cstdint>

class NiPersistentSrcTextureRendererData : public NiPixelStore
{
    NiDeclareTypeRecord(NiPersistentSrcTextureRendererData, NiObject)

public:
    enum TargetPlatform : std::uint32_t
    {
        NI_ANY = 0,
        NI_XENON = 1,
        NI_PS3 = 2,
        NI_DX9 = 3
    };

    NiPersistentSrcTextureRendererData();
    ~NiPersistentSrcTextureRendererData() override;
    NiPersistentSrcTextureRendererData(const NiPersistentSrcTextureRendererData&) = delete;
    NiPersistentSrcTextureRendererData& operator=(const NiPersistentSrcTextureRendererData&) = delete;

    // Removes whatever create function the class registry holds for this class's name and registers this one's.
    static void RestoreBaseFactory();

    void SetPixelFormat(const NiTexelFormat& kFormat) { m_kFormat = kFormat; }
    void SetPalette(NiPalette* pkPalette);

    std::uint32_t GetWidth(std::uint32_t uiLevel = 0) const;
    std::uint32_t GetHeight(std::uint32_t uiLevel = 0) const;
    std::uint32_t GetOffset(std::uint32_t uiLevel) const;
    std::uint32_t GetFaceSize() const;
    std::uint32_t GetPlatformFaceSize() const { return m_uiPlatformFaceSize; }
    void SetPlatformFaceSize(std::uint32_t uiSize) { m_uiPlatformFaceSize = uiSize; }
    void SetPixelStride(std::uint32_t uiStride) { m_uiPixelStride = uiStride; }
    std::uint32_t GetTargetPlatform() const { return m_uiTargetPlatform; }
    void SetTargetPlatform(std::uint32_t uiPlatform) { m_uiTargetPlatform = uiPlatform; }
    // The level tables, levels entries each (offsets levels + 1), null when empty; the caller fills them after
    // AllocatePixels.
    std::uint32_t* GetWidths() { return m_kLevels.GetWidths(); }
    std::uint32_t* GetHeights() { return m_kLevels.GetHeights(); }
    std::uint32_t* GetOffsets() { return m_kLevels.GetOffsets(); }

    // Same rules as NiPixelData::AllocatePixels.
    virtual bool AllocatePixels(std::uint32_t uiLevels, std::uint32_t uiFaces, std::uint32_t uiFaceSize);
    virtual void ReleasePixels();

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    std::uint32_t m_uiPlatformFaceSize = 0;
    std::uint32_t m_uiTargetPlatform = NI_ANY;
};
