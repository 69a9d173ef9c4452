// The geometry precache on the recording device: reservation, the queue keyed by vertex buffer, one lock per
// buffer at the flush, the arrays released by keep bits, queue removal by the purges and volatile data.
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NiColorA.h"
#include "NiD3DRenderPass.h"
#include "NiD3DShader.h"
#include "NiD3DShaderDeclaration.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9RendererFixture.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDX9VertexBufferPool.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiSingleShaderMaterial.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiTriStrips.h"
#include "NiTriStripsData.h"
#include "NiVector2.h"
#include "d3d9.h"

namespace precache_test
{
// Checks how geometry gets from system memory into vertex and index buffers ahead of its first
// draw. Helpers build tiny meshes, and a seed in the coordinates lets bytes read back from a
// buffer tell which mesh they came from. A test hands a mesh to PrecacheGeometry, which reserves
// ranges and queues entries; the vertex bytes and the index buffer follow when FlushPrecacheQueue
// or the start of a frame empties the queue. The fixture has to install its factories and create
// the renderer before a mesh is precached, and one shader is shared by the meshes of a test.
class PlainShader : public NiD3DShader
{
public:
    // One pass and no declaration: until a test sets a declaration, the meshes are packed in the
    // fixed-function layout.
    PlainShader() { AppendPass(NiD3DRenderPass::AcquirePass()); }
};

// Nothing here frees the array: the callers hand it to geometry data, whose arrays the flush may
// release, so it has to come from the engine's allocator and not from new[]. The count is in
// elements: Allocate<std::uint16_t>(6) requests and clears 12 bytes.
template <class T> T* Allocate(std::size_t stCount)
{
    auto* pkArray = static_cast<T*>(NiEngineAlloc(stCount * sizeof(T)));
    // No constructor runs on this memory, so T must be a type for which zero bytes are a usable
    // value. The cast to void* keeps compilers from warning about memset on a class type.
    std::memset(static_cast<void*>(pkArray), 0, stCount * sizeof(T));
    return pkArray;
}

// Four vertices (positions and colours depend on uiSeed), two triangles, keep bits as given.
NiTriShapeData* QuadData(std::uint32_t uiSeed, std::uint8_t ucKeep, bool bAllArrays = false)
{
    auto* pkPositions = Allocate<NiVector3>(4);
    auto* pkColors = Allocate<NiColorA>(4);
    for (std::uint32_t ui = 0; ui < 4; ++ui)
    {
        // Ten steps of x per seed keep the meshes apart: seed 1 gives x = 10 to 13 and seed 2
        // gives 20 to 23. A range written with another mesh's vertices therefore fails a byte
        // comparison.
        pkPositions[ui] = NiVector3(float(uiSeed * 10 + ui), float(ui % 2), float(uiSeed));
        pkColors[ui] = NiColorA(0.25f * float(ui), 0.5f, float(uiSeed % 2), 1.0f);
    }
    // Normals and texture coordinates stay zero, since the tests that ask for them look only at
    // whether the arrays still exist after the flush.
    NiVector3* pkNormals = bAllArrays ? Allocate<NiVector3>(4) : nullptr;
    NiVector2* pkUV = bAllArrays ? Allocate<NiVector2>(4) : nullptr;
    auto* pusList = precache_test::Allocate<std::uint16_t>(6);
    // The triangles 0-1-2 and 2-1-3 share the edge between vertices 1 and 2, so four vertices are
    // enough, and the list has 2 * 3 = 6 indices.
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusList, ausList, sizeof(ausList));
    // The 1 or 0 after pkUV has to follow whether that array was given, and the triangle count of
    // 2 has to match the six indices.
    auto* pkData = new NiTriShapeData(4, pkPositions, pkNormals, pkColors, pkUV, bAllArrays ? 1 : 0, 0, 2, pusList);
    // Static data is what the precache queues; volatile data would be turned away without a
    // reservation.
    pkData->SetConsistency(NiGeometryData::STATIC);
    pkData->SetKeepFlags(ucKeep);
    return pkData;
}

// Builds the strip counterpart of the quad, with positions and normals but neither colours nor
// texture coordinates, so those two have nothing to release.
NiTriStripsData* StripData(std::uint8_t ucKeep)
{
    auto* pkPositions = Allocate<NiVector3>(4);
    auto* pkNormals = Allocate<NiVector3>(4);
    for (std::uint32_t ui = 0; ui < 4; ++ui)
        pkPositions[ui] = NiVector3(float(ui), float(ui % 2), 0.0f);
    // One strip of four indices, 0 to 3, describes the quad. It is stored as a strip, so its index
    // buffer later holds 4 indices where the triangle list needs 6.
    auto* pusLengths = Allocate<std::uint16_t>(1);
    pusLengths[0] = 4;
    auto* pusStrips = Allocate<std::uint16_t>(4);
    for (std::uint16_t us = 0; us < 4; ++us)
        pusStrips[us] = us;
    // The data starts out empty and is filled in steps: first the vertex arrays, then the strips
    // that index them.
    auto* pkData = new NiTriStripsData;
    pkData->ReplaceArrays(4, pkPositions, pkNormals, nullptr, nullptr, 0, 0);
    pkData->ReplaceStrips(1, pusLengths, pusStrips);
    // A strip of n indices makes n - 2 triangles, here 4 - 2 = 2.
    pkData->SetTriangleCount(2);
    pkData->SetConsistency(NiGeometryData::STATIC);
    pkData->SetKeepFlags(ucKeep);
    return pkData;
}

// TGeometry is named by the caller while TData is deduced from the pointer, so one helper serves
// lists and strips. The returned reference is what keeps the mesh alive; dropping it lets the mesh
// and its data go.
template <class TGeometry, class TData> NiRefPtr<TGeometry> Mesh(TData* pkData, NiShader* pkShader)
{
    NiRefPtr<TGeometry> spMesh = new TGeometry(pkData);
    spMesh->SetName("PrecacheMesh");
    // PrecacheGeometry is given the mesh but no shader, so the shader whose layout decides the
    // packing has to be reachable through the active material beforehand.
    spMesh->SetActiveMaterial(NiSingleShaderMaterial::Create(pkShader, true), 0);
    spMesh->Update(0.0f);
    return spMesh;
}

// The cast is unchecked and gives null while the model data has no renderer data, as for volatile
// meshes before a draw. Partitioned skinned meshes keep their streams on the partitions, so this
// helper finds nothing for them.
NiDX9MeshStreamData* StreamsOf(NiGeometry* pkGeometry)
{
    return static_cast<NiDX9MeshStreamData*>(pkGeometry->GetModelData()->GetRendererData());
}

// Locks just the bytes of the range, read-only, and returns a copy. A null range, a range without
// a buffer and a failed lock all give an empty vector, so callers compare the size before they
// read from it.
std::vector<std::uint8_t> RangeBytes(const NiDX9VertexBufferRange* pkRange)
{
    void* pvData = nullptr;
    if (!pkRange || !pkRange->pkVertexBuffer ||
        FAILED(pkRange->pkVertexBuffer->Lock(pkRange->uiOffset, pkRange->uiSize, &pvData, D3DLOCK_READONLY)))
        return {};
    // The copy has to be made before Unlock, because the locked pointer is valid only until then.
    std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData),
                                     static_cast<std::uint8_t*>(pvData) + pkRange->uiSize);
    pkRange->pkVertexBuffer->Unlock();
    return kBytes;
}
} // namespace precache_test

using namespace precache_test;

class NiDX9RendererPrecacheTest : public NiDX9RendererTest
{
protected:
    void SetUp() override
    {
        NiDX9RendererTest::SetUp();
        NiDX9RendererFactories kFactories;
        NiDX9InstallDrawFactories(kFactories);
        // The factories are set before Create, so that the renderer is made with the drawing parts
        // these tests need.
        NiDX9Renderer::SetFactories(kFactories);
        // One test uses a declaration with two streams, which the reported limit has to allow. The
        // value is set before Create so that the renderer starts out with it.
        HalCaps().MaxStreams = 4;
        ASSERT_TRUE(Create(Windowed())) << NiDX9Renderer::GetLastErrorString();
        m_spShader = new PlainShader;
        ASSERT_TRUE(m_spShader->Initialize());
    }
    void TearDown() override
    {
        // A fixture's members are destroyed only after TearDown, so without this line the shader
        // reference would outlast the base fixture's cleanup.
        m_spShader = nullptr;
        NiDX9RendererTest::TearDown();
    }
    NiRefPtr<PlainShader> m_spShader;
};

TEST_F(NiDX9RendererPrecacheTest, SameStaticMeshPrecachedTwiceEntersItsStreamsOnce)
{
    NiRefPtr<NiTriShape> spMesh = Mesh<NiTriShape>(QuadData(1, 0xFF), m_spShader);
    EXPECT_TRUE(m_spRenderer->PrecacheGeometry(spMesh, 0, 0));
    // The mesh has a single stream, hence a single entry.
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 1u);
    // Precaching a mesh that is already waiting still succeeds; the unchanged count below shows
    // that it was recognised and not queued again.
    EXPECT_TRUE(m_spRenderer->PrecacheGeometry(spMesh, 0, 0));
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 1u);
    NiDX9MeshStreamData* pkStreams = StreamsOf(spMesh);
    // The streams are valid as soon as their ranges are reserved, although no vertex has been
    // written yet.
    ASSERT_TRUE(pkStreams && pkStreams->IsValid());
    EXPECT_EQ(pkStreams->GetIndexBuffer(), nullptr) << "indices wait for the flush";

    // The frame begin flushes: the index buffer exists and the queue is empty.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 0u);
    EXPECT_NE(pkStreams->GetIndexBuffer(), nullptr);
    // Two triangles of a list give 2 * 3 = 6 indices.
    EXPECT_EQ(pkStreams->m_uiIndexCount, 6u);
    EXPECT_TRUE(m_spRenderer->EndFrame());
}

TEST_F(NiDX9RendererPrecacheTest, MeshesSharingABufferAreWrittenUnderOneLockByteExact)
{
    NiDX9GeometryGroupRegistry* pkRegistry = m_spRenderer->GetGeometryGroupRegistry();
    // In spite of the constant's name, this group is shared: the three data objects are added to
    // it explicitly, which is meant to bring their ranges into one vertex buffer.
    NiGeometryGroup* pkShared = pkRegistry->CreateGroup(NiGeometryGroupPool::GROUP_UNSHARED);
    std::vector<NiRefPtr<NiTriShape>> kMeshes;
    for (std::uint32_t ui = 0; ui < 3; ++ui)
    {
        kMeshes.push_back(Mesh<NiTriShape>(QuadData(ui + 1, 0xFF), m_spShader));
        // The data joins the group before the precache, because the precache is what reserves the
        // range and the group decides in which buffer.
        ASSERT_TRUE(pkRegistry->AddGeometryDataToGroup(pkShared, kMeshes.back()->GetModelData(), nullptr));
        ASSERT_TRUE(m_spRenderer->PrecacheGeometry(kMeshes.back(), 0, 0));
    }
    const NiDX9VertexBufferRange* pkFirst = StreamsOf(kMeshes[0])->GetRange(0);
    // Without a common buffer the single lock counted below would prove nothing, so this is
    // checked first.
    for (const auto& spMesh : kMeshes)
        ASSERT_EQ(StreamsOf(spMesh)->GetRange(0)->pkVertexBuffer, pkFirst->pkVertexBuffer);

    // The lock counter keeps running over the renderer's life, so the test compares the
    // difference: three entries, one lock.
    const std::uint32_t uiLocks = m_spRenderer->GetPrecacheLockCount();
    m_spRenderer->FlushPrecacheQueue();
    EXPECT_EQ(m_spRenderer->GetPrecacheLockCount() - uiLocks, 1u);
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 0u);

    // Each range holds exactly what the fixed-function packing writes for its mesh.
    for (const auto& spMesh : kMeshes)
    {
        NiDX9MeshStreamData* pkStreams = StreamsOf(spMesh);
        const NiDX9VertexBufferRange* pkRange = pkStreams->GetRange(0);
        std::vector<std::uint8_t> kExpected(pkRange->uiSize, 0);
        // Packs the mesh again into plain memory and uses that as the expected bytes. This works
        // after the flush only because keep bits 0xFF left the source arrays in place. The
        // const_cast merely satisfies the signature, since the destination is kExpected.
        ASSERT_TRUE(m_spRenderer->GetVertexBufferPacker()->PackGeometry(
            spMesh->GetModelData(), nullptr, NiDX9VertexBufferPacker::PACK_ALL,
            const_cast<NiDX9VertexBufferRange*>(pkRange), kExpected.data()));
        EXPECT_EQ(RangeBytes(pkRange), kExpected);
        // Draws address a shared buffer by vertex number, so a range has to start on a whole
        // multiple of the stride. With a stride of 16, for example, an offset of 128 would need
        // base vertex 8.
        EXPECT_EQ(pkStreams->m_uiBaseVertexIndex * pkStreams->GetStride(0), pkRange->uiOffset);
    }
}

TEST_F(NiDX9RendererPrecacheTest, TheFlushReleasesWhatTheKeepBitsDoNotName)
{
    struct Case
    {
        std::uint8_t ucKeep;
        bool bStrips;
    };
    // The table covers positions kept alone, positions with indices, and the reverse case in which
    // positions and indices go while the other arrays stay.
    const Case akCases[] = {
        {NiGeometryData::KEEP_XYZ, false},
        {NiGeometryData::KEEP_XYZ | NiGeometryData::KEEP_INDICES, false},
        {NiGeometryData::KEEP_NORM | NiGeometryData::KEEP_COLOR | NiGeometryData::KEEP_UV, false},
        {NiGeometryData::KEEP_XYZ, true},
        {NiGeometryData::KEEP_XYZ | NiGeometryData::KEEP_INDICES, true},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << "keep " << int(kCase.ucKeep) << (kCase.bStrips ? " strips" : " list"));
        NiRefPtr<NiGeometry> spMesh;
        // Get() takes the raw pointer out of a temporary reference. The temporary lives to the end
        // of the statement, so spMesh has its own reference before the temporary drops its one.
        if (kCase.bStrips)
            spMesh = Mesh<NiTriStrips>(StripData(kCase.ucKeep), m_spShader).Get();
        else
            spMesh = Mesh<NiTriShape>(QuadData(1, kCase.ucKeep, true), m_spShader).Get();
        NiGeometryData* pkData = spMesh->GetModelData();
        // Sets the whole dirty mask, so that the check for zero further down shows it was cleared
        // on the way through the precache and the flush.
        pkData->MarkAsChanged(NiGeometryData::DIRTY_MASK);
        ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spMesh, 0, 0));
        m_spRenderer->FlushPrecacheQueue();

        const std::uint8_t ucKeep = kCase.ucKeep;
        // Both sides are bools, so a check fails in either direction: an array that was freed
        // although its bit is set, or one that stayed without its bit. With KEEP_XYZ alone,
        // positions stay and normals are null.
        EXPECT_EQ(pkData->GetVertices() != nullptr, (ucKeep & NiGeometryData::KEEP_XYZ) != 0);
        EXPECT_EQ(pkData->GetNormals() != nullptr, (ucKeep & NiGeometryData::KEEP_NORM) != 0);
        EXPECT_EQ(pkData->GetTextureSet(0) != nullptr, (ucKeep & NiGeometryData::KEEP_UV) != 0);
        // Strip data never had colours, so the check would tell nothing about a release there.
        if (!kCase.bStrips)
        {
            EXPECT_EQ(pkData->GetColors() != nullptr, (ucKeep & NiGeometryData::KEEP_COLOR) != 0);
        }
        // Lists and strips store their indices in different members, so the cast has to follow the
        // kind of mesh built above.
        const bool bIndices = kCase.bStrips ? static_cast<NiTriStripsData*>(pkData)->GetStripLists() != nullptr
                                            : static_cast<NiTriShapeData*>(pkData)->GetTriList() != nullptr;
        EXPECT_EQ(bIndices, (ucKeep & NiGeometryData::KEEP_INDICES) != 0);
        EXPECT_EQ(pkData->GetConsistency(), NiGeometryData::STATIC);
        EXPECT_EQ(pkData->GetDirtyFlags() & NiGeometryData::DIRTY_MASK, 0);

        // Still drawable from the packed buffers.
        NiDX9MeshStreamData* pkStreams = StreamsOf(spMesh);
        ASSERT_TRUE(pkStreams->IsValid());
        EXPECT_NE(pkStreams->GetIndexBuffer(), nullptr);
        EXPECT_EQ(pkStreams->m_uiIndexCount, kCase.bStrips ? 4u : 6u);
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        // Cleared after the target is bound, so that the count covers the draw call alone.
        m_spRecording->ClearCalls();
        if (kCase.bStrips)
            m_spRenderer->RenderTristrips(static_cast<NiTriStrips*>(spMesh.Get()));
        else
            m_spRenderer->RenderShape(static_cast<NiTriShape*>(spMesh.Get()));
        EXPECT_EQ(m_spRecording->CountCalls("DrawIndexedPrimitive"), 1u);
        // The target group and the frame are closed before the next case starts, which begins a
        // frame of its own on the same renderer.
        m_spRenderer->EndUsingRenderTargetGroup();
        m_spRenderer->EndFrame();
        m_spRenderer->DisplayFrame();
    }
}

TEST_F(NiDX9RendererPrecacheTest, PurgedDataLeavesTheQueueAndVolatileDataNeverEntersIt)
{
    NiRefPtr<NiTriShape> spKept = Mesh<NiTriShape>(QuadData(1, 0xFF), m_spShader);
    NiRefPtr<NiTriShape> spGone = Mesh<NiTriShape>(QuadData(2, 0xFF), m_spShader);
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spKept, 0, 0));
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spGone, 0, 0));
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 2u);
    // The last reference to the data goes: its purge takes its entry out, so the flush never touches it.
    spGone = nullptr;
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 1u);
    m_spRenderer->FlushPrecacheQueue();
    EXPECT_NE(StreamsOf(spKept)->GetIndexBuffer(), nullptr);

    // Volatile data, and a skinned mesh skinned on the CPU (which becomes volatile), are packed at draw time.
    NiRefPtr<NiTriShape> spVolatile = Mesh<NiTriShape>(QuadData(3, 0xFF), m_spShader);
    // Set before the precache, which then answers true but attaches no renderer data: being left
    // for draw time counts as success.
    spVolatile->GetModelData()->SetConsistency(NiGeometryData::VOLATILE);
    EXPECT_TRUE(m_spRenderer->PrecacheGeometry(spVolatile, 0, 0));
    EXPECT_EQ(spVolatile->GetModelData()->GetRendererData(), nullptr);

    NiRefPtr<NiTriShape> spSkinned = Mesh<NiTriShape>(QuadData(4, 0xFF), m_spShader);
    // The instance has neither skin data nor partitions, and the bone arguments below are 0, so
    // this mesh cannot take the partition path.
    spSkinned->SetSkinInstance(new NiSkinInstance);
    spSkinned->GetModelData()->MarkAsChanged(NiGeometryData::VERTEX_MASK);
    EXPECT_TRUE(m_spRenderer->PrecacheGeometry(spSkinned, 0, 0));
    // QuadData made the data static, so the change to volatile comes from the precache call
    // itself.
    EXPECT_EQ(spSkinned->GetModelData()->GetConsistency(), NiGeometryData::VOLATILE);
    // The dirty bits have to survive, because nothing has been packed yet and the draw still needs
    // to know that the vertices changed.
    EXPECT_EQ(spSkinned->GetModelData()->GetDirtyFlags() & NiGeometryData::DIRTY_MASK, NiGeometryData::VERTEX_MASK);
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 0u);
}

TEST_F(NiDX9RendererPrecacheTest, AFailingStreamGivesBackTheStreamsBeforeIt)
{
    // Two streams, the second without an entry: it has no bytes and cannot be placed.
    NiRefPtr<NiD3DShaderDeclaration> spDeclaration = NiD3DShaderDeclaration::CreateDeclaration(m_spRenderer, 2, 2);
    ASSERT_TRUE(spDeclaration);
    // The last argument is the stream. Entry 0 fills stream 0 with 12-byte positions, so the
    // reservation fails only once it reaches stream 1.
    ASSERT_TRUE(spDeclaration->SetEntryForInput(0, 0, NiD3DShaderDeclaration::INPUT_POSITION, D3DDECLTYPE_FLOAT3, 0));
    m_spShader->SetDeclaration(spDeclaration);
    NiRefPtr<NiTriShape> spMesh = Mesh<NiTriShape>(QuadData(1, 0xFF), m_spShader);
    // The live count spans the whole class, not one renderer, so it is compared with its value
    // from just before the call.
    const std::uint32_t uiLiveRanges = NiDX9VertexBufferRange::GetLiveCount();
    EXPECT_FALSE(m_spRenderer->PrecacheGeometry(spMesh, 0, 0));
    EXPECT_EQ(NiDX9VertexBufferRange::GetLiveCount(), uiLiveRanges);
    // The stream data object itself stays attached to the mesh after the failure; its first range
    // has been taken back.
    EXPECT_EQ(StreamsOf(spMesh)->GetRange(0), nullptr);
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 0u);

    // With both streams filled the declaration packs both, each under its buffer's lock.
    ASSERT_TRUE(spDeclaration->SetEntryForInput(1, 3, NiD3DShaderDeclaration::INPUT_COLOR, D3DDECLTYPE_D3DCOLOR, 1));
    NiRefPtr<NiTriShape> spTwo = Mesh<NiTriShape>(QuadData(2, 0xFF), m_spShader);
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spTwo, 0, 0));
    // One mesh makes two entries here, one for each stream.
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 2u);
    // The shader may go before the flush: the entries hold its declaration.
    m_spShader->SetDeclaration(nullptr);
    // This was the test's own reference. With the shader's gone as well, the flush depends on the
    // references held by the entries to know the layout.
    spDeclaration = nullptr;
    m_spRenderer->FlushPrecacheQueue();
    NiDX9MeshStreamData* pkStreams = StreamsOf(spTwo);
    const std::vector<std::uint8_t> kPositions = RangeBytes(pkStreams->GetRange(0));
    ASSERT_EQ(kPositions.size(), 4u * 12u);
    NiVector3 kThird;
    // Positions are packed 12 bytes apart in their own stream, so the third vertex starts at byte
    // 24. For seed 2 it is (22, 0, 2).
    std::memcpy(&kThird, kPositions.data() + 2 * 12, 12);
    EXPECT_EQ(kThird, spTwo->GetModelData()->GetVertices()[2]);
    // A D3DCOLOR takes 4 bytes, so four vertices fill 16.
    EXPECT_EQ(RangeBytes(pkStreams->GetRange(1)).size(), 4u * 4u);
}

TEST_F(NiDX9RendererPrecacheTest, SkinPartitionsAreQueuedOncePackedByVertexMapAndPurgedFromTheQueue)
{
    ASSERT_TRUE(m_spRenderer->GetFlags() & NiDX9Renderer::CAPS_HARDWARESKINNING);
    // Two triangles, the first on bone 0, the second on bone 1: one bone per partition makes two partitions.
    auto MakeSkinned = [&](std::uint32_t uiSeed)
    {
        auto* pkPositions = precache_test::Allocate<NiVector3>(6);
        for (std::uint32_t ui = 0; ui < 6; ++ui)
            pkPositions[ui] = NiVector3(float(uiSeed * 100 + ui), float(ui % 3), -float(ui));
        auto* pusList = precache_test::Allocate<std::uint16_t>(6);
        // Indices equal vertex numbers, so the triangles use vertices 0 to 2 and 3 to 5 and share
        // none.
        for (std::uint16_t us = 0; us < 6; ++us)
            pusList[us] = us;
        auto* pkData = new NiTriShapeData(6, pkPositions, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
        pkData->SetConsistency(NiGeometryData::STATIC);
        // With no keep bits, the flush may release every array once it has written it.
        pkData->SetKeepFlags(0);
        NiRefPtr<NiSkinData> spSkin = new NiSkinData;
        spSkin->SetBoneCount(2);
        for (std::uint32_t uiBone = 0; uiBone < 2; ++uiBone)
        {
            NiSkinData::BoneVertData akWeights[3];
            // Bone 0 gets vertices 0 to 2 and bone 1 gets 3 to 5, each with full weight, so the
            // bones split the mesh exactly along its triangles.
            for (std::uint16_t us = 0; us < 3; ++us)
                akWeights[us] = {static_cast<std::uint16_t>(uiBone * 3 + us), 1.0f};
            spSkin->SetBoneVertData(uiBone, akWeights, 3);
        }
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        // The partitions are built from the mesh's arrays and therefore before a flush can release
        // them. EXPECT is used because ASSERT returns without a value, which a lambda returning a
        // pair does not allow.
        EXPECT_TRUE(spPartition->MakePartitions(pkData, spSkin, 1, 1, false));
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiAVObject* apkBones[2] = {new NiNode, new NiNode};
        spRoot->AddChildNode(apkBones[0]);
        spRoot->AddChildNode(apkBones[1]);
        NiRefPtr<NiTriShape> spMesh = Mesh<NiTriShape>(pkData, m_spShader);
        auto* pkSkin = new NiSkinInstance(spSkin, spRoot, apkBones, 2);
        pkSkin->SetSkinPartition(spPartition);
        spMesh->SetSkinInstance(pkSkin);
        spRoot->AddChildNode(spMesh);
        // The root is returned along with the mesh so that the caller keeps the bone nodes alive
        // through it.
        return std::make_pair(spRoot, spMesh);
    };
    auto [spRoot, spMesh] = MakeSkinned(1);
    NiSkinPartition* pkPartitions = spMesh->GetSkinInstance()->GetSkinPartition();
    ASSERT_EQ(pkPartitions->GetPartitionCount(), 2u);

    // Each partition reserves its own streams and enters the queue once, also when precached twice.
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spMesh, 1, 1));
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 2u);
    EXPECT_TRUE(m_spRenderer->PrecacheGeometry(spMesh, 1, 1));
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 2u);
    EXPECT_EQ(spMesh->GetModelData()->GetConsistency(), NiGeometryData::STATIC);
    // The streams hang on the partitions, so the model data has no renderer data of its own.
    EXPECT_EQ(spMesh->GetModelData()->GetRendererData(), nullptr);

    // The flush writes each partition's vertices in its own numbering, through its vertex map.
    m_spRenderer->FlushPrecacheQueue();
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 0u);
    // Written out for seed 1, because the flush releases the mesh's own positions. Vertex 4, for
    // example, is (104, 1, -4).
    const NiVector3 akSource[6] = {NiVector3(100, 0, 0),  NiVector3(101, 1, -1), NiVector3(102, 2, -2),
                                   NiVector3(103, 0, -3), NiVector3(104, 1, -4), NiVector3(105, 2, -5)};
    for (std::uint32_t uiPart = 0; uiPart < 2; ++uiPart)
    {
        SCOPED_TRACE(uiPart);
        const NiSkinPartition::Partition& kPart = pkPartitions->GetPartitions()[uiPart];
        auto* pkStreams = static_cast<NiDX9MeshStreamData*>(kPart.m_pkBuffData);
        ASSERT_TRUE(pkStreams && pkStreams->IsValid());
        EXPECT_NE(pkStreams->GetIndexBuffer(), nullptr);
        const std::vector<std::uint8_t> kBytes = RangeBytes(pkStreams->GetRange(0));
        const std::uint32_t uiStride = pkStreams->GetStride(0);
        ASSERT_EQ(kBytes.size(), std::size_t(uiStride) * kPart.m_usVertices);
        for (std::uint16_t us = 0; us < kPart.m_usVertices; ++us)
        {
            NiVector3 kPosition;
            std::memcpy(&kPosition, kBytes.data() + std::size_t(us) * uiStride, 12);
            // The vertex map leads from a partition's numbering back to the mesh's. Where it holds
            // 3, the packed position must be (103, 0, -3).
            EXPECT_EQ(kPosition, akSource[kPart.m_pusVertexMap[us]]) << us;
        }
    }
    // Keep bits 0: the mesh's positions went once every partition was written.
    EXPECT_EQ(spMesh->GetModelData()->GetVertices(), nullptr);

    // A second skinned mesh whose partitions are purged while queued leaves nothing behind for the flush.
    auto [spOtherRoot, spOther] = MakeSkinned(2);
    ASSERT_TRUE(m_spRenderer->PrecacheGeometry(spOther, 1, 1));
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 2u);
    m_spRenderer->PurgeSkinPartitionRendererData(spOther->GetSkinInstance()->GetSkinPartition());
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 0u);
    m_spRenderer->FlushPrecacheQueue();
    // The keep bits are 0 here too, yet the positions remain: the purged partitions were never
    // written, so there was nothing to release them for.
    EXPECT_NE(spOther->GetModelData()->GetVertices(), nullptr);
}

TEST_F(NiDX9RendererPrecacheTest, ALoaderThreadPrecachesWhileTheMainThreadFlushesAndDraws)
{
    // The meshes are made here; the loader thread only precaches them, as background loading does.
    constexpr std::uint32_t MESHES = 500;
    std::vector<NiRefPtr<NiTriShape>> kMeshes;
    for (std::uint32_t ui = 0; ui < MESHES; ++ui)
        kMeshes.push_back(Mesh<NiTriShape>(QuadData(ui, 0xFF), m_spShader));
    // This mesh belongs to the drawing thread and is not in the loader's list.
    NiRefPtr<NiTriShape> spDrawn = Mesh<NiTriShape>(QuadData(MESHES, 0xFF), m_spShader);

    // The loader reports through these two atomics, and the main thread checks them with gtest
    // macros after or between frames.
    std::atomic<std::uint32_t> uiDone{0};
    std::atomic<bool> bFailed{false};
    std::thread kLoader(
        [&]
        {
            for (NiTriShape* pkMesh : kMeshes)
            {
                if (!m_spRenderer->PrecacheGeometry(pkMesh, 0, 0))
                    bFailed = true;
                // Counted after a failure as well; otherwise the frame loop would wait for a total
                // that is never reached.
                ++uiDone;
            }
        });
    std::uint32_t uiFrames = 0;
    // At least three frames run even if the loader finishes at once. Each BeginFrame empties the
    // queue while the loader may still be adding to it.
    while (uiDone.load() < MESHES || uiFrames < 3)
    {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        m_spRenderer->RenderShape(spDrawn);
        ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
        ASSERT_TRUE(m_spRenderer->EndFrame());
        ASSERT_TRUE(m_spRenderer->DisplayFrame());
        ++uiFrames;
    }
    // After the join no other thread touches the meshes, so the checks below can read their
    // streams.
    kLoader.join();
    EXPECT_FALSE(bFailed.load());
    // The frames after the last precache flushed everything: every mesh is packed with its indices.
    m_spRenderer->FlushPrecacheQueue();
    EXPECT_EQ(m_spRenderer->GetPrecacheEntryCount(), 0u);
    for (const auto& spMesh : kMeshes)
    {
        NiDX9MeshStreamData* pkStreams = StreamsOf(spMesh);
        ASSERT_TRUE(pkStreams && pkStreams->IsValid());
        ASSERT_NE(pkStreams->GetIndexBuffer(), nullptr);
    }
    const std::vector<std::uint8_t> kLast = RangeBytes(StreamsOf(kMeshes.back())->GetRange(0));
    NiVector3 kFirst;
    ASSERT_GE(kLast.size(), 12u);
    std::memcpy(&kFirst, kLast.data(), 12);
    // The last mesh has seed 499, so its first vertex is (4990, 0, 499). The comparison needs the
    // source positions, which keep bits 0xFF preserve.
    EXPECT_EQ(kFirst, kMeshes.back()->GetModelData()->GetVertices()[0]);
}
