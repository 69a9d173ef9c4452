// Direct3D9Object.h: the IDirect3D9 of both backends. It answers adapter, mode, format and caps questions from
// a D3D9AdapterAnswers table (injected by tests for the recording backend, built from the GL context for the
// GL backend) and creates devices of its backend.
#pragma once

#include <memory>

#include "D3D9Backend.h"
#include "D3D9ComObject.h"
#include "D3D9Recording.h"

namespace detail
{
class Direct3D9Object : public D3D9ComObject<IDirect3D9>
{
public:
    Direct3D9Object(D3D9BackendKind eKind, D3D9AdapterAnswers kAnswers, std::shared_ptr<D3D9Recording> spRecording);

    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER9* pIdentifier) override;
    UINT GetAdapterModeCount(UINT Adapter, D3DFORMAT Format) override;
    HRESULT EnumAdapterModes(UINT Adapter, D3DFORMAT Format, UINT Mode, D3DDISPLAYMODE* pMode) override;
    HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
    HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE DevType, D3DFORMAT AdapterFormat, D3DFORMAT BackBufferFormat,
                            BOOL bWindowed) override;
    HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                              D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
    HRESULT CheckDeviceMultiSampleType(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT SurfaceFormat, BOOL Windowed,
                                       D3DMULTISAMPLE_TYPE MultiSampleType, DWORD* pQualityLevels) override;
    HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                   D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) override;
    HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS9* pCaps) override;
    HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                         D3DPRESENT_PARAMETERS* pPresentationParameters,
                         IDirect3DDevice9** ppReturnedDeviceInterface) override;

protected:
    void* FindInterface(REFIID riid) override;

private:
    bool Record(const char* pcMethod, std::initializer_list<uint64_t> kArgs, HRESULT& hrScripted)
    {
        return m_spRecording && m_spRecording->Record(pcMethod, kArgs, hrScripted);
    }
    const D3DCAPS9* CapsOf(UINT uiAdapter, D3DDEVTYPE eType) const;

    D3D9BackendKind m_eKind;
    D3D9AdapterAnswers m_kAnswers;
    std::shared_ptr<D3D9Recording> m_spRecording;
};

// The caps the GL backend reports: only what it executes.
D3DCAPS9 MakeGLBackendCaps();
} // namespace detail
