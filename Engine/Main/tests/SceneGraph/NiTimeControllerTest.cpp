/*
 * Covers the time controller base class: how application time becomes a scaled key time, how
 * controllers hang in a chain on their target, and how both survive files, cloning and tree walks.
 * Scaled time is built up from the step since the last call, so many tests depend on the order of
 * their calls and on the start and last times left behind. A target owns its chain, while a
 * controller only points back at its target, and several tests check that this pointer is cleared
 * in time. File tests assemble bodies by hand for versions on both sides of each format change.
 */
#include "NiTimeController.h"

#include "GeometryShapeTestObjects.h"
#include "GeometryTestObjects.h"
#include "NiAVObject.h"
#include "NiNode.h"
#include "NiObjectNETTestFiles.h"
#include "NiTriShape.h"
#include "NiTriShapeData.h"
#include "NiZBufferProperty.h"
#include "TimeControllerTestObjects.h"
#include "TriangleGeometryTestFiles.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace
{
// A controller that rewrites its target's vertex data (or, switched off, leaves it alone).
class VertexDataTestController : public TimeTestController
{
    NiDeclareTypeRecord(VertexDataTestController, TimeTestController)

public:
    static NiObject* Create() { return new VertexDataTestController; }
    // Answers from a static because the loader creates the controller through its factory, leaving
    // a test no chance to configure the instance before linking asks this question.
    bool ChangesVertexData() const override { return ms_bChangesVertexData; }

    // Shared by all instances and by all tests in the process, so TearDown puts it back to true.
    static inline bool ms_bChangesVertexData = true;
};

// Registers the test classes by name for loading, and supplies builders for raw file bodies. The
// registry is global, so each factory added in SetUp is removed again in TearDown.
class NiTimeControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NiObjectStream::RegisterClassFactory("TimeTestController", &TimeTestController::Create);
        NiObjectStream::RegisterClassFactory("TestNamedObject", &TestNamedObject::Create);
        NiObjectStream::RegisterClassFactory("VertexDataTestController", &VertexDataTestController::Create);
    }
    void TearDown() override
    {
        NiObjectStream::UnregisterClassFactory("TimeTestController");
        NiObjectStream::UnregisterClassFactory("TestNamedObject");
        NiObjectStream::UnregisterClassFactory("VertexDataTestController");
        VertexDataTestController::ms_bChangesVertexData = true;
    }

    // A controller body: the NiObject part, next link, flags, frequency, phase, key times, target link, and the
    // Play Backwards byte of 10.0.1.1 files.
    static std::vector<std::uint8_t> ControllerBody(std::uint32_t uiVersion, std::uint16_t usFlags,
                                                    std::uint32_t uiNext = NiObjectStream::NULL_LINK_ID,
                                                    std::uint32_t uiTarget = NiObjectStream::NULL_LINK_ID,
                                                    std::uint8_t ucBackwards = 0)
    {
        // Fields must be written in exactly the order the loader reads them. Links are object
        // indices within the file, and the null link id stands for none.
        SceneBytes kBody = SceneBody(uiVersion);
        WriteObjectPart(kBody, uiVersion);
        kBody.U32(uiNext);
        kBody.U16(usFlags);
        // Frequency 2, phase 0.25 and key times 1 to 3 are fixed here, and OldFilesConvertTheFlags
        // checks for these same numbers after loading.
        kBody.F32(2.0f);
        kBody.F32(0.25f);
        kBody.F32(1.0f);
        kBody.F32(3.0f);
        kBody.U32(uiTarget);
        // Written for this one version and no other: an extra byte elsewhere would shift whatever
        // the loader reads next.
        if (uiVersion == NiTimeController::PLAY_BACKWARDS_BYTE_VERSION)
            kBody.U8(ucBackwards);
        return kBody.m_kBytes;
    }

    // A named object body: NiObject part, name, no extra data, the controller link.
    static std::vector<std::uint8_t> NamedBody(std::uint32_t uiVersion, std::uint32_t uiController)
    {
        SceneBytes kBody = SceneBody(uiVersion);
        WriteObjectPart(kBody, uiVersion);
        // From this version on the name is an index into the file's string table, so 0 means the
        // first string passed to BuildSceneFile. Before it the text stands in the body.
        if (uiVersion >= 0x14010001)
            kBody.U32(0);
        else
            kBody.Text("Owner");
        // No extra data is written as a count of 0 in newer files and as a null link in older
        // ones.
        if (uiVersion >= 0x0500000B)
            kBody.U32(0);
        else
            kBody.U32(NiObjectStream::NULL_LINK_ID);
        kBody.U32(uiController);
        return kBody.m_kBytes;
    }
};

// --- Defaults, flags and scaled time -----------------------------------------------------------------------------

TEST_F(NiTimeControllerTest, NewControllerDefaultsAndFlagFields)
{
    NiRefPtr<TimeTestController> spControl = new TimeTestController;
    // 0x004C has bits 2, 3 and 6 set. Bit 0 is the anim type (0 for APP_TIME), bits 1 and 2 the
    // cycle type (2 for CLAMP), bit 3 is active and bit 4, clear here, is play backwards.
    EXPECT_EQ(spControl->GetFlags(), 0x004C);
    EXPECT_EQ(spControl->GetAnimType(), NiTimeController::APP_TIME);
    EXPECT_EQ(spControl->GetCycleType(), NiTimeController::CLAMP);
    EXPECT_TRUE(spControl->GetActive());
    EXPECT_FALSE(spControl->GetPlayBackwards());
    EXPECT_EQ(spControl->GetFrequency(), 1.0f);
    EXPECT_EQ(spControl->GetPhase(), 0.0f);
    // The key range starts inverted, begin above end, which stands for no keys. For the start and
    // last times -FLT_MAX means not set yet.
    EXPECT_EQ(spControl->GetBeginKeyTime(), FLT_MAX);
    EXPECT_EQ(spControl->GetEndKeyTime(), -FLT_MAX);
    EXPECT_EQ(spControl->GetStartTime(), -FLT_MAX);
    EXPECT_EQ(spControl->GetLastTime(), -FLT_MAX);
    EXPECT_EQ(spControl->GetAccumulatedTime(), 0.0f);
    EXPECT_EQ(spControl->GetSpareTime(), -FLT_MAX);
    EXPECT_EQ(spControl->GetTarget(), nullptr);
    EXPECT_EQ(spControl->GetNext(), nullptr);
    EXPECT_FALSE(spControl->ChangesTransforms());
    EXPECT_FALSE(spControl->ChangesVertexData());
    EXPECT_TRUE(spControl->IsSaved());

    // Each field changes only its own bits.
    spControl->SetRawFlags(0xFFFF);
    spControl->SetCycleType(NiTimeController::LOOP);
    EXPECT_EQ(spControl->GetFlags(), 0xFFF9);
    spControl->SetAnimType(NiTimeController::APP_TIME);
    spControl->SetActive(false);
    spControl->SetPlayBackwards(false);
    // Bits 0, 3 and 4 are now clear as well: 0xFFF9 without 0x0019 is 0xFFE0.
    EXPECT_EQ(spControl->GetFlags(), 0xFFE0);
    spControl->SetCycleType(NiTimeController::REVERSE);
    spControl->SetAnimType(NiTimeController::APP_INIT);
    // REVERSE puts 1 into the cycle field, which adds 2, and APP_INIT adds bit 0, giving 0xFFE3.
    EXPECT_EQ(spControl->GetFlags(), 0xFFE3);
    EXPECT_EQ(spControl->GetCycleType(), NiTimeController::REVERSE);
}

// One controller setup and the times to feed it. The times belong together as a sequence, because
// each call advances state left by the one before.
struct ScaledTimeCase
{
    const char* pcName;
    std::uint16_t usCycleType;
    float fLo;
    float fHi;
    float fFrequency;
    float fPhase;
    bool bBackwards;
    std::vector<std::pair<float, float>> kTimes; // application time -> expected scaled time, in call order
};

TEST_F(NiTimeControllerTest, ScaledTimeCyclesClampsAndMirrors)
{
    // With frequency 2 and phase 0.5, time 1 gives 2 + 0.5 = 2.5, time 2 gives 4.5, and time 6
    // gives 12.5, which wraps in 0..10 to 2.5. Playing backwards mirrors the cycled time as lo +
    // hi - t: in a loop over 1..3, time 3.5 wraps to 1.5 and mirrors to 2.5. The sequence for
    // reverse 1..3 also steps back from 3.5 to 1, so negative steps must work too.
    const ScaledTimeCase akCases[] = {
        {"loop 0..2",
         NiTimeController::LOOP,
         0.0f,
         2.0f,
         1.0f,
         0.0f,
         false,
         {{0.5f, 0.5f}, {2.5f, 0.5f}, {4.0f, 0.0f}}},
        // Below lo the remainder is negative and moves up by one span.
        {"loop 1..3",
         NiTimeController::LOOP,
         1.0f,
         3.0f,
         1.0f,
         0.0f,
         false,
         {{0.5f, 2.5f}, {3.5f, 1.5f}, {5.0f, 1.0f}}},
        {"loop empty span", NiTimeController::LOOP, 1.0f, 1.0f, 1.0f, 0.0f, false, {{0.5f, 1.0f}, {7.0f, 1.0f}}},
        // Frequency scales the steps, phase is added after scaling.
        {"loop freq 2 phase 0.5",
         NiTimeController::LOOP,
         0.0f,
         10.0f,
         2.0f,
         0.5f,
         false,
         {{1.0f, 2.5f}, {2.0f, 4.5f}, {6.0f, 2.5f}}},
        // The bounce is measured from time 0: T 3.5 gives 1 + (4 - 3.5).
        {"reverse 1..3",
         NiTimeController::REVERSE,
         1.0f,
         3.0f,
         1.0f,
         0.0f,
         false,
         {{3.5f, 1.5f}, {1.0f, 2.0f}, {2.0f, 3.0f}, {6.5f, 2.5f}}},
        {"reverse 0..2 negative time",
         NiTimeController::REVERSE,
         0.0f,
         2.0f,
         1.0f,
         0.0f,
         false,
         {{-1.0f, 1.0f}, {-3.5f, 0.5f}}},
        {"reverse empty span", NiTimeController::REVERSE, 2.0f, 2.0f, 1.0f, 0.0f, false, {{5.0f, 2.0f}}},
        {"clamp 0..2",
         NiTimeController::CLAMP,
         0.0f,
         2.0f,
         1.0f,
         0.0f,
         false,
         {{-1.0f, 0.0f}, {1.0f, 1.0f}, {5.0f, 2.0f}}},
        // Cycle type 3 behaves as CLAMP.
        {"unknown cycle", 3, 0.0f, 2.0f, 1.0f, 0.0f, false, {{1.5f, 1.5f}, {9.0f, 2.0f}}},
        {"clamp backwards", NiTimeController::CLAMP, 0.0f, 2.0f, 1.0f, 0.0f, true, {{0.5f, 1.5f}, {5.0f, 0.0f}}},
        {"loop backwards 1..3", NiTimeController::LOOP, 1.0f, 3.0f, 1.0f, 0.0f, true, {{3.5f, 2.5f}}},
        // Without both key times any finite time ends at -FLT_MAX.
        {"no key times",
         NiTimeController::LOOP,
         FLT_MAX,
         -FLT_MAX,
         1.0f,
         0.0f,
         false,
         {{0.5f, -FLT_MAX}, {100.0f, -FLT_MAX}}},
        {"only lo", NiTimeController::REVERSE, 0.0f, -FLT_MAX, 1.0f, 0.0f, false, {{0.5f, -FLT_MAX}}},
    };
    for (const ScaledTimeCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        NiRefPtr<TimeTestController> spControl = new TimeTestController;
        // The cycle bits are written raw so that the undefined type 3 can be set the same way as
        // the others: 3 << 1 fills both bits of the mask 0x0006.
        spControl->SetRawFlags(
            static_cast<std::uint16_t>((spControl->GetFlags() & ~0x0006) | (kCase.usCycleType << 1)));
        spControl->SetBeginKeyTime(kCase.fLo);
        spControl->SetEndKeyTime(kCase.fHi);
        spControl->SetFrequency(kCase.fFrequency);
        spControl->SetPhase(kCase.fPhase);
        spControl->SetPlayBackwards(kCase.bBackwards);
        // The same controller takes all the times of a case. A new one per time would hide errors
        // in the running sum.
        for (const auto& kTime : kCase.kTimes)
        {
            SCOPED_TRACE(kTime.first);
            EXPECT_FLOAT_EQ(spControl->ComputeScaledTime(kTime.first), kTime.second);
            // The last time is the raw application time, before frequency, phase or cycling.
            EXPECT_EQ(spControl->GetLastTime(), kTime.first);
        }
        // An APP_TIME controller's start time is the time of its first computation.
        EXPECT_EQ(spControl->GetStartTime(), kCase.kTimes.front().first);
    }
}

TEST_F(NiTimeControllerTest, PlayBackwardsTakesPartInEveryResult)
{
    // Same key range, cycle type and time, called alternately: each controller gets its own result.
    NiRefPtr<TimeTestController> spForward = new TimeTestController;
    NiRefPtr<TimeTestController> spBackward = new TimeTestController;
    // Both get the same range and keep the default CLAMP, so direction is the only thing that
    // differs.
    for (TimeTestController* pkControl : {spForward.Get(), spBackward.Get()})
    {
        pkControl->SetBeginKeyTime(0.0f);
        pkControl->SetEndKeyTime(2.0f);
    }
    spBackward->SetPlayBackwards(true);
    // The repeated 0.5 gives a step of zero. The mirrored result must still come out right then,
    // and must not be a value kept from the other controller's call.
    for (float fTime : {0.5f, 0.5f, 1.25f})
    {
        EXPECT_FLOAT_EQ(spForward->ComputeScaledTime(fTime), fTime);
        EXPECT_FLOAT_EQ(spBackward->ComputeScaledTime(fTime), 2.0f - fTime);
    }
    // The static function shows the same mirroring without any controller state: 0 + 2 - 0.5 is
    // 1.5.
    EXPECT_FLOAT_EQ(NiTimeController::CycleTime(0.5f, 0.0f, 2.0f, NiTimeController::CLAMP, true), 1.5f);
    EXPECT_FLOAT_EQ(NiTimeController::CycleTime(0.5f, 0.0f, 2.0f, NiTimeController::CLAMP, false), 0.5f);
}

TEST_F(NiTimeControllerTest, AppInitCountsFromItsFirstUpdateAndStartStopResetTiming)
{
    NiRefPtr<TimeTestController> spControl = new TimeTestController;
    spControl->SetAnimType(NiTimeController::APP_INIT);
    spControl->SetBeginKeyTime(0.0f);
    spControl->SetEndKeyTime(5.0f);
    spControl->SetPhase(0.5f);

    // Start records 10 but leaves the last time unset, so the next computation knows that it is
    // the first.
    spControl->Start(10.0f);
    EXPECT_TRUE(spControl->GetActive());
    EXPECT_EQ(spControl->GetStartTime(), 10.0f);
    EXPECT_EQ(spControl->GetLastTime(), -FLT_MAX);
    // Started at 10, first updated at 12: the accumulated time starts from 0 at 12.
    EXPECT_FLOAT_EQ(spControl->ComputeScaledTime(12.0f), 0.5f);
    // 1.5 have passed since the update at 12, and the phase adds 0.5. The accumulated time itself
    // excludes the phase.
    EXPECT_FLOAT_EQ(spControl->ComputeScaledTime(13.5f), 2.0f);
    EXPECT_FLOAT_EQ(spControl->GetAccumulatedTime(), 1.5f);
    EXPECT_EQ(spControl->GetStartTime(), 10.0f);

    // For APP_INIT a stop forgets the start time as well as the last time, unlike APP_TIME below.
    spControl->Stop();
    EXPECT_FALSE(spControl->GetActive());
    EXPECT_EQ(spControl->GetStartTime(), -FLT_MAX);
    EXPECT_EQ(spControl->GetLastTime(), -FLT_MAX);
    // After a stop the next computation starts over and takes its time as the start.
    EXPECT_FLOAT_EQ(spControl->ComputeScaledTime(20.0f), 0.5f);
    EXPECT_EQ(spControl->GetStartTime(), 20.0f);

    // A restart (start at -FLT_MAX) leaves the start time to the next computation.
    spControl->Start(-FLT_MAX);
    EXPECT_EQ(spControl->GetStartTime(), -FLT_MAX);
    EXPECT_FLOAT_EQ(spControl->ComputeScaledTime(30.0f), 0.5f);
    EXPECT_EQ(spControl->GetStartTime(), 30.0f);

    // APP_TIME controllers keep their start time through Start and Stop and count from time 0.
    NiRefPtr<TimeTestController> spAppTime = new TimeTestController;
    // New controllers are active, so it is switched off first to show that Start turns it on.
    spAppTime->SetActive(false);
    spAppTime->Start(10.0f);
    EXPECT_TRUE(spAppTime->GetActive());
    EXPECT_EQ(spAppTime->GetStartTime(), -FLT_MAX);
    spAppTime->SetBeginKeyTime(0.0f);
    spAppTime->SetEndKeyTime(100.0f);
    EXPECT_FLOAT_EQ(spAppTime->ComputeScaledTime(12.0f), 12.0f);
    spAppTime->Stop();
    // Set by the computation at 12, not by Start(10), and left in place by Stop.
    EXPECT_EQ(spAppTime->GetStartTime(), 12.0f);
    // Stop cleared the last time, yet the result is 15 and not 3, because APP_TIME starts over by
    // counting from time 0.
    EXPECT_FLOAT_EQ(spAppTime->ComputeScaledTime(15.0f), 15.0f);
}

// --- Target ------------------------------------------------------------------------------------------------------

TEST_F(NiTimeControllerTest, SetTargetMovesTheControllerBetweenChains)
{
    NiRefPtr<TestNamedObject> spA = new TestNamedObject;
    NiRefPtr<TestNamedObject> spB = new TestNamedObject;
    NiRefPtr<TimeTestController> spOther = new TimeTestController;
    spOther->SetTarget(spA);

    // Held only by the chains: moving it must not drop the last reference half-way.
    auto* pkControl = new TimeTestController;
    // SetTarget puts the controller at the head of the new target's chain, in front of spOther.
    pkControl->SetTarget(spA);
    EXPECT_EQ(pkControl->GetTarget(), spA.Get());
    EXPECT_EQ(spA->GetControllers(), pkControl);
    EXPECT_EQ(pkControl->GetNext(), spOther.Get());
    // The one reference is held by the chain. The controller's pointer to its target and the raw
    // pointer here do not count.
    EXPECT_EQ(pkControl->GetRefCount(), 1u);

    // Setting the same target again must leave the chain at two entries and not insert the
    // controller a second time, which would link it to itself.
    pkControl->SetTarget(spA);
    EXPECT_EQ(NiTimeController::CountChain(spA->GetControllers()), 2u);

    pkControl->SetTarget(spB);
    EXPECT_EQ(pkControl->GetTarget(), spB.Get());
    // spOther moves up to the head, so the old chain was closed up behind the controller that
    // left.
    EXPECT_EQ(spA->GetControllers(), spOther.Get());
    EXPECT_EQ(spB->GetControllers(), pkControl);
    EXPECT_EQ(pkControl->GetNext(), nullptr);
    EXPECT_EQ(pkControl->GetRefCount(), 1u);

    // Already in the new target's chain (put there directly): not added twice.
    NiRefPtr<TimeTestController> spListed = new TimeTestController;
    // Links the controller without setting its target, so SetTarget finds the two sides out of
    // step.
    spB->PrependController(spListed);
    spListed->SetTarget(spB);
    EXPECT_EQ(NiTimeController::CountChain(spB->GetControllers()), 2u);
    EXPECT_EQ(spB->GetControllers(), spListed.Get());

    // Needed before the next call: taking the controller out of the chain drops the chain's
    // reference, and without this one the controller would be destroyed while the test still uses
    // it.
    NiRefPtr<TimeTestController> spHold = pkControl;
    pkControl->SetTarget(nullptr);
    EXPECT_EQ(pkControl->GetTarget(), nullptr);
    EXPECT_EQ(NiTimeController::CountChain(spB->GetControllers()), 1u);
    EXPECT_EQ(pkControl->GetRefCount(), 1u);
}

TEST_F(NiTimeControllerTest, ControllersHeldElsewhereForgetADestroyedTarget)
{
    NiRefPtr<TimeTestController> spHeld = new TimeTestController;
    NiRefPtr<TimeTestController> spSecond = new TimeTestController;
    {
        NiRefPtr<TestNamedObject> spTarget = new TestNamedObject;
        // The chain holds references to both controllers, but neither holds one to the target, so
        // the target dies at the end of this block while they live on.
        spSecond->SetTarget(spTarget);
        spHeld->SetTarget(spTarget);
        ASSERT_EQ(spHeld->GetTarget(), spTarget.Get());
    }
    // The sanitisers report any later use of the freed target.
    EXPECT_EQ(spHeld->GetTarget(), nullptr);
    EXPECT_EQ(spSecond->GetTarget(), nullptr);
    // With the target already cleared this has no chain to leave, and must not reach for the old
    // one.
    spHeld->SetTarget(nullptr);
}

// --- Streaming ---------------------------------------------------------------------------------------------------

TEST_F(NiTimeControllerTest, RoundTripKeepsTimingTargetsAndSavedChain)
{
    NiRefPtr<TestNamedObject> spObject = new TestNamedObject;
    spObject->SetName("Arm");
    NiRefPtr<TimeTestController> spLast = new TimeTestController;
    NiRefPtr<TimeTestController> spUnsaved = new TimeTestController;
    NiRefPtr<TimeTestController> spFirst = new TimeTestController;
    // Each call inserts at the head, so the chain ends up as first, unsaved, last, with the
    // unsaved one in the middle.
    spLast->SetTarget(spObject);
    spUnsaved->SetTarget(spObject);
    spFirst->SetTarget(spObject);
    spUnsaved->m_bSaved = false;
    // Bit 7 set and bit 6 clear: loading sets bit 6 and clears bit 7; bit 5 and the high bits are kept.
    spFirst->SetRawFlags(0x80BB);
    spFirst->SetFrequency(2.0f);
    spFirst->SetPhase(-0.5f);
    spFirst->SetBeginKeyTime(1.0f);
    spFirst->SetEndKeyTime(4.0f);
    spLast->SetCycleType(NiTimeController::REVERSE);

    NiRefPtr<NiObject> spLoaded = SaveAndLoad(spObject);
    auto* pkLoaded = NiCastTo<TestNamedObject>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    // The link has to skip the unsaved controller and lead from the first straight to the last,
    // instead of ending at the gap.
    ASSERT_EQ(NiTimeController::CountChain(pkLoaded->GetControllers()), 2u);
    auto* pkFirst = NiCastTo<TimeTestController>(pkLoaded->GetControllers());
    ASSERT_NE(pkFirst, nullptr);
    auto* pkLast = NiCastTo<TimeTestController>(pkFirst->GetNext());
    ASSERT_NE(pkLast, nullptr);
    // 0x80BB without bit 7 is 0x803B, and with bit 6 added it is 0x807B.
    EXPECT_EQ(pkFirst->GetFlags(), 0x807B);
    EXPECT_EQ(pkFirst->GetFrequency(), 2.0f);
    EXPECT_EQ(pkFirst->GetPhase(), -0.5f);
    EXPECT_EQ(pkFirst->GetBeginKeyTime(), 1.0f);
    EXPECT_EQ(pkFirst->GetEndKeyTime(), 4.0f);
    EXPECT_EQ(pkFirst->GetTarget(), pkLoaded);
    EXPECT_EQ(pkLast->GetTarget(), pkLoaded);
    EXPECT_EQ(pkLast->GetCycleType(), NiTimeController::REVERSE);
    // An unset key range goes through the file unchanged, with begin still above end.
    EXPECT_EQ(pkLast->GetBeginKeyTime(), FLT_MAX);
    EXPECT_EQ(pkLast->GetEndKeyTime(), -FLT_MAX);
    EXPECT_TRUE(pkLast->EqualsObject(spLast));
    // The unsaved controller was not written at all: the file holds the object and two controllers.
    NiObjectStream kOut;
    kOut.InsertTopObject(spObject);
    void* pvData = nullptr;
    std::uint32_t uiSize = 0;
    ASSERT_TRUE(kOut.Save(pvData, uiSize));
    NiObjectStream kIn;
    // Inspection lets the test count what is in the file, including objects that nothing would
    // link to.
    kIn.SetInspection(true);
    EXPECT_TRUE(kIn.Load(pvData, uiSize));
    // Save allocates the buffer and leaves it to the caller to free, which may only happen after
    // the load has read it.
    NiEngineFree(pvData);
    EXPECT_EQ(kIn.GetInspectedObjectCount(), 3u);
}

TEST_F(NiTimeControllerTest, OldFilesConvertTheFlags)
{
    // One stored flag word with the flags it should become and the word handed to the stream for
    // older versions. The test controller records that word in m_usLegacyFlagsSeen.
    struct FlagCase
    {
        std::uint32_t uiVersion;
        std::uint16_t usFileFlags;
        std::uint8_t ucBackwards;
        std::uint16_t usExpected;
        std::uint16_t usLegacyWord; // 0xFFFF: the stream word is not written
    };
    const FlagCase akCases[] = {
        // Below 10.0.1.1: a zero bit enters at bit 4 (0xFF -> 0x1EF), the word keeps that, the flags bits 0-4.
        {0x04020100, 0x00FF, 0, 0x004F, 0x01EF},
        {0x0A000100, 0x8018, 0, 0x0048, 0x0028},
        // 10.0.1.1: the separate byte sets or clears Play Backwards.
        {0x0A000101, 0x0008, 1, 0x0058, 0x0018},
        {0x0A000101, 0x00FF, 0, 0x004F, 0x00EF},
        // From 10.0.1.2 the word stays untouched; bit 5 is cleared below 10.1.0.109 only.
        {0x0A000102, 0x00FF, 0, 0x005F, 0xFFFF},
        {0x0A01006C, 0x0020, 0, 0x0040, 0xFFFF},
        {0x0A01006D, 0x00BF, 0, 0x007F, 0xFFFF},
        {0x14020007, 0x8123, 0, 0x8163, 0xFFFF},
    };
    for (const FlagCase& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << kCase.uiVersion << " " << kCase.usFileFlags);
        const std::vector<std::uint8_t> kBytes = BuildSceneFile(
            kCase.uiVersion,
            {{"TimeTestController", ControllerBody(kCase.uiVersion, kCase.usFileFlags, NiObjectStream::NULL_LINK_ID,
                                                   NiObjectStream::NULL_LINK_ID, kCase.ucBackwards)}},
            {}, {0});
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, kBytes);
        auto* pkControl = NiCastTo<TimeTestController>(spLoaded.Get());
        ASSERT_NE(pkControl, nullptr) << kStream.GetMessage();
        EXPECT_EQ(pkControl->GetFlags(), kCase.usExpected);
        EXPECT_EQ(pkControl->m_usLegacyFlagsSeen, kCase.usLegacyWord);
        // The timing fields follow the flags in the body, so correct values here also show that
        // the flags, whatever their version, were read at the right size.
        EXPECT_EQ(pkControl->GetFrequency(), 2.0f);
        EXPECT_EQ(pkControl->GetPhase(), 0.25f);
        EXPECT_EQ(pkControl->GetBeginKeyTime(), 1.0f);
        EXPECT_EQ(pkControl->GetEndKeyTime(), 3.0f);
    }
}

TEST_F(NiTimeControllerTest, LoadedTargetIsLinkedWithoutTouchingItsChain)
{
    // Three versions with different bodies: inline name and null extra data link, inline name with
    // the extra backwards byte, and string table with an extra data count.
    for (std::uint32_t uiVersion : {0x04020100u, 0x0A000101u, 0x14020007u})
    {
        SCOPED_TRACE(uiVersion);
        // Object 0 names controller 1 as its head; 1 -> 2; both target object 0.
        const std::vector<std::uint8_t> kBytes =
            BuildSceneFile(uiVersion,
                           {{"TestNamedObject", NamedBody(uiVersion, 1)},
                            {"TimeTestController", ControllerBody(uiVersion, 0x000C, 2, 0)},
                            {"TimeTestController", ControllerBody(uiVersion, 0x000C, NiObjectStream::NULL_LINK_ID, 0)}},
                           {"Owner"}, {0});
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, kBytes);
        auto* pkOwner = NiCastTo<TestNamedObject>(spLoaded.Get());
        ASSERT_NE(pkOwner, nullptr) << kStream.GetMessage();
        // The file already spells out the chain. If linking a target also inserted the controller,
        // as SetTarget does, the chain would be changed while it is being rebuilt.
        ASSERT_EQ(NiTimeController::CountChain(pkOwner->GetControllers()), 2u);
        EXPECT_EQ(pkOwner->GetControllers()->GetTarget(), pkOwner);
        EXPECT_EQ(pkOwner->GetControllers()->GetNext()->GetTarget(), pkOwner);
    }
}

// Files below 10.0.1.16 keep no consistency that counts for animated vertex data: a controller that changes vertex
// data marks its target's data VOLATILE once the file is linked, wherever it stands in the file. From 10.0.1.16 on
// the stored consistency stays.
TEST_F(NiTimeControllerTest, OldFilesMarkAnimatedVertexDataVolatile)
{
    const std::uint32_t NO_LINK = NiObjectStream::NULL_LINK_ID;
    struct MarkCase
    {
        const char* pcName;
        std::uint32_t uiVersion;
        bool bControllerFirst;
        bool bChangesVertexData;
        std::uint16_t usExpected;
    };
    const MarkCase akCases[] = {
        {"shape, controller, data", 0x0A000100, false, true, NiGeometryData::VOLATILE},
        {"controller before its target", 0x0A000102, true, true, NiGeometryData::VOLATILE},
        {"controller that leaves vertex data alone", 0x0A000102, false, false, NiGeometryData::STATIC},
        {"10.0.1.16 keeps the stored consistency", 0x0A000110, false, true, NiGeometryData::STATIC},
        {"current file, controller first", NiObjectStream::CURRENT_VERSION, true, true, NiGeometryData::STATIC},
    };
    NiRefPtr<NiTriShapeData> spData = new NiTriShapeData(3, NewVectors({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}), nullptr,
                                                         nullptr, nullptr, 0, 0, 1, NewIndices({0, 1, 2}));
    // All cases write this same data object with STATIC, so VOLATILE after loading can only come
    // from the marking step.
    spData->SetConsistency(NiGeometryData::STATIC);

    for (const MarkCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        // Must be set before the load, since the question is asked while the file is being linked.
        VertexDataTestController::ms_bChangesVertexData = kCase.bChangesVertexData;
        const std::uint32_t v = kCase.uiVersion;
        // Objects: shape, controller, data; or controller, shape, data.
        const std::uint32_t uiShape = kCase.bControllerFirst ? 1 : 0;
        const std::uint32_t uiControl = kCase.bControllerFirst ? 0 : 1;
        SceneFileObject kShape{"NiTriShape", TriangleGeometryFiles::TriShapeBody(v, uiControl, 2)};
        SceneFileObject kControl{"VertexDataTestController", ControllerBody(v, 0x000C, NO_LINK, uiShape)};
        std::vector<SceneFileObject> kObjects = {kShape, kControl};
        // Brings the list in line with the indices already written into the bodies. Without the
        // swap, the links would name objects of the wrong class.
        if (kCase.bControllerFirst)
            std::swap(kObjects[0], kObjects[1]);
        kObjects.push_back({"NiTriShapeData", TriangleGeometryFiles::TriShapeDataBody(v, *spData)});

        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, BuildSceneFile(v, kObjects, {"Shape"}, {uiShape}));
        auto* pkShape = NiCastTo<NiTriShape>(spLoaded.Get());
        ASSERT_NE(pkShape, nullptr) << kStream.GetMessage();
        ASSERT_NE(pkShape->GetControllers(), nullptr);
        EXPECT_EQ(pkShape->GetControllers()->GetTarget(), pkShape);
        ASSERT_NE(pkShape->GetModelData(), nullptr);
        EXPECT_EQ(pkShape->GetModelData()->GetConsistency(), kCase.usExpected);
    }
}

TEST_F(NiTimeControllerTest, MalformedLinksFailTheLoad)
{
    const std::uint32_t uiVersion = NiObjectStream::CURRENT_VERSION;
    struct LinkCase
    {
        const char* pcName;
        std::vector<SceneFileObject> kObjects;
    };
    // In turn: object 0 names itself as next, objects 0 and 1 name each other, a controller names
    // a controller (itself) as its target, and a next link leads to a named object. The first two
    // would make a walk along the chain run forever.
    const LinkCase akCases[] = {
        {"next is itself", {{"TimeTestController", ControllerBody(uiVersion, 0x000C, 0)}}},
        {"two controllers in a circle",
         {{"TimeTestController", ControllerBody(uiVersion, 0x000C, 1)},
          {"TimeTestController", ControllerBody(uiVersion, 0x000C, 0)}}},
        {"target is no named object", {{"TimeTestController", ControllerBody(uiVersion, 0x000C, 0xFFFFFFFF, 0)}}},
        {"next is no controller",
         {{"TimeTestController", ControllerBody(uiVersion, 0x000C, 1)}, {"TestNamedObject", NamedBody(uiVersion, 0)}}},
    };
    for (const LinkCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        const std::vector<std::uint8_t> kBytes = BuildSceneFile(uiVersion, kCase.kObjects, {"Owner"}, {0});
        NiObjectStream kStream;
        EXPECT_EQ(LoadSceneBytes(kStream, kBytes).Get(), nullptr);
        // The code tells a refused structure from other reasons for getting no object back.
        EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
    }
}

// Chains are checked in one pass over the links: a chain up to the limit loads, a longer one is refused; a
// controller whose target does not hold it in its chain forgets that target (it would outlive it unnoticed).
TEST_F(NiTimeControllerTest, LoadedChainsAreBoundedAndTargetsMustHoldTheirControllers)
{
    const std::uint32_t v = NiObjectStream::CURRENT_VERSION;
    const std::uint32_t NO_LINK = NiObjectStream::NULL_LINK_ID;
    // Tests both sides of the limit: exactly the maximum, then one more.
    for (std::uint32_t uiLength : {NiObjectStream::MAX_CONTROLLER_CHAIN, NiObjectStream::MAX_CONTROLLER_CHAIN + 1})
    {
        SCOPED_TRACE(uiLength);
        // Object 0 holds controller 1, which leads through every other controller; all target object 0.
        std::vector<SceneFileObject> kObjects = {{"TestNamedObject", NamedBody(v, 1)}};
        // Controllers take indices 1 to uiLength. Each one links to the next index and the last
        // one ends the chain.
        for (std::uint32_t i = 1; i <= uiLength; i++)
            kObjects.push_back({"TimeTestController", ControllerBody(v, 0x000C, i < uiLength ? i + 1 : NO_LINK, 0)});
        NiObjectStream kStream;
        NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kStream, BuildSceneFile(v, kObjects, {"Owner"}, {0}));
        // Holds the check to a number of steps that grows in line with the object count. Walking
        // the rest of the chain again from each controller would far exceed three steps per
        // object.
        EXPECT_LE(kStream.GetStructureCheckSteps(), 3u * kObjects.size());
        if (uiLength <= NiObjectStream::MAX_CONTROLLER_CHAIN)
        {
            auto* pkOwner = NiCastTo<TestNamedObject>(spLoaded.Get());
            ASSERT_NE(pkOwner, nullptr) << kStream.GetMessage();
            EXPECT_EQ(NiTimeController::CountChain(pkOwner->GetControllers()), uiLength);
        }
        else
        {
            EXPECT_EQ(spLoaded.Get(), nullptr);
            EXPECT_EQ(kStream.GetResultCode(), NiObjectStream::RESULT_MALFORMED);
            // The message is expected to name the length of the refused chain, one above the
            // limit.
            EXPECT_NE(std::string(kStream.GetMessage()).find("1025 controllers"), std::string::npos)
                << kStream.GetMessage();
        }
    }

    // Object 0 holds controller 2 whose target is object 1; object 1 holds nothing. Both are top-level.
    const std::vector<std::uint8_t> kBytes =
        BuildSceneFile(v,
                       {{"TestNamedObject", NamedBody(v, 2)},
                        {"TestNamedObject", NamedBody(v, NO_LINK)},
                        {"TimeTestController", ControllerBody(v, 0x000C, NO_LINK, 1)}},
                       {"Owner"}, {0, 1});
    NiObjectStream kStream;
    // Loaded directly because the stream must stay in the test's hands: its object list is read
    // here and emptied below.
    ASSERT_TRUE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()))) << kStream.GetMessage();
    NiRefPtr<NiObject> spOwner = kStream.GetObjectAt(0);
    NiTimeController* pkControl = static_cast<TestNamedObject*>(spOwner.Get())->GetControllers();
    ASSERT_NE(pkControl, nullptr);
    // The controller says its target is object 1, but that object does not hold it in its chain.
    // Such a target would have no way to clear the pointer when it is destroyed, so the load drops
    // it.
    EXPECT_EQ(pkControl->GetTarget(), nullptr);
    // The other object goes while the controller lives on: nothing points at it.
    kStream.RemoveAllObjects();
    pkControl->Update(1.0f);
}

// --- Cloning, equality, viewer strings ---------------------------------------------------------------------------

TEST_F(NiTimeControllerTest, CloningCopiesTimingAndRetargetsTheChain)
{
    NiRefPtr<TestNamedObject> spObject = new TestNamedObject;
    NiRefPtr<TimeTestController> spSecond = new TimeTestController;
    NiRefPtr<TimeTestController> spFirst = new TimeTestController;
    // The second is attached first, as each SetTarget inserts at the head. The chain then reads
    // first, second.
    spSecond->SetTarget(spObject);
    spFirst->SetTarget(spObject);
    spFirst->SetAnimType(NiTimeController::APP_INIT);
    spFirst->SetFrequency(3.0f);
    spFirst->SetPhase(1.0f);
    spFirst->SetBeginKeyTime(0.0f);
    spFirst->SetEndKeyTime(50.0f);
    spFirst->Start(2.0f);
    // The first computation only sets the base. The one at 5 then adds a step of 1 times frequency
    // 3, so the accumulated time is 3, free of the phase.
    spFirst->ComputeScaledTime(4.0f);
    spFirst->ComputeScaledTime(5.0f);

    NiCloningProcess kCloning;
    NiRefPtr<NiObject> spClone = spObject->CloneUsing(kCloning);
    auto* pkClone = NiCastTo<TestNamedObject>(spClone.Get());
    ASSERT_NE(pkClone, nullptr);
    ASSERT_EQ(NiTimeController::CountChain(pkClone->GetControllers()), 2u);
    auto* pkFirst = NiCastTo<TimeTestController>(pkClone->GetControllers());
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_NE(pkFirst, spFirst.Get());
    // The clone must point at the cloned object and not the original, or the two objects would
    // share controllers' targets.
    EXPECT_EQ(pkFirst->GetTarget(), pkClone);
    EXPECT_EQ(pkFirst->GetNext()->GetTarget(), pkClone);
    EXPECT_NE(pkFirst->GetNext(), spSecond.Get());
    EXPECT_EQ(pkFirst->GetFlags(), spFirst->GetFlags());
    // Running state is copied too, so the clone carries on from the same moment as the original.
    EXPECT_EQ(pkFirst->GetStartTime(), 2.0f);
    EXPECT_EQ(pkFirst->GetLastTime(), 5.0f);
    EXPECT_EQ(pkFirst->GetAccumulatedTime(), 3.0f);
    EXPECT_TRUE(pkFirst->EqualsObject(spFirst));
    // FinishClone reached the whole chain.
    bool bDone = false;
    // The process map has an entry for the second controller, although only the object itself was
    // asked to clone.
    EXPECT_TRUE(kCloning.GetProcessMap().GetAt(spSecond, bDone));

    // A controller cloned on its own has no target; a target cloned as another class gives none either.
    NiRefPtr<NiObject> spAlone = spFirst->Clone();
    EXPECT_EQ(static_cast<TimeTestController*>(spAlone.Get())->GetTarget(), nullptr);
    // The next link is followed even without a target, so the clone of the first brings a clone of
    // the second along.
    EXPECT_EQ(NiTimeController::CountChain(static_cast<TimeTestController*>(spAlone.Get())), 2u);
    NiCloningProcess kOtherClass;
    NiRefPtr<TimeTestController> spImpostor = new TimeTestController;
    // Plants a controller as the clone of the named object. Retargeting finds an entry of a class
    // that cannot be a target and must end up with null instead of a wrong cast.
    kOtherClass.GetCloneMap().SetAt(spObject, spImpostor);
    NiRefPtr<NiObject> spRetargeted = spSecond->MakeCloneCopy(kOtherClass);
    EXPECT_EQ(static_cast<TimeTestController*>(spRetargeted.Get())->GetTarget(), nullptr);
}

TEST_F(NiTimeControllerTest, EqualityComparesFlagsTimingAndTargetPresence)
{
    NiRefPtr<TestNamedObject> spA = new TestNamedObject;
    NiRefPtr<TestNamedObject> spB = new TestNamedObject;
    NiRefPtr<TimeTestController> spLeft = new TimeTestController;
    NiRefPtr<TimeTestController> spRight = new TimeTestController;
    EXPECT_TRUE(spLeft->EqualsObject(spRight));
    EXPECT_FALSE(spLeft->EqualsObject(nullptr));
    EXPECT_FALSE(spLeft->EqualsObject(spA));

    // Different targets compare equal; only their presence counts. Start and last times do not count.
    spLeft->SetTarget(spA);
    EXPECT_FALSE(spLeft->EqualsObject(spRight));
    spRight->SetTarget(spB);
    EXPECT_TRUE(spLeft->EqualsObject(spRight));
    // Sets the start and last times of one side only, and the two still compare equal.
    spLeft->ComputeScaledTime(3.0f);
    EXPECT_TRUE(spLeft->EqualsObject(spRight));

    using Change = void (*)(TimeTestController*);
    // One change per entry, each applied to a fresh controller. Bit 8 lies outside the fields the
    // named setters write, so the flag word is compared as a whole.
    const Change akChanges[] = {
        [](TimeTestController* pkC) { pkC->SetPlayBackwards(true); },
        [](TimeTestController* pkC) { pkC->SetRawFlags(static_cast<std::uint16_t>(pkC->GetFlags() | 0x0100)); },
        [](TimeTestController* pkC) { pkC->SetFrequency(2.0f); },
        [](TimeTestController* pkC) { pkC->SetPhase(0.5f); },
        [](TimeTestController* pkC) { pkC->SetBeginKeyTime(0.0f); },
        [](TimeTestController* pkC) { pkC->SetEndKeyTime(1.0f); },
    };
    for (Change pfnChange : akChanges)
    {
        NiRefPtr<TimeTestController> spChanged = new TimeTestController;
        // spLeft has a target, so this one needs one as well. Otherwise the missing target alone
        // would make them unequal and the change would go untested.
        spChanged->SetTarget(spB);
        pfnChange(spChanged);
        EXPECT_FALSE(spLeft->EqualsObject(spChanged));
        // Takes the controller out of the chain on spB again, so the chain does not grow from one
        // change to the next.
        spChanged->SetTarget(nullptr);
    }
    spRight->SetTarget(nullptr);
    spLeft->SetTarget(nullptr);
}

TEST_F(NiTimeControllerTest, ViewerStrings)
{
    NiRefPtr<TimeTestController> spControl = new TimeTestController;
    std::vector<std::string> kLines = ViewerLines(spControl);
    ASSERT_EQ(kLines.size(), 15u);
    EXPECT_EQ(kLines[0], "--- NiObject ---");
    const std::vector<std::string> kExpected = {"--- NiTimeController ---",
                                                "m_fFrequency = 1",
                                                "m_fPhase = 0",
                                                "m_fLoKeyTime = 3.40282e+38",
                                                "m_fHiKeyTime = -3.40282e+38",
                                                "m_fStartTime = -3.40282e+38",
                                                "m_fLastTime = -3.40282e+38"};
    for (std::size_t i = 0; i < kExpected.size(); i++)
        EXPECT_EQ(kLines[3 + i], kExpected[i]);
    // Only the start of the line is compared, since the text after it depends on the pointer.
    EXPECT_EQ(kLines[10].rfind("m_pkTarget = ", 0), 0u);
    EXPECT_EQ(kLines[11], "anim type = APP_TIME");
    EXPECT_EQ(kLines[12], "cycle type = CLAMP");
    EXPECT_EQ(kLines[13], "Active = true");
    EXPECT_EQ(kLines[14], "Play Backwards = false");

    struct TextCase
    {
        std::uint16_t usFlags;
        const char* pcAnim;
        const char* pcCycle;
        const char* pcActive;
        const char* pcBackwards;
    };
    // 0x0001 is APP_INIT with cycle type 0 and nothing else. 0x001A sets bits 1, 3 and 4: REVERSE,
    // active and backwards. 0x0006 gives cycle type 3, which has no name.
    for (const TextCase& kCase :
         {TextCase{0x0001, "anim type = APP_INIT", "cycle type = LOOP", "Active = false", "Play Backwards = false"},
          TextCase{0x001A, "anim type = APP_TIME", "cycle type = REVERSE", "Active = true", "Play Backwards = true"},
          TextCase{0x0006, "anim type = APP_TIME", "cycle type = UNKNOWN!!!", "Active = false",
                   "Play Backwards = false"}})
    {
        spControl->SetRawFlags(kCase.usFlags);
        kLines = ViewerLines(spControl);
        ASSERT_EQ(kLines.size(), 15u);
        EXPECT_EQ(kLines[11], kCase.pcAnim);
        EXPECT_EQ(kLines[12], kCase.pcCycle);
        EXPECT_EQ(kLines[13], kCase.pcActive);
        EXPECT_EQ(kLines[14], kCase.pcBackwards);
    }
}

// --- Tree walks --------------------------------------------------------------------------------------------------

TEST_F(NiTimeControllerTest, StartStopRestartTheObjectsChain)
{
    NiRefPtr<TestNamedObject> spObject = new TestNamedObject;
    NiRefPtr<TimeTestController> spInit = new TimeTestController;
    NiRefPtr<TimeTestController> spTime = new TimeTestController;
    spInit->SetAnimType(NiTimeController::APP_INIT);
    spInit->SetTarget(spObject);
    spTime->SetTarget(spObject);
    // Gives the APP_TIME controller a start time of 1, so it can be seen to survive the calls
    // below.
    spTime->ComputeScaledTime(1.0f);

    NiTimeController::StopControllersInTree(spObject);
    EXPECT_FALSE(spInit->GetActive());
    EXPECT_FALSE(spTime->GetActive());
    // Stopping clears the last time for both anim types, and the start time only for APP_INIT.
    EXPECT_EQ(spTime->GetLastTime(), -FLT_MAX);

    NiTimeController::StartControllersInTree(spObject, 7.0f);
    EXPECT_TRUE(spInit->GetActive());
    EXPECT_TRUE(spTime->GetActive());
    EXPECT_EQ(spInit->GetStartTime(), 7.0f);
    // The 7 passed to the walk is ignored by this controller, which keeps the 1 from its own first
    // computation.
    EXPECT_EQ(spTime->GetStartTime(), 1.0f);

    NiTimeController::RestartControllersInTree(spObject);
    EXPECT_TRUE(spInit->GetActive());
    // A restart forgets the 7 and leaves the start time to the next computation.
    EXPECT_EQ(spInit->GetStartTime(), -FLT_MAX);

    // Null objects are ignored.
    NiTimeController::StartControllersInTree(nullptr, 1.0f);
    NiTimeController::StopControllersInTree(nullptr);
    NiTimeController::RestartControllersInTree(nullptr);
}

TEST_F(NiTimeControllerTest, TreeWalksReachPropertiesAndChildren)
{
    // root (node) -> { hole, leaf (scene object with a property), inner (node) -> deep (node) }
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiAVObject> spLeaf = new NiAVObject;
    NiRefPtr<NiNode> spInner = new NiNode;
    NiRefPtr<NiNode> spDeep = new NiNode;
    NiRefPtr<NiZBufferProperty> spProperty = new NiZBufferProperty;
    // Slot 0 is left empty on purpose: the walk must step over a null child and go on to the rest.
    spRoot->SetAt(1, spLeaf);
    spRoot->SetAt(2, spInner);
    spInner->AddChildNode(spDeep);
    spLeaf->AddRenderProperty(spProperty);
    // A property without controllers, so the walk also meets an empty chain.
    spLeaf->AddRenderProperty(new NiZBufferProperty);

    std::vector<NiRefPtr<TimeTestController>> kControls;
    // The order fixes the indices used at the end: 0 root, 1 leaf, 2 inner, 3 deep, 4 property.
    for (NiObjectNET* pkObject : std::initializer_list<NiObjectNET*>{spRoot, spLeaf, spInner, spDeep, spProperty})
    {
        NiRefPtr<TimeTestController> spControl = new TimeTestController;
        // APP_INIT controllers take the start time they are given, which makes the effect of the
        // start and restart walks visible.
        spControl->SetAnimType(NiTimeController::APP_INIT);
        spControl->SetTarget(pkObject);
        kControls.push_back(spControl);
    }
    // An object outside the tree keeps its state.
    NiRefPtr<NiNode> spOutside = new NiNode;
    NiRefPtr<TimeTestController> spOutsideControl = new TimeTestController;
    spOutsideControl->SetTarget(spOutside);

    NiTimeController::StopControllersInTree(spRoot);
    for (const auto& spControl : kControls)
    {
        EXPECT_FALSE(spControl->GetActive());
        EXPECT_EQ(spControl->GetStartTime(), -FLT_MAX);
    }
    NiTimeController::StartControllersInTree(spRoot, 4.0f);
    for (const auto& spControl : kControls)
    {
        EXPECT_TRUE(spControl->GetActive());
        EXPECT_EQ(spControl->GetStartTime(), 4.0f);
    }
    NiTimeController::RestartControllersInTree(spRoot);
    for (const auto& spControl : kControls)
    {
        EXPECT_TRUE(spControl->GetActive());
        // The 4 set by the previous walk is gone, so the restart reached all five controllers,
        // including the one on the property.
        EXPECT_EQ(spControl->GetStartTime(), -FLT_MAX);
    }
    // A subtree walk leaves the rest of the tree alone.
    NiTimeController::StopControllersInTree(spInner);
    EXPECT_TRUE(kControls[0]->GetActive());
    EXPECT_TRUE(kControls[1]->GetActive());
    EXPECT_FALSE(kControls[2]->GetActive());
    EXPECT_FALSE(kControls[3]->GetActive());
    EXPECT_TRUE(spOutsideControl->GetActive());
}
} // namespace
