// NiDX92DBufferData: the renderer data behind an engine two-dimensional buffer on the Direct3D 9 renderer.
//
// Holds the Direct3D surface (one reference) and its engine pixel format (owned), binds the surface as a colour
// or depth-stencil target, and drops and rebuilds it around a device reset. The family's own type records
// (rooted here) answer kind-of tests between its classes.
// Process-wide: the surfaces bound as colour targets (4) and as depth-stencil surface, so a repeated bind makes
// no device call, and the renderer's simultaneous-target count and independent-bit-depths flag (read from the
// caps of the first implicit back buffer's device). ResetProcessState forgets all of them when the renderer goes.
// Binding, presentation and the process state belong to the main thread. Failures answer false or null.
#pragma once

#include <cstdint>

#include <d3d9types.h>

#include "Ni2DBuffer.h"
#include "NiTypeRecord.h"

struct IDirect3DDevice9;
struct IDirect3DSurface9;

class NiDX92DBufferData : public Ni2DBuffer::RendererData
{
    NiDeclareRootTypeRecord(NiDX92DBufferData)

public:
    static constexpr std::uint32_t MAX_RENDER_TARGETS = 4;

    ~NiDX92DBufferData() override;

    // Whether DisplayFrame presents: the implicit back buffer's data (a flag its constructor sets, read per group).
    // Only NiDX9ImplicitBufferData sets it, so data that can display are of that class.
    bool CanDisplayFrame() const { return m_bCanDisplayFrame; }
    virtual bool DisplayFrame() { return false; }
    // Releases the surface and the pixel format; true.
    virtual bool Shutdown();
    // Rebuilds the surface on the device after a reset; false for kinds that cannot.
    virtual bool Recreate(IDirect3DDevice9* pkDevice);
    // Binds the surface as colour target uiIndex: false without a surface, for an index not below the
    // simultaneous-target count or when the device refuses; true without a call when it is bound already (the
    // case of every frame, answered inline).
    bool SetRenderTarget(IDirect3DDevice9* pkDevice, std::uint32_t uiIndex)
    {
        if (m_pkSurface && pkDevice && uiIndex < ms_uiNumSimultaneousRTs && ms_apkBoundTargets[uiIndex] == m_pkSurface)
            return true;
        return BindRenderTarget(pkDevice, uiIndex);
    }
    virtual bool SetDepthStencilTarget(IDirect3DDevice9* pkDevice) { return false; }
    virtual void ReleaseReferences();

    Ni2DBuffer* GetBuffer() const { return m_pkBuffer; }
    IDirect3DSurface9* GetSurface() const { return m_pkSurface; }
    // Kind-of answers for the per-frame paths, as flags the kinds' constructors set (no type-record walk): an
    // NiDX9OnscreenBufferData, an NiDX9DepthStencilBufferData.
    bool IsOnscreenKind() const { return m_bOnscreenKind; }
    bool IsDepthStencilKind() const { return m_bDepthStencilKind; }

    // Unbinds colour target uiIndex (never 0, which always holds a surface).
    static void ClearRenderTarget(IDirect3DDevice9* pkDevice, std::uint32_t uiIndex);
    // Unbinds colour targets 1 to MAX_RENDER_TARGETS - 1 that are bound (a call per bound one).
    static void ClearExtraRenderTargets(IDirect3DDevice9* pkDevice)
    {
        static_assert(MAX_RENDER_TARGETS == 4);
        if (ms_apkBoundTargets[1] || ms_apkBoundTargets[2] || ms_apkBoundTargets[3])
            ClearBoundExtraRenderTargets(pkDevice);
    }
    // Unbinds the depth-stencil surface; false (record kept) when the device refuses.
    static bool ClearDepthStencilTarget(IDirect3DDevice9* pkDevice);

    static IDirect3DSurface9* GetBoundRenderTarget(std::uint32_t uiIndex)
    {
        return uiIndex < MAX_RENDER_TARGETS ? ms_apkBoundTargets[uiIndex] : nullptr;
    }
    static IDirect3DSurface9* GetBoundDepthStencil() { return ms_pkBoundDepthStencil; }
    static std::uint32_t GetNumSimultaneousRTs() { return ms_uiNumSimultaneousRTs; }
    // Device calls made so far that bound colour target 0; each resets the device's viewport to the whole target.
    static std::uint32_t GetTargetZeroBindCount() { return ms_uiTargetZeroBinds; }
    static bool GetIndependentBitDepths() { return ms_bIndependentBitDepths; }
    // Reads the two renderer values from the device's caps unless they are known (at most 4 targets).
    static void ReadRendererValues(IDirect3DDevice9* pkDevice);
    // Forgets the bound surfaces and the renderer values.
    static void ResetProcessState();

protected:
    NiDX92DBufferData() = default;

    // Replaces the pixel format by the static description of eFormat; false when the allocation fails.
    bool SetPixelFormatFrom(D3DFORMAT eFormat);
    // Attaches to pkBuffer, or creates a buffer of the given size around this data (returned through it).
    // bDepth makes that buffer a depth-stencil buffer.
    void AttachTo(Ni2DBuffer*& pkBuffer, std::uint32_t uiWidth, std::uint32_t uiHeight, bool bDepth);
    static void ForgetBoundRenderTarget(std::uint32_t uiIndex) { ms_apkBoundTargets[uiIndex] = nullptr; }
    static void SetBoundDepthStencil(IDirect3DSurface9* pkSurface) { ms_pkBoundDepthStencil = pkSurface; }
    static void ClearBoundExtraRenderTargets(IDirect3DDevice9* pkDevice);
    // SetRenderTarget when the surface is not bound there yet.
    bool BindRenderTarget(IDirect3DDevice9* pkDevice, std::uint32_t uiIndex);

    Ni2DBuffer* m_pkBuffer = nullptr;
    IDirect3DSurface9* m_pkSurface = nullptr;
    // Whether the pixel format has depth and stencil bits, worked out when the format is set (clears ask per frame).
    bool m_bFormatHasDepth = false;
    bool m_bFormatHasStencil = false;
    bool m_bOnscreenKind = false;
    bool m_bDepthStencilKind = false;
    bool m_bCanDisplayFrame = false;

private:
    static IDirect3DSurface9* ms_apkBoundTargets[MAX_RENDER_TARGETS];
    static IDirect3DSurface9* ms_pkBoundDepthStencil;
    static std::uint32_t ms_uiNumSimultaneousRTs;
    static std::uint32_t ms_uiTargetZeroBinds;
    static bool ms_bIndependentBitDepths;
    static bool ms_bRendererValuesKnown;
};
