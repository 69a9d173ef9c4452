/*
 * Checks how a skinned mesh is divided into partitions that respect a limit on bones per partition
 * and on bones per vertex, and how such partitions are read from files. The building tests pair a
 * small mesh with skin data from MakeSkin, run MakePartitions and inspect the resulting arrays.
 * Vertices and bones are renumbered inside a partition, so PartitionVertexOf and PartitionWeight
 * translate back to mesh vertices and skin bones. The file tests use PartitionFile, which writes
 * the same partition by hand for several versions and can plant an index that is out of range.
 */
#include "NiSkinPartition.h"
#include "GeometryTestObjects.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiSkinData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
// Skin data from per-vertex influence lists {vertex: {(bone, weight), ...}}, visited bone by bone.
NiRefPtr<NiSkinData> MakeSkin(std::uint32_t uiBones,
                              const std::map<std::uint16_t, std::vector<std::pair<std::uint32_t, float>>>& kVertices)
{
    // The tests describe influences per vertex, but the skin data stores them per bone, so the
    // lists are turned round here. For {1: {(0, 1), (1, 1)}} vertex 1 ends up in the lists of both
    // bone 0 and bone 1. The map is ordered, so each bone's list has ascending vertex numbers, and
    // a bone without influences gets an empty list.
    NiRefPtr<NiSkinData> spSkin = new NiSkinData;
    spSkin->SetBoneCount(uiBones);
    for (std::uint32_t b = 0; b < uiBones; b++)
    {
        std::vector<NiSkinData::BoneVertData> kWeights;
        for (const auto& kVertex : kVertices)
        {
            for (const auto& kInfluence : kVertex.second)
            {
                if (kInfluence.first == b)
                    kWeights.push_back({kVertex.first, kInfluence.second});
            }
        }
        spSkin->SetBoneVertData(b, kWeights.data(), static_cast<std::uint16_t>(kWeights.size()));
    }
    return spSkin;
}

// Weight of skin bone uiBone for partition vertex usVertex (through the palette when there is one).
float PartitionWeight(const NiSkinPartition::Partition& kPart, std::uint16_t usVertex, std::uint32_t uiBone)
{
    // Weights lie in rows of m_usBonesPerVertex, so with four per vertex, entry 3 of vertex 2 is
    // at 2 * 4 + 3 = 11. Without a palette the entry number is itself the place in the bone list.
    // The sum runs over all entries because padding can repeat a bone: in the list {0, 1, 2, 0}
    // both place 0 and place 3 name bone 0.
    float fWeight = 0.0f;
    for (std::uint16_t e = 0; e < kPart.m_usBonesPerVertex; e++)
    {
        const std::uint32_t uiPlace =
            kPart.m_pucBonePalette ? kPart.m_pucBonePalette[usVertex * kPart.m_usBonesPerVertex + e] : e;
        if (uiPlace < kPart.m_usBones && kPart.m_pusBones[uiPlace] == uiBone && (uiPlace < kPart.m_usBones))
            fWeight += kPart.m_pfWeights[usVertex * kPart.m_usBonesPerVertex + e];
    }
    return fWeight;
}

// Inverse of the vertex map, found by linear search. It returns 0xFFFF when the mesh vertex is not
// part of this partition, which callers must test before using the result as an index.
std::uint16_t PartitionVertexOf(const NiSkinPartition::Partition& kPart, std::uint16_t usMeshVertex)
{
    for (std::uint16_t v = 0; v < kPart.m_usVertices; v++)
    {
        if (kPart.m_pusVertexMap[v] == usMeshVertex)
            return v;
    }
    return 0xFFFF;
}

TEST(NiSkinPartitionTest, FewBonesMakeOnePartitionKeepingEveryInfluence)
{
    // The two triangles together use bones 0, 1 and 2, which fit the limit of four, so no split or
    // cut is needed and the vertex order of the mesh survives.
    NiRefPtr<GeometryTestTriData> spMesh =
        new GeometryTestTriData({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1, 2, 0, 2, 3});
    NiRefPtr<NiSkinData> spSkin =
        MakeSkin(3, {{0, {{0, 1.0f}}}, {1, {{0, 1.0f}, {1, 1.0f}}}, {2, {{1, 2.0f}, {2, 2.0f}}}, {3, {{2, 1.0f}}}});
    // The palette is optional here because the bone list is no longer than a vertex's row of
    // weights. Both settings must give the same weights and bone list.
    for (bool bPalette : {false, true})
    {
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 4, 4, bPalette));
        ASSERT_EQ(spPartition->GetPartitionCount(), 1u);
        const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[0];
        EXPECT_EQ(kPart.m_usBones, 4);
        EXPECT_EQ(std::vector<std::uint16_t>(kPart.m_pusBones, kPart.m_pusBones + 4),
                  (std::vector<std::uint16_t>{0, 1, 2, 0}));
        EXPECT_EQ(kPart.m_usBonesPerVertex, 4);
        EXPECT_EQ(kPart.m_usVertices, 4);
        EXPECT_EQ(kPart.m_usTriangles, 2);
        EXPECT_EQ(kPart.m_usStrips, 0);
        EXPECT_EQ(std::vector<std::uint16_t>(kPart.m_pusTriList, kPart.m_pusTriList + 6),
                  (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
        // Weights per bone place, normalised per vertex; the fourth place is padding.
        EXPECT_FLOAT_EQ(kPart.m_pfWeights[1 * 4 + 0], 0.5f);
        EXPECT_FLOAT_EQ(kPart.m_pfWeights[1 * 4 + 1], 0.5f);
        EXPECT_FLOAT_EQ(kPart.m_pfWeights[2 * 4 + 2], 0.5f);
        EXPECT_FLOAT_EQ(kPart.m_pfWeights[2 * 4 + 3], 0.0f);
        EXPECT_EQ(kPart.m_pucBonePalette != nullptr, bPalette);
        if (bPalette)
        {
            // The last entry of vertex 3 is padding, and it still names its own place, 3.
            EXPECT_EQ(kPart.m_pucBonePalette[3 * 4 + 3], 3);
        }
    }
}

TEST(NiSkinPartitionTest, FiveInfluencesAreCutToFourAndRenormalised)
{
    NiRefPtr<GeometryTestTriData> spMesh = new GeometryTestTriData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    NiRefPtr<NiSkinData> spSkin =
        MakeSkin(5, {{0, {{0, 1.0f}, {1, 5.0f}, {2, 2.0f}, {3, 4.0f}, {4, 3.0f}}}, {1, {{0, 1.0f}}}, {2, {{1, 1.0f}}}});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 8, 4, false));
    ASSERT_EQ(spPartition->GetPartitionCount(), 1u);
    const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[0];
    EXPECT_EQ(kPart.m_usBonesPerVertex, 4);
    // A palette appears although false was passed. Five bones are in use but a vertex has only
    // four entries, so the entry number can no longer stand for the place in the bone list.
    ASSERT_NE(kPart.m_pucBonePalette, nullptr);
    // Bone 0 (the smallest) is gone from vertex 0; the other four sum to 1 again, largest first.
    const std::uint16_t usV0 = PartitionVertexOf(kPart, 0);
    // Vertex 0 starts with weights 1, 5, 2, 4 and 3 on bones 0 to 4, a total of 15. Without the 1
    // the total is 14, and sorting the rest gives bones 1, 3, 4 and 2.
    const float afExpected[] = {5.0f / 14, 4.0f / 14, 3.0f / 14, 2.0f / 14};
    const std::uint16_t ausBones[] = {1, 3, 4, 2};
    for (std::uint32_t e = 0; e < 4; e++)
    {
        EXPECT_NEAR(kPart.m_pfWeights[usV0 * 4 + e], afExpected[e], 1e-6f) << e;
        EXPECT_EQ(kPart.m_pusBones[kPart.m_pucBonePalette[usV0 * 4 + e]], ausBones[e]) << e;
    }
    // A one-influence vertex is padded with zero weights.
    const std::uint16_t usV1 = PartitionVertexOf(kPart, 1);
    EXPECT_FLOAT_EQ(kPart.m_pfWeights[usV1 * 4], 1.0f);
    EXPECT_FLOAT_EQ(kPart.m_pfWeights[usV1 * 4 + 3], 0.0f);
}

TEST(NiSkinPartitionTest, SeamTwinsLoseTheSameBone)
{
    // Triangle A (0, 1, 2) carries bones 0, 1, 2 with bone 2 the weakest; vertex 3 sits on vertex 0's position with
    // the same bone list and belongs to triangle B (3, 4, 5), which itself needs no cut.
    NiRefPtr<GeometryTestTriData> spMesh = new GeometryTestTriData(
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {-1, 0, 0}, {0, -1, 0}}, {0, 1, 2, 3, 4, 5});
    NiRefPtr<NiSkinData> spSkin = MakeSkin(3, {{0, {{0, 0.8f}, {2, 0.2f}}},
                                               {1, {{1, 1.0f}}},
                                               {2, {{0, 1.0f}}},
                                               {3, {{0, 0.8f}, {2, 0.2f}}},
                                               {4, {{0, 1.0f}}},
                                               {5, {{2, 1.0f}}}});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    // Triangle A needs three bones where two are allowed. Bone 2 contributes 0.2 in total, against
    // 1.8 for bone 0 and 1.0 for bone 1, so it goes, and vertex 0 rescales from 0.8 to 1. If
    // vertex 3 kept its 0.2, the two coincident vertices would move apart when bone 2 moves,
    // opening a crack in the surface.
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 2, 2, false));
    for (std::uint32_t p = 0; p < spPartition->GetPartitionCount(); p++)
    {
        const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[p];
        for (std::uint16_t usMesh : {0, 3})
        {
            const std::uint16_t usLocal = PartitionVertexOf(kPart, usMesh);
            // The twins may land in different partitions, so one that lacks this vertex is
            // skipped. The test leaves the number of partitions open.
            if (usLocal == 0xFFFF)
                continue;
            EXPECT_FLOAT_EQ(PartitionWeight(kPart, usLocal, 0), 1.0f) << usMesh;
            EXPECT_FLOAT_EQ(PartitionWeight(kPart, usLocal, 2), 0.0f) << usMesh;
        }
    }
}

TEST(NiSkinPartitionTest, DegenerateTrianglesBelongToNoPartition)
{
    // The second and third triangles repeat a corner: (3, 3, 0) and (1, 2, 1). Vertex 3 and bone 3
    // are used only by the former, so they must vanish with it, leaving three vertices and bones 0
    // and 1, padded with zeros to four places.
    NiRefPtr<GeometryTestTriData> spMesh =
        new GeometryTestTriData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}}, {0, 1, 2, 3, 3, 0, 1, 2, 1});
    NiRefPtr<NiSkinData> spSkin = MakeSkin(4, {{0, {{0, 1.0f}}}, {1, {{0, 1.0f}}}, {2, {{1, 1.0f}}}, {3, {{3, 1.0f}}}});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 4, 4, false));
    ASSERT_EQ(spPartition->GetPartitionCount(), 1u);
    const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[0];
    EXPECT_EQ(kPart.m_usTriangles, 1);
    EXPECT_EQ(kPart.m_usVertices, 3);
    EXPECT_EQ(std::vector<std::uint16_t>(kPart.m_pusBones, kPart.m_pusBones + 4),
              (std::vector<std::uint16_t>{0, 1, 0, 0}));
}

TEST(NiSkinPartitionTest, TightLimitsSplitTheMesh)
{
    // Two triangles with disjoint bone pairs and P = V = 2: two partitions, each with its own bones.
    NiRefPtr<GeometryTestTriData> spMesh =
        new GeometryTestTriData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}}, {0, 1, 2, 3, 4, 5});
    NiRefPtr<NiSkinData> spSkin = MakeSkin(
        4,
        {{0, {{0, 1.0f}}}, {1, {{1, 1.0f}}}, {2, {{0, 1.0f}}}, {3, {{2, 1.0f}}}, {4, {{3, 1.0f}}}, {5, {{3, 1.0f}}}});
    NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
    ASSERT_TRUE(spPartition->MakePartitions(spMesh, spSkin, 2, 2, false));
    ASSERT_EQ(spPartition->GetPartitionCount(), 2u);
    std::vector<std::vector<std::uint16_t>> kBoneLists;
    for (std::uint32_t p = 0; p < 2; p++)
    {
        const NiSkinPartition::Partition& kPart = spPartition->GetPartitions()[p];
        EXPECT_EQ(kPart.m_usBones, 2);
        EXPECT_EQ(kPart.m_usTriangles, 1);
        kBoneLists.emplace_back(kPart.m_pusBones, kPart.m_pusBones + 2);
    }
    // The order of the partitions is not part of what is tested, so the bone lists are sorted
    // before they are compared.
    std::sort(kBoneLists.begin(), kBoneLists.end());
    EXPECT_EQ(kBoneLists, (std::vector<std::vector<std::uint16_t>>{{0, 1}, {2, 3}}));
    // A round trip keeps the built partitions.
    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spPartition);
    ASSERT_TRUE(spLoaded);
    EXPECT_TRUE(spLoaded->EqualsObject(spPartition));
}

TEST(NiSkinPartitionTest, FailsWithoutPartitions)
{
    NiRefPtr<GeometryTestTriData> spMesh = new GeometryTestTriData({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2});
    struct Case
    {
        const char* pcWhat;
        NiRefPtr<NiSkinData> spSkin;
    };
    // In the first case one triangle needs three bones, but only two are allowed. Each vertex
    // hangs on a single bone, so removing any of them leaves a vertex with no weight to normalise.
    // In the second case vertex 7 is named in a mesh of three vertices.
    const Case akCases[] = {
        {"a cut empties a vertex", MakeSkin(3, {{0, {{0, 1.0f}}}, {1, {{1, 2.0f}}}, {2, {{2, 3.0f}}}})},
        {"a weight names a vertex beyond the mesh", MakeSkin(1, {{0, {{0, 1.0f}}}, {7, {{0, 1.0f}}}})}};
    for (const Case& kCase : akCases)
    {
        NiRefPtr<NiSkinPartition> spPartition = new NiSkinPartition;
        EXPECT_FALSE(spPartition->MakePartitions(spMesh, kCase.spSkin, 2, 2, false)) << kCase.pcWhat;
        // A failed build must leave no partial result behind.
        EXPECT_EQ(spPartition->GetPartitionCount(), 0u) << kCase.pcWhat;
    }
}

// One partition of three vertices and one triangle, in a file of the given version.
std::vector<std::uint8_t> PartitionFile(std::uint32_t uiVersion, std::uint16_t usIndex, std::uint8_t ucPalette)
{
    SceneBytes kBody = SceneBody(uiVersion);
    WriteObjectPart(kBody, uiVersion);
    // From this version on, a byte before the vertex map, the weights and the triangle list says
    // whether the array follows. The palette has such a byte in the older layout as well, which is
    // why its write below is unconditional.
    const bool bPresence = uiVersion >= 0x0A000112;
    kBody.U32(1);
    // Counts in file order: three vertices, one triangle, two bones, no strips and one bone per
    // vertex. They fix the length of every array below, so changing one means changing the arrays
    // too.
    for (std::uint16_t us : {3, 1, 2, 0, 1})
        kBody.U16(us);
    kBody.U16(4);
    kBody.U16(9);
    if (bPresence)
        kBody.U8(1);
    for (std::uint16_t us : {10, 11, 12})
        kBody.U16(us);
    if (bPresence)
        kBody.U8(1);
    for (float f : {1.0f, 1.0f, 1.0f})
        kBody.F32(f);
    if (bPresence)
        kBody.U8(1);
    // The last corner and the last palette entry come from the caller. Valid values are 0 to 2 for
    // the corner, with three vertices, and 0 to 1 for the palette, with two bones.
    for (std::uint16_t us : {std::uint16_t(0), std::uint16_t(1), usIndex})
        kBody.U16(us);
    kBody.U8(1);
    for (std::uint8_t uc : {std::uint8_t(0), std::uint8_t(1), ucPalette})
        kBody.U8(uc);
    return BuildSceneFile(uiVersion, {{"NiSkinPartition", kBody.m_kBytes}}, {}, {0});
}

TEST(NiSkinPartitionTest, ReadsListsWithAndWithoutPresenceBytes)
{
    // The first version predates the presence bytes, the second is the first to have them. Reading
    // either by the other's rule would shift every later field, which the values checked from the
    // last arrays would reveal.
    for (std::uint32_t uiVersion : {0x0A000102u, 0x0A000112u, NiObjectStream::CURRENT_VERSION})
    {
        NiObjectStream kStream;
        NiRefPtr<NiObject> spObject = LoadSceneBytes(kStream, PartitionFile(uiVersion, 2, 1));
        ASSERT_TRUE(spObject) << std::hex << uiVersion << " " << kStream.GetMessage();
        const NiSkinPartition::Partition& kPart = static_cast<NiSkinPartition*>(spObject.Get())->GetPartitions()[0];
        EXPECT_EQ(kPart.m_pusBones[1], 9);
        EXPECT_EQ(kPart.m_pusVertexMap[2], 12);
        EXPECT_EQ(kPart.m_pusTriList[2], 2);
        EXPECT_EQ(kPart.m_pucBonePalette[2], 1);
    }
}

TEST(NiSkinPartitionTest, IndicesBeyondTheirArraysFailTheLoad)
{
    // Each case breaks one limit and keeps the other value valid: corner 3 with three vertices,
    // then palette entry 2 with two bones. Both are one past the end, so they catch an off-by-one
    // check.
    for (auto kCase : {std::pair<std::uint16_t, std::uint8_t>{3, 0}, std::pair<std::uint16_t, std::uint8_t>{0, 2}})
    {
        NiObjectStream kStream;
        EXPECT_FALSE(
            LoadSceneBytes(kStream, PartitionFile(NiObjectStream::CURRENT_VERSION, kCase.first, kCase.second)));
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    }
}
} // namespace
