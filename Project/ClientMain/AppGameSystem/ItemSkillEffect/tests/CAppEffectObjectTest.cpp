// The effect objects' ends and placement, and the controller gatherer's settings.
#include <vector>

#include <gtest/gtest.h>

#include "CAppCountdownEffect.h"
#include "CAppEffectInstance.h"
#include "CAppEffectObject.h"
#include "CAppNodeEffect.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "EffectFixtures.h"
#include "NiFloatExtraData.h"
#include "NiMatrix3x3.h"
#include "NiNode.h"

namespace
{
// The controllers of the built model run for fLength seconds, and this is the length an effect
// object reports when the model stores no length of its own.
NiRefPtr<NiNode> Model(float fLength)
{
    return EffectFixtures::MakeEffectModel(fLength, NiColor(1, 1, 1));
}

TEST(EffectObjectTest, PlaysOneAnimationLengthFromItsFirstUpdateUnlessItLoops)
{
    // The time of the first update becomes the start, so nothing counts before it. With start 10
    // and length 2, time 12 gives 12 - 10 = 2, which is not past the length, while 12.5 gives 2.5
    // and ends the effect.
    CAppEffectObject kOnce(Model(2.0f));
    EXPECT_FLOAT_EQ(kOnce.GetAnimLength(), 2.0f);
    EXPECT_TRUE(kOnce.Update(10.0f, 0.1f));
    EXPECT_TRUE(kOnce.Update(12.0f, 0.1f)); // exactly one length later still plays
    EXPECT_FALSE(kOnce.Update(12.5f, 0.1f));

    CAppEffectObject kLoop(Model(2.0f));
    kLoop.SetLoop(true);
    for (float fTime : {1.0f, 3.5f, 100.0f, 1e6f})
        EXPECT_TRUE(kLoop.Update(fTime, 0.1f)) << fTime;

    // No controllers: length 0, ends at the update after the one that stored the start.
    NiRefPtr<NiNode> spStill = new NiNode;
    CAppEffectObject kStill(spStill);
    EXPECT_FLOAT_EQ(kStill.GetAnimLength(), 0.0f);
    EXPECT_TRUE(kStill.Update(1.0f, 0.1f));
    EXPECT_FALSE(kStill.Update(1.1f, 0.1f));
}

TEST(EffectObjectTest, StoredLengthDatumWinsOverTheControllers)
{
    NiRefPtr<NiNode> spModel = Model(2.0f);
    // The datum has to be on the model before the effect object is built. The controllers still
    // run for 2 seconds, so an answer of 0.75 can only come from the datum.
    spModel->AddExtraData("AnimLength", new NiFloatExtraData(0.75f));
    CAppEffectObject kEffect(spModel);
    EXPECT_FLOAT_EQ(kEffect.GetAnimLength(), 0.75f);
    // The effect hangs the model under a root node of its own, so moving that root moves the model
    // and leaves the model's own transform alone.
    EXPECT_EQ(spModel->GetParent(), kEffect.GetRoot());
}

TEST(EffectObjectTest, CountdownEndsWhenItsSecondsRunOutEvenWhenLooping)
{
    struct Case
    {
        float fSeconds;
        std::vector<float> kDeltas;
        // An index equal to the number of deltas means that no update answered false, as in the
        // last case with three deltas and the value 3.
        std::size_t uiEndsAt; // index of the update that answers false
    } akCases[] = {
        {1.0f, {0.25f, 0.75f, 0.5f}, 1}, // exactly 0
        {1.0f, {0.5f, 0.6f}, 1},         // below 0
        {0.0f, {0.1f}, 0},               // nothing left from the start
        {2.0f, {0.5f, 0.5f, 0.5f}, 3},   // still running
    };
    for (const Case& kCase : akCases)
    {
        // The model lasts only 0.1 seconds and the effect loops, so the animation length cannot
        // end it and the countdown alone decides.
        CAppCountdownEffect kEffect(Model(0.1f), kCase.fSeconds);
        kEffect.SetLoop(true);
        float fTime = 1.0f;
        std::size_t uiEnded = kCase.kDeltas.size();
        for (std::size_t i = 0; i < kCase.kDeltas.size(); i++)
        {
            // The clock and the delta advance together. In the first case 1.0 - 0.25 = 0.75 still
            // runs, then 0.75 - 0.75 = 0 ends it at index 1, and the third delta is never used.
            fTime += kCase.kDeltas[i];
            if (!kEffect.Update(fTime, kCase.kDeltas[i]))
            {
                uiEnded = i;
                break;
            }
        }
        EXPECT_EQ(uiEnded, kCase.uiEndsAt) << kCase.fSeconds;
        if (uiEnded < kCase.kDeltas.size())
        {
            // The rest is held at 0 and does not go negative: 0.5 + 0.6 overshoots one second by
            // 0.1, yet 0 is reported.
            EXPECT_FLOAT_EQ(kEffect.GetRemaining(), 0.0f);
        }
    }
}

TEST(EffectObjectTest, NodeEffectEndsWhenItsOwnerLeavesTheRegistry)
{
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    CAppObjectBase kOwner(7, 0);
    // Both effects name the owner by the key 7 and differ only in their last argument. The
    // registry is given the address of a local object, so the entry must be gone before the test
    // returns.
    pkRegistry->Register(7, &kOwner);
    NiRefPtr<NiNode> spNode = new NiNode;
    CAppNodeEffect kOwned(Model(1.0f), spNode, 7, false);
    kOwned.SetLoop(true);
    CAppNodeEffect kChecked(Model(1.0f), spNode, 7, true);
    kChecked.SetLoop(true);
    EXPECT_TRUE(kOwned.Update(1.0f, 0.1f));
    EXPECT_TRUE(kChecked.Update(1.0f, 0.1f));
    pkRegistry->Unregister(7);
    // Both effects loop, so the missing registry entry is the only thing that can end them here.
    EXPECT_FALSE(kOwned.Update(1.1f, 0.1f));
    EXPECT_EQ(kOwned.GetNode(), nullptr);
    EXPECT_FALSE(kChecked.Update(1.1f, 0.1f));
    CAppObjectRegistry::DestroyInstance();
}

TEST(EffectObjectTest, NodeEffectWithoutOwnerFollowsItsNode)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->SetTranslate(NiVector3(1, 2, 3));
    spNode->SetScale(4.0f);
    // The node's update carries the new local values into its world transform, so it must run
    // before the effect is built from the node.
    spNode->Update(0.0f);
    CAppNodeEffect kEffect(Model(1.0f), spNode);
    kEffect.SetLoop(true);
    EXPECT_TRUE(kEffect.HasNoOwner());
    EXPECT_EQ(kEffect.GetRoot()->GetTranslate(), NiVector3(1, 2, 3));
    // The node's scale of 4 is not taken over; only its position is.
    EXPECT_FLOAT_EQ(kEffect.GetRoot()->GetScale(), 1.0f);
    NiMatrix3x3 kTurn;
    kTurn.MakeZRotation(1.0f);
    for (float fTime : {1.0f, 50.0f, 5000.0f})
    {
        spNode->SetTranslate(NiVector3(fTime, -fTime, 0));
        spNode->SetRotate(kTurn);
        spNode->Update(fTime);
        ASSERT_TRUE(kEffect.Update(fTime, 0.1f));
        EXPECT_EQ(kEffect.GetRoot()->GetTranslate(), NiVector3(fTime, -fTime, 0));
        // Placed without the rotation flag: the node's turn is not taken.
        EXPECT_EQ(kEffect.GetRoot()->GetRotate(), NiMatrix3x3::IDENTITY);
    }
    // Once placed with the flag, the rotation follows on every update.
    kEffect.SetTransform(spNode->GetWorldTransform(), true, false);
    // The flag given to SetTransform stays in force: the node now turns from 1 to 2 radians, and a
    // plain update brings the new matrix to the root without a second SetTransform call.
    kTurn.MakeZRotation(2.0f);
    spNode->SetRotate(kTurn);
    spNode->Update(6000.0f);
    ASSERT_TRUE(kEffect.Update(6000.0f, 0.1f));
    EXPECT_EQ(kEffect.GetRoot()->GetRotate(), kTurn);
}

TEST(EffectInstanceTest, GathersEveryControllerAndChangesOnlyWhatIsAsked)
{
    NiRefPtr<NiNode> spModel = Model(1.5f);
    // The second model hangs below the first, so finding two controllers shows that the whole tree
    // is searched. The length is the longest one found, 4 and not 1.5.
    spModel->AddChildNode(Model(4.0f));
    CAppEffectInstance kInstance(spModel);
    ASSERT_EQ(kInstance.GetControllerCount(), 2u);
    EXPECT_FLOAT_EQ(kInstance.GetAnimLength(), 4.0f);
    for (unsigned int i = 0; i < 2; i++)
    {
        kInstance.GetControllerAt(i)->SetFrequency(2.0f);
        kInstance.GetControllerAt(i)->SetPhase(0.3f);
    }
    // A frequency of 1 or 0 and a phase of 0 mean "leave as it is", so both calls must keep the
    // 2.0 and 0.3 set above.
    kInstance.SetFrequencyAndPhase(1.0f, 0.0f);
    kInstance.SetFrequencyAndPhase(0.0f, 0.0f);
    for (unsigned int i = 0; i < 2; i++)
    {
        EXPECT_FLOAT_EQ(kInstance.GetControllerAt(i)->GetFrequency(), 2.0f);
        EXPECT_FLOAT_EQ(kInstance.GetControllerAt(i)->GetPhase(), 0.3f);
    }
    kInstance.SetFrequencyAndPhase(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(kInstance.GetControllerAt(1)->GetFrequency(), 0.5f);
    EXPECT_FLOAT_EQ(kInstance.GetControllerAt(1)->GetPhase(), 0.25f);

    kInstance.SetAnimType(1);
    EXPECT_FALSE(kInstance.GetControllerAt(0)->GetActive());
    kInstance.SetAnimType(0);
    EXPECT_TRUE(kInstance.GetControllerAt(0)->GetActive());
    EXPECT_EQ(kInstance.GetControllerAt(0)->GetAnimType(), NiTimeController::APP_TIME);
    kInstance.SetCycleType(1);
    EXPECT_EQ(kInstance.GetControllerAt(1)->GetCycleType(), NiTimeController::REVERSE);

    // This call also lets go of the gathered controllers, so the count drops to 0 and a new
    // instance must gather them again to read the frequency back.
    kInstance.ApplyFrequencyAndPhase(3.0f, 0.0f);
    EXPECT_EQ(kInstance.GetControllerCount(), 0u);
    EXPECT_FLOAT_EQ(CAppEffectInstance(spModel).GetControllerAt(0)->GetFrequency(), 3.0f);
    // A negative controller length does not reach the caller; the length stays at 0.
    EXPECT_FLOAT_EQ(CAppEffectInstance(Model(-1.0f)).GetAnimLength(), 0.0f);
}
} // namespace
