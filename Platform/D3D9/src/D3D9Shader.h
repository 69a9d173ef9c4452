// D3D9Shader.h: vertex and pixel shader objects.
#pragma once

#include <memory>
#include <vector>

#include "D3D9DeviceChild.h"
#include "D3D9ShaderCode.h"

namespace detail
{
uint32_t NextD3D9ShaderSerial();

// Shader objects keep the code they were created from and its parsed form (D3D9ShaderCode.h). Each has a serial
// that names its GL objects in the backend, which deletes them when the shader goes.
template <class I> class D3D9Shader : public D3D9DeviceChild<I>
{
public:
    D3D9Shader(Direct3DDevice9Base* pkDevice, std::vector<DWORD> kTokens, std::shared_ptr<const D3D9ShaderCode> spCode)
        : D3D9DeviceChild<I>(pkDevice), m_kTokens(std::move(kTokens)), m_spCode(std::move(spCode)),
          m_uiSerial(NextD3D9ShaderSerial())
    {
    }
    HRESULT GetFunction(void* pvData, UINT* puiSize) override;
    const D3D9ShaderCode& Code() const { return *m_spCode; }
    uint32_t Serial() const { return m_uiSerial; }
    static D3D9Shader* From(I* pkShader) { return static_cast<D3D9Shader*>(pkShader); }

    // Marks the GL slot a shader hands to the backend when it goes (uiAux holds the serial).
    static constexpr uint32_t kGLSlotMark = 0xFFFFFFFEu;

protected:
    void* FindInterface(REFIID riid) override;
    void Destroy() override
    {
        Direct3DDevice9Base* pkDevice = this->m_pkDevice;
        D3D9GLSlot kSlot{0, m_uiSerial, kGLSlotMark};
        delete this;
        D3D9DeviceReleaseInternalRef(pkDevice, kSlot);
    }

private:
    std::vector<DWORD> m_kTokens;
    std::shared_ptr<const D3D9ShaderCode> m_spCode;
    uint32_t m_uiSerial;
};

using D3D9VertexShader = D3D9Shader<IDirect3DVertexShader9>;
using D3D9PixelShader = D3D9Shader<IDirect3DPixelShader9>;
} // namespace detail
