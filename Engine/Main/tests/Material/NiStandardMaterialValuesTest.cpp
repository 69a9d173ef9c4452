// The standard material's typed value operations on a real node graph with the standard fragment library: which
// fragment each operand type picks, how operands are wired, and which calls fail or pass a value through.
#include "NiMaterialFragmentLibrary.h"
#include "NiMaterialLink.h"
#include "NiMaterialNodeGraph.h"
#include "NiMaterialResourceConsumerNode.h"
#include "NiMaterialResourceProducerNode.h"
#include "NiShaderConstantLookup.h"
#include "NiStandardFragmentLibrary.h"
#include "NiStandardMaterial.h"
#include "ShaderGenerationTestObjects.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Fixture for building small material graphs by hand. SetUp makes a fresh graph with four nodes
// (vertex inputs, uniforms, statics, pixel outputs) and each test passes the shared context to the
// material's Append calls. Results are judged by walking backwards from a returned output:
// OwnerName tells which fragment made it, LinkedInto tells what feeds that fragment, and NodeCount
// shows whether a call added anything.
class NiStandardMaterialValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The library has to exist before the material, which takes it in its constructor, so a
        // failed creation stops here.
        m_spLibrary = NiStandardFragmentLibrary::Create();
        ASSERT_TRUE(m_spLibrary);
        m_spMaterial = new NiStandardMaterial(m_spLibrary, false);
        // The graph is constructed with this cache. Most tests only inspect the graph;
        // ScaledFloatProgramCompiles is the one that generates a program from it.
        m_spCache = NiMakeCompilingProgramCache(NiGPUProgram::PROGRAM_PIXEL, "ps_2_0", {"ps_2_0", "ps_1_4", "ps_1_1"});
        m_kContext.m_spGraph = new NiMaterialNodeGraph(m_spCache);
        m_kContext.m_spInputs = new NiMaterialResourceProducerNode("VertexOut", "Vertex");
        m_kContext.m_spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
        m_kContext.m_spStatics = new NiMaterialResourceProducerNode("Statics", "Static");
        m_kContext.m_spOutputs = new NiMaterialResourceConsumerNode("PixelOut", "Pixel");
        // The context keeps the four nodes for direct access, and the graph needs them too,
        // because the lookups by resource and by link target go through the graph.
        m_kContext.m_spGraph->AddNode(m_kContext.m_spInputs);
        m_kContext.m_spGraph->AddNode(m_kContext.m_spUniforms);
        m_kContext.m_spGraph->AddNode(m_kContext.m_spStatics);
        m_kContext.m_spGraph->AddNode(m_kContext.m_spOutputs);
    }

    // A program input of the type (distinct variable names).
    NiMaterialResource* Value(const char* pcType)
    {
        // "Value" plus at most ten digits and the terminator needs 16 characters, so 32 is ample
        // for the whole range of the counter.
        char acName[32];
        std::snprintf(acName, sizeof(acName), "Value%u", m_uiValues++);
        // Type aside, the variable name is all that differs between two values: the first is
        // Value0, the next Value1, each with the same semantic.
        return m_kContext.m_spInputs->AddOutputResource(pcType, "TexCoord", "", acName);
    }

    // Compared before and after a call to prove that no fragment was added. Value does not disturb
    // the count, since it adds an output to the existing input node and not a new node.
    std::uint32_t NodeCount() const { return m_kContext.m_spGraph->GetNodeCount(); }

    // Name of the fragment that owns the output, or "" when it is not a fragment output of the graph.
    std::string OwnerName(const NiMaterialResource* pkOutput) const
    {
        // The name's string is checked as well as the node, because building a std::string from a
        // null pointer is undefined.
        NiMaterialNode* pkNode = m_kContext.m_spGraph->FindNodeWithResource(pkOutput);
        return pkNode && pkNode->GetName().GetString() ? pkNode->GetName().GetString() : "";
    }

    // The value linked into the named input of the node that owns the output.
    NiMaterialResource* LinkedInto(const NiMaterialResource* pkOutput, const char* pcInput) const
    {
        // Goes from output to owning node, to the node's named input, to the link ending there, to
        // the link's source. Null therefore covers three cases: the output has no owner in the
        // graph, the node has no input of that name, or the input is not linked.
        NiMaterialNode* pkNode = m_kContext.m_spGraph->FindNodeWithResource(pkOutput);
        NiMaterialResource* pkInput = pkNode ? pkNode->FindInput(pcInput) : nullptr;
        NiMaterialLink* pkLink = pkInput ? m_kContext.m_spGraph->FindLinkTo(pkInput) : nullptr;
        return pkLink ? pkLink->GetSourceResource() : nullptr;
    }

    NiRefPtr<NiMaterialFragmentLibrary> m_spLibrary;
    NiRefPtr<NiStandardMaterial> m_spMaterial;
    // Kept by the fixture as well as given to the graph, so that a failing test can print the
    // cache's last text.
    NiRefPtr<NiFakeGPUProgramCache> m_spCache;
    NiFragmentMaterial::ProgramContext m_kContext;
    // Not reset by SetUp, so names keep counting up if a test calls SetUp again; googletest builds
    // a new fixture object per test, which starts it at 0.
    std::uint32_t m_uiValues = 0;
};

// Runs six operations for each operand type in one growing graph. Nodes from earlier rows stay in
// place, which does no harm because each check starts from the output that the latest call
// returned.
TEST_F(NiStandardMaterialValuesTest, TypedOperationsPickTheirFragments)
{
    struct Case
    {
        const char* pcType;
        // Null means the type has no normalize fragment and the call must fail.
        const char* pcNormalize;
        const char* pcAdd;
        const char* pcMultiply;
        const char* pcLerp;
        const char* pcSaturate;
        // A scalar has no scale fragment of its own, so the float row expects the plain multiply
        // here.
        const char* pcScale;
    };
    const Case akCases[] = {
        {"float4", "NormalizeFloat4", "AddFloat4", "MultiplyFloat4", "LerpFloat4", "SaturateFloat4", "ScaleFloat4"},
        {"float3", "NormalizeFloat3", "AddFloat3", "MultiplyFloat3", "LerpFloat3", "SaturateFloat3", "ScaleFloat3"},
        {"float2", "NormalizeFloat2", "AddFloat2", "MultiplyFloat2", "LerpFloat2", "SaturateFloat2", "ScaleFloat2"},
        {"float", nullptr, "AddFloat", "MultiplyFloat", "LerpFloat", "SaturateFloat", "MultiplyFloat"},
    };
    for (const Case& kCase : akCases)
    {
        NiMaterialResource* pkA = Value(kCase.pcType);
        NiMaterialResource* pkB = Value(kCase.pcType);
        NiMaterialResource* pkScalar = Value("float");
        NiMaterialResource* pkResult = nullptr;

        // AppendNormalize replaces its argument with the result. Working on a copy keeps pkA as
        // the original operand for the link check and for the operations below.
        NiMaterialResource* pkNormalized = pkA;
        const std::uint32_t uiBefore = NodeCount();
        EXPECT_EQ(m_spMaterial->AppendNormalize(m_kContext, pkNormalized), kCase.pcNormalize != nullptr);
        if (kCase.pcNormalize)
        {
            EXPECT_EQ(OwnerName(pkNormalized), kCase.pcNormalize);
            // pkNormalized now points at the fragment's output, so its input must lead back to the
            // value passed in.
            EXPECT_EQ(LinkedInto(pkNormalized, "VectorIn"), pkA);
        }
        else
        {
            // A refused normalize must leave the argument as it was and add no node.
            EXPECT_EQ(pkNormalized, pkA);
            EXPECT_EQ(NodeCount(), uiBefore);
        }

        // ASSERT rather than EXPECT, because the checks that follow look into pkResult. The
        // streamed type names the row that failed.
        ASSERT_TRUE(m_spMaterial->AppendAdd(m_kContext, pkA, pkB, pkResult)) << kCase.pcType;
        EXPECT_EQ(OwnerName(pkResult), kCase.pcAdd);
        // Checks the operand order as well as the presence of links: first operand to V1, second
        // to V2.
        EXPECT_EQ(LinkedInto(pkResult, "V1"), pkA);
        EXPECT_EQ(LinkedInto(pkResult, "V2"), pkB);

        ASSERT_TRUE(m_spMaterial->AppendMultiply(m_kContext, pkA, pkB, pkResult));
        EXPECT_EQ(OwnerName(pkResult), kCase.pcMultiply);

        // The amount is a float whatever the type of the two end values.
        ASSERT_TRUE(m_spMaterial->AppendLerp(m_kContext, pkA, pkB, pkScalar, pkResult));
        EXPECT_EQ(OwnerName(pkResult), kCase.pcLerp);
        EXPECT_EQ(LinkedInto(pkResult, "LerpAmount"), pkScalar);

        ASSERT_TRUE(m_spMaterial->AppendSaturate(m_kContext, pkA, pkResult));
        EXPECT_EQ(OwnerName(pkResult), kCase.pcSaturate);

        ASSERT_TRUE(m_spMaterial->AppendScale(m_kContext, pkA, pkScalar, pkResult));
        EXPECT_EQ(OwnerName(pkResult), kCase.pcScale);
        EXPECT_EQ(LinkedInto(pkResult, "V1"), pkA);
        // The scale reaches the fragment's own second input: "Scale", or "V2" of "MultiplyFloat".
        EXPECT_EQ(LinkedInto(pkResult, std::string(kCase.pcType) == "float" ? "V2" : "Scale"), pkScalar);
    }
}

// Covers two outcomes that both leave the graph alone: calls that succeed by handing back an
// operand, and calls that fail. The node count taken at the start must hold after each group.
TEST_F(NiStandardMaterialValuesTest, MismatchedAndMissingOperands)
{
    NiMaterialResource* pkF3 = Value("float3");
    NiMaterialResource* pkF4 = Value("float4");
    NiMaterialResource* pkF = Value("float");
    NiMaterialResource* pkResult = nullptr;
    const std::uint32_t uiNodes = NodeCount();

    // Adding a float3 and a float4 yields the float3 unchanged; adding nothing yields the value.
    ASSERT_TRUE(m_spMaterial->AppendAdd(m_kContext, pkF3, pkF4, pkResult));
    EXPECT_EQ(pkResult, pkF3);
    ASSERT_TRUE(m_spMaterial->AppendAdd(m_kContext, pkF4, nullptr, pkResult));
    EXPECT_EQ(pkResult, pkF4);
    ASSERT_TRUE(m_spMaterial->AppendMultiply(m_kContext, nullptr, pkF3, pkResult));
    EXPECT_EQ(pkResult, pkF3);
    // The result is preset to a known value so that a failing call which wrote to it, even a null,
    // would show up.
    pkResult = pkF;
    EXPECT_FALSE(m_spMaterial->AppendMultiply(m_kContext, nullptr, nullptr, pkResult));
    EXPECT_FALSE(m_spMaterial->AppendAdd(m_kContext, nullptr, nullptr, pkResult));
    EXPECT_EQ(pkResult, pkF); // untouched on failure
    // Scaling with no scale yields the vector itself.
    ASSERT_TRUE(m_spMaterial->AppendScale(m_kContext, pkF3, nullptr, pkResult));
    EXPECT_EQ(pkResult, pkF3);
    EXPECT_EQ(NodeCount(), uiNodes);

    // Reset once for the whole group: if one of the failing calls below that take pkResult wrote a
    // value that stayed, the null check at the end would catch it.
    pkResult = nullptr;
    // Lerp is stricter than add: float3 with float4 passes the float3 through there but fails
    // here, and a missing end value is an error, not a pass-through.
    EXPECT_FALSE(m_spMaterial->AppendLerp(m_kContext, pkF3, pkF4, pkF, pkResult));
    EXPECT_FALSE(m_spMaterial->AppendLerp(m_kContext, nullptr, pkF3, pkF, pkResult));
    EXPECT_FALSE(m_spMaterial->AppendScale(m_kContext, nullptr, pkF, pkResult));
    EXPECT_FALSE(m_spMaterial->AppendScale(m_kContext, pkF3, pkF4, pkResult)); // the scale must be a float
    // The scale is a valid float here, so the failure comes from the matrix operand alone.
    EXPECT_FALSE(m_spMaterial->AppendScale(m_kContext, Value("float4x4"), pkF, pkResult));
    EXPECT_FALSE(m_spMaterial->AppendSaturate(m_kContext, nullptr, pkResult));
    EXPECT_FALSE(m_spMaterial->AppendSaturate(m_kContext, Value("int"), pkResult));
    NiMaterialResource* pkNone = nullptr;
    EXPECT_FALSE(m_spMaterial->AppendNormalize(m_kContext, pkNone));
    NiMaterialResource* pkColor = nullptr;
    NiMaterialResource* pkOpacity = nullptr;
    // Both splits need a float4; a float3 has no fourth component to give as opacity or alpha.
    EXPECT_FALSE(m_spMaterial->AppendSplitColorAndOpacity(m_kContext, pkF3, pkColor, pkOpacity));
    NiMaterialResource* apkRGBA[4] = {};
    EXPECT_FALSE(m_spMaterial->AppendSplitRGBA(m_kContext, pkF3, apkRGBA[0], apkRGBA[1], apkRGBA[2], apkRGBA[3]));
    // The operands of this operation have to be float3, as the passing call in
    // SplitsAndScalarSaturatedAdd shows.
    EXPECT_FALSE(m_spMaterial->AppendMultiplyScalarSatAdd(m_kContext, pkF4, pkF, pkF, pkResult));
    // Unlike add and multiply, multiply-add does not treat a null operand as something to leave
    // out.
    EXPECT_FALSE(m_spMaterial->AppendMultiplyAdd(m_kContext, pkF3, pkF3, nullptr, pkResult));
    EXPECT_EQ(pkResult, nullptr);
    // Still equal although Value was called twice in between, since those calls only added outputs
    // to the input node.
    EXPECT_EQ(NodeCount(), uiNodes);
}

// Covers operations with several outputs from one fragment, and one that accepts a missing
// operand.
TEST_F(NiStandardMaterialValuesTest, SplitsAndScalarSaturatedAdd)
{
    NiMaterialResource* pkF4 = Value("float4");
    NiMaterialResource* pkColor = nullptr;
    NiMaterialResource* pkOpacity = nullptr;
    ASSERT_TRUE(m_spMaterial->AppendSplitColorAndOpacity(m_kContext, pkF4, pkColor, pkOpacity));
    EXPECT_EQ(OwnerName(pkColor), "SplitColorAndOpacity");
    EXPECT_STREQ(pkColor->GetType().GetString(), "float3");
    EXPECT_STREQ(pkOpacity->GetType().GetString(), "float");
    // Either output would do for this check, as LinkedInto only uses it to find the owning node.
    EXPECT_EQ(LinkedInto(pkColor, "ColorAndOpacity"), pkF4);

    NiMaterialResource* apkRGBA[4] = {};
    ASSERT_TRUE(m_spMaterial->AppendSplitRGBA(m_kContext, pkF4, apkRGBA[0], apkRGBA[1], apkRGBA[2], apkRGBA[3]));
    // In the order of the output arguments, so a swapped pair of channels fails on the variable
    // name even though all four come from the same kind of fragment.
    const char* apcNames[4] = {"Red", "Green", "Blue", "Alpha"};
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_NE(apkRGBA[i], nullptr);
        EXPECT_STREQ(apkRGBA[i]->GetVariable().GetString(), apcNames[i]);
        EXPECT_EQ(OwnerName(apkRGBA[i]), "SplitRGBA");
    }

    // One float3 operand is enough; a missing one keeps its default.
    NiMaterialResource* pkF3 = Value("float3");
    NiMaterialResource* pkScalar = Value("float");
    NiMaterialResource* pkResult = nullptr;
    ASSERT_TRUE(m_spMaterial->AppendMultiplyScalarSatAdd(m_kContext, pkF3, nullptr, pkScalar, pkResult));
    EXPECT_EQ(OwnerName(pkResult), "MultiplyScalarSatAddFloat3");
    EXPECT_EQ(LinkedInto(pkResult, "V1"), pkF3);
    // The null operand gets no link and no substitute value.
    EXPECT_EQ(LinkedInto(pkResult, "V2"), nullptr);
    EXPECT_EQ(LinkedInto(pkResult, "Scalar"), pkScalar);
}

// Tests conversion on its own first, then multiply-add, which relies on the same widening for its
// third operand.
TEST_F(NiStandardMaterialValuesTest, ConnectWithConversionAndMultiplyAdd)
{
    NiMaterialResource* pkF = Value("float");
    NiMaterialResource* pkF2 = Value("float2");
    NiMaterialResource* pkF3 = Value("float3");
    NiMaterialResource* pkF4 = Value("float4");
    struct Case
    {
        NiMaterialResource* pkSource;
        const char* pcDestinationType;
        bool bResult;
        const char* pcFragment; // the converting fragment, or null for a direct link (or none)
    };
    // Between a float and a wider type a fragment is inserted. A float4 feeds a float3 directly,
    // with no extra node, while a float2 cannot fill a float3 and is refused.
    const Case akCases[] = {
        {pkF, "float3", true, "FloatToFloat3"}, {pkF, "float4", true, "FloatToFloat4"},
        {pkF4, "float", true, "Float4ToFloat"}, {pkF3, "float", true, "Float3ToFloat"},
        {pkF4, "float3", true, nullptr},        {pkF3, "float3", true, nullptr},
        {pkF2, "float3", false, nullptr},
    };
    for (const Case& kCase : akCases)
    {
        // Each row needs an input of its own. The last row expects no link on a float3 input,
        // which would not hold if it got one that an earlier row had already connected.
        NiMaterialResource* pkDestination =
            m_kContext.m_spOutputs->AddInputResource(kCase.pcDestinationType, "Color", "", "Out");
        // Counted just before the call, so that fragments from earlier rows are not held against
        // this one.
        const std::uint32_t uiNodes = NodeCount();
        EXPECT_EQ(m_spMaterial->ConnectWithConversion(m_kContext, kCase.pkSource, pkDestination), kCase.bResult);
        NiMaterialLink* pkLink = m_kContext.m_spGraph->FindLinkTo(pkDestination);
        if (!kCase.bResult)
        {
            EXPECT_EQ(pkLink, nullptr);
            EXPECT_EQ(NodeCount(), uiNodes);
            // A refused connection has no link to examine, and the assertion below would end the
            // whole test.
            continue;
        }
        ASSERT_NE(pkLink, nullptr);
        if (kCase.pcFragment)
        {
            EXPECT_EQ(OwnerName(pkLink->GetSourceResource()), kCase.pcFragment);
            // The chain is source, converting fragment, destination: the link found above ends at
            // the destination, and this one starts at the original value.
            EXPECT_EQ(LinkedInto(pkLink->GetSourceResource(), "Input"), kCase.pkSource);
        }
        else
        {
            EXPECT_EQ(pkLink->GetSourceResource(), kCase.pkSource);
            EXPECT_EQ(NodeCount(), uiNodes);
        }
    }
    EXPECT_FALSE(m_spMaterial->ConnectWithConversion(m_kContext, nullptr, pkF3));
    EXPECT_FALSE(m_spMaterial->ConnectWithConversion(m_kContext, pkF3, nullptr));

    // Multiply-add widens a float third operand.
    NiMaterialResource* pkResult = nullptr;
    // The float3 first operand goes with the Float3 fragment. The float4 is linked to V2 as it is,
    // like the direct float4 to float3 row above, and only the float needs a converter.
    ASSERT_TRUE(m_spMaterial->AppendMultiplyAdd(m_kContext, pkF3, pkF4, pkF, pkResult));
    EXPECT_EQ(OwnerName(pkResult), "MultiplyAddFloat3");
    EXPECT_EQ(LinkedInto(pkResult, "V1"), pkF3);
    EXPECT_EQ(LinkedInto(pkResult, "V2"), pkF4);
    NiMaterialResource* pkWidened = LinkedInto(pkResult, "V3");
    EXPECT_EQ(OwnerName(pkWidened), "FloatToFloat3");
}

// Links the pieces into one chain: input float and static 2.0 into MultiplyFloat, then
// FloatToFloat4, then the pixel output. The other tests check wiring only; this one also needs the
// generated text to compile.
TEST_F(NiStandardMaterialValuesTest, ScaledFloatProgramCompiles)
{
    // A float scaled by a float, through the whole program assembly and the HLSL front end.
    NiMaterialResource* pkVector = Value("float");
    // A static output carries its value as literal text, here the factor 2.0.
    NiMaterialResource* pkScale = m_kContext.m_spStatics->AddStaticOutput("float", "(2.0)");
    NiMaterialResource* pkScaled = nullptr;
    ASSERT_TRUE(m_spMaterial->AppendScale(m_kContext, pkVector, pkScale, pkScaled));
    NiMaterialResource* pkColor = nullptr;
    ASSERT_TRUE(m_spMaterial->ConnectWithConversion(
        m_kContext, pkScaled, m_kContext.m_spOutputs->AddInputResource("float4", "Color", "", "Color")));
    (void)pkColor;
    NiTObjectSet<NiMaterialResource> kUniforms;
    NiRefPtr<NiGPUProgram> spProgram = m_kContext.m_spGraph->GenerateProgram("ScaledFloat", 1, kUniforms);
    EXPECT_TRUE(spProgram) << m_spCache->GetLastText();
}

// The lighting steps use the same graph context: material colours, the light chain and the shading fragment.
TEST_F(NiStandardMaterialValuesTest, MaterialColorsBySourceAndLightingMode)
{
    struct Case
    {
        // Source 0 takes all colours from uniforms, 1 replaces the emissive colour with the vertex
        // colours, and 2 replaces diffuse and ambient.
        std::uint32_t uiSource;
        // Mode 0 yields the emissive colour only, so source 2 has nothing to replace there and
        // gives the same result as source 0. Mode 1 adds diffuse and ambient.
        std::uint32_t uiMode;
        const char* pcEmissive; // semantic of the uniform, or "VertexColors"
        const char* pcDiffuse;  // null: none
        const char* pcAmbient;
    };
    const Case akCases[] = {
        {0, 0, "MaterialEmissive", nullptr, nullptr}, {0, 1, "MaterialEmissive", "MaterialDiffuse", "MaterialAmbient"},
        {1, 0, "VertexColors", nullptr, nullptr},     {1, 1, "VertexColors", "MaterialDiffuse", "MaterialAmbient"},
        {2, 0, "MaterialEmissive", nullptr, nullptr}, {2, 1, "MaterialEmissive", "VertexColors", "VertexColors"},
    };
    // The name of a colour value: a uniform's semantic, the vertex-colour input's variable, or the value the
    // colour split read.
    auto Source = [this](NiMaterialResource* pkValue) -> std::string
    {
        // An absent colour gives "", which is also what the checks below use for a null table
        // entry.
        if (!pkValue)
            return "";
        // A split colour is owned by the split fragment, so its origin is one step further back.
        // For source 0, mode 1, the diffuse output leads through ColorAndOpacity to the uniform
        // and yields "MaterialDiffuse".
        if (OwnerName(pkValue) == "SplitColorAndOpacity")
            pkValue = LinkedInto(pkValue, "ColorAndOpacity");
        // A split with nothing linked into it gives "?", to keep it apart from a colour that is
        // absent.
        if (!pkValue)
            return "?";
        if (pkValue->GetSource() == NiMaterialResource::SOURCE_PREDEFINED)
            return pkValue->GetSemantic().GetString();
        return pkValue->GetVariable().GetString();
    };
    for (const Case& kCase : akCases)
    {
        // Rebuilds the library, material, cache and graph for every row, so that no node or
        // resource of one case is found by the next. Resource pointers from an earlier row must
        // not be used after this.
        SetUp();
        // Filled in the order emissive, diffuse, ambient, specular, power, opacity, as the checks
        // below read them.
        NiMaterialResource* apkOut[6] = {};
        ASSERT_TRUE(m_spMaterial->AppendMaterialColors(m_kContext, kCase.uiMode == 1, kCase.uiSource, kCase.uiMode,
                                                       apkOut[0], apkOut[1], apkOut[2], apkOut[3], apkOut[4],
                                                       apkOut[5]));
        // The two numbers streamed on failure run together: "21" is source 2, mode 1.
        EXPECT_EQ(Source(apkOut[0]), kCase.pcEmissive) << kCase.uiSource << kCase.uiMode;
        EXPECT_EQ(Source(apkOut[1]), kCase.pcDiffuse ? kCase.pcDiffuse : "") << kCase.uiSource << kCase.uiMode;
        EXPECT_EQ(Source(apkOut[2]), kCase.pcAmbient ? kCase.pcAmbient : "") << kCase.uiSource << kCase.uiMode;
        // The diffuse colour, or else the emissive one, was split: colour part and opacity.
        NiMaterialResource* pkSplit = kCase.pcDiffuse ? apkOut[1] : apkOut[0];
        EXPECT_EQ(OwnerName(pkSplit), "SplitColorAndOpacity");
        ASSERT_NE(apkOut[5], nullptr);
        EXPECT_STREQ(apkOut[5]->GetVariable().GetString(), "Opacity");
        // Specular colour and power only with specular (here: lighting mode 1).
        EXPECT_EQ(Source(apkOut[3]), kCase.uiMode == 1 ? "MaterialSpecular" : "");
        EXPECT_EQ(Source(apkOut[4]), kCase.uiMode == 1 ? "MaterialPower" : "");
    }
}

// Each light is one fragment that reads the accumulators of the light before it. The test checks
// the order of this chain, the inputs each kind of light gets, and the values handed back at its
// end.
TEST_F(NiStandardMaterialValuesTest, LightChainOrderKindsAndShadows)
{
    NiMaterialResource* pkPosition = Value("float4");
    NiMaterialResource* pkNormal = Value("float3");
    NiMaterialResource* pkView = Value("float3");
    NiMaterialResource* pkPower = Value("float4");
    NiMaterialResource* pkAmbient = Value("float3");
    NiMaterialResource* pkDiffuse = nullptr;
    NiMaterialResource* pkSpecular = nullptr;

    // No lights: nothing changes, even without vectors.
    NiMaterialResource* pkUntouched = pkAmbient;
    ASSERT_TRUE(m_spMaterial->AppendLights(m_kContext, true, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr,
                                           pkUntouched, pkDiffuse, pkSpecular));
    EXPECT_EQ(pkUntouched, pkAmbient);
    EXPECT_EQ(pkDiffuse, nullptr);

    // Two point lights, one directional, one spot: points first, then directional, then spot.
    ASSERT_TRUE(m_spMaterial->AppendLights(m_kContext, true, 2, 1, 1, 0, pkPosition, pkNormal, pkView, pkPower,
                                           pkAmbient, pkDiffuse, pkSpecular));
    std::vector<NiMaterialNode*> kLights;
    // Picks the light fragments out of the graph in node order, which the checks below take to be
    // the order of the chain.
    for (std::uint32_t ui = 0; ui < NodeCount(); ++ui)
    {
        NiMaterialNode* pkNode = m_kContext.m_spGraph->GetNode(ui);
        if (pkNode->GetName() == "Light")
            kLights.push_back(pkNode);
    }
    // Must stop on a wrong count, since the tables and kLights[3] are indexed on the strength of
    // it.
    ASSERT_EQ(kLights.size(), 4u);
    // The light type reaches the fragment as a static value, compared as text: 1 for point, 0 for
    // directional, 2 for spot.
    const char* apcTypes[4] = {"(1)", "(1)", "(0)", "(2)"};
    const std::uint32_t auiKinds[4] = {
        NiShaderConstantLookup::OBJECT_POINT_LIGHT, NiShaderConstantLookup::OBJECT_POINT_LIGHT,
        NiShaderConstantLookup::OBJECT_DIRECTIONAL_LIGHT, NiShaderConstantLookup::OBJECT_SPOT_LIGHT};
    // Indices count within a kind, not along the chain: the two point lights are 0 and 1, then the
    // directional and the spot light each start at 0 again.
    const std::uint32_t auiIndices[4] = {0, 1, 0, 0};
    for (std::size_t ui = 0; ui < kLights.size(); ++ui)
    {
        // Serves as a handle on this light's node, as LinkedInto finds a node through one of its
        // outputs.
        NiMaterialResource* pkFirstOut = kLights[ui]->FindOutput("DiffuseAccumOut");
        NiMaterialResource* pkType = LinkedInto(pkFirstOut, "LightType");
        ASSERT_NE(pkType, nullptr);
        EXPECT_STREQ(pkType->GetDefaultValue().GetString(), apcTypes[ui]);
        NiMaterialResource* pkLightDiffuse = LinkedInto(pkFirstOut, "LightDiffuse");
        ASSERT_NE(pkLightDiffuse, nullptr);
        EXPECT_EQ(pkLightDiffuse->GetSource(), NiMaterialResource::SOURCE_OBJECT);
        EXPECT_EQ(pkLightDiffuse->GetObjectKind(), auiKinds[ui]);
        EXPECT_EQ(pkLightDiffuse->GetExtra(), auiIndices[ui]);
        EXPECT_EQ(LinkedInto(pkFirstOut, "WorldViewVector"), pkView);
        EXPECT_EQ(LinkedInto(pkFirstOut, "SpecularPower"), pkPower);
        // Attenuation for point and spot lights, direction for directional and spot lights.
        const bool bPoint = auiKinds[ui] != NiShaderConstantLookup::OBJECT_DIRECTIONAL_LIGHT;
        const bool bDirected = auiKinds[ui] != NiShaderConstantLookup::OBJECT_POINT_LIGHT;
        EXPECT_EQ(LinkedInto(pkFirstOut, "LightAttenuation") != nullptr, bPoint) << ui;
        EXPECT_EQ(LinkedInto(pkFirstOut, "LightDirection") != nullptr, bDirected) << ui;
        EXPECT_EQ(LinkedInto(pkFirstOut, "LightSpotAttenuation") != nullptr,
                  auiKinds[ui] == NiShaderConstantLookup::OBJECT_SPOT_LIGHT)
            << ui;
        // The first light has no predecessor; from the second on, diffuse and specular must come
        // from the light just before.
        if (ui > 0)
        {
            EXPECT_EQ(LinkedInto(pkFirstOut, "DiffuseAccum"), kLights[ui - 1]->FindOutput("DiffuseAccumOut"));
            EXPECT_EQ(LinkedInto(pkFirstOut, "SpecularAccum"), kLights[ui - 1]->FindOutput("SpecularAccumOut"));
        }
    }
    EXPECT_EQ(LinkedInto(kLights[0]->FindOutput("DiffuseAccumOut"), "AmbientAccum"), pkUntouched);
    // The caller gets the outputs of the last light, which hold the sum of the whole chain.
    EXPECT_EQ(pkDiffuse, kLights[3]->FindOutput("DiffuseAccumOut"));
    EXPECT_EQ(pkSpecular, kLights[3]->FindOutput("SpecularAccumOut"));
    EXPECT_EQ(pkAmbient, kLights[3]->FindOutput("AmbientAccumOut"));

    // A shadow flag asks the shadow hook, which has no shadow term: the chain fails.
    NiMaterialResource* pkA = nullptr;
    NiMaterialResource* pkD = nullptr;
    NiMaterialResource* pkS = nullptr;
    EXPECT_FALSE(m_spMaterial->AppendLights(m_kContext, false, 1, 1, 0, 0x2, pkPosition, pkNormal, pkView, pkPower, pkA,
                                            pkD, pkS));
}

// Passes only the diffuse light accumulator, to show what stands in for each missing input of the
// shading fragment.
TEST_F(NiStandardMaterialValuesTest, ShadingCoefficientsDefaultsAndSaturate)
{
    NiMaterialResource* pkDiffuseAccum = Value("float3");
    NiMaterialResource* pkDiffuse = nullptr;
    NiMaterialResource* pkSpecular = nullptr;
    // Must come before the append, which writes the setting into the graph as the static "(true)"
    // checked below.
    m_spMaterial->SetSaturateShading(true);
    ASSERT_TRUE(m_spMaterial->AppendShadingCoefficients(m_kContext, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                        pkDiffuseAccum, nullptr, pkDiffuse, pkSpecular));
    EXPECT_EQ(OwnerName(pkDiffuse), "ComputeShadingCoefficients");
    EXPECT_STREQ(pkSpecular->GetVariable().GetString(), "Specular");
    // Missing material colours become static values: white for diffuse, ambient and specular,
    // black for emissive, so that an absent emissive colour stands for no emitted light.
    EXPECT_STREQ(LinkedInto(pkDiffuse, "MatDiffuse")->GetDefaultValue().GetString(), "(1.0, 1.0, 1.0)");
    EXPECT_STREQ(LinkedInto(pkDiffuse, "MatAmbient")->GetDefaultValue().GetString(), "(1.0, 1.0, 1.0)");
    EXPECT_STREQ(LinkedInto(pkDiffuse, "MatSpecular")->GetDefaultValue().GetString(), "(1.0, 1.0, 1.0)");
    EXPECT_STREQ(LinkedInto(pkDiffuse, "MatEmissive")->GetDefaultValue().GetString(), "(0.0, 0.0, 0.0)");
    EXPECT_STREQ(LinkedInto(pkDiffuse, "Saturate")->GetDefaultValue().GetString(), "(true)");
    EXPECT_EQ(LinkedInto(pkDiffuse, "LightDiffuseAccum"), pkDiffuseAccum);
    // A missing light accumulator is treated differently from a missing material colour: its input
    // stays unlinked and no static is made for it.
    EXPECT_EQ(LinkedInto(pkDiffuse, "LightAmbientAccum"), nullptr);
}
