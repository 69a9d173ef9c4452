// The renderer's draw paths on the recording device: strip draws, the error shader as the fallback, batches, bone
// matrices, points, lines and the screen-texture rebuild rules.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NiCamera.h"
#include "NiD3DRenderPass.h"
#include "NiD3DShader.h"
#include "NiD3DShaderDeclaration.h"
#include "NiDX9ErrorShader.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9ShadingFactories.h"
#include "NiDX9VertexBufferPool.h"
#include "NiEngineAlloc.h"
#include "NiLines.h"
#include "NiLinesData.h"
#include "NiNode.h"
#include "NiParticles.h"
#include "NiParticlesData.h"
#include "NiPixelData.h"
#include "NiScreenTexture.h"
#include "NiSingleShaderMaterial.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSourceTexture.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiTriStrips.h"
#include "NiTriStripsData.h"
#include "d3d9.h"

namespace
{
// One pass without stages or programs; counts the per-pass and per-object calls it gets.
class CountingShader : public NiD3DShader
{
public:
    // Builds the shader around its one acquired pass and sets its name. Initialize is left to the
    // tests, which call it and check the result before they draw.
    explicit CountingShader(const char* pcName)
    {
        AppendPass(NiD3DRenderPass::AcquirePass());
        m_kName = pcName;
    }
    // Records the geometry, then hands all arguments on to the base class, so the transforms are
    // still set up as usual. It is called per setup and not per shape: a skinned shape drawn in
    // partitions adds one entry for each partition that is set up.
    std::uint32_t SetupTransforms(NiGeometry* pkGeometry, const NiSkinInstance* pkSkin,
                                  const NiSkinPartition::Partition* pkPartition,
                                  NiGeometryData::RendererData* pkRendererData, const NiActiveProperties* pkState,
                                  const NiEffectState* pkEffects, const NiSpatialTransform& kWorld,
                                  const NiBoundSphere& kWorldBound) override
    {
        m_kObjects.push_back(pkGeometry);
        return NiD3DShader::SetupTransforms(pkGeometry, pkSkin, pkPartition, pkRendererData, pkState, pkEffects, kWorld,
                                            kWorldBound);
    }
    // The geometries in setup order, repeats included. The pointers hold no reference and serve
    // only to be counted and compared.
    std::vector<NiGeometry*> m_kObjects;
};

// Gives an engine-allocated array with every byte zero. No constructor runs, so it suits only
// plain types for which zero bytes are a valid value. The tests hand the arrays to geometry
// objects and do not free them themselves.
template <class T> T* Allocate(std::size_t stCount)
{
    auto* pkArray = static_cast<T*>(NiEngineAlloc(stCount * sizeof(T)));
    std::memset(static_cast<void*>(pkArray), 0, stCount * sizeof(T));
    return pkArray;
}

// Makes a zigzag in the z = 0 plane: x counts up while y alternates between 0 and 1. Three
// positions are (0,0,0), (1,1,0), (2,0,0), so any three neighbours form a triangle with an area.
NiVector3* Positions(std::uint32_t uiCount)
{
    NiVector3* pkPositions = Allocate<NiVector3>(uiCount);
    for (std::uint32_t ui = 0; ui < uiCount; ++ui)
        pkPositions[ui] = NiVector3(float(ui), float(ui % 2), 0.0f);
    return pkPositions;
}

// Builds a one-triangle shape with no normals, colours or texture coordinates. It has no shader
// until UseShader gives it one. The caller takes the returned raw pointer into a NiRefPtr.
NiTriShape* Shape(const char* pcName)
{
    // The first index stays at the zero Allocate wrote, so the list reads 0, 1, 2.
    std::uint16_t* pusList = Allocate<std::uint16_t>(3);
    pusList[1] = 1;
    pusList[2] = 2;
    auto* pkShape = new NiTriShape(new NiTriShapeData(3, Positions(3), nullptr, nullptr, nullptr, 0, 0, 1, pusList));
    pkShape->SetName(pcName);
    pkShape->Update(0.0f);
    return pkShape;
}

// Binds a shader to a geometry by wrapping it in a single-shader material and making that the
// active one. A later call on the same geometry replaces the shader, which the layout test uses to
// alternate between two.
void UseShader(NiGeometry* pkGeometry, NiShader* pkShader)
{
    pkGeometry->SetActiveMaterial(NiSingleShaderMaterial::Create(pkShader, true), 0);
}

// Fixture for draws on the recording device. A test may still change capabilities or factories
// after SetUp; it then calls Start, draws, reads the recorded calls or locked buffers, and ends
// with Stop.
class NiDX9RendererDrawTest : public NiDX9RendererTest
{
protected:
    // The draw factories are installed before a renderer exists, because Start creates it later in
    // the test body.
    void SetUp() override
    {
        NiDX9RendererTest::SetUp();
        NiDX9RendererFactories kFactories;
        NiDX9InstallDrawFactories(kFactories);
        NiDX9Renderer::SetFactories(kFactories);
    }
    // Creates the renderer and opens a frame on the default target group. The recorded calls are
    // dropped last, so that creation and the first clear do not show up in a test's counts. The
    // assertions here return from Start only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    void Start()
    {
        ASSERT_TRUE(Create(Windowed())) << NiDX9Renderer::GetLastErrorString();
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        m_spRecording->ClearCalls();
    }
    // Closes what Start opened in reverse order: the target group first, then the frame.
    void Stop()
    {
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
    }
    // (start index, primitive count) of every DrawIndexedPrimitive.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> IndexedDraws() const
    {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> kDraws;
        for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
        {
            // The method name is compared as text, not by pointer. DrawIndexedPrimitive takes
            // type, base vertex, minimum index, vertex count, start index and primitive count, so
            // arguments 4 and 5 are the pair wanted.
            if (std::string(kCall.pcMethod) == "DrawIndexedPrimitive")
                kDraws.emplace_back(kCall.kArgs[4], kCall.kArgs[5]);
        }
        return kDraws;
    }
    // Collects the values set for one render state, in call order and with repeats, since the
    // calls were last cleared.
    std::vector<std::uint64_t> RenderStateValues(D3DRENDERSTATETYPE eState) const
    {
        std::vector<std::uint64_t> kValues;
        for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
        {
            // Argument 0 of SetRenderState is the state and argument 1 its value.
            if (std::string(kCall.pcMethod) == "SetRenderState" && kCall.kArgs[0] == std::uint64_t(eState))
                kValues.push_back(kCall.kArgs[1]);
        }
        return kValues;
    }
    // The bytes of stream 0 of the stream data.
    static std::vector<std::uint8_t> StreamBytes(NiDX9MeshStreamData* pkStreams)
    {
        // A missing stream, range or buffer gives an empty vector, as does a failed lock. Callers
        // check the size before they read from the bytes.
        NiDX9VertexBufferRange* pkRange = pkStreams ? pkStreams->GetRange(0) : nullptr;
        if (!pkRange || !pkRange->pkVertexBuffer)
            return {};
        void* pvData = nullptr;
        // Only this stream's range is locked, starting at its own offset in the vertex buffer.
        if (FAILED(pkRange->pkVertexBuffer->Lock(pkRange->uiOffset, pkRange->uiSize, &pvData, D3DLOCK_READONLY)))
            return {};
        // The bytes are copied before Unlock, since the locked pointer must not be used
        // afterwards.
        std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData),
                                         static_cast<std::uint8_t*>(pvData) + pkRange->uiSize);
        pkRange->pkVertexBuffer->Unlock();
        return kBytes;
    }
};

// Every strip is its own draw. A strip of n indices has n - 2 triangles and starts at the sum of
// the lengths before it: lengths 5, 4, 6 start at 0, 5, 9 and draw 3, 2 and 4 triangles.
TEST_F(NiDX9RendererDrawTest, StripsDrawAtTheirOffsetsAndShortStripsAreSkipped)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    NiRefPtr<CountingShader> spShader = new CountingShader("DrawTestStrips");
    ASSERT_TRUE(spShader->Initialize());
    struct Case
    {
        // The strip lengths of one case and the (start, count) pairs they should lead to.
        std::vector<std::uint16_t> kLengths;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> kDraws;
    };
    const Case akCases[] = {
        {{5, 4, 6}, {{0, 3}, {5, 2}, {9, 4}}},
        // A strip of two indices has no triangle: skipped, and the next one starts after it.
        {{5, 2, 6}, {{0, 3}, {7, 4}}},
    };
    for (const Case& kCase : akCases)
    {
        // The strips lie end to end in one index list, so its size is the sum of the lengths: 15
        // in the first case, 13 in the second.
        std::uint32_t uiIndices = 0;
        for (std::uint16_t usLength : kCase.kLengths)
            uiIndices += usLength;
        auto* pusLengths = Allocate<std::uint16_t>(kCase.kLengths.size());
        // The factor 2 is the size of one 16-bit length.
        std::memcpy(pusLengths, kCase.kLengths.data(), kCase.kLengths.size() * 2);
        auto* pusIndices = Allocate<std::uint16_t>(uiIndices);
        // There are eight vertices but up to 15 indices, so the values wrap to stay in range.
        for (std::uint32_t ui = 0; ui < uiIndices; ++ui)
            pusIndices[ui] = std::uint16_t(ui % 8);
        NiRefPtr<NiTriStripsData> spData = new NiTriStripsData;
        spData->ReplaceArrays(8, Positions(8), nullptr, nullptr, nullptr, 0, 0);
        spData->ReplaceStrips(std::uint16_t(kCase.kLengths.size()), pusLengths, pusIndices);
        // Each strip has two triangles fewer than indices: 15 - 6 = 9 in the first case, 13 - 6 =
        // 7 in the second. The strip of two adds none, so the sum still holds.
        spData->SetTriangleCount(std::uint16_t(uiIndices - 2 * kCase.kLengths.size()));
        NiRefPtr<NiTriStrips> spStrips = new NiTriStrips(spData);
        UseShader(spStrips, spShader);
        spStrips->Update(0.0f);
        // The calls of the previous case must go, or its draws would be compared again.
        m_spRecording->ClearCalls();
        m_spRenderer->RenderTristrips(spStrips);
        EXPECT_EQ(IndexedDraws(), kCase.kDraws);
    }
    Stop();
}

// The shape never gets a material through UseShader, so the renderer has to fall back. Three draws
// show that the fallback, its message and its colour change happen anew each time.
TEST_F(NiDX9RendererDrawTest, ObjectWithoutShaderDrawsWithTheErrorShaderEveryTime)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* pkError = NiCastTo<NiDX9ErrorShader>(m_spRenderer->GetErrorShader());
    ASSERT_TRUE(pkError);
    EXPECT_STREQ(pkError->GetName(), "NiDX9ErrorShader");
    NiRefPtr<NiTriShape> spShape = Shape("Lost");
    for (int iDraw = 0; iDraw < 3; ++iDraw)
        m_spRenderer->RenderShape(spShape);
    const std::string kText = "DrawPrimitive> No shader found for object Lost!\nUsing Error Shader!\n";
    // The text carries the object's name and must appear once per draw, not just the first time.
    EXPECT_EQ(std::count(DebugTexts().begin(), DebugTexts().end(), kText), 3);
    EXPECT_EQ(IndexedDraws().size(), 3u);
    // Each draw sets a new opaque colour of bright channels as the texture factor.
    const std::vector<std::uint64_t> kColours = RenderStateValues(D3DRS_TEXTUREFACTOR);
    // A lower bound is enough here; the draw count above is the exact check.
    ASSERT_GE(kColours.size(), 3u);
    for (std::uint64_t ulColour : kColours)
    {
        // The colour is packed as ARGB, so the top byte is alpha, and shifts of 16, 8 and 0 give
        // red, green and blue.
        EXPECT_EQ(ulColour >> 24, 0xFFu);
        for (int iShift : {0, 8, 16})
            EXPECT_GE((ulColour >> iShift) & 0xFF, 128u);
    }
    // Successive draws must differ in colour.
    EXPECT_NE(kColours[0], kColours[1]);
    Stop();
}

// Drives the shader by hand, without geometry, and reads the resulting offset from the renderer's
// world matrix.
TEST_F(NiDX9RendererDrawTest, ErrorShaderReadsPositionsShakesWithinATenthOfTheRadiusAndIgnoresBones)
{
    // Capabilities are changed before Start, since the renderer is created there.
    HalCaps().MaxStreams = 16;
    ASSERT_NO_FATAL_FAILURE(Start());
    NiRefPtr<NiDX9ErrorShader> spShader = new NiDX9ErrorShader;
    ASSERT_TRUE(spShader->Initialize());
    // It reads positions only: three floats of stream 0, nothing else.
    auto* pkDeclaration = NiCastTo<NiD3DShaderDeclaration>(spShader->GetDeclaration());
    ASSERT_NE(pkDeclaration, nullptr);
    EXPECT_EQ(pkDeclaration->GetStreamCount(), 1u);
    EXPECT_EQ(pkDeclaration->GetEntriesPerStream(), 1u);
    const NiD3DShaderDeclaration::Entry* pkEntry = pkDeclaration->GetEntry(0, 0);
    ASSERT_NE(pkEntry, nullptr);
    EXPECT_EQ(pkEntry->uiInput, NiD3DShaderDeclaration::INPUT_POSITION);
    EXPECT_EQ(pkEntry->uiType, uint32_t(D3DDECLTYPE_FLOAT3));
    EXPECT_EQ(pkEntry->uiUsage, uint32_t(D3DDECLUSAGE_POSITION));
    NiSpatialTransform kWorld;
    // The translation differs on each axis, so that swapped components would show as offsets far
    // above the limit.
    kWorld.m_kTranslate = NiVector3(10.0f, 20.0f, 30.0f);
    // The radius of 5 sets the limit for the shake: a tenth of it is 0.5 on each axis.
    const NiBoundSphere kBound(NiVector3::ZERO, 5.0f);
    NiSkinPartition::Partition kPartition{};
    float afMaximum[3] = {};
    // Odd turns pass a partition and even turns pass none; the world matrix must come out within
    // the same limits either way. The many turns test the limit on varying offsets.
    for (int iDraw = 0; iDraw < 200; ++iDraw)
    {
        // FirstPass returns the number of passes, which is one. NextPass at the end of the turn
        // closes it before the next begins.
        ASSERT_EQ(spShader->FirstPass(), 1u);
        spShader->SetupTransforms(nullptr, nullptr, iDraw % 2 ? &kPartition : nullptr, nullptr, nullptr, nullptr,
                                  kWorld, kBound);
        const D3DMATRIX& kMatrix = m_spRenderer->GetWorldMatrix();
        // The translation of a Direct3D matrix is in its fourth row, so subtracting the world
        // translation leaves only the shake.
        const float afDelta[3] = {kMatrix._41 - 10.0f, kMatrix._42 - 20.0f, kMatrix._43 - 30.0f};
        for (int i = 0; i < 3; ++i)
        {
            // The small allowance covers float rounding at values up to about 30.
            ASSERT_LE(std::fabs(afDelta[i]), 0.5f + 1e-4f) << iDraw;
            // Keeps the largest offset seen on each axis. The sum checked after the loop would
            // stay at zero if the matrix were just the world transform.
            afMaximum[i] = std::max(afMaximum[i], std::fabs(afDelta[i]));
        }
        spShader->NextPass();
    }
    // It does shake.
    EXPECT_GT(afMaximum[0] + afMaximum[1] + afMaximum[2], 0.5f);
    Stop();
}

// A mesh drawn by shaders of other vertex layouts in turn (a shadow pass's shader, then the mesh's own) is packed
// again for each: its streams hold the layout the drawing shader reads, never the last one's offsets and stride.
TEST_F(NiDX9RendererDrawTest, AMeshDrawnWithAnotherVertexLayoutIsPackedForIt)
{
    // The shading services pack through declarations.
    NiDX9RendererFactories kFactories = NiDX9Renderer::GetFactories();
    // Added on top of the draw factories from SetUp, and before Start creates the renderer.
    NiDX9InstallShadingFactories(kFactories);
    NiDX9Renderer::SetFactories(kFactories);
    HalCaps().MaxStreams = 16;
    ASSERT_NO_FATAL_FAILURE(Start());
    // This shader sets no declaration, so its draws use the fixed-function layout.
    NiRefPtr<CountingShader> spOwn = new CountingShader("DrawTestOwnLayout");
    ASSERT_TRUE(spOwn->Initialize());
    // The error shader stands for any shader with a declaration of its own; here it is used on
    // purpose, not as a fallback.
    NiRefPtr<NiShader> spPositions = m_spRenderer->GetErrorShader();
    ASSERT_NE(spPositions, nullptr);
    // Positions and normals: the shader without a declaration packs both; the error shader's declaration reads
    // positions only (12 bytes a vertex).
    std::uint16_t* pusList = Allocate<std::uint16_t>(3);
    pusList[1] = 1;
    pusList[2] = 2;
    NiVector3* pkNormals = Allocate<NiVector3>(3);
    for (std::uint32_t ui = 0; ui < 3; ++ui)
        pkNormals[ui] = NiVector3(0.0f, 0.0f, 1.0f);
    NiRefPtr<NiTriShape> spShape =
        new NiTriShape(new NiTriShapeData(3, Positions(3), pkNormals, nullptr, nullptr, 0, 0, 1, pusList));
    // Static data is packed once and then kept, unless a shader of another layout draws it.
    spShape->GetModelData()->SetConsistency(NiGeometryData::STATIC);
    spShape->Update(0.0f);
    // The order covers a change in both directions, and own after own covers a draw with no
    // change. The stride of 0 in the own rows is not compared; those rows use the stride measured
    // at the first own draw.
    const struct
    {
        NiShader* pkShader;
        std::uint32_t uiStride;
        bool bDeclaration;
    } akDraws[] = {
        {spOwn, 0, false}, {spPositions, 12, true}, {spOwn, 0, false}, {spOwn, 0, false}, {spPositions, 12, true}};
    // Zero means that no own draw has been measured yet.
    std::uint32_t uiOwnStride = 0;
    for (const auto& kDraw : akDraws)
    {
        SCOPED_TRACE(kDraw.pkShader->GetName());
        UseShader(spShape, kDraw.pkShader);
        m_spRenderer->RenderShape(spShape);
        // The stream data is fetched again after each draw, because a pointer kept from an earlier
        // turn might no longer be the current one.
        auto* pkStreams = static_cast<NiDX9MeshStreamData*>(spShape->GetModelData()->GetRendererData());
        ASSERT_NE(pkStreams, nullptr);
        // A vertex declaration must be present exactly when the drawing shader has one, so it may
        // not linger after the switch back.
        EXPECT_EQ(pkStreams->GetVertexDeclaration() != nullptr, kDraw.bDeclaration);
        // Measured once, on the first turn. Later own draws must return to the same stride.
        if (!kDraw.bDeclaration && uiOwnStride == 0)
            uiOwnStride = pkStreams->GetStride(0);
        // The fixed-function layout holds the normals too.
        EXPECT_EQ(pkStreams->GetStride(0), kDraw.bDeclaration ? kDraw.uiStride : uiOwnStride);
        // Positions alone take 12 bytes, so a larger stride shows that more than positions was
        // packed.
        EXPECT_GT(uiOwnStride, 12u);
    }
    EXPECT_EQ(IndexedDraws().size(), 5u);
    Stop();
}

// The two shapes have different shaders, yet the batch keeps to the one of the first shape.
TEST_F(NiDX9RendererDrawTest, BatchDrawsEveryObjectWithTheFirstObjectsShader)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    NiRefPtr<CountingShader> spA = new CountingShader("DrawTestBatchA");
    NiRefPtr<CountingShader> spB = new CountingShader("DrawTestBatchB");
    ASSERT_TRUE(spA->Initialize() && spB->Initialize());
    NiRefPtr<NiTriShape> spFirst = Shape("First");
    NiRefPtr<NiTriShape> spSecond = Shape("Second");
    UseShader(spFirst, spA);
    UseShader(spSecond, spB);
    // Objects added from here on are only collected; the draws come with EndBatch, which the empty
    // list before it checks.
    m_spRenderer->BeginBatch(nullptr, nullptr);
    m_spRenderer->BatchRenderShape(spFirst);
    m_spRenderer->BatchRenderShape(spSecond);
    EXPECT_TRUE(IndexedDraws().empty());
    m_spRenderer->EndBatch();
    // The first shader sets up both shapes, in the order they were added. The second shader is
    // never asked, although it is active on the second shape.
    EXPECT_EQ(spA->m_kObjects, (std::vector<NiGeometry*>{spFirst, spSecond}));
    EXPECT_TRUE(spB->m_kObjects.empty());
    EXPECT_EQ(IndexedDraws().size(), 2u);
    Stop();
}

// Partitions of 2, 4 and 1 bones meet a limit of 2 blend matrices. A count equal to the limit is
// still accepted, and skipping the middle one must not end the loop.
TEST_F(NiDX9RendererDrawTest, DefaultShaderSkipsAPartitionWithMoreBonesThanBlendMatrices)
{
    // Set before Start, so that the renderer is created with this limit.
    HalCaps().MaxVertexBlendMatrices = 2;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(m_spRenderer->GetEffectiveVertexBlendMatrices(), 2u);
    NiRefPtr<CountingShader> spDefault = new CountingShader("DrawTestDefault");
    ASSERT_TRUE(spDefault->Initialize());
    // The same shader is made the renderer's default and the shape's own, so that the draw goes
    // through the default-shader path.
    m_spRenderer->SetDefaultShader(spDefault);

    NiRefPtr<NiTriShape> spShape = Shape("Skinned");
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiAVObject* apkBones[1] = {spRoot};
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData;
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    // The partitions get nothing but bone counts, so the test counts shader setups and not draws.
    spPartition->SetPartitionCount(3);
    const std::uint16_t ausBones[3] = {2, 4, 1};
    for (std::uint32_t ui = 0; ui < 3; ++ui)
        spPartition->GetPartitions()[ui].m_usBones = ausBones[ui];
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, spRoot, apkBones, 1);
    spSkin->SetSkinPartition(spPartition);
    spShape->SetSkinInstance(spSkin);
    UseShader(spShape, spDefault);
    // Without hardware skinning the partition path is taken once the partitions have stream data.
    EXPECT_FALSE(m_spRenderer->UsesPartitionPath(spShape, spDefault));
    ASSERT_TRUE(m_spRenderer->GetGeometryGroupRegistry()->AddGeometry(m_spRenderer->GetStaticGeometryGroup(),
                                                                      spShape->GetModelData(), spSkin, true));
    ASSERT_TRUE(m_spRenderer->UsesPartitionPath(spShape, spDefault));
    m_spRenderer->RenderShape(spShape);
    // Partitions 0 and 2 are set up, partition 1 is skipped with its text.
    EXPECT_EQ(spDefault->m_kObjects.size(), 2u);
    // The message names the bone count of the skipped partition and must appear once.
    EXPECT_EQ(std::count(DebugTexts().begin(), DebugTexts().end(),
                         std::string("DrawSkinnedPrimitive> Cannot render partition with 4 bones without a shader!\n")),
              1);
    // The skin is taken off the shape before the frame ends and the local objects go.
    spShape->SetSkinInstance(nullptr);
    Stop();
}

// The bone moves between two calculations in one frame. A translation of 1 in a result therefore
// means a kept palette, and 7 a newly computed one.
TEST_F(NiDX9RendererDrawTest, BoneMatricesAreCachedPerFrameAndLayout)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    NiRefPtr<NiNode> spBone = new NiNode;
    spBone->SetTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    // Update carries the new translation into the bone's world transform.
    spBone->Update(0.0f);
    NiAVObject* apkBones[1] = {spBone};
    NiRefPtr<NiSkinData> spSkinData = new NiSkinData;
    ASSERT_TRUE(spSkinData->SetBoneCount(1));
    NiRefPtr<NiSkinInstance> spSkin = new NiSkinInstance(spSkinData, nullptr, apkBones, 1);
    const NiSpatialTransform kWorld;
    // Both start at 9, so the zeros checked below must have been written by GetBonePalette.
    std::uint32_t uiBones = 9, uiRows = 9;
    // Before any calculation there is no palette: the result is null and both counts are cleared.
    EXPECT_EQ(NiDX9Renderer::GetBonePalette(spSkin, uiBones, uiRows), nullptr);
    EXPECT_EQ(uiBones + uiRows, 0u);

    // The third argument selects the transposed form and the fourth the number of rows kept per
    // bone.
    const float* pfFirst = m_spRenderer->CalculateBoneMatrices(spSkin, kWorld, false, 4, false);
    ASSERT_TRUE(pfFirst);
    // Direct3D row form: the translation in row 3.
    EXPECT_FLOAT_EQ(pfFirst[12], 1.0f);
    // Row 3 starts at element 12, so 12 and 14 are the x and z of the translation.
    EXPECT_FLOAT_EQ(pfFirst[14], 3.0f);
    // The same frame and layout: not computed again (a changed bone does not show).
    spBone->SetTranslate(NiVector3(7.0f, 2.0f, 3.0f));
    spBone->Update(0.0f);
    // The bone now stands at x = 7, but the palette kept for this frame and layout still holds 1.
    EXPECT_FLOAT_EQ(m_spRenderer->CalculateBoneMatrices(spSkin, kWorld, false, 4, false)[12], 1.0f);
    // Another layout in the same frame gets its own palette: transposed, the translation ends each row.
    const float* pfTransposed = m_spRenderer->CalculateBoneMatrices(spSkin, kWorld, true, 4, false);
    // The end of row 0 is element 3. The value 7 shows that this layout was computed now and not
    // derived from the kept palette.
    EXPECT_FLOAT_EQ(pfTransposed[3], 7.0f);
    // The last element of the transposed 4x4 matrix is its constant 1.
    EXPECT_FLOAT_EQ(pfTransposed[15], 1.0f);
    const float* pfThree = m_spRenderer->CalculateBoneMatrices(spSkin, kWorld, false, 3, false);
    // Three rows of four floats make 12 per bone. Elements 3 and 11 end rows 0 and 2 and hold x
    // and z of the translation.
    EXPECT_FLOAT_EQ(pfThree[3], 7.0f);
    EXPECT_FLOAT_EQ(pfThree[11], 3.0f);
    // Bone-matrix constants send the last computed palette, with its layout.
    EXPECT_EQ(NiDX9Renderer::GetBonePalette(spSkin, uiBones, uiRows), pfThree);
    // The counts belong to the three-row palette computed last, not to the earlier ones with four
    // rows.
    EXPECT_EQ(uiBones, 1u);
    EXPECT_EQ(uiRows, 3u);
    // With a separate root the root matrix is kept apart.
    ASSERT_TRUE(m_spRenderer->CalculateBoneMatrices(spSkin, kWorld, false, 4, true));
    EXPECT_TRUE(NiDX9Renderer::GetBoneRootMatrix(spSkin));
    Stop();
    spSkin = nullptr;
}

// One particle at the origin with radius and size 1 is turned by a quarter. Its first corner then
// lies one unit against the camera's right and one unit along its up axis.
TEST_F(NiDX9RendererDrawTest, PointQuadsTurnWithTheirAngle)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    NiRefPtr<NiParticlesData> spData = new NiParticlesData;
    spData->ReplaceArrays(1, Positions(1), nullptr, nullptr, nullptr, 0, 0);
    float* pfRadii = Allocate<float>(1);
    pfRadii[0] = 1.0f;
    float* pfSizes = Allocate<float>(1);
    pfSizes[0] = 1.0f;
    float* pfAngles = Allocate<float>(1);
    // A quarter turn in radians.
    pfAngles[0] = 1.5707964f;
    spData->ReplaceRadii(pfRadii);
    spData->ReplaceSizes(pfSizes);
    spData->ReplaceRotationAngles(pfAngles);
    // Set to one, so that the single particle counts as active.
    spData->SetActiveVertexCount(1);
    NiRefPtr<NiParticles> spParticles = new NiParticles;
    spParticles->SetModelData(spData);
    spParticles->Update(0.0f);
    NiCamera kCamera;
    // The camera is set before the draw, since the quad is spread along the model-space right and
    // up axes checked below.
    m_spRenderer->SetCameraData(&kCamera);
    m_spRecording->ClearCalls();
    m_spRenderer->RenderPoints(spParticles);
    // One particle becomes one quad of two triangles, starting at index 0.
    ASSERT_EQ(IndexedDraws(), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 2}}));
    const std::vector<std::uint8_t> kBytes = StreamBytes(static_cast<NiDX9MeshStreamData*>(spData->GetRendererData()));
    // Four corners of 36 bytes each. The position is in the first 12 bytes of a vertex and the
    // colour at byte 24.
    ASSERT_GE(kBytes.size(), 4u * 36u);
    NiVector3 kFirst;
    std::memcpy(&kFirst, kBytes.data(), 12);
    const NiVector3 kR = m_spRenderer->GetModelRight();
    const NiVector3 kU = m_spRenderer->GetModelUp();
    // The centre is the origin, so only the two axes remain.
    const NiVector3 kExpected = NiVector3(0.0f, 0.0f, 0.0f) - kR + kU;
    EXPECT_NEAR(kFirst.x, kExpected.x, 1e-5f);
    EXPECT_NEAR(kFirst.y, kExpected.y, 1e-5f);
    EXPECT_NEAR(kFirst.z, kExpected.z, 1e-5f);
    std::uint32_t uiColour = 0;
    std::memcpy(&uiColour, kBytes.data() + 24, 4);
    // The particle has no colour array, so its vertices come out opaque white.
    EXPECT_EQ(uiColour, 0xFFFFFFFFu);
    Stop();
}

// Runs the same three-point line twice. With all flags zero no draw may be issued; with the first
// flag set there is exactly one.
TEST_F(NiDX9RendererDrawTest, LinesWithoutConnectFlagsDrawNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    for (bool bConnected : {false, true})
    {
        auto* pucFlags = Allocate<std::uint8_t>(3);
        // The other two flags keep the zeros from Allocate.
        pucFlags[0] = bConnected ? 1 : 0;
        NiRefPtr<NiLines> spLines = new NiLines(3, Positions(3), nullptr, nullptr, 0, 0, pucFlags);
        spLines->Update(0.0f);
        m_spRecording->ClearCalls();
        m_spRenderer->RenderLines(spLines);
        EXPECT_EQ(IndexedDraws().size(), bConnected ? 1u : 0u);
    }
    Stop();
}

// Follows one screen texture through four draws: the first build, a colour change, a count change
// and no change. Between them the buffers are overwritten with marks, which survive only where the
// renderer does not write again.
TEST_F(NiDX9RendererDrawTest, ScreenRectanglesWrapAndOnlyACountChangeRebuildsIndices)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    NiRefPtr<CountingShader> spDefault = new CountingShader("DrawTestScreen");
    ASSERT_TRUE(spDefault->Initialize());
    m_spRenderer->SetDefaultShader(spDefault);
    NiRefPtr<NiScreenTexture> spScreen =
        new NiScreenTexture(NiSourceTexture::CreateFromPixelData(new NiPixelData(8, 8, NiTexelFormat::RGBA32)));
    // The top comes first and the left second: the corner is expected near row 10 and near the
    // column that -10 wraps to.
    spScreen->AddScreenRect(10, -10, 4, 4, 0, 0);
    spScreen->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);
    m_spRenderer->RenderScreenTexture(spScreen);
    ASSERT_EQ(IndexedDraws(), (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 2}}));
    auto* pkStreams = static_cast<NiDX9MeshStreamData*>(spScreen->GetRendererData());
    ASSERT_TRUE(pkStreams);
    // Transformed positions (x, y, z, rhw), colour, u, v: 28 bytes a vertex.
    ASSERT_EQ(pkStreams->GetStride(0), 28u);
    std::vector<std::uint8_t> kBytes = StreamBytes(pkStreams);
    ASSERT_GE(kBytes.size(), 4u * 28u);
    float afFirst[2];
    std::memcpy(afFirst, kBytes.data(), 8);
    // Left -10 on 800 pixels is column 790; the corner sits half a pixel before it.
    EXPECT_FLOAT_EQ(afFirst[0], 789.5f);
    EXPECT_FLOAT_EQ(afFirst[1], 9.5f);

    // Spoil the index buffer and a position: a colour change repacks only the colours.
    IDirect3DIndexBuffer9* pkIndices = pkStreams->GetIndexBuffer();
    ASSERT_TRUE(pkIndices);
    // Reads the first six indices, 12 bytes. The buffer pointer is captured by reference, because
    // the count change below replaces it and the lambda must then read the new buffer.
    auto Indices = [&pkIndices]()
    {
        std::uint16_t ausIndices[6] = {};
        void* pvData = nullptr;
        pkIndices->Lock(0, 12, &pvData, 0);
        std::memcpy(ausIndices, pvData, 12);
        pkIndices->Unlock();
        return std::vector<std::uint16_t>(ausIndices, ausIndices + 6);
    };
    // Leaves two marks: zeros in the first six indices and -1 in the x of the first vertex.
    // Neither value occurs in a correct build at those places.
    auto Spoil = [&pkIndices, pkStreams]()
    {
        void* pvData = nullptr;
        pkIndices->Lock(0, 12, &pvData, 0);
        std::memset(pvData, 0, 12);
        pkIndices->Unlock();
        NiDX9VertexBufferRange* pkRange = pkStreams->GetRange(0);
        pkRange->pkVertexBuffer->Lock(pkRange->uiOffset, 4, &pvData, 0);
        const float fSpoiled = -1.0f;
        std::memcpy(pvData, &fSpoiled, 4);
        pkRange->pkVertexBuffer->Unlock();
    };
    // Two triangles that share the edge between corners 1 and 2.
    const std::vector<std::uint16_t> kQuad = {0, 1, 2, 2, 1, 3};
    EXPECT_EQ(Indices(), kQuad);
    Spoil();
    spScreen->GetScreenRect(0).m_kColor = NiColorA(1.0f, 0.0f, 0.0f, 1.0f);
    // The flag for a colour change alone; neither positions nor count are marked as changed.
    spScreen->SetChangeFlags(4);
    m_spRenderer->RenderScreenTexture(spScreen);
    kBytes = StreamBytes(pkStreams);
    std::uint32_t uiColour = 0;
    // The colour follows the four position floats, so it starts at byte 16. Opaque red packed as
    // ARGB is 0xFFFF0000.
    std::memcpy(&uiColour, kBytes.data() + 16, 4);
    EXPECT_EQ(uiColour, 0xFFFF0000u);
    std::memcpy(afFirst, kBytes.data(), 4);
    // The marks are still there, so positions and indices were left alone.
    EXPECT_FLOAT_EQ(afFirst[0], -1.0f);
    EXPECT_EQ(Indices(), std::vector<std::uint16_t>(6, 0));

    // A count change rebuilds the indices and every vertex: the added rectangle and the spoiled position.
    spScreen->AddScreenRect(0, 0, 2, 2, 0, 0);
    // Only the count flag is set, yet the positions of the first rectangle must be restored too.
    spScreen->SetChangeFlags(NiScreenTexture::RECTANGLE_COUNT_CHANGED);
    m_spRenderer->RenderScreenTexture(spScreen);
    // Twice the indices need a larger buffer.
    pkIndices = pkStreams->GetIndexBuffer();
    ASSERT_TRUE(pkIndices);
    EXPECT_EQ(Indices(), kQuad);
    // Both rectangles go in one draw of four triangles. The last entry is taken because the calls
    // were not cleared, so the earlier draws are still listed.
    EXPECT_EQ(IndexedDraws().back(), (std::pair<std::uint64_t, std::uint64_t>{0, 4}));
    kBytes = StreamBytes(pkStreams);
    ASSERT_GE(kBytes.size(), 8u * 28u);
    std::memcpy(afFirst, kBytes.data(), 4);
    EXPECT_FLOAT_EQ(afFirst[0], 789.5f);
    // The second rectangle starts at vertex 4, byte 112. At row and column 0 only the half-pixel
    // shift remains, which gives -0.5 for both.
    std::memcpy(afFirst, kBytes.data() + 4 * 28, 8);
    EXPECT_FLOAT_EQ(afFirst[0], -0.5f);
    EXPECT_FLOAT_EQ(afFirst[1], -0.5f);

    // No change at all repacks nothing.
    Spoil();
    // No flags are set since the last draw, so the earlier count change must not be applied again
    // and the -1 stays.
    m_spRenderer->RenderScreenTexture(spScreen);
    kBytes = StreamBytes(pkStreams);
    std::memcpy(afFirst, kBytes.data(), 4);
    EXPECT_FLOAT_EQ(afFirst[0], -1.0f);
    spScreen = nullptr;
    Stop();
}

// The source names a file that is not expected to exist, so the texture has no size. The rectangle
// itself is valid, which leaves the texture as the reason for drawing nothing.
TEST_F(NiDX9RendererDrawTest, ScreenTextureOfAZeroSizedTextureDrawsNothing)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    NiRefPtr<CountingShader> spDefault = new CountingShader("DrawTestEmpty");
    ASSERT_TRUE(spDefault->Initialize());
    m_spRenderer->SetDefaultShader(spDefault);
    NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture(NiSourceTexture::Create("no such folder/missing.tga"));
    spScreen->AddScreenRect(0, 0, 4, 4, 0, 0);
    m_spRenderer->RenderScreenTexture(spScreen);
    EXPECT_TRUE(IndexedDraws().empty());
    spScreen = nullptr;
    Stop();
}
} // namespace
