// HLSL through the D3DX stand-in: constant tables, errors, the code's round trip, and programs drawing on the GL
// backend offscreen (expected pixels computed here; a failing picture test writes a PPM to the build folder).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9Backend.h"
#include "D3DXDrawFixture.h"
#include "D3DXShaderCache.h"
#include "d3dx9.h"

namespace
{
// Looks a constant up by name and returns its descriptor. The checks are non-fatal, so for a name
// that is not found the caller still gets a zeroed descriptor and goes on to its own comparisons.
// uiCount goes in as the room available, one descriptor, which is why it starts at 1.
D3DXCONSTANT_DESC Describe(ID3DXConstantTable* pkTable, const char* pcName)
{
    D3DXCONSTANT_DESC kDesc{};
    UINT uiCount = 1;
    D3DXHANDLE hConstant = pkTable->GetConstantByName(nullptr, pcName);
    EXPECT_NE(hConstant, nullptr) << pcName;
    if (hConstant)
    {
        EXPECT_EQ(pkTable->GetConstantDesc(hConstant, &kDesc, &uiCount), D3D_OK);
    }
    return kDesc;
}

// Mixes pinned and automatic registers. g_Bones is fixed at c10 and takes 4 * 3 = 12 registers,
// c10 to c21, while g_ViewProj, g_MaterialColor and g_fTime fill c0 to c5 below it. The bool and
// the int are counted in register files of their own. The draw test writes these registers by
// number, so changing a declaration here means changing the numbers there.
const char kSkinnedVS[] = R"(
float4x4 g_ViewProj;
float4x3 g_Bones[4] : register(c10);
float4 g_MaterialColor;
float g_fTime;
bool g_bFog;
int g_iBoneCount;
struct Input { float4 Position : POSITION; float4 Weights : BLENDWEIGHT; float4 Indices : BLENDINDICES;
               float2 UV : TEXCOORD0; };
struct Output { float4 Position : POSITION; float2 UV : TEXCOORD0; float4 Color : COLOR0; };
Output Main(Input In)
{
    Output Out;
    float3 kWorld = mul(In.Position, g_Bones[(int)In.Indices.x]) * In.Weights.x;
    Out.Position = mul(float4(kWorld, 1.0), g_ViewProj);
    Out.UV = In.UV;
    Out.Color = g_bFog ? g_MaterialColor * g_fTime : g_MaterialColor * g_iBoneCount;
    return Out;
}
)";

// g_Other comes first but g_Base is pinned to s1, so g_Other is left with s0. Its sample is
// multiplied by zero: the program reads two samplers, yet only g_Base and g_Tint decide the
// colour.
const char kTexturePS[] = R"(
sampler2D g_Other;
sampler2D g_Base : register(s1);
float4 g_Tint : register(c3);
float4 Main(float2 UV : TEXCOORD0, float4 Color : COLOR0) : COLOR
{
    return tex2D(g_Base, UV) * g_Tint + tex2D(g_Other, UV) * 0.0;
}
)";

TEST(D3DXHLSLTest, ConstantTableFollowsDeclarationsAndExplicitRegisters)
{
    Compiled kVS;
    Compile(kSkinnedVS, "vs_2_0", kVS);
    ASSERT_EQ(kVS.hr, D3D_OK) << kVS.kErrors;
    D3DXCONSTANTTABLE_DESC kDesc{};
    ASSERT_EQ(kVS.pkTable->GetDesc(&kDesc), D3D_OK);
    EXPECT_EQ(kDesc.Version, D3DVS_VERSION(2, 0));
    EXPECT_EQ(kDesc.Constants, 6u);

    struct Expected
    {
        const char* pcName;
        D3DXREGISTER_SET eSet;
        UINT uiIndex, uiCount;
        D3DXPARAMETER_CLASS eClass;
        UINT uiRows, uiColumns, uiElements;
    };
    // Column packing spends one register per column, so a float4x3 takes 3 and the array of four
    // takes 12. Indexing into the array moves by whole elements: g_Bones[2] starts at 10 + 2 * 3 =
    // 16, takes 3 registers and reports a single element. g_MaterialColor follows g_ViewProj at 4,
    // as the block pinned at c10 does not push later constants upwards.
    const Expected akExpected[] = {
        {"g_ViewProj", D3DXRS_FLOAT4, 0, 4, D3DXPC_MATRIX_COLUMNS, 4, 4, 1},
        {"g_Bones", D3DXRS_FLOAT4, 10, 12, D3DXPC_MATRIX_COLUMNS, 4, 3, 4},
        {"g_MaterialColor", D3DXRS_FLOAT4, 4, 1, D3DXPC_VECTOR, 1, 4, 1},
        {"g_fTime", D3DXRS_FLOAT4, 5, 1, D3DXPC_SCALAR, 1, 1, 1},
        {"g_bFog", D3DXRS_BOOL, 0, 1, D3DXPC_SCALAR, 1, 1, 1},
        {"g_iBoneCount", D3DXRS_INT4, 0, 1, D3DXPC_SCALAR, 1, 1, 1},
        {"g_Bones[2]", D3DXRS_FLOAT4, 16, 3, D3DXPC_MATRIX_COLUMNS, 4, 3, 1},
    };
    for (const Expected& kE : akExpected)
    {
        D3DXCONSTANT_DESC kD = Describe(kVS.pkTable, kE.pcName);
        EXPECT_EQ(kD.RegisterSet, kE.eSet) << kE.pcName;
        EXPECT_EQ(kD.RegisterIndex, kE.uiIndex) << kE.pcName;
        EXPECT_EQ(kD.RegisterCount, kE.uiCount) << kE.pcName;
        EXPECT_EQ(kD.Class, kE.eClass) << kE.pcName;
        EXPECT_EQ(kD.Rows, kE.uiRows) << kE.pcName;
        EXPECT_EQ(kD.Columns, kE.uiColumns) << kE.pcName;
        EXPECT_EQ(kD.Elements, kE.uiElements) << kE.pcName;
    }
    EXPECT_EQ(kVS.pkTable->GetConstantByName(nullptr, "g_Missing"), nullptr);
    // The array has elements 0 to 3, so index 4 is the first one past the end and must give no
    // handle.
    EXPECT_EQ(kVS.pkTable->GetConstantByName(nullptr, "g_Bones[4]"), nullptr);
    D3DXHANDLE hBones = kVS.pkTable->GetConstantByName(nullptr, "g_Bones");
    // The same element arithmetic reached through a handle instead of a name: element 3 starts at
    // 10 + 3 * 3 = 19.
    D3DXHANDLE hElement = kVS.pkTable->GetConstantElement(hBones, 3);
    D3DXCONSTANT_DESC kElement{};
    UINT uiCount = 1;
    ASSERT_EQ(kVS.pkTable->GetConstantDesc(hElement, &kElement, &uiCount), D3D_OK);
    EXPECT_EQ(kElement.RegisterIndex, 19u);
    // Top-level constants by index, in declaration order; names work as handles too.
    D3DXCONSTANT_DESC kFirst{};
    ASSERT_EQ(kVS.pkTable->GetConstantDesc(kVS.pkTable->GetConstant(nullptr, 0), &kFirst, &uiCount), D3D_OK);
    EXPECT_STREQ(kFirst.Name, "g_ViewProj");
    ASSERT_EQ(kVS.pkTable->GetConstantDesc("g_fTime", &kFirst, &uiCount), D3D_OK);
    EXPECT_EQ(kFirst.RegisterIndex, 5u);

    Compiled kPS;
    Compile(kTexturePS, "ps_2_0", kPS);
    ASSERT_EQ(kPS.hr, D3D_OK) << kPS.kErrors;
    D3DXCONSTANT_DESC kBase = Describe(kPS.pkTable, "g_Base");
    EXPECT_EQ(kBase.RegisterSet, D3DXRS_SAMPLER);
    EXPECT_EQ(kBase.RegisterIndex, 1u);
    EXPECT_EQ(kBase.Type, D3DXPT_SAMPLER2D);
    // Declared before g_Base, but without a register of its own choice, so it takes the free s0.
    EXPECT_EQ(Describe(kPS.pkTable, "g_Other").RegisterIndex, 0u);
    EXPECT_EQ(Describe(kPS.pkTable, "g_Tint").RegisterIndex, 3u);

    // Row-major packing, by qualifier or by flag, takes a register per row.
    Compiled kRows;
    // The two matrices have opposite shapes and opposite packing, yet both need four registers:
    // g_A is stored by its 4 rows and g_B by its 4 columns. Since g_A fills c0 to c3, g_B has to
    // begin at c4.
    Compile("row_major float4x3 g_A; float3x4 g_B;\n"
            "float4 Main(float4 P : POSITION) : POSITION { return float4(mul(P, g_A), 1) + mul(P.xyz, g_B); }",
            "vs_2_0", kRows);
    ASSERT_EQ(kRows.hr, D3D_OK) << kRows.kErrors;
    D3DXCONSTANT_DESC kA = Describe(kRows.pkTable, "g_A"), kB = Describe(kRows.pkTable, "g_B");
    EXPECT_EQ(kA.Class, D3DXPC_MATRIX_ROWS);
    EXPECT_EQ(kA.RegisterCount, 4u);
    EXPECT_EQ(kB.Class, D3DXPC_MATRIX_COLUMNS);
    EXPECT_EQ(kB.RegisterIndex, 4u);
    EXPECT_EQ(kB.RegisterCount, 4u);
    Compiled kFlag;
    // The same float3x4 that took four registers by columns now takes three, one for each row. The
    // differing count shows that the flag changed the default packing of an unqualified matrix.
    Compile("float3x4 g_B;\nfloat4 Main(float4 P : POSITION) : POSITION { return mul(P.xyz, g_B); }", "vs_2_0", kFlag,
            "Main", D3DXSHADER_PACKMATRIX_ROWMAJOR);
    ASSERT_EQ(kFlag.hr, D3D_OK) << kFlag.kErrors;
    EXPECT_EQ(Describe(kFlag.pkTable, "g_B").RegisterCount, 3u);
}

TEST(D3DXHLSLTest, ErrorsComeBackAsTextWithFileAndLine)
{
    Compiled kBad;
    Compile("#line 2 \"Shaders/Generated/Test-P.hlsl\"\nfloat4 g_Color;\n"
            "float4 Main() : COLOR { return g_Colour; }\n",
            "ps_2_0", kBad);
    EXPECT_TRUE(FAILED(kBad.hr));
    // A failed compile hands out neither code nor table, so callers can test the pointers as well
    // as the result.
    EXPECT_EQ(kBad.pkCode, nullptr);
    EXPECT_EQ(kBad.pkTable, nullptr);
    EXPECT_NE(kBad.kErrors.find("Shaders/Generated/Test-P.hlsl(3): error"), std::string::npos) << kBad.kErrors;
    EXPECT_NE(kBad.kErrors.find("g_Colour"), std::string::npos) << kBad.kErrors;

    struct Case
    {
        const char* pcSource;
        const char* pcProfile;
        const char* pcEntry;
        const char* pcExpected;
    };
    const Case akCases[] = {
        {"float4 Main() : COLOR { return 1; }", "ps_1_1", "Main", "profile 'ps_1_1' is not supported"},
        {"float4 Main() : COLOR { return 1; }", "ps_2_0", "Other", "memory(1): error: 'Other': entrypoint not found"},
        {"float4 g_A : register(c2); float4 g_B : register(c2);\nfloat4 Main() : COLOR { return g_A + g_B; }", "ps_2_0",
         "Main", "register 2 is taken"},
        {"float4 g_A[40];\nfloat4 Main() : COLOR { return g_A[1]; }", "ps_2_0", "Main", "too many constants"},
        {"float4 Main(float4 P : POSITION) : POSITION { return P; }", "vs_4_0", "Main", "not supported"},
        // mul() with a one-wide vector or matrix is refused before it reaches glslang, which crashes on it.
        {"float4x4 M;\nfloat4 Main(float1 v : POSITION) : POSITION { return mul(v, M); }", "vs_2_0", "Main",
         "memory(2): error: 'float1' : mul() does not take"},
        {"float1x4 M;\nfloat4 Main(float2 v : POSITION) : POSITION { return mul(M, v).xxxx; }", "vs_2_0", "Main",
         "memory(1): error: 'float1x4'"},
        {"#define ONE(t) t##1\nfloat4x4 M;\n\nfloat4 Main(ONE(half) v : POSITION) : POSITION { return mul(v, M); }",
         "vs_2_0", "Main", "memory(4): error: 'half1'"},
        {"float4 Main(vector<float, 1> v : POSITION) : POSITION { float2x2 M = 1; return mul(v, M).xxxx; }", "vs_2_0",
         "Main", "vector or matrix with a dimension of 1"},
        // An entry-point parameter without a name is refused too (glslang's entry-point remapping crashes on it).
        {"float4 Main(in float2 : TEXCOORD0, float4 c : COLOR0) : COLOR { return c; }", "ps_2_0", "Main",
         "memory(1): error: 'float2' : a parameter of entry point 'Main' has no name"},
        {"struct S { float4 c : COLOR0; };\nfloat4 Main(S) : COLOR\n{ return 1; }", "ps_2_0", "Main",
         "memory(2): error: 'S' : a parameter of entry point 'Main' has no name"},
    };
    for (const Case& kCase : akCases)
    {
        Compiled kOut;
        Compile(kCase.pcSource, kCase.pcProfile, kOut, kCase.pcEntry);
        EXPECT_TRUE(FAILED(kOut.hr)) << kCase.pcSource << "\n" << kOut.kErrors;
        EXPECT_NE(kOut.kErrors.find(kCase.pcExpected), std::string::npos) << kOut.kErrors;
    }
    // One-wide types without mul(), and mul() on wider types beside them, still compile.
    for (const char* pcSource :
         {"float1 g_A;\nfloat4 Main() : COLOR { return g_A.xxxx; }", "float4 Main(void) : COLOR { return 1; }",
          "float4 H(float2);\nfloat4 H(float2 v) { return v.xyxy; }\n"
          "float4 Main(vector<float, 2> uv : TEXCOORD0, uniform float k = 1) : COLOR "
          "{ return H(uv) * k; }",
          "float4x4 M; float4 Main(float4 v : POSITION) : POSITION { return mul(v, M); }"})
    {
        Compiled kOut;
        // The sources carry no profile of their own. A POSITION semantic marks the vertex program
        // among them, and the rest compile as pixel programs.
        Compile(pcSource, std::strstr(pcSource, "POSITION") ? "vs_2_0" : "ps_2_0", kOut);
        EXPECT_EQ(kOut.hr, D3D_OK) << pcSource << "\n" << kOut.kErrors;
    }
}

TEST(D3DXHLSLTest, CodeRoundTripsThroughBytesAndTheCompileCache)
{
    Compiled kFirst, kSecond;
    // The counter is read before both compiles and compared as a difference, because earlier tests
    // in the same process may already have raised it. The second compile has the same source and
    // profile as the first, so it must add at least one hit.
    size_t stHits = detail::GetD3DXShaderCacheHits();
    Compile(kSkinnedVS, "vs_3_0", kFirst);
    Compile(kSkinnedVS, "vs_3_0", kSecond);
    ASSERT_EQ(kFirst.hr, D3D_OK) << kFirst.kErrors;
    ASSERT_EQ(kSecond.hr, D3D_OK);
    EXPECT_GE(detail::GetD3DXShaderCacheHits(), stHits + 1);
    ASSERT_EQ(kFirst.pkCode->GetBufferSize(), kSecond.pkCode->GetBufferSize());
    EXPECT_EQ(std::memcmp(kFirst.pkCode->GetBufferPointer(), kSecond.pkCode->GetBufferPointer(),
                          kFirst.pkCode->GetBufferSize()),
              0);
    EXPECT_EQ(D3DXGetShaderVersion(kFirst.Code()), D3DVS_VERSION(3, 0));

    // A copy of the bytes (as a program cache file holds them) gives the same table and semantics.
    std::vector<DWORD> kCopy(kFirst.pkCode->GetBufferSize() / sizeof(DWORD));
    std::memcpy(kCopy.data(), kFirst.pkCode->GetBufferPointer(), kFirst.pkCode->GetBufferSize());
    ID3DXConstantTable* pkTable = nullptr;
    ASSERT_EQ(D3DXGetShaderConstantTable(kCopy.data(), &pkTable), D3D_OK);
    EXPECT_EQ(Describe(pkTable, "g_Bones").RegisterIndex, 10u);
    // The table was built from a bare pointer with no length passed in, so the size it reports has
    // to come from the code itself.
    EXPECT_EQ(pkTable->GetBufferSize(), kFirst.pkCode->GetBufferSize());
    // This table was handed to the test with a reference of its own, separate from the one
    // belonging to kFirst, so it is released here.
    pkTable->Release();
    D3DXSEMANTIC akSemantics[8] = {};
    UINT uiCount = 0;
    ASSERT_EQ(D3DXGetShaderInputSemantics(kCopy.data(), akSemantics, &uiCount), D3D_OK);
    // One entry for each member of the program's Input structure: position, weights, indices and
    // texture coordinate. The array has eight slots, which leaves room to spare.
    ASSERT_EQ(uiCount, 4u);
    EXPECT_EQ(akSemantics[0].Usage, static_cast<UINT>(D3DDECLUSAGE_POSITION));
    // Code whose recorded length disagrees with its blocks, or that is not ours, is refused.
    std::vector<DWORD> kLonger = kCopy;
    // Word 2 holds the recorded length. The change is made on a fresh copy, and the shorter case
    // below uses another, so each refusal has a single cause.
    kLonger[2] += 4;
    EXPECT_TRUE(FAILED(D3DXGetShaderConstantTable(kLonger.data(), &pkTable)));
    std::vector<DWORD> kShorter = kCopy;
    kShorter[2] -= 8;
    EXPECT_TRUE(FAILED(D3DXGetShaderConstantTable(kShorter.data(), &pkTable)));
    // This flips one bit in kCopy itself instead of in another copy, so it has to stay the last
    // use of these bytes.
    kCopy[4] ^= 1; // the container's mark
    EXPECT_TRUE(FAILED(D3DXGetShaderConstantTable(kCopy.data(), &pkTable)));
}

// Adds nothing to the fixture. It gives the drawing tests a suite name of their own and serves as
// the base of the parameterised suite further down.
class D3DXHLSLDrawTest : public D3DXDrawFixture
{
};

// The vector is the first argument of mul(), which matches the row-vector convention of
// D3DXMATRIX, where a translation sits in the fourth row. Swapping the arguments would apply the
// transpose.
const char kTransformVS[] = R"(
float4x4 g_WorldViewProj;
struct Input { float3 Position : POSITION; float2 UV : TEXCOORD0; };
struct Output { float4 Position : POSITION; float2 UV : TEXCOORD0; };
Output Main(Input In)
{
    Output Out;
    Out.Position = mul(float4(In.Position, 1.0), g_WorldViewProj);
    Out.UV = In.UV;
    return Out;
}
)";

// The layout is tied to the vertex declaration of the test that uses it: position at offset 0,
// texture coordinate at 12, and a stride of 20 bytes. Reordering the fields means changing those
// offsets too.
struct QuadVertex
{
    float x, y, z;
    float u, v;
};

TEST_F(D3DXHLSLDrawTest, MatrixConstantTransformsAndTextureIsTinted)
{
    UseProgram(kTransformVS, "vs_2_0", kTexturePS, "ps_2_0");
    m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}}));
    const D3DCOLOR auiTexels[4] = {D3DCOLOR_XRGB(255, 0, 0), D3DCOLOR_XRGB(0, 255, 0), D3DCOLOR_XRGB(0, 0, 255),
                                   D3DCOLOR_XRGB(255, 255, 255)};
    // Stage 1, not 0, because g_Base is pinned to s1 in the pixel program.
    m_pkDevice->SetTexture(1, QuadrantTexture(auiTexels));
    // Scale the unit quad to half and move it into the top-right quarter of the target.
    D3DXMATRIX kScale, kMove, kM;
    D3DXMatrixScaling(&kScale, 0.5f, 0.5f, 1.0f);
    D3DXMatrixTranslation(&kMove, 0.5f, 0.5f, 0.0f);
    // Scale comes first and the move second. Corner (-1, 1) goes to (-0.5, 0.5) and then to (0,
    // 1), and corner (1, -1) ends at (1, 0), which is the top-right quarter. In the opposite order
    // the move would be halved as well, and the quad would span -0.25 to 0.75.
    D3DXMatrixMultiply(&kM, &kScale, &kMove);
    SetMatrix(0, kM);
    // Only green is halved: 255 * 0.5 rounds to 128, so the green quadrant becomes (0, 128, 0) and
    // the white one (255, 128, 255), while red and blue stay as they are.
    const float afTint[4] = {1.0f, 0.5f, 1.0f, 1.0f};
    ASSERT_EQ(m_pkDevice->SetPixelShaderConstantF(3, afTint, 1), D3D_OK);
    // Strip order is top-left, top-right, bottom-left, bottom-right. Texture v is 0 at y = 1, so
    // the first row of texels appears at the top of the picture.
    QuadVertex akQuad[] = {{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 1, 0}, {-1, -1, 0.5f, 0, 1}, {1, -1, 0.5f, 1, 1}};
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    m_pkDevice->BeginScene();
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(QuadVertex)), D3D_OK);
    m_pkDevice->EndScene();
    Capture();
    ExpectPixel(40, 8, {255, 0, 0});
    ExpectPixel(56, 8, {0, 128, 0});
    ExpectPixel(40, 24, {0, 0, 255});
    ExpectPixel(56, 24, {255, 128, 255});
    // Edges land on the pixels Direct3D fills: columns 32-63, rows 0-31.
    ExpectPixel(32, 4, {255, 0, 0});
    ExpectPixel(31, 4, {0, 0, 0}, 0);
    ExpectPixel(40, 31, {0, 0, 255});
    ExpectPixel(40, 32, {0, 0, 0}, 0);
    ExpectPixel(16, 48, {0, 0, 0}, 0);
    WriteOnFailure("MatrixConstantTransformsAndTextureIsTinted");

    // Back to the fixed-function path: the same target draws a pretransformed quad without programs.
    m_pkDevice->SetVertexShader(nullptr);
    m_pkDevice->SetPixelShader(nullptr);
    m_pkDevice->SetTexture(1, nullptr);
    // Positions are already in pixels and rhw is 1, so no matrix applies. The fields must follow
    // the order that the vertex format implies, position with rhw and then the diffuse colour.
    struct ScreenVertex
    {
        float x, y, z, rhw;
        D3DCOLOR uiColor;
    } akScreen[] = {{0, 40, 0.5f, 1, D3DCOLOR_XRGB(0, 255, 255)},
                    {16, 40, 0.5f, 1, D3DCOLOR_XRGB(0, 255, 255)},
                    {0, 56, 0.5f, 1, D3DCOLOR_XRGB(0, 255, 255)},
                    {16, 56, 0.5f, 1, D3DCOLOR_XRGB(0, 255, 255)}};
    m_pkDevice->SetRenderState(D3DRS_LIGHTING, FALSE);
    // Stage 0 passes its first argument straight through, and the next call makes that the vertex
    // colour, so no texture takes part in the result.
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    m_pkDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    m_pkDevice->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akScreen, sizeof(ScreenVertex)), D3D_OK);
    Capture();
    ExpectPixel(8, 48, {0, 255, 255}, 0);
    // The target is not cleared between the two draws, so the red quadrant from the shader pass
    // must still be there next to the new quad.
    ExpectPixel(40, 8, {255, 0, 0});
    WriteOnFailure("MatrixConstantTransformsAndTextureIsTintedThenFixed");
}

// Returns the interpolated vertex colour untouched, so the captured pixels show what the vertex
// program computed. The unused UV input mirrors the outputs of the skinned vertex program.
const char kColorPS[] = R"(
float4 Main(float2 UV : TEXCOORD0, float4 Color : COLOR0) : COLOR { return Color; }
)";

TEST_F(D3DXHLSLDrawTest, SkinnedVertexProgramUsesItsBoneArray)
{
    UseProgram(kSkinnedVS, "vs_2_0", kColorPS, "ps_2_0");
    // Offsets are 0, 12, 28 and 32, with a stride of 40 bytes, and the declaration below repeats
    // them. The four index bytes reach the program as plain floats from 0 to 255, not scaled to 0
    // to 1, which is why the shader can cast them to an array index.
    struct SkinVertex
    {
        float x, y, z;
        float afWeights[4];
        uint8_t aucIndices[4];
        float u, v;
    };
    m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                                  {0, 28, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                                  {0, 32, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}}));
    D3DXMATRIX kIdentity, kLeft, kRight;
    D3DXMatrixIdentity(&kIdentity);
    D3DXMatrixTranslation(&kLeft, -0.5f, 0.0f, 0.0f);
    D3DXMatrixTranslation(&kRight, 0.5f, 0.0f, 0.0f);
    SetMatrix(0, kIdentity);
    // Bones 1 and 3 move left and right; float4x3 bones take three registers each from c10.
    SetMatrix(10 + 1 * 3, kLeft, 3);
    // Bone 1 goes to c13 to c15 and bone 3 to c19 to c21. Writing three registers leaves out the
    // fourth column, which a float4x3 does not have; a fourth register for bone 1 would land on
    // c16, the start of bone 2.
    SetMatrix(10 + 3 * 3, kRight, 3);
    // Constants are set in whole registers of four floats, so the scalar g_fTime is padded and
    // read from the first component. The register numbers 4 and 5 used below are the ones the
    // constant table test expects.
    const float afColor[4] = {1.0f, 1.0f, 0.0f, 1.0f}, afTime[4] = {0.5f, 0, 0, 0};
    m_pkDevice->SetVertexShaderConstantF(4, afColor, 1);
    m_pkDevice->SetVertexShaderConstantF(5, afTime, 1);
    // True selects the branch that multiplies the colour by g_fTime, so 1.0 becomes 0.5 and the
    // int constant plays no part in the first picture.
    const BOOL bFog = TRUE;
    m_pkDevice->SetVertexShaderConstantB(0, &bFog, 1);
    // Builds a quad half a unit wide around the origin, with every corner bound to one bone at
    // full weight, so the bone alone decides where it lands. For bone 1, x runs from -0.75 to
    // -0.25, and (x + 1) * 32 gives pixels 8 to 24. An unmoved quad would cover the centre, which
    // is expected to stay black.
    auto Quad = [](uint8_t ucBone, SkinVertex* pkOut)
    {
        const float afCorners[4][2] = {{-0.25f, 0.25f}, {0.25f, 0.25f}, {-0.25f, -0.25f}, {0.25f, -0.25f}};
        for (int i = 0; i < 4; ++i)
            pkOut[i] = {afCorners[i][0], afCorners[i][1], 0.5f, {1, 0, 0, 0}, {ucBone, 0, 0, 0}, 0, 0};
    };
    SkinVertex akLeft[4], akRight[4];
    Quad(1, akLeft);
    Quad(3, akRight);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akLeft, sizeof(SkinVertex)), D3D_OK);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akRight, sizeof(SkinVertex)), D3D_OK);
    Capture();
    // Left quad covers x 8-23, right quad x 40-55, both rows 24-39; the colour is halved by g_fTime.
    ExpectPixel(16, 32, {128, 128, 0});
    ExpectPixel(48, 32, {128, 128, 0});
    ExpectPixel(32, 32, {0, 0, 0}, 0);
    ExpectPixel(16, 10, {0, 0, 0}, 0);

    // The bool register switches the branch: the int register now scales the colour.
    const BOOL bOff = FALSE;
    // An integer register holds four ints, and the program reads the first. A count of 1 keeps the
    // colour at full strength, which is easy to tell from the halved value drawn before.
    const int aiCount[4] = {1, 0, 0, 0};
    m_pkDevice->SetVertexShaderConstantB(0, &bOff, 1);
    m_pkDevice->SetVertexShaderConstantI(0, aiCount, 1);
    // Drawn over the earlier picture without a clear, so the same pixel must change from 128 to
    // 255 to show that the new bool and int values arrived.
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akLeft, sizeof(SkinVertex)), D3D_OK);
    Capture();
    ExpectPixel(16, 32, {255, 255, 0});
    WriteOnFailure("SkinnedVertexProgramUsesItsBoneArray");
}

// Programs in the style the engine's materials generate: entry point Main, Input/Output structures, "g_"
// uniforms, matrix arrays, tex2D samplers, fog, and the usual semantics, for the 2.0 and 3.0 profiles.
struct GeneratedProgram
{
    const char* pcName;
    const char* pcVSProfile;
    const char* pcVS;
    const char* pcPSProfile;
    const char* pcPS;
};

// Blends two bones per vertex, and the weights are expected to sum to 1, as nothing normalises
// them. Without explicit registers the matrices take c0 to c7 and g_SkinBones starts at c8, with
// three registers per bone. The fog factor is 1 while w is well below g_FogParams.y and falls to 0
// as w reaches it.
const char kGeneratedVS[] = R"(
float4x4 g_World;
float4x4 g_ViewProj;
float4x3 g_SkinBones[30];
float4 g_FogParams;
float4 g_AmbientLight;
float3 g_LightDirection;
struct Input
{
    float4 Position : POSITION;
    float3 Normal : NORMAL;
    float4 BlendWeights : BLENDWEIGHT;
    float4 BlendIndices : BLENDINDICES;
    float4 Diffuse : COLOR0;
    float2 TexCoord0 : TEXCOORD0;
    float2 TexCoord1 : TEXCOORD1;
};
struct Output
{
    float4 Position : POSITION;
    float4 Diffuse : COLOR0;
    float4 Specular : COLOR1;
    float2 TexCoord0 : TEXCOORD0;
    float2 TexCoord1 : TEXCOORD1;
    float Fog : FOG;
};
Output Main(Input In)
{
    Output Out;
    float3 kSkinned = 0;
    float3 kNormal = 0;
    for (int i = 0; i < 2; i++)
    {
        kSkinned += mul(In.Position, g_SkinBones[(int)In.BlendIndices[i]]) * In.BlendWeights[i];
        kNormal += mul(In.Normal, (float3x3)g_SkinBones[(int)In.BlendIndices[i]]) * In.BlendWeights[i];
    }
    float4 kWorld = mul(float4(kSkinned, 1.0), g_World);
    Out.Position = mul(kWorld, g_ViewProj);
    float fLight = saturate(dot(normalize(kNormal), -g_LightDirection));
    Out.Diffuse = In.Diffuse * (g_AmbientLight + fLight);
    Out.Specular = float4(0, 0, 0, 0);
    Out.TexCoord0 = In.TexCoord0;
    Out.TexCoord1 = In.TexCoord1;
    Out.Fog = saturate((g_FogParams.y - Out.Position.w) * g_FogParams.z);
    return Out;
}
)";

// The product of the two textures is doubled, so a detail value of 0.5 leaves the base colour
// unchanged. Alpha is overwritten afterwards, which keeps the detail texture, the specular and the
// emissive colour out of it.
const char kGeneratedPS[] = R"(
sampler2D g_BaseSampler;
sampler2D g_DetailSampler;
float4 g_MaterialEmissive;
struct Input
{
    float4 Diffuse : COLOR0;
    float4 Specular : COLOR1;
    float2 TexCoord0 : TEXCOORD0;
    float2 TexCoord1 : TEXCOORD1;
};
float4 Main(Input In) : COLOR
{
    float4 kBase = tex2D(g_BaseSampler, In.TexCoord0);
    float4 kDetail = tex2D(g_DetailSampler, In.TexCoord1);
    float4 kColor = kBase * kDetail * 2.0 * In.Diffuse + In.Specular + g_MaterialEmissive;
    kColor.a = kBase.a * In.Diffuse.a;
    return kColor;
}
)";

// Normal and position travel through texture coordinate semantics, from where the pixel program
// reads them. WorldPos is the untransformed input position relative to g_EyePos, so its length is
// the distance to the eye.
const char kGeneratedVS3[] = R"(
float4x4 g_WorldViewProj : register(c0);
float4 g_EyePos;
struct Input { float4 Position : POSITION; float3 Normal : NORMAL; float2 TexCoord0 : TEXCOORD0; };
struct Output { float4 Position : POSITION; float2 TexCoord0 : TEXCOORD0; float3 Normal : TEXCOORD1;
                float4 WorldPos : TEXCOORD2; };
Output Main(Input In)
{
    Output Out;
    Out.Position = mul(In.Position, g_WorldViewProj);
    Out.TexCoord0 = In.TexCoord0;
    Out.Normal = In.Normal;
    Out.WorldPos = In.Position - g_EyePos;
    return Out;
}
)";

// Works out its own fog, as Direct3D applies no fixed-function fog to 3.0 pixel programs. A factor
// of 1 keeps the surface colour and 0 gives pure g_FogColor. With the constants of the draw test
// the centre lies about 1.1 from the eye, so (1 - 1.1) * 1 saturates to 0 and the fog colour is
// drawn.
const char kGeneratedPS3[] = R"(
sampler2D g_BaseSampler : register(s0);
samplerCUBE g_EnvSampler : register(s1);
float4 g_FogColor;
float4 g_FogParams;
bool g_bUseEnv;
struct Input { float2 TexCoord0 : TEXCOORD0; float3 Normal : TEXCOORD1; float4 WorldPos : TEXCOORD2; };
struct Output { float4 Color : COLOR0; };
Output Main(Input In)
{
    Output Out;
    float4 kColor = tex2D(g_BaseSampler, In.TexCoord0);
    if (g_bUseEnv)
        kColor.rgb += texCUBE(g_EnvSampler, reflect(normalize(In.WorldPos.xyz), normalize(In.Normal))).rgb * 0.25;
    float fFog = saturate((g_FogParams.y - length(In.WorldPos.xyz)) * g_FogParams.z);
    Out.Color = float4(lerp(g_FogColor.rgb, kColor.rgb, fFog), kColor.a);
    return Out;
}
)";

// The base fixture is not a parameterised one, so the parameter interface is mixed in here; TEST_P
// needs both.
class D3DXGeneratedProgramTest : public D3DXHLSLDrawTest, public ::testing::WithParamInterface<GeneratedProgram>
{
};

TEST_P(D3DXGeneratedProgramTest, CompilesLinksAndDraws)
{
    const GeneratedProgram& kP = GetParam();
    UseProgram(kP.pcVS, kP.pcVSProfile, kP.pcPS, kP.pcPSProfile);
    // A fatal assertion in a helper leaves only that helper. Without this check the test would
    // carry on and draw with programs that were never set.
    if (HasFatalFailure())
        return;
    // Every element the programs may read, white texture colour, identity matrices and bones.
    struct Vertex
    {
        float x, y, z, nx, ny, nz, afWeights[4];
        uint8_t aucIndices[4];
        D3DCOLOR uiColor;
        float u0, v0, u1, v1;
    };
    m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                                  {0, 24, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                                  {0, 40, D3DDECLTYPE_UBYTE4, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                                  {0, 44, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                                  {0, 48, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                                  {0, 56, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1}}));
    // Covers all 256 vertex float registers with 64 identity matrices. For matrix 2, row 1, the
    // index is (2 * 4 + 1) * 4 + 1 = 37, the y component of c9. Bone 0 of the skinned program
    // reads c8 to c10 and so is an identity too; bones at other offsets are not, which is why the
    // vertices use index 0.
    std::vector<float> kRegisters(256 * 4, 0.0f);
    for (UINT uiMatrix = 0; uiMatrix < 64; ++uiMatrix)
        for (UINT ui = 0; ui < 4; ++ui)
            kRegisters[(uiMatrix * 4 + ui) * 4 + ui] = 1.0f;
    m_pkDevice->SetVertexShaderConstantF(0, kRegisters.data(), 256);
    const float afOne[4] = {1, 1, 1, 1};
    // Fills c0 to c31, the full float range of ps_2_0. The emissive colour and the fog colour both
    // sit in c0 and become white, so the centre is lit even with no texture set.
    for (UINT ui = 0; ui < 32; ++ui)
        m_pkDevice->SetPixelShaderConstantF(ui, afOne, 1);
    // A single triangle reaching to 3 on both axes covers the whole target, so the centre pixel is
    // inside it and away from any edge.
    Vertex akTriangle[3] = {
        {-1, -1, 0.5f, 0, 0, -1, {1, 0, 0, 0}, {0, 0, 0, 0}, D3DCOLOR_XRGB(255, 255, 255), 0, 0, 0, 0},
        {3, -1, 0.5f, 0, 0, -1, {1, 0, 0, 0}, {0, 0, 0, 0}, D3DCOLOR_XRGB(255, 255, 255), 1, 0, 1, 0},
        {-1, 3, 0.5f, 0, 0, -1, {1, 0, 0, 0}, {0, 0, 0, 0}, D3DCOLOR_XRGB(255, 255, 255), 0, 1, 0, 1}};
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, akTriangle, sizeof(Vertex)), D3D_OK);
    Capture();
    Rgb k = At(kSize / 2, kSize / 2);
    // Just a check for something other than black: the suite is about compiling, linking and
    // drawing, not exact colours.
    EXPECT_GT(k.r + k.g + k.b, 0) << kP.pcName << " drew nothing";
}

// The Mixed entry pairs a 3.0 vertex program with a 2.0 pixel program, so linking across profiles
// is covered as well. The lambda turns pcName into the test name suffix, so names must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Generated, D3DXGeneratedProgramTest,
                         ::testing::Values(GeneratedProgram{"Skinned20", "vs_2_0", kGeneratedVS, "ps_2_0",
                                                            kGeneratedPS},
                                           GeneratedProgram{"Env30", "vs_3_0", kGeneratedVS3, "ps_3_0", kGeneratedPS3},
                                           GeneratedProgram{"Mixed", "vs_3_0", kGeneratedVS, "ps_2_0", kGeneratedPS}),
                         [](const ::testing::TestParamInfo<GeneratedProgram>& kInfo)
                         { return std::string(kInfo.param.pcName); });

TEST_F(D3DXHLSLDrawTest, VertexFogReachesPixelProgramsBelowThree)
{
    const char acVS[] = R"(
struct Output { float4 Position : POSITION; float4 Color : COLOR0; float Fog : FOG; };
Output Main(float4 Position : POSITION) { Output Out; Out.Position = Position; Out.Color = float4(1, 0, 0, 1);
Out.Fog = 0.25; return Out; }
)";
    const char acPS[] = "float4 Main(float4 Color : COLOR0) : COLOR { return Color; }";
    UseProgram(acVS, "vs_2_0", acPS, "ps_2_0");
    m_pkDevice->SetFVF(D3DFVF_XYZ);
    const float afTriangle[] = {-1, -1, 0.5f, 3, -1, 0.5f, -1, 3, 0.5f};
    m_pkDevice->SetRenderState(D3DRS_FOGENABLE, TRUE);
    m_pkDevice->SetRenderState(D3DRS_FOGCOLOR, D3DCOLOR_XRGB(0, 0, 255));
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, afTriangle, 12), D3D_OK);
    Capture();
    // A fog factor of 0.25 keeps a quarter of the red, 255 * 0.25 = 64 rounded, and takes three
    // quarters of the blue fog colour, 255 * 0.75 = 191.
    ExpectPixel(32, 32, {64, 0, 191});
    // The vertex program still writes its fog output, but with the render state off it must have
    // no effect, so pure red comes back.
    m_pkDevice->SetRenderState(D3DRS_FOGENABLE, FALSE);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, afTriangle, 12), D3D_OK);
    Capture();
    ExpectPixel(32, 32, {255, 0, 0});
    WriteOnFailure("VertexFogReachesPixelProgramsBelowThree");
}

TEST_F(D3DXHLSLDrawTest, NarrowVaryingsLinkWithWiderInputs)
{
    // Two- and three-float outputs read as four floats: the missing components arrive as 0 and w as 1.
    const char acVS[] = R"(
struct Output { float4 Position : POSITION; float2 UV : TEXCOORD0; float3 N : TEXCOORD1; };
Output Main(float4 Position : POSITION) { Output Out; Out.Position = Position; Out.UV = float2(0.25, 0.5);
Out.N = float3(0.75, 0.5, 0.25); return Out; }
)";
    // The inputs arrive as UV = (0.25, 0.5, 0, 1) and N = (0.75, 0.5, 0.25, 1). Red is 0 + 1 * 0.5
    // = 0.5, green is 1 * 0.25 and blue is N.z = 0.25, which gives (128, 64, 64). A wrong default
    // in UV.z, UV.w or N.w would shift red or green.
    const char acPS[] = R"(
float4 Main(float4 UV : TEXCOORD0, float4 N : TEXCOORD1) : COLOR
{ return float4(UV.z + N.w * 0.5, UV.w * UV.x, N.z, 1); }
)";
    UseProgram(acVS, "vs_2_0", acPS, "ps_2_0");
    m_pkDevice->SetFVF(D3DFVF_XYZ);
    const float afTriangle[] = {-1, -1, 0.5f, 3, -1, 0.5f, -1, 3, 0.5f};
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, afTriangle, 12), D3D_OK);
    Capture();
    ExpectPixel(32, 32, {128, 64, 64}, 1);
    WriteOnFailure("NarrowVaryingsLinkWithWiderInputs");
}

TEST_F(D3DXHLSLDrawTest, ShadersNeedTheirPairAndOurCode)
{
    Compiled kV;
    Compile(kTransformVS, "vs_2_0", kV);
    ASSERT_EQ(kV.hr, D3D_OK);
    IDirect3DVertexShader9* pkVS = nullptr;
    IDirect3DPixelShader9* pkPS = nullptr;
    // Vertex code is not pixel code, and Direct3D byte code is not executed.
    EXPECT_EQ(m_pkDevice->CreatePixelShader(kV.Code(), &pkPS), D3DERR_INVALIDCALL);
    // Begins with a valid vs_2_0 version word, so the refusal shows that a matching version alone
    // does not get code accepted.
    const DWORD auiByteCode[] = {D3DVS_VERSION(2, 0), 0x00000001, 0x0000FFFF};
    EXPECT_EQ(m_pkDevice->CreateVertexShader(auiByteCode, &pkVS), D3DERR_INVALIDCALL);
    ASSERT_EQ(m_pkDevice->CreateVertexShader(kV.Code(), &pkVS), D3D_OK);
    UINT uiSize = 0;
    // With a null buffer GetFunction reports just the size, which must equal that of the compiled
    // code.
    ASSERT_EQ(pkVS->GetFunction(nullptr, &uiSize), D3D_OK);
    EXPECT_EQ(uiSize, kV.pkCode->GetBufferSize());
    // A vertex program without a pixel program is not executed on this backend.
    m_pkDevice->SetVertexShader(pkVS);
    m_pkDevice->SetFVF(D3DFVF_XYZ | D3DFVF_TEX1);
    // Five floats per vertex, three for position and two for the texture coordinate, make the
    // 20-byte stride. The format supplies both inputs of kTransformVS, so the refused draw is down
    // to the absent pixel program and not to a missing element.
    const float afTriangle[] = {-1, -1, 0.5f, 0, 0, 3, -1, 0.5f, 0, 0, -1, 3, 0.5f, 0, 0};
    EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, afTriangle, 20), D3DERR_INVALIDCALL);
    // The shader is unbound before the test gives up its own reference, so the device does not
    // keep it bound afterwards.
    m_pkDevice->SetVertexShader(nullptr);
    pkVS->Release();
}
} // namespace
