// NiPalette: the colour table of palettised pixel data (NiPixelData with a TK_PAL or TK_PALA format).
//
// Entries are 4 bytes: red, green, blue, alpha. The alpha bytes mean something only when HasAlpha. The palette
// owns its entry array and its renderer data (destroyed through the virtual destructor); pixel data shares the
// palette by reference count. Every palette is on one process-wide list (oldest first) guarded by the
// palette-list lock, which covers only append and unlink; everything else belongs to the caller's thread.
// A renderer that keeps data per palette installs its create function with SetRendererDataCreator.
#pragma once

#include "NiObject.h"

#include <cstdint>

class NiPalette : public NiObject
{
    NiDeclareTypeRecord(NiPalette, NiObject)

public:
    // One palette entry, in memory order.
    struct Entry
    {
        std::uint8_t ucRed;
        std::uint8_t ucGreen;
        std::uint8_t ucBlue;
        std::uint8_t ucAlpha;
    };

    // The renderer's data for one palette.
    class RendererData
    {
    public:
        virtual ~RendererData();
    };
    typedef void (*RendererDataCreator)(NiPalette* pkPalette);

    // A palette file entry count above this is refused (the largest index range is 8 bits; a little room).
    static constexpr std::uint32_t MAX_ENTRY_COUNT = 65536;

    NiPalette();
    // Copies uiCount entries (pkEntries may be null: the entries are then zero).
    NiPalette(bool bHasAlpha, std::uint32_t uiCount, const Entry* pkEntries);
    NiPalette(const NiPalette& kOther);
    NiPalette& operator=(const NiPalette& kOther);
    ~NiPalette() override;

    // Entry array (null when the palette is empty or its allocation failed: then GetEntryCount is 0).
    Entry* GetEntries() { return m_pkEntries; }
    const Entry* GetEntries() const { return m_pkEntries; }
    std::uint32_t GetEntryCount() const { return m_uiEntryCount; }
    bool HasAlpha() const { return m_bHasAlpha; }
    void SetAlpha(bool bHasAlpha) { m_bHasAlpha = bHasAlpha; }
    std::uint32_t GetRevision() const { return m_uiRevision; }
    // Marks the entries as changed for renderer-side caches.
    void MarkAsChanged() { m_uiRevision++; }

    RendererData* GetRendererData() const { return m_pkRendererData; }
    // Takes ownership; destroys the previous data.
    void SetRendererData(RendererData* pkData);

    // The renderer's create function, called for new, copied and loaded palettes; null when no renderer exists.
    static void SetRendererDataCreator(RendererDataCreator pfnCreator);

    // Global palette list (oldest first); read it only while no other thread creates or destroys palettes.
    static NiPalette* GetListHead();
    NiPalette* GetNext() const { return m_pkNextPalette; }

    void ReadFromStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    bool ReplaceEntries(std::uint32_t uiCount, const Entry* pkEntries);
    void CreateRendererData();
    void AddToList();
    void RemoveFromList();

    bool m_bHasAlpha = false;
    std::uint32_t m_uiEntryCount = 0;
    std::uint32_t m_uiRevision = 1;
    Entry* m_pkEntries = nullptr;
    RendererData* m_pkRendererData = nullptr;
    NiPalette* m_pkPrevPalette = nullptr;
    NiPalette* m_pkNextPalette = nullptr;
};
