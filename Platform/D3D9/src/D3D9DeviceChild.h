// D3D9DeviceChild.h: the small device objects that are not resources: vertex declarations, shaders, queries.
#pragma once

#include <memory>
#include <vector>

#include "D3D9Resource.h"
#include "D3D9ShaderCode.h"

namespace detail
{
uint32_t NextD3D9ShaderSerial();

template <class I> class D3D9DeviceChild : public D3D9ComObject<I>
{
public:
    explicit D3D9DeviceChild(Direct3DDevice9Base* pkDevice) : m_pkDevice(pkDevice)
    {
        D3D9DeviceAddInternalRef(pkDevice);
    }
    HRESULT GetDevice(IDirect3DDevice9** ppDevice) override
    {
        if (!ppDevice)
            return D3DERR_INVALIDCALL;
        *ppDevice = D3D9DeviceInterface(m_pkDevice);
        (*ppDevice)->AddRef();
        return D3D_OK;
    }

protected:
    void Destroy() override
    {
        Direct3DDevice9Base* pkDevice = m_pkDevice;
        delete this;
        D3D9DeviceReleaseInternalRef(pkDevice, D3D9GLSlot{});
    }
    Direct3DDevice9Base* m_pkDevice;
};

class D3D9VertexDeclaration : public D3D9DeviceChild<IDirect3DVertexDeclaration9>
{
public:
    // kElements ends with the D3DDECL_END() element.
    D3D9VertexDeclaration(Direct3DDevice9Base* pkDevice, std::vector<D3DVERTEXELEMENT9> kElements);
    HRESULT GetDeclaration(D3DVERTEXELEMENT9* pkElements, UINT* puiCount) override;
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_kElements; }
    static D3D9VertexDeclaration* From(IDirect3DVertexDeclaration9* pkDecl)
    {
        return static_cast<D3D9VertexDeclaration*>(pkDecl);
    }

protected:
    void* FindInterface(REFIID riid) override;

private:
    std::vector<D3DVERTEXELEMENT9> m_kElements;
};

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

// Event queries only: the device finishes work at each call, so an issued event is always done.
class D3D9Query : public D3D9DeviceChild<IDirect3DQuery9>
{
public:
    D3D9Query(Direct3DDevice9Base* pkDevice, D3DQUERYTYPE eType) : D3D9DeviceChild(pkDevice), m_eType(eType) {}
    D3DQUERYTYPE GetType() override { return m_eType; }
    DWORD GetDataSize() override { return sizeof(BOOL); }
    HRESULT Issue(DWORD uiFlags) override;
    HRESULT GetData(void* pvData, DWORD uiSize, DWORD uiFlags) override;

protected:
    void* FindInterface(REFIID riid) override;

private:
    D3DQUERYTYPE m_eType;
    bool m_bIssued = false;
};
} // namespace detail
