/*
 * Drives shaders through the renderer's draw call sequence and checks what they answer and in
 * which order they are called. DrawWithShader stands in for the renderer, so the tests share one
 * definition of the sequence. The base-class tests pin the default answers, the refused build-up
 * calls, initialization, the type record and the release of the name. The parameterized test
 * compares a recording shader's call log with a log built for the same number of passes, and the
 * last test stops the draw at its first call.
 */
#include "NiShader.h"

#include "NiBoundSphere.h"
#include "NiRecordingShader.h"
#include "NiSpatialTransform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Plays the renderer's part of the draw protocol for one geometry, as a concrete renderer runs it: the
// pipeline set-up, one round per pass while passes remain, and the clean-up. Answers the draw's result.
std::uint32_t DrawWithShader(NiShader& kShader, NiGeometryData::RendererData* pkData,
                             std::vector<NiGeometryData::RendererData*>* pkDrawnData = nullptr)
{
    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;
    // A nonzero answer leaves before RefreshPipeline, so EndPipeline is not called for a draw that
    // never began.
    const std::uint32_t uiResult = kShader.BeginPipeline(nullptr, nullptr, pkData, nullptr, nullptr, kWorld, kBound);
    if (uiResult != 0)
        return uiResult;
    kShader.RefreshPipeline(nullptr, nullptr, pkData, nullptr, nullptr, kWorld, kBound);
    // Zero here means there is nothing to draw: the loop is skipped, but EndPipeline still runs
    // and the draw answers 0.
    if (kShader.FirstPass() != 0)
    {
        // FirstPass has already granted the first round, so NextPass is asked only after a pass is
        // finished. With three passes NextPass is called three times, and its third answer, 0,
        // ends the loop.
        do
        {
            kShader.SetupPass(nullptr, nullptr, pkData, nullptr, nullptr, kWorld, kBound);
            kShader.SetupTransforms(nullptr, nullptr, nullptr, pkData, nullptr, nullptr, kWorld, kBound);
            // The answer replaces pkData for SetupPrograms and FinishPass, while the calls before
            // it get the geometry's original data.
            NiGeometryData::RendererData* pkDraw = kShader.PrepareGeometryData(nullptr, nullptr, pkData, nullptr);
            kShader.SetupPrograms(nullptr, nullptr, nullptr, pkDraw, nullptr, nullptr, kWorld, kBound);
            if (pkDrawnData)
                pkDrawnData->push_back(pkDraw);
            kShader.FinishPass(nullptr, nullptr, nullptr, pkDraw, nullptr, nullptr, kWorld, kBound);
        } while (kShader.NextPass() != 0);
    }
    kShader.EndPipeline(nullptr, nullptr, pkData, nullptr, nullptr, kWorld, kBound);
    return 0;
}

// The tests use only the address of this object, to tell one piece of renderer data from another.
class FakeRendererData : public NiGeometryData::RendererData
{
public:
    bool ContainsVertexData(std::uint32_t) const override { return false; }
};

TEST(NiShaderTest, BaseShaderAnswersTheProtocolDefaultsAndDrawsNothing)
{
    NiShaderPtr spShader = new NiShader;
    const NiSpatialTransform kWorld;
    const NiBoundSphere kBound;
    FakeRendererData kData;

    EXPECT_FALSE(spShader->GetName().Exists());
    EXPECT_EQ(spShader->GetImplementation(), 0u);
    EXPECT_TRUE(spShader->SetupGeometry(nullptr));
    EXPECT_EQ(spShader->BeginPipeline(nullptr, nullptr, &kData, nullptr, nullptr, kWorld, kBound), 0u);
    EXPECT_EQ(spShader->FirstPass(), 0u);
    EXPECT_EQ(spShader->NextPass(), 0u);
    EXPECT_EQ(spShader->PrepareGeometryData(nullptr, nullptr, &kData, nullptr), nullptr);

    // Stays empty because FirstPass answers 0, so the null from PrepareGeometryData never gets
    // recorded as a draw.
    std::vector<NiGeometryData::RendererData*> kDrawn;
    EXPECT_EQ(DrawWithShader(*spShader, &kData, &kDrawn), 0u);
    EXPECT_TRUE(kDrawn.empty());
}

TEST(NiShaderTest, BaseShaderRefusesTheBuildUpInterface)
{
    NiShaderPtr spShader = new NiShader;
    // Distinct nonzero start values, so that the checks at the end would reveal a refused call
    // that reset or overwrote its argument.
    std::uint32_t uiPass = 7;
    std::uint32_t uiType = 1;
    std::uint32_t uiStage = 3;
    EXPECT_FALSE(spShader->SupportsPassPrograms());
    EXPECT_EQ(spShader->CreateShaderDeclaration(15, 1), nullptr);
    EXPECT_FALSE(spShader->AppendRenderPass(uiPass));
    EXPECT_FALSE(spShader->SetPassAlphaBlend(0, true, false, NiAlphaProperty::ALPHA_SRCALPHA, false,
                                             NiAlphaProperty::ALPHA_INVSRCALPHA));
    EXPECT_FALSE(spShader->SetPipelineSwitch(true));
    EXPECT_FALSE(spShader->SetPassProgram(0, nullptr, uiType));
    EXPECT_EQ(spShader->GetPassConstantMap(0, 0), nullptr);
    EXPECT_FALSE(spShader->AssignPassSampler(0, uiStage, "Base", "g_Base", 0));
    EXPECT_EQ(spShader->GetInstanceDescriptor(), nullptr);
    EXPECT_EQ(uiPass, 7u);
    EXPECT_EQ(uiType, 1u);
    EXPECT_EQ(uiStage, 3u);
}

TEST(NiShaderTest, InitializeMarksTheShaderOnceAndAlwaysSucceeds)
{
    NiShaderPtr spShader = new NiShader;
    EXPECT_FALSE(spShader->IsInitialized());
    EXPECT_TRUE(spShader->Initialize());
    EXPECT_TRUE(spShader->IsInitialized());
    // A repeated call must succeed too and leave the shader marked as initialized.
    EXPECT_TRUE(spShader->Initialize());
    EXPECT_TRUE(spShader->IsInitialized());
}

TEST(NiShaderTest, TypeRecordNamesTheShaderAsARootClass)
{
    // The object is a derived shader, yet the exact-kind check below expects the NiShader record,
    // so the recording shader must not report a type record of its own.
    NiShaderPtr spShader = new NiRecordingShader("Water");
    EXPECT_STREQ(NiShader::ms_kTypeRecord.GetName(), "NiShader");
    EXPECT_EQ(NiShader::ms_kTypeRecord.GetBaseRecord(), nullptr);
    EXPECT_TRUE(NiIsKindOf(NiShader::ms_kTypeRecord, spShader.Get()));
    EXPECT_TRUE(NiIsExactKindOf(NiShader::ms_kTypeRecord, spShader.Get()));
}

TEST(NiShaderTest, DestroyingTheShaderReleasesItsName)
{
    // This handle keeps the string alive throughout, so its count can still be read after the
    // shader is gone.
    const NiInternedString kName("ShaderNameHeldOnlyHere");
    const std::uint32_t uiBefore = kName.GetRefCount();
    {
        // The inner scope ends the only smart pointer to the shader, which destroys it before the
        // last count is read.
        NiShaderPtr spShader = new NiRecordingShader("ShaderNameHeldOnlyHere", 2);
        EXPECT_EQ(spShader->GetName(), kName);
        EXPECT_EQ(spShader->GetImplementation(), 2u);
        // The shader must hold exactly one reference to its name; a second one, or a missing
        // release, would break one of the two counts.
        EXPECT_EQ(kName.GetRefCount(), uiBefore + 1);
    }
    EXPECT_EQ(kName.GetRefCount(), uiBefore);
}

struct ProtocolCase
{
    std::uint32_t m_uiPasses;
    std::vector<std::string> m_kExpected;
};

class NiShaderProtocolTest : public ::testing::TestWithParam<ProtocolCase>
{
};

TEST_P(NiShaderProtocolTest, RunsThePassesInProtocolOrder)
{
    NiRecordingShaderPtr spShader = new NiRecordingShader("Proto");
    spShader->SetPassCount(GetParam().m_uiPasses);
    FakeRendererData kData;
    // A separate object from kData, so the pointer comparison fails if a pass draws with the data
    // it was handed instead of the prepared data.
    FakeRendererData kPrepared;
    spShader->SetPreparedData(&kPrepared);

    std::vector<NiGeometryData::RendererData*> kDrawn;
    EXPECT_EQ(DrawWithShader(*spShader, &kData, &kDrawn), 0u);
    EXPECT_EQ(spShader->GetLog(), GetParam().m_kExpected);
    // Every pass draws with what PrepareGeometryData answered.
    EXPECT_EQ(kDrawn, std::vector<NiGeometryData::RendererData*>(GetParam().m_uiPasses, &kPrepared));
}

// One round of the loop in DrawWithShader. NextPass closes the round, so it is also logged after
// the last pass.
const std::vector<std::string> kPassCalls = {"SetupPass",     "SetupTransforms", "PrepareGeometryData",
                                             "SetupPrograms", "FinishPass",      "NextPass"};

// Builds the whole log for a successful draw: three opening calls, six per pass and one closing
// call. That gives 4 entries for no passes, 10 for one and 22 for three.
std::vector<std::string> ExpectedLog(std::uint32_t uiPasses)
{
    std::vector<std::string> kLog = {"BeginPipeline", "RefreshPipeline", "FirstPass"};
    for (std::uint32_t i = 0; i < uiPasses; i++)
        kLog.insert(kLog.end(), kPassCalls.begin(), kPassCalls.end());
    kLog.push_back("EndPipeline");
    return kLog;
}

// Covers the skipped loop, a loop left after its first round and a loop that repeats.
INSTANTIATE_TEST_SUITE_P(PassCounts, NiShaderProtocolTest,
                         ::testing::Values(ProtocolCase{0, ExpectedLog(0)}, ProtocolCase{1, ExpectedLog(1)},
                                           ProtocolCase{3, ExpectedLog(3)}));

TEST(NiShaderTest, NonzeroBeginPipelineEndsTheDrawWithItsResult)
{
    NiRecordingShaderPtr spShader = new NiRecordingShader("Failing");
    // With passes available, a log that holds only BeginPipeline can be put down to the nonzero
    // answer and not to a lack of passes.
    spShader->SetPassCount(2);
    spShader->SetAnswer("BeginPipeline", 0x80004005u);
    FakeRendererData kData;
    EXPECT_EQ(DrawWithShader(*spShader, &kData), 0x80004005u);
    EXPECT_EQ(spShader->GetLog(), std::vector<std::string>{"BeginPipeline"});
}
} // namespace
