// Choosing an implementation against a capability record, the engine description, and the renderer shader's
// passes, stages and states made by GetD3DShader (without a device: constant maps and declarations need one).
#include "NSBRegistryTest.h"
#include "NSBShader.h"
#include "NiBinaryShader.h"
#include "NiD3DPassLimits.h"
#include "NiD3DRenderPass.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderDeclaration.h"
#include "NiD3DShaderDescription.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"

#include <d3d9caps.h>
#include <d3d9types.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs a shader named Water from its implementations to the finished renderer shader, with no
// device present. A test adds implementations with their requirements, has them scored against a
// capability record, and asks GetD3DShader for the result, which is null when nothing fits or the
// set-up fails. Later tests look inside that result: passes, stages, states, declaration streams,
// the engine description and global transforms. The capability record is built anew for each test,
// so a test may change it, while the pass limits are global and have to be restored.
constexpr std::uint32_t PS(std::uint32_t uiMajor, std::uint32_t uiMinor)
{
    return 0xFFFF0000u | (uiMajor << 8) | uiMinor;
}
// A version token keeps the major version in the second byte and the minor in the lowest, so
// tokens of one kind compare as numbers: 1.4 ends in 0x0104, below 2.0 at 0x0200. Vertex tokens
// start with 0xFFFE and pixel tokens with 0xFFFF, so the two kinds must not be compared with each
// other.
constexpr std::uint32_t VS(std::uint32_t uiMajor, std::uint32_t uiMinor)
{
    return 0xFFFE0000u | (uiMajor << 8) | uiMinor;
}

class NSBShaderCreationTest : public NSBRegistryTest
{
protected:
    void SetUp() override
    {
        NSBRegistryTest::SetUp();
        m_spShader = new NSBShader;
        m_spShader->SetName("Water");
        // Hardware: pixel 1.4, vertex 2.0, no user versions, no software vertex processing, Direct3D 9; the
        // lowest versions as the renderer reports them (version 0.0 of each kind).
        const std::uint32_t uiNoUser = 0xFFFE0000u;
        // The fields are filled by position, so a field added to HardwareCaps has to be added here
        // in the same place.
        m_kCaps = {PS(1, 4), PS(0, 0), PS(1, 4), VS(2, 0), VS(0, 0), VS(2, 0), uiNoUser, uiNoUser, uiNoUser, 2, false};
    }
    void TearDown() override
    {
        // The shader is let go before the base releases the registry, the reverse of the order in
        // SetUp.
        m_spShader = nullptr;
        NSBRegistryTest::TearDown();
    }

    // Versions are passed as PS and VS tokens; leaving out the vertex version stores 0, which asks
    // for none.
    NSBImplementation* Add(const char* pcName, std::uint32_t uiIndex, std::uint32_t uiPS, std::uint32_t uiVS = 0)
    {
        NSBImplementation* pkImpl = m_spShader->GetOrCreateImplementation(pcName, true, uiIndex);
        pkImpl->GetRequirements()->m_uiPSVersion = uiPS;
        pkImpl->GetRequirements()->m_uiVSVersion = uiVS;
        return pkImpl;
    }

    NSBShaderPtr m_spShader;
    NSBShader::HardwareCaps m_kCaps;
};

// Pixel 2.0 exceeds the hardware's 1.4 and scores 0; 1.1 lies below it and scores 1, so it is
// chosen although it stands second.
TEST_F(NSBShaderCreationTest, BestImplementationFitsTheHardware)
{
    NSBImplementation* pkHigh = Add("PS20", 0, PS(2, 0));
    NSBImplementation* pkLow = Add("PS11", 1, PS(1, 1));
    EXPECT_EQ(NSBShader::IsImplementationValid(pkHigh, m_kCaps), 0u);
    EXPECT_EQ(NSBShader::IsImplementationValid(pkLow, m_kCaps), 1u);
    EXPECT_EQ(m_spShader->FindBestImplementation(m_kCaps), pkLow);
    // Asking for implementation 5 of 2 falls back to the best one.
    NiBinaryShaderPtr spD3D = m_spShader->GetD3DShader(nullptr, 5, m_kCaps);
    ASSERT_TRUE(spD3D);
    EXPECT_EQ(pkLow->GetLastShader(), spD3D);
    // The shader carries the number that was asked for, not index 1 of the implementation actually
    // used.
    EXPECT_EQ(spD3D->GetImplementation(), 5u);
    EXPECT_STREQ(spD3D->GetName(), "Water");
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NSBShaderCreationTest, ValidButAboveTheRequestedVersionIsNotChosen)
{
    m_kCaps.m_uiPS = PS(1, 1); // requested below the highest
    NSBImplementation* pkBetween = Add("PS14", 0, PS(1, 4));
    EXPECT_EQ(NSBShader::IsImplementationValid(pkBetween, m_kCaps), 1u);
    EXPECT_EQ(m_spShader->FindBestImplementation(m_kCaps), nullptr);
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* ERROR: Unable to find usable implementation for Water\n");
    EXPECT_EQ(m_spShader->GetD3DShader(nullptr, 0xFFFFFFFFu, m_kCaps), nullptr);
    // Exactly the requested versions: 2.
    NSBImplementation* pkExact = Add("Exact", 1, PS(1, 1), VS(2, 0));
    EXPECT_EQ(NSBShader::IsImplementationValid(pkExact, m_kCaps), 2u);
}

// Both score 0 at first: one demands software vertex processing, the other needs it because vertex
// 3.0 is above the hardware's 2.0, and none is available.
TEST_F(NSBShaderCreationTest, SoftwareVertexProcessingRules)
{
    NSBImplementation* pkRequired = Add("Required", 0, PS(1, 1));
    pkRequired->GetRequirements()->m_bSoftwareVPRequired = true;
    NSBImplementation* pkFallback = Add("Fallback", 1, PS(1, 1), VS(3, 0));
    pkFallback->GetRequirements()->m_bSoftwareVPFallback = true;
    EXPECT_EQ(NSBShader::IsImplementationValid(pkRequired, m_kCaps), 0u);
    EXPECT_EQ(NSBShader::IsImplementationValid(pkFallback, m_kCaps), 0u);
    EXPECT_EQ(m_spShader->FindBestImplementation(m_kCaps), nullptr);

    m_kCaps.m_bSoftwareVPAvailable = true;
    // The platform flag takes this one out of the running, which leaves the fallback as the sole
    // candidate.
    pkRequired->GetRequirements()->m_uiPlatformFlags = 8; // XENON only: never on this hardware
    EXPECT_EQ(m_spShader->FindBestImplementation(m_kCaps), pkFallback);
    // The fallback ends up marked to run with software vertex processing.
    EXPECT_TRUE(pkFallback->GetSoftwareVP());
}

TEST_F(NSBShaderCreationTest, PassesStagesAndStates)
{
    NSBImplementation* pkImpl = Add("Main", 0, PS(1, 1));
    pkImpl->GetRequirements()->m_uiBonesPerPartition = 30;
    pkImpl->GetRenderStateGroup()->SetState(6, 14, false); // SRCBLEND INVBLENDFACTOR
    NSBPass* pkFirst = pkImpl->GetPass(0, true);
    pkFirst->GetStage(0, true)->GetTextureStageGroup()->SetState(0, 3, false); // COLOROP
    // This makes stage slots 0 to 2. The slot count, not the two stages that hold states, is what
    // the device limit is held against.
    NSBTextureStage* pkThird = pkFirst->GetStage(2, true);
    pkThird->GetSamplerStageGroup()->SetState(5, 4, true); // minification pyramidal
    pkFirst->GetPixelProgram().m_kFile = "water.psh";
    pkImpl->GetPass(2, true)->SetName("second");

    NiD3DPassLimits::Reset(); // 2 stages
    NiBinaryShaderPtr spD3D = m_spShader->GetD3DShader(nullptr, 0, m_kCaps);
    EXPECT_FALSE(spD3D) << "three stage slots on a two-stage device";

    NSBShader::HardwareCaps kCaps = m_kCaps;
    // A device with four stages takes the pass.
    D3DCAPS9 kDeviceCaps{};
    kDeviceCaps.MaxTextureBlendStages = 4;
    kDeviceCaps.MaxSimultaneousTextures = 4;
    NiD3DPassLimits::SetFromCaps(kDeviceCaps);
    spD3D = m_spShader->GetD3DShader(nullptr, 0, kCaps);
    // The limits are put back before the next ASSERT, which on failure would leave the test and
    // hand four stages on to later tests.
    NiD3DPassLimits::Reset();
    ASSERT_TRUE(spD3D);
    EXPECT_EQ(spD3D->GetBonesPerPartition(), 30u);
    ASSERT_EQ(spD3D->GetPassCount(), 2u); // pass slots 0 and 2 become passes 0 and 1
    NiD3DRenderPass* pkPass = spD3D->GetPass(0);
    EXPECT_STREQ(pkPass->GetPixelProgramFile(), "water.psh");
    ASSERT_TRUE(pkPass->GetStage(0));
    ASSERT_TRUE(pkPass->GetStage(2));
    EXPECT_EQ(pkPass->GetStage(2)->GetStage(), 2u);
    std::uint32_t uiValue = 0;
    bool bSaved = false;
    // COLOROP went in as state 0 with value 3; it is read by its Direct3D number and holds 4.
    ASSERT_TRUE(pkPass->GetStage(0)->GetStageStateSet()->GetStageState(D3DTSS_COLOROP, uiValue, bSaved));
    EXPECT_EQ(uiValue, 4u);
    // The sampler state is read back under the same 5 it was set with; only its value was
    // converted, from 4 to 6.
    ASSERT_TRUE(pkPass->GetStage(2)->GetStageStateSet()->GetSamplerState(5, uiValue, bSaved));
    EXPECT_EQ(uiValue, 6u);
    EXPECT_TRUE(bSaved);
    // The implementation's render states end up on the shader, not on a pass.
    ASSERT_TRUE(spD3D->GetRenderStateSet());
    ASSERT_TRUE(spD3D->GetRenderStateSet()->GetRenderState(D3DRS_SRCBLEND, uiValue, bSaved));
    EXPECT_EQ(uiValue, 15u);
}

TEST_F(NSBShaderCreationTest, VertexProgramsNeedAPackingDefinition)
{
    NSBImplementation* pkImpl = Add("Main", 0, PS(1, 1));
    // The file name alone makes the implementation count as using vertex shaders; the file itself
    // is not needed.
    pkImpl->GetPass(0, true)->GetVertexProgram().m_kFile = "water.vsh";
    EXPECT_FALSE(m_spShader->GetD3DShader(nullptr, 0, m_kCaps));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0], "* ERROR: NSBImplementation::SetupNiBinaryShader\n    Failed to find packing definition "
                            "for implementation that uses vertex shaders.\n    Shader Water, implementation Main\n");
    pkImpl->SetPackingDef("Missing");
    EXPECT_FALSE(m_spShader->GetD3DShader(nullptr, 0, m_kCaps)) << "an unknown packing definition gives no shader";
    // Neither failed attempt leaves a shader behind on the implementation.
    EXPECT_EQ(pkImpl->GetLastShader(), nullptr);
}

TEST_F(NSBShaderCreationTest, PackingDeclarationStreams)
{
    NSBPackingDef* pkDef = m_spShader->GetPackingDef("Pack", true);
    pkDef->AddPackingEntry(0, 0, 0, 2, 0, 14, 0);
    pkDef->AddPackingEntry(0, 1, 3, 2, 0, 14, 0);
    pkDef->AddPackingEntry(1, 2, 5, 1, 0, 14, 0);
    std::uint32_t uiStreams = 0, uiMax = 0;
    ASSERT_TRUE(pkDef->CountStreams(uiStreams, uiMax));
    EXPECT_EQ(uiStreams, 2u);
    // This is the largest number of entries in one stream: stream 0 has two, stream 1 has one.
    EXPECT_EQ(uiMax, 2u);
    // The counts come first because they size the declaration that is filled next.
    NiRefPtr<NiD3DShaderDeclaration> spDecl =
        NiD3DShaderDeclaration::CreateDeclaration(nullptr, nullptr, 16, uiMax, uiStreams);
    ASSERT_TRUE(spDecl);
    pkDef->FillShaderDeclaration(*spDecl);
    ASSERT_TRUE(spDecl->GetEntry(1, 0));
    EXPECT_EQ(spDecl->GetEntry(1, 0)->uiInput, 5u); // the stream-1 entry is its stream's entry 0
    EXPECT_EQ(spDecl->GetEntry(0, 1)->uiInput, 3u);
}

TEST_F(NSBShaderCreationTest, DescriptionListsAttributesAndImplementations)
{
    m_spShader->GetAttributeTable()->AddAttribDesc_Bool("Glow", nullptr, false, true);
    m_spShader->GetGlobalAttributeTable()->AddAttribDesc_Bool("g_Global", nullptr, false, true);
    NSBImplementation* pkImpl = Add("Main", 0, PS(1, 1));
    pkImpl->GetRequirements()->m_uiBinormalTangentMethod = 0x1000;
    m_spShader->GetOrCreateImplementation("NoRequirements", true, 2);
    NiD3DShaderDescription* pkDesc = m_spShader->GetShaderDesc();
    ASSERT_TRUE(pkDesc);
    EXPECT_EQ(m_spShader->GetShaderDesc(), pkDesc);
    // Global attributes stay out of the description, so one of the two added is counted.
    EXPECT_EQ(pkDesc->GetAttributeCount(), 1u);
    EXPECT_TRUE(pkDesc->FindAttributeDescription("Glow"));
    EXPECT_EQ(pkDesc->GetImplementationCount(), 2u);
    EXPECT_EQ(pkDesc->GetBinormalTangentMethod(), 0x1000u);
    ASSERT_TRUE(pkDesc->GetImplementationDescription(2));
    // Lookup goes by the implementation's index: 0 and 2 exist, so 1 gives null and not the second
    // in the list.
    EXPECT_EQ(pkDesc->GetImplementationDescription(1), nullptr);
    // Building the description does not give an implementation requirements it lacked.
    EXPECT_FALSE(m_spShader->GetImplementation(2)->HasRequirements());
}
} // namespace

namespace
{
// The global transforms are registered only while the stages are set up: the stage keeps the name, the registry
// is left as it was.
TEST_F(NSBShaderCreationTest, GlobalTransformsAreRegisteredForTheSetUpOnly)
{
    float afMatrix[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    m_spShader->GetGlobalAttributeTable()->AddAttribDesc_Matrix4("g_Scroll", nullptr, false, afMatrix);
    NSBImplementation* pkImpl = Add("Main", 0, PS(1, 1));
    NSBTextureStage* pkStage = pkImpl->GetPass(0, true)->GetStage(0, true);
    pkStage->SetTextureTransformFlags(NSBTextureStage::TRANSFORM_GLOBAL | 1);
    // Attribute names ignore case, so this refers to g_Scroll; the stage keeps the spelling given
    // here.
    pkStage->SetGlobalName("G_SCROLL");
    NSBTextureStage* pkMissing = pkImpl->GetPass(0, false)->GetStage(1, true);
    pkMissing->SetTextureTransformFlags(NSBTextureStage::TRANSFORM_GLOBAL);
    pkMissing->SetGlobalName("g_Nowhere");

    NiBinaryShaderPtr spD3D = m_spShader->GetD3DShader(nullptr, 0, m_kCaps);
    ASSERT_TRUE(spD3D) << "a missing global attribute does not stop the creation";
    EXPECT_STREQ(spD3D->GetPass(0)->GetStage(0)->GetGlobalTransformName(), "G_SCROLL");
    EXPECT_EQ(m_pkRegistry->GetGlobalConstantCount(), 0u);
}
} // namespace
