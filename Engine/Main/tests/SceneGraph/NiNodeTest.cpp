/*
 * Checks the scene graph node: its child slots, parent pointers, merged bounds, selective updates,
 * effect and property states, cloning and file loading. Children are owned by their node and sit
 * in numbered slots that may be empty, while effects are linked both ways without being owned.
 * Several tests therefore watch reference counts and parent pointers to catch a child lost or left
 * pointing at a dead node. State flows down from a node to the leaves, where SceneTestLeaf records
 * what it was given, and bounds flow back up. Loading tests write object bodies byte by byte,
 * naming other objects by their position in the list.
 */
#include "NiNode.h"

#include "NiAlphaProperty.h"
#include "NiMaterialProperty.h"
#include "NiPointLight.h"
#include "NiRecordingRenderer.h"
#include "SceneGraphTestObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Makes the test leaf known to the stream for the length of one test. Without the registration a
// file that names "SceneTestLeaf" could not be turned back into objects. The static helpers
// assemble such files: NodeObject and LeafObject give the bodies, LoadNodes wraps them into a file
// and loads it.
class NiNodeTest : public ::testing::Test
{
protected:
    void SetUp() override { NiObjectStream::RegisterClassFactory("SceneTestLeaf", &SceneTestLeaf::Create); }
    void TearDown() override { NiObjectStream::UnregisterClassFactory("SceneTestLeaf"); }

    // Returns null when the load fails; the reason stays in kStream, which is why the caller
    // supplies the stream. kTops lists the top level objects by position, and by default that is
    // object 0.
    static NiRefPtr<NiObject> LoadNodes(NiObjectStream& kStream, const std::vector<SceneFileObject>& kObjects,
                                        const std::vector<std::uint32_t>& kTops = {0})
    {
        return LoadSceneBytes(kStream, BuildSceneFile(0x14010003, kObjects, {}, kTops));
    }

    // Children and effects are positions in the object list later given to LoadNodes, so a body
    // can name an object that comes after it, or itself. The version here has to agree with the
    // one LoadNodes writes for the file.
    static SceneFileObject NodeObject(const std::vector<std::uint32_t>& kChildren,
                                      const std::vector<std::uint32_t>& kEffects = {})
    {
        SceneBytes kBody = SceneBody(0x14010003);
        WriteSceneObjectPart(kBody, 0x14010003, "", 0x0010);
        WriteNodeLists(kBody, kChildren, kEffects);
        return {"NiNode", kBody.m_kBytes};
    }

    static SceneFileObject LeafObject()
    {
        SceneBytes kBody = SceneBody(0x14010003);
        WriteSceneObjectPart(kBody, 0x14010003, "", 0x0010);
        return {"SceneTestLeaf", kBody.m_kBytes};
    }
};

TEST_F(NiNodeTest, RemovingLeavesHolesThatFirstFreeFills)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<SceneTestLeaf> spA = new SceneTestLeaf;
    NiRefPtr<SceneTestLeaf> spB = new SceneTestLeaf;
    NiRefPtr<SceneTestLeaf> spC = new SceneTestLeaf;
    spNode->AddChildNode(spA);
    spNode->AddChildNode(spB);
    spNode->AddChildNode(spC);
    spNode->AddChildNode(nullptr);
    // Three slots, not four: adding null takes up no slot.
    ASSERT_EQ(spNode->GetArrayCount(), 3u);
    EXPECT_EQ(spB->GetParent(), spNode.Get());

    // The returned smart pointer hands the removed child over, so a child with no other holder
    // would survive the removal for as long as the caller keeps it.
    NiRefPtr<NiAVObject> spRemoved = spNode->RemoveChildNode(spB);
    EXPECT_EQ(spRemoved.Get(), spB.Get());
    EXPECT_EQ(spB->GetParent(), nullptr);
    // Slot 1 turns into a hole. The array count still covers it, giving 3, while the child count
    // of 2 skips it. Positions of the later children must not shift.
    EXPECT_EQ(spNode->GetArrayCount(), 3u);
    EXPECT_EQ(spNode->GetChildCount(), 2u);
    EXPECT_EQ(spNode->GetAt(1), nullptr);
    // spB has no parent now, so a second removal finds nothing and returns null.
    EXPECT_EQ(spNode->RemoveChildNode(spB), nullptr);

    EXPECT_EQ(spNode->RemoveChildNodeAt(2).Get(), spC.Get());
    // Removing the last slot does shorten the array. It goes from 3 to 2 and stops there, although
    // slot 1 is itself a hole.
    EXPECT_EQ(spNode->GetArrayCount(), 2u);
    // An index past the end returns null both for removing and for reading.
    EXPECT_EQ(spNode->RemoveChildNodeAt(7), nullptr);
    EXPECT_EQ(spNode->GetAt(7), nullptr);

    // With true as second argument the child goes to the first free slot, here the hole at 1. For
    // spB the array has no hole left, so it is appended at 2.
    spNode->AddChildNode(spC, true);
    EXPECT_EQ(spNode->GetAt(1), spC.Get());
    EXPECT_EQ(spNode->GetArrayCount(), 2u);
    spNode->AddChildNode(spB, true);
    EXPECT_EQ(spNode->GetAt(2), spB.Get());
}

TEST_F(NiNodeTest, AttachingMovesAChildBetweenParents)
{
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    // Only the first parent holds the child: moving it must not destroy it on the way.
    SceneTestLeaf* pkChild = new SceneTestLeaf;
    // Held by plain pointers on purpose: the reference counts below then show the parent's
    // reference alone.
    SceneTestLeaf* pkOther = new SceneTestLeaf;
    spFirst->AddChildNode(pkChild);
    spFirst->AddChildNode(pkOther);

    spSecond->AddChildNode(pkChild);
    EXPECT_EQ(pkChild->GetParent(), spSecond.Get());
    // The old parent keeps a hole at slot 0, so pkOther stays at slot 1.
    EXPECT_EQ(spFirst->GetAt(0), nullptr);
    EXPECT_EQ(spSecond->GetAt(0), pkChild);
    // Exactly one reference, the new parent's. A count of 2 would mean that the old parent still
    // holds the child, and the child would leak.
    EXPECT_EQ(pkChild->GetRefCount(), 1u);

    // Attaching again to the same node moves it to the end.
    spSecond->AddChildNode(pkOther);
    // The slots go from child, other to hole, other, child. The hole at 0 is not reused, because
    // the call does not ask for the first free slot.
    spSecond->AddChildNode(pkChild);
    EXPECT_EQ(spSecond->GetAt(0), nullptr);
    EXPECT_EQ(spSecond->GetAt(1), pkOther);
    EXPECT_EQ(spSecond->GetAt(2), pkChild);
    EXPECT_EQ(pkChild->GetRefCount(), 1u);
}

TEST_F(NiNodeTest, SetAtReplacesAndGrows)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<SceneTestLeaf> spA = new SceneTestLeaf;
    NiRefPtr<SceneTestLeaf> spB = new SceneTestLeaf;
    // Setting slot 3 of an empty node grows the array to 4 and leaves slots 0 to 2 empty. The
    // result is null because nothing was in slot 3 before.
    EXPECT_EQ(spNode->SetAt(3, spA), nullptr);
    EXPECT_EQ(spNode->GetArrayCount(), 4u);
    EXPECT_EQ(spA->GetParent(), spNode.Get());

    // The replaced child comes back to the caller with its parent pointer cleared.
    NiRefPtr<NiAVObject> spPrevious = spNode->SetAt(3, spB);
    EXPECT_EQ(spPrevious.Get(), spA.Get());
    EXPECT_EQ(spA->GetParent(), nullptr);
    EXPECT_EQ(spNode->GetAt(3), spB.Get());

    // Moving a child inside the node leaves a hole where it was.
    spNode->SetAt(0, spB);
    EXPECT_EQ(spNode->GetAt(0), spB.Get());
    EXPECT_EQ(spNode->GetAt(3), nullptr);

    // Valid slots run from 0 to MAX_CHILD_SLOTS - 1, so this index is the first one refused. Null
    // alone would not show that, since an empty slot returns null as well; the missing parent
    // does.
    EXPECT_EQ(spNode->SetAt(NiNode::MAX_CHILD_SLOTS, spA), nullptr);
    EXPECT_EQ(spA->GetParent(), nullptr);
}

TEST_F(NiNodeTest, DestroyingANodeReleasesItsChildren)
{
    NiRefPtr<SceneTestLeaf> spKept = new SceneTestLeaf;
    {
        NiRefPtr<NiNode> spNode = new NiNode(4);
        spNode->AddChildNode(spKept);
        spNode->AddChildNode(new SceneTestLeaf);
    }
    // The node is gone, so a parent pointer left in the surviving child would point at freed
    // memory. The count of 1 is spKept itself, so the node gave its reference back.
    EXPECT_EQ(spKept->GetParent(), nullptr);
    EXPECT_EQ(spKept->GetRefCount(), 1u);
}

TEST_F(NiNodeTest, BoundsMergeAndCullingSkipsEmptyNodes)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkEmpty = new NiNode;
    // The leaf's argument is its bound radius. Zero means that there is nothing to see, so pkEmpty
    // has a child and still counts as empty.
    pkEmpty->AddChildNode(new SceneTestLeaf(0.0f));
    NiNode* pkFull = new NiNode;
    SceneTestLeaf* pkLeft = new SceneTestLeaf(1.0f);
    SceneTestLeaf* pkRight = new SceneTestLeaf(1.0f);
    pkLeft->SetTranslate(NiVector3(-2.0f, 0.0f, 0.0f));
    pkRight->SetTranslate(NiVector3(2.0f, 0.0f, 0.0f));
    pkFull->AddChildNode(pkLeft);
    // Adding null between the two leaves must not disturb the merge.
    pkFull->AddChildNode(nullptr);
    pkFull->AddChildNode(pkRight);
    spRoot->AddChildNode(pkEmpty);
    spRoot->AddChildNode(pkFull);
    spRoot->Update(0.0f);

    EXPECT_EQ(pkEmpty->GetWorldBound().m_fRadius, 0.0f);
    // Two spheres of radius 1 at x = -2 and x = 2 span -3 to 3, which gives radius 3 around 0.
    EXPECT_FLOAT_EQ(pkFull->GetWorldBound().m_fRadius, 3.0f);
    // Compared with an absolute tolerance, as a relative one leaves almost no room for rounding
    // next to zero.
    EXPECT_NEAR(pkFull->GetWorldBound().m_kCenter.x, 0.0f, 1e-6f);
    // The empty node must be left out of the merge. Its zero radius sphere would otherwise count
    // as a point of its own.
    EXPECT_EQ(spRoot->GetWorldBound(), pkFull->GetWorldBound());
    EXPECT_TRUE(HasViewerLine(spRoot, "m_bVisual = true"));
    EXPECT_TRUE(HasViewerLine(pkEmpty, "m_bVisual = false"));

    SceneTestCuller kCuller;
    spRoot->Cull(kCuller);
    // Root, both nodes, the two leaves of the full node; nothing below the empty one.
    ASSERT_EQ(kCuller.m_kVisited.size(), 5u);
    // An empty node is still visited itself, in child order, but culling goes no deeper there.
    EXPECT_EQ(kCuller.m_kVisited[1], pkEmpty);
    EXPECT_EQ(kCuller.m_kVisited[2], pkFull);

    // Moving one leaf and updating only it pulls the ancestors' bounds along.
    pkRight->SetTranslate(NiVector3(6.0f, 0.0f, 0.0f));
    pkRight->Update(0.0f);
    // The spheres now span x = -3 to x = 7, so the radius is 10 / 2 = 5.
    EXPECT_FLOAT_EQ(spRoot->GetWorldBound().m_fRadius, 5.0f);
}

TEST_F(NiNodeTest, SelectionFlagsOfANodeWithAnAnimatedChild)
{
    // Runs the same scene with a still node and with an animated one, to separate what comes from
    // the child from what comes from the node.
    for (bool bNodeAnimated : {false, true})
    {
        SCOPED_TRACE(bNodeAnimated);
        NiRefPtr<NiNode> spNode = new NiNode;
        NiRefPtr<SceneTestLeaf> spChild = new SceneTestLeaf;
        NiRefPtr<SceneTestLeaf> spStill = new SceneTestLeaf;
        spNode->AddChildNode(spChild);
        spNode->AddChildNode(spStill);
        spChild->PrependController(new SceneTestController(true));
        if (bNodeAnimated)
            spNode->PrependController(new SceneTestController(true));

        // Both variables start with the opposite of the expected result, so the checks below prove
        // that the call wrote them.
        bool bSelective = false;
        bool bRigid = true;
        spNode->SetUpdateSelectionFlags(bSelective, false, bRigid);
        EXPECT_TRUE(bSelective);
        // The children's rigidity is passed up: nothing below the node is rigid.
        EXPECT_FALSE(bRigid);
        EXPECT_FALSE(spNode->GetSelectiveUpdateRigid());
        EXPECT_TRUE(spNode->GetSelectiveUpdate());
        // An animated child makes the node selective, as it has to be passed through, but the
        // node's own transform needs updating just when the node itself is animated.
        EXPECT_EQ(spNode->GetSelectiveUpdateTransforms(), bNodeAnimated);
        EXPECT_TRUE(spChild->GetSelectiveUpdate());
        EXPECT_TRUE(spChild->GetSelectiveUpdateTransforms());
        // A still child is visited only when transforms come down from an animated node.
        EXPECT_EQ(spStill->GetSelectiveUpdate(), bNodeAnimated);
    }
}

TEST_F(NiNodeTest, SelectiveUpdateVisitsOnlyTheAnimatedBranch)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkMoving = new NiNode;
    NiNode* pkStill = new NiNode;
    SceneTestLeaf* pkMovingLeaf = new SceneTestLeaf(1.0f);
    SceneTestLeaf* pkStillLeaf = new SceneTestLeaf(1.0f);
    pkStillLeaf->SetTranslate(NiVector3(0.0f, 5.0f, 0.0f));
    spRoot->AddChildNode(pkMoving);
    spRoot->AddChildNode(pkStill);
    pkMoving->AddChildNode(pkMovingLeaf);
    pkStill->AddChildNode(pkStillLeaf);
    NiRefPtr<SceneTestController> spControl = new SceneTestController(true, pkMoving);
    pkMoving->PrependController(spControl);

    // A full update has to come first to give everything valid world data. It also runs the
    // controller once, which is the first of the two updates counted below.
    spRoot->Update(0.0f);
    bool bSelective = false;
    bool bRigid = true;
    // The selective pass follows these flags, so they must be set before
    // PropagateSelectedUpdateDown is called.
    spRoot->SetUpdateSelectionFlags(bSelective, false, bRigid);
    spRoot->UpdateBound();
    // Counts are taken after the setup, so that the differences below come from the selective pass
    // alone.
    const int iStillUpdates = pkStillLeaf->m_iWorldUpdates;
    const int iMovingUpdates = pkMovingLeaf->m_iWorldUpdates;

    spRoot->PropagateSelectedUpdateDown(3.0f);
    EXPECT_EQ(pkStillLeaf->m_iWorldUpdates, iStillUpdates);
    EXPECT_EQ(pkMovingLeaf->m_iWorldUpdates, iMovingUpdates + 1);
    // The controller moves its target along x by the time value, and the leaf inherits the
    // position from pkMoving.
    EXPECT_EQ(pkMovingLeaf->GetWorldTranslate(), NiVector3(3.0f, 0.0f, 0.0f));
    EXPECT_EQ(spControl->m_iUpdates, 2);
    // The root's bound merges the moved branch with the untouched one.
    NiBoundSphere kExpected = pkStill->GetWorldBound();
    // The still sphere lies at (0, 5, 0) and the moved one at (3, 0, 0), both with radius 1. They
    // are about 5.83 apart, so the merged radius is about (5.83 + 2) / 2 = 3.92.
    kExpected.Merge(pkMoving->GetWorldBound());
    EXPECT_EQ(spRoot->GetWorldBound(), kExpected);

    // The rigid pass moves a node's cached model bound with it.
    NiRefPtr<NiNode> spRigid = new NiNode;
    spRigid->AddChildNode(new SceneTestLeaf(2.0f));
    spRigid->Update(0.0f);
    // Fills the cached model bound, here radius 2 around the origin, which the rigid pass starts
    // from.
    spRigid->UpdateBound();
    EXPECT_FLOAT_EQ(spRigid->GetModelBound().m_fRadius, 2.0f);
    spRigid->SetTranslate(NiVector3(0.0f, 0.0f, 7.0f));
    // Set by hand because the node has no controller for which SetUpdateSelectionFlags would raise
    // the flag.
    spRigid->SetSelectiveUpdateTransforms(true);
    spRigid->PropagateRigidUpdateDown(0.0f);
    // The cached centre (0, 0, 0) plus the new translation gives (0, 0, 7).
    EXPECT_EQ(spRigid->GetWorldBound().m_kCenter, NiVector3(0.0f, 0.0f, 7.0f));
}

TEST_F(NiNodeTest, TransformByIsReexpressedForTheChildren)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<SceneTestLeaf> spLeaf = new SceneTestLeaf;
    spNode->AddChildNode(spLeaf);
    // A translation and a scale are both set so that the two calls below can differ: the first
    // must ignore them, the second must take the scale into account.
    spNode->SetTranslate(NiVector3(1.0f, 0.0f, 0.0f));
    spNode->SetScale(2.0f);

    // With false the arguments reach the leaf unchanged.
    spNode->TransformBy(NiMatrix3x3::IDENTITY, NiVector3(0.0f, 4.0f, 0.0f), false);
    EXPECT_EQ(spLeaf->m_kByTranslate, NiVector3(0.0f, 4.0f, 0.0f));
    EXPECT_TRUE(spLeaf->m_bByAtNode);

    // R = identity: T' = (T) / s in the node's frame.
    spNode->TransformBy(NiMatrix3x3::IDENTITY, NiVector3(0.0f, 4.0f, 0.0f), true);
    // 4 / 2 = 2. With an identity rotation the node's own translation does not show in the result,
    // so x stays 0.
    EXPECT_EQ(spLeaf->m_kByTranslate, NiVector3(0.0f, 2.0f, 0.0f));
    EXPECT_EQ(spLeaf->m_kByRotate, NiMatrix3x3::IDENTITY);
    // The transform is handed to the children; the node's own transform must not change as well.
    EXPECT_EQ(spNode->GetTranslate(), NiVector3(1.0f, 0.0f, 0.0f));
}

TEST_F(NiNodeTest, FindObjectNamedSearchesDepthFirst)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkBranch = new NiNode;
    SceneTestLeaf* pkDeep = new SceneTestLeaf;
    SceneTestLeaf* pkShallow = new SceneTestLeaf;
    pkDeep->SetName("Flag");
    pkShallow->SetName("Flag");
    pkBranch->AddChildNode(pkDeep);
    spRoot->AddChildNode(nullptr);
    spRoot->AddChildNode(pkBranch);
    spRoot->AddChildNode(pkShallow);
    // The branch sits before pkShallow, and its whole subtree is searched first, so the deeper of
    // the two leaves named "Flag" is found.
    EXPECT_EQ(spRoot->FindObjectNamed("Flag"), pkDeep);
    EXPECT_EQ(spRoot->FindObjectNamed("Keel"), nullptr);
    // Searching for a default string finds nothing, even though the root and the branch have no
    // name set at this point.
    EXPECT_EQ(spRoot->FindObjectNamed(NiInternedString()), nullptr);
    spRoot->SetName("Flag");
    // A node tests itself before its children, so the root now hides both leaves.
    EXPECT_EQ(spRoot->FindObjectNamed("Flag"), spRoot.Get());
}

TEST_F(NiNodeTest, EffectsSkipUnaffectedSubtrees)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkExcluded = new NiNode;
    NiNode* pkIncluded = new NiNode;
    SceneTestLeaf* pkExcludedLeaf = new SceneTestLeaf;
    SceneTestLeaf* pkIncludedLeaf = new SceneTestLeaf;
    spRoot->AddChildNode(pkExcluded);
    spRoot->AddChildNode(pkIncluded);
    pkExcluded->AddChildNode(pkExcludedLeaf);
    pkIncluded->AddChildNode(pkIncludedLeaf);

    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    NiRefPtr<NiPointLight> spLocal = new NiPointLight;
    // The first light covers the whole tree except pkExcluded, which gets a light of its own. Each
    // leaf should thus end up with exactly one light, and not the same one.
    spRoot->AddEffect(spLight);
    pkExcluded->AddEffect(spLocal);
    spLight->AttachUnaffectedNode(pkExcluded);

    spRoot->RebuildEffectState();
    ASSERT_NE(pkIncludedLeaf->m_spEffects, nullptr);
    NiEffectState::ListIter kIter = pkIncludedLeaf->m_spEffects->GetLightHeadPos();
    ASSERT_NE(kIter, nullptr);
    EXPECT_EQ(pkIncludedLeaf->m_spEffects->GetNextLight(kIter), spLight.Get());
    // GetNextLight moves the iterator on, so null here proves that there was no second light.
    EXPECT_EQ(kIter, nullptr);

    kIter = pkExcludedLeaf->m_spEffects->GetLightHeadPos();
    // The exclusion applies to the whole subtree: the leaf was not named itself, its parent was.
    // The light added on the excluded node still counts.
    ASSERT_NE(kIter, nullptr);
    EXPECT_EQ(pkExcludedLeaf->m_spEffects->GetNextLight(kIter), spLocal.Get());
    EXPECT_EQ(kIter, nullptr);

    // Rebuilding from a leaf gathers the same state from its ancestors.
    pkExcludedLeaf->m_spEffects = nullptr;
    pkExcludedLeaf->RebuildEffectState();
    kIter = pkExcludedLeaf->m_spEffects->GetLightHeadPos();
    EXPECT_EQ(pkExcludedLeaf->m_spEffects->GetNextLight(kIter), spLocal.Get());
    EXPECT_EQ(kIter, nullptr);

    // Without effects anywhere the state is null.
    NiRefPtr<NiNode> spBare = new NiNode;
    NiRefPtr<SceneTestLeaf> spBareLeaf = new SceneTestLeaf;
    spBare->AddChildNode(spBareLeaf);
    spBare->RebuildEffectState();
    // Code that receives an effect state has to expect null; an unlit tree gets no empty state
    // object.
    EXPECT_EQ(spBareLeaf->m_spEffects, nullptr);
    EXPECT_EQ(spBare->MergeEffects(nullptr, true), nullptr);
}

TEST_F(NiNodeTest, NodesAndEffectsDetachWhenEitherIsDestroyed)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    {
        NiRefPtr<NiPointLight> spLight = new NiPointLight;
        spNode->AddEffect(spLight);
        // The repeated call must not add a second entry on either side.
        spNode->AddEffect(spLight);
        EXPECT_EQ(spNode->GetEffectList().GetCount(), 1u);
        EXPECT_EQ(spLight->GetAffectedNodeList().GetCount(), 1u);
    }
    // The light had no other holder and died with the scope. The node's list does not own it, so
    // the light has to take itself off, or the list would keep a dangling pointer.
    EXPECT_TRUE(spNode->GetEffectList().IsEmpty());

    // Now the other way round: a node dies before the light that affects it.
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    {
        NiRefPtr<NiNode> spShortLived = new NiNode;
        spLight->AttachAffectedNode(spShortLived);
        spLight->AttachAffectedNode(spNode);
        EXPECT_EQ(spShortLived->GetEffectList().GetCount(), 1u);
    }
    // Just the entry of the dead node may go; the link to spNode has to survive.
    ASSERT_EQ(spLight->GetAffectedNodeList().GetCount(), 1u);
    EXPECT_EQ(spLight->GetAffectedNodeList().GetHeadPos()->m_element, spNode.Get());

    // Both ways of removing on the node's side must clear the light's list as well, for a single
    // effect and for all of them.
    spNode->RemoveEffect(spLight);
    EXPECT_TRUE(spLight->GetAffectedNodeList().IsEmpty());
    spLight->AttachAffectedNode(spNode);
    spNode->RemoveAllEffects();
    EXPECT_TRUE(spLight->GetAffectedNodeList().IsEmpty());
}

TEST_F(NiNodeTest, RoundTripKeepsHolesAndEffectOrder)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    SceneTestLeaf* pkA = new SceneTestLeaf;
    SceneTestLeaf* pkB = new SceneTestLeaf;
    pkA->SetName("A");
    pkB->SetName("B");
    // Slots 0 and 2 leave a hole at 1, which has to come back from the file as a hole, or the
    // later children would move up.
    spRoot->SetAt(0, pkA);
    spRoot->SetAt(2, pkB);
    NiPointLight* pkFirst = new NiPointLight;
    NiPointLight* pkSecond = new NiPointLight;
    pkFirst->SetName("first");
    pkSecond->SetName("second");
    // The lights live in the tree as children, and light the root.
    spRoot->SetAt(3, pkFirst);
    spRoot->SetAt(4, pkSecond);
    // Added as second, then first, and read back below with "first" at the head: the list puts new
    // effects in front, and loading must not reverse that.
    spRoot->AddEffect(pkSecond);
    spRoot->AddEffect(pkFirst);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spRoot);
    auto* pkLoaded = NiCastTo<NiNode>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    ASSERT_EQ(pkLoaded->GetArrayCount(), 5u);
    EXPECT_STREQ(pkLoaded->GetAt(0)->GetName(), "A");
    EXPECT_EQ(pkLoaded->GetAt(1), nullptr);
    EXPECT_STREQ(pkLoaded->GetAt(2)->GetName(), "B");
    EXPECT_EQ(pkLoaded->GetAt(0)->GetParent(), pkLoaded);
    ASSERT_EQ(pkLoaded->GetEffectList().GetCount(), 2u);
    // GetNext moves the position on as it returns the element.
    auto kPos = pkLoaded->GetEffectList().GetHeadPos();
    NiDynamicEffect* pkLoadedFirst = pkLoaded->GetEffectList().GetNext(kPos);
    EXPECT_STREQ(pkLoadedFirst->GetName(), "first");
    // The effect link and the child link must lead to one and the same loaded object, not to two
    // copies.
    EXPECT_EQ(pkLoadedFirst, pkLoaded->GetAt(3));
    // The reverse link has to be in place after loading, so that either side can still detach.
    EXPECT_EQ(pkLoadedFirst->GetAffectedNodeList().GetHeadPos()->m_element, pkLoaded);
    EXPECT_TRUE(spRoot->EqualsObject(pkLoaded));
}

TEST_F(NiNodeTest, AFullNodeRefusesOneMoreChildAndLoadsBack)
{
    NiRefPtr<NiNode> spRoot = new NiNode(NiNode::MAX_CHILD_SLOTS);
    for (unsigned int i = 0; i < NiNode::MAX_CHILD_SLOTS; i++)
        spRoot->AddChildNode(new NiNode);
    NiRefPtr<NiNode> spExtra = new NiNode;
    spRoot->AddChildNode(spExtra);
    // A refused child must not be left with a parent pointer to a node that does not hold it.
    EXPECT_EQ(spExtra->GetParent(), nullptr);
    EXPECT_EQ(spRoot->GetArrayCount(), NiNode::MAX_CHILD_SLOTS);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spRoot);
    auto* pkLoaded = NiCastTo<NiNode>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    // The limit itself is still a valid count in a file, so a full node must load. The malformed
    // files below test a count beyond it.
    EXPECT_EQ(pkLoaded->GetChildCount(), NiNode::MAX_CHILD_SLOTS);
}

TEST_F(NiNodeTest, MalformedChildListsFailTheLoad)
{
    {
        // Node 0 names itself through node 1: a cycle.
        NiObjectStream kStream;
        EXPECT_EQ(LoadNodes(kStream, {NodeObject({1}), NodeObject({0})}), nullptr);
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    }
    {
        NiObjectStream kStream;
        // The shortest possible cycle, a node that lists itself as its child.
        EXPECT_EQ(LoadNodes(kStream, {NodeObject({0})}), nullptr);
    }
    {
        // A child count beyond what the file holds, and beyond the slot limit.
        for (std::uint32_t uiCount : {1000u, 0x10000u})
        {
            SceneBytes kBody = SceneBody(0x14010003);
            WriteSceneObjectPart(kBody, 0x14010003, "", 0x0010);
            // The count claims many children, but a single link follows. The load has to fail as
            // malformed and not run past the data or reserve slots for a false count.
            kBody.U32(uiCount);
            kBody.U32(NiObjectStream::NULL_LINK_ID);
            kBody.U32(0);
            NiObjectStream kStream;
            EXPECT_EQ(LoadNodes(kStream, {{"NiNode", kBody.m_kBytes}}), nullptr) << uiCount;
            EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
        }
    }
    {
        // A child link to something that is no scene object.
        NiObjectStream kStream;
        SceneBytes kProperty = SceneBody(0x14010003);
        WriteNamedPart(kProperty, 0x14010003, "");
        kProperty.U16(0);
        // Object 1 exists and is well formed, so the link can be followed; the load must fail on
        // the type of what it finds.
        EXPECT_EQ(LoadNodes(kStream, {NodeObject({1}), {"NiAlphaProperty", kProperty.m_kBytes}}), nullptr);
    }
    {
        // Well formed: a shared child ends in the last node that names it; an effect named twice is kept once.
        NiObjectStream kStream;
        SceneBytes kLight = SceneBody(0x14010003);
        WriteSceneObjectPart(kLight, 0x14010003, "", 0x0010);
        kLight.U8(1);
        kLight.U32(0);
        kLight.F32(1.0f);
        // The twelve floats match the nine and three that the spot light test writes ahead of its
        // own values.
        for (int i = 0; i < 12; i++)
            kLight.F32(1.0f);
        // The leaf, object 2, is named by object 0 and by object 1. Object 1 comes later and wins.
        // The light, object 3, is a top object as well, so the stream holds a reference to it.
        NiRefPtr<NiObject> spLoaded = LoadNodes(
            kStream, {NodeObject({1, 2}, {3, 3}), NodeObject({2}), LeafObject(), {"NiPointLight", kLight.m_kBytes}},
            {0, 3});
        auto* pkRoot = NiCastTo<NiNode>(spLoaded.Get());
        ASSERT_NE(pkRoot, nullptr) << kStream.GetMessage();
        EXPECT_EQ(pkRoot->GetEffectList().GetCount(), 1u);
        // Nodes do not hold their effects: once the last holder lets go the light detaches itself.
        kStream.RemoveAllObjects();
        // Clearing the stream dropped the last reference to the light. The root lives on because
        // spLoaded holds it.
        EXPECT_EQ(pkRoot->GetEffectList().GetCount(), 0u);
        auto* pkInner = NiCastTo<NiNode>(pkRoot->GetAt(0));
        ASSERT_NE(pkInner, nullptr);
        // The slot from which the leaf was taken stays as a hole in the root, and the leaf's
        // parent is the inner node.
        EXPECT_EQ(pkRoot->GetAt(1), nullptr);
        EXPECT_EQ(pkInner->GetAt(0)->GetParent(), pkInner);
    }
}

TEST_F(NiNodeTest, CloneCopiesChildrenAndReattachesEffects)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiPointLight* pkInside = new NiPointLight;
    NiRefPtr<NiPointLight> spOutside = new NiPointLight;
    spRoot->SetAt(1, new SceneTestLeaf(1.0f));
    spRoot->SetAt(2, pkInside);
    spRoot->AddEffect(spOutside);
    // Added last and therefore at the head of the list, so the inside light is expected before the
    // outside one in the clone too.
    spRoot->AddEffect(pkInside);

    NiRefPtr<NiObject> spCloneObject = spRoot->Clone();
    auto* pkClone = NiCastTo<NiNode>(spCloneObject.Get());
    ASSERT_NE(pkClone, nullptr);
    EXPECT_EQ(pkClone->GetArrayCount(), 3u);
    EXPECT_EQ(pkClone->GetAt(0), nullptr);
    ASSERT_NE(pkClone->GetAt(1), nullptr);
    // A deep copy: the clone must not share the child, since a child has one parent.
    EXPECT_NE(pkClone->GetAt(1), spRoot->GetAt(1));
    EXPECT_EQ(pkClone->GetAt(1)->GetParent(), pkClone);

    // The light cloned with the subtree is attached as its copy, the outside light as itself, in order.
    ASSERT_EQ(pkClone->GetEffectList().GetCount(), 2u);
    auto kPos = pkClone->GetEffectList().GetHeadPos();
    EXPECT_EQ(pkClone->GetEffectList().GetNext(kPos), pkClone->GetAt(2));
    EXPECT_EQ(pkClone->GetEffectList().GetNext(kPos), spOutside.Get());
    // The outside light is not copied, so it now affects both the source root and the clone.
    EXPECT_EQ(spOutside->GetAffectedNodeList().GetCount(), 2u);
    EXPECT_TRUE(spRoot->EqualsObject(pkClone));

    // pkClone is a plain pointer and ends here with its object. The dying clone has to leave the
    // outside light's list, which brings the count from 2 back to 1.
    spCloneObject = nullptr;
    EXPECT_EQ(spOutside->GetAffectedNodeList().GetCount(), 1u);
}

TEST_F(NiNodeTest, PropertiesPushedDownAreCopiedPerNode)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkNode = new NiNode;
    SceneTestLeaf* pkUnder = new SceneTestLeaf;
    SceneTestLeaf* pkBeside = new SceneTestLeaf;
    spRoot->AddChildNode(pkNode);
    spRoot->AddChildNode(pkBeside);
    pkNode->AddChildNode(pkUnder);
    NiRefPtr<NiAlphaProperty> spAlpha = new NiAlphaProperty;
    pkNode->AddRenderProperty(spAlpha);

    // Each branch needs its own copy of the property state. If the state were shared, the alpha
    // property of pkNode would also reach pkBeside, which must keep the default.
    spRoot->RebuildPropertyState();
    EXPECT_EQ(pkUnder->m_spProperties->GetProperty(NiProperty::ALPHA), spAlpha.Get());
    EXPECT_EQ(pkBeside->m_spProperties->GetProperty(NiProperty::ALPHA), NiAlphaProperty::GetDefault());
}

TEST_F(NiNodeTest, PurgeRendererDataReachesMaterialsAndEffects)
{
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiRefPtr<NiNode> spRoot = new NiNode;
    SceneTestLeaf* pkLeaf = new SceneTestLeaf;
    spRoot->AddChildNode(pkLeaf);
    spRoot->AddRenderProperty(new NiMaterialProperty);
    pkLeaf->AddRenderProperty(new NiMaterialProperty);
    pkLeaf->AddRenderProperty(new NiAlphaProperty);
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    spRoot->AddEffect(spLight);

    spRoot->PurgeRendererData(spRenderer);
    // One material on the root and one on the leaf. The alpha property must not add a call.
    EXPECT_EQ(spRenderer->CountCalls("PurgeMaterial"), 2u);
    EXPECT_EQ(spRenderer->CountCalls("PurgeEffect"), 1u);
    // A null renderer has to be tolerated.
    spRoot->PurgeRendererData(nullptr);

    // A dying light tells the current renderer through the effect purge hook.
    spRenderer->ClearLog();
    // Drops the last reference, as the root's effect list holds none. The log was cleared before,
    // so the one call counted below belongs to this destruction.
    spLight = nullptr;
    EXPECT_EQ(spRenderer->CountCalls("PurgeEffect"), 1u);
    EXPECT_TRUE(spRoot->GetEffectList().IsEmpty());
}

TEST_F(NiNodeTest, ViewerStringsListEffects)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiPointLight> spLight = new NiPointLight;
    spNode->AddEffect(spLight);
    bool bFound = false;
    for (const std::string& kLine : ViewerLines(spNode))
        bFound = bFound || kLine.rfind("effect[0] = ", 0) == 0;
    EXPECT_TRUE(bFound);
    EXPECT_TRUE(HasViewerLine(spNode, "--- NiNode ---"));
}
} // namespace
