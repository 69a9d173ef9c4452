// Assembly of material node graphs into HLSL programs: golden texts for small graphs worked out by hand from
// the layout rules, the structure-member rule, failures, and compilation of generated programs with the real
// HLSL front end.
#include "NiFakeGPUProgramCache.h"
#include "NiMaterialFragmentLibrary.h"
#include "NiMaterialFragmentNode.h"
#include "NiMaterialNodeGraph.h"
#include "NiMaterialResource.h"
#include "NiMaterialResourceConsumerNode.h"
#include "NiMaterialResourceProducerNode.h"
#include "ShaderGenerationTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Also the line that closes each generated function, which is why the expected function texts
// below append it. It ends with its own newline.
const std::string kBanner = "//---------------------------------------------------------------------------\n";

// The title must bring its own newline. The result is a banner, the title, a banner and one empty
// line.
std::string Heading(const char* pcTitle)
{
    return kBanner + pcTitle + kBanner + "\n";
}

// The sections of every program: constants, functions, input, output, main, with their openings.
std::string Program(const std::string& kConstants, const std::string& kFunctions, const std::string& kInput,
                    const std::string& kOutput, const std::string& kMain)
{
    // The pieces are inserted as they are, so each nonempty one must end with a newline. The
    // member lists are followed by another newline before the closing brace, which gives the empty
    // line at the end of both structs. Main always declares Out first and returns it last.
    return Heading("// Constant variables:\n") + kConstants + Heading("// Functions:\n") + kFunctions +
           Heading("// Input:\n") + "struct Input\n{\n" + kInput + "\n};\n\n" + Heading("// Output:\n") +
           "struct Output\n{\n" + kOutput + "\n};\n\n" + Heading("// Main():\n") +
           "Output Main(Input In)\n{\n    Output Out;\n" + kMain + "    return Out;\n}\n\n";
}

// A node graph with its usual surroundings: a program cache, three producers for inputs, uniforms
// and literals, and one consumer for the outputs. A test adds resources and fragments, calls
// Finish(), makes its links and calls Generate(); the text and the errors are then read back from
// the cache.
struct ProgramGraph
{
    // Shared with the graph. The tests keep it at hand to read the recorded text and requests, and
    // to change its platform or lock it.
    NiRefPtr<NiFakeGPUProgramCache> spCache;
    NiRefPtr<NiMaterialNodeGraph> spGraph;
    NiRefPtr<NiMaterialResourceProducerNode> spIn;
    NiRefPtr<NiMaterialResourceProducerNode> spUniforms;
    // Produces literals. They have no variable name; their value is written straight into a call
    // or an assignment, as in float3(1.0, 1.0, 1.0).
    NiRefPtr<NiMaterialResourceProducerNode> spStatics;
    // Not in the graph until Finish() is called, though resources may be added to it before that.
    NiRefPtr<NiMaterialResourceConsumerNode> spOut;

    ProgramGraph(NiGPUProgram::ProgramType eType, const char* pcProfile, const std::vector<const char*>& kTargets)
    {
        // The targets and the platform of this cache decide which code block of a fragment is
        // used, so kTargets affects the generated text and not just the compilation.
        spCache = NiMakeCompilingProgramCache(eType, pcProfile, kTargets);
        spGraph = new NiMaterialNodeGraph(spCache);
        const bool bVertex = eType == NiGPUProgram::PROGRAM_VERTEX;
        // A pixel program reads what the vertex stage wrote, so its input node is named VertexOut.
        // The consumer switches between VertexOut and PixelOut in the same way.
        spIn = new NiMaterialResourceProducerNode(bVertex ? "VertexIn" : "VertexOut", "Vertex");
        spUniforms = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
        spStatics = new NiMaterialResourceProducerNode("Statics", "Static");
        spOut = new NiMaterialResourceConsumerNode(bVertex ? "VertexOut" : "PixelOut", bVertex ? "Vertex" : "Pixel");
        spGraph->AddNode(spIn);
        spGraph->AddNode(spUniforms);
        spGraph->AddNode(spStatics);
    }

    // Adds the output consumer last, as the generators do after their fragments.
    void Finish() { spGraph->AddNode(spOut); }

    // Empties kUniforms and fills it with the uniforms of this program; on failure the result is
    // null. The name matters just to tests that look at the cache's request, hence the default.
    NiGPUProgram* Generate(NiTObjectSet<NiMaterialResource>& kUniforms, const char* pcName = "Program")
    {
        return spGraph->GenerateProgram(pcName, 0, kUniforms);
    }

    std::string Text() const { return spCache->GetLastText(); }
    // A graph that cannot be assembled makes no request, and calling back() on an empty container
    // would be undefined, so that case gives an empty string.
    std::string Errors() const { return spCache->GetRequests().empty() ? "" : spCache->GetRequests().back().kErrors; }
};

// The body begins with a newline and ends with four spaces. The generator copies it unchanged
// between the braces, so the golden text shows an empty line after the opening brace and a line of
// spaces before the closing one.
NiMaterialFragmentNode* TransformPositionFragment()
{
    return NiMakeTestFragment("TransformPosition", "Transforms the position into world space.",
                              {{"float3", "Position", "Position"}, {"float4x4", "World", "WorldMatrix"}},
                              {{"float4", "WorldPos", "Position"}},
                              "\n    WorldPos = mul( float4(Position, 1.0f), World );\n    ");
}

// The fourth field of an input is its default value, which is written as a literal when nothing is
// linked to the input. V2 and Scale have one, V1 has none. Both fragments name their output
// "Output", so programs that use them also show how temporaries get distinct names.
NiMaterialFragmentLibrary* ArithmeticLibrary()
{
    NiMaterialFragmentLibrary* pkLibrary = new NiMaterialFragmentLibrary(1);
    pkLibrary->AddFragment(NiMakeTestFragment("AddFloat3", "Adds two vectors.",
                                              {{"float3", "V1"}, {"float3", "V2", nullptr, "(0.0, 0.0, 0.0)"}},
                                              {{"float3", "Output"}}, "\n    Output = V1 + V2;\n    "));
    pkLibrary->AddFragment(NiMakeTestFragment("ScaleFloat3", "Scales a vector.",
                                              {{"float3", "V1"}, {"float", "Scale", nullptr, "(0.05)"}},
                                              {{"float3", "Output"}}, "\n    Output = Scale * V1;\n    "));
    return pkLibrary;
}
} // namespace

TEST(NiShaderProgramAssemblyTest, OneFragmentProgramMatchesTheLayout)
{
    ProgramGraph kGraph(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", {"vs_2_0", "vs_1_1"});
    // Type, semantic and variable reach the text as "float3 Position : POSITION0". The third
    // argument, "Local", does not appear in it.
    NiMaterialResource* pkPosition = kGraph.spIn->AddOutputResource("float3", "Position", "Local", "Position");
    // A uniform becomes a global declaration, "float4x4 g_World;", without its semantic.
    NiMaterialResource* pkWorld = kGraph.spUniforms->AddOutputResource("float4x4", "WorldMatrix", "", "g_World", 1,
                                                                       NiMaterialResource::SOURCE_PREDEFINED);
    NiRefPtr<NiMaterialFragmentNode> spTransform = TransformPositionFragment();
    kGraph.spGraph->AddNode(spTransform);
    NiMaterialResource* pkProjected = kGraph.spOut->AddInputResource("float4", "Position", "World", "PosProjected");
    kGraph.Finish();
    // The call lists its arguments in the order of the fragment's parameters, inputs before
    // outputs, each replaced by what is linked to it: In.Position, g_World, Out.PosProjected.
    // WorldPos feeds nothing but an output member, so the call writes there directly and no
    // temporary is declared.
    ASSERT_TRUE(kGraph.spGraph->ConnectToInput(pkPosition, "Position", spTransform));
    ASSERT_TRUE(kGraph.spGraph->ConnectToInput(pkWorld, "World", spTransform));
    ASSERT_TRUE(kGraph.spGraph->Connect(spTransform->GetOutput(0), pkProjected));

    NiTObjectSet<NiMaterialResource> kUniforms;
    // Stands for the result of an earlier generation. If the list were not cleared, it would hold
    // two entries at the end instead of one.
    NiRefPtr<NiMaterialResource> spStale = new NiMaterialResource;
    kUniforms.Add(spStale);
    // The name is handed to the cache request unchanged and does not appear in the program text.
    NiRefPtr<NiGPUProgram> spProgram = kGraph.Generate(kUniforms, "00000001-00000000-00000000-00000000");
    ASSERT_TRUE(spProgram) << kGraph.Errors() << "\n" << kGraph.Text();
    EXPECT_EQ(spProgram->GetProgramType(), NiGPUProgram::PROGRAM_VERTEX);
    ASSERT_EQ(kGraph.spCache->GetRequests().size(), 1u);
    EXPECT_EQ(kGraph.spCache->GetRequests()[0].kName, "00000001-00000000-00000000-00000000");

    const std::string kExpected =
        Program("float4x4 g_World;\n",
                "/*\nTransforms the position into world space.\n*/\n"
                "\nvoid TransformPosition(float3 Position,\n    float4x4 World,\n    out float4 WorldPos)\n"
                "{\n\n    WorldPos = mul( float4(Position, 1.0f), World );\n    \n}\n" +
                    kBanner,
                "    float3 Position : POSITION0;\n", "    float4 PosProjected : POSITION0;\n",
                "\t// Function call #0\n    TransformPosition(In.Position, g_World, Out.PosProjected);\n\n");
    EXPECT_EQ(kGraph.Text(), kExpected);

    // The uniform list was emptied first and holds the uniforms, also handed to the cache.
    ASSERT_EQ(kUniforms.GetSize(), 1u);
    // The list holds the very resource that was added to the uniform node, not a copy.
    EXPECT_EQ(kUniforms.GetAt(0), pkWorld);
    ASSERT_EQ(kGraph.spCache->GetRequests()[0].kUniforms.size(), 1u);
    EXPECT_EQ(kGraph.spCache->GetRequests()[0].kUniforms[0].Get(), pkWorld);
}

// Puts several rules into one graph: a fragment used by two nodes, inputs that fall back to
// defaults, an output read by two calls, and links that run from an input or a uniform to an
// output with no fragment between.
TEST(NiShaderProgramAssemblyTest, SharedFragmentsLiteralsTemporariesAndPassThroughs)
{
    ProgramGraph kGraph(NiGPUProgram::PROGRAM_VERTEX, "vs_3_0", {"vs_3_0"});
    NiRefPtr<NiMaterialFragmentLibrary> spLibrary = ArithmeticLibrary();
    NiMaterialResource* pkPos = kGraph.spIn->AddOutputResource("float4", "Position", "", "Pos");
    // Linked to nothing, yet expected in the input struct as TEXCOORD0: members are declared
    // whether or not they are used.
    kGraph.spIn->AddOutputResource("float2", "TexCoord", "", "UV");
    // Also unlinked, and still both declared and listed among the uniforms. The count of 4 turns
    // into the array suffix in "g_Colors[4]".
    kGraph.spUniforms->AddOutputResource("float4", "Colors", "", "g_Colors", 4, NiMaterialResource::SOURCE_GLOBAL);
    NiMaterialResource* pkTint =
        kGraph.spUniforms->AddOutputResource("float4", "Tint", "", "g_Tint", 1, NiMaterialResource::SOURCE_ATTRIBUTE);
    NiMaterialResource* pkOne = kGraph.spStatics->AddStaticOutput("float3", "(1.0, 1.0, 1.0)");

    // spAdd1 and spAdd2 come from the same library entry but must be separate nodes, because each
    // has its own links. The order of the nodes here is also the order of the calls expected
    // below.
    NiRefPtr<NiMaterialFragmentNode> spAdd1 = spLibrary->FindFragment("AddFloat3", true);
    NiRefPtr<NiMaterialFragmentNode> spScale = spLibrary->FindFragment("ScaleFloat3", true);
    NiRefPtr<NiMaterialFragmentNode> spAdd2 = spLibrary->FindFragment("AddFloat3", true);
    kGraph.spGraph->AddNode(spAdd1);
    kGraph.spGraph->AddNode(spScale);
    kGraph.spGraph->AddNode(spAdd2);
    NiMaterialResource* pkPosOut = kGraph.spOut->AddInputResource("float4", "Position", "", "PosOut");
    NiMaterialResource* pkColor = kGraph.spOut->AddInputResource("float3", "Color", "", "Color");
    NiMaterialResource* pkTintOut = kGraph.spOut->AddInputResource("float4", "Color", "", "TintOut");
    kGraph.Finish();

    NiMaterialNodeGraph& kG = *kGraph.spGraph;
    // This link and the next pass a value through without a fragment. They become plain
    // assignments that follow the calls in Main.
    ASSERT_TRUE(kG.Connect(pkPos, pkPosOut));
    ASSERT_TRUE(kG.Connect(pkTint, pkTintOut));
    ASSERT_TRUE(kG.ConnectToInput(pkOne, "V1", spAdd1));
    // The output of spAdd1 is read here and again by V2 of spAdd2. It therefore goes into a
    // temporary, Output_CallOut0, which both calls read; the number is that of the call that
    // writes it.
    ASSERT_TRUE(kG.ConnectByName("Output", spAdd1, "V1", spScale));
    ASSERT_TRUE(kG.ConnectByName("Output", spScale, "V1", spAdd2));
    ASSERT_TRUE(kG.ConnectByName("Output", spAdd1, "V2", spAdd2));
    // The result of spAdd2 goes only to an output member, so call #2 writes Out.Color directly and
    // there is no Output_CallOut2.
    ASSERT_TRUE(kG.ConnectFromOutput("Output", spAdd2, pkColor));

    NiTObjectSet<NiMaterialResource> kUniforms;
    ASSERT_TRUE(kGraph.Generate(kUniforms)) << kGraph.Errors() << "\n" << kGraph.Text();

    // AddFloat3 is called twice, as #0 and #2, but its function is written once. The functions
    // stand in the order in which they are first called.
    const std::string kFunctions =
        "/*\nAdds two vectors.\n*/\n"
        "\nvoid AddFloat3(float3 V1,\n    float3 V2,\n    out float3 Output)\n{\n\n    Output = V1 + V2;\n    \n}\n" +
        kBanner +
        "/*\nScales a vector.\n*/\n"
        "\nvoid ScaleFloat3(float3 V1,\n    float Scale,\n    out float3 Output)\n{\n\n    Output = Scale * V1;\n    "
        "\n}\n" +
        kBanner;
    // The unlinked V2 of call #0 and Scale of call #1 show their defaults as type plus value:
    // float3(0.0, 0.0, 0.0) and float(0.05). Each temporary is declared right before the call that
    // fills it.
    const std::string kMain = "\t// Function call #0\n"
                              "    float3 Output_CallOut0;\n"
                              "    AddFloat3(float3(1.0, 1.0, 1.0), float3(0.0, 0.0, 0.0), Output_CallOut0);\n\n"
                              "\t// Function call #1\n"
                              "    float3 Output_CallOut1;\n"
                              "    ScaleFloat3(Output_CallOut0, float(0.05), Output_CallOut1);\n\n"
                              "\t// Function call #2\n"
                              "    AddFloat3(Output_CallOut1, Output_CallOut0, Out.Color);\n\n"
                              "    Out.PosOut = In.Pos;\n"
                              "    Out.TintOut = g_Tint;\n";
    // Color and TintOut both have the semantic Color, so they are numbered in the order they were
    // added, COLOR0 and COLOR1. Position has its own count, starting at 0.
    const std::string kExpected =
        Program("float4 g_Colors[4];\nfloat4 g_Tint;\n", kFunctions,
                "    float4 Pos : POSITION0;\n    float2 UV : TEXCOORD0;\n",
                "    float4 PosOut : POSITION0;\n    float3 Color : COLOR0;\n    float4 TintOut : COLOR1;\n", kMain);
    EXPECT_EQ(kGraph.Text(), kExpected);
    ASSERT_EQ(kUniforms.GetSize(), 2u);
    // Uniforms keep the order in which they were added, so g_Colors is at 0 and g_Tint at 1.
    EXPECT_EQ(kUniforms.GetAt(1), pkTint);
    // Index 1 is the second link that leaves the output of spAdd1. It must carry the same
    // temporary name as the first, or the two reading calls would disagree.
    EXPECT_EQ(kG.FindLinkFrom(spAdd1->GetOutput(0), 1)->GetVariableName(), "Output_CallOut0");
}

TEST(NiShaderProgramAssemblyTest, StructureMembersSortBySemanticWithUniqueIndices)
{
    ProgramGraph kGraph(NiGPUProgram::PROGRAM_VERTEX, "vs_3_0", {"vs_3_0"});
    // Insertion order deliberately differs from the semantic order; "Foo" is not a known semantic.
    const struct
    {
        // Each row gives the type, semantic and variable name passed to AddOutputResource(). The
        // last row has a null semantic, which must be accepted like an unknown one.
        const char* pcType;
        const char* pcSemantic;
        const char* pcVariable;
    } akMembers[] = {
        {"float3", "Tangent", "Tan"},      {"float2", "TexCoord", "UV0"}, {"float4", "Color", "Diffuse"},
        {"float3", "Foo", "Extra"},        {"float4", "Position", "Pos"}, {"float2", "TexCoord", "UV1"},
        {"float3", "Normal", "Nrm"},       {"float3", "Binormal", "Bin"}, {"float4", "BlendWeight", "Weights"},
        {"float4", nullptr, "NoSemantic"},
    };
    NiMaterialResource* pkPos = nullptr;
    for (const auto& kMember : akMembers)
    {
        NiMaterialResource* pkResource =
            kGraph.spIn->AddOutputResource(kMember.pcType, kMember.pcSemantic, "", kMember.pcVariable);
        // One member is kept for a link, since a graph without links gives no program at all.
        if (std::string(kMember.pcVariable) == "Pos")
            pkPos = pkResource;
    }
    NiMaterialResource* pkOut = kGraph.spOut->AddInputResource("float4", "Position", "", "PosOut");
    kGraph.Finish();
    ASSERT_TRUE(kGraph.spGraph->Connect(pkPos, pkOut));

    NiTObjectSet<NiMaterialResource> kUniforms;
    ASSERT_TRUE(kGraph.Generate(kUniforms)) << kGraph.Errors() << "\n" << kGraph.Text();
    const std::string kText = kGraph.Text();
    // Known semantics are grouped in a fixed order that starts with the position and ends with the
    // colour. Unknown and null semantics become TEXCOORD and share its numbering with the real
    // ones in insertion order: UV0 gets 0, Extra 1, UV1 2 and NoSemantic 3.
    const std::string kInput = "struct Input\n{\n"
                               "    float4 Pos : POSITION0;\n"
                               "    float4 Weights : BLENDWEIGHT0;\n"
                               "    float3 Nrm : NORMAL0;\n"
                               "    float2 UV0 : TEXCOORD0;\n"
                               "    float3 Extra : TEXCOORD1;\n"
                               "    float2 UV1 : TEXCOORD2;\n"
                               "    float4 NoSemantic : TEXCOORD3;\n"
                               "    float3 Tan : TANGENT0;\n"
                               "    float3 Bin : BINORMAL0;\n"
                               "    float4 Diffuse : COLOR0;\n"
                               "\n};\n";
    // Compares the input struct alone, so the test does not depend on the other sections.
    EXPECT_NE(kText.find(kInput), std::string::npos) << kText;
}

TEST(NiShaderProgramAssemblyTest, LongCallsWrapBeforeColumnEighty)
{
    ProgramGraph kGraph(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", {"vs_2_0"});
    // Built in a loop because the parameter names are used again below for the input members. With
    // equal names, each argument reads "In." plus the 32 characters of the name, which gives the
    // width of 35 used in the calculation further down.
    std::vector<NiTestParameter> kInputs;
    const char* apcNames[] = {"VeryLongInputVariableNameNumber1", "VeryLongInputVariableNameNumber2",
                              "VeryLongInputVariableNameNumber3", "VeryLongInputVariableNameNumber4"};
    for (const char* pcName : apcNames)
        kInputs.push_back({"float4", pcName});
    NiRefPtr<NiMaterialFragmentNode> spCombine =
        NiMakeTestFragment("Combine", "", kInputs, {{"float4", "Result"}},
                           "\n    Result = VeryLongInputVariableNameNumber1 + VeryLongInputVariableNameNumber2 +\n"
                           "        VeryLongInputVariableNameNumber3 + VeryLongInputVariableNameNumber4;\n    ");
    kGraph.spGraph->AddNode(spCombine);
    for (const char* pcName : apcNames)
    {
        // The four members share one semantic and are told apart by its index. Linking inside the
        // loop keeps each member with the parameter of the same name.
        NiMaterialResource* pkMember = kGraph.spIn->AddOutputResource("float4", "TexCoord", "", pcName);
        ASSERT_TRUE(kGraph.spGraph->ConnectToInput(pkMember, pcName, spCombine));
    }
    kGraph.spOut->AddInputResource("float4", "Position", "", "Position");
    kGraph.Finish();
    ASSERT_TRUE(kGraph.spGraph->ConnectFromOutput("Result", spCombine, kGraph.spOut->GetInput(0)));

    NiTObjectSet<NiMaterialResource> kUniforms;
    ASSERT_TRUE(kGraph.Generate(kUniforms)) << kGraph.Errors() << "\n" << kGraph.Text();
    // Column after "    Combine(" is 12; each argument is 35 wide: 47, then 49 + 35 reaches 84 and wraps to 43,
    // 45 + 35 = 80 wraps again (the limit is below 80), and "Out.Position" fits after the last one.
    const std::string kCall = "    Combine(In.VeryLongInputVariableNameNumber1, \n"
                              "        In.VeryLongInputVariableNameNumber2, \n"
                              "        In.VeryLongInputVariableNameNumber3, \n"
                              "        In.VeryLongInputVariableNameNumber4, Out.Position);\n";
    // The break comes after the comma and its space, so each broken line ends in a space. The
    // lines that follow are indented by eight spaces.
    EXPECT_NE(kGraph.Text().find(kCall), std::string::npos) << kGraph.Text();
}

TEST(NiShaderProgramAssemblyTest, CodeBlockFollowsTheCacheTargetsAndPlatformIgnoringCase)
{
    // The target is written "PS_3_0" here and "ps_3_0" in the code block, and the platform "dx9"
    // here and "DX9" there. A match that respected case would miss the block on both counts.
    ProgramGraph kGraph(NiGPUProgram::PROGRAM_PIXEL, "ps_3_0", {"PS_3_0", "ps_2_0"});
    kGraph.spCache->SetPlatform("dx9");
    // This block fits as well, because ps_2_0 is second in the cache's list. The test is thus
    // about a choice between two usable blocks and not about the only one that fits.
    NiRefPtr<NiMaterialFragmentNode> spFragment =
        NiMakeTestFragment("Shade", "", {{"float4", "ColorIn"}}, {{"float4", "ColorOut"}},
                           "\n    ColorOut = ColorIn; // ps_2_0 body\n    ", "ps_2_0");
    // Added after the ps_2_0 block and must still win, so the choice does not simply fall on the
    // first block that fits.
    NiMaterialCodeBlock* pkBlock = new NiMaterialCodeBlock;
    pkBlock->SetLanguages("HLSL");
    pkBlock->SetPlatforms("DX9");
    pkBlock->SetTargets("ps_3_0");
    // The HLSL comments in the two bodies serve as markers. The final checks search for them to
    // see which body was written, and that the other was left out.
    pkBlock->SetCode("\n    ColorOut = ColorIn * 0.5; // ps_3_0 body\n    ");
    spFragment->AddCodeBlock(pkBlock);
    kGraph.spGraph->AddNode(spFragment);
    NiMaterialResource* pkIn = kGraph.spIn->AddOutputResource("float4", "Color", "", "Diffuse");
    kGraph.spOut->AddInputResource("float4", "Color", "", "Color");
    kGraph.Finish();
    ASSERT_TRUE(kGraph.spGraph->ConnectToInput(pkIn, "ColorIn", spFragment));
    ASSERT_TRUE(kGraph.spGraph->ConnectFromOutput("ColorOut", spFragment, kGraph.spOut->GetInput(0)));

    NiTObjectSet<NiMaterialResource> kUniforms;
    ASSERT_TRUE(kGraph.Generate(kUniforms)) << kGraph.Errors() << "\n" << kGraph.Text();
    EXPECT_NE(kGraph.Text().find("ps_3_0 body"), std::string::npos);
    EXPECT_EQ(kGraph.Text().find("ps_2_0 body"), std::string::npos);
}

TEST(NiShaderProgramAssemblyTest, GraphsThatCannotBeAssembledGiveNullWithoutCompiling)
{
    // One list serves all the cases, so uniforms left over from one of them could show up in the
    // size checks of a later one.
    NiTObjectSet<NiMaterialResource> kUniforms;
    {
        // No links: null at once, without asking the cache.
        ProgramGraph kGraph(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", {"vs_2_0"});
        // Declares a uniform without linking it. The list must stay empty even so, because the
        // generation ends before uniforms are gathered.
        kGraph.spUniforms->AddOutputResource("float4", "Tint", "", "g_Tint");
        kGraph.Finish();
        EXPECT_EQ(kGraph.Generate(kUniforms), nullptr);
        EXPECT_TRUE(kGraph.spCache->GetCalls().empty());
        EXPECT_EQ(kUniforms.GetSize(), 0u);
    }
    {
        // A cycle between two fragments.
        ProgramGraph kGraph(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", {"vs_2_0"});
        NiRefPtr<NiMaterialFragmentLibrary> spLibrary = ArithmeticLibrary();
        NiRefPtr<NiMaterialFragmentNode> spA = spLibrary->FindFragment("AddFloat3", true);
        NiRefPtr<NiMaterialFragmentNode> spB = spLibrary->FindFragment("AddFloat3", true);
        kGraph.spGraph->AddNode(spA);
        kGraph.spGraph->AddNode(spB);
        kGraph.Finish();
        // Each fragment needs the other's output as its V1, so neither can be called first and no
        // call order exists. The links themselves are accepted; the cycle is noticed when
        // generating.
        ASSERT_TRUE(kGraph.spGraph->ConnectByName("Output", spA, "V1", spB));
        ASSERT_TRUE(kGraph.spGraph->ConnectByName("Output", spB, "V1", spA));
        EXPECT_EQ(kGraph.Generate(kUniforms), nullptr);
        EXPECT_TRUE(kGraph.spCache->GetCalls().empty());
    }
    {
        // A link from a node that is not in the graph.
        ProgramGraph kGraph(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", {"vs_2_0"});
        // Never added to the graph. It is held by a smart pointer here because the graph does not
        // own it.
        NiRefPtr<NiMaterialResourceProducerNode> spOutside = new NiMaterialResourceProducerNode("Other", "Vertex");
        NiMaterialResource* pkOutside = spOutside->AddOutputResource("float4", "Position", "", "Pos");
        NiMaterialResource* pkPosOut = kGraph.spOut->AddInputResource("float4", "Position", "", "PosOut");
        kGraph.Finish();
        // Built by hand so that it can name a producer unknown to the graph. AddLink() accepts it,
        // and the missing node is noticed only when the program is generated.
        NiRefPtr<NiMaterialLink> spLink = new NiMaterialLink(pkOutside, spOutside, pkPosOut, kGraph.spOut);
        ASSERT_TRUE(kGraph.spGraph->AddLink(spLink));
        EXPECT_EQ(kGraph.Generate(kUniforms), nullptr);
        EXPECT_TRUE(kGraph.spCache->GetCalls().empty());
    }
    {
        // A fragment without a code block for the cache's targets; the uniforms gathered so far are let go.
        ProgramGraph kGraph(NiGPUProgram::PROGRAM_PIXEL, "ps_2_0", {"ps_2_0"});
        NiMaterialResource* pkTint = kGraph.spUniforms->AddOutputResource("float4", "Tint", "", "g_Tint");
        // The only code block is for ps_1_1 and the cache offers ps_2_0 alone. Targets must match
        // by name; a block for a lower version does not count as a fit.
        NiRefPtr<NiMaterialFragmentNode> spFragment =
            NiMakeTestFragment("Old", "", {{"float4", "V1"}}, {{"float4", "Output"}}, "", "ps_1_1");
        kGraph.spGraph->AddNode(spFragment);
        kGraph.Finish();
        // Linked so that the graph gets past the check for links and fails at the code block
        // instead.
        ASSERT_TRUE(kGraph.spGraph->ConnectToInput(pkTint, "V1", spFragment));
        EXPECT_EQ(kGraph.Generate(kUniforms), nullptr);
        EXPECT_TRUE(kGraph.spCache->GetCalls().empty());
        EXPECT_EQ(kUniforms.GetSize(), 0u);
    }
    {
        // The cache's failure is the result.
        ProgramGraph kGraph(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", {"vs_2_0"});
        NiMaterialResource* pkPos = kGraph.spIn->AddOutputResource("float4", "Position", "", "Pos");
        NiMaterialResource* pkPosOut = kGraph.spOut->AddInputResource("float4", "Position", "", "PosOut");
        kGraph.Finish();
        ASSERT_TRUE(kGraph.spGraph->Connect(pkPos, pkPosOut));
        // This graph is sound, unlike those above. The locked cache refuses the program, so the
        // one recorded call shows that the assembly got as far as asking it.
        kGraph.spCache->SetLocked(true);
        EXPECT_EQ(kGraph.Generate(kUniforms), nullptr);
        EXPECT_EQ(kGraph.spCache->GetCalls().size(), 1u);
    }
}

TEST(NiShaderProgramAssemblyTest, LiteralsFeedingOutputsAreWrittenAsConstructors)
{
    ProgramGraph kGraph(NiGPUProgram::PROGRAM_PIXEL, "ps_2_0", {"ps_2_0"});
    // The parentheses belong to the value. Putting the type in front of them gives the constructor
    // float4(0.5, 0.5, 0.5, 1.0), the same form that literals take as call arguments.
    NiMaterialResource* pkGrey = kGraph.spStatics->AddStaticOutput("float4", "(0.5, 0.5, 0.5, 1.0)");
    NiMaterialResource* pkColor = kGraph.spOut->AddInputResource("float4", "Color", "", "Color");
    kGraph.Finish();
    // With this single link the graph has no fragment at all, which is allowed: Main then consists
    // of the assignment alone.
    ASSERT_TRUE(kGraph.spGraph->Connect(pkGrey, pkColor));
    NiTObjectSet<NiMaterialResource> kUniforms;
    ASSERT_TRUE(kGraph.Generate(kUniforms)) << kGraph.Errors() << "\n" << kGraph.Text();
    EXPECT_NE(kGraph.Text().find("    Out.Color = float4(0.5, 0.5, 0.5, 1.0);\n"), std::string::npos);
}

// Representative programs, each compiled by the HLSL front end through the program cache.
TEST(NiShaderProgramAssemblyTest, GeneratedProgramsCompile)
{
    // The check has teeth: a call without a matching function is refused.
    std::string kErrors;
    EXPECT_FALSE(NiCompileHLSLForTest("float4 Main() : POSITION { return Missing(1.0); }", "vs_2_0", kErrors));
    // The refusal must also come with a text, because the tests print it when a generated program
    // does not compile.
    EXPECT_FALSE(kErrors.empty());

    NiTObjectSet<NiMaterialResource> kUniforms;
    {
        // Skinned position with a bone palette, view projection, a texture coordinate passed through.
        ProgramGraph kGraph(NiGPUProgram::PROGRAM_VERTEX, "vs_3_0", {"vs_3_0", "vs_2_0", "vs_1_1"});
        NiMaterialResource* pkPosition = kGraph.spIn->AddOutputResource("float3", "Position", "Local", "Position");
        NiMaterialResource* pkWeights = kGraph.spIn->AddOutputResource("float4", "BlendWeight", "", "BlendWeights");
        NiMaterialResource* pkUV = kGraph.spIn->AddOutputResource("float2", "TexCoord", "", "UVSet0");
        // The count of 4 makes the uniform an array. The Bones input of the fragment is declared
        // with the same count as its fifth field, so the whole array can be passed as one
        // argument.
        NiMaterialResource* pkBones = kGraph.spUniforms->AddOutputResource("float4x3", "SkinBoneMatrix", "", "g_Bones",
                                                                           4, NiMaterialResource::SOURCE_PREDEFINED);
        NiMaterialResource* pkViewProj = kGraph.spUniforms->AddOutputResource(
            "float4x4", "ViewProjMatrix", "", "g_ViewProj", 1, NiMaterialResource::SOURCE_PREDEFINED);
        // The body reads three weights and derives the fourth as what is left of 1.0. Weights of
        // 0.5, 0.25 and 0.125 give Bones[3] the remaining 0.125. The fourth component of
        // BlendWeights is not used.
        NiRefPtr<NiMaterialFragmentNode> spSkin = NiMakeTestFragment(
            "TransformSkinnedPositionNoIndices", "Four-bone skinning.",
            {{"float3", "Position"}, {"float4", "BlendWeights"}, {"float4x3", "Bones", nullptr, nullptr, 4}},
            {{"float4", "WorldPos"}},
            "\n    float fWeight3 = 1.0 - BlendWeights[0] - BlendWeights[1] - BlendWeights[2];\n"
            "    float4x3 ShortSkinBoneTransform = Bones[0] * BlendWeights[0] + Bones[1] * BlendWeights[1] +\n"
            "        Bones[2] * BlendWeights[2] + Bones[3] * fWeight3;\n"
            "    WorldPos = float4(mul(float4(Position, 1.0), ShortSkinBoneTransform), 1.0);\n    ");
        NiRefPtr<NiMaterialFragmentNode> spProject =
            NiMakeTestFragment("ProjectPositionWorldToProj", "Projects the world position.",
                               {{"float4", "WorldPosition"}, {"float4x4", "ViewProjection"}}, {{"float4", "ProjPos"}},
                               "\n    ProjPos = mul(WorldPosition, ViewProjection );\n    ");
        kGraph.spGraph->AddNode(spSkin);
        kGraph.spGraph->AddNode(spProject);
        NiMaterialResource* pkPosOut = kGraph.spOut->AddInputResource("float4", "Position", "Proj", "PosProjected");
        NiMaterialResource* pkUVOut = kGraph.spOut->AddInputResource("float2", "TexCoord", "", "UVSet0");
        kGraph.Finish();
        NiMaterialNodeGraph& kG = *kGraph.spGraph;
        ASSERT_TRUE(kG.ConnectToInput(pkPosition, "Position", spSkin));
        ASSERT_TRUE(kG.ConnectToInput(pkWeights, "BlendWeights", spSkin));
        ASSERT_TRUE(kG.ConnectToInput(pkBones, "Bones", spSkin));
        // The linked parameters have different names, WorldPos and WorldPosition. Links go by node
        // and name, so the two fragments need no common naming.
        ASSERT_TRUE(kG.ConnectByName("WorldPos", spSkin, "WorldPosition", spProject));
        ASSERT_TRUE(kG.ConnectToInput(pkViewProj, "ViewProjection", spProject));
        ASSERT_TRUE(kG.ConnectFromOutput("ProjPos", spProject, pkPosOut));
        // Bypasses both fragments. The input and output members may share the name UVSet0 because
        // they are members of different structs, In and Out.
        ASSERT_TRUE(kG.Connect(pkUV, pkUVOut));
        // An expectation and not an assertion, so a program that does not compile still lets the
        // text check and the next case run.
        EXPECT_TRUE(kGraph.Generate(kUniforms)) << kGraph.Errors() << "\n" << kGraph.Text();
        EXPECT_NE(kGraph.Text().find("float4x3 g_Bones[4];\n"), std::string::npos);
    }
    {
        // Texture sampling with a sampler uniform, a literal bool, narrowing links into float3 inputs and an
        // unlinked input taking its default. (The second sampling comes first: it is the first ready node.)
        ProgramGraph kGraph(NiGPUProgram::PROGRAM_PIXEL, "ps_2_0", {"ps_2_0", "ps_1_4", "ps_1_1"});
        NiMaterialResource* pkUV = kGraph.spIn->AddOutputResource("float2", "TexCoord", "", "UVSet0");
        // Declared but not linked, so the program must compile with an input member that nothing
        // reads.
        kGraph.spIn->AddOutputResource("float4", "Color", "", "DiffuseColor");
        // A sampler is handled like other uniforms: declared as a global and passed to the
        // function by its variable name.
        NiMaterialResource* pkSampler = kGraph.spUniforms->AddOutputResource("sampler", "Base", "", "Base", 1,
                                                                             NiMaterialResource::SOURCE_PREDEFINED);
        NiMaterialResource* pkFalse = kGraph.spStatics->AddStaticOutput("bool", "(false)");
        // Saturate defaults to true. One of the two nodes made from this fragment keeps the
        // default and the other is linked to the literal false, so both ways of filling an input
        // are compiled.
        NiRefPtr<NiMaterialFragmentNode> spSample = NiMakeTestFragment(
            "TextureRGBASample", "Samples a texture.",
            {{"float2", "TexCoord", "TexCoord"},
             {"sampler", "Sampler", "Texture"},
             {"bool", "Saturate", nullptr, "(true)"}},
            {{"float4", "ColorOut", "Color"}},
            "\n    ColorOut = tex2D(Sampler, TexCoord);\n    if (Saturate)\n    {\n        ColorOut = "
            "saturate(ColorOut);\n    }\n    ",
            "ps_1_1");
        // Clone() returns a more general type, hence the cast. The copy is a node of its own with
        // its own links, while both nodes call the same function.
        NiRefPtr<NiMaterialFragmentNode> spSample2 = static_cast<NiMaterialFragmentNode*>(spSample->Clone());
        // The slash separates several targets for one code block. The block is usable here because
        // ps_1_4 is also in the cache's list.
        NiRefPtr<NiMaterialFragmentNode> spMultiply =
            NiMakeTestFragment("MultiplyFloat3", "", {{"float3", "V1"}, {"float3", "V2"}}, {{"float3", "Output"}},
                               "\n    Output = V1 * V2;\n    ", "vs_1_1/ps_1_4");
        // FinalOpacity is linked to nothing and takes its default of 1.0, so the sampled alpha
        // does not reach the output.
        NiRefPtr<NiMaterialFragmentNode> spComposite = NiMakeTestFragment(
            "CompositeFinalRGBAColor", "",
            {{"float3", "FinalColor", nullptr, "(0.0, 0.0, 0.0)"}, {"float", "FinalOpacity", nullptr, "(1.0)"}},
            {{"float4", "OutputColor"}},
            "\n    OutputColor.rgb = FinalColor.rgb;\n    OutputColor.a = saturate(FinalOpacity);\n    ",
            "vs_1_1/ps_1_1");
        kGraph.spGraph->AddNode(spSample);
        kGraph.spGraph->AddNode(spSample2);
        kGraph.spGraph->AddNode(spMultiply);
        kGraph.spGraph->AddNode(spComposite);
        NiMaterialResource* pkColor = kGraph.spOut->AddInputResource("float4", "Color", "", "Color");
        kGraph.Finish();
        NiMaterialNodeGraph& kG = *kGraph.spGraph;
        ASSERT_TRUE(kG.ConnectToInput(pkUV, "TexCoord", spSample));
        ASSERT_TRUE(kG.ConnectToInput(pkSampler, "Sampler", spSample));
        ASSERT_TRUE(kG.ConnectToInput(pkUV, "TexCoord", spSample2));
        ASSERT_TRUE(kG.ConnectToInput(pkSampler, "Sampler", spSample2));
        ASSERT_TRUE(kG.ConnectToInput(pkFalse, "Saturate", spSample2));
        // ColorOut is a float4 and V1 a float3. The graph allows the link, and HLSL drops the
        // fourth component when the argument is passed.
        ASSERT_TRUE(kG.ConnectByName("ColorOut", spSample, "V1", spMultiply));
        ASSERT_TRUE(kG.ConnectByName("ColorOut", spSample2, "V2", spMultiply));
        ASSERT_TRUE(kG.ConnectByName("Output", spMultiply, "FinalColor", spComposite));
        ASSERT_TRUE(kG.ConnectFromOutput("OutputColor", spComposite, pkColor));
        EXPECT_TRUE(kGraph.Generate(kUniforms)) << kGraph.Errors() << "\n" << kGraph.Text();
        EXPECT_NE(kGraph.Text().find("sampler Base;\n"), std::string::npos);
        // spSample was added first but is called second, so its temporary ends in 1. Its Saturate
        // input is unlinked and shows the default, bool(true).
        EXPECT_NE(kGraph.Text().find("TextureRGBASample(In.UVSet0, Base, bool(true), ColorOut_CallOut1);"),
                  std::string::npos);
        // The call of spSample2, with the linked literal in place of the default. Checking both
        // texts shows that the two nodes share a function without mixing up their arguments or
        // temporaries.
        EXPECT_NE(kGraph.Text().find("TextureRGBASample(In.UVSet0, Base, bool(false), ColorOut_CallOut0);"),
                  std::string::npos);
    }
}
