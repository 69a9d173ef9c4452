// The material node graph: resources, nodes, code-block selection, links and the fragment library.
#include "NiMaterialNodeGraph.h"
#include "NiFakeGPUProgramCache.h"
#include "NiMaterialCodeBlock.h"
#include "NiMaterialFragmentLibrary.h"
#include "NiMaterialFragmentNode.h"
#include "NiMaterialLink.h"
#include "NiMaterialResource.h"
#include "NiMaterialResourceConsumerNode.h"
#include "NiMaterialResourceProducerNode.h"
#include "NiTObjectSet.h"
#include "ShaderGenerationTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
NiRefPtr<NiMaterialNodeGraph> MakeGraph(const char* pcPlatform = "DX9")
{
    NiRefPtr<NiFakeGPUProgramCache> spCache =
        new NiFakeGPUProgramCache(NiGPUProgram::PROGRAM_PIXEL, "ps_2_0", {"ps_2_0", "ps_1_4", "ps_1_1"});
    spCache->SetPlatform(pcPlatform);
    return new NiMaterialNodeGraph(spCache);
}

NiMaterialCodeBlock* MakeBlock(const char* pcLanguages, const char* pcPlatforms, const char* pcTargets,
                               const char* pcCode)
{
    NiMaterialCodeBlock* pkBlock = new NiMaterialCodeBlock;
    pkBlock->SetLanguages(pcLanguages);
    pkBlock->SetPlatforms(pcPlatforms);
    pkBlock->SetTargets(pcTargets);
    pkBlock->SetCode(pcCode);
    return pkBlock;
}
} // namespace

TEST(NiMaterialNodeGraphTest, CanConvertAllowsOnlyNarrowingBetweenFloatVectors)
{
    NiRefPtr<NiMaterialNodeGraph> spGraph = MakeGraph();
    struct Case
    {
        const char* pcSource;
        const char* pcDestination;
        bool bExpected;
    };
    const Case akCases[] = {
        {"float3", "float3", true},  {"float4x4", "float4x4", true},  {"sampler", "sampler", true},
        {"float4", "float3", true},  {"float4", "float2", true},      {"float4", "float", true},
        {"float3", "float2", true},  {"float3", "float", true},       {"float2", "float", true},
        {"float", "float2", false},  {"float2", "float3", false},     {"float3", "float4", false},
        {"float2", "float4", false}, {"float4x4", "float4x3", false}, {"int", "float", false},
        {"float", "int", false},     {"int4", "float4", false},       {"bool", "float", false},
    };
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(spGraph->CanConvert(kCase.pcSource, kCase.pcDestination), kCase.bExpected)
            << kCase.pcSource << " -> " << kCase.pcDestination;
    }
}

TEST(NiMaterialNodeGraphTest, ResourceCloneCopiesEveryFieldIntoANewObject)
{
    NiRefPtr<NiMaterialResource> spResource = new NiMaterialResource;
    spResource->SetType("float4x3");
    spResource->SetSemantic("SkinBoneMatrix");
    spResource->SetLabel("World");
    spResource->SetVariable("Bones");
    spResource->SetDefaultValue("(0.0)");
    spResource->SetCount(30);
    spResource->SetSource(NiMaterialResource::SOURCE_OBJECT);
    spResource->SetExtra(7);
    spResource->SetObjectKind(4);

    NiRefPtr<NiMaterialResource> spClone = spResource->Clone();
    ASSERT_NE(spClone.Get(), spResource.Get());
    EXPECT_EQ(spClone->GetType(), spResource->GetType());
    EXPECT_EQ(spClone->GetSemantic(), spResource->GetSemantic());
    EXPECT_EQ(spClone->GetLabel(), spResource->GetLabel());
    EXPECT_EQ(spClone->GetVariable(), spResource->GetVariable());
    EXPECT_EQ(spClone->GetDefaultValue(), spResource->GetDefaultValue());
    EXPECT_EQ(spClone->GetCount(), 30u);
    EXPECT_EQ(spClone->GetSource(), NiMaterialResource::SOURCE_OBJECT);
    EXPECT_EQ(spClone->GetExtra(), 7u);
    EXPECT_EQ(spClone->GetObjectKind(), 4u);

    NiRefPtr<NiMaterialResource> spFresh = new NiMaterialResource;
    EXPECT_FALSE(spFresh->GetType().Exists());
    EXPECT_EQ(spFresh->GetCount(), 1u);
    EXPECT_EQ(spFresh->GetSource(), NiMaterialResource::SOURCE_NONE);
}

TEST(NiMaterialNodeGraphTest, NodeResourcesAreFoundByVariableAndObject)
{
    NiRefPtr<NiMaterialResourceProducerNode> spNode = new NiMaterialResourceProducerNode("Uniforms", "Uniform");
    NiMaterialResource* pkA =
        spNode->AddOutputResource("float4", "Diffuse", "", "g_Diffuse", 1, NiMaterialResource::SOURCE_PREDEFINED, 0, 3);
    NiMaterialResource* pkB = spNode->AddOutputResource("float4", "Diffuse", "", "g_Diffuse");
    NiMaterialResource* pkStatic = spNode->AddStaticOutput("float3", "(1.0, 1.0, 1.0)");
    NiMaterialResource* pkIn = spNode->AddInputResource("float", "Fog", "", "FogDepth");

    EXPECT_EQ(pkA->GetRefCount(), 1u);
    EXPECT_EQ(pkA->GetExtra(), 3u);
    EXPECT_EQ(pkA->GetSource(), NiMaterialResource::SOURCE_PREDEFINED);
    EXPECT_EQ(spNode->FindOutput("g_Diffuse"), pkA);
    EXPECT_NE(spNode->FindOutput("g_Diffuse"), pkB);
    EXPECT_EQ(spNode->FindOutput("FogDepth"), nullptr);
    EXPECT_EQ(spNode->FindInput("FogDepth"), pkIn);
    EXPECT_EQ(pkStatic->GetSource(), NiMaterialResource::SOURCE_STATIC);
    EXPECT_EQ(pkStatic->GetDefaultValue(), "(1.0, 1.0, 1.0)");
    EXPECT_FALSE(pkStatic->GetVariable().Exists());

    EXPECT_TRUE(spNode->HasOutput(pkB));
    EXPECT_FALSE(spNode->HasInput(pkB));
    EXPECT_TRUE(spNode->ContainsResource(pkIn));
    NiRefPtr<NiMaterialResource> spOther = pkA->Clone();
    EXPECT_FALSE(spNode->ContainsResource(spOther));
    EXPECT_EQ(spNode->GetOutputCount(), 3u);
    EXPECT_EQ(spNode->GetOutput(3), nullptr);

    // Cloning a producer gives a plain node with cloned resources and no kind.
    NiRefPtr<NiMaterialNode> spClone = spNode->Clone();
    EXPECT_EQ(spClone->GetTypeRecord(), &NiMaterialNode::ms_kTypeRecord);
    EXPECT_EQ(spClone->GetName(), "Uniforms");
    ASSERT_EQ(spClone->GetOutputCount(), 3u);
    EXPECT_NE(spClone->GetOutput(0), pkA);
    EXPECT_EQ(spClone->GetOutput(0)->GetVariable(), pkA->GetVariable());
    EXPECT_EQ(spClone->GetInputCount(), 1u);
}

TEST(NiMaterialNodeGraphTest, FindFragmentClonesGetFreshResourcesAndShareCodeBlocks)
{
    NiRefPtr<NiMaterialFragmentLibrary> spLibrary = new NiMaterialFragmentLibrary(1);
    NiMaterialFragmentNode* pkFragment =
        NiMakeTestFragment("ScaleFloat3", "Scales a vector.", {{"float3", "V1"}, {"float", "Scale", nullptr, "(0.5)"}},
                           {{"float3", "Output"}}, "\n    Output = Scale * V1;\n    ");
    spLibrary->AddFragment(pkFragment);
    spLibrary->AddFragment(NiMakeTestFragment("ScaleFloat3", "Second of the name.", {}, {}, ""));
    EXPECT_EQ(spLibrary->GetVersion(), 1u);
    EXPECT_EQ(spLibrary->GetFragmentCount(), 2u);

    EXPECT_EQ(spLibrary->FindFragment("ScaleFloat3", false), pkFragment);
    EXPECT_EQ(spLibrary->FindFragment("ScaleFloat", false), nullptr);
    EXPECT_EQ(spLibrary->FindFragment("ScaleFloat4", true), nullptr);

    NiRefPtr<NiMaterialFragmentNode> spA = spLibrary->FindFragment("ScaleFloat3", true);
    NiRefPtr<NiMaterialFragmentNode> spB = spLibrary->FindFragment("ScaleFloat3", true);
    ASSERT_TRUE(spA && spB);
    EXPECT_NE(spA.Get(), spB.Get());
    EXPECT_NE(spA.Get(), pkFragment);
    EXPECT_EQ(spA->GetTypeRecord(), &NiMaterialFragmentNode::ms_kTypeRecord);
    EXPECT_EQ(spA->GetType(), "Vertex/Pixel");
    EXPECT_STREQ(spA->GetDescription().GetText(), "Scales a vector.");
    ASSERT_EQ(spA->GetInputCount(), 2u);
    for (std::uint32_t i = 0; i < 2; i++)
    {
        EXPECT_NE(spA->GetInput(i), spB->GetInput(i));
        EXPECT_NE(spA->GetInput(i), pkFragment->GetInput(i));
        EXPECT_EQ(spA->GetInput(i)->GetVariable(), spB->GetInput(i)->GetVariable());
        EXPECT_EQ(spA->GetInput(i)->GetType(), spB->GetInput(i)->GetType());
        EXPECT_EQ(spA->GetInput(i)->GetDefaultValue(), pkFragment->GetInput(i)->GetDefaultValue());
    }
    EXPECT_NE(spA->GetOutput(0), spB->GetOutput(0));
    ASSERT_EQ(spA->GetCodeBlockCount(), 1u);
    EXPECT_EQ(spA->GetCodeBlock(0), pkFragment->GetCodeBlock(0));
    EXPECT_EQ(spB->GetCodeBlock(0), pkFragment->GetCodeBlock(0));
    EXPECT_EQ(pkFragment->GetCodeBlock(0)->GetRefCount(), 3u);
}

TEST(NiMaterialNodeGraphTest, SelectCodeBlockPrefersTargetsInListOrder)
{
    NiRefPtr<NiMaterialFragmentNode> spFragment = new NiMaterialFragmentNode;
    NiMaterialCodeBlock* pkOld = MakeBlock("hlsl/Cg", "DX9/Xenon/PS3", "ps_1_1", "old");
    spFragment->AddCodeBlock(pkOld);
    const NiInternedString akTargets[] = {"ps_2_0", "ps_1_4", "ps_1_1"};
    EXPECT_EQ(spFragment->SelectCodeBlock("hlsl", "DX9", akTargets, 3), pkOld);

    // A later block for a preferred target wins over an earlier block for a later target.
    NiMaterialCodeBlock* pkNew = MakeBlock("hlsl/Cg", "DX9/Xenon/PS3", "vs_1_1/ps_2_0", "new");
    spFragment->AddCodeBlock(pkNew);
    EXPECT_EQ(spFragment->SelectCodeBlock("hlsl", "DX9", akTargets, 3), pkNew);
    EXPECT_EQ(spFragment->SelectCodeBlock("hlsl", "DX9", akTargets + 1, 2), pkOld);

    const NiInternedString akNone[] = {"vs_3_0", "ps_3_0"};
    EXPECT_EQ(spFragment->SelectCodeBlock("hlsl", "DX9", akNone, 2), nullptr);
    EXPECT_EQ(spFragment->SelectCodeBlock("hlsl", "DX9", akTargets, 0), nullptr);
    EXPECT_EQ(spFragment->SelectCodeBlock("glsl", "DX9", akTargets, 3), nullptr);
    EXPECT_EQ(spFragment->SelectCodeBlock("hlsl", "D3D10", akTargets, 3), nullptr);
    // Case does not matter for any of the three lists.
    const NiInternedString akUpper[] = {"PS_2_0"};
    EXPECT_EQ(spFragment->SelectCodeBlock("HLSL", "dx9", akUpper, 1), pkNew);
}

TEST(NiMaterialNodeGraphTest, ListTestFindsTheWantedTextAnywhereIgnoringCase)
{
    struct Case
    {
        const char* pcList;
        const char* pcWanted;
        bool bExpected;
    };
    const Case akCases[] = {
        {"DX9/Xenon/PS3", "DX9", true},
        {"DX9/Xenon/PS3", "dx9", true},
        {"DX9/Xenon/PS3", "xenon", true},
        {"vs_1_1/ps_2_0", "ps_2_0", true},
        {"vs_1_1/ps_2_0", "ps_2", true},
        {"vs_1_1/ps_2_0", "ps_3_0", false},
        {"DX9", "DX9", true},
        {"DX9", "DX9/Xenon", false},
        {"DX9/Xenon/PS3", "", false},
        {"", "", true},
        {nullptr, "DX9", false},
        {"DX9", nullptr, false},
        {nullptr, nullptr, false},
    };
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(NiMaterialFragmentNode::ListContains(kCase.pcList, kCase.pcWanted), kCase.bExpected)
            << (kCase.pcList ? kCase.pcList : "(null)") << " / " << (kCase.pcWanted ? kCase.pcWanted : "(null)");
    }
}

TEST(NiMaterialNodeGraphTest, GraphTakesThePlatformOfItsCache)
{
    NiRefPtr<NiFakeGPUProgramCache> spCache =
        new NiFakeGPUProgramCache(NiGPUProgram::PROGRAM_VERTEX, "vs_2_0", {"vs_2_0"});
    NiRefPtr<NiMaterialNodeGraph> spGraph = new NiMaterialNodeGraph(spCache);
    EXPECT_EQ(spGraph->GetPlatform(), "DX9");
    EXPECT_EQ(spGraph->GetProgramCache(), spCache.Get());
    EXPECT_EQ(spCache->GetRefCount(), 2u);
}

class NiMaterialNodeGraphLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spGraph = MakeGraph();
        m_spIn = new NiMaterialResourceProducerNode("VertexIn", "Vertex");
        m_pkPosition = m_spIn->AddOutputResource("float4", "Position", "Local", "Position");
        m_pkUV = m_spIn->AddOutputResource("float2", "TexCoord", "", "UV");
        m_spFragment = NiMakeTestFragment("Pass", "", {{"float3", "V1"}, {"float3", "V2"}}, {{"float3", "Output"}},
                                          "\n    Output = V1 + V2;\n    ");
        m_spOut = new NiMaterialResourceConsumerNode("VertexOut", "Vertex");
        m_pkColor = m_spOut->AddInputResource("float3", "Color", "", "Color");
        m_spGraph->AddNode(m_spIn);
        m_spGraph->AddNode(m_spFragment);
        m_spGraph->AddNode(m_spOut);
    }

    NiRefPtr<NiMaterialNodeGraph> m_spGraph;
    NiRefPtr<NiMaterialResourceProducerNode> m_spIn;
    NiRefPtr<NiMaterialFragmentNode> m_spFragment;
    NiRefPtr<NiMaterialResourceConsumerNode> m_spOut;
    NiMaterialResource* m_pkPosition = nullptr;
    NiMaterialResource* m_pkUV = nullptr;
    NiMaterialResource* m_pkColor = nullptr;
};

TEST_F(NiMaterialNodeGraphLinkTest, ConnectOperationsCheckResourcesNodesAndTypes)
{
    NiMaterialResource* pkV1 = m_spFragment->GetInput(0);
    NiMaterialResource* pkV2 = m_spFragment->GetInput(1);

    // float4 narrows to float3; float2 does not widen.
    EXPECT_TRUE(m_spGraph->Connect(m_pkPosition, pkV1));
    EXPECT_FALSE(m_spGraph->Connect(m_pkUV, pkV2));
    EXPECT_FALSE(m_spGraph->Connect(nullptr, pkV2));
    EXPECT_EQ(m_spGraph->GetLinkCount(), 1u);
    NiMaterialLink* pkLink = m_spGraph->GetLink(0);
    EXPECT_EQ(pkLink->GetSourceNode(), m_spIn.Get());
    EXPECT_EQ(pkLink->GetDestinationNode(), m_spFragment.Get());
    EXPECT_FALSE(pkLink->GetVariableName().Exists());

    EXPECT_FALSE(m_spGraph->ConnectByName("Missing", m_spIn, "V2", m_spFragment));
    EXPECT_FALSE(m_spGraph->ConnectByName("Position", m_spIn, "Missing", m_spFragment));
    EXPECT_EQ(m_spGraph->GetLinkCount(), 1u);
    EXPECT_TRUE(m_spGraph->ConnectByName("Position", m_spIn, "V2", m_spFragment));

    EXPECT_TRUE(m_spGraph->ConnectToInput(m_spFragment->GetOutput(0), "Color", m_spOut));
    EXPECT_FALSE(m_spGraph->ConnectToInput(m_spFragment->GetOutput(0), "Missing", m_spOut));
    EXPECT_EQ(m_spGraph->GetLinkCount(), 3u);

    // A resource outside the graph: ConnectFromOutput links it with no destination node, Connect refuses it.
    NiRefPtr<NiMaterialResource> spLoose = new NiMaterialResource;
    spLoose->SetType("float2");
    EXPECT_FALSE(m_spGraph->Connect(m_pkUV, spLoose));
    EXPECT_FALSE(m_spGraph->ConnectToInput(spLoose, "Color", m_spOut));
    EXPECT_TRUE(m_spGraph->ConnectFromOutput("UV", m_spIn, spLoose));
    ASSERT_EQ(m_spGraph->GetLinkCount(), 4u);
    EXPECT_EQ(m_spGraph->GetLink(3)->GetDestinationNode(), nullptr);
    EXPECT_EQ(m_spGraph->GetLink(3)->GetSourceNode(), m_spIn.Get());
    EXPECT_FALSE(m_spGraph->ConnectFromOutput("Missing", m_spIn, spLoose));

    // A refused link is not kept and dies with the caller's reference.
    NiRefPtr<NiMaterialLink> spBad = new NiMaterialLink(m_pkUV, m_spIn, pkV1, m_spFragment);
    EXPECT_FALSE(m_spGraph->AddLink(spBad));
    EXPECT_EQ(spBad->GetRefCount(), 1u);
    EXPECT_FALSE(m_spGraph->AddLink(nullptr));
    NiRefPtr<NiMaterialLink> spHalf = new NiMaterialLink(m_pkUV, m_spIn, nullptr, nullptr);
    EXPECT_FALSE(m_spGraph->ValidateLink(spHalf));
    EXPECT_EQ(m_spGraph->GetLinkCount(), 4u);
}

TEST_F(NiMaterialNodeGraphLinkTest, LinksAreFoundAndNamedInLinkOrder)
{
    NiMaterialResource* pkV1 = m_spFragment->GetInput(0);
    NiMaterialResource* pkV2 = m_spFragment->GetInput(1);
    ASSERT_TRUE(m_spGraph->Connect(m_pkPosition, pkV1));
    ASSERT_TRUE(m_spGraph->Connect(m_pkPosition, pkV2));
    ASSERT_TRUE(m_spGraph->Connect(m_spFragment->GetOutput(0), m_pkColor));
    ASSERT_TRUE(m_spGraph->Connect(m_pkPosition, m_pkColor));

    EXPECT_EQ(m_spGraph->FindLinkFrom(m_pkPosition, 0), m_spGraph->GetLink(0));
    EXPECT_EQ(m_spGraph->FindLinkFrom(m_pkPosition, 1), m_spGraph->GetLink(1));
    EXPECT_EQ(m_spGraph->FindLinkFrom(m_pkPosition, 2), m_spGraph->GetLink(3));
    EXPECT_EQ(m_spGraph->FindLinkFrom(m_pkPosition, 3), nullptr);
    EXPECT_EQ(m_spGraph->FindLinkTo(m_pkColor, 0), m_spGraph->GetLink(2));
    EXPECT_EQ(m_spGraph->FindLinkTo(m_pkColor, 1), m_spGraph->GetLink(3));
    EXPECT_EQ(m_spGraph->FindLinkTo(m_pkUV, 0), nullptr);

    m_spGraph->GetLink(1)->SetVariableName("Kept");
    m_spGraph->SetLinkNamesFrom(m_pkPosition, "In.Position", false);
    EXPECT_EQ(m_spGraph->GetLink(0)->GetVariableName(), "In.Position");
    EXPECT_EQ(m_spGraph->GetLink(1)->GetVariableName(), "Kept");
    EXPECT_EQ(m_spGraph->GetLink(3)->GetVariableName(), "In.Position");
    m_spGraph->SetLinkNamesTo(m_pkColor, "Out.Color", true);
    EXPECT_EQ(m_spGraph->GetLink(2)->GetVariableName(), "Out.Color");
    EXPECT_EQ(m_spGraph->GetLink(3)->GetVariableName(), "Out.Color");
    EXPECT_EQ(m_spGraph->GetLink(0)->GetVariableName(), "In.Position");
}

TEST_F(NiMaterialNodeGraphLinkTest, NodesAreFoundByResourceAndByName)
{
    NiRefPtr<NiMaterialResourceProducerNode> spSecond = new NiMaterialResourceProducerNode("VertexIn", "Vertex");
    m_spGraph->AddNode(spSecond);
    EXPECT_EQ(m_spGraph->FindNodeByName("VertexIn", 0), m_spIn.Get());
    EXPECT_EQ(m_spGraph->FindNodeByName("VertexIn", 1), spSecond.Get());
    EXPECT_EQ(m_spGraph->FindNodeByName("VertexIn", 2), nullptr);
    EXPECT_EQ(m_spGraph->FindNodeByName("PixelOut", 0), nullptr);
    EXPECT_EQ(m_spGraph->FindNodeWithResource(m_pkColor), m_spOut.Get());
    EXPECT_EQ(m_spGraph->FindNodeWithResource(m_spFragment->GetOutput(0)), m_spFragment.Get());
    EXPECT_EQ(m_spGraph->FindNodeWithResource(nullptr), nullptr);

    ASSERT_TRUE(m_spGraph->Connect(m_pkPosition, m_pkColor));
    m_spGraph->Clear();
    EXPECT_EQ(m_spGraph->GetNodeCount(), 0u);
    EXPECT_EQ(m_spGraph->GetLinkCount(), 0u);
    EXPECT_EQ(m_spIn->GetRefCount(), 1u);
}

TEST(NiTObjectSetTest, HoldsOneReferencePerStoredObject)
{
    NiRefPtr<NiMaterialResource> spA = new NiMaterialResource;
    NiRefPtr<NiMaterialResource> spB = new NiMaterialResource;
    {
        NiTObjectSet<NiMaterialResource> kSet;
        EXPECT_EQ(kSet.Add(spA), 0u);
        EXPECT_EQ(kSet.Add(spB), 1u);
        EXPECT_EQ(kSet.Add(spA), 2u);
        EXPECT_EQ(kSet.Add(nullptr), 3u);
        EXPECT_EQ(spA->GetRefCount(), 3u);
        kSet.RemoveAt(0);
        EXPECT_EQ(kSet.GetSize(), 3u);
        EXPECT_EQ(kSet.GetAt(0), nullptr);
        EXPECT_EQ(spA->GetRefCount(), 2u);
        kSet.RemoveAll();
        EXPECT_EQ(kSet.GetSize(), 0u);
        EXPECT_EQ(spA->GetRefCount(), 1u);
        kSet.Add(spB);
    }
    EXPECT_EQ(spB->GetRefCount(), 1u);

    // An object whose only reference is the set's lives until the set lets it go.
    NiTObjectSet<NiMaterialResource> kOwner;
    kOwner.Add(new NiMaterialResource);
    EXPECT_EQ(kOwner.GetAt(0)->GetRefCount(), 1u);
}
