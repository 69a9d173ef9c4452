// NiDX9DisplayFormatInfo: what one display (adapter) format supports on one device type: for each back-buffer
// format that can render on it, which depth-stencil candidates match, and their multisample types and quality
// levels, windowed and full screen.
//
// Depth-stencil candidates are a fixed list of nine formats; a slot number indexes the per-back-buffer depth
// tables. Owned by its NiDX9DeviceInfo, which owns the depth tables through it; built once with the adapter
// catalog and read-only afterwards. Queries answer 0 / false when nothing fits.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "NiHeapObject.h"
#include "NiTMap.h"

struct IDirect3D9;

class NiDX9DisplayFormatInfo : public NiHeapObject
{
public:
    static constexpr std::uint32_t DEPTH_CANDIDATE_COUNT = 9;

    struct DepthStencilEntry
    {
        std::uint8_t ucUsable;
        // Quality levels of non-maskable multisampling.
        std::uint8_t ucQualityLevels;
        // Bit n-1 set when the n-sample type is supported (n = 1 is the non-maskable type).
        std::uint16_t usMultiSampleMask;
    };

    // Per back-buffer format: the windowed entries, then the full-screen entries, in candidate slot order.
    struct DepthTable : public NiHeapObject
    {
        DepthStencilEntry akWindowed[DEPTH_CANDIDATE_COUNT];
        DepthStencilEntry akFullScreen[DEPTH_CANDIDATE_COUNT];
    };

    NiDX9DisplayFormatInfo(D3DFORMAT eFormat, bool bUsableWindowed, bool bUsableFullScreen);
    ~NiDX9DisplayFormatInfo();

    NiDX9DisplayFormatInfo(const NiDX9DisplayFormatInfo&) = delete;
    NiDX9DisplayFormatInfo& operator=(const NiDX9DisplayFormatInfo&) = delete;

    // Probes every back-buffer format of the renderer against this display format and fills the depth tables.
    // Failed queries leave formats out; nothing is reported.
    void Build(IDirect3D9* pkD3D9, UINT uiAdapter, D3DDEVTYPE eDeviceType);

    D3DFORMAT GetFormat() const { return m_eFormat; }
    bool IsUsableWindowed() const { return m_bUsableWindowed; }
    bool IsUsableFullScreen() const { return m_bUsableFullScreen; }

    // The depth table of a back-buffer format, or null when no candidate fits it.
    const DepthTable* GetDepthTable(D3DFORMAT eBackBufferFormat) const;

    // The candidate closest to the wanted depth and stencil bits among those usable full screen (ties go to
    // the later slot); D3DFMT_UNKNOWN when the back-buffer format has no depth table.
    D3DFORMAT SelectDepthStencilFormat(D3DFORMAT eBackBufferFormat, int iDepthBits, int iStencilBits) const;
    // The same with this display format as the back-buffer format.
    D3DFORMAT SelectDepthStencilFormat(int iDepthBits, int iStencilBits) const;

    // Quality levels of non-maskable multisampling for the pair; 0 when unknown.
    std::uint32_t GetQualityLevels(bool bWindowed, D3DFORMAT eBackBufferFormat, D3DFORMAT eDepthFormat) const;
    // Whether the pair supports the multisample type (D3DMULTISAMPLE_NONE always, given a table and a slot).
    bool IsMultiSampleSupported(bool bWindowed, D3DMULTISAMPLE_TYPE eType, D3DFORMAT eBackBufferFormat,
                                D3DFORMAT eDepthFormat) const;

    // The slot of a depth-stencil candidate, or -1 for a format that is none.
    static int GetDepthStencilSlot(D3DFORMAT eFormat);
    static D3DFORMAT GetDepthStencilCandidate(std::uint32_t uiSlot);

private:
    const DepthStencilEntry* FindEntry(bool bWindowed, D3DFORMAT eBackBufferFormat, D3DFORMAT eDepthFormat) const;

    D3DFORMAT m_eFormat;
    bool m_bUsableWindowed;
    bool m_bUsableFullScreen;
    NiTMap<D3DFORMAT, DepthTable*> m_kDepthTables;
};
