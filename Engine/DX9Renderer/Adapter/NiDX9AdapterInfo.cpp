/*
 * Collects what Direct3D reports about one adapter. Build reads the identifier, folds the
 * enumerated modes into one entry per format and size, and then lets a HAL and a reference device
 * info probe the same display formats against the desktop format. The mode queries afterwards
 * search only the stored entries, so they find nothing until Build has run.
 */
#include "NiDX9AdapterInfo.h"

#include <cstring>

#include <d3d9.h>

#include "NiDX9DeviceInfo.h"
#include "NiDX9DisplayModeInfo.h"

NiDX9AdapterInfo::NiDX9AdapterInfo(UINT uiAdapter)
    : m_uiAdapter(uiAdapter), m_kModes(INITIAL_MODE_CAPACITY, MODE_GROW_BY)
{
    std::memset(&m_kIdentifier, 0, sizeof(m_kIdentifier));
}

NiDX9AdapterInfo::~NiDX9AdapterInfo()
{
    for (std::uint16_t us = 0; us < m_kModes.GetSize(); ++us)
        delete m_kModes.GetAt(us);
    m_kModes.RemoveAll();
    delete m_pkHALDevice;
    delete m_pkREFDevice;
}

void NiDX9AdapterInfo::Build(IDirect3D9* pkD3D9, const D3DFORMAT* peDisplayFormats, std::uint32_t uiDisplayFormatCount)
{
    // Zeroed again on failure, so that readers see an empty identifier whatever the failed call
    // left in it.
    if (FAILED(pkD3D9->GetAdapterIdentifier(m_uiAdapter, 0, &m_kIdentifier)))
        std::memset(&m_kIdentifier, 0, sizeof(m_kIdentifier));

    for (std::uint32_t uiFormat = 0; uiFormat < uiDisplayFormatCount; ++uiFormat)
    {
        D3DFORMAT eDisplay = peDisplayFormats[uiFormat];
        UINT uiModeCount = pkD3D9->GetAdapterModeCount(m_uiAdapter, eDisplay);
        for (UINT uiMode = 0; uiMode < uiModeCount; ++uiMode)
        {
            D3DDISPLAYMODE kMode{};
            if (SUCCEEDED(pkD3D9->EnumAdapterModes(m_uiAdapter, eDisplay, uiMode, &kMode)))
                AddMode(kMode);
        }
    }

    D3DDISPLAYMODE kDesktop{};
    // A failed query does not stop the build: both device infos are still made, with
    // D3DFMT_UNKNOWN as the desktop format.
    if (FAILED(pkD3D9->GetAdapterDisplayMode(m_uiAdapter, &kDesktop)))
        kDesktop.Format = D3DFMT_UNKNOWN;
    m_pkHALDevice = new NiDX9DeviceInfo(D3DDEVTYPE_HAL);
    m_pkHALDevice->Build(pkD3D9, m_uiAdapter, kDesktop.Format, peDisplayFormats, uiDisplayFormatCount);
    m_pkREFDevice = new NiDX9DeviceInfo(D3DDEVTYPE_REF);
    m_pkREFDevice->Build(pkD3D9, m_uiAdapter, kDesktop.Format, peDisplayFormats, uiDisplayFormatCount);
}

// Direct3D lists a mode once per refresh rate. For 1920x1080 in one format at 60 and then 75 Hz,
// the first call creates the entry with 60 and the second only passes 75 to it.
void NiDX9AdapterInfo::AddMode(const D3DDISPLAYMODE& kMode)
{
    for (std::uint16_t us = 0; us < m_kModes.GetSize(); ++us)
    {
        NiDX9DisplayModeInfo* pkMode = m_kModes.GetAt(us);
        if (pkMode->GetFormat() == kMode.Format && pkMode->GetWidth() == kMode.Width &&
            pkMode->GetHeight() == kMode.Height)
        {
            pkMode->AddRefreshRate(kMode.RefreshRate);
            return;
        }
    }
    // The array counts in 16 bits; an adapter listing more distinct modes keeps the first ones.
    if (m_kModes.GetSize() >= 0xFFFE)
        return;
    m_kModes.Add(new NiDX9DisplayModeInfo(kMode.Width, kMode.Height, kMode.Format, kMode.RefreshRate));
}

const NiDX9DisplayModeInfo* NiDX9AdapterInfo::GetMode(std::uint32_t uiIndex) const
{
    return uiIndex < m_kModes.GetSize() ? m_kModes.GetAt(static_cast<std::uint16_t>(uiIndex)) : nullptr;
}

// uiRefreshRate is both input and output: it brings the wanted rate and is overwritten only on a
// match. The loop runs on after a match, but AddMode keeps format and size unique, so at most one
// entry can change it.
const NiDX9DisplayModeInfo* NiDX9AdapterInfo::FindDisplayMode(D3DFORMAT eFormat, UINT uiWidth, UINT uiHeight,
                                                              UINT& uiRefreshRate) const
{
    const NiDX9DisplayModeInfo* pkFound = nullptr;
    for (std::uint16_t us = 0; us < m_kModes.GetSize(); ++us)
    {
        const NiDX9DisplayModeInfo* pkMode = m_kModes.GetAt(us);
        if (pkMode->GetFormat() == eFormat && pkMode->GetWidth() == uiWidth && pkMode->GetHeight() == uiHeight)
        {
            uiRefreshRate = pkMode->FindClosestRefreshRate(uiRefreshRate);
            pkFound = pkMode;
        }
    }
    return pkFound;
}
