// NiDX9DisplayModeInfo: one display mode of an adapter (size and format) with every refresh rate Direct3D
// enumerated for it, in enumeration order.
//
// Owned by its NiDX9AdapterInfo; built once with the adapter catalog and read-only afterwards, so any thread
// may read it.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "NiHeapObject.h"
#include "NiTPointerList.h"

class NiDX9DisplayModeInfo : public NiHeapObject
{
public:
    // A mode with its first refresh rate; the bits per pixel follow from the format.
    NiDX9DisplayModeInfo(UINT uiWidth, UINT uiHeight, D3DFORMAT eFormat, UINT uiRefreshRate);

    NiDX9DisplayModeInfo(const NiDX9DisplayModeInfo&) = delete;
    NiDX9DisplayModeInfo& operator=(const NiDX9DisplayModeInfo&) = delete;

    UINT GetWidth() const { return m_uiWidth; }
    UINT GetHeight() const { return m_uiHeight; }
    int GetBitsPerPixel() const { return m_iBitsPerPixel; }
    D3DFORMAT GetFormat() const { return m_eFormat; }

    // Appends a rate at the end of the list.
    void AddRefreshRate(UINT uiRefreshRate);
    const NiTPointerList<UINT>& GetRefreshRates() const { return m_kRefreshRates; }

    // 0 (the default rate) stays 0; otherwise the listed rate closest to the request, the first listed among
    // equally close ones.
    UINT FindClosestRefreshRate(UINT uiRefreshRate) const;

private:
    UINT m_uiWidth;
    UINT m_uiHeight;
    int m_iBitsPerPixel;
    D3DFORMAT m_eFormat;
    NiTPointerList<UINT> m_kRefreshRates;
};
