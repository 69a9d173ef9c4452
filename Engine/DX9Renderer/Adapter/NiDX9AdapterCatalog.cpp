/*
 * Builds a catalog from a short-lived Direct3D object: each adapter ordinal gets an info that
 * probes the listed display formats and is stored at the index equal to its ordinal. The static
 * format list is consulted for probing only while a catalog is built, so formats must be added
 * before the first GetCatalog; later additions take effect only after ReleaseCatalog and a
 * rebuild. Lookups answer from the stored infos without calling Direct3D.
 */
#include "NiDX9AdapterCatalog.h"

#include <d3d9.h>

#include "NiDX9AdapterInfo.h"

NiDX9AdapterCatalog* NiDX9AdapterCatalog::ms_pkCatalog = nullptr;
D3DFORMAT NiDX9AdapterCatalog::ms_aeDisplayFormats[MAX_DISPLAY_FORMATS] = {};
std::uint32_t NiDX9AdapterCatalog::ms_uiDisplayFormatCount = 0;

NiDX9AdapterCatalog* NiDX9AdapterCatalog::GetCatalog()
{
    if (ms_pkCatalog)
        return ms_pkCatalog;
    // A Direct3D object of its own, only for probing; null when the runtime cannot be loaded or cannot make it.
    IDirect3D9* pkD3D9 = Direct3DCreate9(D3D_SDK_VERSION);
    // Nothing is stored on failure, so the next call tries again.
    if (!pkD3D9)
        return nullptr;
    ms_pkCatalog = Create(pkD3D9);
    pkD3D9->Release();
    return ms_pkCatalog;
}

void NiDX9AdapterCatalog::ReleaseCatalog()
{
    delete ms_pkCatalog;
    ms_pkCatalog = nullptr;
}

NiDX9AdapterCatalog* NiDX9AdapterCatalog::Create(IDirect3D9* pkD3D9)
{
    if (!pkD3D9)
        return nullptr;
    NiDX9AdapterCatalog* pkCatalog = new NiDX9AdapterCatalog;
    UINT uiCount = pkD3D9->GetAdapterCount();
    // The adapter array counts in 16 bits.
    if (uiCount > 0xFFFE)
        uiCount = 0xFFFE;
    pkCatalog->m_kAdapters.SetSize(static_cast<std::uint16_t>(uiCount));
    for (UINT ui = 0; ui < uiCount; ++ui)
    {
        NiDX9AdapterInfo* pkAdapter = new NiDX9AdapterInfo(ui);
        pkAdapter->Build(pkD3D9, ms_aeDisplayFormats, ms_uiDisplayFormatCount);
        pkCatalog->m_kAdapters.SetAt(static_cast<std::uint16_t>(ui), pkAdapter);
    }
    // The destructor and GetAdapterInfo go by this count, so it must equal the number of infos set
    // above.
    pkCatalog->m_uiAdapterCount = uiCount;
    return pkCatalog;
}

NiDX9AdapterCatalog::~NiDX9AdapterCatalog()
{
    for (std::uint32_t ui = 0; ui < m_uiAdapterCount; ++ui)
        delete m_kAdapters.GetAt(static_cast<std::uint16_t>(ui));
    m_kAdapters.RemoveAll();
}

const NiDX9AdapterInfo* NiDX9AdapterCatalog::GetAdapterInfo(std::uint32_t uiAdapter) const
{
    return uiAdapter < m_uiAdapterCount ? m_kAdapters.GetAt(static_cast<std::uint16_t>(uiAdapter)) : nullptr;
}

bool NiDX9AdapterCatalog::AddDisplayFormat(D3DFORMAT eFormat)
{
    for (std::uint32_t ui = 0; ui < ms_uiDisplayFormatCount; ++ui)
    {
        if (ms_aeDisplayFormats[ui] == eFormat)
            return false;
    }
    if (ms_uiDisplayFormatCount >= MAX_DISPLAY_FORMATS)
        return false;
    ms_aeDisplayFormats[ms_uiDisplayFormatCount++] = eFormat;
    return true;
}

void NiDX9AdapterCatalog::RemoveAllDisplayFormats()
{
    // Old values stay in the array; lookups, duplicate checks and probing all stop at the count.
    ms_uiDisplayFormatCount = 0;
}

D3DFORMAT NiDX9AdapterCatalog::GetDisplayFormat(std::uint32_t uiIndex)
{
    return uiIndex < ms_uiDisplayFormatCount ? ms_aeDisplayFormats[uiIndex] : D3DFMT_UNKNOWN;
}
