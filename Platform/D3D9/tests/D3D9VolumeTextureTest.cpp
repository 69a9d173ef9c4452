// Volume textures: levels and their boxes in memory, and slices sampled with a third coordinate through the
// fixed-function stages on the GL device.
#include <cstring>

#include <gtest/gtest.h>

#include "D3D9DeviceTest.h"
#include "d3d9.h"

namespace
{
// The texel of a 4x4x4 test volume: red by column, green by row, blue by slice.
D3DCOLOR VolumeTexel(UINT x, UINT y, UINT z)
{
    // The factors keep a channel inside a byte for coordinates 0 to 3: texel (3, 2, 1) is red 180,
    // green 120, blue 80. A column of 5 would give 300 and wrap to 44, so a larger volume would
    // need smaller steps.
    return D3DCOLOR_ARGB(255, x * 60, y * 60, z * 80);
}

// Fills a volume level texel by texel through LockBox.
void FillVolume(IDirect3DVolumeTexture9* pkVolume, UINT uiSize)
{
    D3DLOCKED_BOX kLocked{};
    // A failed assertion leaves just this helper, so the caller has to wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_EQ(pkVolume->LockBox(0, &kLocked, nullptr, 0), D3D_OK);
    for (UINT z = 0; z < uiSize; ++z)
        for (UINT y = 0; y < uiSize; ++y)
            for (UINT x = 0; x < uiSize; ++x)
            {
                const D3DCOLOR uiTexel = VolumeTexel(x, y, z);
                // Slices and rows are stepped by the pitches the lock returned, not by the texel
                // count. With pitches of 64 and 16, texel (1, 2, 3) lies at 3 * 64 + 2 * 16 + 4 =
                // 228.
                std::memcpy(static_cast<BYTE*>(kLocked.pBits) + z * kLocked.SlicePitch + y * kLocked.RowPitch + x * 4,
                            &uiTexel, 4);
            }
    ASSERT_EQ(pkVolume->UnlockBox(0), D3D_OK);
}

class D3D9VolumeTextureTest : public D3D9DeviceTest
{
};

TEST_F(D3D9VolumeTextureTest, LevelsBoxesAndRefusals)
{
    // The recording backend is enough here: the test compares return codes, descriptions and
    // locked memory, and no pixels.
    ASSERT_NO_FATAL_FAILURE(
        StartDevice({.eBackend = detail::D3D9BackendKind::Recording, .uiWidth = 16, .uiHeight = 16}));
    D3DCAPS9 kCaps{};
    m_pkDevice->GetDeviceCaps(&kCaps);
    EXPECT_TRUE(kCaps.TextureCaps & D3DPTEXTURECAPS_VOLUMEMAP);
    EXPECT_EQ(m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_VOLUMETEXTURE, D3DFMT_DXT1),
              D3DERR_NOTAVAILABLE);
    EXPECT_EQ(m_pkD3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_VOLUMETEXTURE, D3DFMT_L8),
              D3D_OK);
    IDirect3DVolumeTexture9* pkVolume = nullptr;
    // A level count of 0 asks for the whole chain, down to 1x1x1.
    ASSERT_EQ(m_pkDevice->CreateVolumeTexture(8, 4, 2, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkVolume, nullptr),
              D3D_OK);
    Keep(pkVolume);
    EXPECT_EQ(pkVolume->GetType(), D3DRTYPE_VOLUMETEXTURE);
    ASSERT_EQ(pkVolume->GetLevelCount(), 4u); // 8x4x2, 4x2x1, 2x1x1, 1x1x1
    D3DVOLUME_DESC kDesc{};
    // Each side halves from level to level but stops at 1, so the depth of 2 is already 1 here
    // while width and height are still shrinking.
    ASSERT_EQ(pkVolume->GetLevelDesc(1, &kDesc), D3D_OK);
    EXPECT_EQ(kDesc.Width, 4u);
    EXPECT_EQ(kDesc.Height, 2u);
    EXPECT_EQ(kDesc.Depth, 1u);
    EXPECT_EQ(kDesc.Type, D3DRTYPE_VOLUME);
    // Valid levels are 0 to 3; 4 is the first one past the end.
    EXPECT_EQ(pkVolume->GetLevelDesc(4, &kDesc), D3DERR_INVALIDCALL);

    // A box starts at its front slice, top row and left column.
    D3DLOCKED_BOX kAll{}, kBox{};
    ASSERT_EQ(pkVolume->LockBox(0, &kAll, nullptr, 0), D3D_OK);
    // Eight texels of 4 bytes make a row of 32 bytes, and four such rows make a slice of 128.
    EXPECT_EQ(kAll.RowPitch, 32);
    EXPECT_EQ(kAll.SlicePitch, 128);
    EXPECT_EQ(pkVolume->LockBox(0, &kBox, nullptr, 0), D3DERR_INVALIDCALL); // already locked
    ASSERT_EQ(pkVolume->UnlockBox(0), D3D_OK);
    // The members run left, top, right, bottom, front, back, with the far sides exclusive: columns
    // 2 to 4, rows 1 and 2, slice 1.
    const D3DBOX kInner = {2, 1, 5, 3, 1, 2};
    ASSERT_EQ(pkVolume->LockBox(0, &kBox, &kInner, 0), D3D_OK);
    // One slice (128), one row (32) and two texels (8) into the level. The pointer from the
    // earlier lock is only compared, which needs the level to keep its memory between locks.
    EXPECT_EQ(static_cast<BYTE*>(kBox.pBits) - static_cast<BYTE*>(kAll.pBits), 128 + 32 + 8);
    pkVolume->UnlockBox(0);
    // In turn: a right side of 9 in a width of 8, a back of 3 in a depth of 2, and an empty box
    // whose left equals its right.
    const D3DBOX akBad[] = {{0, 0, 9, 1, 0, 1}, {0, 0, 1, 1, 0, 3}, {2, 0, 2, 1, 0, 1}};
    for (const D3DBOX& kBad : akBad)
        EXPECT_EQ(pkVolume->LockBox(0, &kBox, &kBad, 0), D3DERR_INVALIDCALL);
    // This also shows that the refused locks above left no lock behind.
    EXPECT_EQ(pkVolume->UnlockBox(0), D3DERR_INVALIDCALL); // not locked

    // A level reached as a volume belongs to its texture.
    IDirect3DVolume9* pkLevel = nullptr;
    ASSERT_EQ(pkVolume->GetVolumeLevel(2, &pkLevel), D3D_OK);
    ASSERT_EQ(pkLevel->GetDesc(&kDesc), D3D_OK);
    EXPECT_EQ(kDesc.Width, 2u);
    IDirect3DVolumeTexture9* pkContainer = nullptr;
    // GetContainer hands out a reference of its own, which is why the container is released as
    // well as the level.
    ASSERT_EQ(pkLevel->GetContainer(IID_IDirect3DVolumeTexture9, reinterpret_cast<void**>(&pkContainer)), D3D_OK);
    EXPECT_EQ(pkContainer, pkVolume);
    pkContainer->Release();
    pkLevel->Release();

    // What a volume cannot be.
    IDirect3DVolumeTexture9* pkRefused = nullptr;
    // A row breaks one rule: no depth, a depth of 4096, render-target usage, a block-compressed
    // format, a palette format.
    struct Case
    {
        UINT uiWidth, uiHeight, uiDepth;
        DWORD uiUsage;
        D3DFORMAT eFormat;
        D3DPOOL ePool;
    } akCases[] = {
        {4, 4, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {4, 4, 4096, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {4, 4, 4, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
        {4, 4, 4, 0, D3DFMT_DXT1, D3DPOOL_MANAGED},
        {4, 4, 4, 0, D3DFMT_P8, D3DPOOL_MANAGED},
    };
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(m_pkDevice->CreateVolumeTexture(kCase.uiWidth, kCase.uiHeight, kCase.uiDepth, 1, kCase.uiUsage,
                                                  kCase.eFormat, kCase.ePool, &pkRefused, nullptr),
                  D3DERR_INVALIDCALL)
            << kCase.uiDepth << " " << kCase.eFormat;
        // A refused creation must leave the caller's pointer null, so nothing is there to release.
        EXPECT_EQ(pkRefused, nullptr);
    }

    // A default-pool volume is filled from a system-memory one.
    IDirect3DVolumeTexture9 *pkSystem = nullptr, *pkDefault = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &pkSystem, nullptr),
              D3D_OK);
    Keep(pkSystem);
    ASSERT_EQ(m_pkDevice->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &pkDefault, nullptr),
              D3D_OK);
    Keep(pkDefault);
    // A default-pool volume without dynamic usage cannot be locked, so UpdateTexture is the way
    // its texels get in.
    EXPECT_EQ(pkDefault->LockBox(0, &kBox, nullptr, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(m_pkDevice->UpdateTexture(pkSystem, pkDefault), D3D_OK);
    EXPECT_EQ(m_pkDevice->UpdateTexture(pkVolume, pkDefault), D3DERR_INVALIDCALL); // managed source
}

struct VolumeVertex
{
    // The order and sizes must match the FVF set below: four position floats, then one set of
    // three texture coordinates, 28 bytes in all.
    float x, y, z, rhw;
    float u, v, w;
};

TEST_F(D3D9VolumeTextureTest, FixedFunctionStagesSampleTheSliceOfTheThirdCoordinate)
{
    ASSERT_NO_FATAL_FAILURE(StartDevice());
    // A skip inside StartDevice ends that function alone and is no fatal failure, so the body has
    // to look for it before it uses the device.
    if (IsSkipped())
        return;
    IDirect3DVolumeTexture9* pkVolume = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVolumeTexture(4, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &pkVolume, nullptr),
              D3D_OK);
    Keep(pkVolume);
    ASSERT_NO_FATAL_FAILURE(FillVolume(pkVolume, 4));
    m_pkDevice->SetTexture(0, pkVolume);
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    // Point sampling takes one texel without mixing neighbours, which lets the pixels be compared
    // with a tolerance of 0.
    m_pkDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    m_pkDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    // TEXCOORDSIZE3 makes set 0 three floats wide; the default of two would drop the slice
    // coordinate.
    m_pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0));
    // Magenta has a red of 255, which no texel of the volume reaches (at most 180), so an
    // uncovered pixel cannot pass for a sampled one.
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(255, 0, 255), 1.0f, 0);
    // Three 16x16 quads side by side at the depths of slices 0, 1 and 3.
    const UINT auiSlices[] = {0, 1, 3};
    for (UINT i = 0; i < 3; ++i)
    {
        // The half aims at the middle of a slice: slices 0, 1 and 3 give 0.125, 0.375 and 0.875,
        // well away from the borders between slices.
        const float fX = 16.0f * i, fW = (auiSlices[i] + 0.5f) / 4.0f;
        VolumeVertex akQuad[] = {{fX, 0, 0.5f, 1, 0, 0, fW},
                                 {fX + 16, 0, 0.5f, 1, 1, 0, fW},
                                 {fX, 16, 0.5f, 1, 0, 1, fW},
                                 {fX + 16, 16, 0.5f, 1, 1, 1, fW}};
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(VolumeVertex)), D3D_OK);
    }
    Capture();
    for (UINT i = 0; i < 3; ++i)
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x)
            {
                // A texel covers 4x4 pixels and one inside that block is read. For i = 2, x = 3, y
                // = 1 that is pixel (45, 6), expected as (180, 60, 240).
                const D3DCOLOR uiTexel = VolumeTexel(x, y, auiSlices[i]);
                ExpectPixel(16 * i + 4 * x + 1, 4 * y + 2,
                            {int((uiTexel >> 16) & 0xFF), int((uiTexel >> 8) & 0xFF), int(uiTexel & 0xFF)}, 0);
            }
    WriteOnFailure("volume_fixed_function");
}
} // namespace
