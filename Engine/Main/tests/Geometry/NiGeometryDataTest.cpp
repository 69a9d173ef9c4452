/*
 * Checks the vertex data class: how it takes over arrays, tells which kinds of vertex data it has,
 * saves and loads itself, refuses malformed input and orders its vertices. The fixture registers a
 * test data class with the object stream, because loading creates objects by class name. Round
 * trips save a filled object, load a second one from the bytes and compare the two with
 * EqualsObject. Older layouts and malformed bodies are written field by field and go through the
 * same loader. Arrays handed to the data belong to it afterwards, while those returned by
 * SortVertexOrder are the caller's to free.
 */
#include "NiGeometryData.h"
#include "GeometryTestObjects.h"
#include "NiAdditionalGeometryData.h"
#include "NiObjectGroup.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class NiGeometryDataTest : public ::testing::Test
{
protected:
    // The factory table is static and outlives the fixture, so TearDown takes the entry out again.
    // The name has to match the one in the scene files built by hand below.
    void SetUp() override { NiObjectStream::RegisterClassFactory("GeometryTestTriData", &GeometryTestTriData::Create); }
    void TearDown() override { NiObjectStream::UnregisterClassFactory("GeometryTestTriData"); }

    // Three vertices with every array: normals with binormals and tangents, colours, two texture sets.
    static NiRefPtr<GeometryTestTriData> MakeFullData()
    {
        NiRefPtr<GeometryTestTriData> spData = new GeometryTestTriData({{0, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {0, 1, 2});
        // Three blocks of three vectors in one array: entries 0-2, 3-5 and 6-8. The 0x1000 passed
        // to ReplaceArrays goes with this layout; without such a flag there is one vector per
        // vertex.
        NiVector3* pkNormals = NewVectors(
            {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
        NiColorA* pkColors = NewColors({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}});
        // The sets follow each other: entries 0-2 are set 0, entries 3-5 are set 1.
        NiVector2* pkCoords = NewCoords({{0, 0}, {1, 0}, {0, 1}, {0.5f, 0.5f}, {0.25f, 0}, {0, 0.75f}});
        // Passing the present vertex pointer back keeps that array while the others are installed.
        spData->ReplaceArrays(3, spData->GetVertices(), pkNormals, pkColors, pkCoords, 2, 0x1000);
        spData->SetKeepFlags(NiGeometryData::KEEP_XYZ | NiGeometryData::KEEP_BONEDATA);
        spData->SetCompressFlags(3);
        spData->SetConsistency(NiGeometryData::STATIC);
        // Leaves change bits set beside the consistency, so that the round trip test can show that
        // they are not restored.
        spData->MarkAsChanged(NiGeometryData::VERTEX_MASK);
        return spData;
    }
};

TEST_F(NiGeometryDataTest, ConstructorAdoptsArraysComputesBoundAndTakesIds)
{
    // Has to be read right before the two constructions, as each new data object takes the next
    // ID. The cast below lets the sum wrap as the 16-bit counter does: after 65535 comes 0.
    const std::uint16_t usNext = NiGeometryData::PeekNextID();
    NiRefPtr<NiGeometryData> spA = new NiGeometryData(2, NewVectors({{-1, 0, 0}, {1, 0, 0}}), nullptr, nullptr,
                                                      NewCoords({{0, 0}, {1, 1}, {2, 2}, {3, 3}}), 2, 0x1000);
    NiRefPtr<NiGeometryData> spB = new NiGeometryData;
    EXPECT_EQ(spA->GetID(), usNext);
    EXPECT_EQ(spB->GetID(), static_cast<std::uint16_t>(usNext + 1));
    EXPECT_EQ(spA->GetBound().m_kCenter, NiVector3(0, 0, 0));
    EXPECT_FLOAT_EQ(spA->GetBound().m_fRadius, 1.0f);
    // One word holds both parts: 0x1000 from the last argument and the 2 texture sets in the low
    // bits.
    EXPECT_EQ(spA->GetDataFlags(), 0x1002);
    EXPECT_EQ(spA->GetConsistency(), NiGeometryData::MUTABLE);
    // Set 1 starts after the two coordinates of set 0, at entry 2, which is {2, 2}.
    EXPECT_EQ(spA->GetTextureSet(1)->u, 2.0f);
    EXPECT_EQ(spA->GetTextureSet(2), nullptr);
    EXPECT_EQ(spB->GetTextureSet(0), nullptr);
}

TEST_F(NiGeometryDataTest, HasVertexDataByKind)
{
    NiRefPtr<GeometryTestTriData> spFull = MakeFullData();
    NiRefPtr<NiGeometryData> spOneSet =
        new NiGeometryData(1, NewVectors({{0, 0, 0}}), NewVectors({{0, 0, 1}}), nullptr, NewCoords({{0, 0}}), 1, 0);
    struct Case
    {
        std::uint32_t uiKind;
        bool bFull;
        bool bOneSet;
    };
    // Kinds 4, 6, 13 and 14 differ between the two objects because only the first has colours, a
    // second texture set, binormals and tangents. The kind with the high bit set belongs to
    // additional data, which neither object has.
    const Case akCases[] = {{0, true, true},   {1, false, false}, {2, false, false},  {3, true, true},
                            {4, true, false},  {5, true, true},   {6, true, false},   {12, false, false},
                            {13, true, false}, {14, true, false}, {15, false, false}, {0x80000000u, false, false}};
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(spFull->HasVertexData(kCase.uiKind), kCase.bFull) << kCase.uiKind;
        EXPECT_EQ(spOneSet->HasVertexData(kCase.uiKind), kCase.bOneSet) << kCase.uiKind;
    }
    EXPECT_STREQ(NiGeometryData::GetVertexDataKindName(6), "NiTexCoord1");
    EXPECT_STREQ(NiGeometryData::GetVertexDataKindName(0x80000003u), "ExtraData");
    EXPECT_STREQ(NiGeometryData::GetVertexDataKindName(15), "UNKNOWN");
}

TEST_F(NiGeometryDataTest, RendererDataIsAskedFirst)
{
    struct TestRendererData : NiGeometryData::RendererData
    {
        bool ContainsVertexData(std::uint32_t uiKind) const override { return uiKind == 7; }
    } kRendererData;
    NiRefPtr<NiGeometryData> spData = new NiGeometryData;
    EXPECT_FALSE(spData->HasVertexData(7));
    spData->SetRendererData(&kRendererData);
    EXPECT_TRUE(spData->HasVertexData(7));
    // The renderer data lives on the stack, so the data object lets go of it before its own
    // release.
    spData->SetRendererData(nullptr);
}

TEST_F(NiGeometryDataTest, RoundTripKeepsEveryArrayAndOnlyTheConsistency)
{
    NiRefPtr<GeometryTestTriData> spData = MakeFullData();
    NiRefPtr<NiAdditionalGeometryData> spExtra = new NiAdditionalGeometryData;
    spExtra->SetVertexCount(3);
    spData->SetAdditionalData(spExtra);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spData);
    ASSERT_TRUE(spLoaded);
    auto* pkLoaded = NiCastTo<GeometryTestTriData>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spData));
    // MakeFullData also set change bits; only the consistency value comes back from the file.
    EXPECT_EQ(pkLoaded->GetDirtyFlags(), NiGeometryData::STATIC);
    // Entry 8 is the last vector of the third block, so all nine vectors were stored and not just
    // one per vertex.
    EXPECT_EQ(pkLoaded->GetNormals()[8], NiVector3(0, 1, 0));
    ASSERT_NE(pkLoaded->GetAdditionalGeometryData(), nullptr);
    EXPECT_EQ(pkLoaded->GetAdditionalGeometryData()->GetVertexCount(), 3);
    EXPECT_EQ(pkLoaded->GetObjectGroup(), nullptr);

    // Equality sees every array.
    pkLoaded->GetColors()[2].a = 0.25f;
    // The loaded object has its own colour array: its last alpha is now 0.25, while the source
    // still has 0.5.
    EXPECT_FALSE(pkLoaded->EqualsObject(spData));
}

TEST_F(NiGeometryDataTest, RoundTripWithObjectGroupCarvesArraysFromTheGroup)
{
    NiRefPtr<GeometryTestTriData> spData = MakeFullData();
    // The data names a group; the saver sizes the group from the data's arrays, the loader carves them from it.
    auto* pkGroup = new NiObjectGroup(0);
    spData->SetObjectGroup(pkGroup);
    // 36 bytes of positions, 108 of normals with their two extra blocks, 48 of colours and 48 for
    // two sets of coordinates: 240 in all.
    EXPECT_EQ(spData->GetBlockAllocSize(), 3u * 12 + 3u * 36 + 3u * 16 + 2u * 3 * 8);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spData);
    // The source's arrays were allocated one by one and none lies in pkGroup, so the group can be
    // deleted while the source stays in use for the comparisons below. The pointer has to be
    // cleared first, or the source would keep naming a deleted group.
    spData->SetObjectGroup(nullptr);
    delete pkGroup;
    ASSERT_TRUE(spLoaded);
    auto* pkLoaded = static_cast<GeometryTestTriData*>(spLoaded.Get());
    NiObjectGroup* pkLoadedGroup = pkLoaded->GetObjectGroup();
    ASSERT_NE(pkLoadedGroup, nullptr);
    // One use each for positions, normals, colours and texture coordinates. No bytes are left
    // because the group was sized from exactly these arrays.
    EXPECT_EQ(pkLoadedGroup->GetUseCount(), 4u);
    EXPECT_EQ(pkLoadedGroup->GetBytesLeft(), 0u);
    // The positions are carved first, so they start at the beginning of the block.
    EXPECT_EQ(static_cast<const void*>(pkLoaded->GetVertices()), pkLoadedGroup->GetBlock());
    EXPECT_TRUE(pkLoaded->EqualsObject(spData));

    // Saved again from the group, and equal again.
    NiRefPtr<NiObject> spAgain = SaveAndLoad(pkLoaded);
    ASSERT_TRUE(spAgain);
    EXPECT_TRUE(spAgain->EqualsObject(spData));
    EXPECT_NE(static_cast<NiGeometryData*>(spAgain.Get())->GetObjectGroup(), nullptr);

    // Replacing a carved array gives one use back; an adopted array is freed, never given back to the group.
    pkLoaded->ReplaceArrays(3, pkLoaded->GetVertices(), pkLoaded->GetNormals(), NewColors({{}, {}, {}}),
                            pkLoaded->GetTextures(), 2, 0x1000);
    // The colours gave up one of the four uses; the three arrays passed back by their own pointers
    // keep theirs.
    EXPECT_EQ(pkLoadedGroup->GetUseCount(), 3u);
    pkLoaded->ReplaceArrays(3, pkLoaded->GetVertices(), pkLoaded->GetNormals(), nullptr, pkLoaded->GetTextures(), 2,
                            0x1000);
    EXPECT_EQ(pkLoadedGroup->GetUseCount(), 3u);
    // The sanitisers see the group go with the last carved array.
}

TEST_F(NiGeometryDataTest, SavesNoTextureSetsWithoutCoordinates)
{
    NiRefPtr<GeometryTestTriData> spData = new GeometryTestTriData({{0, 0, 0}}, {});
    spData->ReplaceArrays(1, spData->GetVertices(), nullptr, nullptr, nullptr, 3, 0);
    // In memory the count stays 3 although there are no coordinates. The file gets 0, so the
    // loader does not look for coordinates that were never written.
    EXPECT_EQ(spData->GetTextureSets(), 3);
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spData);
    ASSERT_TRUE(spLoaded);
    EXPECT_EQ(static_cast<NiGeometryData*>(spLoaded.Get())->GetTextureSets(), 0);
    EXPECT_EQ(static_cast<NiGeometryData*>(spLoaded.Get())->GetTextures(), nullptr);
}

// Bodies of older files, written by hand: two vertices with positions, no normals, colours, one texture set.
std::vector<std::uint8_t> OldGeometryBody(std::uint32_t uiVersion)
{
    SceneBytes kBody = SceneBody(uiVersion);
    WriteObjectPart(kBody, uiVersion);
    kBody.U16(2);
    kBody.U8(1);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f})
        kBody.F32(f);
    // The place of the data flags depends on the version: from 0x0A000002 on they come before the
    // normals, in older files after the colours. The low bits hold the number of texture sets,
    // here 1.
    if (uiVersion >= 0x0A000002)
        kBody.U16(0x0001);
    kBody.U8(0);
    // The bounding sphere: centre, then radius. A sphere around the midpoint of the two vertices
    // would have a radius of about 2.6, so reading back 3 shows that the stored value is used and
    // not a computed one.
    for (float f : {2.5f, 3.5f, 4.5f, 3.0f})
        kBody.F32(f);
    kBody.U8(1);
    for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f})
        kBody.F32(f);
    // 0xFFC1 has each bit from 6 upwards set; masked to bits 0-5 it leaves 1, still one texture
    // set. A reader that took the whole word would look for coordinates far beyond the body.
    if (uiVersion < 0x0A000002)
        kBody.U16(uiVersion < 0x0500000A ? 0xFFC1 : 0x0001); // only bits 0-5 count before 5.0.0.10
    for (float f : {0.0f, 0.5f, 1.0f, 0.25f})
        kBody.F32(f);
    // Files from 0x0500000A on also store the consistency word. Older ones have none, and their
    // data loads with dirty flags of 0.
    if (uiVersion >= 0x0500000A)
        kBody.U16(0x8003);
    kBody.U16(7); // triangle count
    return kBody.m_kBytes;
}

TEST_F(NiGeometryDataTest, ReadsOlderLayouts)
{
    // One version for each layout: late flags without a consistency word, late flags with one, and
    // early flags with one.
    for (std::uint32_t uiVersion : {0x04020100u, 0x0500000Au, 0x0A000102u})
    {
        NiObjectStream kStream;
        NiRefPtr<NiObject> spObject = LoadSceneBytes(
            kStream, BuildSceneFile(uiVersion, {{"GeometryTestTriData", OldGeometryBody(uiVersion)}}, {}, {0}));
        ASSERT_TRUE(spObject) << std::hex << uiVersion << " " << kStream.GetMessage();
        auto* pkData = static_cast<GeometryTestTriData*>(spObject.Get());
        EXPECT_EQ(pkData->GetVertexCount(), 2);
        EXPECT_EQ(pkData->GetVertices()[1], NiVector3(4, 5, 6));
        EXPECT_EQ(pkData->GetNormals(), nullptr);
        EXPECT_EQ(pkData->GetColors()[1], NiColorA(0, 1, 0, 1));
        EXPECT_EQ(pkData->GetTextureSets(), 1);
        EXPECT_EQ(pkData->GetTextureSet(0)[1], NiVector2(1.0f, 0.25f));
        EXPECT_EQ(pkData->GetBound().m_fRadius, 3.0f);
        // The count is the last field of the body, so a right value here also shows that the
        // fields before it were read at their proper lengths.
        EXPECT_EQ(pkData->GetTriangleCount(), 7);
        EXPECT_EQ(pkData->GetDirtyFlags(), uiVersion >= 0x0500000A ? 0x8003 : 0);
    }
}

TEST_F(NiGeometryDataTest, MalformedBodiesFailTheLoad)
{
    // A vertex count that the rest of the file cannot hold.
    SceneBytes kShort = SceneBody(NiObjectStream::CURRENT_VERSION);
    kShort.U32(0);
    // 60000 positions of 12 bytes each need 720000 bytes, and the body goes on to supply a single
    // float.
    kShort.U16(60000);
    kShort.U8(0);
    kShort.U8(0);
    kShort.U8(1);
    kShort.F32(1.0f);
    // A group index beyond the group table.
    SceneBytes kGroup = SceneBody(NiObjectStream::CURRENT_VERSION);
    kGroup.U32(5);
    kGroup.U16(0);
    // Zero padding gives the reader enough bytes to go on, so that the bad group index is what
    // fails the load and not the end of the data.
    kGroup.m_kBytes.resize(kGroup.m_kBytes.size() + 40, 0);
    for (const SceneBytes* pkBody : {&kShort, &kGroup})
    {
        NiObjectStream kStream;
        EXPECT_FALSE(LoadSceneBytes(kStream, BuildSceneFile(NiObjectStream::CURRENT_VERSION,
                                                            {{"GeometryTestTriData", pkBody->m_kBytes}}, {}, {0})));
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    }
}

TEST_F(NiGeometryDataTest, SortVertexOrderRanksByPositionThenOtherComponents)
{
    NiRefPtr<NiGeometryData> spData = new NiGeometryData(
        6, NewVectors({{1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 5, 0}, {-1, 9, 9}, {0, 0, 1}}), nullptr,
        NewColors({{0, 0, 0, 0}, {0, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}), nullptr, 0,
        0);
    EXPECT_EQ(spData->CompareVertices(0, 2, 0x1), 0);
    // With 0x1 the positions of vertices 0 and 2 are equal. Adding 0x4 brings in the colours,
    // where red 0 is greater than red -1.
    EXPECT_EQ(spData->CompareVertices(0, 2, 0x5), 1);
    EXPECT_EQ(spData->CompareVertices(4, 1, 0x1), -1);
    EXPECT_EQ(spData->CompareVertices(0, 2, 0x2), 0); // no normals: nothing to compare

    // SortVertexOrder allocates both arrays. The first lists vertices in sorted order and the
    // second gives each vertex its place in that order, so each is the inverse of the other.
    std::uint16_t* pusOrder = nullptr;
    std::uint16_t* pusRank = nullptr;
    spData->SortVertexOrder(pusOrder, pusRank, 0x5);
    ASSERT_NE(pusOrder, nullptr);
    // Vertex 4 has the smallest x, -1. Among those with x = 0, y and then z decide: 1 is (0,0,0),
    // 5 is (0,0,1), 3 is (0,5,0). Vertices 2 and 0 share a position, and the lower red puts 2
    // first.
    const std::uint16_t ausExpected[] = {4, 1, 5, 3, 2, 0};
    for (std::uint16_t i = 0; i < 6; i++)
    {
        EXPECT_EQ(pusOrder[i], ausExpected[i]) << i;
        EXPECT_EQ(pusRank[pusOrder[i]], i);
    }
    NiEngineFree(pusOrder);
    NiEngineFree(pusRank);
}

TEST_F(NiGeometryDataTest, SortVertexOrderHandlesManyEqualAndSortedVertices)
{
    constexpr std::uint16_t usCount = 5000;
    // Comes from the engine allocator because the data object takes the array over and releases
    // it.
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(usCount * sizeof(NiVector3)));
    // A third of the vertices share x = 7, and the rest fall in steps from 2499 to 0, with
    // neighbours such as 1 and 2 equal through the integer division. Long equal and descending
    // runs like these can drive a simple quicksort to quadratic time or deep recursion.
    for (std::uint16_t i = 0; i < usCount; i++)
        pkVertex[i] = NiVector3(static_cast<float>(i % 3 == 0 ? 7 : (usCount - i) / 2), 0, 0);
    NiRefPtr<NiGeometryData> spData = new NiGeometryData(usCount, pkVertex, nullptr, nullptr, nullptr, 0, 0);
    std::uint16_t* pusOrder = nullptr;
    std::uint16_t* pusRank = nullptr;
    spData->SortVertexOrder(pusOrder, pusRank, 0x1);
    ASSERT_NE(pusOrder, nullptr);
    // Ordered neighbours alone would not be enough, since a list repeating one vertex would pass.
    // Marking each vertex seen shows that the result is a permutation.
    std::vector<bool> kSeen(usCount, false);
    for (std::uint16_t i = 0; i < usCount; i++)
    {
        kSeen[pusOrder[i]] = true;
        if (i > 0)
        {
            EXPECT_LE(spData->CompareVertices(pusOrder[i - 1], pusOrder[i], 0x1), 0);
        }
    }
    EXPECT_EQ(std::count(kSeen.begin(), kSeen.end(), true), usCount);
    NiEngineFree(pusOrder);
    NiEngineFree(pusRank);
}

TEST_F(NiGeometryDataTest, CreateNormalsAndViewerStrings)
{
    NiRefPtr<NiGeometryData> spData =
        new NiGeometryData(2, NewVectors({{0, 0, 0}, {1, 0, 0}}), nullptr, nullptr, nullptr, 0, 0x2000);
    ASSERT_TRUE(spData->CreateNormals(true));
    // Two vertices with three vectors each give six entries, and CreateNormals has to clear them
    // all.
    for (std::uint32_t i = 0; i < 6; i++)
        EXPECT_EQ(spData->GetNormals()[i], NiVector3::ZERO);
    EXPECT_TRUE(spData->HasVertexData(NiGeometryData::TANGENT));
    EXPECT_TRUE(HasViewerLine(spData, "m_usVertices = 2"));
    // 8192 is the 0x2000 given to the constructor, without the texture set bits.
    EXPECT_TRUE(HasViewerLine(spData, "NormalBinormalTangent = 8192"));
    EXPECT_TRUE(HasViewerLine(spData, "m_spAdditionalGeomData = 0"));
}
} // namespace
