// Framebuffer codes against Direct3D formats, display formats, and the format names and sizes.
#include <cstring>

#include <gtest/gtest.h>

#include "NiDX9AdapterCatalog.h"
#include "NiDX9FramebufferFormat.h"

namespace
{
// Codes 1 to 17 must pair one to one with the formats in table order; checking both directions
// also catches two codes that share a format.
TEST(NiDX9FramebufferFormatTest, CodesConvertBothWaysAndEverythingElseIsUnknown)
{
    const D3DFORMAT aeTable[] = {
        D3DFMT_R8G8B8,   D3DFMT_A8R8G8B8,      D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,   D3DFMT_X1R5G5B5,     D3DFMT_A1R5G5B5,
        D3DFMT_A4R4G4B4, D3DFMT_R3G3B2,        D3DFMT_A8,       D3DFMT_A8R3G3B2, D3DFMT_X4R4G4B4,     D3DFMT_R16F,
        D3DFMT_G16R16F,  D3DFMT_A16B16G16R16F, D3DFMT_R32F,     D3DFMT_G32R32F,  D3DFMT_A32B32G32R32F};
    // Codes start at 1 but the array at 0, so code 3 is compared with slot 2, D3DFMT_X8R8G8B8.
    for (std::uint32_t ui = 1; ui <= 17; ++ui)
    {
        EXPECT_EQ(FrameBufferFormatToD3D(ui), aeTable[ui - 1]) << ui;
        EXPECT_EQ(D3DToFrameBufferFormat(aeTable[ui - 1]), static_cast<NiDX9FramebufferFormat>(ui)) << ui;
    }
    // 0 and 18 sit just outside the valid range, and the largest value would expose a lookup that
    // lacks an upper bound check.
    EXPECT_EQ(FrameBufferFormatToD3D(0), D3DFMT_UNKNOWN);
    EXPECT_EQ(FrameBufferFormatToD3D(18), D3DFMT_UNKNOWN);
    EXPECT_EQ(FrameBufferFormatToD3D(0xFFFFFFFFu), D3DFMT_UNKNOWN);
    EXPECT_EQ(D3DToFrameBufferFormat(D3DFMT_UNKNOWN), FBFMT_UNKNOWN);
    // Genuine Direct3D formats, depth-stencil and compressed, that have no framebuffer code.
    EXPECT_EQ(D3DToFrameBufferFormat(D3DFMT_D24S8), FBFMT_UNKNOWN);
    EXPECT_EQ(D3DToFrameBufferFormat(D3DFMT_DXT1), FBFMT_UNKNOWN);
}

TEST(NiDX9FramebufferFormatTest, DisplayFormatOfEachCode)
{
    // Indexed by the code itself, with slot 0 for the unknown code, unlike the table of the test
    // above. Formats with alpha display as their X counterpart: code 2, D3DFMT_A8R8G8B8, gives
    // D3DFMT_X8R8G8B8, and code 6 gives D3DFMT_X1R5G5B5. Alpha-only and floating-point codes have
    // no display format.
    const D3DFORMAT aeDisplay[18] = {D3DFMT_UNKNOWN,  D3DFMT_R8G8B8,   D3DFMT_X8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5,
                                     D3DFMT_X1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_X4R4G4B4, D3DFMT_R3G3B2,   D3DFMT_UNKNOWN,
                                     D3DFMT_UNKNOWN,  D3DFMT_X4R4G4B4, D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,
                                     D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN,  D3DFMT_UNKNOWN};
    for (std::uint32_t ui = 0; ui < 18; ++ui)
        EXPECT_EQ(GetDisplayFormatFor(ui), aeDisplay[ui]) << ui;
    EXPECT_EQ(GetDisplayFormatFor(100), D3DFMT_UNKNOWN);
}

TEST(NiDX9FramebufferFormatTest, FormatNamesAreTheEnumeratorNames)
{
    // 0x31545844 is the FourCC of DXT1 written out: its bytes from the lowest up are 'D', 'X',
    // 'T', '1'. D3DFMT_UNKNOWN and unrecognised values such as 19 share the name "UNKNOWN", so the
    // name alone cannot tell them apart.
    const struct
    {
        D3DFORMAT eFormat;
        const char* pcName;
    } akCases[] = {
        {D3DFMT_UNKNOWN, "UNKNOWN"},
        {static_cast<D3DFORMAT>(0x31545844), "D3DFMT_DXT1"},
        {D3DFMT_DXT5, "D3DFMT_DXT5"},
        {D3DFMT_R8G8B8, "D3DFMT_R8G8B8"},
        {D3DFMT_A8R8G8B8, "D3DFMT_A8R8G8B8"},
        {D3DFMT_D24S8, "D3DFMT_D24S8"},
        {D3DFMT_MULTI2_ARGB8, "D3DFMT_MULTI2_ARGB8"},
        {D3DFMT_CxV8U8, "D3DFMT_CxV8U8"},
        {D3DFMT_INDEX16, "D3DFMT_INDEX16"},
        {static_cast<D3DFORMAT>(19), "UNKNOWN"},
        {D3DFMT_FORCE_DWORD, "UNKNOWN"},
    };
    // A failure prints the numeric format, because the name is the very thing under test.
    for (const auto& kCase : akCases)
        EXPECT_STREQ(NiDX9AdapterCatalog::GetD3DFormatName(kCase.eFormat), kCase.pcName) << kCase.eFormat;
}

TEST(NiDX9FramebufferFormatTest, BitsPerPixelFollowTheFormatDefinitions)
{
    const struct
    {
        D3DFORMAT eFormat;
        // Signed, because two different answers mean "no size": 0 for a recognised format without
        // a plain per-pixel size here, such as D3DFMT_DXT1, and -1 for a value that is no known
        // format, such as 19. Callers that divide or multiply by the result must handle both.
        int iBits;
    } akCases[] = {
        {D3DFMT_R8G8B8, 24},
        {D3DFMT_A8R8G8B8, 32},
        {D3DFMT_X8R8G8B8, 32},
        {D3DFMT_D24S8, 32},
        {D3DFMT_R5G6B5, 16},
        {D3DFMT_A8L8, 16},
        {D3DFMT_D16, 16},
        {D3DFMT_A8, 8},
        {D3DFMT_L8, 8},
        {D3DFMT_P8, 8},
        {D3DFMT_A16B16G16R16, 64},
        {D3DFMT_Q16W16V16U16, 64},
        {D3DFMT_G32R32F, 64},
        {D3DFMT_A32B32G32R32F, 128},
        {D3DFMT_UNKNOWN, 0},
        {D3DFMT_VERTEXDATA, 0},
        {D3DFMT_DXT1, 0},
        {D3DFMT_DXT3, 0},
        {D3DFMT_YUY2, 0},
        {D3DFMT_MULTI2_ARGB8, 0},
        {static_cast<D3DFORMAT>(19), -1},
        {D3DFMT_FORCE_DWORD, -1},
    };
    // Rows expecting -1 are both labelled "UNKNOWN" on failure, so the expected bits do not tell
    // which of them failed.
    for (const auto& kCase : akCases)
        EXPECT_EQ(NiDX9AdapterCatalog::GetFormatBitsPerPixel(kCase.eFormat), kCase.iBits)
            << NiDX9AdapterCatalog::GetD3DFormatName(kCase.eFormat);
}
} // namespace
