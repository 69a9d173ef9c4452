// The base fixture of the tests that draw through the Direct3D 9 stand-in: a windowed device on the chosen
// backend (skipped when the machine has no offscreen GL context), objects released with the device, the back
// buffer read back as a screenshot reads it, pixel expectations with a tolerance, and the picture written to a PPM
// file in the working (build) folder when a test failed.
//
// Linking this library also keeps the leak check quiet about the offscreen GL library's start-up state.
#pragma once

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "d3d9.h"

struct D3D9TestRgb
{
    int r, g, b;
};

struct D3D9TestDeviceParams
{
    detail::D3D9BackendKind eBackend = detail::D3D9BackendKind::GL;
    UINT uiWidth = 64;
    UINT uiHeight = 64;
    bool bDepthStencil = true; // D24S8
};

// Does nothing; a fixture that draws through the GL device without deriving from D3D9DeviceTest calls it, so that
// this library's leak-check suppressions are linked into its test program.
void D3D9LinkLeakSuppressions();

class D3D9DeviceTest : public ::testing::Test
{
protected:
    void TearDown() override;

    // Creates the Direct3D object and the device; skips the test when the GL backend has no context here. Check
    // IsSkipped() after ASSERT_NO_FATAL_FAILURE(StartDevice(...)).
    void StartDevice(const D3D9TestDeviceParams& kParams = {});
    // Releases the kept objects, the device and the Direct3D object, and restores the recording backend.
    void StopDevice();

    // Keeps an object to release before the device goes.
    template <class T> T* Keep(T* pkObject)
    {
        if (pkObject)
            m_kObjects.push_back(pkObject);
        return pkObject;
    }

    // Reads the back buffer through GetRenderTargetData, as a screenshot would.
    void Capture();
    D3D9TestRgb At(UINT x, UINT y) const;
    void ExpectPixel(UINT x, UINT y, D3D9TestRgb kExpected, int iTolerance = 2);
    // Writes the last capture to <pcName>.ppm when the test has failed.
    void WriteOnFailure(const char* pcName) const;

    IDirect3D9* m_pkD3D = nullptr;
    IDirect3DDevice9* m_pkDevice = nullptr;
    std::vector<IUnknown*> m_kObjects;
    std::vector<uint32_t> m_kPixels;
    UINT m_uiWidth = 0;
    UINT m_uiHeight = 0;
    bool m_bFailed = false;
};
