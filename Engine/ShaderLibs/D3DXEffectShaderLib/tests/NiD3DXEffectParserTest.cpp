// How the parser classifies what an effect declares: predefined mappings by semantic (with the inverse and
// transpose spellings), light objects with their per-file indexes, attributes and globals, textures and their
// maps, and the technique annotations.
#include "NiD3DXEffectParser.h"

#include "D3DXEffectTestSupport.h"

#include <cstring>

namespace
{
using P = NiD3DXEffectParser;

// The order of the declarations is part of the test: akExpected is matched to them by position,
// and the checks after the loop ask for parameters 15, 16, 20 and 21 (Colour, Ranged, TB, TV) by
// number. A declaration inserted in the middle shifts all of these.
const char kParameters[] = R"(
float4x4 A : WorldViewProj;
float4x4 B : worldviewprojit;
float4x4 C : Viewi;
float4x4 D : invWorld;
float4 L0 : Diffuse < string Object = "PointLight"; >;
float4 L1 : Diffuse < string Object = "PointLight"; >;
float4 L3 : Diffuse < string Object = "PointLight"; int ObjectIndex = 3; >;
float4 L2 : Diffuse < string Object = "PointLight"; >;
float4 Env : Diffuse < string Object = "EnvironmentMap"; >;
float4 Dim : Ambient < string Object = "SpotLight"; string Usage = "Undimmed"; >;
float G : GLOBAL = 2;
float g : global;
float gv : global < string VarType = "GLOBAL"; >;
float S : StandardsGlobal;
float Big[300];
float4 Colour < string UIWidget = "Color"; float4 min = {0, 0, 0, 0}; float4 max = {1, 1, 1, 1}; > = {0.5, 0.25, 1, 1};
float Ranged < float UIMin = 1; float UIMax = 8; > = 4;
float3x3 Rot;
texture T0;
texture T1;
texture TB < string NTM = "base"; >;
texture3D TV < string type = "volume"; string NTM = "decal"; int NTMIndex = 2; >;
)";

// One row per declaration in kParameters. The numeric columns are compared only for the kinds that
// use them, so a 0 in another row is filler and not an expectation.
struct Expected
{
    const char* pcName;
    std::uint32_t uiKind; // 0: no description
    // Compared for predefined and object parameters only.
    std::uint32_t uiMapping;
    // Compared for object parameters only.
    std::uint32_t uiObjectType;
    std::uint32_t uiIndex; // object index, or map index for textures
    bool bGlobal;
};

TEST_F(D3DXEffectRegistryTest, ParametersAreClassifiedBySemanticAnnotationsAndType)
{
    ID3DXEffectCompiler* pkEffect = Compile(kParameters);
    ASSERT_NE(pkEffect, nullptr);
    // Lights without an ObjectIndex are numbered by a counter that an explicit index does not
    // move: L0 and L1 get 0 and 1, L3 asks for 3, and L2, declared after it, still gets 2. The
    // textures behave alike: T0 and T1 get 0 and 1, TV brings its own 2, and TB, mapped by name
    // without an index, keeps 0xFFFFFFFF. The spelling of GLOBAL counts: G is global, while g,
    // with the lower-case semantic, is a plain float.
    const Expected akExpected[] = {
        {"A", P::KIND_PREDEFINED, 11, 0, 0, false},
        {"B", P::KIND_PREDEFINED, 24, 0, 0, false},
        {"C", P::KIND_PREDEFINED, 4, 0, 0, false},
        {"D", P::KIND_PREDEFINED, 6, 0, 0, false},
        {"L0", P::KIND_OBJECT, 6, 2, 0, false},
        {"L1", P::KIND_OBJECT, 6, 2, 1, false},
        {"L3", P::KIND_OBJECT, 6, 2, 3, false},
        {"L2", P::KIND_OBJECT, 6, 2, 2, false},
        // The object is refused; the semantic then names the material's diffuse colour.
        {"Env", P::KIND_PREDEFINED, 73, 0, 0, false},
        {"Dim", P::KIND_OBJECT, 2, 4, 0, false},
        {"G", P::KIND_FLOAT, 0, 0, 0, true},
        {"g", P::KIND_FLOAT, 0, 0, 0, false},
        {"gv", P::KIND_FLOAT, 0, 0, 0, true},
        {"S", 0, 0, 0, 0, false},
        {"Big", 0, 0, 0, 0, false},
        {"Colour", P::KIND_VECTOR, 0, 0, 0, false},
        {"Ranged", P::KIND_FLOAT, 0, 0, 0, false},
        {"Rot", P::KIND_MATRIX, 0, 0, 0, false},
        {"T0", P::KIND_TEXTURE, 0, 0, 0, false},
        {"T1", P::KIND_TEXTURE, 0, 0, 1, false},
        {"TB", P::KIND_TEXTURE, 0, 0, 0xFFFFFFFFu, false},
        {"TV", P::KIND_TEXTURE, 0, 0, 2, false},
    };
    D3DXEFFECT_DESC kEffect{};
    ASSERT_EQ(pkEffect->GetDesc(&kEffect), D3D_OK);
    // Guards the pairing by position: with a different count the loop would compare rows with the
    // wrong parameters or run past the table.
    ASSERT_EQ(kEffect.Parameters, std::size(akExpected));
    // The object and texture counters live in the parser and not in the effect, so they must start
    // from zero for the indexes in the table to hold.
    P::ResetCounters();
    for (UINT ui = 0; ui < kEffect.Parameters; ++ui)
    {
        const Expected& kE = akExpected[ui];
        SCOPED_TRACE(kE.pcName);
        P::ParameterDesc kDesc;
        const bool bDescribed = P::ParseParameter(pkEffect, ui, kDesc);
        // S and Big are expected to give no description at all, and kDesc is not looked at for
        // them.
        ASSERT_EQ(bDescribed, kE.uiKind != 0);
        if (!bDescribed)
            continue;
        EXPECT_EQ(kDesc.kName, kE.pcName);
        EXPECT_EQ(kDesc.uiKind, kE.uiKind);
        EXPECT_EQ(kDesc.bGlobal, kE.bGlobal);
        if (kE.uiKind == P::KIND_PREDEFINED || kE.uiKind == P::KIND_OBJECT)
        {
            EXPECT_EQ(kDesc.uiMapping, kE.uiMapping);
        }
        if (kE.uiKind == P::KIND_OBJECT)
        {
            EXPECT_EQ(kDesc.uiObjectType, kE.uiObjectType);
            EXPECT_EQ(kDesc.uiObjectIndex, kE.uiIndex);
        }
        if (kE.uiKind == P::KIND_TEXTURE)
        {
            EXPECT_EQ(kDesc.uiMapIndex, kE.uiIndex);
        }
    }
    // The light colour on an environment map is refused with the error; nothing else was reported.
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "NiD3DXEffectParser Error: Semantic specified for incompatible object type on \"Env\" "
                            "parameter\n");

    // Values, ranges and user-interface hints.
    P::ParameterDesc kDesc;
    // Parsing the same parameters a second time moves the counters on, so from here on only
    // values, ranges and names are checked, not automatic indexes.
    ASSERT_TRUE(P::ParseParameter(pkEffect, 15, kDesc));
    EXPECT_TRUE(kDesc.bColor);
    EXPECT_EQ(kDesc.kValue, (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(kDesc.kMax, (std::vector<float>{1.0f, 1.0f, 1.0f, 1.0f}));
    ASSERT_TRUE(P::ParseParameter(pkEffect, 16, kDesc));
    // kDesc still held Colour's four values; exactly one value here shows that a parse replaces
    // the old contents instead of adding to them.
    EXPECT_EQ(kDesc.kValue, std::vector<float>{4.0f});
    EXPECT_EQ(kDesc.kMin, std::vector<float>{1.0f});
    EXPECT_EQ(kDesc.kMax, std::vector<float>{8.0f});
    ASSERT_TRUE(P::ParseParameter(pkEffect, 21, kDesc));
    EXPECT_EQ(kDesc.uiTextureType, P::TEXTURE_VOLUME);
    EXPECT_EQ(kDesc.kMapName, "decal");
    ASSERT_TRUE(P::ParseParameter(pkEffect, 20, kDesc));
    EXPECT_EQ(kDesc.kMapName, "base");
}

TEST_F(D3DXEffectRegistryTest, TechniqueAnnotationsGiveNameImplementationAndRequirements)
{
    ID3DXEffectCompiler* pkEffect = Compile(R"(
float4 VS(float4 p : POSITION) : POSITION { return p; }
float4 PS() : COLOR { return 1; }
technique Plain { pass P { VertexShader = compile vs_2_0 VS(); } }
technique Named < string shadername = "Shared"; int implementation = 2; int userversion = 7;
                  int bonesperpartition = 20; string nbtmethod = "ati"; bool usesnirenderstate = true;
                  bool softwarevprequired = true; string desc = "two"; >
{
    pass P { VertexShader = compile vs_1_1 VS(); PixelShader = compile ps_2_0 PS(); }
    pass Q { VertexShader = compile vs_2_0 VS(); }
}
technique Deprecated < string nbtmethod = "max"; > { pass P { } }
)");
    ASSERT_NE(pkEffect, nullptr);
    P::TechniqueDesc kDesc;
    ASSERT_TRUE(P::ParseTechnique(pkEffect, 0, kDesc));
    // Without annotations the technique's own name serves as the shader name and the
    // implementation is 0.
    EXPECT_EQ(kDesc.kShaderName, "Plain");
    EXPECT_EQ(kDesc.uiImplementation, 0u);
    // Direct3D version tokens: 0xFFFE in the high word marks a vertex shader and 0xFFFF a pixel
    // shader, and the low word holds major and minor version, so vs_2_0 is 0xFFFE0200. A technique
    // without a pixel shader reports 0.
    EXPECT_EQ(kDesc.uiVertexShaderVersion, 0xFFFE0200u);
    EXPECT_EQ(kDesc.uiPixelShaderVersion, 0u);
    EXPECT_EQ(kDesc.uiNBTSourceUV, 0xFFFFu);

    ASSERT_TRUE(P::ParseTechnique(pkEffect, 1, kDesc));
    EXPECT_EQ(kDesc.kShaderName, "Shared");
    EXPECT_EQ(kDesc.kTechniqueName, "Named");
    EXPECT_EQ(kDesc.kDescription, "two");
    EXPECT_EQ(kDesc.uiImplementation, 2u);
    EXPECT_EQ(kDesc.uiUserVersion, 7u);
    EXPECT_EQ(kDesc.uiBonesPerPartition, 20u);
    EXPECT_EQ(kDesc.uiNBTMethod, 0x3000u);
    EXPECT_TRUE(kDesc.bUsesNiRenderState);
    EXPECT_TRUE(kDesc.bSoftwareVPRequired);
    EXPECT_FALSE(kDesc.bSoftwareVPFallback);
    // The highest version over the passes.
    EXPECT_EQ(kDesc.uiVertexShaderVersion, 0xFFFE0200u);
    // Only pass P has a pixel shader; pass Q, which has none, does not lower the result.
    EXPECT_EQ(kDesc.uiPixelShaderVersion, 0xFFFF0200u);
    // Checked before the third technique is parsed, so that the single report expected below can
    // only be its warning.
    EXPECT_TRUE(Reports().empty());

    ASSERT_TRUE(P::ParseTechnique(pkEffect, 2, kDesc));
    // The deprecated spelling still selects a method; it costs a warning, not the value.
    EXPECT_EQ(kDesc.uiNBTMethod, 0x1000u);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "NiD3DXEffectParser Warning: deprecated \"MAX\" value assigned to the \"NBTMethod\" "
                            "annotation specified on \"Deprecated\" technique");
}
} // namespace
