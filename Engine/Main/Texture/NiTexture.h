// NiTexture: the base of every texture that materials, properties and effects point at and that the renderer
// turns into a device resource.
//
// A texture holds its format preferences (FormatPrefs) and owns the renderer's per-texture object. Every live
// texture is linked into one process-wide list (oldest first) so that the renderer can walk them on device loss
// and purges; construction appends, destruction unlinks, both under the texture-list lock. Walking the list
// (GetListHead, GetNext) is for the renderer and the texture palette; a walker that may race with creation on
// another thread holds the list lock (LockList/UnlockList).
//
// The replacement images (codes 0x80000000 to 0x80000009) are 32 x 32 checkers that renderers draw in place of
// a texture they cannot use; they are built on first request in the replacement format and cached.
// Failure: null results; nothing is reported.
#pragma once

#include "NiObjectNET.h"
#include "NiTexelFormat.h"

#include <atomic>
#include <cstdint>

class NiPixelData;

class NiTexture : public NiObjectNET
{
    NiDeclareTypeRecord(NiTexture, NiObjectNET)

public:
    // Preferred layout of the texture on the device.
    enum PixelLayout : std::int32_t
    {
        PL_PALETTE_8 = 0,
        PL_HIGH_COLOR_16 = 1,
        PL_TRUE_COLOR_32 = 2,
        PL_COMPRESSED = 3,
        PL_BUMP = 4,
        PL_PALETTE_4 = 5,
        PL_DEFAULT = 6,
        PL_SINGLE_COLOR_8 = 7,
        PL_SINGLE_COLOR_16 = 8,
        PL_SINGLE_COLOR_32 = 9,
        PL_DOUBLE_COLOR_32 = 10,
        PL_DOUBLE_COLOR_64 = 11,
        PL_FLOAT_COLOR_32 = 12,
        PL_FLOAT_COLOR_64 = 13,
        PL_FLOAT_COLOR_128 = 14
    };
    enum AlphaFormat : std::int32_t
    {
        AF_NONE = 0,
        AF_BINARY = 1,
        AF_SMOOTH = 2,
        AF_DEFAULT = 3
    };
    enum MipmapFormat : std::int32_t
    {
        MM_NO = 0,
        MM_YES = 1,
        MM_DEFAULT = 2 // follow the renderer's global mipmap default
    };

    // The three preferences travel together; creation functions copy them.
    struct FormatPrefs
    {
        std::int32_t m_ePixelLayout = PL_DEFAULT;
        std::int32_t m_eAlphaFormat = AF_DEFAULT;
        std::int32_t m_eMipMapped = MM_DEFAULT;

        bool operator==(const FormatPrefs& kOther) const = default;
    };

    // The renderer's object for one texture; the texture owns it and deletes it through the virtual destructor.
    class RendererData
    {
    public:
        RendererData(std::uint32_t uiWidth = 0, std::uint32_t uiHeight = 0) : m_uiWidth(uiWidth), m_uiHeight(uiHeight)
        {
        }
        virtual ~RendererData();
        RendererData(const RendererData&) = delete;
        RendererData& operator=(const RendererData&) = delete;

        std::uint32_t GetWidth() const { return m_uiWidth; }
        std::uint32_t GetHeight() const { return m_uiHeight; }

    protected:
        std::uint32_t m_uiWidth;
        std::uint32_t m_uiHeight;
    };

    // Replacement codes: index = code & 0x7FFFFFFF.
    static constexpr std::uint32_t REPLACEMENT_FIRST = 0x80000000u;
    static constexpr std::uint32_t REPLACEMENT_COUNT = 10;
    static constexpr std::uint32_t REPLACEMENT_SIZE = 32;

    NiTexture();
    ~NiTexture() override;

    virtual std::uint32_t GetWidth() const = 0;
    virtual std::uint32_t GetHeight() const = 0;

    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

    const FormatPrefs& GetFormatPrefs() const { return m_kFormatPrefs; }
    void SetFormatPrefs(const FormatPrefs& kPrefs) { m_kFormatPrefs = kPrefs; }
    // Acquire and release: a thread that finds the data a loader thread has just created sees it whole.
    RendererData* GetRendererData() const { return m_pkRendererData.load(std::memory_order_acquire); }
    // Replaces the renderer data; the previous one is deleted.
    void SetRendererData(RendererData* pkData);
    // Forgets the renderer data without deleting it (its owner is deleting it) and returns it.
    RendererData* DetachRendererData() { return m_pkRendererData.exchange(nullptr, std::memory_order_acq_rel); }

    // The oldest live texture and the next newer one.
    static NiTexture* GetListHead();
    static NiTexture* GetListTail();
    NiTexture* GetNext() const { return m_pkNext; }
    NiTexture* GetPrev() const { return m_pkPrev; }
    static void LockList();
    static void UnlockList();

    // The built-in replacement image for a renderer failure code, or null for a code outside the ten (and for
    // any non-negative code). The texture argument is not used.
    static NiPixelData* GetReplacementTexture(NiTexture* pkTexture, std::uint32_t uiCode);
    // Copies the format the replacements are built in and releases every cached replacement.
    static void SetReplacementFormat(const NiTexelFormat& kFormat);
    static const NiTexelFormat& GetReplacementFormat();
    // Releases the cached replacements (library shut-down).
    static void ReleaseReplacementTextures();

protected:
    FormatPrefs m_kFormatPrefs;
    std::atomic<RendererData*> m_pkRendererData;

private:
    void AddToList();
    void RemoveFromList();

    NiTexture* m_pkPrev;
    NiTexture* m_pkNext;
};
