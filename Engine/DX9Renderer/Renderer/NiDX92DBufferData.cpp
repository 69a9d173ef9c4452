/*
 * Owns a buffer's surface and pixel format and keeps the process-wide record of what the device
 * has bound. Binding compares the surface with that record first and calls the device only on a
 * difference, so the record must change together with the device. ReadRendererValues has to
 * succeed before any colour target can be bound, because the target count starts at 0. Derived
 * kinds fill m_pkSurface themselves, then use SetPixelFormatFrom and AttachTo to finish the setup.
 */
#include "NiDX92DBufferData.h"

#include <algorithm>

#include <d3d9.h>

#include "NiDX9PixelFormatMapping.h"
#include "NiDepthStencilBuffer.h"
#include "NiEngineAlloc.h"
#include "NiTexelFormat.h"

// Plain addresses for comparison: no reference is added for a recorded surface.
IDirect3DSurface9* NiDX92DBufferData::ms_apkBoundTargets[MAX_RENDER_TARGETS] = {};
IDirect3DSurface9* NiDX92DBufferData::ms_pkBoundDepthStencil = nullptr;
std::uint32_t NiDX92DBufferData::ms_uiNumSimultaneousRTs = 0;
bool NiDX92DBufferData::ms_bIndependentBitDepths = false;
bool NiDX92DBufferData::ms_bRendererValuesKnown = false;
// ResetProcessState leaves this count running, so it never steps back while the process lives.
std::uint32_t NiDX92DBufferData::ms_uiTargetZeroBinds = 0;

NiDX92DBufferData::~NiDX92DBufferData()
{
    // Overrides in derived classes are out of reach by now, so a kind that holds more must release
    // it in its own destructor.
    NiDX92DBufferData::ReleaseReferences();
}

void NiDX92DBufferData::ReleaseReferences()
{
    if (m_pkSurface)
        m_pkSurface->Release();
    // Nulling the pointers lets this run again, as when a derived destructor has already called
    // it.
    m_pkSurface = nullptr;
    NiEngineFree(const_cast<NiTexelFormat*>(m_pkPixelFormat));
    m_pkPixelFormat = nullptr;
    m_bFormatHasDepth = m_bFormatHasStencil = false;
}

bool NiDX92DBufferData::Shutdown()
{
    ReleaseReferences();
    return true;
}

bool NiDX92DBufferData::Recreate(IDirect3DDevice9*)
{
    return false;
}

bool NiDX92DBufferData::SetPixelFormatFrom(D3DFORMAT eFormat)
{
    // The old format goes first; if the new one cannot be made, none is left and both flags are
    // false.
    NiEngineFree(const_cast<NiTexelFormat*>(m_pkPixelFormat));
    m_pkPixelFormat = NiDX9NewPixelFormatFromFormat(eFormat);
    m_bFormatHasDepth = m_pkPixelFormat && m_pkPixelFormat->GetChannelBits(NiTexelFormat::CH_DEPTH) != 0;
    m_bFormatHasStencil = m_pkPixelFormat && m_pkPixelFormat->GetChannelBits(NiTexelFormat::CH_STENCIL) != 0;
    return m_pkPixelFormat != nullptr;
}

void NiDX92DBufferData::AttachTo(Ni2DBuffer*& pkBuffer, std::uint32_t uiWidth, std::uint32_t uiHeight, bool bDepth)
{
    // An existing buffer keeps its own size here; the size and bDepth count only for a new one.
    if (pkBuffer)
        pkBuffer->SetRendererData(this);
    else if (bDepth)
        pkBuffer = NiDepthStencilBuffer::CreateWithData(uiWidth, uiHeight, this);
    else
        pkBuffer = Ni2DBuffer::CreateWithData(uiWidth, uiHeight, this);
    m_pkBuffer = pkBuffer;
}

bool NiDX92DBufferData::BindRenderTarget(IDirect3DDevice9* pkDevice, std::uint32_t uiIndex)
{
    // The count is capped at 4, so this test also keeps the index inside ms_apkBoundTargets.
    if (!m_pkSurface || !pkDevice || uiIndex >= ms_uiNumSimultaneousRTs)
        return false;
    if (ms_apkBoundTargets[uiIndex] == m_pkSurface)
        return true;
    if (uiIndex == 0)
        ++ms_uiTargetZeroBinds;
    if (FAILED(pkDevice->SetRenderTarget(uiIndex, m_pkSurface)))
        return false;
    // Recorded only after success, so a refused surface is tried again at the next bind.
    ms_apkBoundTargets[uiIndex] = m_pkSurface;
    return true;
}

void NiDX92DBufferData::ClearRenderTarget(IDirect3DDevice9* pkDevice, std::uint32_t uiIndex)
{
    // Direct3D 9 does not accept a null colour target 0, so that index is left alone.
    if (uiIndex == 0 || uiIndex >= MAX_RENDER_TARGETS || !ms_apkBoundTargets[uiIndex] || !pkDevice)
        return;
    pkDevice->SetRenderTarget(uiIndex, nullptr);
    ms_apkBoundTargets[uiIndex] = nullptr;
}

void NiDX92DBufferData::ClearBoundExtraRenderTargets(IDirect3DDevice9* pkDevice)
{
    for (std::uint32_t ui = 1; ui < MAX_RENDER_TARGETS; ++ui)
    {
        if (ms_apkBoundTargets[ui])
            ClearRenderTarget(pkDevice, ui);
    }
}

bool NiDX92DBufferData::ClearDepthStencilTarget(IDirect3DDevice9* pkDevice)
{
    if (!ms_pkBoundDepthStencil)
        return true;
    if (!pkDevice || FAILED(pkDevice->SetDepthStencilSurface(nullptr)))
        return false;
    ms_pkBoundDepthStencil = nullptr;
    return true;
}

void NiDX92DBufferData::ReadRendererValues(IDirect3DDevice9* pkDevice)
{
    if (ms_bRendererValuesKnown || !pkDevice)
        return;
    D3DCAPS9 kCaps{};
    // On failure the values stay unknown and a later call asks again.
    if (FAILED(pkDevice->GetDeviceCaps(&kCaps)))
        return;
    // The bound-target record holds 4 entries; a larger count must not index past it.
    ms_uiNumSimultaneousRTs = std::min<std::uint32_t>(kCaps.NumSimultaneousRTs, MAX_RENDER_TARGETS);
    ms_bIndependentBitDepths = (kCaps.PrimitiveMiscCaps & D3DPMISCCAPS_MRTINDEPENDENTBITDEPTHS) != 0;
    ms_bRendererValuesKnown = true;
}

void NiDX92DBufferData::ResetProcessState()
{
    std::fill(std::begin(ms_apkBoundTargets), std::end(ms_apkBoundTargets), nullptr);
    ms_pkBoundDepthStencil = nullptr;
    ms_uiNumSimultaneousRTs = 0;
    ms_bIndependentBitDepths = false;
    ms_bRendererValuesKnown = false;
}
