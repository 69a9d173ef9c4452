// The structure checks of a loaded scene file: nesting depth, cycles, and their cost.
#include "NiObjectStream.h"

#include "NiCamera.h"
#include "NiEngineAlloc.h"
#include "NiFrustumCuller.h"
#include "NiNode.h"
#include "NiParticleMeshes.h"
#include "NiParticleMeshesData.h"
#include "NiVisibleArray.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr std::uint32_t STRUCTURE_VERSION = 0x14010003;

// The class registry is static and outlives a test, so the leaf's factory is taken out again
// afterwards. NiNode is not registered here although the files name it, so its factory must
// already be in place.
class NiObjectStreamStructureTest : public ::testing::Test
{
protected:
    void SetUp() override { NiObjectStream::RegisterClassFactory("SceneTestLeaf", &SceneTestLeaf::Create); }
    void TearDown() override { NiObjectStream::UnregisterClassFactory("SceneTestLeaf"); }

    // The children are link ids, that is, positions in the object list later given to
    // BuildSceneFile: NodeObject({1, 4}) holds the second and the fifth object. An id beyond the
    // list is written as it stands, which the failed-link test uses.
    static SceneFileObject NodeObject(const std::vector<std::uint32_t>& kChildren)
    {
        SceneBytes kBody = SceneBody(STRUCTURE_VERSION);
        WriteSceneObjectPart(kBody, STRUCTURE_VERSION, "", 0x0010);
        WriteNodeLists(kBody, kChildren);
        return {"NiNode", kBody.m_kBytes};
    }

    static SceneFileObject LeafObject()
    {
        SceneBytes kBody = SceneBody(STRUCTURE_VERSION);
        WriteSceneObjectPart(kBody, STRUCTURE_VERSION, "", 0x0010);
        return {"SceneTestLeaf", kBody.m_kBytes};
    }

    // A chain of nodes, each the only child of the one before, saved by the engine's writer.
    static std::vector<std::uint8_t> SavedChain(std::uint32_t uiLevels)
    {
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiNode* pkLast = spRoot;
        // The root is level one, so the count starts at 1: 1024 levels take 1023 further nodes,
        // and a single level leaves the root itself as the deepest node.
        for (std::uint32_t i = 1; i < uiLevels; i++)
        {
            NiNode* pkNode = new NiNode;
            pkLast->AddChildNode(pkNode);
            pkLast = pkNode;
        }
        pkLast->SetName("deepest");
        NiObjectStream kOut;
        kOut.InsertTopObject(spRoot);
        void* pvData = nullptr;
        std::uint32_t uiSize = 0;
        EXPECT_TRUE(kOut.Save(pvData, uiSize)) << kOut.GetMessage();
        std::vector<std::uint8_t> kBytes(static_cast<std::uint8_t*>(pvData),
                                         static_cast<std::uint8_t*>(pvData) + uiSize);
        NiEngineFree(pvData);
        // Taken apart from the bottom, so that the test's own release does not recurse either.
        while (pkLast != spRoot)
        {
            // The parent is read first, because the removal may drop the last reference to the
            // node and leave pkLast dangling.
            NiNode* pkParent = pkLast->GetParent();
            pkParent->RemoveChildNode(pkLast);
            pkLast = pkParent;
        }
        return kBytes;
    }
};

TEST_F(NiObjectStreamStructureTest, ASceneUpToTheDepthLimitLoadsAndEveryPassRuns)
{
    // A chain of exactly the limit must still load. It has 1024 objects and 1023 links, so the
    // check may take 2047 steps, just inside the bound of 2048.
    const std::vector<std::uint8_t> kBytes = SavedChain(NiObjectStream::MAX_SCENE_DEPTH);
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()))) << kStream.GetMessage();
    // One step per object and link: linear, not depth squared.
    EXPECT_LE(kStream.GetStructureCheckSteps(), 2u * NiObjectStream::MAX_SCENE_DEPTH);

    NiRefPtr<NiNode> spRoot = NiCastTo<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(spRoot, nullptr);
    // The results of these calls are not compared: the point is that each of them gets through
    // 1024 levels of nesting.
    spRoot->Update(0.0f);
    spRoot->RebuildPropertyState();
    spRoot->RebuildEffectState();
    NiAVObject* pkDeepest = spRoot->FindObjectNamed(NiInternedString("deepest"));
    ASSERT_NE(pkDeepest, nullptr);
    // Upward passes walk every ancestor.
    pkDeepest->RebuildPropertyState();
    pkDeepest->Update(0.0f);

    NiRefPtr<NiCamera> spCamera = new NiCamera;
    spCamera->Update(0.0f);
    NiVisibleArray kVisible;
    NiFrustumCuller kCuller(&kVisible);
    kCuller.CullScene(spCamera, spRoot, nullptr);

    NiRefPtr<NiObject> spClone = spRoot->Clone();
    std::uint32_t uiCloneLevels = 0;
    // Follows the first child from the clone's root. The level is counted after each round, so the
    // deepest node, whose GetAt(0) gives null, is counted too and the total is 1024.
    for (NiAVObject* pkWalk = NiCastTo<NiAVObject>(spClone.Get()); pkWalk; uiCloneLevels++)
    {
        auto* pkNode = NiCastTo<NiNode>(pkWalk);
        pkWalk = pkNode ? pkNode->GetAt(0) : nullptr;
    }
    EXPECT_EQ(uiCloneLevels, NiObjectStream::MAX_SCENE_DEPTH);
    NiObjectStream kOut;
    kOut.InsertTopObject(spClone);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(pvData, uiSize));
    NiEngineFree(pvData);
}

// Deeper files are refused with a text naming the depth, in time linear in the file (counted in link steps), and
// what was read is released without recursing through every level.
TEST_F(NiObjectStreamStructureTest, DeeperFilesAreRefusedInLinearTime)
{
    {
        // One level past the limit is the smallest refusal. The expected text spells out 1025 and
        // 1024, so a changed MAX_SCENE_DEPTH needs that text changed as well.
        const std::vector<std::uint8_t> kBytes = SavedChain(NiObjectStream::MAX_SCENE_DEPTH + 1);
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size())));
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
        EXPECT_STREQ(kStream.GetMessage(), "Malformed NIF file: the scene is nested 1025 levels deep, more than 1024.");
    }

    // 100,000 levels, written by hand (the engine's writer would recurse through them).
    constexpr std::uint32_t LEVELS = 100000;
    std::vector<SceneFileObject> kObjects;
    kObjects.reserve(LEVELS);
    // Object i names object i + 1, so the last node, 99998, holds the leaf at 99999, and the leaf
    // counts as a level of its own.
    for (std::uint32_t i = 0; i + 1 < LEVELS; i++)
        kObjects.push_back(NodeObject({i + 1}));
    kObjects.push_back(LeafObject());
    const std::vector<std::uint8_t> kBytes = BuildSceneFile(STRUCTURE_VERSION, kObjects, {}, {0});
    NiObjectStream kStream;
    EXPECT_FALSE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size())));
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    // The text gives the full depth, so the check has to measure on past the limit instead of
    // stopping at level 1025. With 100000 objects and 99999 links that is 199999 steps against a
    // bound of 200000.
    EXPECT_NE(std::string(kStream.GetMessage()).find("100000 levels"), std::string::npos) << kStream.GetMessage();
    EXPECT_LE(kStream.GetStructureCheckSteps(), 2u * LEVELS);
}

TEST_F(NiObjectStreamStructureTest, AWideFileIsCheckedInLinearTime)
{
    // A root with 100 nodes of 1,000 leaves each: 100,000 children.
    std::vector<SceneFileObject> kObjects;
    std::vector<std::uint32_t> kGroups;
    // A group takes 1001 places, its node and then its 1000 leaves, after the root at 0. Group 2
    // therefore sits at 2003 with leaves 2004 to 3003, and the pushes below must keep this order
    // for the links to fit.
    for (std::uint32_t g = 0; g < 100; g++)
        kGroups.push_back(1 + g * 1001);
    kObjects.push_back(NodeObject(kGroups));
    for (std::uint32_t g = 0; g < 100; g++)
    {
        std::vector<std::uint32_t> kLeaves;
        for (std::uint32_t l = 0; l < 1000; l++)
            kLeaves.push_back(kGroups[g] + 1 + l);
        kObjects.push_back(NodeObject(kLeaves));
        for (std::uint32_t l = 0; l < 1000; l++)
            kObjects.push_back(LeafObject());
    }
    const std::vector<std::uint8_t> kBytes = BuildSceneFile(STRUCTURE_VERSION, kObjects, {}, {0});
    NiObjectStream kStream;
    ASSERT_TRUE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()))) << kStream.GetMessage();
    // 100101 objects and 100100 links make 200201 steps, one under the bound.
    EXPECT_LE(kStream.GetStructureCheckSteps(), 2u * kObjects.size());
    NiRefPtr<NiNode> spRoot = NiCastTo<NiNode>(kStream.GetObjectAt(0));
    ASSERT_NE(spRoot, nullptr);
    EXPECT_EQ(spRoot->GetChildCount(), 100u);
}

TEST_F(NiObjectStreamStructureTest, CyclesAreNamedAndCutSoThatTheObjectsAreReleased)
{
    struct CycleCase
    {
        const char* pcName;
        std::vector<SceneFileObject> kObjects;
    };
    // In the third case 0 leads to 1, 2, 3 and back to 1, so the top object is outside the ring
    // and the leaf 4 hangs off it. Nodes in a ring keep each other's reference counts above zero,
    // so they go only once a link is cut; a leak checker is what would notice a ring left whole.
    const CycleCase akCases[] = {
        {"a node is its own child", {NodeObject({0})}},
        {"two nodes name each other", {NodeObject({1}), NodeObject({0})}},
        {"a cycle below a root", {NodeObject({1}), NodeObject({2}), NodeObject({3}), NodeObject({1, 4}), LeafObject()}},
    };
    for (const CycleCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        const std::vector<std::uint8_t> kBytes = BuildSceneFile(STRUCTURE_VERSION, kCase.kObjects, {}, {0});
        NiObjectStream kStream;
        EXPECT_FALSE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size())));
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
        EXPECT_STREQ(kStream.GetMessage(), "Malformed NIF file: an NiNode holds itself through its links (a cycle).");
    }
}

// A file whose links close a cycle and then fail for another reason: the cycle must not outlive the refusal.
TEST_F(NiObjectStreamStructureTest, ACycleBeforeAFailedLinkIsTakenApart)
{
    // Object 0 takes itself as a child twice, which closes the cycle; object 1 then names object 7
    // in a file of two. The message expected is the one for the bad link, not the one for a cycle.
    const std::vector<std::uint8_t> kBytes =
        BuildSceneFile(STRUCTURE_VERSION, {NodeObject({0, 0}), NodeObject({7})}, {}, {0});
    NiObjectStream kStream;
    // Inspection is switched on before the load, and the objects can then still be reached through
    // GetLoadedObjectAt after the refusal.
    kStream.SetInspection(true);
    EXPECT_FALSE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size())));
    EXPECT_STREQ(kStream.GetMessage(), "Malformed NIF file: a link does not name an object of the file.");
    ASSERT_EQ(kStream.GetInspectedObjectCount(), 2u);
    NiRefPtr<NiNode> spFirst = NiCastTo<NiNode>(kStream.GetLoadedObjectAt(0));
    ASSERT_NE(spFirst, nullptr);
    EXPECT_EQ(spFirst->GetChildCount(), 0u);
    EXPECT_EQ(spFirst->GetParent(), nullptr);
    // The stream's reference and this one: nothing else holds it.
    EXPECT_EQ(spFirst->GetRefCount(), 2u);
}

// A particle-mesh geometry inside the container node of its own data: the writer saves it, the reader refuses it.
TEST_F(NiObjectStreamStructureTest, ACycleThroughParticleMeshDataIsRefused)
{
    std::vector<std::uint8_t> kBytes;
    {
        NiRefPtr<NiNode> spRoot = new NiNode;
        NiRefPtr<NiParticleMeshesData> spData = new NiParticleMeshesData;
        NiRefPtr<NiParticleMeshes> spMeshes = new NiParticleMeshes;
        spMeshes->SetModelData(spData);
        spRoot->AddChildNode(spMeshes);
        // Closes the ring: root, meshes, their data, the data's container node, root again. It
        // runs through the geometry's data, so a check that followed only node children would miss
        // it.
        spData->GetContainerNode()->AddChildNode(spRoot);
        NiObjectStream kOut;
        kOut.InsertTopObject(spRoot);
        void* pvData = nullptr;
        std::uint32_t uiSize = 0;
        ASSERT_TRUE(kOut.Save(pvData, uiSize)) << kOut.GetMessage();
        kBytes.assign(static_cast<std::uint8_t*>(pvData), static_cast<std::uint8_t*>(pvData) + uiSize);
        NiEngineFree(pvData);
        // Opens the ring again, or the reference counts would never reach zero when the smart
        // pointers go out of scope.
        spData->GetContainerNode()->RemoveChildNode(spRoot);
    }
    NiObjectStream kStream;
    EXPECT_FALSE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size())));
    EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    EXPECT_NE(std::string(kStream.GetMessage()).find("(a cycle)"), std::string::npos) << kStream.GetMessage();
}
} // namespace
