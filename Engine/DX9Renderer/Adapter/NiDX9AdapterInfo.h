// NiDX9AdapterInfo: one display adapter: its identifier, its display modes (one per format and size, with the
// refresh rates in enumeration order) and the HAL and reference device infos.
//
// Owned by the adapter catalog; owns its modes and device infos. Built once and read-only afterwards.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "NiHeapObject.h"
#include "NiTArray.h"

struct IDirect3D9;
class NiDX9DeviceInfo;
class NiDX9DisplayModeInfo;

class NiDX9AdapterInfo : public NiHeapObject
{
public:
    explicit NiDX9AdapterInfo(UINT uiAdapter);
    ~NiDX9AdapterInfo();

    NiDX9AdapterInfo(const NiDX9AdapterInfo&) = delete;
    NiDX9AdapterInfo& operator=(const NiDX9AdapterInfo&) = delete;

    // Reads the identifier, enumerates the modes of the listed display formats (failed entries are skipped)
    // and builds both device infos against the desktop format.
    void Build(IDirect3D9* pkD3D9, const D3DFORMAT* peDisplayFormats, std::uint32_t uiDisplayFormatCount);

    UINT GetAdapter() const { return m_uiAdapter; }
    const D3DADAPTER_IDENTIFIER9& GetIdentifier() const { return m_kIdentifier; }

    std::uint32_t GetModeCount() const { return m_kModes.GetSize(); }
    // Null for an index out of range.
    const NiDX9DisplayModeInfo* GetMode(std::uint32_t uiIndex) const;

    // The mode of that format and size, with uiRefreshRate replaced by the mode's closest rate; null (and the
    // rate untouched) when there is none.
    const NiDX9DisplayModeInfo* FindDisplayMode(D3DFORMAT eFormat, UINT uiWidth, UINT uiHeight,
                                                UINT& uiRefreshRate) const;

    const NiDX9DeviceInfo* GetHALDeviceInfo() const { return m_pkHALDevice; }
    const NiDX9DeviceInfo* GetREFDeviceInfo() const { return m_pkREFDevice; }

private:
    static constexpr std::uint16_t INITIAL_MODE_CAPACITY = 32;
    static constexpr std::uint16_t MODE_GROW_BY = 16;

    void AddMode(const D3DDISPLAYMODE& kMode);

    UINT m_uiAdapter;
    D3DADAPTER_IDENTIFIER9 m_kIdentifier;
    NiTArray<NiDX9DisplayModeInfo*> m_kModes;
    NiDX9DeviceInfo* m_pkHALDevice = nullptr;
    NiDX9DeviceInfo* m_pkREFDevice = nullptr;
};
