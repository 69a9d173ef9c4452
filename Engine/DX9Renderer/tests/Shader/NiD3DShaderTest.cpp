// The pass-based shader on the recording device: the pass walk, transforms and bone matrices per pass, packing
// per pass, the pipeline's render states and the pass queries.
#include <gtest/gtest.h>

#include "NiBoundSphere.h"
#include "NiColorExtraData.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShader.h"
#include "NiD3DShaderCoreFixture.h"
#include "NiDX9DeviceStateCache.h"
#include "NiEngineAlloc.h"
#include "NiFloatsExtraData.h"
#include "NiSCMExtraData.h"
#include "NiSpatialTransform.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "d3d9.h"

namespace
{
// Draws a two-pass shader with the bone and packing work replaced by counters, so a test can see
// how often the shader asks for each. DrawObject runs the calls in the order a renderer would, and
// the recorded device calls show what came of them. The counters are static because the callbacks
// capture nothing, and therefore have to be reset for each test.
class NiD3DShaderTest : public NiD3DShaderCoreFixture
{
protected:
    void SetUp() override
    {
        NiD3DShaderCoreFixture::SetUp();
        ms_uiBoneCalls = ms_uiShapePacks = ms_uiPartitionPacks = 0;
        NiDX9RendererFactories kFactories;
        // Hands back two matrices, matching the two bones of the partition. Their contents do not
        // matter, since the tests count the loads and do not look at the values.
        kFactories.kCalculateBoneMatrices = [](NiDX9Renderer&, const NiSkinInstance*, const NiSpatialTransform&,
                                               std::uint32_t& uiCount) -> const D3DMATRIX*
        {
            ++ms_uiBoneCalls;
            uiCount = 2;
            return ms_akBones;
        };
        // Answers success without packing, so the pass goes on as if the data were ready.
        kFactories.kPackShapeData =
            [](NiDX9Renderer&, NiGeometryData*, const NiSkinInstance*, NiShaderDeclaration*, bool)
        {
            ++ms_uiShapePacks;
            return true;
        };
        // Counted apart from the whole-shape packer, so a test can tell which of the two paths the
        // shader took.
        kFactories.kPackPartitionData = [](NiDX9Renderer&, NiGeometryData*, const NiSkinInstance*,
                                           const NiSkinPartition::Partition*, NiShaderDeclaration*, bool)
        {
            ++ms_uiPartitionPacks;
            return true;
        };
        NiDX9Renderer::SetFactories(kFactories);
        m_spShader = new NiD3DShader;
        ASSERT_TRUE(m_spShader->Initialize());
        // Two passes are enough to tell work done once per object, which counts 1, from work done
        // once per pass, which counts 2.
        for (int i = 0; i < 2; ++i)
            m_spShader->AppendPass(NiD3DRenderPass::AcquirePass());
        m_spShape = new NiTriShape(new NiTriShapeData);
        m_kPartition.m_usBones = 2;
        m_kPartition.m_usBonesPerVertex = 2;
        m_kPartition.m_pusBones = static_cast<std::uint16_t*>(NiEngineAlloc(2 * sizeof(std::uint16_t)));
        m_kPartition.m_pusBones[0] = 1;
        m_kPartition.m_pusBones[1] = 0;
        // Drops the calls recorded during setup, so that the tests count their own calls alone.
        Clear();
    }
    void TearDown() override
    {
        // The shader and the shape are let go before the base fixture takes down what they were
        // made on.
        m_spShader = nullptr;
        m_spShape = nullptr;
        NiD3DShaderCoreFixture::TearDown();
    }

    // Runs the protocol for one object (with the partition or without) and answers the pass count drawn.
    std::uint32_t DrawObject(const NiSkinPartition::Partition* pkPartition)
    {
        const NiSpatialTransform kWorld;
        const NiBoundSphere kBound;
        NiShader* pkShader = m_spShader;
        EXPECT_EQ(pkShader->BeginPipeline(m_spShape, nullptr, nullptr, nullptr, nullptr, kWorld, kBound), 0u);
        std::uint32_t uiPasses = 0;
        // A shader without passes answers 0 here. The test is needed because the do loop would
        // otherwise run its body once before asking NextPass.
        if (pkShader->FirstPass())
        {
            do
            {
                ++uiPasses;
                pkShader->SetupPass(m_spShape, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
                pkShader->SetupTransforms(m_spShape, nullptr, pkPartition, nullptr, nullptr, nullptr, kWorld, kBound);
                // Data is prepared after the transforms and before the programs of the same pass,
                // and this is the step that calls the packers.
                pkShader->PrepareGeometryData(m_spShape, pkPartition, nullptr, nullptr);
                pkShader->SetupPrograms(m_spShape, nullptr, pkPartition, nullptr, nullptr, nullptr, kWorld, kBound);
                pkShader->FinishPass(m_spShape, nullptr, pkPartition, nullptr, nullptr, nullptr, kWorld, kBound);
            } while (pkShader->NextPass());
        }
        pkShader->EndPipeline(m_spShape, nullptr, nullptr, nullptr, nullptr, kWorld, kBound);
        return uiPasses;
    }
    // The first recorded argument is the transform state. Each comparison adds 1 on a match and 0
    // otherwise.
    size_t CountTransforms(D3DTRANSFORMSTATETYPE eState)
    {
        size_t stCount = 0;
        for (const auto& kArgs : Calls("SetTransform"))
            stCount += kArgs[0] == std::uint64_t(eState);
        return stCount;
    }

    NiRefPtr<NiD3DShader> m_spShader;
    NiRefPtr<NiTriShape> m_spShape;
    NiSkinPartition::Partition m_kPartition;
    static inline D3DMATRIX ms_akBones[2] = {};
    static inline std::uint32_t ms_uiBoneCalls = 0;
    static inline std::uint32_t ms_uiShapePacks = 0;
    static inline std::uint32_t ms_uiPartitionPacks = 0;
};

TEST_F(NiD3DShaderTest, PassWalkAndPassQueries)
{
    NiRefPtr<NiD3DShader> spEmpty = new NiD3DShader;
    EXPECT_EQ(spEmpty->FirstPass(), 0u);
    // With no passes the question about all of them is true and the question about any of them is
    // false, so the two are not opposites for an empty shader.
    EXPECT_TRUE(spEmpty->AllPassesHaveVertexShaders());
    EXPECT_FALSE(spEmpty->AnyPassHasVertexShader());
    // Not initialised: not drawn.
    EXPECT_EQ(
        spEmpty->BeginPipeline(nullptr, nullptr, nullptr, nullptr, nullptr, NiSpatialTransform(), NiBoundSphere()),
        0xFFFFFFFFu);

    // Joins the two passes from SetUp, so the walk below has three steps.
    NiD3DRenderPass* pkThird = NiD3DRenderPass::AcquirePass();
    m_spShader->AppendPass(pkThird);
    EXPECT_EQ(m_spShader->FirstPass(), 3u);
    EXPECT_EQ(m_spShader->GetCurrentPass(), m_spShader->GetPass(0));
    // The answer is the number of passes left, counting the one just entered: 3, 2, 1, then 0 past
    // the end. After the 0 the current pass stays on the last one and does not become null.
    EXPECT_EQ(m_spShader->NextPass(), 2u);
    EXPECT_EQ(m_spShader->NextPass(), 1u);
    EXPECT_EQ(m_spShader->NextPass(), 0u);
    EXPECT_EQ(m_spShader->GetCurrentPass(), pkThird);

    // One of three passes has a vertex program, which is enough for the first query and too little
    // for the second.
    m_spShader->GetPass(1)->SetVertexShader(new NiD3DVertexShader(m_spRenderer));
    EXPECT_TRUE(m_spShader->AnyPassHasVertexShader());
    EXPECT_FALSE(m_spShader->AllPassesHaveVertexShaders());
    EXPECT_FALSE(m_spShader->AnyPassHasPixelShader());

    // Clearing the passes lets go of all of them.
    NiD3DRenderPassPtr spHeld = pkThird;
    // The extra reference keeps the third pass alive so that its count can still be read. The 1
    // that remains is that reference, so the shader has given up its own.
    m_spShader->ClearPasses();
    EXPECT_EQ(m_spShader->GetPassCount(), 0u);
    EXPECT_EQ(pkThird->GetRefCount(), 1u);
}

TEST_F(NiD3DShaderTest, BonesOnPassZeroLoadedOnEachAndWorldOnPassZeroOnly)
{
    // The matrices are calculated once, on pass 0, and kept for pass 1. Both are loaded again on
    // each pass, so each of the two world slots is set twice.
    EXPECT_EQ(DrawObject(&m_kPartition), 2u);
    EXPECT_EQ(ms_uiBoneCalls, 1u);
    EXPECT_EQ(CountTransforms(D3DTS_WORLDMATRIX(0)), 2u);
    EXPECT_EQ(CountTransforms(D3DTS_WORLDMATRIX(1)), 2u);
    // Two bones per vertex need one stored weight, because Direct3D takes the last weight as 1
    // minus the others.
    EXPECT_EQ(m_spRenderer->GetDeviceState()->GetRenderState(D3DRS_VERTEXBLEND), std::uint32_t(D3DVBF_1WEIGHTS));

    // D3DTS_WORLD is the same state as world matrix 0, so the loads of the skinned draw have to be
    // dropped before counting. The bone counter is not touched by this and must stay at 1 below.
    Clear();
    EXPECT_EQ(DrawObject(nullptr), 2u);
    EXPECT_EQ(ms_uiBoneCalls, 1u);
    EXPECT_EQ(CountTransforms(D3DTS_WORLD), 1u);
    // Blending has to be switched off again, or an unskinned object drawn after a skinned one
    // would still be blended.
    EXPECT_EQ(m_spRenderer->GetDeviceState()->GetRenderState(D3DRS_VERTEXBLEND), std::uint32_t(D3DVBF_DISABLE));
}

TEST_F(NiD3DShaderTest, VolatileSkinnedDataIsRepackedEveryPass)
{
    struct Case
    {
        const char* pcName;
        bool bPartition;
        std::uint16_t usConsistency;
        std::uint32_t uiShapePacks, uiPartitionPacks;
    };
    // Each case draws two passes. Partition data is packed twice when it is volatile and once when
    // it is not, but a whole shape is packed once even when volatile. The zeros check that the
    // other packer is left alone.
    const Case akCases[] = {
        {"volatile skinned", true, NiGeometryData::VOLATILE, 0, 2},
        {"static skinned", true, NiGeometryData::MUTABLE, 0, 1},
        {"volatile unskinned", false, NiGeometryData::VOLATILE, 1, 0},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        // The counters add up over the draws, so each case starts them again.
        ms_uiShapePacks = ms_uiPartitionPacks = 0;
        m_spShape->GetModelData()->SetConsistency(kCase.usConsistency);
        DrawObject(kCase.bPartition ? &m_kPartition : nullptr);
        EXPECT_EQ(ms_uiShapePacks, kCase.uiShapePacks);
        EXPECT_EQ(ms_uiPartitionPacks, kCase.uiPartitionPacks);
    }
}

TEST_F(NiD3DShaderTest, ShaderStatesAroundThePipelineAndPassStatesAroundEachPass)
{
    // One set belongs to the shader and spans the whole pipeline, the other belongs to pass 1 and
    // spans that pass. Both ask for the old value to be saved, which is what makes the later
    // restoring calls possible.
    NiD3DRenderStateSet* pkShaderStates = NiD3DRenderStateSet::AcquireRenderStateSet();
    pkShaderStates->SetRenderState(D3DRS_ZWRITEENABLE, FALSE, true);
    m_spShader->SetRenderStateSet(pkShaderStates);
    NiD3DRenderStateSet* pkPassStates = NiD3DRenderStateSet::AcquireRenderStateSet();
    pkPassStates->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE, true);
    m_spShader->GetPass(1)->SetRenderStateSet(pkPassStates);
    NiDX9DeviceStateCache* pkCache = m_spRenderer->GetDeviceState();
    // The starting values are the opposite of what the sets ask for, so both the change and the
    // way back show up as real changes on the device.
    pkCache->SetRenderState(D3DRS_ZWRITEENABLE, TRUE, false);
    pkCache->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE, false);
    Clear();
    DrawObject(nullptr);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> kStates;
    // Drawing may set other states too, so the log is cut down to the two under test with their
    // order kept.
    for (const auto& kArgs : Calls("SetRenderState"))
        if (kArgs[0] == D3DRS_ZWRITEENABLE || kArgs[0] == D3DRS_ALPHABLENDENABLE)
            kStates.emplace_back(kArgs[0], kArgs[1]);
    // The calls nest: the shader's state goes on first and comes off last, with pass 1 switching
    // blending on and off in between. Pass 0 has no set and adds nothing.
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> kExpected = {{D3DRS_ZWRITEENABLE, FALSE},
                                                                            {D3DRS_ALPHABLENDENABLE, TRUE},
                                                                            {D3DRS_ALPHABLENDENABLE, FALSE},
                                                                            {D3DRS_ZWRITEENABLE, TRUE}};
    EXPECT_EQ(kStates, kExpected);
}

TEST_F(NiD3DShaderTest, PrepareGeometryRecordsThePerObjectEntriesItFinds)
{
    // Remembers whether the record name was already there, so that the end of the test releases it
    // only if the test itself created it.
    const bool bInterned = NiSCMExtraData::GetRecordName().Exists();
    // The name has to exist before it is used below as the key under which records are attached
    // and looked up.
    NiSCMExtraData::InternRecordName();
    using CMEntry = NiD3DConstantMapEntry;
    const std::uint32_t uiAttribute = CMEntry::MakeFlags(CMEntry::KIND_ATTRIBUTE, CMEntry::TYPE_POINT4);
    const std::uint32_t uiConstant = CMEntry::MakeFlags(CMEntry::KIND_CONSTANT, CMEntry::TYPE_POINT4);
    const float afDefault[4] = {1, 2, 3, 4};
    NiRefPtr<NiTriShape> spOther = new NiTriShape(new NiTriShapeData);

    // No attribute entry anywhere (a constant does not count): no record, and an older one goes.
    spOther->AddExtraData(NiSCMExtraData::GetRecordName(), new NiSCMExtraData(NiSCMExtraData::GetRecordName(), 1, 1));
    NiRefPtr<NiD3DShaderConstantMap> spConstants = new NiD3DShaderConstantMap(0, m_spRenderer);
    ASSERT_EQ(spConstants->AddEntry("Fixed", uiConstant, 0, 0, 1, nullptr, 16, 4, afDefault, true), 0u);
    m_spShader->GetPass(0)->SetVertexConstantMap(spConstants);
    // Finding nothing to record still counts as success. The stale record has to go, or a later
    // draw could take data from it that no longer fits the shader.
    EXPECT_TRUE(m_spShader->SetupGeometry(spOther));
    EXPECT_EQ(spOther->FindExtraData(NiSCMExtraData::GetRecordName()), nullptr);
    EXPECT_TRUE(m_spShader->PrepareGeometry(nullptr));

    // Shader-wide vertex "Tint" (counted once per pass), pass 0 pixel "Glow", pass 1 vertex "Missing" (absent).
    NiRefPtr<NiD3DShaderConstantMap> spWide = new NiD3DShaderConstantMap(0, m_spRenderer);
    // The entry's name is also the name of the extra data looked up on the shape. Its register, 4,
    // is what the record is asked for further down.
    ASSERT_EQ(spWide->AddEntry("Tint", uiAttribute, 0, 4, 1, nullptr, 16, 4, afDefault, true), 0u);
    m_spShader->SetVertexConstantMap(spWide);
    NiRefPtr<NiD3DShaderConstantMap> spPixel = new NiD3DShaderConstantMap(1, m_spRenderer);
    ASSERT_EQ(spPixel->AddEntry("Glow", uiAttribute, 0, 2, 1, nullptr, 16, 4, afDefault, true), 0u);
    m_spShader->GetPass(0)->SetPixelConstantMap(spPixel);
    // The shape gets no datum called "Missing", so this entry shows what happens when a lookup
    // finds nothing.
    NiRefPtr<NiD3DShaderConstantMap> spSecond = new NiD3DShaderConstantMap(0, m_spRenderer);
    ASSERT_EQ(spSecond->AddEntry("Missing", uiAttribute, 0, 7, 1, nullptr, 16, 4, afDefault, true), 0u);
    m_spShader->GetPass(1)->SetVertexConstantMap(spSecond);
    // The two data have different classes, floats and a colour, to show that entries are matched
    // by name and not by one fixed type.
    NiRefPtr<NiFloatsExtraData> spTint = new NiFloatsExtraData;
    spTint->SetArray(4, afDefault);
    m_spShape->AddExtraData("Tint", spTint);
    NiRefPtr<NiColorExtraData> spGlow = new NiColorExtraData(NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
    m_spShape->AddExtraData("Glow", spGlow);

    ASSERT_TRUE(m_spShader->SetupGeometry(m_spShape));
    NiRefPtr<NiSCMExtraData> spRecord =
        NiCastTo<NiSCMExtraData>(m_spShape->FindExtraData(NiSCMExtraData::GetRecordName()));
    ASSERT_TRUE(spRecord);
    // Room is counted from the entries and not from what is found: "Tint" for two passes plus
    // "Missing" makes 3 vertex places, and "Glow" makes 1 pixel place.
    EXPECT_EQ(spRecord->GetCapacity(0), 3u);
    EXPECT_EQ(spRecord->GetCapacity(1), 1u);
    EXPECT_EQ(spRecord->GetCursor(0), 0u);
    // The entries in building order: "Tint" for each pass under the shader-wide pass number, then nothing for
    // the missing datum; "Glow" under pass 0.
    EXPECT_EQ(spRecord->TakeEntry(4, 0, 0, true), spTint.Get());
    EXPECT_EQ(spRecord->TakeEntry(4, 1, 0, true), spTint.Get());
    // The arguments are the register, the pass, 0 for vertex or 1 for pixel, and whether the entry
    // is shader-wide. No match gives null and leaves the cursor where it was, at 2 after the two
    // "Tint" entries.
    EXPECT_EQ(spRecord->TakeEntry(7, 1, 0, false), nullptr);
    EXPECT_EQ(spRecord->GetCursor(0), 2u);
    // "Glow" belongs to a pass, so asking for it as shader-wide fails. The failed call does not
    // use it up, and the next one with the right flag still gets it.
    EXPECT_EQ(spRecord->TakeEntry(2, 0, 1, true), nullptr);
    EXPECT_EQ(spRecord->TakeEntry(2, 0, 1, false), spGlow.Get());

    // Preparing again replaces the record; drawing a pass starts both cursors over.
    ASSERT_TRUE(m_spShader->SetupGeometry(m_spShape));
    auto* pkNew = NiCastTo<NiSCMExtraData>(m_spShape->FindExtraData(NiSCMExtraData::GetRecordName()));
    ASSERT_TRUE(pkNew);
    // The old record is still held by spRecord, so its address cannot have been reused and a
    // different pointer really means a new object.
    EXPECT_NE(pkNew, spRecord.Get());
    // Moves the vertex cursor off 0 first; otherwise the check after drawing would pass even if
    // nothing had been reset.
    pkNew->TakeEntry(4, 0, 0, true);
    EXPECT_EQ(pkNew->GetCursor(0), 1u);
    DrawObject(nullptr);
    EXPECT_EQ(pkNew->GetCursor(0), 0u);

    // Takes the maps off the shader and its passes, so that no entries stay behind in them when
    // the test ends.
    m_spShader->SetVertexConstantMap(nullptr);
    m_spShader->GetPass(0)->SetPixelConstantMap(nullptr);
    m_spShader->GetPass(0)->SetVertexConstantMap(nullptr);
    m_spShader->GetPass(1)->SetVertexConstantMap(nullptr);
    if (!bInterned)
    {
        // The old record and the two shapes go before the name is released, since the records
        // attached to them were made with it.
        spRecord = nullptr;
        m_spShape = nullptr;
        spOther = nullptr;
        NiSCMExtraData::ReleaseRecordName();
    }
}
} // namespace
