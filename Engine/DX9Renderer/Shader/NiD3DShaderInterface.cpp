/*
 * Ties a shader to the current Direct3D 9 renderer, caching its device and device state.
 * Initialize must succeed before these are available; the destructor drops them again.
 */
#include "NiD3DShaderInterface.h"

#include <d3d9.h>

#include "NiDX9Renderer.h"

NiD3DShaderInterface::~NiD3DShaderInterface()
{
    // Only a renderer still current is alive to forget the shader (a renderer that went first unbound its own).
    if (m_pkD3DRenderer && NiRenderer::GetRenderer() == m_pkD3DRenderer)
        m_pkD3DRenderer->RemoveResetAwareObject(this);
    SetD3DRenderer(nullptr);
}

bool NiD3DShaderInterface::Initialize()
{
    NiRenderer* pkRenderer = NiRenderer::GetRenderer();
    if (!pkRenderer || !NiIsKindOf(NiDX9Renderer::ms_kTypeRecord, pkRenderer))
        return false;
    // Reached only after the kind check, which makes the downcast valid; on failure the members
    // stay untouched.
    SetD3DRenderer(static_cast<NiDX9Renderer*>(pkRenderer));
    m_bInitialized = true;
    return true;
}

void NiD3DShaderInterface::SetD3DRenderer(NiDX9Renderer* pkRenderer)
{
    m_pkD3DRenderer = pkRenderer;
    IDirect3DDevice9* pkDevice = pkRenderer ? pkRenderer->GetD3DDevice() : nullptr;
    // The new device is referenced before the old one is released, so setting the same device
    // again cannot destroy it.
    if (pkDevice)
        pkDevice->AddRef();
    if (m_pkD3DDevice)
        m_pkD3DDevice->Release();
    m_pkD3DDevice = pkDevice;
    m_pkD3DDeviceState = pkRenderer ? pkRenderer->GetDeviceState() : nullptr;
}
