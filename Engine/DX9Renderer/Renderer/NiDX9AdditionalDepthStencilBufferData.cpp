/*
 * Creates depth-stencil surfaces in a chosen format and links each one into a locked list, so that
 * a device reset can reach them all. Create translates the format, builds the surface and attaches
 * it to the buffer last. ShutdownAll must come before the device is reset, since Direct3D 9
 * refuses a reset while such surfaces exist, and RecreateAll after it. The stored format and the
 * buffer pointer survive the shutdown and are what the rebuild works from.
 */
#include "NiDX9AdditionalDepthStencilBufferData.h"

#include <d3d9.h>

#include "NiDX9PixelFormatMapping.h"
#include "NiDepthStencilBuffer.h"
#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"

NiDX9AdditionalDepthStencilBufferData* NiDX9AdditionalDepthStencilBufferData::ms_pkHead = nullptr;

namespace
{
NiEngineLock& RegistryLock()
{
    // Built on first use, so the lock exists even for a caller that runs during static
    // initialisation.
    static NiEngineLock s_kLock;
    return s_kLock;
}

// The adapter, device type and adapter format the device was created with.
bool AdapterAcceptsDepthFormat(IDirect3DDevice9* pkDevice, D3DFORMAT eFormat)
{
    D3DDEVICE_CREATION_PARAMETERS kCreation{};
    D3DDISPLAYMODE kMode{};
    if (FAILED(pkDevice->GetCreationParameters(&kCreation)) || FAILED(pkDevice->GetDisplayMode(0, &kMode)))
        return false;
    IDirect3D9* pkD3D = nullptr;
    if (FAILED(pkDevice->GetDirect3D(&pkD3D)) || !pkD3D)
        return false;
    HRESULT hr = pkD3D->CheckDeviceFormat(kCreation.AdapterOrdinal, kCreation.DeviceType, kMode.Format,
                                          D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, eFormat);
    // GetDirect3D added a reference to the interface; this gives it back.
    pkD3D->Release();
    return SUCCEEDED(hr);
}
} // namespace

NiDX9AdditionalDepthStencilBufferData::NiDX9AdditionalDepthStencilBufferData()
{
    NiEngineLockGuard kGuard(RegistryLock());
    // New data go in at the head with m_pkPrev null. After A and then B, the head is B, B's next
    // is A and A's previous is B.
    m_pkNext = ms_pkHead;
    if (ms_pkHead)
        ms_pkHead->m_pkPrev = this;
    ms_pkHead = this;
}

NiDX9AdditionalDepthStencilBufferData::~NiDX9AdditionalDepthStencilBufferData()
{
    {
        NiEngineLockGuard kGuard(RegistryLock());
        // No predecessor means this is the head: destroying B from a list B, A makes A the head
        // and nulls its m_pkPrev.
        if (m_pkPrev)
            m_pkPrev->m_pkNext = m_pkNext;
        else
            ms_pkHead = m_pkNext;
        if (m_pkNext)
            m_pkNext->m_pkPrev = m_pkPrev;
    }
    ReleaseReferences();
}

bool NiDX9AdditionalDepthStencilBufferData::CreateSurface(IDirect3DDevice9* pkDevice, std::uint32_t uiWidth,
                                                          std::uint32_t uiHeight)
{
    if (!pkDevice || m_eFormat == D3DFMT_UNKNOWN || !AdapterAcceptsDepthFormat(pkDevice, m_eFormat))
        return false;
    // TRUE is the discard flag: the depth contents may be lost once another depth-stencil surface
    // is bound, so they must not be relied on afterwards.
    if (FAILED(pkDevice->CreateDepthStencilSurface(uiWidth, uiHeight, m_eFormat, D3DMULTISAMPLE_NONE, 0, TRUE,
                                                   &m_pkSurface, nullptr)) ||
        !m_pkSurface)
    {
        m_pkSurface = nullptr;
        return false;
    }
    D3DSURFACE_DESC kDesc{};
    if (FAILED(m_pkSurface->GetDesc(&kDesc)) || !SetPixelFormatFrom(kDesc.Format))
    {
        // Gives back the surface just created, so that false means nothing is held.
        ReleaseReferences();
        return false;
    }
    return true;
}

NiDX9AdditionalDepthStencilBufferData* NiDX9AdditionalDepthStencilBufferData::Create(IDirect3DDevice9* pkDevice,
                                                                                     NiDepthStencilBuffer* pkBuffer,
                                                                                     const NiTexelFormat* pkFormat)
{
    if (!pkDevice || !pkBuffer || !pkFormat)
        return nullptr;
    D3DFORMAT eFormat = NiDX9FormatFromPixelFormat(*pkFormat);
    if (eFormat == D3DFMT_UNKNOWN)
        return nullptr;
    // Held across the whole creation so that a walk on another thread never meets a half-built data.
    NiEngineLockGuard kGuard(RegistryLock());
    // The constructor takes the same lock again, as does the destructor on the failure path, so
    // the lock has to be re-entrant.
    auto* pkData = new NiDX9AdditionalDepthStencilBufferData;
    pkData->m_eFormat = eFormat;
    if (!pkData->CreateSurface(pkDevice, pkBuffer->GetWidth(), pkBuffer->GetHeight()))
    {
        delete pkData;
        return nullptr;
    }
    pkData->m_pkBuffer = pkBuffer;
    // Attached only after success; a failed creation leaves the buffer's earlier data in place.
    pkBuffer->SetRendererData(pkData);
    return pkData;
}

bool NiDX9AdditionalDepthStencilBufferData::Recreate(IDirect3DDevice9* pkDevice)
{
    NiEngineLockGuard kGuard(RegistryLock());
    // CreateSurface overwrites m_pkSurface, so a surface still held must be released first or its
    // reference would be lost.
    if (m_pkSurface)
        Shutdown();
    if (m_eFormat == D3DFMT_UNKNOWN || !m_pkBuffer)
        return false;
    return CreateSurface(pkDevice, m_pkBuffer->GetWidth(), m_pkBuffer->GetHeight());
}

void NiDX9AdditionalDepthStencilBufferData::ShutdownAll()
{
    NiEngineLockGuard kGuard(RegistryLock());
    // Shutdown drops the surface but does not unlink the data, so m_pkNext is still valid for the
    // next step.
    for (NiDX9AdditionalDepthStencilBufferData* pkData = ms_pkHead; pkData; pkData = pkData->m_pkNext)
        pkData->Shutdown();
}

void NiDX9AdditionalDepthStencilBufferData::RecreateAll(IDirect3DDevice9* pkDevice)
{
    NiEngineLockGuard kGuard(RegistryLock());
    // One failure does not stop the walk; that data stays registered without a surface, and a
    // later call tries it again.
    for (NiDX9AdditionalDepthStencilBufferData* pkData = ms_pkHead; pkData; pkData = pkData->m_pkNext)
        pkData->Recreate(pkDevice);
}

std::uint32_t NiDX9AdditionalDepthStencilBufferData::GetRegisteredCount()
{
    NiEngineLockGuard kGuard(RegistryLock());
    std::uint32_t uiCount = 0;
    for (NiDX9AdditionalDepthStencilBufferData* pkData = ms_pkHead; pkData; pkData = pkData->m_pkNext)
        ++uiCount;
    return uiCount;
}
