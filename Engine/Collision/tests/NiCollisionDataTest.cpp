/*
 * Checks the collision data attached to scene objects: the link to its owner, the modes and volume
 * it reads from old and new files, and the tree and world vertices it derives for triangle meshes.
 * The file tests assemble a one-block scene in memory, load it through NiObjectStream and compare
 * what comes out. World volumes and world vertices depend on the owner's transform, so those tests
 * update the owner before reading them.
 */
#include "NiCollisionData.h"
#include "NiBoxVolume.h"
#include "NiCollisionVolume.h"
#include "NiDebugLines.h"
#include "NiNode.h"
#include "NiObjectNETTestFiles.h"
#include "NiObjectStream.h"
#include "NiTriStrips.h"
#include "NiTriStripsData.h"
#include "NiTriangleBoxTree.h"
#include "PickTestScene.h"
#include "SceneFileWriter.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{
// The text is copied before NiFreeDebugLines releases it, so the result outlives the lines. An
// empty slot becomes "(null)", because std::string must not be built from a null pointer.
std::vector<std::string> Lines(const NiObject& kObject)
{
    NiTArray<char*> kLines;
    kObject.AddDebugStrings(&kLines);
    std::vector<std::string> kTexts;
    for (std::uint16_t i = 0; i < kLines.GetSize(); i++)
        kTexts.emplace_back(kLines.GetAt(i) ? kLines.GetAt(i) : "(null)");
    NiFreeDebugLines(kLines);
    return kTexts;
}

bool Has(const std::vector<std::string>& kLines, const std::string& kLine)
{
    return std::find(kLines.begin(), kLines.end(), kLine) != kLines.end();
}

// A collision data block of the given version: no owner, the code(s), and optionally a sphere.
std::vector<std::uint8_t> CollisionBlockFile(std::uint32_t uiVersion, std::int32_t iPropagation,
                                             std::int32_t iCollision, bool bSphere)
{
    // The order of the writes is the file layout; a field added or left out shifts all that follow
    // it.
    SceneBytes kBody = SceneBody(uiVersion);
    WriteObjectPart(kBody, uiVersion);
    kBody.U32(0xFFFFFFFF);
    kBody.U32(static_cast<std::uint32_t>(iPropagation));
    // Files before SPLIT_MODES_VERSION hold one combined code. iCollision is then ignored and the
    // volume flag comes straight after the first code.
    if (uiVersion >= NiCollisionData::SPLIT_MODES_VERSION)
        kBody.U32(static_cast<std::uint32_t>(iCollision));
    kBody.U8(bSphere ? 1 : 0);
    if (bSphere)
    {
        kBody.U32(0);
        for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
            kBody.F32(f);
    }
    return BuildSceneFile(uiVersion, {{"NiCollisionData", kBody.m_kBytes}}, {}, {0});
}
} // namespace

TEST(NiCollisionDataTest, OwnerLinkIsSymmetricFromEitherSide)
{
    NiRefPtr<NiNode> spOwner = new NiNode;
    // The constructor links both sides itself, so no SetCollisionObject call is needed here.
    NiCollisionData* pkData = new NiCollisionData(spOwner);
    EXPECT_EQ(spOwner->GetCollisionObject(), pkData);
    EXPECT_EQ(pkData->GetSceneObject(), spOwner.Get());

    NiRefPtr<NiNode> spOther = new NiNode;
    NiRefPtr<NiCollisionData> spSecond = new NiCollisionData;
    spOther->SetCollisionObject(spSecond);
    EXPECT_EQ(spSecond->GetSceneObject(), spOther.Get());
    // Setting the object on another owner re-points it.
    spOwner->SetCollisionObject(spSecond);
    EXPECT_EQ(spSecond->GetSceneObject(), spOwner.Get());
}

TEST(NiCollisionDataTest, OldCombinedCodesSplitIntoBothModes)
{
    // The first six rows use a version with one combined code, so their iCollision is never
    // written. Code 2 becomes PROPAGATE_ON_SUCCESS with USE_ABV; 9 has no pair of its own, so it
    // stays as the propagation mode and the collision mode falls back to NOTEST. The last two rows
    // store both modes, which must come through unchanged.
    const struct
    {
        std::uint32_t uiVersion;
        std::int32_t iCode, iCollision;
        bool bSphere;
        std::int32_t iPropagationAfter, iCollisionAfter;
    } akCases[] = {
        {0x0A000105, 2, 0, true, NiCollisionData::PROPAGATE_ON_SUCCESS, NiCollisionData::USE_ABV},
        {0x0A000105, 1, 0, false, NiCollisionData::PROPAGATE_NEVER, NiCollisionData::NOTEST},
        {0x0A000105, 0, 0, false, NiCollisionData::PROPAGATE_NEVER, NiCollisionData::USE_OBB},
        {0x0A000105, 3, 0, true, NiCollisionData::PROPAGATE_ALWAYS, NiCollisionData::USE_ABV},
        {0x0A000105, 4, 0, false, NiCollisionData::PROPAGATE_ALWAYS, NiCollisionData::NOTEST},
        {0x0A000105, 9, 0, false, 9, NiCollisionData::NOTEST},
        {0x0A000106, 2, 1, true, 2, 1},
        {0x14020007, 0, 4, false, 0, 4},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.iCode);
        NiObjectStream kStream;
        NiRefPtr<NiObject> spObject =
            LoadSceneBytes(kStream, CollisionBlockFile(kCase.uiVersion, kCase.iCode, kCase.iCollision, kCase.bSphere));
        auto* pkData = NiCastTo<NiCollisionData>(spObject.Get());
        ASSERT_NE(pkData, nullptr) << kStream.GetMessage();
        // The scene object's loader converts the modes of the collision object it links.
        pkData->ConvertCollisionMode(kCase.uiVersion, 0);
        EXPECT_EQ(pkData->GetPropagationMode(), kCase.iPropagationAfter);
        EXPECT_EQ(pkData->GetCollisionMode(), kCase.iCollisionAfter);
        EXPECT_EQ(pkData->GetModelVolume() != nullptr, kCase.bSphere);
    }

    // An unknown volume kind fails the block.
    std::vector<std::uint8_t> kBad = CollisionBlockFile(0x14020007, 0, 0, true);
    NiObjectStream kStream;
    SceneBytes kBody = SceneBody(0x14020007);
    WriteObjectPart(kBody, 0x14020007);
    // No owner, then 0 for both modes. The block is well formed up to its volume, so the kind id
    // 11 below is what makes the load fail.
    for (std::uint32_t u : {0xFFFFFFFFu, 0u, 0u})
        kBody.U32(u);
    kBody.U8(1);
    kBody.U32(11);
    EXPECT_EQ(LoadSceneBytes(kStream, BuildSceneFile(0x14020007, {{"NiCollisionData", kBody.m_kBytes}}, {}, {0})),
              nullptr);
}

TEST(NiCollisionDataTest, CapsuleRoundTripIsEqualWithADefaultWorldVolumeUntilTheNextUpdate)
{
    NiRefPtr<NiNode> spOwner = new NiNode;
    spOwner->SetTranslate(NiVector3(5, 0, 0));
    NiRefPtr<NiCollisionData> spData = new NiCollisionData(spOwner);
    spData->SetCollisionMode(NiCollisionData::USE_ABV);
    spData->SetPropagationMode(NiCollisionData::PROPAGATE_NEVER);
    spData->SetModelVolume(new NiCapsuleVolume(1.0f, 3.0f, NiVector3(0, 1, 0), NiVector3::UNIT_Y));
    // The update derives the world volume from the model volume: the centre (0, 1, 0) moved by (5,
    // 0, 0) gives (5, 1, 0).
    spOwner->Update(0.0f);
    EXPECT_EQ(static_cast<NiCapsuleVolume*>(spData->GetWorldVolume())->m_kCenter, NiVector3(5, 1, 0));

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spOwner);
    auto* pkOwner = NiCastTo<NiNode>(spLoaded.Get());
    ASSERT_NE(pkOwner, nullptr);
    auto* pkLoaded = NiCastTo<NiCollisionData>(pkOwner->GetCollisionObject());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetSceneObject(), pkOwner);
    EXPECT_TRUE(pkLoaded->EqualsObject(spData));
    EXPECT_TRUE(pkLoaded->GetModelVolume()->IsEqual(*spData->GetModelVolume()));
    // The world volume's values do not survive the file. After loading it is a default capsule,
    // with no meaningful position until the owner is updated.
    EXPECT_TRUE(pkLoaded->GetWorldVolume()->IsEqual(NiCapsuleVolume()));
    pkOwner->Update(0.0f);
    EXPECT_TRUE(pkLoaded->GetWorldVolume()->IsEqual(*spData->GetWorldVolume()));

    // Equality compares the modes and the volume kinds, not the volumes' values.
    NiRefPtr<NiCollisionData> spA = new NiCollisionData;
    NiRefPtr<NiCollisionData> spB = new NiCollisionData;
    spA->SetModelVolume(new NiSphereVolume(NiVector3::ZERO, 1.0f));
    spB->SetModelVolume(new NiSphereVolume(NiVector3::ZERO, 2.0f));
    EXPECT_TRUE(spA->EqualsObject(spB));
    spB->SetModelVolume(new NiBoxVolume);
    EXPECT_FALSE(spA->EqualsObject(spB));

    // Clones copy the modes and the model volume, not the owner.
    NiRefPtr<NiObject> spClone = spData->Clone();
    auto* pkClone = NiCastTo<NiCollisionData>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetCollisionMode(), NiCollisionData::USE_ABV);
    EXPECT_TRUE(pkClone->GetModelVolume()->IsEqual(*spData->GetModelVolume()));
    // Equal in value but a separate object, so changing one volume leaves the other alone.
    EXPECT_NE(pkClone->GetModelVolume(), spData->GetModelVolume());
}

TEST(NiCollisionDataTest, TriangleOwnersKeepTheirDataAndGetWorldVerticesAndBoxTrees)
{
    NiRefPtr<NiTriShape> spShape =
        MakeMesh({NiVector3(0, 0, 0), NiVector3(1, 0, 0), NiVector3(0, 1, 0), NiVector3(1, 1, 0)}, {0, 1, 2, 1, 3, 2});
    // Cleared first, so that flags seen later can only come from SetCollisionMode.
    spShape->GetModelData()->SetKeepFlags(0);
    NiRefPtr<NiCollisionData> spData = new NiCollisionData(spShape);
    spData->SetCollisionMode(NiCollisionData::USE_ABV);
    EXPECT_EQ(spShape->GetModelData()->GetKeepFlags(), 0);
    // Triangle tests need the mesh itself, so this mode marks the model data to be kept; USE_ABV
    // left the flags at 0.
    spData->SetCollisionMode(NiCollisionData::USE_TRI);
    EXPECT_EQ(spShape->GetModelData()->GetKeepFlags(), NiCollisionData::COLLISION_KEEP_FLAGS);

    spShape->SetTranslate(NiVector3(0, 0, 10));
    spShape->SetScale(2.0f);
    // The world transform has to be current before world vertices are read. Vertex 3 is (1, 1, 0);
    // scaled by 2 and moved by 10 in z it becomes (2, 2, 10).
    spShape->Update(0.0f);
    spData->BuildBoxTree(1);
    ASSERT_NE(spData->GetBoxTree(), nullptr);
    // With one triangle per leaf, the two triangles force a split.
    EXPECT_FALSE(spData->GetBoxTree()->GetRoot()->IsLeaf());
    ASSERT_NE(spData->GetWorldVertices(), nullptr);
    EXPECT_EQ(spData->GetWorldVertices()[3], NiVector3(2, 2, 10));
    // The next world update marks them stale; new model data drop them and the tree.
    spShape->Update(0.0f);
    EXPECT_TRUE(spData->GetWorldVerticesStale());
    spData->UpdateWorldVertices();
    EXPECT_FALSE(spData->GetWorldVerticesStale());
    spData->ModelDataChanging();
    EXPECT_EQ(spData->GetBoxTree(), nullptr);
    EXPECT_EQ(spData->GetWorldVertices(), nullptr);

    // A strip of 4 triangles, one of them degenerate (a join), builds over 3.
    auto* pkVertex = static_cast<NiVector3*>(NiEngineAlloc(5 * sizeof(NiVector3)));
    for (std::uint16_t i = 0; i < 5; i++)
        pkVertex[i] = NiVector3(float(i / 2), float(i % 2), 0.0f);
    NiRefPtr<NiTriStripsData> spStripData = new NiTriStripsData;
    spStripData->ReplaceArrays(5, pkVertex, nullptr, nullptr, nullptr, 0, 0);
    // A strip of n indices spans n - 2 triangles, so six indices give 4.
    spStripData->SetTriangleCount(4);
    auto* pusLengths = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t)));
    pusLengths[0] = 6;
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    // Each run of three neighbours is a triangle: (0, 0, 1), (0, 1, 2), (1, 2, 3), (2, 3, 4). The
    // first repeats a vertex and has no area.
    const std::uint16_t ausList[] = {0, 0, 1, 2, 3, 4};
    std::memcpy(pusList, ausList, sizeof(ausList));
    spStripData->ReplaceStrips(1, pusLengths, pusList);
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips(spStripData);
    spStrips->Update(0.0f);
    NiRefPtr<NiCollisionData> spStripCollision = new NiCollisionData(spStrips);
    spStripCollision->BuildBoxTree(1);
    ASSERT_NE(spStripCollision->GetBoxTree(), nullptr);
    // The lambda calls itself, which it can do only through a named std::function captured by
    // reference.
    std::function<int(const NiBoxTreeNode*)> CountLeaves = [&](const NiBoxTreeNode* pkNode) {
        return !pkNode ? 0 : pkNode->IsLeaf() ? 1 : CountLeaves(pkNode->m_pkLeft) + CountLeaves(pkNode->m_pkRight);
    };
    // One leaf per triangle makes the leaf count the number of triangles in the tree.
    EXPECT_EQ(CountLeaves(spStripCollision->GetBoxTree()->GetRoot()), 3);

    // Only degenerate triangles: no tree.
    const std::uint16_t ausFlat[] = {0, 0, 1, 1, 2, 2};
    auto* pusFlat = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    std::memcpy(pusFlat, ausFlat, sizeof(ausFlat));
    spStripData->ReplaceStrips(1, nullptr, pusFlat);
    // Announces the changed mesh, which drops the three-leaf tree of the old strip before the new
    // build.
    spStripCollision->ModelDataChanging();
    spStripCollision->BuildBoxTree(1);
    EXPECT_EQ(spStripCollision->GetBoxTree(), nullptr);
}

TEST(NiCollisionDataTest, DebugLinesNameTheModes)
{
    NiRefPtr<NiCollisionData> spData = new NiCollisionData;
    // 7 is no known mode, so its line must show the fallback text.
    spData->SetPropagationMode(7);
    spData->SetModelVolume(new NiSphereVolume(NiVector3(1, 2, 3), 1.5f));
    const std::vector<std::string> kLines = Lines(*spData);
    EXPECT_TRUE(Has(kLines, "--- NiCollisionData ---"));
    EXPECT_TRUE(Has(kLines, "m_ePropagationMode = UNKNOWN!!!"));
    // No collision mode was set, so this is a new object's default.
    EXPECT_TRUE(Has(kLines, "m_eCollisionMode = NOTEST"));
    EXPECT_TRUE(Has(kLines, "m_pkModelABV->Type = SPHERE_BV"));
    EXPECT_TRUE(Has(kLines, "m_kWorldVelocity = (0,0,0)"));
}

TEST(NiCollisionDataTest, InlineSettingsOfOldFilesBecomeCollisionData)
{
    // A node of a 4.2.1.0 file: combined code 2 in flag bits 1-3, a legacy velocity, a stored sphere.
    const std::uint32_t uiVersion = 0x04020100;
    SceneBytes kBody = SceneBody(uiVersion);
    WriteNamedPart(kBody, uiVersion, "Old");
    // 2 shifted left by 1 is 4: the code sits in bits 1-3 and bit 0 stays clear.
    kBody.U16(2 << 1);
    for (int i = 0; i < 3; i++)
        kBody.F32(0.0f);
    // Indices 0, 4 and 8 are the diagonal of the 3x3 matrix, so the rotation is the identity.
    for (int i = 0; i < 9; i++)
        kBody.F32(i % 4 == 0 ? 1.0f : 0.0f);
    kBody.F32(1.0f);
    for (float f : {1.0f, 0.0f, 0.0f})
        kBody.F32(f);
    kBody.U32(0);
    // From here the layout matches a collision block: flag, kind id 0 for a sphere, centre and
    // radius.
    kBody.U8(1);
    kBody.U32(0);
    for (float f : {1.0f, 2.0f, 3.0f, 4.0f})
        kBody.F32(f);
    WriteNodeLists(kBody, {});
    NiObjectStream kStream;
    NiRefPtr<NiObject> spObject =
        LoadSceneBytes(kStream, BuildSceneFile(uiVersion, {{"NiNode", kBody.m_kBytes}}, {}, {0}));
    auto* pkNode = NiCastTo<NiNode>(spObject.Get());
    ASSERT_NE(pkNode, nullptr) << kStream.GetMessage();
    // The file holds a single NiNode block, so the loader has to create this object itself and
    // attach it to the node.
    auto* pkData = NiCastTo<NiCollisionData>(pkNode->GetCollisionObject());
    ASSERT_NE(pkData, nullptr);
    EXPECT_EQ(pkData->GetSceneObject(), pkNode);
    EXPECT_EQ(pkData->GetPropagationMode(), NiCollisionData::PROPAGATE_ON_SUCCESS);
    EXPECT_EQ(pkData->GetCollisionMode(), NiCollisionData::USE_ABV);
    ASSERT_NE(pkData->GetModelVolume(), nullptr);
    EXPECT_TRUE(pkData->GetModelVolume()->IsEqual(NiSphereVolume(NiVector3(1, 2, 3), 4.0f)));
}
