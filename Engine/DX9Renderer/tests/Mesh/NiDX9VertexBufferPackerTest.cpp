// The vertex-buffer packer on the recording device, byte-exact: layouts, mesh packing with partial re-packs and
// volatile data, skin partitions with their weights, screen-space points, the staging lock and its thread lock;
// and the index-buffer manager's buffers.
#include <atomic>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NiColorA.h"
#include "NiD3DPassLimits.h"
#include "NiDX9DeviceFixture.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9PrivateGeometryGroup.h"
#include "NiDX9StreamingGeometryGroup.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDX9VertexBufferPool.h"
#include "NiEngineAlloc.h"
#include "NiSkinPartition.h"
#include "NiTriShapeData.h"
#include "NiVector2.h"
#include "NiVector3.h"

namespace
{
template <class T> T* EngineArray(std::initializer_list<T> kValues)
{
    auto* pkArray = static_cast<T*>(NiEngineAlloc(sizeof(T) * kValues.size()));
    std::uint32_t ui = 0;
    for (const T& kValue : kValues)
        new (&pkArray[ui++]) T(kValue);
    return pkArray;
}

class NiDX9VertexBufferPackerTest : public NiDX9DeviceFixture
{
protected:
    void SetUp() override
    {
        NiDX9DeviceFixture::SetUp();
        ASSERT_TRUE(CreateDevice());
        NiD3DPassLimits::SetFromCaps(m_kCaps);
        m_spPacker = new NiDX9VertexBufferPacker(m_pkDevice);
        m_spPacker->SetDirectWrites(false);
    }
    void TearDown() override
    {
        m_spPacker = nullptr;
        NiD3DPassLimits::Reset();
        NiDX9DeviceFixture::TearDown();
    }

    // A triangle's data with positions and normals and, as asked, colours and one texture set.
    static NiTriShapeData* MakeData(bool bColors, bool bTextures)
    {
        NiVector3* pkVertices = EngineArray<NiVector3>({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        NiVector3* pkNormals = EngineArray<NiVector3>({{0, 0, 1}, {0, 1, 0}, {1, 0, 0}});
        NiColorA* pkColors =
            bColors ? EngineArray<NiColorA>({{1, 0, 0, 1}, {0, 0.5f, 0, 1}, {2, -1, 0.25f, 0}}) : nullptr;
        NiVector2* pkTextures = bTextures ? EngineArray<NiVector2>({{0, 0}, {1, 0}, {0, 1}}) : nullptr;
        return new NiTriShapeData(3, pkVertices, pkNormals, pkColors, pkTextures, bTextures ? 1 : 0, 0, 1,
                                  EngineArray<std::uint16_t>({0, 1, 2}));
    }
    // A mesh of the given parts whose every component differs, with colours out of range and NaN.
    static NiTriShapeData* MakeMesh(bool bNormals, bool bColors, std::uint8_t ucSets, std::uint16_t usVertices)
    {
        const float fNaN = std::numeric_limits<float>::quiet_NaN();
        auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usVertices));
        auto* pkNormals = bNormals ? static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * usVertices)) : nullptr;
        auto* pkColors = bColors ? static_cast<NiColorA*>(NiEngineAlloc(sizeof(NiColorA) * usVertices)) : nullptr;
        auto* pkTextures = static_cast<NiVector2*>(NiEngineAlloc(sizeof(NiVector2) * usVertices * ucSets));
        for (std::uint16_t us = 0; us < usVertices; ++us)
        {
            const float f = float(us);
            new (&pkVertices[us]) NiVector3(f + 0.1f, f + 0.2f, f + 0.3f);
            if (pkNormals)
                new (&pkNormals[us]) NiVector3(-f, f * 2, f * 3);
            if (pkColors)
                new (&pkColors[us]) NiColorA(f / 7.0f, 1.5f - f, us % 3 ? fNaN : -0.5f, 0.999f);
            for (std::uint8_t uc = 0; uc < ucSets; ++uc)
                new (&pkTextures[uc * usVertices + us]) NiVector2(f + uc * 100, -f - uc);
        }
        return new NiTriShapeData(usVertices, pkVertices, pkNormals, pkColors, pkTextures, ucSets, 0, 1,
                                  EngineArray<std::uint16_t>({0, 0, 0}));
    }
    // A whole pack of the data through the general loop into stBytes bytes filled with 0xCD.
    std::vector<std::uint8_t> PackGenerally(NiGeometryData* pkData, std::size_t stBytes)
    {
        std::vector<std::uint8_t> kBytes(stBytes, 0xCD);
        m_spPacker->SetSpecialisedLoops(false);
        m_spPacker->PackGeometry(pkData, nullptr, NiDX9VertexBufferPacker::PACK_ALL, nullptr, kBytes.data());
        m_spPacker->SetSpecialisedLoops(true);
        return kBytes;
    }
    // The bytes of a range as the device holds them.
    std::vector<std::uint8_t> Read(const NiDX9VertexBufferRange* pkRange)
    {
        std::vector<std::uint8_t> kBytes(pkRange->uiSize);
        void* pv = nullptr;
        if (SUCCEEDED(pkRange->pkVertexBuffer->Lock(pkRange->uiOffset, pkRange->uiSize, &pv, D3DLOCK_READONLY)))
        {
            std::memcpy(kBytes.data(), pv, kBytes.size());
            pkRange->pkVertexBuffer->Unlock();
        }
        return kBytes;
    }
    static float FloatAt(const std::vector<std::uint8_t>& kBytes, std::size_t stOffset)
    {
        float f = 0;
        std::memcpy(&f, kBytes.data() + stOffset, 4);
        return f;
    }
    static std::uint32_t WordAt(const std::vector<std::uint8_t>& kBytes, std::size_t stOffset)
    {
        std::uint32_t u = 0;
        std::memcpy(&u, kBytes.data() + stOffset, 4);
        return u;
    }

    NiRefPtr<NiDX9VertexBufferPacker> m_spPacker;
};

TEST_F(NiDX9VertexBufferPackerTest, MeshesPackInTheirLayout)
{
    NiDX9PrivateGeometryGroup kGroup(m_pkDevice);
    NiRefPtr<NiTriShapeData> spData = MakeData(false, false);
    ASSERT_TRUE(kGroup.AddGeometry(spData, nullptr, nullptr));
    auto* pkStream = static_cast<NiDX9MeshStreamData*>(spData->GetRendererData());

    // Positions and normals only: 32 bytes with one unwritten texture slot.
    const NiDX9VertexBufferPacker::Layout kLayout = NiDX9VertexBufferPacker::ComputeVertexLayout(spData, nullptr);
    EXPECT_EQ(kLayout.uiFVF, 0x112u);
    EXPECT_EQ(kLayout.uiStride, 32u);
    EXPECT_EQ(kLayout.uiNormalOffset, 12u);
    EXPECT_EQ(kLayout.uiTextureOffset, 24u);
    NiDX9VertexBufferRange* pkRange = m_spPacker->PackGeometry(spData, nullptr, 0, nullptr);
    ASSERT_NE(pkRange, nullptr);
    EXPECT_EQ(pkStream->GetFVF(), 0x112u);
    EXPECT_EQ(pkStream->GetStride(0), 32u);
    EXPECT_EQ(pkStream->GetRange(0), pkRange);
    std::vector<std::uint8_t> kBytes = Read(pkRange);
    ASSERT_EQ(kBytes.size(), 96u);
    EXPECT_EQ(FloatAt(kBytes, 32 + 4), 5.0f);
    EXPECT_EQ(FloatAt(kBytes, 64 + 12), 1.0f);

    // A static re-pack into the same range writes only the flagged parts.
    spData->GetVertices()[1] = NiVector3(40, 50, 60);
    spData->GetNormals()[1] = NiVector3(9, 9, 9);
    EXPECT_EQ(m_spPacker->PackGeometry(spData, nullptr, NiDX9VertexBufferPacker::PACK_POSITIONS, pkRange), pkRange);
    kBytes = Read(pkRange);
    EXPECT_EQ(FloatAt(kBytes, 32 + 4), 50.0f);
    EXPECT_EQ(FloatAt(kBytes, 32 + 12 + 4), 1.0f); // the old normal

    // Volatile data take a new range on every pack (here: streaming ranges).
    kGroup.RemoveGeometry(spData);
    NiDX9StreamingGeometryGroup kStreaming(m_pkDevice);
    NiRefPtr<NiTriShapeData> spColored = MakeData(true, true);
    ASSERT_TRUE(kStreaming.AddGeometry(spColored, nullptr, nullptr));
    m_spRecording->ClearCalls();
    NiDX9VertexBufferRange* pkFirst = m_spPacker->PackGeometry(spColored, nullptr, 0, nullptr);
    ASSERT_NE(pkFirst, nullptr);
    const std::uint32_t uiFirstOffset = pkFirst->uiOffset;
    NiDX9VertexBufferRange* pkAgain = m_spPacker->PackGeometry(spColored, nullptr, 0, pkFirst);
    ASSERT_NE(pkAgain, nullptr);
    EXPECT_NE(pkAgain->uiOffset, uiFirstOffset);
    // Position, normal, colour, one texture set: 36 bytes; colours rounded and clamped.
    kBytes = Read(pkAgain);
    ASSERT_EQ(kBytes.size(), 108u);
    EXPECT_EQ(WordAt(kBytes, 24), 0xFFFF0000u);
    EXPECT_EQ(WordAt(kBytes, 36 + 24), 0xFF008000u);
    EXPECT_EQ(WordAt(kBytes, 72 + 24), 0x00FF0040u);
    EXPECT_EQ(FloatAt(kBytes, 36 + 28), 1.0f);
    kStreaming.RemoveGeometry(spColored);
}

// Whole-vertex packs of every layout the specialised loops take give the general loop's bytes, and write nothing
// past the last vertex: with and without normals and colours, 1 to 4 texture sets, one vertex (exact copies only)
// and several, colours out of range and NaN.
TEST_F(NiDX9VertexBufferPackerTest, SpecialisedLoopsWriteTheGeneralLoopsBytes)
{
    for (bool bNormals : {false, true})
        for (bool bColors : {false, true})
            for (std::uint8_t ucSets = 1; ucSets <= 4; ++ucSets)
                for (std::uint16_t usVertices : {1, 2, 7})
                {
                    SCOPED_TRACE(testing::Message() << "normals " << bNormals << ", colours " << bColors << ", sets "
                                                    << int(ucSets) << ", vertices " << usVertices);
                    NiRefPtr<NiTriShapeData> spData = MakeMesh(bNormals, bColors, ucSets, usVertices);
                    const NiDX9VertexBufferPacker::Layout kLayout =
                        NiDX9VertexBufferPacker::ComputeVertexLayout(spData, nullptr);
                    ASSERT_EQ(kLayout.uiTextureSets, ucSets);

                    // 16 guard bytes follow the vertices; both buffers start with the same pattern.
                    const std::size_t stBytes = std::size_t(kLayout.uiStride) * usVertices;
                    std::vector<std::uint8_t> kSpecialised(stBytes + 16, 0xCD);
                    const std::uint32_t uiTaken = m_spPacker->GetSpecialisedPackCount();
                    m_spPacker->PackGeometry(spData, nullptr, NiDX9VertexBufferPacker::PACK_ALL, nullptr,
                                             kSpecialised.data());
                    EXPECT_EQ(m_spPacker->GetSpecialisedPackCount(), uiTaken + 1);
                    std::vector<std::uint8_t> kGeneral = PackGenerally(spData, stBytes + 16);
                    EXPECT_EQ(kSpecialised, kGeneral);
                    EXPECT_EQ(kGeneral[stBytes], 0xCD);
                }

    // Through a lock: a staged one passes the vertices through the staging buffer in blocks (here several), a
    // direct one writes them straight; both hold the general loop's bytes.
    for (bool bDirect : {false, true})
    {
        SCOPED_TRACE(bDirect ? "direct" : "staged");
        NiDX9PrivateGeometryGroup kGroup(m_pkDevice);
        NiRefPtr<NiTriShapeData> spData = MakeMesh(true, true, 2, 1000);
        ASSERT_TRUE(kGroup.AddGeometry(spData, nullptr, nullptr));
        m_spPacker->SetDirectWrites(bDirect);
        NiDX9VertexBufferRange* pkRange = m_spPacker->PackGeometry(spData, nullptr, 0, nullptr);
        ASSERT_NE(pkRange, nullptr);
        ASSERT_EQ(pkRange->uiSize, 44000u);
        EXPECT_EQ(Read(pkRange), PackGenerally(spData, 44000));
        kGroup.RemoveGeometry(spData);
    }
    m_spPacker->SetDirectWrites(false);

    // A partial re-pack, and a mesh with no texture set (its declared slot stays unwritten), keep the general loop.
    NiRefPtr<NiTriShapeData> spPlain = MakeData(true, false);
    std::vector<std::uint8_t> kBytes(36 * 3);
    const std::uint32_t uiTaken = m_spPacker->GetSpecialisedPackCount();
    m_spPacker->PackGeometry(spPlain, nullptr, NiDX9VertexBufferPacker::PACK_ALL, nullptr, kBytes.data());
    NiRefPtr<NiTriShapeData> spTextured = MakeData(true, true);
    m_spPacker->PackGeometry(spTextured, nullptr, NiDX9VertexBufferPacker::PACK_COLORS, nullptr, kBytes.data());
    EXPECT_EQ(m_spPacker->GetSpecialisedPackCount(), uiTaken);
}

TEST_F(NiDX9VertexBufferPackerTest, SkinPartitionsAndScreenPoints)
{
    NiDX9PrivateGeometryGroup kGroup(m_pkDevice);
    NiRefPtr<NiTriShapeData> spData = MakeData(false, false);
    NiSkinPartition::Partition kPartition;
    kPartition.m_usVertices = 2;
    kPartition.m_usBones = 2;
    kPartition.m_usBonesPerVertex = 2;
    kPartition.m_pusVertexMap = EngineArray<std::uint16_t>({2, 0});
    kPartition.m_pfWeights = EngineArray<float>({0.75f, 0.25f, 0.5f, 0.5f});
    ASSERT_TRUE(kGroup.AddGeometry(spData, nullptr, &kPartition));

    // Two bones per vertex: XYZB3 with one weight written, vertices through the map.
    const NiDX9VertexBufferPacker::Layout kLayout = NiDX9VertexBufferPacker::ComputeVertexLayout(spData, &kPartition);
    EXPECT_EQ(kLayout.uiFVF & D3DFVF_POSITION_MASK, static_cast<DWORD>(D3DFVF_XYZB3));
    EXPECT_EQ(kLayout.uiStride, 44u);
    NiDX9VertexBufferRange* pkRange = m_spPacker->PackSkinPartition(spData, nullptr, &kPartition, 0, nullptr);
    ASSERT_NE(pkRange, nullptr);
    std::vector<std::uint8_t> kBytes = Read(pkRange);
    ASSERT_EQ(kBytes.size(), 88u);
    EXPECT_EQ(FloatAt(kBytes, 0), 7.0f);
    EXPECT_EQ(FloatAt(kBytes, 12), 0.75f);
    EXPECT_EQ(FloatAt(kBytes, 44 + 12), 0.5f);

    // A vertex map beyond the data and more than four bones per vertex are refused.
    kPartition.m_pusVertexMap[1] = 3;
    EXPECT_EQ(m_spPacker->PackSkinPartition(spData, nullptr, &kPartition, 255, pkRange), nullptr);
    kPartition.m_pusVertexMap[1] = 0;
    kPartition.m_usBonesPerVertex = 5;
    EXPECT_EQ(m_spPacker->PackSkinPartition(spData, nullptr, &kPartition, 255, pkRange), nullptr);
    kGroup.RemovePartition(&kPartition);

    // Four screen points with colours and texture coordinates: XYZRHW, 28 bytes, FVF 0x144.
    auto* pkScreen = new NiDX9MeshStreamData;
    pkScreen->m_pkGroup = &kGroup;
    const NiVector2 akPoints[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const NiColorA akColors[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}};
    const NiVector2 akUV[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    NiDX9VertexBufferRange* pkScreenRange =
        m_spPacker->PackScreenSpace(pkScreen, 4, akPoints, akColors, akUV, 0, nullptr);
    ASSERT_NE(pkScreenRange, nullptr);
    EXPECT_EQ(pkScreen->GetFVF(), 0x144u);
    EXPECT_EQ(pkScreen->GetStride(0), 28u);
    kBytes = Read(pkScreenRange);
    EXPECT_EQ(FloatAt(kBytes, 28 * 2), 10.0f);
    EXPECT_EQ(FloatAt(kBytes, 28 * 2 + 12), 1.0f);
    EXPECT_EQ(WordAt(kBytes, 28 * 3 + 16), 0u);
    EXPECT_EQ(FloatAt(kBytes, 28 * 2 + 24), 1.0f);
    EXPECT_EQ(m_spPacker->PackScreenSpace(pkScreen, 0, akPoints, nullptr, nullptr, 255, pkScreenRange), pkScreenRange);
    delete pkScreen;
}

TEST_F(NiDX9VertexBufferPackerTest, LocksStageTheWritesAndSerialiseThreads)
{
    IDirect3DVertexBuffer9* pkBuffer = nullptr;
    ASSERT_EQ(m_pkDevice->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_MANAGED, &pkBuffer, nullptr), D3D_OK);
    // Without DISCARD or NOOVERWRITE the old contents are staged; the unlock copies everything back.
    auto* pc = static_cast<std::uint8_t*>(m_spPacker->LockVertexBuffer(pkBuffer, 0, 64, 0));
    ASSERT_NE(pc, nullptr);
    EXPECT_FALSE(m_spPacker->IsWritingDirectly());
    pc[5] = 0xAB;
    ASSERT_TRUE(m_spPacker->UnlockVertexBuffer(pkBuffer));
    pc = static_cast<std::uint8_t*>(m_spPacker->LockVertexBuffer(pkBuffer, 0, 64, 0));
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc[5], 0xAB);

    // Another thread's lock waits for this one's unlock.
    std::atomic<bool> bTaken{false};
    std::thread kOther(
        [&]
        {
            if (m_spPacker->LockVertexBuffer(pkBuffer, 0, 8, D3DLOCK_DISCARD))
            {
                bTaken = true;
                m_spPacker->UnlockVertexBuffer(pkBuffer);
            }
        });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(bTaken);
    ASSERT_TRUE(m_spPacker->UnlockVertexBuffer(pkBuffer));
    kOther.join();
    EXPECT_TRUE(bTaken);

    // Direct writes (the device locks ordinary memory) give the same bytes.
    m_spPacker->SetDirectWrites(true);
    pc = static_cast<std::uint8_t*>(m_spPacker->LockVertexBuffer(pkBuffer, 8, 8, 0));
    ASSERT_NE(pc, nullptr);
    EXPECT_TRUE(m_spPacker->IsWritingDirectly());
    pc[0] = 0xCD;
    ASSERT_TRUE(m_spPacker->UnlockVertexBuffer(pkBuffer));
    pc = static_cast<std::uint8_t*>(m_spPacker->LockVertexBuffer(pkBuffer, 0, 64, D3DLOCK_READONLY));
    EXPECT_EQ(pc[8], 0xCD);
    EXPECT_EQ(pc[5], 0xAB);
    m_spPacker->UnlockVertexBuffer(pkBuffer);
    pkBuffer->Release();

    std::uint8_t acDest[12] = {};
    const std::uint8_t acSource[4] = {1, 2, 3, 4};
    NiDX9VertexBufferPacker::CopyStrided(acDest, acSource, 6, 2, 2);
    EXPECT_EQ(acDest[0], 1);
    EXPECT_EQ(acDest[6], 3);
    EXPECT_EQ(acDest[7], 4);
    m_spPacker->AdvanceFrame();
    EXPECT_EQ(m_spPacker->GetFrameCount(), 1u);
}

TEST_F(NiDX9VertexBufferPackerTest, IndexBuffersFitAndConnect)
{
    NiRefPtr<NiDX9IndexBufferManager> spManager = new NiDX9IndexBufferManager(m_pkDevice);
    IDirect3DIndexBuffer9* pkExisting = nullptr;
    ASSERT_EQ(m_pkDevice->CreateIndexBuffer(600, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &pkExisting, nullptr), D3D_OK);
    const std::uint16_t ausIndices[4] = {3, 2, 1, 0};
    std::uint32_t uiSize = 0;
    EXPECT_EQ(spManager->PackBuffer(ausIndices, 4, 300, pkExisting, uiSize, D3DPOOL_MANAGED, 0), pkExisting);
    EXPECT_EQ(uiSize, 0u);
    IDirect3DIndexBuffer9* pkNew = spManager->PackBuffer(ausIndices, 4, 301, pkExisting, uiSize, D3DPOOL_MANAGED, 0);
    ASSERT_NE(pkNew, nullptr);
    EXPECT_NE(pkNew, pkExisting);
    EXPECT_EQ(uiSize, 602u);
    void* pv = nullptr;
    ASSERT_EQ(pkNew->Lock(0, 8, &pv, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(std::memcmp(pv, ausIndices, 8), 0);
    pkNew->Unlock();
    pkNew->Release();
    // More indices than the capacity are refused; so are a missing list and a wrong pool.
    EXPECT_EQ(spManager->PackBuffer(ausIndices, 4, 3, nullptr, uiSize, D3DPOOL_MANAGED, 0), nullptr);
    EXPECT_EQ(spManager->PackBuffer(nullptr, 4, 4, nullptr, uiSize, D3DPOOL_MANAGED, 0), nullptr);
    EXPECT_FALSE(NiDX9IndexBufferManager::Fits(pkExisting, 600, 0, D3DPOOL_DEFAULT));
    pkExisting->Release();

    auto ReadIndices = [](IDirect3DIndexBuffer9* pkBuffer, std::uint32_t uiCount)
    {
        std::vector<std::uint16_t> kIndices(uiCount);
        void* pvData = nullptr;
        if (pkBuffer && SUCCEEDED(pkBuffer->Lock(0, uiCount * 2, &pvData, D3DLOCK_READONLY)))
        {
            std::memcpy(kIndices.data(), pvData, uiCount * 2);
            pkBuffer->Unlock();
        }
        return kIndices;
    };
    IDirect3DIndexBuffer9* pkQuads = spManager->ResizeTempPointConnectivity(2, false, 0, D3DPOOL_MANAGED);
    EXPECT_EQ(ReadIndices(pkQuads, 12), (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(spManager->ResizeTempPointConnectivity(1, false, 0, D3DPOOL_MANAGED), pkQuads);
    EXPECT_EQ(spManager->ResizeTempPointConnectivity(16385, false, 0, D3DPOOL_MANAGED), nullptr);

    const bool abAll[3] = {true, true, true};
    const bool abFirst[3] = {true, false, false};
    std::uint32_t uiCount = 0;
    IDirect3DIndexBuffer9* pkLines = spManager->ResizeTempLineConnectivity(3, abAll, uiCount, 0, D3DPOOL_MANAGED);
    EXPECT_EQ(uiCount, 6u);
    EXPECT_EQ(ReadIndices(pkLines, 6), (std::vector<std::uint16_t>{0, 1, 1, 2, 2, 0}));
    pkLines = spManager->ResizeTempLineConnectivity(3, abFirst, uiCount, 0, D3DPOOL_MANAGED);
    EXPECT_EQ(uiCount, 2u);
    EXPECT_EQ(ReadIndices(pkLines, 2), (std::vector<std::uint16_t>{0, 1}));
    spManager->ReleaseTemporaryBuffers();
}
} // namespace
