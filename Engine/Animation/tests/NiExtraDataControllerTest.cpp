// Interpolator controllers and the extra-data controllers: the update gate, finding and writing the datum, binding
// ids, pose and blend interpolators, streams of every layout (the legacy data link folded into an interpolator) and
// clones.
#include "AnimationFixtures.h"
#include "NiBlendValueInterpolators.h"
#include "NiBoolInterpolator.h"
#include "NiCloningProcess.h"
#include "NiColorExtraData.h"
#include "NiColorInterpolator.h"
#include "NiExtraDataControllers.h"
#include "NiFloatExtraData.h"
#include "NiFloatInterpolator.h"
#include "NiFloatsExtraData.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPoint3Interpolator.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace
{
// A float source that records the times it is asked for and answers the time plus 10.
class RecordingFloatInterpolator : public NiInterpolator
{
    // Derives straight from NiInterpolator, so the controllers reach it only through the virtual
    // calls overridden below and no key or pose logic of the real float interpolator takes part.
    NiDeclareTypeRecord(RecordingFloatInterpolator, NiInterpolator)

public:
    // The flag is fixed for the object's life, so one test pass sees either an every-frame source
    // or an ordinary one.
    explicit RecordingFloatInterpolator(bool bEveryFrame) : m_bEveryFrame(bEveryFrame) {}

    // The log grows by one entry per call, which makes its size the number of evaluations the
    // controller's gate let through. The call cannot fail, so a datum that keeps its value was not
    // evaluated at all.
    bool EvaluateFloat(float fTime, NiObjectNET*, float& fOut) override
    {
        m_kTimes.push_back(fTime);
        // -FLT_MAX needs its own answer: adding 10 to it rounds back to -FLT_MAX, so the plain sum
        // would not show that this branch ran. 99 is a value no other time used in these tests
        // gives.
        fOut = fTime == -FLT_MAX ? 99.0f : fTime + 10.0f;
        return true;
    }
    bool ProducesFloat() const override { return true; }
    bool NeedsEveryFrameUpdate() const override { return m_bEveryFrame; }

    // Public so that the tests can compare the exact sequence of scaled times, not just the last
    // value written.
    std::vector<float> m_kTimes;

private:
    bool m_bEveryFrame;
};

// The cast is unchecked: the object must hold a NiFloatExtraData under that name. Use it only on
// nodes built by NodeWithWeight or on scenes known to carry the datum.
float WeightOf(const NiObjectNET* pkObject, const char* pcName = "Weight")
{
    return static_cast<NiFloatExtraData*>(pkObject->FindExtraData(pcName))->GetValue();
}

// The name matches the one WeightController looks for; the two helpers work together only while
// both say "Weight".
NiRefPtr<NiNode> NodeWithWeight(float fValue)
{
    NiRefPtr<NiNode> spNode = new NiNode;
    spNode->AddExtraData("Weight", new NiFloatExtraData(fValue));
    return spNode;
}

// A float extra-data controller for "Weight" over a [0, 10] key range, clamped.
NiRefPtr<NiFloatExtraDataController> WeightController(NiInterpolator* pkInterp)
{
    NiRefPtr<NiFloatExtraDataController> spControl = new NiFloatExtraDataController;
    spControl->SetExtraDataName("Weight");
    spControl->SetInterpolator(pkInterp);
    // The range is set by hand instead of being taken from the interpolator, since pkInterp may be
    // null, as in BindingAndInterpolatorOperations. The end of 10 is also what the gate test
    // clamps against.
    spControl->SetBeginKeyTime(0.0f);
    spControl->SetEndKeyTime(10.0f);
    return spControl;
}
} // namespace

TEST(NiExtraDataControllerTest, UpdateGate)
{
    // Normal timing: a repeated time is skipped, a forced update is not.
    {
        // Each block builds its own node, source and controller, so neither the log nor the kept
        // time of one block leaks into the next.
        NiRefPtr<NiNode> spNode = NodeWithWeight(0.0f);
        NiRefPtr<RecordingFloatInterpolator> spSource = new RecordingFloatInterpolator(false);
        NiRefPtr<NiFloatExtraDataController> spControl = WeightController(spSource);
        spControl->SetTarget(spNode);
        spControl->Update(2.0f);
        spControl->Update(2.0f);
        // Two updates but one entry: the second came at the kept time 2 and was gated. The datum
        // holds 2 + 10 = 12.
        EXPECT_EQ(spSource->m_kTimes, std::vector<float>({2.0f}));
        EXPECT_FLOAT_EQ(WeightOf(spNode), 12.0f);
        // Forcing lifts the time comparison for the update that follows, so the same time 2 is
        // logged a second time.
        spControl->ForceNextUpdate();
        spControl->Update(2.0f);
        EXPECT_EQ(spSource->m_kTimes.size(), 2u);
        // A new time that scales to the kept one (clamped past the key range) is skipped as well.
        spControl->Update(20.0f);
        // 20 is clamped to 10, differs from the kept 2 and is evaluated. 30 is clamped to 10 too,
        // equals the kept time and adds nothing, so the log ends with a single 10. The comparison
        // is thus made on scaled times, not on the times passed in.
        spControl->Update(30.0f);
        EXPECT_EQ(spSource->m_kTimes, std::vector<float>({2.0f, 2.0f, 10.0f}));
    }
    // Manager-controlled: every update evaluates, at -FLT_MAX, even at an unchanged time and when inactive.
    {
        NiRefPtr<NiNode> spNode = NodeWithWeight(0.0f);
        NiRefPtr<RecordingFloatInterpolator> spSource = new RecordingFloatInterpolator(false);
        NiRefPtr<NiFloatExtraDataController> spControl = WeightController(spSource);
        spControl->SetTarget(spNode);
        spControl->SetManagerControlled(true);
        // Deactivating on top of manager control shows that the manager's case is decided ahead of
        // the active flag; the last block shows what inactivity does without a manager.
        spControl->SetActive(false);
        spControl->Update(1.0f);
        spControl->Update(1.0f);
        // The time 1 handed to Update does not reach the source. Both entries are -FLT_MAX, so the
        // repeated call was not gated, and the datum gets the 99 kept for that time.
        EXPECT_EQ(spSource->m_kTimes, std::vector<float>({-FLT_MAX, -FLT_MAX}));
        EXPECT_FLOAT_EQ(WeightOf(spNode), 99.0f);
    }
    // Inactive: nothing, unless the interpolator needs every frame; then it runs at the kept scaled time.
    for (bool bEveryFrame : {false, true})
    {
        NiRefPtr<NiNode> spNode = NodeWithWeight(0.0f);
        NiRefPtr<RecordingFloatInterpolator> spSource = new RecordingFloatInterpolator(bEveryFrame);
        NiRefPtr<NiFloatExtraDataController> spControl = WeightController(spSource);
        spControl->SetTarget(spNode);
        // This active update does two jobs: it makes 3 the kept scaled time and logs the first
        // entry, which both passes of the loop share.
        spControl->Update(3.0f);
        spControl->SetActive(false);
        spNode->FindExtraData("Weight")->GetName(); // the datum stays in place
        // The first update left 13 in the datum, the same value a later run at the kept time
        // writes. Clearing it to 0 is what lets the final check tell a fresh write from the old
        // one.
        static_cast<NiFloatExtraData*>(spNode->FindExtraData("Weight"))->SetValue(0.0f);
        spControl->Update(5.0f);
        spControl->Update(5.0f);
        SCOPED_TRACE(bEveryFrame);
        // The every-frame source is asked once while active and twice while inactive, 3 in all.
        // The other source keeps its single entry.
        EXPECT_EQ(spSource->m_kTimes.size(), bEveryFrame ? 3u : 1u);
        // 13 is 3 + 10, the kept time and not the 5 passed in; an evaluation at 5 would have given
        // 15.
        EXPECT_FLOAT_EQ(WeightOf(spNode), bEveryFrame ? 13.0f : 0.0f);
    }
}

TEST(NiExtraDataControllerTest, WritesTheDatumOfItsTarget)
{
    // A target without the datum is not written; a later target with it is, from the next update on.
    NiRefPtr<NiNode> spBare = new NiNode;
    // A constant pose of 7 gives the same value at each time, so the checks depend only on whether
    // the datum was found and written.
    NiRefPtr<NiFloatExtraDataController> spControl = WeightController(new NiFloatInterpolator(7.0f));
    spControl->SetTarget(spBare);
    EXPECT_FALSE(spControl->HasRequiredTarget());
    spControl->Update(1.0f);
    // The failed lookup leaves a null datum pointer, and the update before it must cope with that.
    EXPECT_EQ(spControl->GetExtraData(), nullptr);
    NiRefPtr<NiNode> spNode = NodeWithWeight(0.0f);
    spControl->SetTarget(spNode);
    EXPECT_TRUE(spControl->HasRequiredTarget());
    // The time differs from the 1 used on the bare node, so this update is not skipped as a
    // repeat.
    spControl->Update(2.0f);
    EXPECT_FLOAT_EQ(WeightOf(spNode), 7.0f);
    // A controller hangs on one target at a time: moving it to spNode must also take it off the
    // first node's controller list.
    EXPECT_EQ(spBare->GetControllers(), nullptr);

    // A datum of that name but of another class is left alone.
    NiRefPtr<NiNode> spWrong = new NiNode;
    // The lookup by name succeeds here, so only a check of the datum's class keeps the float 7 out
    // of the colour.
    spWrong->AddExtraData("Weight", new NiColorExtraData(NiColorA(1.0f, 2.0f, 3.0f, 4.0f)));
    spControl->SetTarget(spWrong);
    spControl->Update(3.0f);
    EXPECT_EQ(static_cast<NiColorExtraData*>(spWrong->FindExtraData("Weight"))->GetValue(),
              NiColorA(1.0f, 2.0f, 3.0f, 4.0f));

    // The other kinds: colour, one element, three elements (those past the array's end are not written).
    NiRefPtr<NiNode> spRoot = new NiNode;
    spRoot->AddExtraData("Tint", new NiColorExtraData(NiColorA(0.0f, 0.0f, 0.0f, 0.0f)));
    NiRefPtr<NiFloatsExtraData> spFloats = new NiFloatsExtraData;
    const float afZero[5] = {};
    spFloats->SetArray(5, afZero);
    // The test keeps its own reference to the array, so it can read the elements directly after
    // the updates.
    spRoot->AddExtraData("Weights", spFloats);

    NiRefPtr<NiColorExtraDataController> spColor = new NiColorExtraDataController;
    spColor->SetExtraDataName("Tint");
    spColor->SetInterpolator(new NiColorInterpolator(NiColorA(0.1f, 0.2f, 0.3f, 0.4f)));
    NiRefPtr<NiFloatsExtraDataController> spElement = new NiFloatsExtraDataController;
    spElement->SetExtraDataName("Weights");
    spElement->SetFloatsExtraDataIndex(0);
    spElement->SetInterpolator(new NiFloatInterpolator(9.0f));
    NiRefPtr<NiFloatsExtraDataPoint3Controller> spPoint = new NiFloatsExtraDataPoint3Controller;
    spPoint->SetExtraDataName("Weights");
    // Three consecutive elements starting at index 3 would be 3, 4 and 5, but the array ends at 4.
    // The vector's last component therefore has nowhere to go.
    spPoint->SetFloatsExtraDataIndex(3);
    spPoint->SetInterpolator(new NiPoint3Interpolator(NiVector3(1.0f, 2.0f, 3.0f)));
    // All three controllers are attached to the same node, and two of them write the same array.
    // Their elements do not overlap, so the order of the list does not affect the result.
    for (NiSingleInterpController* pkControl :
         std::initializer_list<NiSingleInterpController*>{spColor, spElement, spPoint})
    {
        // Without a key range the scaled time stays unset and the gate never opens.
        pkControl->RecomputeKeyTimeRange();
        pkControl->SetTarget(spRoot);
        pkControl->Update(1.0f);
    }
    EXPECT_EQ(static_cast<NiColorExtraData*>(spRoot->FindExtraData("Tint"))->GetValue(),
              NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
    // Element 0 comes from the single-element controller. Elements 3 and 4 take 1 and 2 from the
    // vector (1, 2, 3), whose 3 is dropped. Elements 1 and 2 stay 0, which shows that neither
    // controller writes outside its own place.
    const float afExpected[5] = {9.0f, 0.0f, 0.0f, 1.0f, 2.0f};
    for (std::uint32_t i = 0; i < 5; i++)
        EXPECT_FLOAT_EQ(spFloats->GetValue(i), afExpected[i]) << i;
}

TEST(NiExtraDataControllerTest, BindingAndInterpolatorOperations)
{
    NiRefPtr<NiNode> spRoot = NodeWithWeight(4.0f);
    NiRefPtr<NiFloatsExtraData> spFloats = new NiFloatsExtraData;
    // Each element equals its own index, so a value read from the array tells which element it
    // came from.
    const float afValues[6] = {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    spFloats->SetArray(6, afValues);
    spRoot->AddExtraData("Weights", spFloats);

    NiRefPtr<NiFloatExtraDataController> spFloat = WeightController(nullptr);
    NiRefPtr<NiFloatsExtraDataController> spElement = new NiFloatsExtraDataController;
    spElement->SetExtraDataName("Weights");
    spElement->SetFloatsExtraDataIndex(3);
    NiRefPtr<NiFloatsExtraDataPoint3Controller> spPoint = new NiFloatsExtraDataPoint3Controller;
    spPoint->SetExtraDataName("Weights");
    spPoint->SetFloatsExtraDataIndex(2);
    // Has neither a datum name nor a target, to cover the null binding id below.
    NiRefPtr<NiFloatsExtraDataController> spUnnamed = new NiFloatsExtraDataController;
    for (NiTimeController* pkControl : std::initializer_list<NiTimeController*>{spFloat, spElement, spPoint})
        pkControl->SetTarget(spRoot);

    EXPECT_STREQ(spFloat->GetBindingId(), "Weight");
    // Array controllers add the element index in brackets, so several controllers on one array get
    // different ids. The plain float controller uses the bare name.
    EXPECT_STREQ(spElement->GetBindingId(), "Weights[3]");
    EXPECT_STREQ(spPoint->GetBindingId(), "Weights[2]");
    EXPECT_EQ(spUnnamed->GetBindingId(), nullptr);
    // With a single interpolator the id is not compared: even an unknown one maps to slot 0, and
    // the slot itself reports no id.
    EXPECT_EQ(spElement->IndexOfInterpolatorId("anything"), 0);
    EXPECT_EQ(spElement->InterpolatorIdAt(0), nullptr);
    EXPECT_EQ(spElement->CountInterpolators(), 1);

    // Pose interpolators hold the datum's value; a refresh reaches only an interpolator of the right kind.
    NiRefPtr<NiInterpolator> spPose = spFloat->MakePoseInterpolator(0);
    auto* pkFloatPose = NiCastTo<NiFloatInterpolator>(spPose.Get());
    ASSERT_NE(pkFloatPose, nullptr);
    EXPECT_FLOAT_EQ(pkFloatPose->GetPoseValue(), 4.0f);
    NiRefPtr<NiInterpolator> spElementPose = spElement->MakePoseInterpolator(0);
    EXPECT_FLOAT_EQ(static_cast<NiFloatInterpolator*>(spElementPose.Get())->GetPoseValue(), 3.0f);
    NiRefPtr<NiInterpolator> spPointPose = spPoint->MakePoseInterpolator(0);
    auto* pkPointPose = NiCastTo<NiPoint3Interpolator>(spPointPose.Get());
    ASSERT_NE(pkPointPose, nullptr);
    // Index 2 is the first of three elements, so the pose gathers elements 2, 3 and 4.
    EXPECT_EQ(pkPointPose->GetPoseValue(), NiVector3(2.0f, 3.0f, 4.0f));
    // Moves the datum away from the 4 the pose was made with; otherwise the refresh check could
    // pass without any refresh.
    static_cast<NiFloatExtraData*>(spRoot->FindExtraData("Weight"))->SetValue(6.0f);
    NiRefPtr<NiBoolInterpolator> spBool = new NiBoolInterpolator(true);
    spFloat->RefreshPoseInterpolator(spPose, 0);
    // Passing a bool interpolator to a float controller must be harmless: its pose stays true.
    spFloat->RefreshPoseInterpolator(spBool, 0);
    EXPECT_FLOAT_EQ(pkFloatPose->GetPoseValue(), 6.0f);
    EXPECT_EQ(spBool->GetPoseValue(), 1);

    // Blend interpolators of the value type, with the requested set-up; fits by the Produces tests.
    NiRefPtr<NiBlendInterpolator> spBlend = spPoint->MakeBlendInterpolator(0, true, false, 0.25f, 2);
    ASSERT_NE(NiCastTo<NiBlendPoint3Interpolator>(spBlend.Get()), nullptr);
    EXPECT_TRUE(spBlend->GetManagerControlled());
    // Capacity was requested as 2, so entry 1 exists but holds no source yet, while entry 2 is
    // past the end and gives null.
    EXPECT_EQ(spBlend->GetEntry(1)->m_spSource, nullptr);
    EXPECT_EQ(spBlend->GetEntry(2), nullptr);
    EXPECT_NE(NiCastTo<NiBlendFloatInterpolator>(spFloat->MakeBlendInterpolator(0, false, true, 0.0f, 2).Get()),
              nullptr);
    EXPECT_TRUE(spFloat->InterpolatorFits(spPose, 0));
    // A point interpolator cannot supply a float, so the controller refuses it, though the
    // three-element controller accepts the same object.
    EXPECT_FALSE(spFloat->InterpolatorFits(spPointPose, 0));
    EXPECT_TRUE(spPoint->InterpolatorFits(spPointPose, 0));

    // The key-time range follows the interpolator unless the manager owns the timing.
    NiRefPtr<NiFloatInterpolator> spKeys = new NiFloatInterpolator;
    spKeys->SetKeys(AnimationTestKeys(PAYLOAD_FLOAT, LINKEY, 3), 3, LINKEY);
    spFloat->SetInterpolator(spKeys);
    // WeightController left the range at [0, 10]. An end of 1 after this call can only have come
    // from the keys.
    spFloat->RecomputeKeyTimeRange();
    EXPECT_EQ(spFloat->GetBeginKeyTime(), 0.0f);
    EXPECT_EQ(spFloat->GetEndKeyTime(), 1.0f);
    spFloat->SetManagerControlled(true);
    // 7 differs from the keys' own end of 1, so the check shows that recomputing left a
    // manager-controlled range alone.
    spFloat->SetEndKeyTime(7.0f);
    spFloat->RecomputeKeyTimeRange();
    EXPECT_EQ(spFloat->GetEndKeyTime(), 7.0f);
}

TEST(NiExtraDataControllerTest, StreamLayouts)
{
    struct Case
    {
        std::uint32_t uiVersion;
        bool bVaryingKeys;
        // Expected after loading, whereas bVaryingKeys above is an input to the file builder.
        bool bManagerControlled;
        // Whether the loaded interpolator should hold just a pose, seen by its key data being
        // null.
        bool bPoseOnly;
    };
    const Case akCases[] = {
        {0x0A010067, false, false, true}, // 10.1.0.103: equal keys fold into a pose
        {0x0A010067, true, false, false}, // 10.1.0.103: keys kept
        {0x0A01006A, false, true, true},  // 10.1.0.106: the manager byte
        {0x0A01006C, false, true, true},  // 10.1.0.108: still the byte
        {0x14020007, false, false, true}, // current: no byte, the bit comes from the flags (clear here)
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.uiVersion);
        // A new stream for each case keeps one load's state and message out of the next.
        NiObjectStream kIn;
        NiRefPtr<NiObject> spTop =
            LoadSceneBytes(kIn, FloatExtraDataControllerFile(kCase.uiVersion, kCase.bVaryingKeys));
        auto* pkControl = NiCastTo<NiFloatExtraDataController>(spTop.Get());
        ASSERT_NE(pkControl, nullptr) << kIn.GetMessage();
        EXPECT_STREQ(pkControl->GetExtraDataName().GetString(), "Weight");
        EXPECT_EQ(pkControl->GetManagerControlled(), kCase.bManagerControlled);
        auto* pkInterp = NiCastTo<NiFloatInterpolator>(pkControl->GetInterpolator());
        ASSERT_NE(pkInterp, nullptr);
        EXPECT_EQ(pkInterp->GetData() == nullptr, kCase.bPoseOnly);
        float fValue = 0.0f;
        EXPECT_TRUE(pkInterp->EvaluateFloat(1.0f, nullptr, fValue));
        // At time 1 the varying keys give 6, while equal keys or a stored pose give 5, so the
        // value also shows which source was loaded.
        EXPECT_FLOAT_EQ(fValue, kCase.bVaryingKeys ? 6.0f : 5.0f);
    }

    // The writer's scene: every kind reloads equal, finds its datum after linking and animates it.
    NiObjectStream kIn;
    NiRefPtr<NiObject> spTop = LoadSceneBytes(kIn, ExtraDataControllerScene());
    auto* pkRoot = NiCastTo<NiNode>(spTop.Get());
    ASSERT_NE(pkRoot, nullptr) << kIn.GetMessage();
    ASSERT_EQ(pkRoot->GetArrayCount(), 2u);
    std::uint32_t uiControllers = 0;
    // The root and both children are walked, since the scene spreads its controllers over several
    // objects.
    for (NiObjectNET* pkObject : {static_cast<NiObjectNET*>(pkRoot), static_cast<NiObjectNET*>(pkRoot->GetAt(0)),
                                  static_cast<NiObjectNET*>(pkRoot->GetAt(1))})
    {
        for (NiTimeController* pkWalk = pkObject->GetControllers(); pkWalk; pkWalk = pkWalk->GetNext(), uiControllers++)
        {
            auto* pkControl = NiCastTo<NiExtraDataController>(pkWalk);
            ASSERT_NE(pkControl, nullptr);
            EXPECT_NE(pkControl->GetExtraData(), nullptr) << pkControl->GetExtraDataName().GetString();
            EXPECT_NE(pkControl->GetInterpolator(), nullptr);
        }
    }
    // The checks inside the loops pass trivially on empty controller lists; the count makes sure
    // that four controllers were really visited.
    EXPECT_EQ(uiControllers, 4u);
    // Copied and compared ahead of the update below, which changes the original's data but not the
    // copy's.
    NiRefPtr<NiObject> spAgain = pkRoot->CreateDeepCopy();
    ASSERT_NE(spAgain, nullptr);
    EXPECT_TRUE(spAgain->EqualsObject(pkRoot));
    const float fBefore = WeightOf(pkRoot);
    // Only the root is updated, yet the second child's array is checked afterwards, so the update
    // has to travel down the tree.
    pkRoot->Update(0.5f);
    EXPECT_NE(WeightOf(pkRoot), fBefore);
    auto* pkFloats = static_cast<NiFloatsExtraData*>(pkRoot->GetAt(1)->FindExtraData("Weights"));
    EXPECT_NE(pkFloats->GetValue(1), 0.0f);
    EXPECT_NE(pkFloats->GetValue(2), 0.0f);
    // Elements 1 and 2 are animated while element 0 stays 0, so the writes start at the stored
    // index rather than at the front of the array.
    EXPECT_EQ(pkFloats->GetValue(0), 0.0f);
}

TEST(NiExtraDataControllerTest, ClonesPointAtTheClonedDatum)
{
    NiRefPtr<NiNode> spNode = NodeWithWeight(0.0f);
    NiRefPtr<NiFloatsExtraData> spFloats = new NiFloatsExtraData;
    const float afZero[2] = {};
    spFloats->SetArray(2, afZero);
    spNode->AddExtraData("Weights", spFloats);
    NiRefPtr<NiFloatsExtraDataController> spControl = new NiFloatsExtraDataController;
    spControl->SetExtraDataName("Weights");
    spControl->SetFloatsExtraDataIndex(1);
    spControl->SetInterpolator(new NiFloatInterpolator(3.0f));
    // Must come before the update at the end: the clone takes its timing from this controller, and
    // without a key range its gate would stay shut.
    spControl->RecomputeKeyTimeRange();
    spControl->SetTarget(spNode);

    // Only the node is cloned explicitly; its extra data and its controller have to come along
    // with it.
    NiRefPtr<NiObject> spClone = spNode->Clone();
    auto* pkCloneNode = NiCastTo<NiNode>(spClone.Get());
    ASSERT_NE(pkCloneNode, nullptr);
    auto* pkCloneControl = NiCastTo<NiFloatsExtraDataController>(pkCloneNode->GetControllers());
    ASSERT_NE(pkCloneControl, nullptr);
    EXPECT_EQ(pkCloneControl->GetTarget(), pkCloneNode);
    EXPECT_EQ(pkCloneControl->GetFloatsExtraDataIndex(), 1);
    EXPECT_STREQ(pkCloneControl->GetBindingId(), "Weights[1]");
    // The clone gets an interpolator of its own, so changing one controller's source does not
    // reach the other.
    EXPECT_NE(pkCloneControl->GetInterpolator(), spControl->GetInterpolator());
    ASSERT_NE(pkCloneControl->GetExtraData(), nullptr);
    EXPECT_EQ(pkCloneControl->GetExtraData(), pkCloneNode->FindExtraData("Weights"));
    // The clone's pointer must lead to the copied array. If it still pointed at the original,
    // animating the clone would change the source node.
    EXPECT_NE(pkCloneControl->GetExtraData(), spFloats.Get());
    pkCloneControl->Update(1.0f);
    EXPECT_FLOAT_EQ(static_cast<NiFloatsExtraData*>(pkCloneNode->FindExtraData("Weights"))->GetValue(1), 3.0f);
    // Only the clone was updated: its element 1 becomes 3 while the original's stays 0, which
    // shows that the arrays are separate.
    EXPECT_FLOAT_EQ(spFloats->GetValue(1), 0.0f);
}
