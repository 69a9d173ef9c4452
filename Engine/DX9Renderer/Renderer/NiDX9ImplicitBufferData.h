// NiDX9OnscreenBufferData and NiDX9ImplicitBufferData: the buffer data of a surface that is shown, and of the
// device's own back buffer in particular.
//
// The implicit back buffer keeps a copy of the presentation parameters and one reference to the device;
// DisplayFrame presents the frame. NiDX9SwapChainBufferData is a type record only. Main thread.
#pragma once

#include <d3d9types.h>

#include "NiDX92DBufferData.h"

class NiDX9OnscreenBufferData : public NiDX92DBufferData
{
    NiDeclareTypeRecord(NiDX9OnscreenBufferData, NiDX92DBufferData)

public:
    ~NiDX9OnscreenBufferData() override;

protected:
    NiDX9OnscreenBufferData() { m_bOnscreenKind = true; }
};

class NiDX9SwapChainBufferData : public NiDX9OnscreenBufferData
{
    NiDeclareTypeRecord(NiDX9SwapChainBufferData, NiDX9OnscreenBufferData)

protected:
    NiDX9SwapChainBufferData() = default;
};

// Final: the renderer presents through it without a virtual call (only this kind can display a frame).
class NiDX9ImplicitBufferData final : public NiDX9OnscreenBufferData
{
    NiDeclareTypeRecord(NiDX9ImplicitBufferData, NiDX9OnscreenBufferData)

public:
    // The data of the device's render target 0, attached to pkBuffer or to a new buffer of the surface's size
    // returned through it; reads the renderer values of the buffer data family when they are not known yet.
    // Null when a Direct3D call fails.
    static NiDX9ImplicitBufferData* Create(IDirect3DDevice9* pkDevice, const D3DPRESENT_PARAMETERS& kParameters,
                                           Ni2DBuffer*& pkBuffer);
    ~NiDX9ImplicitBufferData() override;

    // Present with null arguments; false when it fails.
    bool DisplayFrame() override;
    // Takes the device (after a reset: the same or a new one) and its render target 0 again; the bound target 0
    // and depth-stencil records are forgotten so that the next binds reach the device.
    bool Recreate(IDirect3DDevice9* pkDevice) override;
    void ReleaseReferences() override;

    const D3DPRESENT_PARAMETERS& GetPresentParameters() const { return m_kParameters; }
    void SetPresentParameters(const D3DPRESENT_PARAMETERS& kParameters) { m_kParameters = kParameters; }
    IDirect3DDevice9* GetDevice() const { return m_pkDevice; }

protected:
    NiDX9ImplicitBufferData() { m_bCanDisplayFrame = true; }
    // Takes render target 0 and its format; false (no surface held) on failure.
    bool FetchSurface(D3DSURFACE_DESC& kDesc);

    D3DPRESENT_PARAMETERS m_kParameters{};
    IDirect3DDevice9* m_pkDevice = nullptr;
};
