/*
 * Tests the renderer's public interface: the frame cycle, render target group use, batches, camera
 * data, pixel mapping, purge hooks and the few objects the renderer holds. The public calls check
 * state first and only then reach the device operations prefixed Do_, which the recording renderer
 * logs and can make fail on request. The required nesting is BeginFrame, begin using a group, draw
 * or batch, end using the group, EndFrame, DisplayFrame, with the renderer lock held while a group
 * is in use. Most tests bring the renderer to a given state, clear the log, make a call and
 * compare the log with the exact expected calls.
 */
#include "NiRenderer.h"

#include "Ni2DBuffer.h"
#include "NiActiveProperties.h"
#include "NiAlphaAccumulator.h"
#include "NiCamera.h"
#include "NiDebugLines.h"
#include "NiEffectState.h"
#include "NiMaterial.h"
#include "NiMaterialProperty.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiShader.h"
#include "NiTArray.h"
#include "NiTriShape.h"
#include "NiTriStrips.h"
#include "NiViewportRect.h"
#include "RendererTestObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Stand-ins for objects the renderer only passes on: it never looks inside them.
template <class T> T* RendererTestHandle(std::uintptr_t uiValue)
{
    // Only the address matters: it is compared or printed. A handle must not go to code that reads
    // the object, which is why the batch tests below create real shapes.
    return reinterpret_cast<T*>(uiValue);
}

// Gives each test a current renderer with a 640 by 480 default group, outside a frame and with an
// empty log.
class NiRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new NiRecordingRenderer;
        // The buffer has no renderer data, which is enough here because the tests need its size
        // and the group's address, not a real surface.
        m_spGroup = NiRenderTargetGroup::Create(Ni2DBuffer::Create(640, 480), m_spRenderer, nullptr);
        m_spRenderer->SetDefaultRenderTargetGroup(m_spGroup);
        // Setup may itself leave calls in the log. Clearing it here lets tests compare the whole
        // log and not search for their own part.
        m_spRenderer->ClearLog();
    }

    void TearDown() override
    {
        m_spGroup = nullptr;
        m_spRenderer = nullptr;
    }

    // Brings the renderer into a frame with the default group in use and clears the log.
    void EnterDrawing()
    {
        // A fatal assertion in a helper leaves only the helper, so after a failure here the
        // calling test goes on in the wrong state and may report further errors.
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        m_spRenderer->ClearLog();
    }

    std::int32_t FrameState() const { return m_spRenderer->GetFrameState(); }
    // Counts nested takings of the lock, so 0 means free and 1 means that one taking is still
    // open.
    std::uint32_t LockDepth() const { return m_spRenderer->GetRendererLock().GetLockDepth(); }

    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiRenderTargetGroup> m_spGroup;
};

TEST_F(NiRendererTest, ConstructionMakesTheRendererCurrentAndDestructionClearsIt)
{
    EXPECT_EQ(NiRenderer::GetRenderer(), m_spRenderer.Get());
    EXPECT_EQ(FrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    EXPECT_EQ(m_spRenderer->GetFrameID(), 0u);
    EXPECT_FALSE(m_spRenderer->IsRenderTargetGroupInUse());
    EXPECT_FALSE(m_spRenderer->IsBatchOpen());

    // The fixture's group is still alive here. The renderer is destroyed all the same, so a group
    // holds no counted reference to the renderer it was created with.
    m_spRenderer = nullptr;
    EXPECT_EQ(NiRenderer::GetRenderer(), nullptr);
}

TEST_F(NiRendererTest, FrameRunsThroughStatesZeroOneThreeZero)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    EXPECT_EQ(FrameState(), NiRenderer::FRAMESTATE_INSIDE_FRAME);
    ASSERT_TRUE(m_spRenderer->EndFrame());
    EXPECT_EQ(FrameState(), NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    ASSERT_TRUE(m_spRenderer->DisplayFrame());
    EXPECT_EQ(FrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);
    // The frame ID counts displayed frames: it goes up with a successful DisplayFrame, not with
    // BeginFrame or EndFrame.
    EXPECT_EQ(m_spRenderer->GetFrameID(), 1u);

    EXPECT_EQ(m_spRenderer->GetLog(),
              (std::vector<std::string>{"Do_BeginFrame()", "Do_EndFrame()", "Do_DisplayFrame()"}));
}

TEST_F(NiRendererTest, OutOfOrderFrameCallsAreRefusedWithoutReachingTheDevice)
{
    enum Op
    {
        BEGIN,
        END,
        DISPLAY
    };
    struct Case
    {
        int iStepsBefore; // frame operations done first: 0 none, 1 BeginFrame, 2 BeginFrame + EndFrame
        Op eOp;
    };
    // Three states and three operations give nine pairs. These are the six illegal ones; the other
    // three make up the normal cycle.
    const Case akCases[] = {{0, END}, {0, DISPLAY}, {1, BEGIN}, {1, DISPLAY}, {2, BEGIN}, {2, END}};

    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(::testing::Message() << "steps " << kCase.iStepsBefore << " op " << kCase.eOp);
        // A new renderer for each case keeps the state reached by one case out of the next and
        // starts the frame ID at 0.
        NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
        if (kCase.iStepsBefore >= 1)
        {
            ASSERT_TRUE(spRenderer->BeginFrame());
        }
        if (kCase.iStepsBefore >= 2)
        {
            ASSERT_TRUE(spRenderer->EndFrame());
        }
        const std::int32_t eBefore = spRenderer->GetFrameState();
        // Removes the calls made by the preparing steps, so an empty log later proves that the
        // refused operation stopped before the device.
        spRenderer->ClearLog();

        // Starts as true so that an operation without a case in the switch would fail the
        // expectation below.
        bool bResult = true;
        switch (kCase.eOp)
        {
        case BEGIN:
            bResult = spRenderer->BeginFrame();
            break;
        case END:
            bResult = spRenderer->EndFrame();
            break;
        case DISPLAY:
            bResult = spRenderer->DisplayFrame();
            break;
        }
        EXPECT_FALSE(bResult);
        EXPECT_EQ(spRenderer->GetFrameState(), eBefore);
        EXPECT_EQ(spRenderer->GetFrameID(), 0u);
        EXPECT_TRUE(spRenderer->GetCalls().empty());
    }
}

TEST_F(NiRendererTest, FailingDeviceFrameCallsLeaveTheStateUnchanged)
{
    // The test walks through one frame and lets each device call fail before it succeeds. The
    // state must move only after the device has agreed, or the retry would be refused as out of
    // order.
    m_spRenderer->SetAnswer("Do_BeginFrame", false);
    EXPECT_FALSE(m_spRenderer->BeginFrame());
    EXPECT_EQ(FrameState(), NiRenderer::FRAMESTATE_OUTSIDE_FRAME);

    m_spRenderer->SetAnswer("Do_BeginFrame", true);
    m_spRenderer->SetAnswer("Do_EndFrame", false);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // The frame stays open after the failure, so EndFrame can be called again, as happens below.
    EXPECT_FALSE(m_spRenderer->EndFrame());
    EXPECT_EQ(FrameState(), NiRenderer::FRAMESTATE_INSIDE_FRAME);

    m_spRenderer->SetAnswer("Do_EndFrame", true);
    m_spRenderer->SetAnswer("Do_DisplayFrame", false);
    ASSERT_TRUE(m_spRenderer->EndFrame());
    EXPECT_FALSE(m_spRenderer->DisplayFrame());
    // The frame still waits for display and is not counted, so the frame ID stays 0 until a
    // DisplayFrame succeeds.
    EXPECT_EQ(FrameState(), NiRenderer::FRAMESTATE_WAITING_FOR_DISPLAY);
    EXPECT_EQ(m_spRenderer->GetFrameID(), 0u);
}

TEST_F(NiRendererTest, NullRenderTargetGroupIsRefusedWithItsTextAndTakesNoLock)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->ClearLog();
    // Collects the debug messages from here on, so the whole list can be compared with the single
    // expected text.
    RendererDebugCapture kCapture;

    EXPECT_FALSE(m_spRenderer->BeginUsingRenderTargetGroup(nullptr, NiRenderer::CLEAR_ALL));

    EXPECT_EQ(kCapture.GetMessages(),
              (std::vector<std::string>{"NiRenderer::BeginUsingRenderTargetGroup> Failed - NULL pointer for render "
                                        "target. Call BeginUsingDefaultRenderTargetGroup if you intended to use the "
                                        "backbuffer instead."}));
    EXPECT_EQ(LockDepth(), 0u);
    // An owner of 0 means that no thread holds the lock. Together with the empty log it shows that
    // the null check comes before the lock and its hooks.
    EXPECT_EQ(m_spRenderer->GetRendererLock().GetOwningThreadId(), 0u);
    EXPECT_FALSE(m_spRenderer->IsRenderTargetGroupInUse());
    EXPECT_TRUE(m_spRenderer->GetCalls().empty());
}

TEST_F(NiRendererTest, RenderTargetGroupsAreRefusedOutsideAFrameAndWhileOneIsInUse)
{
    RendererDebugCapture kCapture;
    EXPECT_FALSE(m_spRenderer->BeginUsingRenderTargetGroup(m_spGroup, 0));
    EXPECT_FALSE(m_spRenderer->BeginUsingRenderTargetGroup(nullptr, 0)); // the state check comes first
    EXPECT_FALSE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    // Ending without a group in use must fail too, otherwise it would release a lock that was
    // never taken.
    EXPECT_FALSE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(m_spRenderer->GetCalls().empty());
    // The null group would have produced its message had the pointer been checked first. Silence
    // proves that the frame state is tested before the argument.
    EXPECT_TRUE(kCapture.GetMessages().empty());

    EnterDrawing();
    EXPECT_FALSE(m_spRenderer->BeginUsingRenderTargetGroup(m_spGroup, 0));
    EXPECT_FALSE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    // The depth of 1 belongs to the group already in use. A refused begin must not add to it,
    // because no matching end would ever take it off again.
    EXPECT_EQ(LockDepth(), 1u);
    EXPECT_TRUE(m_spRenderer->GetCalls().empty());

    // Nesting needs the first group to end.
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    // The lock is free and the frame still open after the first group ends, so the same group can
    // be used again within one frame.
    EXPECT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spGroup, 0));
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_EQ(LockDepth(), 0u);
}

TEST_F(NiRendererTest, GroupPassHoldsTheRendererLockWithHooksAroundIt)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->ClearLog();

    // The default group is only looked up here; the rest is the same path as
    // BeginUsingRenderTargetGroup with that group.
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
    EXPECT_TRUE(m_spRenderer->IsRenderTargetGroupInUse());
    EXPECT_TRUE(m_spRenderer->IsDrawingAllowed());
    EXPECT_EQ(LockDepth(), 1u);
    // The lock belongs to the calling thread, so the thread that begins a group is also the one
    // that has to end it.
    EXPECT_EQ(m_spRenderer->GetRendererLock().GetOwningThreadId(), GetCurrentThreadId());

    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_FALSE(m_spRenderer->IsRenderTargetGroupInUse());
    EXPECT_EQ(LockDepth(), 0u);

    const std::string kGroup = NiRecordingRenderer::FormatPointer(m_spGroup);
    // The order is what counts: the group is looked up before locking, the hook runs before the
    // device begins, and the unlock hook runs after the device has ended. The 7 is CLEAR_ALL,
    // passed on unchanged.
    EXPECT_EQ(m_spRenderer->GetLog(),
              (std::vector<std::string>{"GetDefaultRenderTargetGroup()", "OnRendererLocked(1)",
                                        "Do_BeginUsingRenderTargetGroup(" + kGroup + ", 7)",
                                        "Do_EndUsingRenderTargetGroup()", "OnRendererUnlocked(1)"}));
}

TEST_F(NiRendererTest, LockHooksRunOnlyForTheOutermostTakingOfTheLock)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->LockRenderer(); // e.g. a precache pass of this thread already holds it
    m_spRenderer->ClearLog();

    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spGroup, 0));
    // The same thread may take the lock again without blocking, which only raises the depth from 1
    // to 2.
    EXPECT_EQ(LockDepth(), 2u);
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_EQ(LockDepth(), 1u);
    // The depth goes from 1 to 2 and back to 1, so it never leaves or reaches 0 and neither hook
    // may run.
    EXPECT_EQ(m_spRenderer->CountCalls("OnRendererLocked"), 0u);
    EXPECT_EQ(m_spRenderer->CountCalls("OnRendererUnlocked"), 0u);

    // The outer taking is the first and last one: its release runs the hook.
    m_spRenderer->UnlockRenderer();
    EXPECT_EQ(m_spRenderer->CountCalls("OnRendererUnlocked"), 1u);
    m_spRenderer->ClearLog();
    // Now the group pass is itself the outermost taking. The depth goes from 0 to 1 and back, so
    // the same two calls run both hooks once.
    ASSERT_TRUE(m_spRenderer->BeginUsingRenderTargetGroup(m_spGroup, 0));
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_EQ(m_spRenderer->CountCalls("OnRendererLocked"), 1u);
    EXPECT_EQ(m_spRenderer->CountCalls("OnRendererUnlocked"), 1u);
    EXPECT_EQ(LockDepth(), 0u);
}

TEST_F(NiRendererTest, FailingDeviceBeginGivesTheLockBack)
{
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    // The lock is already held when the device is asked to begin, so the failure path has to undo
    // it. Otherwise the lock would stay taken with no group in use to release it.
    m_spRenderer->SetAnswer("Do_BeginUsingRenderTargetGroup", false);
    m_spRenderer->ClearLog();

    EXPECT_FALSE(m_spRenderer->BeginUsingRenderTargetGroup(m_spGroup, NiRenderer::CLEAR_ALL));
    EXPECT_EQ(LockDepth(), 0u);
    EXPECT_FALSE(m_spRenderer->IsRenderTargetGroupInUse());
    // The hooks stay in pairs even on failure, so whatever the locked hook sets up is matched by
    // one unlocked call.
    EXPECT_EQ(m_spRenderer->CountCalls("OnRendererLocked"), 1u);
    EXPECT_EQ(m_spRenderer->CountCalls("OnRendererUnlocked"), 1u);
}

TEST_F(NiRendererTest, FailingDeviceEndKeepsTheGroupAndLockForARetry)
{
    EnterDrawing();
    m_spRenderer->SetAnswer("Do_EndUsingRenderTargetGroup", false);

    // The device still has the group, so the renderer keeps both the in-use flag and the lock.
    // Dropping either would make the retry below fail or run without the lock.
    EXPECT_FALSE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_TRUE(m_spRenderer->IsRenderTargetGroupInUse());
    EXPECT_EQ(LockDepth(), 1u);
    EXPECT_EQ(m_spRenderer->CountCalls("OnRendererUnlocked"), 0u);

    m_spRenderer->SetAnswer("Do_EndUsingRenderTargetGroup", true);
    EXPECT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    EXPECT_EQ(LockDepth(), 0u);
    // Two calls to end the group, but a single unlock hook: only the successful one releases the
    // lock.
    EXPECT_EQ(m_spRenderer->CountCalls("OnRendererUnlocked"), 1u);
}

TEST_F(NiRendererTest, DrawingCallsReachTheDeviceOnlyWhileDrawingIsAllowed)
{
    // The handles have different addresses, so the log shows not only that a call arrived but also
    // that it carried the right object.
    NiTriShape* pkShape = RendererTestHandle<NiTriShape>(0x1000);
    NiTriStrips* pkStrips = RendererTestHandle<NiTriStrips>(0x2000);
    NiParticles* pkPoints = RendererTestHandle<NiParticles>(0x3000);
    NiLines* pkLines = RendererTestHandle<NiLines>(0x4000);
    NiScreenTexture* pkScreen = RendererTestHandle<NiScreenTexture>(0x5000);
    // The same six calls run in three situations: outside a frame, in a frame without a group, and
    // with a group in use. Only the last one may reach the device.
    auto DrawAll = [&]
    {
        m_spRenderer->RenderShape(pkShape);
        m_spRenderer->RenderTristrips(pkStrips);
        m_spRenderer->RenderPoints(pkPoints);
        m_spRenderer->RenderLines(pkLines);
        m_spRenderer->RenderScreenTexture(pkScreen);
        // Called without an argument, it passes null to the device, which is the last entry in the
        // expected log.
        m_spRenderer->SetScreenSpaceCameraData();
    };

    DrawAll(); // outside a frame
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->ClearLog();
    DrawAll(); // in a frame, no group
    EXPECT_TRUE(m_spRenderer->GetCalls().empty());

    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    // The begin call has logged the group lookup, the hook and the device begin. Clearing them
    // leaves only the drawing calls to compare.
    m_spRenderer->ClearLog();
    DrawAll();
    EXPECT_EQ(m_spRenderer->GetLog(),
              (std::vector<std::string>{"Do_RenderShape(" + NiRecordingRenderer::FormatPointer(pkShape) + ")",
                                        "Do_RenderTristrips(" + NiRecordingRenderer::FormatPointer(pkStrips) + ")",
                                        "Do_RenderPoints(" + NiRecordingRenderer::FormatPointer(pkPoints) + ")",
                                        "Do_RenderLines(" + NiRecordingRenderer::FormatPointer(pkLines) + ")",
                                        "Do_RenderScreenTexture(" + NiRecordingRenderer::FormatPointer(pkScreen) + ")",
                                        "Do_SetScreenSpaceCameraData(null)"}));
}

TEST_F(NiRendererTest, BatchesOpenAndCloseOnlyInOrder)
{
    // These must be real objects, not handles, because batching a shape reads the shape's own
    // states.
    NiRefPtr<NiActiveProperties> spProps = new NiActiveProperties;
    NiRefPtr<NiEffectState> spEffects = new NiEffectState;
    NiRefPtr<NiTriShape> spShape = new NiTriShape;

    // Outside a group nothing opens.
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->BeginBatch(spProps, spEffects);
    // BeginBatch returns nothing, so a refused call shows only in the batch staying closed.
    EXPECT_FALSE(m_spRenderer->IsBatchOpen());

    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    m_spRenderer->ClearLog();
    m_spRenderer->BatchRenderShape(spShape); // no batch open
    m_spRenderer->EndBatch();                // no batch open
    EXPECT_TRUE(m_spRenderer->GetCalls().empty());

    m_spRenderer->BeginBatch(spProps, spEffects);
    EXPECT_TRUE(m_spRenderer->IsBatchOpen());
    EXPECT_EQ(m_spRenderer->GetPropertyState(), spProps.Get());
    EXPECT_EQ(m_spRenderer->GetEffectState(), spEffects.Get());
    // Ignored because a batch is open. The log below has a single Do_BeginBatch with the first
    // pair of states, so the nulls never got through.
    m_spRenderer->BeginBatch(nullptr, nullptr); // already open
    m_spRenderer->BatchRenderShape(spShape);
    m_spRenderer->EndBatch();
    EXPECT_FALSE(m_spRenderer->IsBatchOpen());

    const std::string kShape = NiRecordingRenderer::FormatPointer(spShape);
    // One BatchRenderShape gives two entries: the recorded batch operation and the Do_RenderShape
    // that the base version issues at once. Do_EndBatch therefore has nothing left to draw.
    EXPECT_EQ(m_spRenderer->GetLog(),
              (std::vector<std::string>{"Do_BeginBatch(" + NiRecordingRenderer::FormatPointer(spProps) + ", " +
                                            NiRecordingRenderer::FormatPointer(spEffects) + ")",
                                        "Do_BatchRenderShape(" + kShape + ")", "Do_RenderShape(" + kShape + ")",
                                        "Do_EndBatch()"}));
}

TEST_F(NiRendererTest, BaseBatchDrawsEachObjectAtOnceWithItsOwnStates)
{
    // Two objects with states of their own, batched under a third state: each draw takes the object's states,
    // and nothing keeps a reference to them.
    NiRefPtr<NiActiveProperties> spBatchProps = new NiActiveProperties;
    NiRefPtr<NiActiveProperties> spShapeProps = new NiActiveProperties;
    NiRefPtr<NiActiveProperties> spStripsProps = new NiActiveProperties;
    NiRefPtr<NiEffectState> spShapeEffects = new NiEffectState;
    NiRefPtr<NiTriShape> spShape = new NiTriShape;
    NiRefPtr<NiTriStrips> spStrips = new NiTriStrips;
    spShape->PushPropertiesDown(spShapeProps);
    spShape->PushEffectsDown(spShapeEffects);
    spStrips->PushPropertiesDown(spStripsProps);
    // Taken after the shape has its states, so the shape's own reference is already in the number.
    // Equality later shows that the renderer added none.
    const std::uint32_t uiShapePropsRefs = spShapeProps->GetRefCount();

    EnterDrawing();
    m_spRenderer->BeginBatch(spBatchProps, nullptr);
    m_spRenderer->BatchRenderShape(spShape);
    EXPECT_EQ(m_spRenderer->GetPropertyState(), spShapeProps.Get());
    EXPECT_EQ(m_spRenderer->GetEffectState(), spShapeEffects.Get());
    // The renderer keeps a plain pointer to the state, so the owner has to keep the state alive
    // for as long as the renderer may use it.
    EXPECT_EQ(spShapeProps->GetRefCount(), uiShapePropsRefs);
    m_spRenderer->BatchRenderStrips(spStrips);
    EXPECT_EQ(m_spRenderer->GetPropertyState(), spStripsProps.Get());
    // The strips were given no effects. Null must replace the shape's effects here, or the strips
    // would be drawn with the state of the object before them.
    EXPECT_EQ(m_spRenderer->GetEffectState(), nullptr);
    m_spRenderer->EndBatch();

    const std::string kShape = NiRecordingRenderer::FormatPointer(spShape);
    const std::string kStrips = NiRecordingRenderer::FormatPointer(spStrips);
    EXPECT_EQ(m_spRenderer->GetLog(),
              (std::vector<std::string>{"Do_BeginBatch(" + NiRecordingRenderer::FormatPointer(spBatchProps) + ", null)",
                                        "Do_BatchRenderShape(" + kShape + ")", "Do_RenderShape(" + kShape + ")",
                                        "Do_BatchRenderStrips(" + kStrips + ")", "Do_RenderTristrips(" + kStrips + ")",
                                        "Do_EndBatch()"}));

    // Called directly while no group is in use, the base operations still take the states but draw nothing.
    ASSERT_TRUE(m_spRenderer->EndUsingRenderTargetGroup());
    m_spRenderer->ClearLog();
    // Resets the state so that the next check can pass only if the direct call below has set it.
    m_spRenderer->SetPropertyState(nullptr);
    // The qualified name calls the base version and bypasses the recording one, so
    // Do_BatchRenderShape itself is not logged. The draw inside it is refused because no group is
    // in use, which leaves the log empty.
    m_spRenderer->NiRenderer::Do_BatchRenderShape(spShape);
    EXPECT_EQ(m_spRenderer->GetPropertyState(), spShapeProps.Get());
    m_spRenderer->NiRenderer::Do_BatchRenderStrips(spStrips);
    EXPECT_EQ(m_spRenderer->GetPropertyState(), spStripsProps.Get());
    EXPECT_TRUE(m_spRenderer->GetCalls().empty());
}

TEST_F(NiRendererTest, SetCameraDataHandsTheWorldAxesFrustumAndViewportToTheDevice)
{
    NiRefPtr<NiCamera> spCamera = new NiCamera;
    NiMatrix3x3 kRotate;
    // The columns are the camera's three world axes, and they reach the device in column order. A
    // transposed matrix would give (0,0,1), (1,0,0), (0,1,0) instead and fail the comparison.
    kRotate.SetColumns(NiVector3(0.0f, 1.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f), NiVector3(1.0f, 0.0f, 0.0f));
    // The world transform is set directly, so no scene update is needed before the camera is used.
    spCamera->SetWorldRotate(kRotate);
    spCamera->SetWorldTranslate(NiVector3(1.0f, 2.0f, 3.0f));
    // The order is left, right, top, bottom, near, far and the orthographic flag, as the expected
    // log text shows.
    spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.25f, -0.25f, 2.0f, 300.0f, false));
    spCamera->SetViewPort(NiViewportRect(0.0f, 0.5f, 1.0f, 0.5f));

    // Refused outside drawing, and a null camera is ignored.
    m_spRenderer->SetCameraData(spCamera);
    ASSERT_TRUE(m_spRenderer->BeginFrame());
    m_spRenderer->SetCameraData(spCamera);
    // The log has not been cleared since setup, so this covers both earlier calls: the one outside
    // a frame and the one in a frame without a group.
    EXPECT_EQ(m_spRenderer->CountCalls("Do_SetCameraData"), 0u);
    ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(0));
    m_spRenderer->ClearLog();
    m_spRenderer->SetCameraData(nullptr);
    EXPECT_TRUE(m_spRenderer->GetCalls().empty());

    m_spRenderer->SetCameraData(spCamera);
    // The device gets plain vectors and rectangles and not the camera itself, so a device
    // implementation needs no access to the scene object.
    EXPECT_EQ(m_spRenderer->GetLog(),
              (std::vector<std::string>{"Do_SetCameraData((1,2,3), (0,1,0), (0,0,1), (1,0,0), "
                                        "(L=-0.5,R=0.5,T=0.25,B=-0.25,N=2,F=300,O=false), (L=0,R=0.5,T=1,B=0.5))"}));
}

TEST_F(NiRendererTest, RenderListProcessorIsHeldUntilReplacedOrTheRendererDies)
{
    EXPECT_EQ(m_spRenderer->GetSorter(), nullptr);
    NiRefPtr<NiAlphaAccumulator> spFirst = new NiAlphaAccumulator;
    NiRefPtr<NiAlphaAccumulator> spSecond = new NiAlphaAccumulator;
    // The count is measured and not assumed, so the checks below speak only of the reference the
    // renderer adds or drops.
    const std::uint32_t uiAlone = spFirst->GetRefCount();

    m_spRenderer->SetSorter(spFirst);
    EXPECT_EQ(m_spRenderer->GetSorter(), spFirst.Get());
    EXPECT_EQ(spFirst->GetRefCount(), uiAlone + 1);
    m_spRenderer->SetSorter(spSecond);
    // Replacing the sorter must release the old one, or it would stay alive after its last user is
    // gone.
    EXPECT_EQ(spFirst->GetRefCount(), uiAlone);
    EXPECT_EQ(spSecond->GetRefCount(), uiAlone + 1);
    // The renderer's destructor has to give back the sorter it still holds, which returns the
    // second count to its starting value.
    m_spRenderer = nullptr;
    m_spGroup = nullptr;
    EXPECT_EQ(spSecond->GetRefCount(), uiAlone);
}

TEST_F(NiRendererTest, MapPixelToViewportUsesBufferZeroOfTheGroup)
{
    struct Case
    {
        std::uint32_t uiX, uiY;
        float fU, fV;
    };
    // U is x / width, and V is 1 - y / height because pixel rows count downwards while V points
    // up. For (160, 360) that is 160 / 640 = 0.25 and 1 - 360 / 480 = 0.25. The position 640, 480
    // is accepted and maps to the far corner.
    const Case akCases[] = {
        {0, 0, 0.0f, 1.0f}, {320, 240, 0.5f, 0.5f}, {640, 480, 1.0f, 0.0f}, {160, 360, 0.25f, 0.25f}};
    for (const Case& kCase : akCases)
    {
        // Starting at -1, which no case expects, shows that both outputs are really written.
        float fU = -1.0f, fV = -1.0f;
        ASSERT_TRUE(m_spRenderer->MapPixelToViewport(kCase.uiX, kCase.uiY, fU, fV));
        EXPECT_FLOAT_EQ(fU, kCase.fU);
        EXPECT_FLOAT_EQ(fV, kCase.fV);
    }

    // An explicit group is used instead of the default one.
    NiRefPtr<NiRenderTargetGroup> spSmall =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(100, 50), m_spRenderer, nullptr);
    float fU = 0.0f, fV = 0.0f;
    // With the 100 by 50 group, 25 / 100 gives 0.25 and 1 - 10 / 50 gives 0.8. The default group
    // would give about 0.04 and 0.98.
    ASSERT_TRUE(m_spRenderer->MapPixelToViewport(25, 10, fU, fV, spSmall));
    EXPECT_FLOAT_EQ(fU, 0.25f);
    EXPECT_FLOAT_EQ(fV, 0.8f);
}

TEST_F(NiRendererTest, MapPixelToViewportRefusesEmptyBuffers)
{
    // The value 7 is a marker: it must survive the refused calls, since the outputs are left alone
    // on failure.
    float fU = 7.0f, fV = 7.0f;
    // Width and height are divisors in the mapping, so zero in either one has to be refused before
    // the division. Each is tested alone, so one check can't hide the other.
    NiRefPtr<NiRenderTargetGroup> spZeroWidth =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(0, 480), m_spRenderer, nullptr);
    NiRefPtr<NiRenderTargetGroup> spZeroHeight =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(640, 0), m_spRenderer, nullptr);
    // This group has room for one buffer but none attached, so its size reads as zero and takes
    // the same refusal.
    NiRefPtr<NiRenderTargetGroup> spNoBuffer = NiRenderTargetGroup::Create(1, m_spRenderer);
    EXPECT_FALSE(m_spRenderer->MapPixelToViewport(1, 1, fU, fV, spZeroWidth));
    EXPECT_FALSE(m_spRenderer->MapPixelToViewport(1, 1, fU, fV, spZeroHeight));
    EXPECT_FALSE(m_spRenderer->MapPixelToViewport(1, 1, fU, fV, spNoBuffer));

    // With neither an explicit nor a default group there is nothing to measure, and the call must
    // fail without following the null pointer.
    m_spRenderer->SetDefaultRenderTargetGroup(nullptr);
    EXPECT_FALSE(m_spRenderer->MapPixelToViewport(1, 1, fU, fV));
    EXPECT_EQ(fU, 7.0f);
    EXPECT_EQ(fV, 7.0f);
}

TEST_F(NiRendererTest, PurgeHooksReachTheCurrentRendererOnly)
{
    NiGeometryData* pkData = RendererTestHandle<NiGeometryData>(0x100);
    NiMaterialProperty* pkMaterial = RendererTestHandle<NiMaterialProperty>(0x200);
    NiDynamicEffect* pkEffect = RendererTestHandle<NiDynamicEffect>(0x300);
    NiScreenTexture* pkScreen = RendererTestHandle<NiScreenTexture>(0x400);
    NiSkinPartition* pkPartition = RendererTestHandle<NiSkinPartition>(0x500);
    NiSkinInstance* pkSkin = RendererTestHandle<NiSkinInstance>(0x600);
    // The hooks are static, so the objects that call them need no renderer at hand. Each hook
    // looks up the current renderer at the time of the call.
    auto PurgeAll = [&]
    {
        NiRenderer::PurgeGeometryDataHook(pkData);
        NiRenderer::PurgeMaterialHook(pkMaterial);
        NiRenderer::PurgeEffectHook(pkEffect);
        NiRenderer::PurgeScreenTextureHook(pkScreen);
        NiRenderer::PurgeSkinPartitionHook(pkPartition);
        NiRenderer::PurgeSkinInstanceHook(pkSkin);
    };

    PurgeAll();
    // The hooks take different pointer types, and this short name formats each of them for the
    // expected log.
    auto P = &NiRecordingRenderer::FormatPointer;
    EXPECT_EQ(m_spRenderer->GetLog(),
              (std::vector<std::string>{
                  "PurgeGeometryData(" + P(pkData) + ")", "PurgeMaterial(" + P(pkMaterial) + ")",
                  "PurgeEffect(" + P(pkEffect) + ")", "PurgeScreenTextureRendererData(" + P(pkScreen) + ")",
                  "PurgeSkinPartitionRendererData(" + P(pkPartition) + ")", "PurgeSkinInstance(" + P(pkSkin) + ")"}));

    // Without a current renderer the hooks do nothing; the old renderer hears nothing more.
    NiRefPtr<NiRecordingRenderer> spKept = m_spRenderer;
    // Clearing detaches the renderer without destroying it, since references to it remain. That
    // lets the test check that it really receives nothing afterwards.
    NiRenderer::ClearCurrentRenderer();
    spKept->ClearLog();
    PurgeAll();
    EXPECT_TRUE(spKept->GetCalls().empty());
}

TEST_F(NiRendererTest, DestroyedMaterialPropertyIsPurged)
{
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    // Built while the object still exists. Afterwards only its address in this text is used.
    const std::string kExpected = "PurgeMaterial(" + NiRecordingRenderer::FormatPointer(pkMaterial) + ")";
    NiRefPtr<NiMaterialProperty> spMaterial = pkMaterial;
    // This was the only reference, so the property is destroyed here, and its destructor calls the
    // purge hook.
    spMaterial = nullptr;
    // Exactly one entry: a second purge for the same address could hit a new object that has since
    // been placed there.
    EXPECT_EQ(m_spRenderer->GetLog(), (std::vector<std::string>{kExpected}));

    m_spRenderer = nullptr; // no renderer: destruction needs none
    NiRefPtr<NiMaterialProperty> spOther = new NiMaterialProperty;
    spOther = nullptr;
}

TEST_F(NiRendererTest, ErrorShaderIgnoresNull)
{
    EXPECT_EQ(m_spRenderer->GetErrorShader(), nullptr);
    NiRefPtr<NiShader> spShader = new NiShader;
    m_spRenderer->SetErrorShader(spShader);
    EXPECT_EQ(m_spRenderer->GetErrorShader(), spShader.Get());
    // One reference is spShader and the other the renderer's, so the renderer keeps its error
    // shader alive by itself.
    EXPECT_EQ(spShader->GetRefCount(), 2u);

    // Null neither clears nor releases anything, so once an error shader is set there is always
    // one to fall back on.
    m_spRenderer->SetErrorShader(nullptr);
    EXPECT_EQ(m_spRenderer->GetErrorShader(), spShader.Get());

    NiRefPtr<NiShader> spOther = new NiShader;
    m_spRenderer->SetErrorShader(spOther);
    // Only a real shader replaces the old one, and the renderer then lets go of its reference to
    // it.
    EXPECT_EQ(spShader->GetRefCount(), 1u);
    EXPECT_EQ(m_spRenderer->GetErrorShader(), spOther.Get());
}

TEST_F(NiRendererTest, BaseOperationsAskTheConcreteRenderer)
{
    const NiTexelFormat* pkFront = &NiTexelFormat::BGRA32;
    // Called with the format alone; the 32 and 8 in the log are filled in on the way to the
    // concrete renderer.
    m_spRenderer->FindClosestDepthStencilFormat(pkFront);
    // The base version keeps no work of its own for this call: it turns into SetGPUProgramCaches
    // with fixed flags and the default program directory. The material is only passed on, so a
    // handle will do.
    m_spRenderer->PrepareFragmentMaterial(RendererTestHandle<NiFragmentMaterial>(0x40));

    const char* pcDirectory = NiMaterial::GetDefaultProgramDirectory();
    // The directory may be null. The log writes strings in quotes and null without them, so the
    // expected text has to follow both forms.
    const std::string kDirectory = pcDirectory ? std::string("\"") + pcDirectory + "\"" : "null";
    EXPECT_EQ(
        m_spRenderer->GetLog(),
        (std::vector<std::string>{
            "FindClosestDepthStencilFormat(" + NiRecordingRenderer::FormatPointer(pkFront) + ", 32, 8)",
            "SetGPUProgramCaches(" + NiRecordingRenderer::FormatPointer(RendererTestHandle<NiFragmentMaterial>(0x40)) +
                ", true, true, true, false, " + kDirectory + ")"}));

    // The qualified names run the base versions, whatever the recording renderer does for these
    // calls. The base answers are false for precaching and true for an option query.
    EXPECT_FALSE(static_cast<NiRenderer*>(m_spRenderer)->NiRenderer::PrecacheGeometry(nullptr, 0, 0));
    EXPECT_TRUE(static_cast<NiRenderer*>(m_spRenderer)->NiRenderer::QueryRendererOption(0));
}

TEST_F(NiRendererTest, ViewerStringsEndWithTheClassHeader)
{
    NiTArray<char*> kLines;
    m_spRenderer->AddDebugStrings(&kLines);
    // Fatal on purpose: with no lines, GetSize() - 1 would not be a valid index in the check
    // below.
    ASSERT_GT(kLines.GetSize(), 0u);
    EXPECT_STREQ(kLines.GetAt(kLines.GetSize() - 1), "--- NiRenderer ---");
    NiFreeDebugLines(kLines);
}
} // namespace
