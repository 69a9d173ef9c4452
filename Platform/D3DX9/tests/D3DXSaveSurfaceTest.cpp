// D3DXSaveSurfaceToFileA: known pictures are saved as JPEG, decoded back with libjpeg and compared with a
// tolerance; bad arguments and unwritable paths fail with an HRESULT and leave no file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9DeviceTest.h"
#include "JpegTestDecode.h"
#include "TestFolder.h"
#include "d3d9.h"
#include "d3dx9.h"

namespace
{
// An image held as rows of three bytes per pixel, red first, with no padding between rows. A
// default-built one has size 0 by 0 and no bytes, which is what a failed decode leaves for the
// caller to notice.
struct DecodedJpeg
{
    UINT uiWidth = 0;
    UINT uiHeight = 0;
    std::vector<uint8_t> kRgb;

    // The three bytes of a pixel start at (y * width + x) * 3, so in a 64 wide image (12, 10)
    // begins at byte 1956. Nothing checks the index, so x and y must lie inside the image; this is
    // why the tests assert the decoded width with a fatal ASSERT before they sample. The tolerance
    // absorbs the loss of JPEG compression.
    void Expect(UINT x, UINT y, int r, int g, int b, int iTolerance = 8) const
    {
        const uint8_t* puc = &kRgb[(static_cast<size_t>(y) * uiWidth + x) * 3];
        EXPECT_NEAR(puc[0], r, iTolerance) << "red at " << x << "," << y;
        EXPECT_NEAR(puc[1], g, iTolerance) << "green at " << x << "," << y;
        EXPECT_NEAR(puc[2], b, iTolerance) << "blue at " << x << "," << y;
    }
};

// Decodes a baseline RGB JPEG file; the test fails (and the result is empty) when the file is not one.
DecodedJpeg DecodeJpegFile(const std::string& kPath)
{
    DecodedJpeg kOut;
    FILE* pkFile = std::fopen(kPath.c_str(), "rb");
    EXPECT_NE(pkFile, nullptr) << kPath;
    // EXPECT_NE only records the failure and carries on, and the fatal ASSERT macros cannot be
    // used in a function that returns a value, so the early return is spelled out.
    if (!pkFile)
        return kOut;
    std::vector<unsigned char> kBytes;
    unsigned char aucBlock[4096];
    size_t stRead;
    // The last block is usually shorter than the buffer, so only the stRead bytes that were really
    // read are appended.
    while ((stRead = std::fread(aucBlock, 1, sizeof(aucBlock), pkFile)) > 0)
        kBytes.insert(kBytes.end(), aucBlock, aucBlock + stRead);
    std::fclose(pkFile);
    // A file that is not a JPEG would make libjpeg's default error handler end the process: check first.
    EXPECT_GE(kBytes.size(), 4u);
    // A JPEG stream starts with the marker FF D8 and ends with FF D9, so a file cut short is
    // caught as well. The size test has to come first: it short-circuits the indexing, which would
    // run outside the vector for an empty file.
    if (kBytes.size() < 4 || kBytes[0] != 0xFF || kBytes[1] != 0xD8 || kBytes[kBytes.size() - 2] != 0xFF ||
        kBytes[kBytes.size() - 1] != 0xD9)
    {
        ADD_FAILURE() << kPath << " is not a JPEG stream";
        return kOut;
    }
    EXPECT_TRUE(DecodeJpegBytes(kBytes.data(), kBytes.size(), kOut.uiWidth, kOut.uiHeight, kOut.kRgb)) << kPath;
    return kOut;
}

class D3DXSaveSurfaceTest : public D3D9DeviceTest
{
protected:
    void StartDevice(detail::D3D9BackendKind eKind)
    {
        // This overload hides the base class method of the same name, so the call must be
        // qualified. The 64 by 64 size matters to the back buffer test, which samples pixel (63,
        // 63).
        D3D9DeviceTest::StartDevice({.eBackend = eKind, .uiWidth = 64, .uiHeight = 64, .bDepthStencil = false});
    }

    std::string PathOf(const char* pcName) const { return m_kFolder.Path(pcName); }

    // Creates a surface in system memory, which the tests can lock and fill by hand. A failed
    // creation is recorded without stopping the test and null comes back, so callers assert the
    // pointer; they also own the reference and must release it.
    IDirect3DSurface9* SystemSurface(UINT uiWidth, UINT uiHeight, D3DFORMAT eFormat)
    {
        IDirect3DSurface9* pkSurface = nullptr;
        EXPECT_EQ(
            m_pkDevice->CreateOffscreenPlainSurface(uiWidth, uiHeight, eFormat, D3DPOOL_SYSTEMMEM, &pkSurface, nullptr),
            D3D_OK);
        return pkSurface;
    }

    TestFolder m_kFolder;
};

TEST_F(D3DXSaveSurfaceTest, RenderTargetOnGLSavesItsQuadrantsThroughTheDevice)
{
    ASSERT_NO_FATAL_FAILURE(StartDevice(detail::D3D9BackendKind::GL));
    // A skip raised while the device starts returns only from the function that raised it, so the
    // test body has to leave by itself before it touches the device.
    if (IsSkipped())
        return;
    IDirect3DSurface9* pkTarget = nullptr;
    // Not lockable: the pixels must come back through GetRenderTargetData.
    ASSERT_EQ(
        m_pkDevice->CreateRenderTarget(64, 48, D3DFMT_X8R8G8B8, D3DMULTISAMPLE_NONE, 0, FALSE, &pkTarget, nullptr),
        D3D_OK);
    // Right and bottom are exclusive, so the four rectangles tile the 64 by 48 target without gap
    // or overlap.
    const RECT akQuadrant[4] = {{0, 0, 32, 24}, {32, 0, 64, 24}, {0, 24, 32, 48}, {32, 24, 64, 48}};
    const D3DCOLOR auiColor[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF80};
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(m_pkDevice->ColorFill(pkTarget, &akQuadrant[i], auiColor[i]), D3D_OK);

    // A Windows-style separator, as screenshot names are built.
    std::string kPath = m_kFolder.Root() + "\\ScreenShot[2024_1_2_3_4_5].jpg";
    ASSERT_EQ(D3DXSaveSurfaceToFileA(kPath.c_str(), D3DXIFF_JPG, pkTarget, nullptr, nullptr), D3D_OK);
    // The file is looked up by its plain name inside the test folder, so this fails if the
    // backslash ended up as part of a file name instead of acting as a separator.
    DecodedJpeg kImage = DecodeJpegFile(PathOf("ScreenShot[2024_1_2_3_4_5].jpg"));
    ASSERT_EQ(kImage.uiWidth, 64u);
    ASSERT_EQ(kImage.uiHeight, 48u);
    // The sampled points stay at least 14 pixels from the inner edges at x = 32 and y = 24, where
    // compression mixes neighbouring colours.
    kImage.Expect(12, 10, 255, 0, 0);
    kImage.Expect(52, 10, 0, 255, 0);
    kImage.Expect(12, 38, 0, 0, 255);
    kImage.Expect(52, 38, 255, 255, 128);

    // Only a rectangle: the lower-right quadrant with a strip of its neighbours.
    RECT kPart = {24, 20, 64, 48};
    ASSERT_EQ(D3DXSaveSurfaceToFileA(PathOf("part.jpg").c_str(), D3DXIFF_JPG, pkTarget, nullptr, &kPart), D3D_OK);
    kImage = DecodeJpegFile(PathOf("part.jpg"));
    // The size is that of the rectangle, not of the surface: 64 - 24 = 40 and 48 - 20 = 28.
    ASSERT_EQ(kImage.uiWidth, 40u);
    ASSERT_EQ(kImage.uiHeight, 28u);
    // Point (2, 1) is (26, 21) on the target, red but only three rows above the blue quadrant, so
    // it gets a wider tolerance. Point (30, 18) is (54, 38), well inside the last quadrant.
    kImage.Expect(2, 1, 255, 0, 0, 24);
    kImage.Expect(30, 18, 255, 255, 128);
    pkTarget->Release();
}

TEST_F(D3DXSaveSurfaceTest, BackBufferOnGLSavesWhatWasCleared)
{
    ASSERT_NO_FATAL_FAILURE(StartDevice(detail::D3D9BackendKind::GL));
    if (IsSkipped())
        return;
    ASSERT_EQ(m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204080, 1.0f, 0), D3D_OK);
    IDirect3DSurface9* pkBack = nullptr;
    ASSERT_EQ(m_pkDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &pkBack), D3D_OK);
    ASSERT_EQ(D3DXSaveSurfaceToFileA(PathOf("back.jpg").c_str(), D3DXIFF_JPG, pkBack, nullptr, nullptr), D3D_OK);
    pkBack->Release();
    DecodedJpeg kImage = DecodeJpegFile(PathOf("back.jpg"));
    ASSERT_EQ(kImage.uiWidth, 64u);
    // Red, green and blue all differ, so swapped channels would show. The two opposite corners
    // show that the whole picture was filled.
    kImage.Expect(0, 0, 0x20, 0x40, 0x80);
    kImage.Expect(63, 63, 0x20, 0x40, 0x80);
}

// Source formats a surface is read from, filled by hand: a left half and a right half of known colours.
struct SaveFormatCase
{
    D3DFORMAT eFormat;
    // Size of one pixel, used both as the step between pixels and as the number of bytes copied
    // from the raw value.
    UINT uiBytes;
    uint32_t uiLeft, uiRight;  // raw pixel values
    int aiLeft[3], aiRight[3]; // expected RGB
};

TEST_F(D3DXSaveSurfaceTest, SystemMemorySurfacesOfEveryReadableFormatConvertToRgb)
{
    ASSERT_NO_FATAL_FAILURE(StartDevice(detail::D3D9BackendKind::Recording));
    // Alpha must not affect the result: the first case has alpha 0x80 on the left and 0 on the
    // right, yet expects full colours. In A4R4G4B4, 0xF0F0 splits into A = 15, R = 0, G = 15, B =
    // 0, which is green. In R5G6B5, 0xFFE0 has red 31 and green 63, both at their maximum, hence
    // yellow.
    const SaveFormatCase akCases[] = {
        {D3DFMT_A8R8G8B8, 4, 0x80FF8000, 0x000000FF, {255, 128, 0}, {0, 0, 255}},
        {D3DFMT_X8B8G8R8, 4, 0x000080FF, 0x00FF0000, {255, 128, 0}, {0, 0, 255}},
        {D3DFMT_R8G8B8, 3, 0xFF8000, 0x0000FF, {255, 128, 0}, {0, 0, 255}},
        {D3DFMT_R5G6B5, 2, 0xFFE0, 0x001F, {255, 255, 0}, {0, 0, 255}},
        {D3DFMT_X1R5G5B5, 2, 0x7C00, 0x03E0, {255, 0, 0}, {0, 255, 0}},
        {D3DFMT_A4R4G4B4, 2, 0xF0F0, 0x0F0F, {0, 255, 0}, {255, 0, 255}},
        {D3DFMT_L8, 1, 0x40, 0xC0, {64, 64, 64}, {192, 192, 192}},
    };
    for (const SaveFormatCase& kCase : akCases)
    {
        // All formats run through the same lines, so the trace tells which one failed.
        SCOPED_TRACE(kCase.eFormat);
        IDirect3DSurface9* pkSurface = SystemSurface(32, 16, kCase.eFormat);
        ASSERT_NE(pkSurface, nullptr);
        D3DLOCKED_RECT kLocked{};
        ASSERT_EQ(pkSurface->LockRect(&kLocked, nullptr, 0), D3D_OK);
        for (UINT y = 0; y < 16; ++y)
            for (UINT x = 0; x < 32; ++x)
            {
                uint32_t uiValue = x < 16 ? kCase.uiLeft : kCase.uiRight;
                // Rows are stepped by Pitch because they may be padded beyond 32 * uiBytes. The
                // copy takes the low bytes of the value in little-endian order, so the R8G8B8
                // value 0xFF8000 is stored as 00 80 FF, blue first.
                std::memcpy(static_cast<uint8_t*>(kLocked.pBits) + y * kLocked.Pitch + x * kCase.uiBytes, &uiValue,
                            kCase.uiBytes);
            }
        pkSurface->UnlockRect();
        // Every format saves to the same name, so each save must also replace the file of the
        // previous case.
        std::string kPath = PathOf("format.jpg");
        ASSERT_EQ(D3DXSaveSurfaceToFileA(kPath.c_str(), D3DXIFF_JPG, pkSurface, nullptr, nullptr), D3D_OK);
        pkSurface->Release();
        DecodedJpeg kImage = DecodeJpegFile(kPath);
        ASSERT_EQ(kImage.uiWidth, 32u);
        kImage.Expect(4, 8, kCase.aiLeft[0], kCase.aiLeft[1], kCase.aiLeft[2]);
        kImage.Expect(27, 8, kCase.aiRight[0], kCase.aiRight[1], kCase.aiRight[2]);
    }
}

TEST_F(D3DXSaveSurfaceTest, BadArgumentsAndUnwritablePathsFailWithoutAFile)
{
    ASSERT_NO_FATAL_FAILURE(StartDevice(detail::D3D9BackendKind::Recording));
    IDirect3DSurface9* pkSurface = SystemSurface(8, 8, D3DFMT_X8R8G8B8);
    ASSERT_NE(pkSurface, nullptr);
    std::string kPath = PathOf("never.jpg");

    EXPECT_EQ(D3DXSaveSurfaceToFileA(nullptr, D3DXIFF_JPG, pkSurface, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA("", D3DXIFF_JPG, pkSurface, nullptr, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(D3DXSaveSurfaceToFileA(kPath.c_str(), D3DXIFF_JPG, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
    // A format other than JPEG is told apart from a bad argument by its own result code.
    EXPECT_EQ(D3DXSaveSurfaceToFileA(kPath.c_str(), D3DXIFF_BMP, pkSurface, nullptr, nullptr), E_NOTIMPL);
    // On the 8 by 8 surface these are, in order: a right edge past the width, a negative left
    // edge, zero width, and left greater than right.
    const RECT akBadRects[] = {{0, 0, 9, 8}, {-1, 0, 4, 4}, {4, 4, 4, 8}, {5, 0, 3, 8}};
    for (const RECT& kRect : akBadRects)
        EXPECT_EQ(D3DXSaveSurfaceToFileA(kPath.c_str(), D3DXIFF_JPG, pkSurface, nullptr, &kRect), D3DERR_INVALIDCALL);

    // The surface itself can be created in this floating-point format; it is the save that must
    // refuse it.
    IDirect3DSurface9* pkFloat = SystemSurface(8, 8, D3DFMT_A16B16G16R16F);
    ASSERT_NE(pkFloat, nullptr);
    EXPECT_EQ(D3DXSaveSurfaceToFileA(kPath.c_str(), D3DXIFF_JPG, pkFloat, nullptr, nullptr), D3DERR_INVALIDCALL);
    pkFloat->Release();
    // Every rejected call that had a usable path shared this one, so a single check covers them
    // all.
    EXPECT_FALSE(std::filesystem::exists(kPath));

    // A folder that does not exist, and a "folder" that is a file.
    std::string kMissing = PathOf("missing/shot.jpg");
    HRESULT hr = D3DXSaveSurfaceToFileA(kMissing.c_str(), D3DXIFF_JPG, pkSurface, nullptr, nullptr);
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    // An empty file named "plain" takes the place where the next path expects a folder.
    FILE* pkFile = std::fopen(PathOf("plain").c_str(), "wb");
    ASSERT_NE(pkFile, nullptr);
    std::fclose(pkFile);
    hr = D3DXSaveSurfaceToFileA(PathOf("plain/shot.jpg").c_str(), D3DXIFF_JPG, pkSurface, nullptr, nullptr);
    EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    EXPECT_FALSE(std::filesystem::exists(kMissing));
    pkSurface->Release();
}
} // namespace
