#include "NiTriShape.h"
#include "GeometryShapeTestObjects.h"
#include "GeometryTestObjects.h"
#include "NiObjectNETTestFiles.h"
#include "NiTriShapeData.h"
#include "NiTriShapeDynamicData.h"
#include "NiTriStrips.h"
#include "TriangleGeometryTestFiles.h"

#include <gtest/gtest.h>

namespace
{
// A unit quad in the z = 0 plane as two triangles: (0,1,2) and (0,2,3), both facing +z.
NiRefPtr<NiTriShapeData> MakeQuadData(std::uint16_t usNBTBits = 0)
{
    return new NiTriShapeData(4, NewVectors({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), nullptr, nullptr, nullptr, 0,
                              usNBTBits, 2, NewIndices({0, 1, 2, 0, 2, 3}));
}

TEST(NiTriShapeDataTest, IndexAccessAndLists)
{
    NiRefPtr<NiTriShapeData> spData = MakeQuadData();
    std::uint16_t usI0 = 0, usI1 = 0, usI2 = 0;
    spData->GetTriangleIndices(1, usI0, usI1, usI2);
    EXPECT_EQ((std::vector<int>{usI0, usI1, usI2}), (std::vector<int>{0, 2, 3}));

    std::uint16_t usPrimitives = 0, usIndices = 0;
    std::uint16_t* pusLengths = reinterpret_cast<std::uint16_t*>(1);
    std::uint16_t* pusList = nullptr;
    spData->GetIndexLists(usPrimitives, pusLengths, pusList, usIndices);
    EXPECT_EQ(usPrimitives, 2);
    EXPECT_EQ(pusLengths, nullptr);
    EXPECT_EQ(pusList, spData->GetTriList());
    EXPECT_EQ(usIndices, 6);

    NiRefPtr<NiTriShape> spShape = new NiTriShape(spData);
    NiVector3 *pkP0 = nullptr, *pkP1 = nullptr, *pkP2 = nullptr;
    spShape->GetTriangle(1, pkP0, pkP1, pkP2);
    EXPECT_EQ(*pkP2, NiVector3(0, 1, 0));

    // SetTriangles frees the old owned list and takes the new one.
    spData->SetTriangles(1, NewIndices({3, 2, 1}));
    EXPECT_EQ(spData->GetTriListLength(), 3u);
    EXPECT_EQ(spData->GetTriangleCount(), 1);
}

TEST(NiTriShapeDataTest, ComputeNormalsAddsUnitFaceNormals)
{
    NiRefPtr<NiTriShapeData> spData = MakeQuadData(0x1000);
    spData->ComputeNormals();
    ASSERT_NE(spData->GetNormals(), nullptr);
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(spData->GetNormals()[i].z, 1.0f, 1e-3f) << i;
    // Binormal and tangent block exists and is left at zero.
    EXPECT_EQ(spData->GetNormals()[4], NiVector3(0, 0, 0));
    EXPECT_TRUE(spData->GetDirtyFlags() & NiGeometryData::NORMAL_MASK);

    // A degenerate triangle adds a zero normal: vertex 3 of (0,1,2),(1,1,3) keeps no direction.
    NiRefPtr<NiTriShapeData> spDegenerate =
        new NiTriShapeData(4, NewVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}), nullptr, nullptr, nullptr, 0, 0,
                           2, NewIndices({0, 1, 2, 1, 1, 3}));
    spDegenerate->ComputeNormals();
    EXPECT_EQ(spDegenerate->GetNormals()[3], NiVector3(0, 0, 0));
    EXPECT_NEAR(spDegenerate->GetNormals()[1].z, 1.0f, 1e-3f);
}

TEST(NiTriShapeDataTest, RoundTripKeepsListAndSharedNormalGroups)
{
    NiRefPtr<NiTriShapeData> spData = MakeQuadData();
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spData);
    auto* pkLoaded = NiCastTo<NiTriShapeData>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spData));
    EXPECT_EQ(pkLoaded->GetSharedNormalGroupCount(), 0);

    pkLoaded->GetTriList()[5] = 1;
    EXPECT_FALSE(pkLoaded->EqualsObject(spData));
}

// A file whose data carries shared normal groups (the writer keeps none of its own, so the group bytes are put in
// place of the empty group count of a saved file).
TEST(NiTriShapeDataTest, SharedNormalGroupsLoadFromBlocksAndJoinNormals)
{
    // Vertices 1 and 3 lie at the same place on two faces with different normals (+z and -y).
    NiRefPtr<NiTriShapeData> spData =
        new NiTriShapeData(5, NewVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 0, 0}, {1, 0, 1}}), nullptr, nullptr,
                           nullptr, 0, 0, 2, NewIndices({0, 1, 2, 3, 4, 0}));
    std::vector<std::uint8_t> kBytes = SaveToBytes(spData);
    const std::vector<std::uint8_t> kListAndCount = {0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 0, 0, 0, 0};
    auto it = std::search(kBytes.begin(), kBytes.end(), kListAndCount.begin(), kListAndCount.end());
    ASSERT_NE(it, kBytes.end());
    const std::size_t uiCountAt = static_cast<std::size_t>(it - kBytes.begin()) + 12;
    // 5 groups: 1 -> {3}, 3 -> {1}, 4 -> {4, 4, 4, 4} (longer than the first block's room: a second block).
    const std::vector<std::uint8_t> kGroups = {5, 0, 0, 0, 1, 0, 3, 0, 0, 0, 1, 0, 1, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0};
    kBytes.erase(kBytes.begin() + uiCountAt, kBytes.begin() + uiCountAt + 2);
    kBytes.insert(kBytes.begin() + uiCountAt, kGroups.begin(), kGroups.end());

    bool bLoaded = false;
    auto pkStream = LoadFromBytes(kBytes, bLoaded);
    ASSERT_TRUE(bLoaded) << pkStream->GetMessage();
    auto* pkLoaded = NiCastTo<NiTriShapeData>(pkStream->GetObjectAt(0));
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_EQ(pkLoaded->GetSharedNormalGroupCount(), 5);
    EXPECT_EQ(pkLoaded->GetSharedNormalGroups()[0].m_pusIndices, nullptr);
    EXPECT_EQ(pkLoaded->GetSharedNormalGroups()[4].m_usCount, 4);
    EXPECT_EQ(pkLoaded->GetSharedNormalBlockCount(), 2u);
    EXPECT_TRUE(pkLoaded->EqualsObject(spData)); // groups are not compared

    pkLoaded->ComputeNormals();
    const NiVector3& kN1 = pkLoaded->GetNormals()[1];
    EXPECT_NEAR(kN1.z, 0.7071f, 1e-3f);
    EXPECT_NEAR(kN1.y, -0.7071f, 1e-3f);
    EXPECT_NEAR(pkLoaded->GetNormals()[3].z, kN1.z, 1e-4f);

    // Saved again with its groups, and loaded the same.
    NiRefPtr<NiObject> spAgain = SaveAndLoad(pkLoaded);
    ASSERT_NE(spAgain, nullptr);
    EXPECT_EQ(static_cast<NiTriShapeData*>(spAgain.Get())->GetSharedNormalGroupCount(), 5);

    // A group naming a vertex beyond the data fails the load.
    kBytes[uiCountAt + 6] = 9;
    auto pkBad = LoadFromBytes(kBytes, bLoaded);
    EXPECT_FALSE(bLoaded);
}

// Versions on both sides of each layout change of the data: texture-set count (5.0.0.10), data flags before the
// normals (10.0.0.2), keep flags (10.0.1.16), the list's presence byte (10.0.1.17), the current layout.
constexpr std::uint32_t kTriShapeFileVersions[] = {0x04020100, 0x0500000A, 0x0A000102,
                                                   0x0A000110, 0x0A000111, 0x14020007};

TEST(NiTriShapeDataTest, LoadsEveryFileLayout)
{
    // A quad with every array, and a data without triangles (its list length 0 and no list).
    NiRefPtr<NiTriShapeData> spFull =
        new NiTriShapeData(4, NewVectors({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}),
                           NewVectors({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0.6f, 0, 0.8f}}),
                           NewColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}}),
                           NewCoords({{0, 0}, {1, 0}, {1, 1}, {0, 0.25f}}), 1, 0, 2, NewIndices({0, 1, 2, 0, 2, 3}));
    spFull->SetKeepFlags(NiGeometryData::KEEP_NORM | NiGeometryData::KEEP_INDICES);
    spFull->SetConsistency(NiGeometryData::STATIC);
    NiRefPtr<NiTriShapeData> spEmpty =
        new NiTriShapeData(2, NewVectors({{0, 0, 0}, {1, 2, 3}}), nullptr, nullptr, nullptr, 0, 0, 0, nullptr);

    for (std::uint32_t uiVersion : kTriShapeFileVersions)
    {
        for (NiTriShapeData* pkData : {spFull.Get(), spEmpty.Get()})
        {
            SCOPED_TRACE(testing::Message() << std::hex << uiVersion << " triangles " << pkData->GetTriangleCount());
            NiRefPtr<NiTriShapeData> spLoaded = TriangleGeometryFiles::LoadOnlyObject<NiTriShapeData>(
                uiVersion, "NiTriShapeData", TriangleGeometryFiles::TriShapeDataBody(uiVersion, *pkData));
            ASSERT_NE(spLoaded, nullptr);
            NiTriShapeData* pkLoaded = spLoaded;
            // Keep flags exist from 10.0.1.16 on, the stored consistency from 5.0.0.10 on.
            EXPECT_EQ(pkLoaded->GetKeepFlags(), uiVersion >= 0x0A000110 ? pkData->GetKeepFlags() : 0);
            EXPECT_EQ(pkLoaded->GetConsistency(), uiVersion >= 0x0500000A ? pkData->GetConsistency() : 0);
            EXPECT_EQ(pkLoaded->GetTriList() == nullptr, pkData->GetTriList() == nullptr);
            pkLoaded->SetKeepFlags(pkData->GetKeepFlags());
            EXPECT_TRUE(pkLoaded->EqualsObject(pkData));

            // Saved again in the current layout, it loads the same.
            NiRefPtr<NiObject> spAgain = SaveAndLoad(pkLoaded);
            ASSERT_NE(spAgain, nullptr);
            EXPECT_TRUE(spAgain->EqualsObject(pkData));
        }
    }
}

TEST(NiTriShapeDataTest, BadIndicesOrCountsFailTheLoad)
{
    struct BadCase
    {
        const char* pcName;
        std::uint16_t usTriangles;
        std::initializer_list<std::uint16_t> kList;
    };
    const BadCase akCases[] = {
        {"index beyond the vertices", 1, {0, 1, 3}},
        {"list shorter than the triangles", 2, {0, 1, 2}},
    };
    for (const BadCase& kCase : akCases)
    {
        NiRefPtr<NiTriShapeData> spData = new NiTriShapeData(3, NewVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr,
                                                             nullptr, nullptr, 0, 0, 1, NewIndices(kCase.kList));
        spData->SetTriangles(static_cast<std::uint16_t>(kCase.kList.size() / 3), spData->GetTriList());
        spData->SetTriangleCount(kCase.usTriangles);
        bool bLoaded = true;
        auto pkStream = LoadFromBytes(SaveToBytes(spData), bLoaded);
        EXPECT_FALSE(bLoaded) << kCase.pcName;
        EXPECT_NE(pkStream->GetResultCode(), 0u) << kCase.pcName;
    }
}

TEST(NiTriShapeDynamicDataTest, ActiveCountsDriveListsNormalsAndStreaming)
{
    NiRefPtr<NiTriShapeDynamicData> spData =
        new NiTriShapeDynamicData(4, NewVectors({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {100, 0, 0}}), nullptr, nullptr,
                                  nullptr, 0, 0, 2, NewIndices({0, 1, 2, 0, 2, 3}), 3, 1);
    EXPECT_LT(spData->GetBound().m_fRadius, 2.0f); // only the active vertices
    std::uint16_t usPrimitives = 0, usIndices = 0;
    std::uint16_t* pusLengths = nullptr;
    std::uint16_t* pusList = nullptr;
    spData->GetIndexLists(usPrimitives, pusLengths, pusList, usIndices);
    EXPECT_EQ(usPrimitives, 1);
    EXPECT_EQ(usIndices, 3);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spData);
    auto* pkLoaded = NiCastTo<NiTriShapeDynamicData>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spData));
    EXPECT_EQ(pkLoaded->GetActiveVertexCount(), 3);
    pkLoaded->SetActiveTriangleCount(2);
    EXPECT_FALSE(pkLoaded->EqualsObject(spData));

    // No active triangles: normals are only cleared.
    spData->SetActiveTriangleCount(0);
    spData->ComputeNormals();
    EXPECT_EQ(spData->GetNormals()[0], NiVector3(0, 0, 0));

    // Active counts beyond the arrays in a file fail its load.
    spData->SetActiveVertexCount(9);
    bool bLoaded = true;
    auto pkStream = LoadFromBytes(SaveToBytes(spData), bLoaded);
    EXPECT_FALSE(bLoaded);
}

TEST(NiTriShapeTest, ArrayConstructorRoundTripAndViewerStrings)
{
    NiRefPtr<NiTriShape> spShape = new NiTriShape(3, NewVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr, nullptr,
                                                  nullptr, 0, 0, 1, NewIndices({0, 1, 2}));
    ASSERT_NE(NiCastTo<NiTriShapeData>(spShape->GetModelData()), nullptr);
    EXPECT_EQ(spShape->GetTriangleCount(), 1);
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spShape);
    ASSERT_NE(NiCastTo<NiTriShape>(spLoaded.Get()), nullptr);
    EXPECT_TRUE(spLoaded->EqualsObject(spShape));

    const std::vector<std::string> kLines = ViewerLines(spShape);
    EXPECT_NE(std::find(kLines.begin(), kLines.end(), "--- NiGeometry ---"), kLines.end());
    EXPECT_NE(std::find(kLines.begin(), kLines.end(), "--- NiTriBasedGeom ---"), kLines.end());
    EXPECT_EQ(kLines.back(), "--- NiTriShape ---");
}

TEST(NiTriShapeTest, EqualsOnlyShapesAndDrawsAsTriangleList)
{
    NiRefPtr<NiTriShapeData> spData = MakeQuadData();
    NiRefPtr<NiTriShape> spShape = new NiTriShape(spData);
    NiRefPtr<NiTriShape> spOther = new NiTriShape(spData);
    EXPECT_TRUE(spShape->EqualsObject(spOther));
    // The same members in a strip object are not equal: the class is part of the equality.
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips;
    spStrips->SetModelData(spData);
    EXPECT_FALSE(spShape->EqualsObject(spStrips));
    EXPECT_FALSE(spStrips->EqualsObject(spShape));

    // Clones share the data.
    NiRefPtr<NiObject> spClone = spShape->Clone();
    auto* pkClone = NiCastTo<NiTriShape>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetModelData(), spData);

    // Without data every corner of a triangle is null.
    NiRefPtr<NiTriShape> spBare = new NiTriShape;
    NiVector3 *pkP0 = &spData->GetVertices()[0], *pkP1 = pkP0, *pkP2 = pkP0;
    spBare->GetTriangle(0, pkP0, pkP1, pkP2);
    EXPECT_EQ(pkP0, nullptr);
    EXPECT_EQ(pkP2, nullptr);
    spShape->DrawNow(nullptr); // no renderer: nothing happens
}
} // namespace
