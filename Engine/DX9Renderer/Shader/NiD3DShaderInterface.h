// NiD3DShaderInterface: a shader bound to the Direct3D 9 renderer. Holds the renderer, its device (one COM
// reference) and its device-state cache, and gives every shader operation a harmless default (nothing drawn).
// The default-implementation flag makes the shader factory also hand it out for "any implementation".
// Render thread.
#pragma once

#include <cstdint>

#include "NiShader.h"

struct IDirect3DDevice9;
class NiDX9DeviceStateCache;
class NiDX9Renderer;

class NiD3DShaderInterface : public NiShader
{
    NiDeclareTypeRecord(NiD3DShaderInterface, NiShader)

public:
    NiD3DShaderInterface() = default;
    ~NiD3DShaderInterface() override;

    // Binds to the current renderer; false (not initialised) when there is none.
    bool Initialize() override;

    // Binds (renderer) or unbinds (null): the device reference and the cache follow the renderer.
    void SetD3DRenderer(NiDX9Renderer* pkRenderer);
    NiDX9Renderer* GetD3DRenderer() const { return m_pkD3DRenderer; }
    IDirect3DDevice9* GetD3DDevice() const { return m_pkD3DDevice; }
    NiDX9DeviceStateCache* GetD3DDeviceState() const { return m_pkD3DDeviceState; }

    virtual bool GetVertexShaderPresent() { return AnyPassHasVertexShader(); }
    virtual void HandleDeviceLost() {}
    virtual void HandleDeviceReset() {}
    virtual void ReleaseDeviceObjects() {}
    virtual void RecreateDeviceObjects() {}
    virtual bool AllPassesHaveVertexShaders() { return false; }
    virtual bool AnyPassHasVertexShader() { return false; }
    virtual bool AllPassesHavePixelShaders() { return false; }
    virtual bool AnyPassHasPixelShader() { return false; }
    virtual NiShaderDeclaration* GetDeclaration() const { return nullptr; }
    virtual void SetDeclaration(NiShaderDeclaration*) {}

    bool IsDefaultImplementation() const { return m_bDefaultImplementation; }
    void SetDefaultImplementation(bool bDefault) { m_bDefaultImplementation = bDefault; }

protected:
    IDirect3DDevice9* m_pkD3DDevice = nullptr;
    NiDX9Renderer* m_pkD3DRenderer = nullptr;
    NiDX9DeviceStateCache* m_pkD3DDeviceState = nullptr;
    bool m_bDefaultImplementation = false;
};
