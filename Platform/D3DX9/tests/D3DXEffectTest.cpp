// Effects: .fx files written here are read through the compiler object and on the GL device offscreen:
// descriptions and annotations, preprocessing and errors, the pass protocol seen through a recording state
// manager, validation against caps, and two-pass drawing with sampler states and committed changes.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "D3D9Recording.h"
#include "D3DXDrawFixture.h"
#include "TestFolder.h"
#include "d3dx9effect.h"

namespace
{
// A folder of .fx files for one test.
class FxFolder : public TestFolder
{
public:
    // Returns the path for the FromFileA functions. An include written to the same folder is found
    // by its bare name.
    std::string Write(const std::string& kName, const std::string& kText)
    {
        WriteFile(kName, kText);
        return Path(kName);
    }
};

// Takes over the caller's reference: the text is copied out first, then the buffer is released, so
// pk must not be used afterwards. Null gives an empty string. In a streamed message it runs only
// when the assertion fails.
std::string Text(ID3DXBuffer* pk)
{
    std::string k = pk ? static_cast<const char*>(pk->GetBufferPointer()) : "";
    if (pk)
        pk->Release();
    return k;
}

// Included at the top of the described effect, so g_Tint becomes parameter 0, ahead of those the
// effect declares itself.
const char kCommonInclude[] = R"(
float4 g_Tint : TINT = {1, 1, 1, 1};
)";

// The descriptions' fixture: every kind of parameter, two techniques under the renderer's macros.
const char kDescribedFx[] = R"(#include "common.fxh"
float4x4 WorldViewProj : WORLDVIEWPROJECTION;
row_major float4x4 RowMatrix;
float4x3 Bones[30];
float Unused = 0.5;
int Count = 3;
texture2D BaseTex < string NTM = "base"; int implementation = 2; >;
textureCUBE EnvTex;
texture3D VolumeTex;
sampler2D BaseSampler = sampler_state
{
    Texture = <BaseTex>;
    MinFilter = Linear;
    MagFilter = Point;
    AddressU = Clamp;
};

struct VSOut { float4 Position : POSITION; float2 UV : TEXCOORD0; float3 Normal : TEXCOORD1; };
VSOut VS(float4 Position : POSITION, float3 Normal : NORMAL, float2 UV : TEXCOORD0)
{
    VSOut o;
    o.Position = mul(Position, WorldViewProj) + mul(Position, RowMatrix);
    o.UV = UV;
    o.Normal = Normal;
    return o;
}
float4 PS(float2 UV : TEXCOORD0, uniform float fScale) : COLOR
{
    return tex2D(BaseSampler, UV) * g_Tint * fScale;
}
float4 PS3(float2 UV : TEXCOORD0) : COLOR { return tex2D(BaseSampler, UV) * g_Tint; }

#ifdef _DX9
technique Shader3 < string Description = "needs ps_3_0"; >
{
    pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_3_0 PS3(); }
}
technique Blended < int implementation = 2; >
{
    pass Base < string NTM = "pass"; >
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS(0.5);
        AlphaBlendEnable = true;
        SrcBlend = SrcAlpha;
        DestBlend = InvSrcAlpha;
        ZWriteEnable = false;
    }
}
#endif
#if defined(KORVINTH_USE_D3DX_FALLBACKS) && !defined(NO_FALLBACK)
technique Fallback
{
    pass P0 { VertexShader = compile vs_2_0 VS(); PixelShader = NULL; }
    pass P1 { VertexShader = NULL; PixelShader = NULL; CullMode = None; }
}
#endif
)";

// The effect only asks whether these names are defined, so the values matter only in that the
// preprocessor must accept them, newline included. The pair of nulls ends the list.
const D3DXMACRO kMacros[] = {{"_DX9", "1\n"}, {"KORVINTH_USE_D3DX_FALLBACKS", "1\n"}, {nullptr, nullptr}};

// The compiled form of effect text, through the compiler object; empty when either step fails.
std::string CompiledForm(const std::string& kText, const D3DXMACRO* pkMacros = kMacros)
{
    ID3DXEffectCompiler* pkCompiler = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    EXPECT_EQ(D3DXCreateEffectCompiler(kText.data(), UINT(kText.size()), pkMacros, nullptr, 0, &pkCompiler, &pkErrors),
              D3D_OK)
        << Text(pkErrors);
    // The expectation above does not stop the function, so a failed creation has to be caught
    // before the pointer is used.
    if (!pkCompiler)
        return {};
    ID3DXBuffer* pkCompiled = nullptr;
    EXPECT_EQ(pkCompiler->CompileEffect(0, &pkCompiled, nullptr), D3D_OK);
    // The compiled buffer is an object with its own reference count and outlives the compiler that
    // made it.
    pkCompiler->Release();
    if (!pkCompiled)
        return {};
    // The length is passed explicitly because the compiled form is binary: reading up to the first
    // zero byte, as Text does, would cut it short.
    std::string k(static_cast<const char*>(pkCompiled->GetBufferPointer()), pkCompiled->GetBufferSize());
    pkCompiled->Release();
    return k;
}

// Checks one loaded form of kDescribedFx compiled under kMacros. It is a template so that the same
// expectations run on the compiler object, from source or from compiled bytes, and on the device
// effect. A failed ASSERT leaves only this function; the calling test carries on.
template <class Effect> void CheckDescriptions(Effect* pkFx)
{
    D3DXEFFECT_DESC kDesc{};
    ASSERT_EQ(pkFx->GetDesc(&kDesc), D3D_OK);
    // Nine parameters are declared in the effect and g_Tint comes from the include. The uniform
    // fScale is a function argument and does not count. The three techniques exist only when both
    // macros are defined.
    EXPECT_EQ(kDesc.Parameters, 10u);
    EXPECT_EQ(kDesc.Techniques, 3u);

    struct Expected
    {
        const char* pcName;
        const char* pcSemantic;
        D3DXPARAMETER_CLASS eClass;
        D3DXPARAMETER_TYPE eType;
        UINT uiRows, uiColumns, uiElements, uiAnnotations, uiBytes;
    };
    // The rows stand in declaration order, because the loop below uses the row number as the
    // parameter index. Sizes are packed: a float4x3 is 4 * 3 * 4 = 48 bytes, so the 30 bones take
    // 1440. Textures and samplers count as one pointer.
    const Expected akExpected[] = {
        {"g_Tint", "TINT", D3DXPC_VECTOR, D3DXPT_FLOAT, 1, 4, 0, 0, 16},
        {"WorldViewProj", "WORLDVIEWPROJECTION", D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 4, 0, 0, 64},
        {"RowMatrix", nullptr, D3DXPC_MATRIX_ROWS, D3DXPT_FLOAT, 4, 4, 0, 0, 64},
        {"Bones", nullptr, D3DXPC_MATRIX_COLUMNS, D3DXPT_FLOAT, 4, 3, 30, 0, 30 * 48},
        {"Unused", nullptr, D3DXPC_SCALAR, D3DXPT_FLOAT, 1, 1, 0, 0, 4},
        {"Count", nullptr, D3DXPC_SCALAR, D3DXPT_INT, 1, 1, 0, 0, 4},
        {"BaseTex", nullptr, D3DXPC_OBJECT, D3DXPT_TEXTURE2D, 1, 1, 0, 2, sizeof(void*)},
        {"EnvTex", nullptr, D3DXPC_OBJECT, D3DXPT_TEXTURECUBE, 1, 1, 0, 0, sizeof(void*)},
        {"VolumeTex", nullptr, D3DXPC_OBJECT, D3DXPT_TEXTURE3D, 1, 1, 0, 0, sizeof(void*)},
        {"BaseSampler", nullptr, D3DXPC_OBJECT, D3DXPT_SAMPLER2D, 1, 1, 0, 0, sizeof(void*)},
    };
    for (UINT ui = 0; ui < std::size(akExpected); ++ui)
    {
        const Expected& kE = akExpected[ui];
        SCOPED_TRACE(kE.pcName);
        D3DXHANDLE h = pkFx->GetParameter(nullptr, ui);
        // Lookup by index and lookup by name must agree on the handle itself, not merely on equal
        // descriptions.
        ASSERT_EQ(h, pkFx->GetParameterByName(nullptr, kE.pcName));
        D3DXPARAMETER_DESC kP{};
        ASSERT_EQ(pkFx->GetParameterDesc(h, &kP), D3D_OK);
        EXPECT_STREQ(kP.Name, kE.pcName);
        // A parameter without a semantic must report a null pointer, not an empty string, hence
        // the two branches.
        if (kE.pcSemantic)
        {
            EXPECT_STREQ(kP.Semantic, kE.pcSemantic);
            EXPECT_EQ(pkFx->GetParameterBySemantic(nullptr, kE.pcSemantic), h);
        }
        else
            EXPECT_EQ(kP.Semantic, nullptr);
        EXPECT_EQ(kP.Class, kE.eClass);
        EXPECT_EQ(kP.Type, kE.eType);
        EXPECT_EQ(kP.Rows, kE.uiRows);
        EXPECT_EQ(kP.Columns, kE.uiColumns);
        EXPECT_EQ(kP.Elements, kE.uiElements);
        EXPECT_EQ(kP.Annotations, kE.uiAnnotations);
        EXPECT_EQ(kP.Bytes, kE.uiBytes);
    }
    // Annotations by name.
    D3DXHANDLE hBase = pkFx->GetParameterByName(nullptr, "BaseTex");
    LPCSTR pcNtm = nullptr;
    // An annotation handle is read with the same getters as a parameter.
    ASSERT_EQ(pkFx->GetString(pkFx->GetAnnotationByName(hBase, "NTM"), &pcNtm), D3D_OK);
    EXPECT_STREQ(pcNtm, "base");
    INT iImpl = 0;
    ASSERT_EQ(pkFx->GetInt(pkFx->GetAnnotationByName(hBase, "implementation"), &iImpl), D3D_OK);
    EXPECT_EQ(iImpl, 2);
    // An element of an array.
    D3DXHANDLE hBone = pkFx->GetParameterElement(pkFx->GetParameterByName(nullptr, "Bones"), 29);
    D3DXPARAMETER_DESC kBone{};
    ASSERT_EQ(pkFx->GetParameterDesc(hBone, &kBone), D3D_OK);
    // An element taken out of an array is no array itself, so it reports zero elements.
    EXPECT_EQ(kBone.Elements, 0u);
    // Bones has elements 0 to 29; index 30 is the first one past the end and must give null.
    EXPECT_EQ(pkFx->GetParameterElement(pkFx->GetParameterByName(nullptr, "Bones"), 30), nullptr);
    // Initialisers.
    FLOAT fUnused = 0;
    // The name is passed where a handle is expected: D3DXHANDLE is a string pointer type, and the
    // effect resolves names given this way.
    ASSERT_EQ(pkFx->GetFloat("Unused", &fUnused), D3D_OK);
    EXPECT_EQ(fUnused, 0.5f);

    // Techniques, passes and their annotations.
    D3DXHANDLE hBlended = pkFx->GetTechniqueByName("Blended");
    // The handle is the parent for the pass and annotation lookups below, so the function stops
    // here if the technique is absent.
    ASSERT_NE(hBlended, nullptr);
    D3DXTECHNIQUE_DESC kT{};
    ASSERT_EQ(pkFx->GetTechniqueDesc(hBlended, &kT), D3D_OK);
    EXPECT_STREQ(kT.Name, "Blended");
    EXPECT_EQ(kT.Passes, 1u);
    ASSERT_EQ(pkFx->GetInt(pkFx->GetAnnotationByName(hBlended, "implementation"), &iImpl), D3D_OK);
    EXPECT_EQ(iImpl, 2);
    // Fallback is the technique with two passes, which shows that the count belongs to the
    // technique asked for.
    ASSERT_EQ(pkFx->GetTechniqueDesc(pkFx->GetTechniqueByName("Fallback"), &kT), D3D_OK);
    EXPECT_EQ(kT.Passes, 2u);
    D3DXHANDLE hPass = pkFx->GetPass(hBlended, 0);
    EXPECT_EQ(pkFx->GetPassByName(hBlended, "Base"), hPass);
    ASSERT_EQ(pkFx->GetString(pkFx->GetAnnotationByName(hPass, "NTM"), &pcNtm), D3D_OK);
    EXPECT_STREQ(pcNtm, "pass");
    D3DXPASS_DESC kPass{};
    ASSERT_EQ(pkFx->GetPassDesc(hPass, &kPass), D3D_OK);
    EXPECT_STREQ(kPass.Name, "Base");
    // The shader version is read through these pointers next, so both must be there.
    ASSERT_NE(kPass.pVertexShaderFunction, nullptr);
    ASSERT_NE(kPass.pPixelShaderFunction, nullptr);
    // The high word tells the shader kind, 0xFFFE for vertex and 0xFFFF for pixel; the low word is
    // the version, 0x0200 for 2.0.
    EXPECT_EQ(D3DXGetShaderVersion(kPass.pVertexShaderFunction), 0xFFFE0200u);
    EXPECT_EQ(D3DXGetShaderVersion(kPass.pPixelShaderFunction), 0xFFFF0200u);
    D3DXSEMANTIC akInputs[8]{};
    UINT uiInputs = 0;
    ASSERT_EQ(D3DXGetShaderInputSemantics(kPass.pVertexShaderFunction, akInputs, &uiInputs), D3D_OK);
    // The inputs come in the order of VS's argument list, position, normal, texture coordinate,
    // which is not the order of the members in VSOut.
    ASSERT_EQ(uiInputs, 3u);
    EXPECT_EQ(akInputs[0].Usage, D3DDECLUSAGE_POSITION);
    EXPECT_EQ(akInputs[1].Usage, D3DDECLUSAGE_NORMAL);
    EXPECT_EQ(akInputs[2].Usage, D3DDECLUSAGE_TEXCOORD);
    EXPECT_EQ(akInputs[2].UsageIndex, 0u);
    // Pass P1 sets both shaders to NULL, and the description must show that as null functions.
    ASSERT_EQ(pkFx->GetPassDesc(pkFx->GetPass(pkFx->GetTechniqueByName("Fallback"), 1), &kPass), D3D_OK);
    EXPECT_EQ(kPass.pVertexShaderFunction, nullptr);
    EXPECT_EQ(kPass.pPixelShaderFunction, nullptr);
}

// Loads the effect from a source file twice, with and without the macros, and needs no device.
TEST(D3DXEffectTest, CompilerObjectDescribesParametersTechniquesAndPasses)
{
    FxFolder kFolder;
    kFolder.Write("common.fxh", kCommonInclude);
    std::string kPath = kFolder.Write("described.fx", kDescribedFx);
    ID3DXEffectCompiler* pkCompiler = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ASSERT_EQ(D3DXCreateEffectCompilerFromFileA(kPath.c_str(), kMacros, nullptr, 0, &pkCompiler, &pkErrors), D3D_OK)
        << Text(pkErrors);
    CheckDescriptions(pkCompiler);
    // Released by hand because the same pointer receives the second compiler object below.
    pkCompiler->Release();

    // Without the macros only the techniques outside the conditionals are left: none.
    ASSERT_EQ(D3DXCreateEffectCompilerFromFileA(kPath.c_str(), nullptr, nullptr, 0, &pkCompiler, &pkErrors), D3D_OK)
        << Text(pkErrors);
    D3DXEFFECT_DESC kDesc{};
    pkCompiler->GetDesc(&kDesc);
    EXPECT_EQ(kDesc.Techniques, 0u);
    pkCompiler->Release();
}

// Takes the effect from source to compiled bytes, reads those back from a file and from memory
// with the same expectations, then damages copies of the bytes to see them refused.
TEST(D3DXEffectTest, CompiledEffectDescribesLikeItsSource)
{
    FxFolder kFolder;
    kFolder.Write("common.fxh", kCommonInclude);
    std::string kSource = kFolder.Write("described.fx", kDescribedFx);
    ID3DXEffectCompiler* pkCompiler = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ASSERT_EQ(D3DXCreateEffectCompilerFromFileA(kSource.c_str(), kMacros, nullptr, 0, &pkCompiler, &pkErrors), D3D_OK)
        << Text(pkErrors);
    ID3DXBuffer* pkCompiled = nullptr;
    ASSERT_EQ(pkCompiler->CompileEffect(0, &pkCompiled, nullptr), D3D_OK);
    pkCompiler->Release();
    // The bytes are copied out before the buffer is released; all the damaged versions further
    // down start from this copy.
    const std::string kBytes(static_cast<const char*>(pkCompiled->GetBufferPointer()), pkCompiled->GetBufferSize());
    pkCompiled->Release();
    // Read back from a file (macros and includes no longer matter) and from memory.
    std::string kPath = kFolder.Write("described.fxo", kBytes);
    ASSERT_EQ(D3DXCreateEffectCompilerFromFileA(kPath.c_str(), nullptr, nullptr, 0, &pkCompiler, &pkErrors), D3D_OK)
        << Text(pkErrors);
    CheckDescriptions(pkCompiler);
    pkCompiler->Release();
    // No error pointer is passed here, so this also covers a caller who does not want messages.
    ASSERT_EQ(D3DXCreateEffectCompiler(kBytes.data(), UINT(kBytes.size()), nullptr, nullptr, 0, &pkCompiler, nullptr),
              D3D_OK);
    CheckDescriptions(pkCompiler);
    pkCompiler->Release();

    // Damaged copies are refused with a reason and no object: every cut, and words changed at the header, in a
    // count and in a parameter reference.
    auto Refused = [&](const std::string& kDamaged)
    {
        ID3DXEffectCompiler* pk = nullptr;
        ID3DXBuffer* pkE = nullptr;
        const HRESULT hr =
            D3DXCreateEffectCompiler(kDamaged.data(), UINT(kDamaged.size()), nullptr, nullptr, 0, &pk, &pkE);
        // A refusal means three things together: a failing result, no object handed out, and a
        // message that says why.
        const bool bRefused = FAILED(hr) && !pk && !Text(pkE).empty();
        if (pk)
            pk->Release();
        return bRefused;
    };
    // The cuts step by one 32-bit word, from the first word alone up to everything but the last
    // four bytes.
    for (size_t st = 4; st < kBytes.size(); st += 4)
        EXPECT_TRUE(Refused(kBytes.substr(0, st))) << "cut at " << st;
    // Changes one word in a fresh copy, so each refusal is due to that word alone. stAt is a byte
    // offset and must leave four bytes before the end.
    auto Patched = [&](size_t stAt, uint32_t u)
    {
        std::string k = kBytes;
        std::memcpy(&k[stAt], &u, 4);
        return k;
    };
    EXPECT_TRUE(Refused(Patched(4, 2)));           // version
    EXPECT_TRUE(Refused(Patched(8, 12345)));       // byte count
    EXPECT_TRUE(Refused(Patched(12, 0x7FFFFFFF))); // parameter count
    EXPECT_TRUE(Refused(Patched(16, 0x10000000))); // technique count
    EXPECT_TRUE(Refused(Patched(20, 0xFFFFFF00))); // the first name's length
    // Data after the end is refused just as missing data is: here one extra zero word is appended.
    EXPECT_TRUE(Refused(kBytes + std::string(4, '\0')));
    // The sampler's texture index (after BaseSampler's name, shape, annotations, values and string) out of range.
    const size_t stSampler = kBytes.find("BaseSampler");
    // The offset below is counted from this match, so a miss has to stop the test first.
    ASSERT_NE(stSampler, std::string::npos);
    // The name's 11 characters are followed directly by the next field, without padding. The sum
    // is 11 + 4 + 20 + 12 = 47 bytes past the start of the name. Such an offset need not be a
    // multiple of four, so the word is read with memcpy.
    const size_t stTextureIndex = stSampler + 11 + 4 /*semantic*/ + 5 * 4 /*shape*/ + 4 + 4 + 4;
    uint32_t uiIndex = 0;
    std::memcpy(&uiIndex, &kBytes[stTextureIndex], 4);
    // Guards the hand-counted offset. If the compiled layout changes, this fails instead of the
    // lines below patching some unrelated word. Index 6 is the place of BaseTex in the declaration
    // order, counting g_Tint as 0.
    ASSERT_EQ(uiIndex, 6u);                             // BaseTex
    // Index 9 exists but is BaseSampler, so the range check alone is not enough: the parameter's
    // type must be checked too.
    EXPECT_TRUE(Refused(Patched(stTextureIndex, 9)));   // itself, a sampler
    EXPECT_TRUE(Refused(Patched(stTextureIndex, 400))); // no such parameter
}

TEST(D3DXEffectTest, FaultyEffectsReportFileAndLine)
{
    const char kBody[] = "float4 PS() : COLOR { return 1; }\n"
                         "float4 VS(float4 p : POSITION) : POSITION { return p; }\n";
    struct Case
    {
        const char* pcName;
        std::string kText;
        int iLine;
        const char* pcWords;
    };
    const Case akCases[] = {
        {"unknown state", std::string(kBody) + "technique T {\n pass P {\n  Frobnicate = 1;\n } }\n", 5, "Frobnicate"},
        {"undefined function",
         std::string(kBody) + "technique T { pass P {\n PixelShader = compile ps_2_0 Nope();\n } }\n", 4, "Nope"},
        {"ps_1_4 profile", std::string(kBody) + "technique T { pass P {\n\n PixelShader = compile ps_1_4 PS();\n } }\n",
         5, "ps_1_4"},
        {"unterminated technique", std::string(kBody) + "technique T { pass P { }\n", 4, "not terminated"},
        {"missing include", "#include \"nowhere.fxh\"\n", 1, "nowhere.fxh"},
        {"mul of a one-component vector",
         std::string(kBody) + "float4x4 M;\nfloat4 VS1(float1 v : POSITION) : POSITION { return mul(v, M); }\n"
                              "technique T { pass P { VertexShader = compile vs_2_0 VS1(); } }\n",
         4, "'float1' : mul() does not take"},
    };
    FxFolder kFolder;
    for (const Case& kC : akCases)
    {
        SCOPED_TRACE(kC.pcName);
        std::string kPath = kFolder.Write("bad.fx", kC.kText);
        ID3DXEffectCompiler* pkCompiler = nullptr;
        ID3DXBuffer* pkErrors = nullptr;
        EXPECT_NE(D3DXCreateEffectCompilerFromFileA(kPath.c_str(), nullptr, nullptr, 0, &pkCompiler, &pkErrors),
                  D3D_OK);
        // A failed load must leave the object pointer null.
        EXPECT_EQ(pkCompiler, nullptr);
        std::string kErrors = Text(pkErrors);
        // The message must start its location with the path exactly as it was given, then the line
        // in brackets, as in path(5): error: .
        EXPECT_NE(kErrors.find(kPath + "(" + std::to_string(kC.iLine) + "): error: "), std::string::npos) << kErrors;
        EXPECT_NE(kErrors.find(kC.pcWords), std::string::npos) << kErrors;
    }
}

// Records every state-manager call as text.
class RecordingStateManager final : public ID3DXEffectStateManager
{
public:
    std::vector<std::string> m_kCalls;
    // Starts at one for the test's own reference. Release only counts and does not delete, because
    // the object lives on the test's stack; the test reads the count to see the effect take and
    // drop its reference.
    ULONG m_uiRefs = 1;

    HRESULT QueryInterface(REFIID, void** ppv) override
    {
        *ppv = nullptr;
        // The out pointer is cleared before refusing, as COM asks.
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_uiRefs; }
    ULONG Release() override { return --m_uiRefs; }
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE, const D3DMATRIX*) override { return Add("SetTransform"); }
    HRESULT SetMaterial(const D3DMATERIAL9*) override { return Add("SetMaterial"); }
    HRESULT SetLight(DWORD, const D3DLIGHT9*) override { return Add("SetLight"); }
    HRESULT LightEnable(DWORD, BOOL) override { return Add("LightEnable"); }
    // State and value are written as decimal numbers, so D3DRS_SRCBLEND set to D3DBLEND_SRCALPHA
    // reads "RS 19=5". The tests compare these strings exactly, so the format must not change
    // without them.
    HRESULT SetRenderState(D3DRENDERSTATETYPE e, DWORD u) override
    {
        return Add("RS " + std::to_string(e) + "=" + std::to_string(u));
    }
    HRESULT SetTexture(DWORD ui, IDirect3DBaseTexture9* pk) override
    {
        // Only null or not null is kept, since a pointer value would differ from run to run.
        return Add("Tex " + std::to_string(ui) + (pk ? " set" : " null"));
    }
    // The arguments are dropped; the text shows only that such a call came.
    HRESULT SetTextureStageState(DWORD, D3DTEXTURESTAGESTATETYPE, DWORD) override { return Add("TSS"); }
    HRESULT SetSamplerState(DWORD ui, D3DSAMPLERSTATETYPE e, DWORD u) override
    {
        // The order is sampler, state, value: "SS 0 6=2" is sampler 0, state 6, value 2.
        return Add("SS " + std::to_string(ui) + " " + std::to_string(e) + "=" + std::to_string(u));
    }
    HRESULT SetNPatchMode(FLOAT) override { return Add("NPatch"); }
    HRESULT SetFVF(DWORD) override { return Add("FVF"); }
    HRESULT SetVertexShader(IDirect3DVertexShader9* pk) override { return Add(pk ? "VS set" : "VS null"); }
    HRESULT SetVertexShaderConstantF(UINT ui, const FLOAT* pf, UINT n) override { return AddF("VSF", ui, pf, n); }
    HRESULT SetVertexShaderConstantI(UINT ui, const INT*, UINT n) override { return AddN("VSI", ui, n); }
    HRESULT SetVertexShaderConstantB(UINT ui, const BOOL*, UINT n) override { return AddN("VSB", ui, n); }
    HRESULT SetPixelShader(IDirect3DPixelShader9* pk) override { return Add(pk ? "PS set" : "PS null"); }
    HRESULT SetPixelShaderConstantF(UINT ui, const FLOAT* pf, UINT n) override { return AddF("PSF", ui, pf, n); }
    HRESULT SetPixelShaderConstantI(UINT ui, const INT*, UINT n) override { return AddN("PSI", ui, n); }
    HRESULT SetPixelShaderConstantB(UINT ui, const BOOL*, UINT n) override { return AddN("PSB", ui, n); }

    // Matches a whole recorded text, not a part of it. Float constants are therefore searched by
    // hand in the test, where the register is not known beforehand.
    bool Has(const std::string& k) const { return std::find(m_kCalls.begin(), m_kCalls.end(), k) != m_kCalls.end(); }

private:
    HRESULT Add(const std::string& k)
    {
        m_kCalls.push_back(k);
        return D3D_OK;
    }
    // Writes register and count, not the values. "VSI 0x4" means four registers from register 0,
    // not a hexadecimal number.
    HRESULT AddN(const char* pc, UINT ui, UINT n)
    {
        return Add(std::string(pc) + " " + std::to_string(ui) + "x" + std::to_string(n));
    }
    HRESULT AddF(const char* pc, UINT ui, const FLOAT* pf, UINT n)
    {
        // Adds the values of the first register only, even when n is larger, so pf must point to
        // at least four floats.
        std::string k = std::string(pc) + " " + std::to_string(ui) + "x" + std::to_string(n);
        char ac[64];
        // %g drops trailing zeros, giving "(0.25,0.5,0.75,1)" for the tint the test looks for.
        // Four such numbers with their punctuation fit in the 64 characters.
        std::snprintf(ac, sizeof(ac), " (%g,%g,%g,%g)", pf[0], pf[1], pf[2], pf[3]);
        return Add(k + ac);
    }
};

class D3DXEffectDrawTest : public D3DXDrawFixture
{
protected:
    // Creates an effect from memory and keeps it in m_kEffects until TearDown. A failure is
    // recorded but does not stop the test, so callers must check the result for null. The fixture
    // owns the effect; callers don't release it.
    ID3DXEffect* Create(const std::string& kText, const D3DXMACRO* pkMacros = nullptr)
    {
        ID3DXEffect* pkFx = nullptr;
        ID3DXBuffer* pkErrors = nullptr;
        HRESULT hr = D3DXCreateEffect(m_pkDevice, kText.data(), static_cast<UINT>(kText.size()), pkMacros, nullptr, 0,
                                      nullptr, &pkFx, &pkErrors);
        EXPECT_EQ(hr, D3D_OK) << Text(pkErrors);
        if (pkFx)
            m_kEffects.push_back(pkFx);
        return pkFx;
    }
    // The effects were created on the fixture's device, so they are released before the base class
    // takes its own things down.
    void TearDown() override
    {
        for (ID3DXEffect* pk : m_kEffects)
            pk->Release();
        m_kEffects.clear();
        D3DXDrawFixture::TearDown();
    }
    std::vector<ID3DXEffect*> m_kEffects;
};

// Follows one technique through Begin, BeginPass, CommitChanges, EndPass and End while a recording
// manager takes the calls in place of the device. As the manager only records, the device itself
// keeps the states the test sets on it directly.
TEST_F(D3DXEffectDrawTest, PassProtocolGoesThroughTheStateManager)
{
    if (IsSkipped())
        return;
    FxFolder kFolder;
    kFolder.Write("common.fxh", kCommonInclude);
    std::string kPath = kFolder.Write("described.fx", kDescribedFx);
    ID3DXEffect* pkFx = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    ASSERT_EQ(D3DXCreateEffectFromFileA(m_pkDevice, kPath.c_str(), kMacros, nullptr, 0, nullptr, &pkFx, &pkErrors),
              D3D_OK)
        << Text(pkErrors);
    // Loaded from a file and not through Create, so it has to be handed to the fixture for release
    // by hand.
    m_kEffects.push_back(pkFx);
    CheckDescriptions(pkFx);

    RecordingStateManager kManager;
    ASSERT_EQ(pkFx->SetStateManager(&kManager), D3D_OK);
    // The effect holds a reference of its own to the manager: one of the test's plus one.
    EXPECT_EQ(kManager.m_uiRefs, 2u);
    ASSERT_EQ(pkFx->SetTechnique("Blended"), D3D_OK);
    D3DXVECTOR4 kTint(0.25f, 0.5f, 0.75f, 1.0f);
    ASSERT_EQ(pkFx->SetVector("g_Tint", &kTint), D3D_OK);
    UINT uiPasses = 0;
    // The three flags together tell the effect to save nothing, so the End that matches this Begin
    // has nothing to put back.
    ASSERT_EQ(
        pkFx->Begin(&uiPasses, D3DXFX_DONOTSAVESTATE | D3DXFX_DONOTSAVESHADERSTATE | D3DXFX_DONOTSAVESAMPLERSTATE),
        D3D_OK);
    EXPECT_EQ(uiPasses, 1u);
    // Begin only selects the technique; states and shaders go out with BeginPass.
    EXPECT_TRUE(kManager.m_kCalls.empty());
    ASSERT_EQ(pkFx->BeginPass(0), D3D_OK);
    EXPECT_TRUE(kManager.Has("VS set"));
    EXPECT_TRUE(kManager.Has("PS set"));
    // The numbers are the D3D9 enum values: 27 is alpha blending, 19 the source blend, 20 the
    // destination blend with 6 for inverse source alpha, and 14 the depth write.
    EXPECT_TRUE(kManager.Has("RS 27=1"));
    EXPECT_TRUE(kManager.Has("RS 19=5")); // SrcBlend = SrcAlpha
    EXPECT_TRUE(kManager.Has("RS 20=6"));
    EXPECT_TRUE(kManager.Has("RS 14=0"));
    // The sampler's texture and states at its register (s0), the tint at its constant register.
    EXPECT_TRUE(kManager.Has("Tex 0 null"));
    // State 6 is the minification filter with 2 for linear, 5 the magnification filter with 1 for
    // point, and 1 the U address mode with 3 for clamp.
    EXPECT_TRUE(kManager.Has("SS 0 6=2"));
    EXPECT_TRUE(kManager.Has("SS 0 5=1"));
    EXPECT_TRUE(kManager.Has("SS 0 1=3"));
    // The compiler chooses the tint's register, so the search accepts any pixel constant call that
    // carries the four values.
    bool bTint = false;
    for (const std::string& k : kManager.m_kCalls)
        bTint = bTint || (k.rfind("PSF ", 0) == 0 && k.find("(0.25,0.5,0.75,1)") != std::string::npos);
    EXPECT_TRUE(bTint);

    // CommitChanges sends only what changed.
    kManager.m_kCalls.clear();
    ASSERT_EQ(pkFx->CommitChanges(), D3D_OK);
    // Nothing was set since BeginPass, so nothing is sent.
    EXPECT_TRUE(kManager.m_kCalls.empty());
    kTint = D3DXVECTOR4(1, 0, 0, 1);
    ASSERT_EQ(pkFx->SetVector("g_Tint", &kTint), D3D_OK);
    ASSERT_EQ(pkFx->CommitChanges(), D3D_OK);
    // One changed parameter gives exactly one call: textures, sampler states and the other
    // constants are not sent again.
    ASSERT_EQ(kManager.m_kCalls.size(), 1u);
    EXPECT_EQ(kManager.m_kCalls[0].rfind("PSF ", 0), 0u);
    // "x1" checks that just the one register of the tint is written.
    EXPECT_NE(kManager.m_kCalls[0].find("x1 (1,0,0,1)"), std::string::npos) << kManager.m_kCalls[0];
    ASSERT_EQ(pkFx->EndPass(), D3D_OK);
    kManager.m_kCalls.clear();
    ASSERT_EQ(pkFx->End(), D3D_OK);
    EXPECT_TRUE(kManager.m_kCalls.empty());

    // Without flags, End restores what the device held before Begin.
    m_pkDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    m_pkDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    // With flags 0 the effect saves the device's state here, so the two render states have to be
    // set before this call.
    ASSERT_EQ(pkFx->Begin(&uiPasses, 0), D3D_OK);
    ASSERT_EQ(pkFx->BeginPass(0), D3D_OK);
    ASSERT_EQ(pkFx->EndPass(), D3D_OK);
    // Cleared after EndPass, so that what is found below can only come from End.
    kManager.m_kCalls.clear();
    ASSERT_EQ(pkFx->End(), D3D_OK);
    // Value 2 is D3DBLEND_ONE, set on the device above. The saved values go back through the
    // manager too, not straight to the device. The shaders return to null because none was set on
    // the device before Begin.
    EXPECT_TRUE(kManager.Has("RS 19=2"));
    EXPECT_TRUE(kManager.Has("RS 27=0"));
    EXPECT_TRUE(kManager.Has("VS null"));
    EXPECT_TRUE(kManager.Has("PS null"));

    // Validation against the device's caps, parameter use, lost and reset.
    D3DCAPS9 kCaps{};
    m_pkDevice->GetDeviceCaps(&kCaps);
    EXPECT_EQ(pkFx->ValidateTechnique("Blended"), D3D_OK);
    // A null starting point asks for the first valid technique of the effect.
    D3DXHANDLE hValid = nullptr;
    ASSERT_EQ(pkFx->FindNextValidTechnique(nullptr, &hValid), D3D_OK);
    // The mask leaves the version, 0x300 for 3.0. On a device with ps_3_0 the first technique,
    // Shader3, is valid as well and would be the one found, so these two checks hold only below
    // that.
    if ((kCaps.PixelShaderVersion & 0xFFFF) < 0x300)
    {
        EXPECT_NE(pkFx->ValidateTechnique("Shader3"), D3D_OK);
        EXPECT_EQ(hValid, pkFx->GetTechniqueByName("Blended"));
    }
    EXPECT_TRUE(pkFx->IsParameterUsed("g_Tint", "Blended"));
    // PS does not name BaseTex; it is used through BaseSampler, and that counts.
    EXPECT_TRUE(pkFx->IsParameterUsed("BaseTex", "Blended"));
    EXPECT_TRUE(pkFx->IsParameterUsed("WorldViewProj", "Blended"));
    // No function of the effect reads Unused or Bones, so no technique uses them.
    EXPECT_FALSE(pkFx->IsParameterUsed("Unused", "Blended"));
    EXPECT_FALSE(pkFx->IsParameterUsed("Bones", "Blended"));
    ASSERT_EQ(pkFx->OnLostDevice(), D3D_OK);
    ASSERT_EQ(pkFx->OnResetDevice(), D3D_OK);
    // Parameter values survive a lost and reset device: the last tint set was (1, 0, 0, 1).
    ASSERT_EQ(pkFx->GetVector("g_Tint", &kTint), D3D_OK);
    EXPECT_EQ(kTint.x, 1.0f);
    EXPECT_EQ(kTint.y, 0.0f);

    // The manager is a local of this test, while the effect lives on until TearDown. The effect
    // must let go of it here, or it would later release an object that is gone.
    ASSERT_EQ(pkFx->SetStateManager(nullptr), D3D_OK);
    EXPECT_EQ(kManager.m_uiRefs, 1u);
}

// Sets parameters in one form and reads them in another. The compiler object is enough for this,
// so no device is created.
TEST(D3DXEffectTest, ParameterConversions)
{
    const char kFx[] = "float4x4 M; row_major float4x3 R; float4 V[3]; bool B; int I; float F; string S = \"x\";\n";
    ID3DXEffectCompiler* pkFx = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    // The size leaves out the array's closing zero, which is not part of the effect text.
    ASSERT_EQ(D3DXCreateEffectCompiler(kFx, sizeof(kFx) - 1, nullptr, nullptr, 0, &pkFx, &pkErrors), D3D_OK)
        << Text(pkErrors);
    D3DXMATRIX kM;
    // Element [r][c] holds 4r + c, so [1][2] is 6 and [2][1] is 9, and a transposition shows at
    // once.
    for (int i = 0; i < 16; ++i)
        kM.m[i / 4][i % 4] = static_cast<float>(i);
    D3DXMATRIX kOut;
    // Storing the transpose and reading plainly gives 9 at [1][2]; reading with the transposing
    // getter undoes it and gives 6 again.
    ASSERT_EQ(pkFx->SetMatrixTranspose("M", &kM), D3D_OK);
    ASSERT_EQ(pkFx->GetMatrix("M", &kOut), D3D_OK);
    EXPECT_EQ(kOut.m[1][2], kM.m[2][1]);
    ASSERT_EQ(pkFx->GetMatrixTranspose("M", &kOut), D3D_OK);
    EXPECT_EQ(kOut.m[1][2], kM.m[1][2]);
    ASSERT_EQ(pkFx->SetMatrix("R", &kM), D3D_OK);
    ASSERT_EQ(pkFx->GetMatrix("R", &kOut), D3D_OK);
    // Row 3, column 2 holds 4 * 3 + 2 = 14 and lies within the 4x3 matrix. The 15 next to it has
    // no place there and comes back as zero.
    EXPECT_EQ(kOut.m[3][2], 14.0f);
    EXPECT_EQ(kOut.m[3][3], 0.0f); // four rows of three columns
    const D3DXVECTOR4 akV[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    // Only two of the three elements are set, so the third must keep its initial zeros.
    ASSERT_EQ(pkFx->SetVectorArray("V", akV, 2), D3D_OK);
    D3DXVECTOR4 kV;
    // A name may carry an element index; V[1] is the second vector, whose z is 7.
    ASSERT_EQ(pkFx->GetVector("V[1]", &kV), D3D_OK);
    EXPECT_EQ(kV.z, 7.0f);
    FLOAT afAll[12]{};
    // The array is read flat, four floats to an element: index 4 is the x of V[1], and index 8 the
    // x of V[2], which was not set.
    ASSERT_EQ(pkFx->GetFloatArray("V", afAll, 12), D3D_OK);
    EXPECT_EQ(afAll[4], 5.0f);
    EXPECT_EQ(afAll[8], 0.0f);
    // A float stored in an int parameter loses its fraction: 3.7 becomes 3, not 4.
    ASSERT_EQ(pkFx->SetFloat("I", 3.7f), D3D_OK);
    INT n = 0;
    ASSERT_EQ(pkFx->GetInt("I", &n), D3D_OK);
    EXPECT_EQ(n, 3);
    // Any non-zero number counts as true for a bool parameter.
    ASSERT_EQ(pkFx->SetInt("B", 5), D3D_OK);
    BOOL b = FALSE;
    ASSERT_EQ(pkFx->GetBool("B", &b), D3D_OK);
    EXPECT_TRUE(b);
    FLOAT f = 0;
    // In the other direction, TRUE becomes 1.0 in a float parameter.
    ASSERT_EQ(pkFx->SetBool("F", TRUE), D3D_OK);
    ASSERT_EQ(pkFx->GetFloat("F", &f), D3D_OK);
    EXPECT_EQ(f, 1.0f);
    LPCSTR pc = nullptr;
    ASSERT_EQ(pkFx->GetString("S", &pc), D3D_OK);
    EXPECT_STREQ(pc, "x");
    // A string parameter takes no number, and an unknown name is an error rather than being
    // ignored.
    EXPECT_NE(pkFx->SetFloat("S", 1.0f), D3D_OK);
    EXPECT_NE(pkFx->SetFloat("Nothing", 1.0f), D3D_OK);
    pkFx->Release();
}

// On a recording device with ps_2_0 caps: the ps_3_0 technique is not valid and is skipped, the first valid one
// is current; creation with a pool is refused; without a state manager the pass reaches the device.
TEST(D3DXEffectTest, ValidationFollowsTheDeviceCaps)
{
    auto spRecording = std::make_shared<detail::D3D9Recording>();
    // The caps answer is set before the device is created, so that the effect finds ps_2_0 when it
    // checks its techniques.
    spRecording->m_kAnswers.kAdapters[0].kHalCaps.PixelShaderVersion = D3DPS_VERSION(2, 0);
    // The backend and its recording are chosen before Direct3DCreate9, since the device comes from
    // the object that call returns.
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
    detail::SetD3D9Recording(spRecording);
    IDirect3D9* pkD3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(pkD3D, nullptr);
    D3DPRESENT_PARAMETERS kP{};
    kP.Windowed = TRUE;
    kP.SwapEffect = D3DSWAPEFFECT_DISCARD;
    IDirect3DDevice9* pkDevice = nullptr;
    ASSERT_EQ(pkD3D->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &kP, &pkDevice),
              D3D_OK);
    FxFolder kFolder;
    kFolder.Write("common.fxh", kCommonInclude);
    const std::string kPath = kFolder.Write("described.fx", kDescribedFx);
    ID3DXEffect* pkFx = nullptr;
    ID3DXBuffer* pkErrors = nullptr;
    // Not a pool at all, just some non-null address. The call has to refuse a pool without looking
    // into it.
    ID3DXEffectPool* pkPool = reinterpret_cast<ID3DXEffectPool*>(&kP);
    EXPECT_EQ(D3DXCreateEffectFromFileA(pkDevice, kPath.c_str(), kMacros, nullptr, 0, pkPool, &pkFx, &pkErrors),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(pkFx, nullptr);
    ASSERT_EQ(D3DXCreateEffectFromFileA(pkDevice, kPath.c_str(), kMacros, nullptr, 0, nullptr, &pkFx, &pkErrors),
              D3D_OK)
        << Text(pkErrors);
    // The technique fails only for its ps_3_0 pixel shader; its vertex shader is the same vs_2_0
    // function that Blended uses.
    EXPECT_NE(pkFx->ValidateTechnique("Shader3"), D3D_OK);
    EXPECT_EQ(pkFx->ValidateTechnique("Blended"), D3D_OK);
    D3DXHANDLE hValid = nullptr;
    ASSERT_EQ(pkFx->FindNextValidTechnique(nullptr, &hValid), D3D_OK);
    EXPECT_EQ(hValid, pkFx->GetTechniqueByName("Blended"));
    // No technique was set by the test, so this is the effect's own choice at creation.
    EXPECT_EQ(pkFx->GetCurrentTechnique(), hValid);
    // The search goes on after the handle given: from Blended, the second technique, it reaches
    // Fallback, the third.
    ASSERT_EQ(pkFx->FindNextValidTechnique(hValid, &hValid), D3D_OK);
    EXPECT_EQ(hValid, pkFx->GetTechniqueByName("Fallback"));

    // Creation has made calls of its own; clearing them leaves only those of the pass to count.
    spRecording->ClearCalls();
    UINT uiPasses = 0;
    ASSERT_EQ(pkFx->Begin(&uiPasses, D3DXFX_DONOTSAVESTATE), D3D_OK);
    ASSERT_EQ(pkFx->BeginPass(0), D3D_OK);
    EXPECT_EQ(spRecording->CountCalls("SetVertexShader"), 1u);
    EXPECT_EQ(spRecording->CountCalls("SetPixelShader"), 1u);
    // The recording keeps arguments as plain numbers, so the source blend is recognised by method
    // name and both argument values.
    bool bSrcBlend = false;
    for (const detail::D3D9RecordedCall& kCall : spRecording->GetCalls())
        bSrcBlend = bSrcBlend || (std::string(kCall.pcMethod) == "SetRenderState" && kCall.kArgs.size() == 2 &&
                                  kCall.kArgs[0] == D3DRS_SRCBLEND && kCall.kArgs[1] == D3DBLEND_SRCALPHA);
    EXPECT_TRUE(bSrcBlend);
    pkFx->EndPass();
    pkFx->End();
    // The effect goes before the device it was made on, and the device before its parent. The
    // recording is detached last, when nothing is left to report to it.
    pkFx->Release();
    pkDevice->Release();
    pkD3D->Release();
    detail::SetD3D9Recording(nullptr);
}

// Twenty bytes without padding: position at offset 0 and texture coordinate at 12, as the vertex
// declaration states. The size is also the stride of the draw calls.
struct FxQuadVertex
{
    float x, y, z;
    float u, v;
};

// Two samplers share one texture and differ only in address mode, so wrapping and clamping must be
// kept per sampler. The Add pass blends One with One, which adds AddColour to what the Texture
// pass wrote. Clamped gives its scale as 2.0 * 0.5, so an expression has to be worked out to 1
// when the shader is compiled.
const char kTwoPassFx[] = R"(
texture2D Tex;
float4 Tint = {1, 1, 1, 1};
float4 AddColour = {0, 0, 0, 0};
sampler2D WrapSampler = sampler_state { Texture = <Tex>; MinFilter = Point; MagFilter = Point;
                                        AddressU = Wrap; AddressV = Wrap; };
sampler2D ClampSampler = sampler_state { Texture = <Tex>; MinFilter = Point; MagFilter = Point;
                                         AddressU = Clamp; AddressV = Clamp; };
struct VSOut { float4 Position : POSITION; float2 UV : TEXCOORD0; };
VSOut VS(float3 Position : POSITION, float2 UV : TEXCOORD0)
{
    VSOut o;
    o.Position = float4(Position, 1.0);
    o.UV = UV;
    return o;
}
float4 Wrapped(float2 UV : TEXCOORD0, uniform float fScale) : COLOR { return tex2D(WrapSampler, UV) * Tint * fScale; }
float4 Clamped(float2 UV : TEXCOORD0, uniform float fScale) : COLOR { return tex2D(ClampSampler, UV) * Tint * fScale; }
float4 Additive() : COLOR { return AddColour; }
technique Wrapped
{
    pass Texture { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 Wrapped(1.0);
                   AlphaBlendEnable = false; }
    pass Add { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 Additive();
               AlphaBlendEnable = true; SrcBlend = One; DestBlend = One; }
}
technique Clamped
{
    pass Texture { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 Clamped(2.0 * 0.5);
                   AlphaBlendEnable = false; }
}
)";

// The same drawing from the effect text and from its compiled form.
class D3DXEffectFormTest : public D3DXEffectDrawTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(D3DXEffectFormTest, TwoPassEffectDrawsTexelTimesTintPlusColour)
{
    if (IsSkipped())
        return;
    // The parameter picks the form: true goes through CompiledForm, false hands over the text. All
    // that follows is the same for both.
    ID3DXEffect* pkFx = Create(GetParam() ? CompiledForm(kTwoPassFx) : std::string(kTwoPassFx));
    ASSERT_NE(pkFx, nullptr);
    // The channels differ from texel to texel, so a wrong quadrant or swapped colour channels show
    // in the picture.
    const D3DCOLOR auiTexels[4] = {D3DCOLOR_ARGB(255, 200, 100, 40), D3DCOLOR_ARGB(255, 40, 200, 100),
                                   D3DCOLOR_ARGB(255, 100, 40, 200), D3DCOLOR_ARGB(255, 240, 240, 240)};
    ASSERT_EQ(pkFx->SetTexture("Tex", QuadrantTexture(auiTexels)), D3D_OK);
    D3DXVECTOR4 kTint(0.5f, 1.0f, 0.25f, 1.0f), kAdd(0.2f, 0.0f, 0.4f, 0.0f);
    pkFx->SetVector("Tint", &kTint);
    pkFx->SetVector("AddColour", &kAdd);
    m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                  {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}}));
    // The whole target; texture coordinates run from -0.5 to 1.5 so the edges show the address mode.
    const FxQuadVertex akQuad[] = {
        {-1, 1, 0.5f, -0.5f, -0.5f}, {1, 1, 0.5f, 1.5f, -0.5f}, {-1, -1, 0.5f, -0.5f, 1.5f}, {1, -1, 0.5f, 1.5f, 1.5f}};
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    UINT uiPasses = 0;
    ASSERT_EQ(pkFx->Begin(&uiPasses, 0), D3D_OK);
    // Wrapped is the first technique and is current without being set; it has two passes.
    ASSERT_EQ(uiPasses, 2u);
    // Both passes draw the same quad. The first writes texel times tint, the second adds to it, so
    // their order matters.
    for (UINT ui = 0; ui < uiPasses; ++ui)
    {
        ASSERT_EQ(pkFx->BeginPass(ui), D3D_OK);
        ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(FxQuadVertex)), D3D_OK);
        ASSERT_EQ(pkFx->EndPass(), D3D_OK);
    }
    ASSERT_EQ(pkFx->End(), D3D_OK);
    Capture();
    // Works out the colour after both passes. For texel 0, red is 200 * 0.5 + 0.2 * 255 = 151,
    // green 100 * 1 + 0 = 100, and blue 40 * 0.25 + 0.4 * 255 = 112. Sums above 255 are capped, as
    // the render target does.
    auto Expect = [&](D3DCOLOR uiTexel)
    {
        auto Channel = [](D3DCOLOR u, int iShift, float fTint, float fAdd)
        { return std::min(255, int(std::lround(((u >> iShift) & 0xFF) * fTint + fAdd * 255))); };
        return Rgb{Channel(uiTexel, 16, 0.5f, 0.2f), Channel(uiTexel, 8, 1.0f, 0.0f), Channel(uiTexel, 0, 0.25f, 0.4f)};
    };
    // UV (0.25, 0.25) falls in texel 0 at pixel (24, 24); the centre region samples all four texels.
    ExpectPixel(24, 24, Expect(auiTexels[0]), 3);
    // At pixel 40 the coordinate is about 0.75, in the right or lower half of the texture. The
    // tolerance of 3 leaves room for rounding in two passes.
    ExpectPixel(40, 24, Expect(auiTexels[1]), 3);
    ExpectPixel(24, 40, Expect(auiTexels[2]), 3);
    ExpectPixel(40, 40, Expect(auiTexels[3]), 3);
    // At the left edge, u = -0.45 wraps to the right texel.
    ExpectPixel(1, 24, Expect(auiTexels[1]), 3);
    WriteOnFailure("effect_two_pass");

    // The clamped technique repeats the edge texel instead; the blend state was restored by End.
    ASSERT_EQ(pkFx->SetTechnique("Clamped"), D3D_OK);
    m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
    // Flags 0 let End put back the blend states, which the earlier Add pass had switched on.
    ASSERT_EQ(pkFx->Begin(&uiPasses, 0), D3D_OK);
    ASSERT_EQ(pkFx->BeginPass(0), D3D_OK);
    // Covers the whole target with the first tint; the right half is then drawn over.
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(FxQuadVertex)), D3D_OK);
    // A tint changed inside the pass reaches the second draw only (the right half).
    const FxQuadVertex akRight[] = {
        {0, 1, 0.5f, 0.5f, -0.5f}, {1, 1, 0.5f, 1.5f, -0.5f}, {0, -1, 0.5f, 0.5f, 1.5f}, {1, -1, 0.5f, 1.5f, 1.5f}};
    D3DXVECTOR4 kRed(1, 0, 0, 1);
    pkFx->SetVector("Tint", &kRed);
    // Inside a pass a new value waits in the effect until it is committed; without this call the
    // second draw would still use the old tint.
    ASSERT_EQ(pkFx->CommitChanges(), D3D_OK);
    ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akRight, sizeof(FxQuadVertex)), D3D_OK);
    pkFx->EndPass();
    pkFx->End();
    Capture();
    // This technique has no Add pass, so the colour is just texel times tint: texel 0 with the
    // first tint gives (100, 100, 10).
    auto Tinted = [](D3DCOLOR u, float fR, float fG, float fB)
    {
        return Rgb{int(std::lround(((u >> 16) & 0xFF) * fR)), int(std::lround(((u >> 8) & 0xFF) * fG)),
                   int(std::lround((u & 0xFF) * fB))};
    };
    ExpectPixel(1, 24, Tinted(auiTexels[0], 0.5f, 1.0f, 0.25f), 3);
    ExpectPixel(24, 40, Tinted(auiTexels[2], 0.5f, 1.0f, 0.25f), 3);
    // Here u is roughly 1.4. Clamping keeps the right texel, whose red is 40, while wrapping would
    // give texel 0 with red 200. The red tint takes green and blue to zero.
    ExpectPixel(62, 24, Tinted(auiTexels[1], 1.0f, 0.0f, 0.0f), 3);
    ExpectPixel(40, 40, Tinted(auiTexels[3], 1.0f, 0.0f, 0.0f), 3);
    WriteOnFailure("effect_clamp_commit");
}
// Runs the drawing test twice, false for the text and true for the compiled form.
INSTANTIATE_TEST_SUITE_P(TextAndCompiled, D3DXEffectFormTest, ::testing::Bool());
// A DDS volume file of 4x4x4 texels whose colour codes their position (A8R8G8B8, or A8B8G8R8 with bSwap).
std::vector<uint8_t> VolumeDds(bool bSwap, UINT uiDepth = 4, size_t stCut = 0)
{
    // 32 words make 128 bytes: the 4-byte magic number and the 124-byte DDS header. Fields that
    // are not set below stay zero.
    std::vector<uint32_t> kHeader(32, 0);
    kHeader[0] = 0x20534444;
    kHeader[1] = 124;
    // Declares which fields hold a value: caps, height, width, pixel format and depth.
    kHeader[2] = 0x1 | 0x2 | 0x4 | 0x1000 | 0x800000;
    kHeader[3] = 4;
    kHeader[4] = 4;
    kHeader[6] = uiDepth;
    kHeader[7] = 1;
    kHeader[19] = 32;
    kHeader[20] = 0x40 | 0x1;
    kHeader[22] = 32;
    // The channel masks alone tell the two layouts apart: swapping red and blue here must match
    // the byte order written for the texels below.
    kHeader[23] = bSwap ? 0xFF : 0xFF0000;
    kHeader[24] = 0xFF00;
    kHeader[25] = bSwap ? 0xFF0000 : 0xFF;
    kHeader[26] = 0xFF000000;
    // Marks the file as a volume in the second caps word; the test clears this bit to get a file
    // that is not one.
    kHeader[27] = 0x1000 | 0x8;
    kHeader[28] = 0x200000;
    std::vector<uint8_t> k(128);
    std::memcpy(k.data(), kHeader.data(), 128);
    // Texels follow the file's order: x runs fastest, then rows, then whole slices.
    for (UINT z = 0; z < uiDepth; ++z)
        for (UINT y = 0; y < 4; ++y)
            for (UINT x = 0; x < 4; ++x)
            {
                // The largest values are 3 * 60 = 180 and 3 * 80 = 240, so a depth of up to 4 fits
                // in a byte without wrapping.
                const uint8_t ucR = uint8_t(x * 60), ucG = uint8_t(y * 60), ucB = uint8_t(z * 80);
                // Bytes are stored lowest first, so the channel with mask 0xFF comes first. Texel
                // (1, 2, 3) is written as 240, 120, 60, 255, or as 60, 120, 240, 255 with bSwap.
                const uint8_t aucTexel[4] = {bSwap ? ucR : ucB, ucG, bSwap ? ucB : ucR, 255};
                k.insert(k.end(), aucTexel, aucTexel + 4);
            }
    // Cuts bytes from the end. A full file of depth 4 has 128 + 256 = 384 bytes, and stCut must
    // not exceed the size.
    k.resize(k.size() - stCut);
    return k;
}

// Point filtering makes a pixel show exactly one texel, which allows the test to compare colours
// without tolerance.
const char kVolumeFx[] = R"(
texture3D Volume;
sampler3D VolumeSampler = sampler_state { Texture = <Volume>; MinFilter = Point; MagFilter = Point; };
struct VSOut { float4 Position : POSITION; float3 UVW : TEXCOORD0; };
VSOut VS(float3 Position : POSITION, float3 UVW : TEXCOORD0)
{
    VSOut o;
    o.Position = float4(Position, 1.0);
    o.UVW = UVW;
    return o;
}
float4 PS(float3 UVW : TEXCOORD0) : COLOR { return tex3D(VolumeSampler, UVW); }
technique T { pass P { VertexShader = compile vs_2_0 VS(); PixelShader = compile ps_2_0 PS(); } }
)";

// Twenty-four bytes: position, then a three-part texture coordinate at offset 12, as declared in
// the test.
struct FxVolumeVertex
{
    float x, y, z;
    float u, v, w;
};

TEST_F(D3DXEffectDrawTest, VolumeTextureFromDdsSamplesItsSlices)
{
    if (IsSkipped())
        return;
    FxFolder kFolder;
    // Both layouts hold the same picture, so the pixels expected below do not depend on bSwap.
    for (bool bSwap : {false, true})
    {
        SCOPED_TRACE(bSwap ? "A8B8G8R8" : "A8R8G8B8");
        const std::vector<uint8_t> kDds = VolumeDds(bSwap);
        // Built from iterators, because the file's bytes contain zeros that would end a C string.
        const std::string kPath = kFolder.Write("volume.dds", std::string(kDds.begin(), kDds.end()));
        IDirect3DVolumeTexture9* pkVolume = nullptr;
        D3DXIMAGE_INFO kInfo{};
        ASSERT_EQ(D3DXCreateVolumeTextureFromFileExA(m_pkDevice, kPath.c_str(), D3DX_DEFAULT, D3DX_DEFAULT,
                                                     D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
                                                     D3DX_DEFAULT, D3DX_DEFAULT, 0, &kInfo, nullptr, &pkVolume),
                  D3D_OK);
        // Handed to the fixture at once, so a later failed assertion still leaves it owned.
        m_kObjects.push_back(pkVolume);
        EXPECT_EQ(kInfo.Depth, 4u);
        EXPECT_EQ(kInfo.ResourceType, D3DRTYPE_VOLUMETEXTURE);
        ID3DXEffect* pkFx = Create(kVolumeFx);
        ASSERT_NE(pkFx, nullptr);
        ASSERT_EQ(pkFx->SetTexture("Volume", pkVolume), D3D_OK);
        m_pkDevice->SetVertexDeclaration(Declaration({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                                      {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TEXCOORD, 0}}));
        m_pkDevice->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0);
        UINT uiPasses = 0;
        ASSERT_EQ(pkFx->Begin(&uiPasses, 0), D3D_OK);
        ASSERT_EQ(pkFx->BeginPass(0), D3D_OK);
        // Quads 16 pixels wide across the top at the depths of slices 0, 2 and 3.
        const UINT auiSlices[] = {0, 2, 3};
        for (UINT i = 0; i < 3; ++i)
        {
            // fW points to the middle of a slice, away from the border to the next: slice 2 gives
            // 2.5 / 4 = 0.625. Quad i = 1 runs from x = -0.5 to 0, pixels 16 to 31.
            const float fX0 = -1.0f + 0.5f * i, fX1 = fX0 + 0.5f, fW = (auiSlices[i] + 0.5f) / 4.0f;
            const FxVolumeVertex akQuad[] = {{fX0, 1, 0.5f, 0, 0, fW},
                                             {fX1, 1, 0.5f, 1, 0, fW},
                                             {fX0, 0.5f, 0.5f, 0, 1, fW},
                                             {fX1, 0.5f, 0.5f, 1, 1, fW}};
            ASSERT_EQ(m_pkDevice->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, akQuad, sizeof(FxVolumeVertex)), D3D_OK);
        }
        pkFx->EndPass();
        pkFx->End();
        Capture();
        // A texel covers 4x4 pixels, and the offset of 2 picks one near its middle. For i = 1, x =
        // 3, y = 1 that is pixel (30, 6), expected as (180, 60, 160) because the second quad shows
        // slice 2.
        for (UINT i = 0; i < 3; ++i)
            for (UINT y = 0; y < 4; ++y)
                for (UINT x = 0; x < 4; ++x)
                    ExpectPixel(16 * i + 4 * x + 2, 4 * y + 2, {int(x * 60), int(y * 60), int(auiSlices[i] * 80)}, 0);
        WriteOnFailure("effect_volume");
    }
    // Files that are no whole volume are refused.
    struct Bad
    {
        const char* pcName;
        std::vector<uint8_t> kBytes;
    };
    std::vector<uint8_t> kNoVolume = VolumeDds(false);
    // Word 28 starts at byte 112; its value 0x200000 has the set bit in the third byte, number
    // 114.
    kNoVolume[28 * 4 + 2] = 0; // DDSCAPS2_VOLUME cleared
    // One case lacks a single byte of texels, one has lost its volume bit, and one states a depth
    // of zero. The last drops the 256 texel bytes and 28 more, leaving 100 bytes, less than a
    // whole header.
    const Bad akBad[] = {{"short texels", VolumeDds(false, 4, 1)},
                         {"not a volume", kNoVolume},
                         {"no depth", VolumeDds(false, 0)},
                         {"header only", VolumeDds(false, 4, 256 + 28)}};
    for (const Bad& kBad : akBad)
    {
        SCOPED_TRACE(kBad.pcName);
        IDirect3DVolumeTexture9* pkVolume = nullptr;
        EXPECT_EQ(D3DXCreateVolumeTextureFromFileInMemoryEx(
                      m_pkDevice, kBad.kBytes.data(), static_cast<UINT>(kBad.kBytes.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                      D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                      nullptr, nullptr, &pkVolume),
                  D3DXERR_INVALIDDATA);
        // A refused file must not leave a texture behind in the out pointer.
        EXPECT_EQ(pkVolume, nullptr);
    }
}
} // namespace
