// NiDX9AdapterCatalog: what every display adapter can do, probed once from Direct3D 9 before any device
// exists: display modes, usable display and back-buffer formats, depth-stencil formats and multisampling.
//
// The process-wide catalog is built on the first GetCatalog call with its own short-lived Direct3D object and
// the process-wide list of display formats to probe; it never changes afterwards (display changes while the
// program runs are not reflected) and lives until ReleaseCatalog. Building, the display-format list and
// releasing belong to the main thread; a built catalog may be read from any thread.
// Failure: GetCatalog answers null when Direct3D 9 cannot be loaded or created. Failed queries while building
// leave things out and never abort the building.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "NiHeapObject.h"
#include "NiTArray.h"

struct IDirect3D9;
class NiDX9AdapterInfo;

class NiDX9AdapterCatalog : public NiHeapObject
{
public:
    static constexpr std::uint32_t MAX_DISPLAY_FORMATS = 16;

    // The process-wide catalog, built on the first call; null when Direct3D 9 is not available.
    static NiDX9AdapterCatalog* GetCatalog();
    // Deletes the process-wide catalog; the next GetCatalog builds a new one.
    static void ReleaseCatalog();

    // A new catalog built from the given Direct3D object with the display-format list; the caller owns it.
    static NiDX9AdapterCatalog* Create(IDirect3D9* pkD3D9);

    // The display formats the catalog probes, in order, each at most once (false when already listed or the
    // list is full).
    static bool AddDisplayFormat(D3DFORMAT eFormat);
    static void RemoveAllDisplayFormats();
    static std::uint32_t GetDisplayFormatCount() { return ms_uiDisplayFormatCount; }
    static D3DFORMAT GetDisplayFormat(std::uint32_t uiIndex);

    ~NiDX9AdapterCatalog();

    NiDX9AdapterCatalog(const NiDX9AdapterCatalog&) = delete;
    NiDX9AdapterCatalog& operator=(const NiDX9AdapterCatalog&) = delete;

    std::uint32_t GetAdapterCount() const { return m_uiAdapterCount; }
    // Null for an ordinal out of range.
    const NiDX9AdapterInfo* GetAdapterInfo(std::uint32_t uiAdapter) const;

    // The enumerator's name of a Direct3D format ("D3DFMT_A8R8G8B8"); "UNKNOWN" for D3DFMT_UNKNOWN and for any
    // value that is no format.
    static const char* GetD3DFormatName(D3DFORMAT eFormat);
    // Bits per pixel of a Direct3D format; 0 for the unknown, vertex-data, block-compressed, video and
    // multi-element formats; -1 for a value that is no format.
    static int GetFormatBitsPerPixel(D3DFORMAT eFormat);

private:
    NiDX9AdapterCatalog() = default;

    std::uint32_t m_uiAdapterCount = 0;
    NiTArray<NiDX9AdapterInfo*> m_kAdapters;

    static NiDX9AdapterCatalog* ms_pkCatalog;
    static D3DFORMAT ms_aeDisplayFormats[MAX_DISPLAY_FORMATS];
    static std::uint32_t ms_uiDisplayFormatCount;
};
