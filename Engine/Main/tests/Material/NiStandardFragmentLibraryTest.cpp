/*
 * These tests check the standard fragment library in three ways: its table and signatures as text,
 * each fragment as a compiled HLSL program, and a whole material built from a few of its
 * fragments. The fixture creates the library, and the tests then look up fragments by index or by
 * name. The compile tests wire fragments between a node that supplies uniforms and a node that
 * takes outputs, and ask the graph for a program. That request goes through a fake program cache,
 * which records it with its text and errors, so a failed compile can be read from the test output.
 * The last test also follows the uniforms on into the constant maps of the finished shader pass.
 */
#include "NiStandardFragmentLibrary.h"
#include "FragmentMaterialTestObjects.h"
#include "NiFakeShaderRegistry.h"
#include "NiMaterialNodeGraph.h"
#include "NiMaterialResourceConsumerNode.h"
#include "NiMaterialResourceProducerNode.h"
#include "ShaderGenerationTestObjects.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// Flattens a resource to one line, so that a signature can be compared as plain strings. The form
// is type, variable, [count], (semantic/label) and = default, where parts that say nothing are
// left out. An array of 30 bone matrices reads "float4x3 Bones[30] (SkinBoneMatrix/World)", and a
// bare input reads just "float2 V1".
std::string ResourceText(const NiMaterialResource* pkResource)
{
    // A string that does not exist becomes empty text, so one missing half of a semantic/label
    // pair can still be printed.
    auto Text = [](const NiInternedString& kText) { return std::string(kText.Exists() ? kText.GetString() : ""); };
    std::string kText = Text(pkResource->GetType()) + " " + Text(pkResource->GetVariable());
    if (pkResource->GetCount() != 1)
        kText += "[" + std::to_string(pkResource->GetCount()) + "]";
    // The slash is written as soon as one side exists, which shows the side that is missing:
    // "(Color/)" has no label and "(/Tangent)" has no semantic.
    if (pkResource->GetSemantic().Exists() || pkResource->GetLabel().Exists())
        kText += " (" + Text(pkResource->GetSemantic()) + "/" + Text(pkResource->GetLabel()) + ")";
    if (pkResource->GetDefaultValue().Exists())
        kText += " = " + Text(pkResource->GetDefaultValue());
    return kText;
}

} // namespace

// Gives every test its own library, since googletest constructs a new fixture object for each
// test.
class NiStandardFragmentLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override { m_spLibrary = NiStandardFragmentLibrary::Create(); }

    NiRefPtr<NiMaterialFragmentLibrary> m_spLibrary;
};

namespace
{
} // namespace

// Pins the size and order of the table and the properties that all its fragments share. Adding,
// removing or moving a fragment means updating the count and the index checks here.
TEST_F(NiStandardFragmentLibraryTest, SixtyUniqueFragmentsInTableOrder)
{
    // This has to be an ASSERT, because the lines after it dereference the pointer.
    ASSERT_NE(m_spLibrary, nullptr);
    EXPECT_EQ(m_spLibrary->GetVersion(), 1);
    ASSERT_EQ(m_spLibrary->GetFragmentCount(), 60u);
    // The array covers indices 0 to 2 only; the later part of the table is sampled by the two
    // single checks after the loop.
    const char* const apcFirstAndLast[] = {"TransformNormal", "TransformNBT", "TransformPosition"};
    for (std::uint32_t ui = 0; ui < 3; ++ui)
        EXPECT_STREQ(m_spLibrary->GetFragment(ui)->GetName().GetString(), apcFirstAndLast[ui]);
    // Index 25 samples the middle and 59 is the last of the 60 entries, so a fragment inserted
    // ahead of either one shifts it and fails here.
    EXPECT_STREQ(m_spLibrary->GetFragment(25)->GetName().GetString(), "Light");
    EXPECT_STREQ(m_spLibrary->GetFragment(59)->GetName().GetString(), "Float3ToFloat");

    // insert() reports false in its second member when the name is already present, which is how a
    // duplicate is caught and then printed.
    std::set<std::string> kNames;
    for (std::uint32_t ui = 0; ui < m_spLibrary->GetFragmentCount(); ++ui)
    {
        const NiMaterialFragmentNode* pkFragment = m_spLibrary->GetFragment(ui);
        EXPECT_TRUE(kNames.insert(pkFragment->GetName().GetString()).second) << pkFragment->GetName().GetString();
        // One block exactly is required before block 0 is read below; the other tests also read
        // only block 0.
        ASSERT_EQ(pkFragment->GetCodeBlockCount(), 1u);
        const NiMaterialCodeBlock* pkBlock = pkFragment->GetCodeBlock(0);
        EXPECT_STREQ(pkBlock->GetLanguages().GetString(), "hlsl/Cg");
        EXPECT_STREQ(pkBlock->GetPlatforms().GetString(), "DX9/Xenon/PS3");
        EXPECT_GT(pkFragment->GetDescription().Length(), 0u);
        // Inputs in the library are not yet tied to any source; that happens only once a fragment
        // is wired into a graph.
        for (std::uint32_t uiInput = 0; uiInput < pkFragment->GetInputCount(); ++uiInput)
            EXPECT_EQ(pkFragment->GetInput(uiInput)->GetSource(), NiMaterialResource::SOURCE_NONE);
    }
    // The name is one letter longer than the real "TransformNormal", so a lookup that accepted a
    // partial match would fail here.
    EXPECT_EQ(m_spLibrary->FindFragment("TransformNormals", false), nullptr);
}

// Compares chosen fragments with their full expected signatures. The cases cover arrays, defaults,
// missing semantics, missing labels and the different stage and target texts.
TEST_F(NiStandardFragmentLibraryTest, FragmentSignatures)
{
    const struct
    {
        const char* pcName;
        // Stage and target texts are compared literally, so the order around the slash counts:
        // "Vertex/Pixel" and "Pixel/Vertex" are different values here.
        const char* pcStage;
        const char* pcTargets;
        // Both lists use the format of ResourceText and follow the order in which the fragment
        // declares its resources.
        std::vector<std::string> kInputs;
        std::vector<std::string> kOutputs;
    } akCases[] = {
        {"TransformSkinnedPosition",
         "Vertex/Pixel",
         "vs_1_1/ps_1_1",
         {"float3 Position (Position/Local)", "int4 BlendIndices (BlendIndices/)",
          "float4 BlendWeights (BlendWeight/Local)", "float4x3 Bones[30] (SkinBoneMatrix/World)",
          "float4x4 SkinToWorldTransform (WorldMatrix/)"},
         {"float4 WorldPos (Position/World)", "float4x4 SkinBoneTransform (WorldMatrix/)"}},
        {"TransformSkinnedPositionNoIndices",
         "Vertex/Pixel",
         "vs_1_1/ps_1_1",
         {"float3 Position (Position/Local)", "float4 BlendWeights (BlendWeight/Local)",
          "float4x3 Bones[4] (SkinBoneMatrix/World)", "float4x4 SkinToWorldTransform (WorldMatrix/)"},
         {"float4 WorldPos (Position/World)", "float4x4 SkinBoneTransform (WorldMatrix/)"}},
        {"9thOrderSphericalHarmonicLighting",
         "Vertex/Pixel",
         "vs_1_1/ps_1_1",
         {"float3 WorldNormal (Normal/World)", "float3 SHCoefficients[9] (SHCoefficients/)"},
         {"float4 DiffuseColorOut (Color/)"}},
        {"WorldToTangent",
         "Vertex/Pixel",
         "vs_1_1/ps_1_1",
         {"float3 VectorIn (/World)", "float3 WorldNormalIn (Normal/World)", "float3 WorldBinormalIn (Binormal/World)",
          "float3 WorldTangentIn (Tangent/World)"},
         {"float3 VectorOut (/Tangent)"}},
        {"CalculateFog",
         "Vertex/Pixel",
         "vs_1_1/ps_2_0",
         {"int FogType (FogType/)", "float FogDensity (FogDensity/) = (1.0)",
          "float4 ViewPosition (Position/View) = (0.0, 0.0, 0.0, 1.0)", "bool FogRange (FogRange/) = (false)",
          "float2 FogStartEnd (FogStartEnd/) = (0.0, 1.0)"},
         {"float FogOut (Fog/)"}},
        {"TextureRGBASample",
         "Pixel",
         "ps_1_1",
         {"float2 TexCoord (TexCoord/)", "sampler Sampler (Texture/)", "bool Saturate = (true)"},
         {"float4 ColorOut (Color/)"}},
        {"WorldReflect",
         "Vertex/Pixel",
         "ps_1_1/vs_1_1",
         {"float3 WorldNrm (Normal/World)", "float3 WorldViewVector (ViewVector/World)"},
         {"float3 WorldReflect"}},
        {"SplitRGBA",
         "Pixel/Vertex",
         "vs_1_1/ps_1_1",
         {"float4 ColorAndOpacity (Color/) = (1.0, 1.0, 1.0, 1.0)"},
         {"float Red", "float Green", "float Blue", "float Alpha (Opacity/)"}},
        {"MultiplyScalarSatAddFloat3",
         "Pixel",
         "ps_1_4",
         {"float3 V1 (Color/) = (1.0, 1.0, 1.0)", "float3 V2 (Color/) = (1.0, 1.0, 1.0)",
          "float Scalar (Scalar/) = (0.0)"},
         {"float3 Output (Color/)"}},
        {"LerpFloat2",
         "Pixel/Vertex",
         "vs_1_1/ps_1_4",
         {"float2 V1", "float2 V2", "float LerpAmount = (0.5)"},
         {"float2 Output"}},
    };
    for (const auto& kCase : akCases)
    {
        const NiMaterialFragmentNode* pkFragment = m_spLibrary->FindFragment(kCase.pcName, false);
        ASSERT_NE(pkFragment, nullptr) << kCase.pcName;
        EXPECT_STREQ(pkFragment->GetType().GetString(), kCase.pcStage) << kCase.pcName;
        EXPECT_STREQ(pkFragment->GetCodeBlock(0)->GetTargets().GetString(), kCase.pcTargets) << kCase.pcName;
        // The whole list is gathered first and compared in one step, so a missing, extra or
        // reordered resource shows up with both lists printed in full.
        std::vector<std::string> kInputs;
        for (std::uint32_t ui = 0; ui < pkFragment->GetInputCount(); ++ui)
            kInputs.push_back(ResourceText(pkFragment->GetInput(ui)));
        std::vector<std::string> kOutputs;
        for (std::uint32_t ui = 0; ui < pkFragment->GetOutputCount(); ++ui)
            kOutputs.push_back(ResourceText(pkFragment->GetOutput(ui)));
        EXPECT_EQ(kInputs, kCase.kInputs) << kCase.pcName;
        EXPECT_EQ(kOutputs, kCase.kOutputs) << kCase.pcName;
    }

    // This fragment is too long to list in full, so its counts are fixed and a few entries are
    // sampled, among them the last input, index 16 of 17, and the last output, index 2 of 3.
    NiRefPtr<NiMaterialNode> spLight = m_spLibrary->FindFragment("Light", true);
    ASSERT_NE(spLight, nullptr);
    ASSERT_EQ(spLight->GetInputCount(), 17u);
    ASSERT_EQ(spLight->GetOutputCount(), 3u);
    EXPECT_EQ(ResourceText(spLight->GetInput(2)), "int LightType (LightType/) = (0)");
    EXPECT_EQ(ResourceText(spLight->GetInput(11)),
              "float3 LightSpotAttenuation (LightSpotAttenuation/) = (-1.0, -1.0, 0.0)");
    EXPECT_EQ(ResourceText(spLight->GetInput(16)), "float3 SpecularAccum (Color/Specular) = (0.0, 0.0, 0.0)");
    EXPECT_EQ(ResourceText(spLight->GetOutput(2)), "float3 SpecularAccumOut (Color/Specular)");

    const NiMaterialFragmentNode* pkProject = m_spLibrary->FindFragment("ProjectPositionWorldToViewToProj", false);
    // The code text is compared character for character, including the leading line break, the
    // indentation and the blanks before the closing brackets, so even a change of whitespace
    // fails.
    EXPECT_STREQ(
        pkProject->GetCodeBlock(0)->GetCode().GetText(),
        "\n    ViewPos = mul(WorldPosition, ViewTransform );\n    ProjPos = mul(ViewPos, ProjTransform );\n    ");
}

// Every fragment, called once from a program whose uniforms feed its inputs without defaults and whose output
// structure takes its vector outputs, compiles with the HLSL front end: vertex-capable fragments as vs_3_0,
// pixel-only ones as ps_3_0.
TEST_F(NiStandardFragmentLibraryTest, EveryFragmentCompiles)
{
    // The profile is higher than the targets the fragments name, and the lists also hold those
    // lower targets, such as the "ps_1_4" of MultiplyScalarSatAddFloat3. Both caches serve the
    // whole loop, so their request lists grow with each fragment.
    NiRefPtr<NiFakeGPUProgramCache> spVertexCache =
        NiMakeCompilingProgramCache(NiGPUProgram::PROGRAM_VERTEX, "vs_3_0", {"vs_3_0", "vs_2_0", "vs_1_1"});
    NiRefPtr<NiFakeGPUProgramCache> spPixelCache =
        NiMakeCompilingProgramCache(NiGPUProgram::PROGRAM_PIXEL, "ps_3_0", {"ps_3_0", "ps_2_0", "ps_1_4", "ps_1_1"});

    for (std::uint32_t uiFragment = 0; uiFragment < m_spLibrary->GetFragmentCount(); ++uiFragment)
    {
        const NiMaterialFragmentNode* pkSource = m_spLibrary->GetFragment(uiFragment);
        const std::string kName = pkSource->GetName().GetString();
        // One "vs_" anywhere in the targets is enough. "ps_1_1/vs_1_1" is therefore compiled as a
        // vertex program only, while "ps_1_4" goes to the pixel cache.
        const bool bVertex =
            std::string(pkSource->GetCodeBlock(0)->GetTargets().GetString()).find("vs_") != std::string::npos;
        NiFakeGPUProgramCache* pkCache = bVertex ? spVertexCache : spPixelCache;

        // The graph and its end nodes are built anew for each fragment, so no uniform or
        // connection is carried over from the one before.
        NiRefPtr<NiMaterialNodeGraph> spGraph = new NiMaterialNodeGraph(pkCache);
        NiRefPtr<NiMaterialResourceProducerNode> spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
        NiRefPtr<NiMaterialResourceConsumerNode> spOutputs =
            new NiMaterialResourceConsumerNode(bVertex ? "VertexOut" : "PixelOut", bVertex ? "Vertex" : "Pixel");
        // This node is renamed and wired below, while pkSource is only read.
        NiRefPtr<NiMaterialNode> spFragment = m_spLibrary->FindFragment(pkSource->GetName(), true);
        // A name that starts with a digit is no HLSL identifier, so this fragment's function cannot be declared
        // under its own name; its body is checked under a valid one.
        if (kName == "9thOrderSphericalHarmonicLighting")
            spFragment->SetName("SphericalHarmonicLighting9thOrder");
        spGraph->AddNode(spUniforms);
        spGraph->AddNode(spFragment);
        spGraph->AddNode(spOutputs);

        for (std::uint32_t ui = 0; ui < spFragment->GetInputCount(); ++ui)
        {
            NiMaterialResource* pkInput = spFragment->GetInput(ui);
            // An unconnected input has to compile with its default. For TextureRGBASample,
            // TexCoord and Sampler get uniforms, while Saturate is left at "(true)".
            if (pkInput->GetDefaultValue().Exists())
                continue;
            const std::string kUniform = "g_" + std::string(pkInput->GetVariable().GetString());
            // The count is passed on so that an array input meets an array of the same size, as
            // with Bones[30]. The uniform's name serves as its semantic too.
            NiMaterialResource* pkUniform =
                spUniforms->AddOutputResource(pkInput->GetType(), kUniform.c_str(), nullptr, kUniform.c_str(),
                                              pkInput->GetCount(), NiMaterialResource::SOURCE_PREDEFINED);
            ASSERT_TRUE(spGraph->Connect(pkUniform, pkInput)) << kName;
        }
        // Counts the outputs that really reach the output structure, since matrix outputs are
        // skipped.
        std::uint32_t uiOutputs = 0;
        for (std::uint32_t ui = 0; ui < spFragment->GetOutputCount(); ++ui)
        {
            NiMaterialResource* pkOutput = spFragment->GetOutput(ui);
            // The letter x occurs in matrix types such as "float4x4" but not in "float4" or
            // "float". For TransformSkinnedPosition, WorldPos is connected and SkinBoneTransform
            // is passed over.
            if (std::string(pkOutput->GetType().GetString()).find('x') != std::string::npos)
                continue; // matrices stay temporaries
            // The number is the index of the output in the fragment, so names stay unique even
            // when a matrix in between leaves a gap.
            const std::string kMember = "Out" + std::to_string(ui);
            // The semantic depends on the stage, because a pixel program cannot write texture
            // coordinates and returns its results as colors.
            NiMaterialResource* pkMember = spOutputs->AddInputResource(
                pkOutput->GetType(), bVertex ? "TexCoord" : "Color", nullptr, kMember.c_str());
            ASSERT_TRUE(spGraph->Connect(pkOutput, pkMember)) << kName;
            ++uiOutputs;
        }
        if (bVertex)
        {
            // A vertex program must write a full four-component position or the HLSL compiler
            // rejects it. Many fragments yield none, so a uniform is passed straight through to
            // fill it.
            NiMaterialResource* pkPosition =
                spUniforms->AddOutputResource("float4", "g_ProgramOutPosition", nullptr, "g_ProgramOutPosition", 1,
                                              NiMaterialResource::SOURCE_PREDEFINED);
            NiMaterialResource* pkMember = spOutputs->AddInputResource("float4", "Position", nullptr, "Position");
            ASSERT_TRUE(spGraph->Connect(pkPosition, pkMember));
        }
        // With no output connected, the program would hold no result of the fragment, and a
        // successful compile would prove nothing about it.
        ASSERT_GT(uiOutputs, 0u) << kName;

        NiTObjectSet<NiMaterialResource> kUniforms;
        // The second argument is the program type, 0 for vertex and 1 for pixel, the same
        // numbering as the cache slots in the next test.
        NiRefPtr<NiGPUProgram> spProgram =
            spGraph->GenerateProgram(spFragment->GetName().GetString(), bVertex ? 0 : 1, kUniforms);
        // The failure message below calls back() on this list, which is undefined for an empty
        // one.
        ASSERT_FALSE(pkCache->GetRequests().empty()) << kName;
        // back() is the latest request, the one just made for this fragment, so the message shows
        // its compiler errors followed by the generated source.
        EXPECT_NE(spProgram, nullptr) << kName << ":\n"
                                      << pkCache->GetRequests().back().kErrors << "\n"
                                      << pkCache->GetRequests().back().kText;
    }
}

// A fragment material whose generators build real programs from the standard fragments: the shader is made,
// and every uniform of both programs is bound.
TEST_F(NiStandardFragmentLibraryTest, FragmentMaterialBuildsCompiledShader)
{
    NiRefPtr<NiTestFragmentMaterial> spMaterial = new NiTestFragmentMaterial(m_spLibrary, "StandardFragmentsCheck");
    // These profiles are lower than in the previous test, so the fragments used here must also
    // compile for shader model 2.
    NiRefPtr<NiFakeGPUProgramCache> spVertexCache =
        NiMakeCompilingProgramCache(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", {"vs_2_0", "vs_1_1"});
    NiRefPtr<NiFakeGPUProgramCache> spPixelCache =
        NiMakeCompilingProgramCache(NiGPUProgram::PROGRAM_PIXEL, "ps_2_0", {"ps_2_0", "ps_1_4", "ps_1_1"});
    // The slot number is the program type: the generators below fetch the cache from the same slot
    // and pass the same number to GenerateProgram.
    spMaterial->SetProgramCache(spVertexCache, 0);
    spMaterial->SetProgramCache(spPixelCache, 1);
    // The lambdas are stored in the material itself. Capturing the NiRefPtr would make the
    // material hold a reference to itself, so it would never be released; a raw pointer avoids
    // that cycle.
    NiTestFragmentMaterial* pkMaterial = spMaterial;

    // Builds the vertex program: the local position goes through TransformPosition with the world
    // matrix, and the resulting WorldPos goes through ProjectPositionWorldToProj into the output
    // position.
    spMaterial->m_kVertex = [pkMaterial](const NiMaterialDescriptor& kDescriptor,
                                         NiTObjectSet<NiMaterialResource>& kUniforms) -> NiGPUProgram*
    {
        NiFragmentMaterial::ProgramContext kContext;
        kContext.m_spGraph = new NiMaterialNodeGraph(pkMaterial->GetProgramCache(0));
        kContext.m_spInputs = new NiMaterialResourceProducerNode("VertexIn", "Vertex");
        kContext.m_spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
        kContext.m_spOutputs = new NiMaterialResourceConsumerNode("VertexOut", "Vertex");
        NiMaterialNodeGraph* pkGraph = kContext.m_spGraph;
        pkGraph->AddNode(kContext.m_spInputs);
        pkGraph->AddNode(kContext.m_spUniforms);
        pkGraph->AddNode(kContext.m_spOutputs);
        NiMaterialResource* pkPosition =
            kContext.m_spInputs->AddOutputResource("float3", "Position", "Local", "Position");
        // These two uniforms turn up as g_World and g_ViewProj, in this order, in the vertex
        // entries expected at the end of the test.
        NiMaterialResource* pkWorld = pkMaterial->AddPredefinedUniform(kContext.m_spUniforms, 5, 0, 1, 0);
        NiMaterialResource* pkViewProj = pkMaterial->AddPredefinedUniform(kContext.m_spUniforms, 9, 0, 1, 0);
        NiMaterialNode* pkTransform = pkMaterial->FindFragment("TransformPosition");
        NiMaterialNode* pkProject = pkMaterial->FindFragment("ProjectPositionWorldToProj");
        pkGraph->AddNode(pkTransform);
        pkGraph->AddNode(pkProject);
        NiMaterialResource* pkOut =
            kContext.m_spOutputs->AddInputResource("float4", "Position", "World", "PosProjected");
        // The chain stops at the first link that fails, and the generator then returns null
        // instead of a half-wired program. ConnectToInput takes a resource and a named input,
        // ConnectByName takes names at both ends, and ConnectFromOutput takes a named output and a
        // resource.
        bool bLinked = pkGraph->ConnectToInput(pkPosition, "Position", pkTransform) &&
                       pkGraph->ConnectToInput(pkWorld, "World", pkTransform) &&
                       pkGraph->ConnectByName("WorldPos", pkTransform, "WorldPosition", pkProject) &&
                       pkGraph->ConnectToInput(pkViewProj, "ViewProjection", pkProject) &&
                       pkGraph->ConnectFromOutput("ProjPos", pkProject, pkOut);
        if (!bLinked)
            return nullptr;
        // The program is named after the descriptor, so the name recorded by the cache shows which
        // descriptor was built.
        char acName[NiMaterialDescriptor::NAME_SIZE];
        kDescriptor.GetName(acName);
        return pkGraph->GenerateProgram(acName, 0, kUniforms);
    };
    // Builds the pixel program: the color is scaled by g_Brightness, then blended with the
    // unscaled color by g_Mix.
    spMaterial->m_kPixel = [pkMaterial](const NiMaterialDescriptor& kDescriptor,
                                        NiTObjectSet<NiMaterialResource>& kUniforms) -> NiGPUProgram*
    {
        NiRefPtr<NiMaterialNodeGraph> spGraph = new NiMaterialNodeGraph(pkMaterial->GetProgramCache(1));
        NiRefPtr<NiMaterialResourceProducerNode> spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
        NiRefPtr<NiMaterialResourceConsumerNode> spOut = new NiMaterialResourceConsumerNode("PixelOut", "Pixel");
        spGraph->AddNode(spUniforms);
        spGraph->AddNode(spOut);
        // This uniform feeds two nodes, V1 of the scale and V2 of the blend, yet it must be bound
        // only once, as the single Object entry below shows.
        NiMaterialResource* pkColor = pkMaterial->AddObjectUniform(spUniforms, 6, 2, 0, "Point", 1);
        NiMaterialResource* pkScale = pkMaterial->AddGlobalUniform(spUniforms, "g_Brightness", 4, 1);
        NiMaterialResource* pkMix = pkMaterial->AddAttributeUniform(spUniforms, "g_Mix", 4, 1);
        NiMaterialNode* pkScaleNode = pkMaterial->FindFragment("ScaleFloat4");
        NiMaterialNode* pkLerpNode = pkMaterial->FindFragment("LerpFloat4");
        spGraph->AddNode(pkScaleNode);
        spGraph->AddNode(pkLerpNode);
        NiMaterialResource* pkOut = spOut->AddInputResource("float4", "Color", nullptr, "Color");
        bool bLinked = spGraph->ConnectToInput(pkColor, "V1", pkScaleNode) &&
                       spGraph->ConnectToInput(pkScale, "Scale", pkScaleNode) &&
                       spGraph->ConnectByName("Output", pkScaleNode, "V1", pkLerpNode) &&
                       spGraph->ConnectToInput(pkColor, "V2", pkLerpNode) &&
                       spGraph->ConnectToInput(pkMix, "LerpAmount", pkLerpNode) &&
                       spGraph->ConnectFromOutput("Output", pkLerpNode, pkOut);
        if (!bLinked)
            return nullptr;
        char acName[NiMaterialDescriptor::NAME_SIZE];
        kDescriptor.GetName(acName);
        return spGraph->GenerateProgram(acName, 1, kUniforms);
    };

    // A registry is created only if there is none yet, and it must be in place before
    // GenerateShader runs. The pointer keeps it alive until the end of the test.
    NiRefPtr<NiFakeShaderRegistry> spRegistry;
    if (!NiShaderRegistry::GetInstance())
        spRegistry = new NiFakeShaderRegistry;
    // The cast is unchecked, so it relies on the test material producing shaders of this fake
    // type.
    NiFakeFragmentShader* pkShader =
        static_cast<NiFakeFragmentShader*>(spMaterial->GenerateShader(NiMakeTestDescriptor("TestMaterial", 0x12)));
    ASSERT_NE(pkShader, nullptr) << spVertexCache->GetRequests().back().kErrors
                                 << spPixelCache->GetRequests().back().kErrors;
    ASSERT_EQ(spVertexCache->GetRequests().size(), 1u);
    // The descriptor value 0x12 fills the first group as eight hex digits, and the other three
    // groups stay zero.
    EXPECT_EQ(spVertexCache->GetRequests()[0].kName, "00000012-00000000-00000000-00000000");
    EXPECT_TRUE(spVertexCache->GetRequests()[0].bCompiled);
    EXPECT_TRUE(spPixelCache->GetRequests()[0].bCompiled) << spPixelCache->GetRequests()[0].kErrors;

    ASSERT_EQ(pkShader->GetPasses().size(), 1u);
    const NiFakeFragmentShader::Pass& kPass = pkShader->GetPasses()[0];
    // Map 0 belongs to the vertex program and map 1 to the pixel program. Entries are compared in
    // order, which matches the order in which each generator adds its uniforms.
    const std::vector<std::string> kVertexEntries = {"Predefined(World,0,0,g_World)",
                                                     "Predefined(ViewProj,0,0,g_ViewProj)"};
    ASSERT_NE(kPass.aspMaps[0], nullptr);
    EXPECT_EQ(kPass.aspMaps[0]->GetEntries(), kVertexEntries);
    // The three entries cover three ways to bind a uniform: from a scene object, from a global
    // value and from an attribute. The global one carries data of its own, while the attribute
    // ends in "none".
    const std::vector<std::string> kPixelEntries = {
        "Object(Diffuse,0,g_PointDiffuse0,0,2)", "Global(g_Brightness,4,0,4,4,data)", "Attribute(g_Mix,4,0,4,4,none)"};
    ASSERT_NE(kPass.aspMaps[1], nullptr);
    EXPECT_EQ(kPass.aspMaps[1]->GetEntries(), kPixelEntries);
}
