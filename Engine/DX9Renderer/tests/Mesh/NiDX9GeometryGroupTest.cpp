// Geometry groups on the recording device: shared pools (ranges, high-water marks, holes, buffer recycling),
// private buffers, streaming buffers (append, discard, growth, the multi-stream ring), the registry's add and
// remove rules, and the mesh stream data.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "NiDX9DeviceFixture.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9PrivateGeometryGroup.h"
#include "NiDX9SharedGeometryGroup.h"
#include "NiDX9StreamingGeometryGroup.h"
#include "NiDX9VertexBufferPool.h"
#include "NiEngineAlloc.h"
#include "NiScreenTexture.h"
#include "NiTriShapeData.h"
#include "NiVector3.h"

namespace
{
// Gives each test a fresh device that records its calls. Tests read that record to see which
// buffers a group really created, and use MakeStream for data whose range sizes are easy to work
// out by hand.
class NiDX9GeometryGroupTest : public NiDX9DeviceFixture
{
protected:
    void SetUp() override
    {
        NiDX9DeviceFixture::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // device.
        ASSERT_TRUE(CreateDevice());
    }

    // Vertex-buffer creations recorded since the last clear: (size, usage, FVF, pool).
    std::vector<std::vector<uint64_t>> VertexBufferCreations() const
    {
        // The method name is wrapped in a std::string so that the comparison is by text and not by
        // pointer. Calls stay in the order they were made, so index 0 is the first creation since
        // the last clear.
        std::vector<std::vector<uint64_t>> kCalls;
        for (const detail::D3D9RecordedCall& kCall : m_spRecording->GetCalls())
            if (std::string(kCall.pcMethod) == "CreateVertexBuffer")
                kCalls.push_back({kCall.kArgs[0], kCall.kArgs[1], kCall.kArgs[2], kCall.kArgs[3]});
        return kCalls;
    }

    // A stream data of one stream: the stride and the vertex count give the range size.
    static NiDX9MeshStreamData* MakeStream(NiDX9GeometryGroupBase& kGroup, std::uint32_t uiStride,
                                           std::uint32_t uiVertices, std::uint32_t uiStreams = 1)
    {
        // The caller owns the result and deletes it. No range is allocated yet; a range for one
        // stream will take stride times vertices, so 10 and 100 give 1000 bytes. The group is set
        // because deletion returns remaining ranges through it.
        auto* pkData = new NiDX9MeshStreamData;
        pkData->m_pkGroup = &kGroup;
        pkData->SetStreamCount(uiStreams);
        for (std::uint32_t ui = 0; ui < uiStreams; ++ui)
            pkData->SetStride(ui, uiStride);
        // Pools and streaming buffers are looked up by this FVF, so all data made here compete for
        // the same ones.
        pkData->SetFVF(0x112);
        pkData->m_uiVertexCount = uiVertices;
        return pkData;
    }
};

TEST_F(NiDX9GeometryGroupTest, SharedPoolsCarveRangesAndRecycleEmptiedBuffers)
{
    NiDX9SharedGeometryGroup kGroup(m_pkDevice);
    NiDX9MeshStreamData* pkA = MakeStream(kGroup, 10, 100);
    NiDX9MeshStreamData* pkB = MakeStream(kGroup, 10, 100);
    NiDX9VertexBufferRange* pkRangeA = kGroup.AllocateRange(pkA, 0);
    // AllocateRange only hands the range out. It has to be stored in the data, because FreeRange
    // is later told just the data and the stream number.
    pkA->SetRange(0, pkRangeA);
    NiDX9VertexBufferRange* pkRangeB = kGroup.AllocateRange(pkB, 0);
    pkB->SetRange(0, pkRangeB);
    ASSERT_NE(pkRangeA, nullptr);
    ASSERT_NE(pkRangeB, nullptr);
    EXPECT_EQ(pkRangeA->pkVertexBuffer, pkRangeB->pkVertexBuffer);
    EXPECT_EQ(pkRangeA->uiOffset, 0u);
    EXPECT_EQ(pkRangeB->uiOffset, 1000u);
    // The base vertex is the offset counted in vertices: 1000 bytes / 10 per vertex = 100.
    EXPECT_EQ(pkB->m_uiBaseVertexIndex, 100u);
    // One creation serves both ranges. 2000 bytes were asked for, and the buffer has the minimum
    // size of 65536.
    EXPECT_EQ(VertexBufferCreations(),
              (std::vector<std::vector<uint64_t>>{{65536, D3DUSAGE_WRITEONLY, 0x112, D3DPOOL_MANAGED}}));

    // A request above the minimum gets a buffer of exactly its size.
    m_spRecording->ClearCalls();
    NiDX9MeshStreamData* pkBig = MakeStream(kGroup, 100, 700);
    // 100 * 700 = 70000 bytes, which is above 65536 and cannot fit the first buffer.
    pkBig->SetRange(0, kGroup.AllocateRange(pkBig, 0));
    ASSERT_NE(pkBig->GetRange(0), nullptr);
    EXPECT_NE(pkBig->GetRange(0)->pkVertexBuffer, pkRangeA->pkVertexBuffer);
    EXPECT_EQ(VertexBufferCreations()[0][0], 70000u);

    // Freeing the lower range leaves a hole; freeing the higher one lowers the mark; the last one frees the buffer.
    NiDX9PooledVertexBuffer* pkPooled = pkRangeA->pkPooledBuffer;
    NiDX9VertexBufferPool* pkPool = kGroup.GetPool(0x112);
    ASSERT_NE(pkPool, nullptr);
    EXPECT_EQ(pkPool->GetBufferCount(), 2u);
    kGroup.FreeRange(pkA, 0);
    // The second range still covers bytes 1000 to 1999, so the mark cannot drop below 2000.
    EXPECT_EQ(pkPooled->m_uiHighWaterMark, 2000u);
    // Only the second range's 1000 bytes are in use, so the total free is 64536. The part above
    // the mark is 63536, and the difference of 1000 is the hole.
    EXPECT_EQ(pkPooled->m_uiTotalFree, 65536u - 1000u);
    EXPECT_EQ(pkPooled->m_uiFreeAboveMark, 65536u - 2000u);
    NiDX9MeshStreamData* pkC = MakeStream(kGroup, 10, 50);
    // 50 * 10 = 500 bytes would fit in the 1000-byte hole, yet the range is placed at the mark.
    pkC->SetRange(0, kGroup.AllocateRange(pkC, 0));
    EXPECT_EQ(pkC->GetRange(0)->uiOffset, 2000u); // holes are not reused
    kGroup.FreeRange(pkC, 0);
    // The range at 2000 to 2499 was the topmost, so freeing it brings the mark back from 2500.
    EXPECT_EQ(pkPooled->m_uiHighWaterMark, 2000u);
    // This empties the first buffer and the pool lets go of it, so pkPooled must not be read from
    // here on.
    kGroup.FreeRange(pkB, 0);
    EXPECT_EQ(pkPool->GetBufferCount(), 1u);
    kGroup.FreeRange(pkBig, 0);
    EXPECT_EQ(pkPool->GetBufferCount(), 0u);
    // The count is kept for the class and not per group, so a range leaked elsewhere in the
    // process would also fail this check.
    EXPECT_EQ(NiDX9VertexBufferRange::GetLiveCount(), 0u);
    for (NiDX9MeshStreamData* pk : {pkA, pkB, pkC, pkBig})
        delete pk;

    // Multi-stream data start every stream at offset 0; a zero stride gets no range.
    NiDX9MeshStreamData* pkMulti = MakeStream(kGroup, 12, 10, 2);
    pkMulti->SetRange(0, kGroup.AllocateRange(pkMulti, 0));
    pkMulti->SetRange(1, kGroup.AllocateRange(pkMulti, 1));
    EXPECT_EQ(pkMulti->GetRange(1)->uiOffset, 0u);
    // Each stream takes only 120 bytes and both would fit in one buffer, but the data have a
    // single base vertex index for all streams. Separate buffers let every stream start at 0.
    EXPECT_NE(pkMulti->GetRange(0)->pkVertexBuffer, pkMulti->GetRange(1)->pkVertexBuffer);
    EXPECT_TRUE(pkMulti->IsValid());
    pkMulti->SetStride(1, 0);
    kGroup.FreeRange(pkMulti, 1);
    // With no range for stream 1 the data as a whole stop being valid, even though stream 0 still
    // has its own.
    EXPECT_EQ(kGroup.AllocateRange(pkMulti, 1), nullptr);
    EXPECT_EQ(pkMulti->m_uiBaseVertexIndex, 0u);
    EXPECT_FALSE(pkMulti->IsValid());
    delete pkMulti; // frees the remaining range through the group
    EXPECT_EQ(NiDX9VertexBufferRange::GetLiveCount(), 0u);

    // A failed buffer creation gives no range.
    m_spRecording->Script("CreateVertexBuffer", {E_OUTOFMEMORY});
    NiDX9MeshStreamData* pkFail = MakeStream(kGroup, 10, 10);
    // The scripted failure is reached only because the pool has been emptied above. A buffer with
    // room left would serve the 100 bytes without any creation.
    EXPECT_EQ(kGroup.AllocateRange(pkFail, 0), nullptr);
    delete pkFail;
}

TEST_F(NiDX9GeometryGroupTest, StreamingBuffersAppendDiscardAndGrow)
{
    NiDX9StreamingGeometryGroup kGroup(m_pkDevice);
    NiDX9MeshStreamData* pkData = MakeStream(kGroup, 10, 100);
    struct Step
    {
        std::uint32_t uiStride, uiVertices, uiOffset, uiFlags, uiCapacity;
    };
    // The first two steps fill bytes 0 to 1999 of 2048. The third needs 100 more, which would end
    // at 2100, so it discards and starts again at 0. The fourth needs 3000 and the buffer grows to
    // 3024; the fifth needs 4096, a multiple of 16, and gets exactly that.
    const Step akSteps[] = {
        {10, 100, 0, D3DLOCK_DISCARD, 2048}, {10, 100, 1000, D3DLOCK_NOOVERWRITE, 2048},
        {10, 10, 0, D3DLOCK_DISCARD, 2048},  {10, 300, 0, D3DLOCK_DISCARD, 3024}, // 3000 is no multiple of 16
        {16, 256, 0, D3DLOCK_DISCARD, 4096},
    };
    for (const Step& kStep : akSteps)
    {
        pkData->SetStride(0, kStep.uiStride);
        pkData->m_uiVertexCount = kStep.uiVertices;
        NiDX9VertexBufferRange* pkRange = kGroup.AllocateRange(pkData, 0);
        ASSERT_NE(pkRange, nullptr);
        EXPECT_EQ(pkRange->uiOffset, kStep.uiOffset) << kStep.uiVertices;
        // NOOVERWRITE promises Direct3D that bytes already handed out stay untouched, so it fits
        // only an append. Starting over at 0 needs DISCARD, because the device may still be
        // reading the old contents.
        EXPECT_EQ(pkRange->uiLockFlags, kStep.uiFlags) << kStep.uiVertices;
        EXPECT_NE(pkRange->pkVertexBuffer, nullptr);
        EXPECT_EQ(kGroup.GetStreamingBuffer(0x112)->GetCapacity(), kStep.uiCapacity) << kStep.uiVertices;
        pkData->SetRange(0, pkRange);
    }
    // The usage is dynamic and write-only in the default pool.
    const auto kCreations = VertexBufferCreations();
    ASSERT_FALSE(kCreations.empty());
    // 0x208 is D3DUSAGE_DYNAMIC (0x200) with D3DUSAGE_WRITEONLY (0x8).
    EXPECT_EQ(kCreations[0], (std::vector<uint64_t>{2048, 0x208, 0x112, D3DPOOL_DEFAULT}));

    // Multi-stream data go round the ring, each stream discarding at offset 0.
    NiDX9MeshStreamData* pkMulti = MakeStream(kGroup, 8, 10, 2);
    NiDX9VertexBufferRange* pkFirst = kGroup.AllocateRange(pkMulti, 0);
    NiDX9VertexBufferRange* pkSecond = kGroup.AllocateRange(pkMulti, 1);
    ASSERT_NE(pkFirst, nullptr);
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_NE(pkFirst, pkSecond);
    EXPECT_EQ(pkSecond->uiOffset, 0u);
    EXPECT_EQ(pkSecond->uiLockFlags, static_cast<std::uint32_t>(D3DLOCK_DISCARD));
    // The ring has as many records as the data have streams, two here, so a third request hands
    // back the first record and reuses it.
    EXPECT_EQ(kGroup.AllocateRange(pkMulti, 0), pkFirst); // wrapped
    pkMulti->ClearRanges();
    delete pkMulti;

    // A reset drops the buffers; the data's range record stays but has no buffer.
    kGroup.ReleaseBuffers();
    // Direct3D 9 cannot reset a device while default-pool buffers are alive, so data must cope
    // with losing theirs and report that they need a new range.
    EXPECT_FALSE(pkData->IsValid());
    pkData->ClearRanges();
    delete pkData;
}

TEST_F(NiDX9GeometryGroupTest, RegistryAddsAndRemovesObjects)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    auto* pkColors = static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * 3));
    auto* pusTriangles = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
    NiRefPtr<NiTriShapeData> spData =
        new NiTriShapeData(3, pkVertices, nullptr, pkColors, nullptr, 0, 0, 1, pusTriangles);
    {
        // The inner block ends the registry's life before that of spData, so the last checks can
        // look at stream data that outlived their registry.
        NiDX9GeometryGroupRegistry kRegistry(m_pkDevice, nullptr);
        NiGeometryGroup* pkShared = kRegistry.CreateGroup(NiGeometryGroupPool::GROUP_UNSHARED);
        NiGeometryGroup* pkPrivate = kRegistry.CreateGroup(NiGeometryGroupPool::GROUP_STATIC);
        NiGeometryGroup* pkStreaming = kRegistry.CreateGroup(NiGeometryGroupPool::GROUP_DYNAMIC);
        ASSERT_NE(pkShared, nullptr);
        EXPECT_EQ(kRegistry.CreateGroup(NiGeometryGroupPool::GROUP_STATIC), pkPrivate);
        EXPECT_NE(kRegistry.CreateGroup(NiGeometryGroupPool::GROUP_UNSHARED), pkShared);
        EXPECT_EQ(kRegistry.CreateGroup(7), nullptr);
        // Shared, private, streaming, and the second unshared group made two lines up. The
        // repeated static request and the unknown type 7 added none.
        EXPECT_EQ(kRegistry.GetGroupCount(), 4u);

        ASSERT_TRUE(kRegistry.AddGeometry(pkStreaming, spData, nullptr, false));
        // Refused because the shape already has renderer data, whichever group is asked for.
        EXPECT_FALSE(kRegistry.AddGeometry(pkShared, spData, nullptr, false)); // already packed
        auto* pkStream = static_cast<NiDX9MeshStreamData*>(spData->GetRendererData());
        ASSERT_NE(pkStream, nullptr);
        EXPECT_EQ(pkStream->m_uiPrimitiveType, NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_LIST);
        EXPECT_EQ(pkStream->m_uiVertexFlags, NiDX9MeshStreamData::VF_COLORS);
        EXPECT_EQ(spData->GetConsistency(), NiGeometryData::VOLATILE);
        EXPECT_EQ(spData->GetDirtyFlags() & NiGeometryData::DIRTY_MASK, NiGeometryData::DIRTY_MASK);
        EXPECT_FALSE(kRegistry.IsGroupEmpty(pkStreaming));
        // A group that still holds objects cannot be destroyed; both the shape and the screen
        // texture have to be removed first.
        EXPECT_FALSE(kRegistry.DestroyGroup(pkStreaming));

        NiRefPtr<NiScreenTexture> spScreen = new NiScreenTexture(nullptr);
        NiScreenTexture& kScreen = *spScreen;
        ASSERT_TRUE(kRegistry.AddScreenTexture(pkStreaming, &kScreen));
        EXPECT_FALSE(kRegistry.AddScreenTexture(pkShared, &kScreen));
        EXPECT_EQ(kScreen.GetRevision(), 0xFFFFFFFFu);
        // One texture set is stored as a count in the bits from the shift upwards, next to the
        // colour flag.
        EXPECT_EQ(static_cast<NiDX9MeshStreamData*>(kScreen.GetRendererData())->m_uiVertexFlags,
                  NiDX9MeshStreamData::VF_COLORS | (1u << NiDX9MeshStreamData::VF_TEXTURE_SET_SHIFT));

        EXPECT_TRUE(kRegistry.RemoveGeometry(spData, nullptr));
        EXPECT_EQ(spData->GetRendererData(), nullptr);
        // The first removal cleared the renderer data, so the second finds nothing to remove.
        EXPECT_FALSE(kRegistry.RemoveGeometry(spData, nullptr));
        EXPECT_TRUE(kRegistry.RemoveScreenTexture(&kScreen));
        EXPECT_TRUE(kRegistry.IsGroupEmpty(pkStreaming));
        EXPECT_TRUE(kRegistry.DestroyGroup(pkStreaming));
        EXPECT_FALSE(kRegistry.DestroyGroup(nullptr));
        EXPECT_EQ(NiDX9StreamingGeometryGroup::GetInstance(), nullptr);

        // An object still in a group when the registry goes forgets its group.
        ASSERT_TRUE(kRegistry.AddGeometry(pkPrivate, spData, nullptr, false));
    }
    auto* pkLeft = static_cast<NiDX9MeshStreamData*>(spData->GetRendererData());
    ASSERT_NE(pkLeft, nullptr);
    // Without this, deleting the stream data would go through a group that was destroyed with the
    // registry.
    EXPECT_EQ(pkLeft->m_pkGroup, nullptr);
    // Detached before the delete, so the shape is not left pointing at freed memory.
    spData->SetRendererData(nullptr);
    delete pkLeft;
}

TEST_F(NiDX9GeometryGroupTest, MeshStreamDataStreamsAndComponents)
{
    NiDX9PrivateGeometryGroup kGroup(m_pkDevice);
    NiDX9MeshStreamData* pkData = MakeStream(kGroup, 16, 4, 2);
    pkData->SetRange(0, kGroup.AllocateRange(pkData, 0));
    pkData->SetRange(1, NiDX9VertexBufferRange::Allocate()); // a range without a buffer
    // Every stream needs a range with a buffer behind it; one bare record is enough to make the
    // data invalid.
    EXPECT_FALSE(pkData->IsValid());
    NiDX9VertexBufferRange* pkFirst = pkData->GetRange(0);
    // Shrinking drops stream 1 together with its bare range, and the remaining stream is valid
    // alone.
    pkData->SetStreamCount(1);
    EXPECT_EQ(pkData->GetRange(0), pkFirst);
    EXPECT_TRUE(pkData->IsValid());
    // Growing keeps the existing range, and new streams start without a range and with stride 0.
    pkData->SetStreamCount(3);
    EXPECT_EQ(pkData->GetRange(0), pkFirst);
    EXPECT_EQ(pkData->GetRange(2), nullptr);
    EXPECT_EQ(pkData->GetStride(2), 0u);

    struct Case
    {
        std::uint32_t uiFlags, uiComponent;
        bool bHas;
    };
    // Components from 5 upwards stand for texture sets, with the set count in the bits from 24.
    // Component 7 is the third set, so a count of 3 has it and 2 does not. With 8 sets the last is
    // 12, and 13 is out. The final row shows that a large count does not make component 2 appear.
    const Case akCases[] = {
        {3u << 24, 7, true},
        {2u << 24, 7, false},
        {NiDX9MeshStreamData::VF_NORMALS, 3, true},
        {0, 3, false},
        {NiDX9MeshStreamData::VF_COLORS, 4, true},
        {NiDX9MeshStreamData::VF_BINORMALS_TANGENTS, 14, true},
        {8u << 24, 12, true},
        {8u << 24, 13, false},
        {0x3Fu << 24, 2, false},
    };
    for (const Case& kCase : akCases)
    {
        pkData->m_uiVertexFlags = kCase.uiFlags;
        EXPECT_EQ(pkData->HasVertexComponent(kCase.uiComponent), kCase.bHas) << kCase.uiComponent;
    }
    delete pkData;
    // Zero shows that the bare range went when the streams shrank and the other with the data.
    EXPECT_EQ(NiDX9VertexBufferRange::GetLiveCount(), 0u);
}
} // namespace
