// A recording Direct3D device for the renderer's state and buffer tests: a fresh recording per test (its default
// answers describe the GL backend's adapter and caps), a device of the asked vertex-processing kind, and helpers
// that read back the recorded calls of one method.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "D3D9ShaderCode.h"
#include "Win32Detail.h"
#include "d3d9.h"

// Creates a device on a fresh recording, so that tests can drive renderer code and then check
// which Direct3D calls it made. A test adjusts Caps if it needs to, calls CreateDevice, makes its
// objects with the Make helpers, runs the code and reads the calls back with Calls or Count.
// Objects passed to Keep are released together with the device, either in TearDown or when
// CreateDevice is called again. The Make helpers use m_pkDevice unchecked, so CreateDevice must
// have succeeded first.
class NiDX9DeviceFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRecording = std::make_shared<detail::D3D9Recording>();
        detail::SetD3D9Recording(m_spRecording);
    }

    void TearDown() override
    {
        ReleaseDevice();
        detail::SetD3D9Recording(nullptr);
    }

    // Caps for the next device; call before CreateDevice.
    D3DCAPS9& Caps() { return m_spRecording->m_kAnswers.kAdapters[0].kHalCaps; }

    bool CreateDevice(DWORD uiBehavior = D3DCREATE_HARDWARE_VERTEXPROCESSING)
    {
        // Lets one test create several devices in a row; textures, shaders and declarations kept
        // from the earlier one are released here too.
        ReleaseDevice();
        m_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
        if (!m_pkD3D)
            return false;
        D3DPRESENT_PARAMETERS kP{};
        kP.BackBufferWidth = 800;
        kP.BackBufferHeight = 600;
        kP.BackBufferFormat = D3DFMT_X8R8G8B8;
        kP.BackBufferCount = 1;
        kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
        kP.Windowed = TRUE;
        kP.EnableAutoDepthStencil = TRUE;
        kP.AutoDepthStencilFormat = D3DFMT_D24S8;
        // Copied before the call, as CreateDevice takes the parameters by writable pointer and may
        // fill them in; m_kPresent holds what was asked for.
        m_kPresent = kP;
        // On failure m_pkD3D stays set, and the next ReleaseDevice releases it.
        if (FAILED(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, uiBehavior, &kP, &m_pkDevice)))
            return false;
        m_pkDevice->GetDeviceCaps(&m_kCaps);
        // Drops the calls made while setting up, so that counts start from zero with the test's
        // own work.
        m_spRecording->ClearCalls();
        return true;
    }

    // Device objects that the test releases with Keep's list at tear-down.
    IDirect3DTexture9* MakeTexture(UINT uiSize = 4)
    {
        IDirect3DTexture9* pkTexture = nullptr;
        m_pkDevice->CreateTexture(uiSize, uiSize, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkTexture, nullptr);
        return Keep(pkTexture);
    }
    IDirect3DVertexDeclaration9* MakeDeclaration()
    {
        // One float3 position at offset 0 of stream 0; D3DDECL_END marks the end of the array for
        // the runtime.
        const D3DVERTEXELEMENT9 akElements[] = {
            {0, 0, D3DDECLTYPE_FLOAT3, D3DDECLMETHOD_DEFAULT, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
        IDirect3DVertexDeclaration9* pkDecl = nullptr;
        m_pkDevice->CreateVertexDeclaration(akElements, &pkDecl);
        return Keep(pkDecl);
    }
    IDirect3DVertexShader9* MakeVertexShader()
    {
        detail::D3D9ShaderCode kCode;
        kCode.uiVersion = D3DVS_VERSION(2, 0);
        kCode.kProfile = "vs_2_0";
        kCode.kGLSL = "void main() {}";
        // The device takes shaders as DWORD tokens, so the source is serialized first. The vector
        // has to live until CreateVertexShader returns.
        std::vector<DWORD> kTokens = detail::SerializeD3D9ShaderCode(kCode);
        IDirect3DVertexShader9* pkShader = nullptr;
        m_pkDevice->CreateVertexShader(kTokens.data(), &pkShader);
        return Keep(pkShader);
    }
    // Takes over the caller's reference without adding one, so a test must not release the object
    // itself. A null fails the test but is still returned, and stays out of the list.
    template <class T> T* Keep(T* pkObject)
    {
        EXPECT_NE(pkObject, nullptr);
        if (pkObject)
            m_kKept.push_back(pkObject);
        return pkObject;
    }

    // Releases in reverse order of creation: kept objects, device, then the Direct3D object.
    // Emptying the list and nulling the pointers means a second call, as from CreateDevice and
    // later TearDown, releases nothing twice.
    void ReleaseDevice()
    {
        for (IUnknown* pkObject : m_kKept)
            pkObject->Release();
        m_kKept.clear();
        if (m_pkDevice)
            m_pkDevice->Release();
        m_pkDevice = nullptr;
        if (m_pkD3D)
            m_pkD3D->Release();
        m_pkD3D = nullptr;
    }

    // The argument lists of every recorded call of the method, in order.
    std::vector<std::vector<uint64_t>> Calls(const char* pcMethod) const
    {
        std::vector<std::vector<uint64_t>> kResult;
        for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
        {
            // Wrapped in std::string to compare the text; == on two char pointers would compare
            // addresses.
            if (std::string(kCall.pcMethod) == pcMethod)
                kResult.push_back(kCall.kArgs);
        }
        return kResult;
    }
    size_t Count(const char* pcMethod) const { return m_spRecording->CountCalls(pcMethod); }
    void Clear() { m_spRecording->ClearCalls(); }

    std::shared_ptr<detail::D3D9Recording> m_spRecording;
    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    // Read back from the device, and all zero until CreateDevice succeeds.
    D3DCAPS9 m_kCaps{};
    D3DPRESENT_PARAMETERS m_kPresent{};
    std::vector<IUnknown*> m_kKept;
};

// Collects the debug texts written while it lives.
class NiDX9DebugTextCapture
{
public:
    // Keeps the hook that was installed before, so that the destructor can put it back.
    NiDX9DebugTextCapture() { m_pfnPrevious = detail::SetOutputDebugStringHook(&NiDX9DebugTextCapture::Collect); }
    ~NiDX9DebugTextCapture()
    {
        // The hook is restored before the list is emptied. Texts must be read while the capture
        // lives, and since the list is shared, the end of one capture also clears what another has
        // collected.
        detail::SetOutputDebugStringHook(m_pfnPrevious);
        Texts().clear();
    }
    // Static because the hook is a plain function pointer, which carries no object to store into.
    static std::vector<std::string>& Texts()
    {
        static std::vector<std::string> s_kTexts;
        return s_kTexts;
    }

private:
    // A null text is stored as an empty string, since building a std::string from null is
    // undefined.
    static void Collect(const char* pcText) { Texts().push_back(pcText ? pcText : ""); }
    detail::OutputDebugStringHook m_pfnPrevious;
};
