/*
 * Runs tests against a device and turns its back buffer into pixels that can be compared.
 * StartDevice selects the backend, creates the device and records its size; Capture copies the
 * back buffer into m_kPixels, which At, ExpectPixel and WriteOnFailure read afterwards, so a
 * capture has to come before a pixel is looked at. A mismatch sets m_bFailed, which lets
 * WriteOnFailure save the picture. TearDown undoes the set-up through StopDevice.
 */
#include "D3D9DeviceTest.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// The offscreen GL library keeps a few bytes of its own start-up state until the process ends.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libOSMesa\n";
}

void D3D9LinkLeakSuppressions() {}

void D3D9DeviceTest::TearDown()
{
    // Runs after a skip or a failed assertion in the test body too, so StopDevice has to cope with
    // a device that was not created.
    StopDevice();
}

void D3D9DeviceTest::StartDevice(const D3D9TestDeviceParams& kParams)
{
    // Comes before Direct3DCreate9, whose null result is read below in the light of this choice.
    detail::SetD3D9Backend(kParams.eBackend);
    m_pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    if (!m_pkD3D)
    {
        if (kParams.eBackend == detail::D3D9BackendKind::GL)
            GTEST_SKIP() << "no offscreen GL context on this machine";
        FAIL() << "no Direct3D object";
    }
    m_uiWidth = kParams.uiWidth;
    m_uiHeight = kParams.uiHeight;
    D3DPRESENT_PARAMETERS kP{};
    kP.BackBufferWidth = kParams.uiWidth;
    kP.BackBufferHeight = kParams.uiHeight;
    kP.BackBufferFormat = D3DFMT_X8R8G8B8;
    kP.BackBufferCount = 1;
    kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    kP.Windowed = TRUE;
    kP.EnableAutoDepthStencil = kParams.bDepthStencil ? TRUE : FALSE;
    kP.AutoDepthStencilFormat = kParams.bDepthStencil ? D3DFMT_D24S8 : D3DFMT_UNKNOWN;
    ASSERT_EQ(m_pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &m_pkDevice),
              D3D_OK);
}

void D3D9DeviceTest::StopDevice()
{
    // Keep adds no reference, so this gives up the caller's own; an object kept twice is released
    // twice.
    for (IUnknown* pkObject : m_kObjects)
        pkObject->Release();
    m_kObjects.clear();
    if (m_pkDevice)
        m_pkDevice->Release();
    // Cleared so that TearDown can call this again after a test has stopped the device itself.
    m_pkDevice = nullptr;
    if (m_pkD3D)
        m_pkD3D->Release();
    m_pkD3D = nullptr;
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
}

void D3D9DeviceTest::Capture()
{
    IDirect3DSurface9* pkBack = nullptr;
    IDirect3DSurface9* pkCopy = nullptr;
    ASSERT_EQ(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack), D3D_OK);
    ASSERT_EQ(m_pkDevice->CreateOffscreenPlainSurface(m_uiWidth, m_uiHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                      &pkCopy, nullptr),
              D3D_OK);
    // The results are held back and asserted after both surfaces are released, because a failing
    // ASSERT_EQ leaves the function at once.
    const HRESULT hrCopy = m_pkDevice->GetRenderTargetData(pkBack, pkCopy);
    D3DLOCKED_RECT kLocked{};
    const HRESULT hrLock = SUCCEEDED(hrCopy) ? pkCopy->LockRect(&kLocked, nullptr, D3DLOCK_READONLY) : hrCopy;
    if (SUCCEEDED(hrLock))
    {
        m_kPixels.resize(size_t(m_uiWidth) * m_uiHeight);
        // Copied row by row because Pitch may be larger than a row's pixels: at width 64 each copy
        // takes 256 bytes, and m_kPixels stays tightly packed.
        for (UINT y = 0; y < m_uiHeight; ++y)
            std::memcpy(&m_kPixels[size_t(y) * m_uiWidth], static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch,
                        size_t(m_uiWidth) * 4);
        pkCopy->UnlockRect();
    }
    pkCopy->Release();
    pkBack->Release();
    ASSERT_EQ(hrCopy, D3D_OK);
    ASSERT_EQ(hrLock, D3D_OK);
}

D3D9TestRgb D3D9DeviceTest::At(UINT x, UINT y) const
{
    // x and y must lie inside the last capture. A pixel of 0x00FF8040 gives r 255, g 128, b 64.
    const uint32_t uiPixel = m_kPixels[size_t(y) * m_uiWidth + x];
    return {static_cast<int>((uiPixel >> 16) & 0xff), static_cast<int>((uiPixel >> 8) & 0xff),
            static_cast<int>(uiPixel & 0xff)};
}

void D3D9DeviceTest::ExpectPixel(UINT x, UINT y, D3D9TestRgb kExpected, int iTolerance)
{
    const D3D9TestRgb k = At(x, y);
    const bool bOk = std::abs(k.r - kExpected.r) <= iTolerance && std::abs(k.g - kExpected.g) <= iTolerance &&
                     std::abs(k.b - kExpected.b) <= iTolerance;
    EXPECT_TRUE(bOk) << "pixel (" << x << "," << y << ") is " << k.r << "," << k.g << "," << k.b << " expected "
                     << kExpected.r << "," << kExpected.g << "," << kExpected.b;
    m_bFailed = m_bFailed || !bOk;
}

void D3D9DeviceTest::WriteOnFailure(const char* pcName) const
{
    if ((!m_bFailed && !HasFailure()) || m_kPixels.empty())
        return;
    FILE* pkFile = std::fopen((std::string(pcName) + ".ppm").c_str(), "wb");
    if (!pkFile)
        return;
    std::fprintf(pkFile, "P6\n%u %u\n255\n", m_uiWidth, m_uiHeight);
    for (UINT ui = 0; ui < m_uiWidth * m_uiHeight; ++ui)
    {
        const D3D9TestRgb k = At(ui % m_uiWidth, ui / m_uiWidth);
        const unsigned char acRgb[3] = {static_cast<unsigned char>(k.r), static_cast<unsigned char>(k.g),
                                        static_cast<unsigned char>(k.b)};
        std::fwrite(acRgb, 1, 3, pkFile);
    }
    std::fclose(pkFile);
}
