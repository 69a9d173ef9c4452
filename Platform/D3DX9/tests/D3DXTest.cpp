// D3DX: buffers, math against hand-computed values, shader entry points that fail cleanly, and profiles.
#include <cmath>
#include <cstring>
#include <memory>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3D9Recording.h"
#include "d3dx9.h"

namespace
{
TEST(D3DXTest, BufferHoldsZeroedBytesAndCountsReferences)
{
    ID3DXBuffer* pkBuffer = nullptr;
    ASSERT_EQ(D3DXCreateBuffer(16, &pkBuffer), D3D_OK);
    EXPECT_EQ(pkBuffer->GetBufferSize(), 16u);
    // Byte 15 is the last of the 16, so the zeroing must reach the end of the buffer.
    EXPECT_EQ(static_cast<uint8_t*>(pkBuffer->GetBufferPointer())[15], 0);
    ID3DXBuffer* pkSame = nullptr;
    ASSERT_EQ(pkBuffer->QueryInterface(IID_ID3DXBuffer, reinterpret_cast<void**>(&pkSame)), S_OK);
    // QueryInterface added a second reference to the same object, so the first Release leaves 1
    // and the next one destroys it.
    EXPECT_EQ(pkSame->Release(), 1u);
    EXPECT_EQ(pkBuffer->Release(), 0u);
    EXPECT_EQ(D3DXCreateBuffer(4, nullptr), D3DERR_INVALIDCALL);
}

TEST(D3DXTest, MatricesFollowRowVectorConventions)
{
    D3DXMATRIX kT, kR, kM, kInv;
    D3DXMatrixTranslation(&kT, 1, 2, 3);
    D3DXMatrixRotationZ(&kR, D3DX_PI / 2);
    // With row vectors the left factor applies first. The point (1, 0, 0) turns to (0, 1, 0) and
    // then moves by (1, 2, 3) to (1, 3, 3); with the factors swapped it would end at (-2, 2, 3).
    D3DXMatrixMultiply(&kM, &kR, &kT); // rotate, then translate
    D3DXVECTOR3 kP(1, 0, 0), kOut;
    D3DXVec3TransformCoord(&kOut, &kP, &kM);
    EXPECT_NEAR(kOut.x, 1.0f, 1e-5f);
    EXPECT_NEAR(kOut.y, 3.0f, 1e-5f);
    EXPECT_NEAR(kOut.z, 3.0f, 1e-5f);
    // A normal is transformed without the translation row, so y stays 1 instead of becoming 3.
    D3DXVec3TransformNormal(&kOut, &kP, &kM);
    EXPECT_NEAR(kOut.y, 1.0f, 1e-5f);

    float fDet = 0;
    ASSERT_NE(D3DXMatrixInverse(&kInv, &fDet, &kM), nullptr);
    // Neither a rotation nor a translation changes volume, so the determinant of their product is
    // 1.
    EXPECT_NEAR(fDet, 1.0f, 1e-5f);
    D3DXMATRIX kI = kM * kInv;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(kI.m[i][j], i == j ? 1.0f : 0.0f, 1e-5f);
    D3DXMATRIX kSingular;
    // Scaling y by 0 makes the determinant 0, so there is no inverse and the function reports that
    // by returning null.
    D3DXMatrixScaling(&kSingular, 1, 0, 1);
    EXPECT_EQ(D3DXMatrixInverse(&kInv, nullptr, &kSingular), nullptr);

    D3DXMATRIX kProj;
    D3DXMatrixPerspectiveFovLH(&kProj, D3DX_PI / 2, 1.0f, 1.0f, 101.0f);
    D3DXVECTOR3 kNear(0, 0, 1), kFar(0, 0, 101);
    // TransformCoord divides by w, which is the view depth here. With planes at 1 and 101, depth
    // becomes 1.01 * (z - 1) / z, giving 0 at the near plane and 1 at the far one.
    D3DXVec3TransformCoord(&kOut, &kNear, &kProj);
    EXPECT_NEAR(kOut.z, 0.0f, 1e-5f);
    D3DXVec3TransformCoord(&kOut, &kFar, &kProj);
    EXPECT_NEAR(kOut.z, 1.0f, 1e-5f);
}

TEST(D3DXTest, PlanesTransformWithTheInverseTranspose)
{
    D3DXPLANE kPlane;
    D3DXVECTOR3 kPoint(0, 5, 0), kNormal(0, 1, 0);
    D3DXPlaneFromPointNormal(&kPlane, &kPoint, &kNormal);
    D3DXVECTOR3 kAbove(3, 7, 1);
    // The plane is y = 5, stored as (0, 1, 0, -5), so a point at height 7 gives 7 - 5 = 2.
    EXPECT_FLOAT_EQ(D3DXPlaneDotCoord(&kPlane, &kAbove), 2.0f);

    D3DXMATRIX kMove, kInv, kInvT;
    D3DXMatrixTranslation(&kMove, 0, 10, 0);
    D3DXMatrixInverse(&kInv, nullptr, &kMove);
    D3DXMatrixTranspose(&kInvT, &kInv);
    D3DXPLANE kMoved;
    // The function expects the inverse transpose of the matrix that moves the points. Moving up by
    // 10 turns the plane's last term from -5 to -15, so (0, 15, 0) lies on it.
    D3DXPlaneTransform(&kMoved, &kPlane, &kInvT);
    D3DXVECTOR3 kOnMoved(0, 15, 0);
    EXPECT_NEAR(D3DXPlaneDotCoord(&kMoved, &kOnMoved), 0.0f, 1e-5f);
}

TEST(D3DXTest, ByteCodeWithoutAConstantTableHasNone)
{
    ID3DXBuffer* pkCode = reinterpret_cast<ID3DXBuffer*>(1);
    EXPECT_TRUE(FAILED(D3DXAssembleShaderFromFileA(nullptr, nullptr, nullptr, 0, &pkCode, nullptr)));

    // Byte code names its constants only through a constant table comment; this code has none.
    const DWORD auiCode[] = {D3DPS_VERSION(2, 0), 0x0000FFFF};
    // The pointer starts as a non-null dummy that is never dereferenced, so the null check below
    // proves that the failing call cleared it.
    ID3DXConstantTable* pkTable = reinterpret_cast<ID3DXConstantTable*>(1);
    EXPECT_EQ(D3DXGetShaderVersion(auiCode), D3DPS_VERSION(2, 0));
    EXPECT_TRUE(FAILED(D3DXGetShaderConstantTable(auiCode, &pkTable)));
    EXPECT_EQ(pkTable, nullptr);
}

TEST(D3DXTest, ProfilesFollowTheDeviceCaps)
{
    auto spRecording = std::make_shared<detail::D3D9Recording>();
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    // Backend and recording are set through free functions rather than passed to the device, so
    // they must be in place before Direct3DCreate9. The test keeps its own shared pointer to
    // change the answers later.
    detail::SetD3D9Recording(spRecording);
    IDirect3D9* pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(pkD3D, nullptr);
    D3DPRESENT_PARAMETERS kP{};
    kP.Windowed = TRUE;
    kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    IDirect3DDevice9* pkDevice = nullptr;
    ASSERT_EQ(pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &pkDevice),
              D3D_OK);
    EXPECT_STREQ(D3DXGetVertexShaderProfile(pkDevice), "vs_3_0");
    EXPECT_STREQ(D3DXGetPixelShaderProfile(pkDevice), "ps_3_0");
    pkDevice->Release();
    pkD3D->Release();

    // The fixed-function-only answer, kept for comparison.
    detail::SetD3D9FixedFunctionOnly(true);
    detail::SetD3D9Recording(std::make_shared<detail::D3D9Recording>());
    pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_EQ(pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &pkDevice),
              D3D_OK);
    // Null stands for no shader support at all, as opposed to a low version.
    EXPECT_EQ(D3DXGetVertexShaderProfile(pkDevice), nullptr);
    EXPECT_EQ(D3DXGetPixelShaderProfile(pkDevice), nullptr);
    pkDevice->Release();
    pkD3D->Release();
    // The switch outlives the device, so it is turned off again before the last part, which
    // expects shader profiles.
    detail::SetD3D9FixedFunctionOnly(false);
    detail::SetD3D9Recording(spRecording);

    // The capabilities are changed before a new device is created. Vertex and pixel versions
    // differ, which shows that each profile string is built from its own field: (2, 0) gives
    // "vs_2_0" and (1, 4) gives "ps_1_4".
    spRecording->m_kAnswers.kAdapters[0].kHalCaps.VertexShaderVersion = D3DVS_VERSION(2, 0);
    spRecording->m_kAnswers.kAdapters[0].kHalCaps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_EQ(pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &pkDevice),
              D3D_OK);
    EXPECT_STREQ(D3DXGetVertexShaderProfile(pkDevice), "vs_2_0");
    EXPECT_STREQ(D3DXGetPixelShaderProfile(pkDevice), "ps_1_4");
    pkDevice->Release();
    pkD3D->Release();
    // Detaches the recording so that it does not carry over into tests that run later in the same
    // process.
    detail::SetD3D9Recording(nullptr);
}
} // namespace
