/*
 * Checks the tree of oriented boxes built over an indexed triangle list: the box of a single leaf,
 * the order in which triangles are split, the range size at which splitting stops, and whether
 * each node's box holds the triangles below it. The tests pass the tree raw pointers to the
 * indices, the model vertices and a world copy of them. Leaves point into the world copy, so
 * subtracting its start gives a vertex number, which also selects the model position to test
 * against a model box. The world vector must therefore not reallocate while leaves are being read.
 */
#include "NiTriangleBoxTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

namespace
{
// Projects the offset from the centre onto each axis and compares it with the half extent on that
// axis. The tolerance is a distance only while the axes have unit length.
bool BoxHolds(const NiOrientedBox& kBox, const NiVector3& kPoint, float fTolerance)
{
    for (int k = 0; k < 3; k++)
        if (std::fabs(NiVector3::Dot(kPoint - kBox.m_kCenter, kBox.m_akAxis[k])) > kBox.m_afExtent[k] + fTolerance)
            return false;
    return true;
}

// Leaves in left-to-right order, as the world vertex entries they point at.
void CollectLeaves(const NiBoxTreeNode* pkNode, std::vector<const NiBoxTreeLeaf*>& kLeaves)
{
    // A range kept whole has null children without being a leaf, so it adds nothing to the list.
    if (!pkNode)
        return;
    if (pkNode->IsLeaf())
    {
        kLeaves.push_back(static_cast<const NiBoxTreeLeaf*>(pkNode));
        return;
    }
    CollectLeaves(pkNode->m_pkLeft, kLeaves);
    CollectLeaves(pkNode->m_pkRight, kLeaves);
}
} // namespace

TEST(NiTriangleBoxTreeTest, OneTriangleIsAFlatLeafAlongItsFirstEdge)
{
    std::vector<NiVector3> kModel = {NiVector3(1, 1, 1), NiVector3(3, 1, 1), NiVector3(1, 4, 1)};
    std::vector<NiVector3> kWorld = kModel;
    const std::uint16_t ausIndices[] = {0, 1, 2};
    NiTriangleBoxTree kTree(1, ausIndices, kModel.data(), kWorld.data(), 1);
    ASSERT_TRUE(kTree.GetRoot()->IsLeaf());
    const auto& kLeaf = static_cast<const NiBoxTreeLeaf&>(*kTree.GetRoot());
    // The first edge (2, 0, 0) has the direction of X, and the triangle lies in z = 1, so its
    // normal is Z and Y is left as the second axis in the plane.
    EXPECT_EQ(kLeaf.m_kModelBox.m_akAxis[0], NiVector3::UNIT_X);
    EXPECT_EQ(kLeaf.m_kModelBox.m_akAxis[1], NiVector3::UNIT_Y);
    EXPECT_EQ(kLeaf.m_kModelBox.m_akAxis[2], NiVector3::UNIT_Z);
    // Extents are half sizes: the triangle spans 2 along x and 3 along y, giving 1 and 1.5. The
    // third is compared exactly, as all three z values are equal.
    EXPECT_FLOAT_EQ(kLeaf.m_kModelBox.m_afExtent[0], 1.0f);
    EXPECT_FLOAT_EQ(kLeaf.m_kModelBox.m_afExtent[1], 1.5f);
    EXPECT_EQ(kLeaf.m_kModelBox.m_afExtent[2], 0.0f);
    EXPECT_NEAR((kLeaf.m_kModelBox.m_kCenter - NiVector3(2, 2.5f, 1)).Length(), 0.0f, 1e-6f);
    // Compares addresses, not values: the leaf refers to the caller's world vertices.
    EXPECT_EQ(kLeaf.m_apkVertex[2], &kWorld[2]);
    EXPECT_EQ(kTree.m_iStamp, 0);
    EXPECT_EQ(kTree.m_kVelocity, NiVector3::ZERO);
}

TEST(NiTriangleBoxTreeTest, IdenticalTrianglesSplitByPosition)
{
    // Four copies of one triangle (vertices 0-2), each with its own index triple so the leaves tell them apart.
    std::vector<NiVector3> kModel;
    std::vector<std::uint16_t> kIndices;
    for (std::uint16_t i = 0; i < 4; i++)
    {
        kModel.insert(kModel.end(), {NiVector3(0, 0, 0), NiVector3(1, 0, 0), NiVector3(0, 1, 0)});
        kIndices.insert(kIndices.end(), {std::uint16_t(3 * i), std::uint16_t(3 * i + 1), std::uint16_t(3 * i + 2)});
    }
    std::vector<NiVector3> kWorld = kModel;
    NiTriangleBoxTree kTree(4, kIndices.data(), kModel.data(), kWorld.data(), 1);
    std::vector<const NiBoxTreeLeaf*> kLeaves;
    CollectLeaves(kTree.GetRoot(), kLeaves);
    ASSERT_EQ(kLeaves.size(), 4u);
    // Triangle i starts at vertex 3 * i, so a leaf whose first pointer is 9 entries into the world
    // array is triangle 3.
    std::vector<std::ptrdiff_t> kOrder;
    for (const NiBoxTreeLeaf* pkLeaf : kLeaves)
        kOrder.push_back((pkLeaf->m_apkVertex[0] - kWorld.data()) / 3);
    // Every centroid lies on the box centre: positions up to mid go left, the rest right, the right side written
    // from its end so that it holds them in reverse; the pairs then split first left, second right.
    EXPECT_EQ(kOrder, (std::vector<std::ptrdiff_t>{0, 1, 3, 2}));
    EXPECT_FALSE(kTree.GetRoot()->IsLeaf());
}

TEST(NiTriangleBoxTreeTest, MinimumSplitKeepsSmallRangesWhole)
{
    std::vector<NiVector3> kModel;
    std::vector<std::uint16_t> kIndices;
    for (std::uint16_t i = 0; i < 6; i++)
    {
        // The vertices span x = 0 to 16 with the middle at 8. The centroids at 3 * i + 1/3 fall
        // three on each side: the third is at 6.33, the fourth at 9.33.
        const float x = static_cast<float>(i) * 3.0f;
        kModel.insert(kModel.end(), {NiVector3(x, 0, 0), NiVector3(x + 1, 0, 0), NiVector3(x, 1, 0)});
        kIndices.insert(kIndices.end(), {std::uint16_t(3 * i), std::uint16_t(3 * i + 1), std::uint16_t(3 * i + 2)});
    }
    std::vector<NiVector3> kWorld = kModel;
    // Split size 6: the root's range (6 triangles, last - first = 5) is below it and stays whole.
    NiTriangleBoxTree kWhole(6, kIndices.data(), kModel.data(), kWorld.data(), 6);
    EXPECT_EQ(kWhole.GetRoot()->m_pkLeft, nullptr);
    EXPECT_EQ(kWhole.GetRoot()->m_pkRight, nullptr);
    for (const NiVector3& kP : kModel)
        EXPECT_TRUE(BoxHolds(kWhole.GetRoot()->m_kModelBox, kP, 1e-4f));
    // Split size 3: the root splits into two ranges of 3 (last - first = 2), which stay whole.
    NiTriangleBoxTree kOnce(6, kIndices.data(), kModel.data(), kWorld.data(), 3);
    ASSERT_NE(kOnce.GetRoot()->m_pkLeft, nullptr);
    // Having no children does not make a node a leaf, so code that walks the tree has to test for
    // both.
    EXPECT_FALSE(kOnce.GetRoot()->m_pkLeft->IsLeaf());
    EXPECT_EQ(kOnce.GetRoot()->m_pkLeft->m_pkLeft, nullptr);
    EXPECT_EQ(kOnce.GetRoot()->m_pkRight->m_pkRight, nullptr);
}

TEST(NiTriangleBoxTreeTest, EveryTriangleOfRandomMeshesLiesInItsNodesBoxes)
{
    std::mt19937 kRng(17);
    std::uniform_real_distribution<float> kDist(-20.0f, 20.0f);
    for (int iMesh = 0; iMesh < 6; iMesh++)
    {
        const std::uint16_t usVertices = 300;
        const std::uint16_t usTriangles = static_cast<std::uint16_t>(iMesh == 5 ? 3000 : 50 + iMesh * 100);
        std::vector<NiVector3> kModel;
        // Mesh 2 has z = 0 throughout, which covers boxes with no thickness.
        for (std::uint16_t i = 0; i < usVertices; i++)
            kModel.emplace_back(kDist(kRng), kDist(kRng) * 0.5f, kDist(kRng) * (iMesh == 2 ? 0.0f : 0.2f));
        std::uniform_int_distribution<int> kPick(0, usVertices - 1);
        std::vector<std::uint16_t> kIndices;
        // Corners are picked independently, so a triangle may repeat a vertex and collapse to an
        // edge or a point. It must still get a leaf.
        for (std::uint32_t i = 0; i < 3u * usTriangles; i++)
            kIndices.push_back(static_cast<std::uint16_t>(kPick(kRng)));
        std::vector<NiVector3> kWorld = kModel;
        NiTriangleBoxTree kTree(usTriangles, kIndices.data(), kModel.data(), kWorld.data(), 1);

        // Walk the tree with each node's set of triangles (from its leaves) and check every vertex is inside.
        std::size_t uiLeaves = 0;
        // A std::function, because the lambda calls itself through the captured name. It returns
        // the leaves below a node, so that each ancestor is checked against all of them.
        std::function<std::vector<const NiBoxTreeLeaf*>(const NiBoxTreeNode*)> Check =
            [&](const NiBoxTreeNode* pkNode) -> std::vector<const NiBoxTreeLeaf*>
        {
            std::vector<const NiBoxTreeLeaf*> kLeaves;
            if (pkNode->IsLeaf())
            {
                uiLeaves++;
                kLeaves.push_back(static_cast<const NiBoxTreeLeaf*>(pkNode));
            }
            else
            {
                EXPECT_NE(pkNode->m_pkLeft, nullptr);
                EXPECT_NE(pkNode->m_pkRight, nullptr);
                for (const NiBoxTreeNode* pkChild : {pkNode->m_pkLeft, pkNode->m_pkRight})
                {
                    const auto kChild = Check(pkChild);
                    kLeaves.insert(kLeaves.end(), kChild.begin(), kChild.end());
                }
            }
            // Vertices are tested rather than child boxes, since a child's box, turned another
            // way, may stick out of its parent's.
            for (const NiBoxTreeLeaf* pkLeaf : kLeaves)
                for (const NiVector3* pkV : pkLeaf->m_apkVertex)
                    EXPECT_TRUE(BoxHolds(pkNode->m_kModelBox, kModel[pkV - kWorld.data()], 1e-3f)) << "mesh " << iMesh;
            return kLeaves;
        };
        Check(kTree.GetRoot());
        EXPECT_EQ(uiLeaves, usTriangles);
    }
}
