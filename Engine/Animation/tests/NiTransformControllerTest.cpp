// Transform controllers: the single-target controller, the multi-target controller of a skeleton and the older
// keyframe manager.
#include "NiTransformController.h"
#include "AnimationFixtures.h"
#include "NiBlendAccumTransformInterpolator.h"
#include "NiBlendValueInterpolators.h"
#include "NiFloatInterpolator.h"
#include "NiKeyframeManager.h"
#include "NiMultiTargetTransformController.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiTransformInterpolator.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// A rotation by an angle about z is stored as the cosine of half the angle, then the sine of half
// the angle on the z part; hence 90 degrees is halved to 45 first.
NiQuat QuarterTurnZ()
{
    const float fHalf = 0.5f * 1.5707964f;
    return NiQuat(std::cos(fHalf), 0.0f, 0.0f, std::sin(fHalf));
}

// root -> bone0 -> bone1 -> bone2, each bone 1 to the right of its parent, with the selective-update flag.
NiRefPtr<NiNode> Skeleton()
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->SetName("root");
    // Walks down the chain as it grows. The raw pointers stay valid because each new node is given
    // to its parent, and the returned root keeps the whole chain alive.
    NiNode* pkParent = spRoot;
    for (const char* pcName : {"bone0", "bone1", "bone2"})
    {
        NiNode* pkBone = new NiNode;
        pkBone->SetName(pcName);
        pkBone->SetTranslate(NiVector3(1.0f, 0.0f, 0.0f));
        pkBone->SetSelectiveUpdate(true);
        pkParent->AddChildNode(pkBone);
        pkParent = pkBone;
    }
    return spRoot;
}

// Steps into the first child iIndex + 1 times, so 0 is the root's child and 2 is three levels
// down. There is no check on the way: the tree must be a chain of nodes at least that deep, as
// Skeleton builds it.
NiNode* Bone(NiNode* pkRoot, int iIndex)
{
    NiNode* pkBone = pkRoot;
    for (int i = 0; i <= iIndex; i++)
        pkBone = static_cast<NiNode*>(pkBone->GetAt(0));
    return pkBone;
}
} // namespace

TEST(NiTransformControllerTest, WritesTheValidPartsOfItsTransform)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    spNode->SetScale(1.5f);
    // Only the rotation is filled in. Translation and scale keep their default, not valid state,
    // and the controller must leave those two parts of the node alone.
    NiQuatTransform kRotationOnly;
    kRotationOnly.m_kRotate = QuarterTurnZ();
    NiRefPtr<NiTransformController> spControl = new NiTransformController;
    spControl->SetInterpolator(new NiTransformInterpolator(kRotationOnly));
    spControl->RecomputeKeyTimeRange();
    spControl->SetTarget(spNode);
    EXPECT_TRUE(spControl->HasRequiredTarget());
    spControl->Update(0.0f);
    EXPECT_EQ(spNode->GetTranslate(), NiVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(spNode->GetScale(), 1.5f);
    const NiVector3 kTurned = spNode->GetRotate() * NiVector3(1.0f, 0.0f, 0.0f);
    EXPECT_NEAR(kTurned.x, 0.0f, 1e-6f);
    // The x axis must land on the y axis; the absolute value leaves open which way the matrix
    // convention turns it.
    EXPECT_NEAR(std::fabs(kTurned.y), 1.0f, 1e-6f);

    // A negative scale is written as its absolute value.
    spControl->SetInterpolator(
        new NiTransformInterpolator(NiQuatTransform(NiVector3(4.0f, 5.0f, 6.0f), NiQuat(1, 0, 0, 0), -2.0f)));
    // The second update uses the same time 0 as the first, so it is forced to make the controller
    // evaluate the new interpolator.
    spControl->ForceNextUpdate();
    spControl->Update(0.0f);
    EXPECT_EQ(spNode->GetScale(), 2.0f);
    EXPECT_EQ(spNode->GetTranslate(), NiVector3(4.0f, 5.0f, 6.0f));

    // Pose interpolators hold the local transform; a refresh empties the keys and keeps the data object.
    NiRefPtr<NiInterpolator> spPose = spControl->MakePoseInterpolator(0);
    auto* pkPose = NiCastTo<NiTransformInterpolator>(spPose.Get());
    ASSERT_NE(pkPose, nullptr);
    // The pose is read back from the node, so it holds the scale as written, 2, and not the
    // interpolator's -2.
    EXPECT_EQ(pkPose->GetPoseValue().m_fScale, 2.0f);
    NiRefPtr<NiTransformData> spData = new NiTransformData;
    spData->ReplacePosKeys(AnimationTestKeys(PAYLOAD_POINT3, LINKEY, 3), 3, LINKEY);
    NiRefPtr<NiTransformInterpolator> spKeyed = new NiTransformInterpolator(spData);
    // Moved away from the last written position, so the pose checked below can only come from the
    // node's transform at the time of the refresh.
    spNode->SetTranslate(NiVector3(7.0f, 8.0f, 9.0f));
    spControl->RefreshPoseInterpolator(spKeyed, 0);
    EXPECT_EQ(spKeyed->GetTransformData(), spData.Get());
    // Channel 0 is the position channel, which held the three keys set above. The data object is
    // the same one as before, so anything else sharing it sees the keys gone too.
    EXPECT_EQ(spKeyed->CountChannelKeys(0), 0u);
    EXPECT_EQ(spKeyed->GetPoseValue().m_kTranslate, NiVector3(7.0f, 8.0f, 9.0f));

    EXPECT_NE(
        NiCastTo<NiBlendAccumTransformInterpolator>(spControl->MakeBlendInterpolator(0, true, true, 0.0f, 2).Get()),
        nullptr);
    // Same call with the third argument false: it must give the plain transform blender, and the
    // next check rules out the accumulating kind.
    NiRefPtr<NiBlendInterpolator> spBlend = spControl->MakeBlendInterpolator(0, true, false, 0.0f, 2);
    EXPECT_NE(NiCastTo<NiBlendTransformInterpolator>(spBlend.Get()), nullptr);
    EXPECT_EQ(NiCastTo<NiBlendAccumTransformInterpolator>(spBlend.Get()), nullptr);
    EXPECT_TRUE(spControl->InterpolatorFits(spKeyed, 0));
    NiRefPtr<NiFloatInterpolator> spFloat = new NiFloatInterpolator(1.0f);
    EXPECT_FALSE(spControl->InterpolatorFits(spFloat, 0));
}

TEST(NiTransformControllerTest, MultiTargetControllerMovesItsBones)
{
    NiRefPtr<NiNode> spRoot = Skeleton();
    NiRefPtr<NiMultiTargetTransformController> spControl = new NiMultiTargetTransformController;
    // Makes the three slots that the loop below fills; a target is given a slot only while one is
    // free.
    spControl->Allocate(3);
    spControl->SetTarget(spRoot);
    EXPECT_TRUE(spControl->HasRequiredTarget());
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(spControl->AddInterpolatorTarget(Bone(spRoot, i)), i);
    // Skeleton sets only the selective-update flag, so this one was set by adding the bone to the
    // controller.
    EXPECT_TRUE(Bone(spRoot, 0)->GetSelectiveUpdateForceTransforms());
    // Full, the root itself and an object of another tree get no slot.
    NiRefPtr<NiNode> spStranger = new NiNode;
    EXPECT_EQ(spControl->AddInterpolatorTarget(spStranger), NiInterpController::INVALID_INDEX);
    EXPECT_EQ(spControl->AddInterpolatorTarget(spRoot), NiInterpController::INVALID_INDEX);

    EXPECT_EQ(spControl->IndexOfInterpolatorId("bone1"), 1);
    // Names are matched with regard to case, and a null name finds nothing instead of failing.
    EXPECT_EQ(spControl->IndexOfInterpolatorId("Bone1"), NiInterpController::INVALID_INDEX);
    EXPECT_EQ(spControl->IndexOfInterpolatorId(nullptr), NiInterpController::INVALID_INDEX);
    EXPECT_STREQ(spControl->InterpolatorIdAt(2), "bone2");
    // Here the call hands out the blender the controller already holds for that bone, so whatever
    // is inserted into it takes part in the next update.
    EXPECT_EQ(spControl->MakeBlendInterpolator(1, true, false, 0.0f, 2).Get(), spControl->GetBlender(1));
    NiRefPtr<NiInterpolator> spPose = spControl->MakePoseInterpolator(1);
    ASSERT_NE(NiCastTo<NiTransformInterpolator>(spPose.Get()), nullptr);
    EXPECT_EQ(static_cast<NiTransformInterpolator*>(spPose.Get())->GetPoseValue().m_kTranslate,
              NiVector3(1.0f, 0.0f, 0.0f));

    // Two sources blend per bone; a blended scale of -2 is written as 2; a bone without bit 1 keeps its pose.
    for (std::uint16_t i = 0; i < 3; i++)
    {
        // Both sources go in with equal settings, so the result is their plain mean: translation
        // (2 + 4) / 2 = 3 in y, and scale (-1 - 3) / 2 = -2, which is written as 2.
        NiBlendTransformInterpolator* pkBlender = spControl->GetBlender(i);
        pkBlender->InsertEntry(
            new NiTransformInterpolator(NiQuatTransform(NiVector3(0.0f, 2.0f, 0.0f), NiQuat(1, 0, 0, 0), -1.0f)), 1.0f,
            0, 1.0f);
        pkBlender->InsertEntry(
            new NiTransformInterpolator(NiQuatTransform(NiVector3(0.0f, 4.0f, 0.0f), NiQuat(1, 0, 0, 0), -3.0f)), 1.0f,
            0, 1.0f);
    }
    // Bone 2 has the same two sources as the others; clearing its flag is the only difference, so
    // it must keep the translation (1, 0, 0) and scale 1 it started with.
    Bone(spRoot, 2)->SetSelectiveUpdate(false);
    spControl->Update(0.0f);
    EXPECT_EQ(Bone(spRoot, 0)->GetTranslate(), NiVector3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(Bone(spRoot, 0)->GetScale(), 2.0f);
    EXPECT_EQ(Bone(spRoot, 1)->GetScale(), 2.0f);
    EXPECT_EQ(Bone(spRoot, 2)->GetTranslate(), NiVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Bone(spRoot, 2)->GetScale(), 1.0f);

    // Saved and loaded with its root, the controller keeps its targets (empty blenders); a clone of the root
    // points at the cloned bones.
    NiObjectStream kIn;
    // Only the root is passed to the save. The controller goes along because it is attached to the
    // root, and is found again through the loaded root's controller list.
    NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kIn, SaveSceneObjects({spRoot}));
    auto* pkLoadedRoot = NiCastTo<NiNode>(spLoaded.Get());
    ASSERT_NE(pkLoadedRoot, nullptr) << kIn.GetMessage();
    auto* pkLoaded = NiCastTo<NiMultiTargetTransformController>(pkLoadedRoot->GetControllers());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->CountInterpolators(), 3);
    // The stored target must resolve to the bone of the loaded tree, not to the one in the
    // original skeleton.
    EXPECT_EQ(pkLoaded->GetInterpolatorTarget(1), Bone(pkLoadedRoot, 1));
    const NiBlendInterpolator::NiBlendEntry* pkEntry = pkLoaded->GetBlender(1)->GetEntry(0);
    // An empty blender may have no entry at all or an entry without a source; both are accepted.
    EXPECT_TRUE(!pkEntry || !pkEntry->m_spSource);
    // The original still has two sources in every blender and the loaded one has none, so equality
    // does not take blender sources into account.
    EXPECT_TRUE(pkLoaded->EqualsObject(spControl));

    NiRefPtr<NiObject> spClone = spRoot->Clone();
    auto* pkCloneRoot = static_cast<NiNode*>(spClone.Get());
    auto* pkCloneControl = NiCastTo<NiMultiTargetTransformController>(pkCloneRoot->GetControllers());
    ASSERT_NE(pkCloneControl, nullptr);
    EXPECT_EQ(pkCloneControl->GetTarget(), pkCloneRoot);
    for (std::uint16_t i = 0; i < 3; i++)
        EXPECT_EQ(pkCloneControl->GetInterpolatorTarget(i), Bone(pkCloneRoot, i)) << i;
    // The clone has blenders of its own, so sources inserted for one skeleton do not move the
    // other.
    EXPECT_NE(pkCloneControl->GetBlender(0), spControl->GetBlender(0));

    // A controller that outlives its root (and so its bones) names no bone any more.
    NiRefPtr<NiMultiTargetTransformController> spKept = pkCloneControl;
    spClone = nullptr;
    EXPECT_EQ(spKept->GetTarget(), nullptr);
    EXPECT_EQ(spKept->InterpolatorIdAt(0), nullptr);
    EXPECT_EQ(spKept->IndexOfInterpolatorId("bone0"), NiInterpController::INVALID_INDEX);
    EXPECT_EQ(spKept->MakePoseInterpolator(0), nullptr);
    // No expectation follows: the call itself must return normally with neither a target nor bones
    // to write to.
    spKept->Update(1.0f);
}

TEST(NiTransformControllerTest, KeyframeManagerFilesItsSequences)
{
    // A linked sequence is filed under its name; saved, the manager reloads without sequences.
    NiObjectStream kIn;
    // With a null reference the file carries just its linked sequence, which gives the count of 1
    // that the cases below build on.
    NiRefPtr<NiObject> spTop = LoadSceneBytes(kIn, KeyframeManagerFile(nullptr));
    auto* pkManager = NiCastTo<NiKeyframeManager>(spTop.Get());
    ASSERT_NE(pkManager, nullptr) << kIn.GetMessage();
    EXPECT_EQ(pkManager->GetSequenceCount(), 1u);
    ASSERT_NE(pkManager->GetSequence("walk"), nullptr);
    // Cloning a manager returns the same object, so everything that clones it shares one set of
    // sequences.
    EXPECT_EQ(pkManager->Clone(), pkManager);
    NiObjectStream kAgain;
    NiRefPtr<NiObject> spSaved = LoadSceneBytes(kAgain, SaveSceneObjects({pkManager}));
    ASSERT_NE(NiCastTo<NiKeyframeManager>(spSaved.Get()), nullptr) << kAgain.GetMessage();
    EXPECT_EQ(static_cast<NiKeyframeManager*>(spSaved.Get())->GetSequenceCount(), 0u);

    // A file entry names a file beside the loaded one; names that leave the folder, a memory load and a file
    // naming itself (nested loads end) add nothing.
    const std::string kFolder = ::testing::TempDir() + "kfm_manager_test/";
    // The folder has to exist before the files are written; -p also accepts one left behind by an
    // earlier run.
    std::system(("mkdir -p '" + kFolder + "'").c_str());
    // The stream is closed when the lambda returns, so the bytes are in the file before a later
    // Load opens it.
    auto kWrite = [&](const std::string& kName, const std::vector<std::uint8_t>& kData)
    {
        std::ofstream kOut(kFolder + kName, std::ios::binary);
        kOut.write(reinterpret_cast<const char*>(kData.data()), static_cast<std::streamsize>(kData.size()));
    };
    kWrite("walk.kf", LegacySequenceFile());
    struct Case
    {
        const char* pcFile;
        const char* pcReference;
        std::uint32_t uiSequences;
    };
    // Each file has one linked sequence, so 2 means the reference was followed and 1 means it was
    // refused. The path in up.kf leads back to the very walk.kf that beside.kf borrows, so it is
    // refused for leaving the folder and not for lack of a file.
    const Case akCases[] = {
        {"beside.kf", "walk.kf", 2},
        {"up.kf", "../kfm_manager_test/walk.kf", 1},
        {"absolute.kf", "/tmp/walk.kf", 1},
        {"self.kf", "self.kf", 1},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcFile);
        kWrite(kCase.pcFile, KeyframeManagerFile(kCase.pcReference));
        NiObjectStream kFile;
        // Loaded by path, not from bytes as elsewhere, because the folder of the loaded file is
        // what a reference is looked up in.
        ASSERT_TRUE(kFile.Load((kFolder + kCase.pcFile).c_str())) << kFile.GetMessage();
        auto* pkLoaded = NiCastTo<NiKeyframeManager>(kFile.GetObjectAt(0));
        ASSERT_NE(pkLoaded, nullptr);
        EXPECT_EQ(pkLoaded->GetSequenceCount(), kCase.uiSequences);
        if (kCase.uiSequences == 2)
        {
            // The borrowed clip is filed under the name given by the manager's entry, not its own
            // name "walk", so it does not collide with the linked sequence.
            ASSERT_NE(pkLoaded->GetSequence("borrowed"), nullptr);
            EXPECT_EQ(pkLoaded->GetSequence("borrowed")->GetCount(), 1u);
        }
    }
    // The same reference that worked in beside.kf adds nothing here: bytes in memory have no
    // folder to look beside, so only the linked sequence remains.
    NiObjectStream kMemory;
    NiRefPtr<NiObject> spMemory = LoadSceneBytes(kMemory, KeyframeManagerFile("walk.kf"));
    ASSERT_NE(spMemory, nullptr);
    EXPECT_EQ(static_cast<NiKeyframeManager*>(spMemory.Get())->GetSequenceCount(), 1u);
}
