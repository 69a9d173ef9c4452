// Shader assembly and Direct3D byte code: assembled programs draw as their HLSL equivalents, byte code read back
// from a file draws the same, errors name their line, and include files and defines reach the assembler.
#include <bit>
#include <fstream>
#include <iterator>

#include "D3D9ByteCode.h"
#include "D3DXDrawFixture.h"

namespace
{
// Runs shader assembly end to end and checks the result by drawing it, translating it or reading
// its errors. Assemble stores code, errors and result in an Assembled, which owns the code buffer;
// Code and Tokens read that buffer without a check, so tests look at hr first. The drawing tests
// create shaders from the code, draw a quad through the fixture's device, call Capture and compare
// pixels, and put their shaders and textures into m_kObjects. The other tests look for a line
// number in the errors, a constant register in translated GLSL or the declared input semantics.
struct Assembled
{
    ID3DXBuffer* pkCode = nullptr;
    std::string kErrors;
    HRESULT hr = E_FAIL;
    // Releases the one reference taken from the assembler, so pass an Assembled by reference: a
    // copy would release the same buffer again.
    ~Assembled()
    {
        if (pkCode)
            pkCode->Release();
    }
    const DWORD* Code() const { return static_cast<const DWORD*>(pkCode->GetBufferPointer()); }
    std::vector<DWORD> Tokens() const { return std::vector<DWORD>(Code(), Code() + pkCode->GetBufferSize() / 4); }
};

// kOut has to be fresh, because the code pointer is overwritten without a release. The message is
// copied into kErrors up to its terminating zero, so the error buffer can be released here.
void Assemble(const std::string& kSource, Assembled& kOut, const D3DXMACRO* pkDefines = nullptr)
{
    ID3DXBuffer* pkErrors = nullptr;
    kOut.hr = D3DXAssembleShader(kSource.c_str(), static_cast<UINT>(kSource.size()), pkDefines, nullptr, 0,
                                 &kOut.pkCode, &pkErrors);
    if (pkErrors)
    {
        kOut.kErrors = static_cast<const char*>(pkErrors->GetBufferPointer());
        pkErrors->Release();
    }
}

// m4x4 takes the dot products of v0 with c0 to c3, which is what mul(Position, g_WorldViewProj)
// comes to in the HLSL twin when each register holds a matrix column.
const char kTransformVsh[] = "vs_1_1\n"
                             "dcl_position v0\n"
                             "dcl_texcoord0 v1\n"
                             "m4x4 oPos, v0, c0\n"
                             "mov oT0, v1\n";
// c3 matches register(c3) in the HLSL twin, so DrawQuad's single constant upload serves both.
const char kTintPsh[] = "ps_1_1\n"
                        "tex t0\n"
                        "mul r0, t0, c3\n";

const char kTransformHLSL[] = R"(
float4x4 g_WorldViewProj;
struct Output { float4 Position : POSITION; float2 UV : TEXCOORD0; };
Output Main(float4 Position : POSITION, float2 UV : TEXCOORD0)
{
    Output Out;
    Out.Position = mul(Position, g_WorldViewProj);
    Out.UV = UV;
    return Out;
}
)";
const char kTintHLSL[] = R"(
sampler2D g_Base : register(s0);
float4 g_Tint : register(c3);
float4 Main(float2 UV : TEXCOORD0) : COLOR { return tex2D(g_Base, UV) * g_Tint; }
)";

class D3DXAssembleDrawTest : public D3DXDrawFixture
{
protected:
    // Draws the tinted, textured quad of the picture tests with the programs in force and captures it.
    std::vector<uint32_t> DrawQuad(const DWORD* puiVS, const DWORD* puiPS)
    {
        IDirect3DVertexShader9* pkVS = nullptr;
        IDirect3DPixelShader9* pkPS = nullptr;
        EXPECT_EQ(m_pkDevice->CreateVertexShader(puiVS, &pkVS), D3D_OK);
        EXPECT_EQ(m_pkDevice->CreatePixelShader(puiPS, &pkPS), D3D_OK);
        if (!pkVS || !pkPS)
            return {};
        m_kObjects.push_back(pkVS);
        m_kObjects.push_back(pkPS);
        m_pkDevice->SetVertexShader(pkVS);
        m_pkDevice->SetPixelShader(pkPS);
        // Position takes 12 bytes and the texture coordinates 8, together the stride of 20 passed
        // to the draw call. The missing w of the FLOAT3 position is filled in as 1, so the
        // matrix's translation takes effect.
        m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                      {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}}));
        const D3DCOLOR auiTexels[4] = {D3DCOLOR_XRGB(255, 0, 0), D3DCOLOR_XRGB(0, 255, 0), D3DCOLOR_XRGB(0, 0, 255),
                                       D3DCOLOR_XRGB(255, 255, 255)};
        m_pkDevice->SetTexture(0, QuadrantTexture(auiTexels));
        // A quad at a third of the target, off the centre, so that its edges cross pixel centres.
        D3DXMATRIX kScale, kMove, kM;
        D3DXMatrixScaling(&kScale, 0.3f, 0.45f, 1.0f);
        D3DXMatrixTranslation(&kMove, 0.2f, -0.1f, 0.0f);
        // Vectors are rows here, so the scale comes first and the move after it: x runs from -0.3
        // + 0.2 = -0.1 to 0.5, y from -0.55 to 0.35.
        D3DXMatrixMultiply(&kM, &kScale, &kMove);
        SetMatrix(0, kM);
        // No quadrant is tinted to black: blue, the darkest, becomes 255 * 0.25, about 64.
        // ExpectSamePicture depends on that, as it takes black for uncovered.
        const float afTint[4] = {1.0f, 0.5f, 0.25f, 1.0f};
        EXPECT_EQ(m_pkDevice->SetPixelShaderConstantF(3, afTint, 1), D3D_OK);
        const float afQuad[] = {-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1};
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
        EXPECT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, 20), D3D_OK);
        Capture();
        // Returned as a copy, so a picture stays intact when the next draw captures again.
        return m_kPixels;
    }
    // Same coverage pixel for pixel, colours within 1/255 inside.
    void ExpectSamePicture(const std::vector<uint32_t>& kA, const std::vector<uint32_t>& kB)
    {
        // The loop indexes both pictures by the size of the first. A failed ASSERT leaves this
        // helper, not the test that called it.
        ASSERT_EQ(kA.size(), kB.size());
        int iCovered = 0;
        for (size_t st = 0; st < kA.size(); ++st)
        {
            // Alpha is masked off, leaving the black clear colour as exactly 0.
            const uint32_t a = kA[st] & 0xFFFFFF, b = kB[st] & 0xFFFFFF;
            ASSERT_EQ(a == 0, b == 0) << "coverage differs at (" << st % kSize << "," << st / kSize << ")";
            iCovered += a != 0;
            for (int iShift : {0, 8, 16})
                ASSERT_LE(std::abs(int((a >> iShift) & 0xFF) - int((b >> iShift) & 0xFF)), 1)
                    << "colour differs at (" << st % kSize << "," << st / kSize << ")";
        }
        // Keeps two blank pictures, or two empty ones from failed shader creation, from passing as
        // equal.
        EXPECT_GT(iCovered, 100);
    }
};

// Draws the same quad three times, from HLSL, from assembly and from byte code files, and compares
// each picture with the one before. The pixel programs differ in model, ps_2_0 against ps_1_1, so
// the HLSL and assembled pairs are compared by picture and not by tokens.
TEST_F(D3DXAssembleDrawTest, AssembledPairDrawsAsItsHLSLPairAndByteCodeFilesReadBackTheSame)
{
    Assembled kVS, kPS;
    Assemble(kTransformVsh, kVS);
    Assemble(kTintPsh, kPS);
    ASSERT_EQ(kVS.hr, D3D_OK) << kVS.kErrors;
    ASSERT_EQ(kPS.hr, D3D_OK) << kPS.kErrors;
    EXPECT_EQ(D3DXGetShaderVersion(kVS.Code()), D3DVS_VERSION(1, 1));
    EXPECT_EQ(D3DXGetShaderVersion(kPS.Code()), D3DPS_VERSION(1, 1));
    Compiled kHV, kHP;
    Compile(kTransformHLSL, "vs_1_1", kHV);
    Compile(kTintHLSL, "ps_2_0", kHP);
    ASSERT_EQ(kHV.hr, D3D_OK) << kHV.kErrors;
    ASSERT_EQ(kHP.hr, D3D_OK) << kHP.kErrors;

    const std::vector<uint32_t> kHLSL = DrawQuad(kHV.Code(), kHP.Code());
    const std::vector<uint32_t> kAssembled = DrawQuad(kVS.Code(), kPS.Code());
    ExpectSamePicture(kHLSL, kAssembled);
    // The texel colours arrive tinted: red quadrant top left of the quad.
    WriteOnFailure("AssembledPairDrawsAsItsHLSLPair");

    // ".vso"/".pso" files hold the byte code as it is; read back, it draws the same and GetFunction gives it.
    const std::string kFolder = ::testing::TempDir();
    for (const auto& kFile : {std::make_pair(kFolder + "transform.vso", &kVS), {kFolder + "tint.pso", &kPS}})
    {
        // The stream closes at the end of each pass, so both files are complete before Read opens
        // them.
        std::ofstream kOut(kFile.first, std::ios::binary);
        kOut.write(static_cast<const char*>(kFile.second->pkCode->GetBufferPointer()),
                   kFile.second->pkCode->GetBufferSize());
    }
    auto Read = [](const std::string& kPath)
    {
        std::ifstream kIn(kPath, std::ios::binary);
        std::string kBytes((std::istreambuf_iterator<char>(kIn)), std::istreambuf_iterator<char>());
        std::vector<DWORD> kTokens(kBytes.size() / 4);
        std::memcpy(kTokens.data(), kBytes.data(), kTokens.size() * 4);
        return kTokens;
    };
    const std::vector<DWORD> kVso = Read(kFolder + "transform.vso"), kPso = Read(kFolder + "tint.pso");
    ASSERT_EQ(kVso, kVS.Tokens());
    ExpectSamePicture(kAssembled, DrawQuad(kVso.data(), kPso.data()));
    IDirect3DVertexShader9* pkVS = nullptr;
    // DrawQuad left the shader made from the .vso file in force. GetVertexShader adds a reference,
    // which the Release below gives back.
    ASSERT_EQ(m_pkDevice->GetVertexShader(&pkVS), D3D_OK);
    UINT uiSize = 0;
    ASSERT_EQ(pkVS->GetFunction(nullptr, &uiSize), D3D_OK);
    std::vector<DWORD> kFunction(uiSize / 4);
    ASSERT_EQ(pkVS->GetFunction(kFunction.data(), &uiSize), D3D_OK);
    EXPECT_EQ(kFunction, kVso);
    pkVS->Release();
    WriteOnFailure("ByteCodeFilesReadBackTheSame");
}

TEST(D3DXAssembleTest, ErrorsNameTheirLineAndNoCodeComesBack)
{
    struct Case
    {
        const char* pcSource;
        const char* pcExpected;
    } akCases[] = {
        {"vs_1_1\nmov oPos, v0\nfoo r0, r1\n", "memory(3): error"},
        {"ps_2_0\ndcl_2d s0\n\n\ntexld r0, t0, q0\n", "memory(5): error"}, // an unknown register
        {"vs_9_9\n", "memory(1): error"},
    };
    for (const Case& kCase : akCases)
    {
        Assembled kOut;
        Assemble(kCase.pcSource, kOut);
        EXPECT_TRUE(FAILED(kOut.hr)) << kCase.pcSource;
        EXPECT_EQ(kOut.pkCode, nullptr);
        EXPECT_NE(kOut.kErrors.find(kCase.pcExpected), std::string::npos) << kOut.kErrors;
    }
    // Both calls also pass null for the error buffer, so the failure has to be reported through
    // the result alone.
    ID3DXBuffer* pkCode = nullptr;
    EXPECT_TRUE(FAILED(D3DXAssembleShader(nullptr, 0, nullptr, nullptr, 0, &pkCode, nullptr)));
    EXPECT_EQ(D3DXAssembleShaderFromFileA("no/such/file.vsh", nullptr, nullptr, 0, &pkCode, nullptr),
              D3DXERR_INVALIDDATA);
}

// Checks the register number in the translated GLSL, which shows that a name was replaced:
// TINT_REGISTER by c7 from the include file, SCALE by c9 from the macro array.
TEST(D3DXAssembleTest, FilesTakeIncludesBesideThemAndDefines)
{
    const std::string kFolder = ::testing::TempDir();
    // The temporary stream is destroyed at the end of the statement, so the file is written and
    // closed before the assembler reads it. The two adjacent literals join to give c7.
    std::ofstream(kFolder + "common.inc") << "#define TINT_REGISTER c"
                                             "7\n";
    // The include names no folder and no include handler is passed, so common.inc has to be found
    // beside tinted.psh.
    std::ofstream(kFolder + "tinted.psh") << "ps_2_0\n#include \"common.inc\"\ndcl t0\nmul r0, t0, TINT_REGISTER\n"
                                             "mov oC0, r0\n";
    ID3DXBuffer* pkCode = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ASSERT_EQ(D3DXAssembleShaderFromFileA((kFolder + "tinted.psh").c_str(), nullptr, nullptr, 0, &pkCode, &pkErrors),
              D3D_OK)
        << (pkErrors ? static_cast<const char*>(pkErrors->GetBufferPointer()) : "");
    // The constant register came from the included file.
    detail::D3D9ShaderCode kCode;
    std::string kError;
    const DWORD* puiCode = static_cast<const DWORD*>(pkCode->GetBufferPointer());
    ASSERT_TRUE(detail::TranslateD3D9ByteCode(puiCode, pkCode->GetBufferSize(), kCode, kError));
    pkCode->Release();
    EXPECT_NE(kCode.kGLSL.find("d3d_pc.f[7]"), std::string::npos) << kCode.kGLSL;

    const D3DXMACRO akDefines[] = {{"SCALE", "c9"}, {nullptr, nullptr}};
    Assembled kOut;
    Assemble("vs_2_0\ndcl_position v0\nmul oPos, v0, SCALE\n", kOut, akDefines);
    ASSERT_EQ(kOut.hr, D3D_OK) << kOut.kErrors;
    ASSERT_TRUE(detail::TranslateD3D9ByteCode(kOut.Code(), kOut.pkCode->GetBufferSize(), kCode, kError)) << kError;
    EXPECT_NE(kCode.kGLSL.find("d3d_vc.f[9]"), std::string::npos) << kCode.kGLSL;
}
} // namespace

namespace
{
// Two inputs are expected from three declarations, because dcl_2d s3 declares a sampler and not an
// input. TEXCOORD2 sits in v0, so a usage index taken from the register number would show up as 0
// instead of 2.
TEST(D3DXAssembleTest, PixelInputsOfModelThreeKeepTheirSemantics)
{
    Assembled kOut;
    Assemble("ps_3_0\ndcl_texcoord2 v0\ndcl_color1 v1\ndcl_2d s3\ntexld r0, v0, s3\nmul oC0, r0, v1\n", kOut);
    ASSERT_EQ(kOut.hr, D3D_OK) << kOut.kErrors;
    D3DXSEMANTIC akSemantics[4] = {};
    UINT uiCount = 0;
    ASSERT_EQ(D3DXGetShaderInputSemantics(kOut.Code(), akSemantics, &uiCount), D3D_OK);
    ASSERT_EQ(uiCount, 2u);
    EXPECT_EQ(akSemantics[0].Usage, static_cast<UINT>(D3DDECLUSAGE_TEXCOORD));
    EXPECT_EQ(akSemantics[0].UsageIndex, 2u);
    EXPECT_EQ(akSemantics[1].Usage, static_cast<UINT>(D3DDECLUSAGE_COLOR));
    EXPECT_EQ(akSemantics[1].UsageIndex, 1u);
}
} // namespace

namespace
{
// texbem adds the first two channels of t0, multiplied by the 2x2 bump matrix of stage 1, to the
// coordinates of t1 before sampling. With the map's green at 0 and BUMPENVMAT00 at 0.5, the first
// map's lookup moves to u + 0.5 * 1.0.
TEST_F(D3DXAssembleDrawTest, TexbemOffsetsTheLookupByTheStageBumpMatrix)
{
    Assembled kVS, kPS;
    // The position passes through unchanged, so the quad from -1 to 1 fills the target. Both
    // coordinate sets are the same, so an unmoved lookup shows the environment as it is.
    Assemble("vs_1_1\ndcl_position v0\ndcl_texcoord0 v1\nmov oPos, v0\nmov oT0, v1\nmov oT1, v1\n", kVS);
    Assemble("ps_1_1\ntex t0\ntexbem t1, t0\nmov r0, t1\n", kPS);
    ASSERT_EQ(kVS.hr, D3D_OK) << kVS.kErrors;
    ASSERT_EQ(kPS.hr, D3D_OK) << kPS.kErrors;
    IDirect3DVertexShader9* pkVS = nullptr;
    IDirect3DPixelShader9* pkPS = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexShader(kVS.Code(), &pkVS), D3D_OK);
    ASSERT_EQ(m_pkDevice->CreatePixelShader(kPS.Code(), &pkPS), D3D_OK);
    m_kObjects.push_back(pkVS);
    m_kObjects.push_back(pkPS);
    m_pkDevice->SetVertexShader(pkVS);
    m_pkDevice->SetPixelShader(pkPS);
    m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}}));
    // The bump map moves u by its red channel (1.0); the environment is red on the left, green on the right.
    const D3DCOLOR auiBump[4] = {D3DCOLOR_XRGB(255, 0, 0), D3DCOLOR_XRGB(255, 0, 0), D3DCOLOR_XRGB(255, 0, 0),
                                 D3DCOLOR_XRGB(255, 0, 0)};
    const D3DCOLOR auiEnvironment[4] = {D3DCOLOR_XRGB(255, 0, 0), D3DCOLOR_XRGB(0, 255, 0), D3DCOLOR_XRGB(255, 0, 0),
                                        D3DCOLOR_XRGB(0, 255, 0)};
    m_pkDevice->SetTexture(0, QuadrantTexture(auiBump));
    m_pkDevice->SetTexture(1, QuadrantTexture(auiEnvironment));
    // Point filtering gives pure texel colours, which the zero tolerances below need.
    for (DWORD uiSampler : {0u, 1u})
    {
        m_pkDevice->SetSamplerState(uiSampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_pkDevice->SetSamplerState(uiSampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
    const float afQuad[] = {-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1};
    auto Draw = [&](float fMatrix00)
    {
        // SetTextureStageState takes a DWORD, so the float is handed over as its bit pattern and
        // not converted to an integer.
        m_pkDevice->SetTextureStageState(1, D3DTSS_BUMPENVMAT00, std::bit_cast<DWORD>(fMatrix00));
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, 20), D3D_OK);
        Capture();
    };
    Draw(0.0f);
    ExpectPixel(8, 32, {255, 0, 0}, 0);
    ExpectPixel(56, 32, {0, 255, 0}, 0);
    // A 0.5 matrix moves the left quarter's lookup (u = 0.125) half the texture right, into the green texel.
    Draw(0.5f);
    ExpectPixel(8, 32, {0, 255, 0}, 0);
    WriteOnFailure("TexbemOffsetsTheLookupByTheStageBumpMatrix");

    // A signed V8U8 map: u = -1 moves the right quarter's lookup (u = 0.875) half the texture left, into red.
    IDirect3DTexture9* pkSigned = nullptr;
    ASSERT_EQ(m_pkDevice->CreateTexture(2, 2, 1, 0, D3DFMT_V8U8, D3DPOOL_MANAGED, &pkSigned, nullptr), D3D_OK);
    m_kObjects.push_back(pkSigned);
    D3DLOCKED_RECT kLocked{};
    ASSERT_EQ(pkSigned->LockRect(0, &kLocked, nullptr, 0), D3D_OK);
    for (UINT uiRow = 0; uiRow < 2; ++uiRow)
    {
        // -127 is the value that reads as exactly -1 (-127/127). v stays 0, so the lookup keeps
        // its row.
        const signed char acTexels[4] = {-127, 0, -127, 0}; // u, v of two texels
        std::memcpy(static_cast<BYTE*>(kLocked.pBits) + uiRow * kLocked.Pitch, acTexels, sizeof(acTexels));
    }
    pkSigned->UnlockRect(0);
    m_pkDevice->SetTexture(0, pkSigned);
    Draw(0.0f);
    ExpectPixel(56, 32, {0, 255, 0}, 0);
    Draw(0.5f);
    ExpectPixel(56, 32, {255, 0, 0}, 0);
    // This pixel tells signed from unsigned reading: the same byte taken as 129/255 would move u
    // by about 0.25 to 0.38, which is still red.
    ExpectPixel(8, 32, {0, 255, 0}, 0); // u = 0.125 - 0.5 wraps to 0.625
    WriteOnFailure("TexbemWithASignedMap");
}
} // namespace

namespace
{
// A 4x4 A8R8G8B8 texture whose texel (column, row) is pfnTexel's colour.
IDirect3DTexture9* GridTexture(IDirect3DDevice9* pkDevice, std::vector<IUnknown*>& kObjects, D3DFORMAT eFormat,
                               UINT uiBytes, uint32_t (*pfnTexel)(UINT, UINT))
{
    IDirect3DTexture9* pkTexture = nullptr;
    EXPECT_EQ(pkDevice->CreateTexture(4, 4, 1, 0, eFormat, D3DPOOL_MANAGED, &pkTexture, nullptr), D3D_OK);
    if (!pkTexture)
        return nullptr;
    kObjects.push_back(pkTexture);
    D3DLOCKED_RECT kLocked{};
    EXPECT_EQ(pkTexture->LockRect(0, &kLocked, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < 4; ++y)
        for (UINT x = 0; x < 4; ++x)
        {
            const uint32_t uiTexel = pfnTexel(x, y);
            // Copies the low uiBytes of the value, which relies on little-endian order: a 16-bit
            // format such as L6V5U5 is given in the lower half. uiBytes must be the texel size of
            // eFormat and at most 4.
            std::memcpy(static_cast<BYTE*>(kLocked.pBits) + y * kLocked.Pitch + x * uiBytes, &uiTexel, uiBytes);
        }
    pkTexture->UnlockRect(0);
    return pkTexture;
}

// The looked-up map: column and row in red and green.
D3DCOLOR GridColor(UINT uiColumn, UINT uiRow)
{
    // Steps of 80 keep the largest value at 240, within a byte, and the constant blue makes texel
    // (0, 0) differ from the black clear colour.
    return D3DCOLOR_XRGB(uiColumn * 80, uiRow * 80, 200);
}

// One pixel program with its first map and the lookup expected from it. When pfnFirst is set it
// supplies t0, otherwise uiFirstTexel fills the map.
struct DependentCase
{
    const char* pcName;
    const char* pcPixel;
    // The grid is bound to this stage, which must match the destination register of the last
    // texture operation: t2 for texm3x2tex, t1 for the texreg2 operations.
    UINT uiLookupStage;
    D3DCOLOR uiFirstTexel;            // of t0 everywhere (texm3x2: the vector the coordinates are dotted with)
    uint32_t (*pfnFirst)(UINT, UINT); // or t0 per texel (texreg2ar, texreg2gb)
    int (*pfnColumn)(UINT, UINT);     // the texel of the looked-up map that pixel block (x, y) shows
    int (*pfnRow)(UINT, UINT);
};

// Texture operations that read their coordinates from an earlier texel. Sets 1 and 2 carry (x, y, 1 - x) and
// (y, x, 1 - y) of the quad (x, y running 0..1 across it), so texm3x2pad/texm3x2tex with t0 = red, green or blue
// look up (x, y), (y, x) or (1 - x, 1 - y); texreg2ar reads (alpha, red) of t0, texreg2gb (green, blue), which
// hold the row and the column.
TEST_F(D3DXAssembleDrawTest, DependentLookupsReadTheirCoordinatesFromEarlierTexels)
{
    // Block indices run from 0 to 3, matching the texels of the 4x4 grid. In Swapped's map, block
    // (1, 3) holds alpha 64 * 3 + 32 = 224 and red 96, so texreg2ar reads u = 0.88 and v = 0.38:
    // column 3, row 1, as Transposed and TransposedRow say.
    auto Identity = [](UINT x, UINT) { return int(x); };
    auto IdentityRow = [](UINT, UINT y) { return int(y); };
    auto Transposed = [](UINT, UINT y) { return int(y); };
    auto TransposedRow = [](UINT x, UINT) { return int(x); };
    auto Flipped = [](UINT x, UINT) { return 3 - int(x); };
    auto FlippedRow = [](UINT, UINT y) { return 3 - int(y); };
    // Texel centres of the 4x4 first map as bytes: 32, 96, 160, 224.
    auto Swapped = [](UINT x, UINT y) -> uint32_t
    { return ((64 * y + 32) << 24) | ((64 * x + 32) << 16) | ((64 * y + 32) << 8) | (64 * x + 32); };
    // texm3x2pad computes u as the dot product of set 1 with t0; texm3x2tex computes v from set 2
    // and samples stage 2. Green, for instance, picks y from set 1 and x from set 2, which shows
    // the grid transposed.
    const char* const pcMatrix = "ps_1_1\ntex t0\ntexm3x2pad t1, t0\ntexm3x2tex t2, t0\nmov r0, t2\n";
    const DependentCase akCases[] = {
        {"texm3x2 red", pcMatrix, 2, D3DCOLOR_XRGB(255, 0, 0), nullptr, Identity, IdentityRow},
        {"texm3x2 green", pcMatrix, 2, D3DCOLOR_XRGB(0, 255, 0), nullptr, Transposed, TransposedRow},
        {"texm3x2 blue", pcMatrix, 2, D3DCOLOR_XRGB(0, 0, 255), nullptr, Flipped, FlippedRow},
        {"texreg2ar", "ps_1_1\ntex t0\ntexreg2ar t1, t0\nmov r0, t1\n", 1, 0, Swapped, Transposed, TransposedRow},
        {"texreg2gb", "ps_1_1\ntex t0\ntexreg2gb t1, t0\nmov r0, t1\n", 1, 0, Swapped, Transposed, TransposedRow},
    };
    Assembled kVS;
    Assemble("vs_1_1\ndcl_position v0\ndcl_texcoord0 v1\ndcl_texcoord1 v2\ndcl_texcoord2 v3\nmov oPos, v0\n"
             "mov oT0, v1\nmov oT1, v2\nmov oT2, v3\n",
             kVS);
    ASSERT_EQ(kVS.hr, D3D_OK) << kVS.kErrors;
    IDirect3DVertexShader9* pkVS = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexShader(kVS.Code(), &pkVS), D3D_OK);
    m_kObjects.push_back(pkVS);
    m_pkDevice->SetVertexShader(pkVS);
    m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                                  {0, 20, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 1},
                                                  {0, 32, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 2}}));
    IDirect3DTexture9* pkGrid =
        GridTexture(m_pkDevice, m_kObjects, D3DFMT_A8R8G8B8, 4, [](UINT x, UINT y) { return GridColor(x, y); });
    ASSERT_NE(pkGrid, nullptr);
    for (DWORD uiSampler : {0u, 1u, 2u})
    {
        m_pkDevice->SetSamplerState(uiSampler, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        m_pkDevice->SetSamplerState(uiSampler, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    }
    // Three floats of position, two for set 0 and three each for sets 1 and 2 make 11, at the byte
    // offsets 0, 12, 20 and 32 declared above.
    float afQuad[4][11];
    for (UINT i = 0; i < 4; ++i)
    {
        // Bit 0 of i selects the right side and bit 1 the bottom, which gives the zigzag order of
        // a strip. y is turned over for the position because clip space points up: i = 3 gives (1,
        // -1) with texture coordinates (1, 1).
        const float x = float(i & 1), y = float(i >> 1);
        const float afVertex[11] = {-1 + 2 * x, 1 - 2 * y, 0.5f, x, y, x, y, 1 - x, y, x, 1 - y};
        std::memcpy(afQuad[i], afVertex, sizeof(afVertex));
    }
    for (const DependentCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        Assembled kPS;
        Assemble(kCase.pcPixel, kPS);
        ASSERT_EQ(kPS.hr, D3D_OK) << kPS.kErrors;
        IDirect3DPixelShader9* pkPS = nullptr;
        ASSERT_EQ(m_pkDevice->CreatePixelShader(kPS.Code(), &pkPS), D3D_OK);
        m_kObjects.push_back(pkPS);
        m_pkDevice->SetPixelShader(pkPS);
        const D3DCOLOR uiFirst = kCase.uiFirstTexel;
        const D3DCOLOR auiFirst[4] = {uiFirst, uiFirst, uiFirst, uiFirst};
        m_pkDevice->SetTexture(0, kCase.pfnFirst
                                      ? GridTexture(m_pkDevice, m_kObjects, D3DFMT_A8R8G8B8, 4, kCase.pfnFirst)
                                      : QuadrantTexture(auiFirst));
        // Clears what the previous case bound, so the grid is found at the expected stage and not
        // at a leftover one.
        m_pkDevice->SetTexture(1, nullptr);
        m_pkDevice->SetTexture(2, nullptr);
        m_pkDevice->SetTexture(kCase.uiLookupStage, pkGrid);
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, sizeof(afQuad[0])), D3D_OK);
        Capture();
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x)
            {
                const D3DCOLOR uiExpected = GridColor(UINT(kCase.pfnColumn(x, y)), UINT(kCase.pfnRow(x, y)));
                // Looks at the centre of each 16-pixel block. In the blue case, block (0, 0) shows
                // column 3, row 3, thus (240, 240, 200).
                ExpectPixel(16 * x + 8, 16 * y + 8,
                            {int((uiExpected >> 16) & 0xFF), int((uiExpected >> 8) & 0xFF), int(uiExpected & 0xFF)}, 0);
            }
    }
    WriteOnFailure("DependentLookupsReadTheirCoordinatesFromEarlierTexels");
}

// The mixed bump formats read in a program: U and V signed -1..1 in red and green, luminance 0..1 in blue.
TEST_F(D3DXAssembleDrawTest, MixedBumpFormatsReadSignedAndUnsignedChannels)
{
    // The mad in the pixel program is needed because an 8-bit colour target would cut negative
    // values to 0; with it -1 is shown as 0 and 1 as 255.
    Assembled kVS, kPS;
    Assemble("vs_1_1\ndcl_position v0\ndcl_texcoord0 v1\nmov oPos, v0\nmov oT0, v1\n", kVS);
    // Signed channels shown as x / 2 + 0.5, luminance as it is.
    Assemble("ps_2_0\ndef c0, 0.5, 0.5, 1, 1\ndef c1, 0.5, 0.5, 0, 0\ndcl t0.xy\ndcl_2d s0\ntexld r0, t0, s0\n"
             "mad r0, r0, c0, c1\nmov oC0, r0\n",
             kPS);
    ASSERT_EQ(kVS.hr, D3D_OK) << kVS.kErrors;
    ASSERT_EQ(kPS.hr, D3D_OK) << kPS.kErrors;
    IDirect3DVertexShader9* pkVS = nullptr;
    IDirect3DPixelShader9* pkPS = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexShader(kVS.Code(), &pkVS), D3D_OK);
    m_kObjects.push_back(pkVS);
    ASSERT_EQ(m_pkDevice->CreatePixelShader(kPS.Code(), &pkPS), D3D_OK);
    m_kObjects.push_back(pkPS);
    m_pkDevice->SetVertexShader(pkVS);
    m_pkDevice->SetPixelShader(pkPS);
    m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}}));
    struct FormatCase
    {
        D3DFORMAT eFormat;
        UINT uiBytes;
        uint32_t (*pfnTexel)(UINT, UINT);
        D3D9TestRgb kExpected;
    };
    // L6V5U5 packs U in bits 0 to 4, V in bits 5 to 9 and L in bits 10 to 15. Its U of -16 lies
    // below -15/15 and reads as -1.
    const FormatCase akCases[] = {
        // U -64/127, V 127/127, L 255: (0.248, 1, 1).
        {D3DFMT_X8L8V8U8, 4, [](UINT, UINT) -> uint32_t { return 0x00FF7FC0u; }, {63, 255, 255}},
        // U -16 (-1), V 8/15, L 21/63: (0, 0.767, 0.333).
        {D3DFMT_L6V5U5, 2, [](UINT, UINT) -> uint32_t { return (21u << 10) | (8u << 5) | 0x10u; }, {0, 196, 85}},
    };
    const float afQuad[] = {-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1};
    for (const FormatCase& kCase : akCases)
    {
        SCOPED_TRACE(static_cast<unsigned>(kCase.eFormat));
        m_pkDevice->SetTexture(0, GridTexture(m_pkDevice, m_kObjects, kCase.eFormat, kCase.uiBytes, kCase.pfnTexel));
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, 20), D3D_OK);
        Capture();
        // The tolerance of 1 covers rounding: V = 8/15 is shown as 0.767 * 255, about 195.5.
        ExpectPixel(32, 32, kCase.kExpected, 1);
    }
    WriteOnFailure("MixedBumpFormatsReadSignedAndUnsignedChannels");
}

// texbeml scales the looked-up texel by the bump map's luminance through its stage's scale and offset.
TEST_F(D3DXAssembleDrawTest, TexbemlScalesByTheMixedFormatsLuminance)
{
    // U and V are 0 in both bump texels and the looked-up map has one colour, so a shifted lookup
    // can't change the result and the brightness comes from the luminance alone.
    Assembled kVS, kPS;
    Assemble("vs_1_1\ndcl_position v0\ndcl_texcoord0 v1\nmov oPos, v0\nmov oT0, v1\nmov oT1, v1\n", kVS);
    Assemble("ps_1_1\ntex t0\ntexbeml t1, t0\nmov r0, t1\n", kPS);
    ASSERT_EQ(kVS.hr, D3D_OK) << kVS.kErrors;
    ASSERT_EQ(kPS.hr, D3D_OK) << kPS.kErrors;
    IDirect3DVertexShader9* pkVS = nullptr;
    IDirect3DPixelShader9* pkPS = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexShader(kVS.Code(), &pkVS), D3D_OK);
    m_kObjects.push_back(pkVS);
    ASSERT_EQ(m_pkDevice->CreatePixelShader(kPS.Code(), &pkPS), D3D_OK);
    m_kObjects.push_back(pkPS);
    m_pkDevice->SetVertexShader(pkVS);
    m_pkDevice->SetPixelShader(pkPS);
    m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}}));
    m_pkDevice->SetTexture(1, GridTexture(m_pkDevice, m_kObjects, D3DFMT_A8R8G8B8, 4,
                                          [](UINT, UINT) -> uint32_t { return D3DCOLOR_XRGB(200, 100, 40); }));
    const float fScale = 1.5f, fOffset = -0.25f;
    m_pkDevice->SetTextureStageState(1, D3DTSS_BUMPENVLSCALE, std::bit_cast<DWORD>(fScale));
    m_pkDevice->SetTextureStageState(1, D3DTSS_BUMPENVLOFFSET, std::bit_cast<DWORD>(fOffset));
    struct LuminanceCase
    {
        D3DFORMAT eFormat;
        UINT uiBytes;
        uint32_t (*pfnTexel)(UINT, UINT);
        D3D9TestRgb kExpected; // (200, 100, 40) times clamp(L * 1.5 - 0.25, 0, 1)
    };
    // L = 128/255 gives 0.502 * 1.5 - 0.25 = 0.503 and red 200 * 0.503, about 101; L = 32/63 gives
    // 0.512 and red 102. Without the offset red would be near 150, so both scale and offset are
    // put to the test.
    const LuminanceCase akCases[] = {
        {D3DFMT_X8L8V8U8, 4, [](UINT, UINT) -> uint32_t { return 0x00800000u; }, {101, 50, 20}}, // L 128/255
        {D3DFMT_L6V5U5, 2, [](UINT, UINT) -> uint32_t { return 32u << 10; }, {102, 51, 20}},     // L 32/63
    };
    const float afQuad[] = {-1, 1, 0.5f, 0, 0, 1, 1, 0.5f, 1, 0, -1, -1, 0.5f, 0, 1, 1, -1, 0.5f, 1, 1};
    for (const LuminanceCase& kCase : akCases)
    {
        SCOPED_TRACE(static_cast<unsigned>(kCase.eFormat));
        m_pkDevice->SetTexture(0, GridTexture(m_pkDevice, m_kObjects, kCase.eFormat, kCase.uiBytes, kCase.pfnTexel));
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, afQuad, 20), D3D_OK);
        Capture();
        ExpectPixel(32, 32, kCase.kExpected, 1);
    }
    WriteOnFailure("TexbemlScalesByTheMixedFormatsLuminance");
}
} // namespace
