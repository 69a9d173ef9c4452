// The world-object commands: creation only in the worlds that have a factory, merchants that a removal leaves,
// an object's render toggle, the other players' hiding and the removal of every actor.
#include "CmdObject.h"
#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorModelInstance.h"
#include "CAppActorPool.h"
#include "CAppMoveAgent.h"
#include "CAppNPCActor.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectTargetServices.h"
#include "CAppShipBase.h"
#include "CAppShipMotion.h"
#include "CAppStageManager.h"
#include "CAppUserActor.h"
#include "NiNode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

namespace
{
// The target panel as the object services show it: the current target's id, and whether the object was still in
// the world when the panel was cleared.
class TargetServices : public CAppObjectTargetServicesAbsent
{
public:
    std::uint32_t GetTargetId() override { return m_uiTarget; }
    // The lookup has to come before the id is overwritten, as the id is its key. A removal that
    // unregistered the object first would leave the flag false.
    void ClearTarget() override
    {
        m_bClearedWhileThere = CAppObjectRegistry::GetInstance()->GetObject(m_uiTarget) != nullptr;
        m_uiTarget = 0xFFFFFFFFu;
    }
    // All bits set means that there is no target; ClearTarget puts this value back.
    std::uint32_t m_uiTarget = 0xFFFFFFFFu;
    bool m_bClearedWhileThere = false;
};

// A movement agent that keeps the last course it was given.
class CourseAgent : public CAppMoveAgent
{
public:
    explicit CourseAgent(NiAVObject* pkNode) : CAppMoveAgent(pkNode) {}
    std::int32_t Update(float, float) override { return 0; }
    void TurnToward(const NiVector3&, float) override {}
    bool MoveTo(const NiVector3&, const NiVector3&, bool) override { return true; }
    // Records both ends and the speed without moving anything, so a test can compare exactly what
    // the move command passed on.
    bool MoveFromTo(const NiVector3& kFrom, const NiVector3& kTo, float fSpeed) override
    {
        m_kFrom = kFrom;
        m_kTo = kTo;
        m_fMoveSpeed = fSpeed;
        return true;
    }
    void Stop() override {}
    void SetPosition(const NiVector3&) override {}
    void SetHeading(float) override {}
    const NiMatrix3x3& GetRotation() const override { return m_kRotation; }
    float GetHeading() const override { return 0.0f; }
    void SetSpeed(float fSpeed) override { m_fSpeed = fSpeed; }
    float GetSpeed() const override { return m_fSpeed; }
    void SetTurnSpeed(float) override {}
    float GetTurnSpeed() const override { return 0.0f; }
    NiVector3 GetFrontVector() const override { return NiVector3(0.0f, 1.0f, 0.0f); }
    NiVector3 GetSideVector() const override { return NiVector3(1.0f, 0.0f, 0.0f); }
    NiVector3 GetUpVector() const override { return NiVector3(0.0f, 0.0f, 1.0f); }

    NiMatrix3x3 m_kRotation;
    // The agent's own speed, which a land move falls back to when the message brings no usable
    // one.
    float m_fSpeed = 150.0f;
    NiVector3 m_kFrom{0.0f, 0.0f, 0.0f};
    NiVector3 m_kTo{0.0f, 0.0f, 0.0f};
    // Kept apart from m_fSpeed so that the speed of the recorded course can be told from the
    // agent's own.
    float m_fMoveSpeed = 0.0f;
};

// Runs a server move from the start to the destination at the speed value, its second value 3.
std::int32_t RunMove(std::uint32_t uiObjectID, const NiVector3& kStart, const NiVector3& kDestination,
                     std::uint32_t uiSpeed)
{
    // The start travels as the raw bits of its floats, not as converted integers, so fractions and
    // even a NaN reach the command unchanged. The destination is passed as a vector.
    const std::uint32_t auiStart[3] = {std::bit_cast<std::uint32_t>(kStart.x), std::bit_cast<std::uint32_t>(kStart.y),
                                       std::bit_cast<std::uint32_t>(kStart.z)};
    CmdMoveActor kCommand;
    kCommand.SetFields(uiObjectID, auiStart, kDestination, uiSpeed, 3);
    return kCommand.Execute();
}

class CmdObjectTest : public ::testing::Test
{
protected:
    // Clears the avatar and the singletons between tests. Objects on a test's stack are already
    // gone when this runs, which is why those tests unregister them themselves.
    void TearDown() override
    {
        SetAvatar(nullptr);
        SetAvatarObjectID(0);
        CAppActorManager::DestroyInstance();
        CAppActorPool::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
    }
    // Hands back the result of Execute, and leaves the command's default argument in place when
    // none is given.
    template <class T> static std::int32_t Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        if (pcArgument)
            kCommand.SetArgument(pcArgument);
        return kCommand.Execute();
    }
};

TEST_F(CmdObjectTest, OnlyLandAndSeaWorldsCreateObjects)
{
    CAppObjectFactoryBase::CreateInfo kInfo;
    kInfo.m_uiObjectID = 21;
    for (std::int32_t iWorld : {eWorldPort, eWorldDock, eWorldTool, eWorldNone})
    {
        CAppStageManager::GetInstance()->SetWorldType(iWorld);
        CmdCreateObject kCommand;
        kCommand.SetCreateInfo(kInfo);
        EXPECT_EQ(0, kCommand.Execute()) << iWorld;
        // The result 0 alone would not show that nothing was made, so the registry is asked for
        // the id as well.
        EXPECT_EQ(nullptr, CAppObjectRegistry::GetInstance()->GetObject(21)) << iWorld;
    }
}

TEST_F(CmdObjectTest, ARemovalLeavesAMerchantInTheWorld)
{
    // The object kind given here is what marks the actor as a merchant for the removal.
    CAppNPCActor kMerchant(5, obj_tbl_merchant);
    CAppObjectRegistry::GetInstance()->Register(5, &kMerchant);
    CmdRemoveObject kCommand;
    kCommand.SetFields(5, 1);
    // 0 reports that nothing was removed; the removal of a player in the next test returns 1.
    EXPECT_EQ(0, kCommand.Execute());
    EXPECT_EQ(&kMerchant, CAppObjectRegistry::GetInstance()->GetObject(5));
    // The merchant is still registered at this point and lives on the stack, so its entry has to
    // go before the test returns.
    CAppObjectRegistry::GetInstance()->Unregister(5);
}

TEST_F(CmdObjectTest, RemovingTheCurrentTargetClearsThePanelBeforeTheObjectGoes)
{
    TargetServices kServices;
    CAppObjectTargetServices::Set(&kServices);
    CAppActorManager* pkActors = CAppActorManager::GetInstance();
    // Allocated with new because the removal takes this actor out of the world. The pointer is not
    // used after the command has run; the checks go by the id.
    auto* pkUser = new CAppUserActor(40);
    CAppObjectRegistry::GetInstance()->Register(40, pkUser);
    ASSERT_TRUE(pkActors->AddUser(pkUser));
    kServices.m_uiTarget = 40;
    CmdRemoveObject kCommand;
    kCommand.SetFields(40, 0);
    EXPECT_EQ(1, kCommand.Execute());
    // Checks the order, not just the outcome: the panel was cleared while id 40 could still be
    // looked up.
    EXPECT_TRUE(kServices.m_bClearedWhileThere);
    EXPECT_EQ(0xFFFFFFFFu, kServices.m_uiTarget);
    EXPECT_EQ(nullptr, CAppObjectRegistry::GetInstance()->GetObject(40));
    // The services object is a local, so the global pointer to it must not outlive this test.
    CAppObjectTargetServices::Set(nullptr);
}

TEST_F(CmdObjectTest, TheRenderToggleFlipsTheNodesHiddenFlagOfTheObjectOrTheAvatar)
{
    CAppUserActor kPlayer(8);
    CAppUserActor kAvatar(3);
    for (CAppUserActor* pkActor : {&kPlayer, &kAvatar})
    {
        pkActor->SetNode(new NiNode);
        CAppObjectRegistry::GetInstance()->Register(pkActor->GetObjectID(), pkActor);
    }
    // Names the local player by id alone, without SetAvatar; this is the actor that -1 stands for
    // below.
    SetAvatarObjectID(3);

    Run<CmdToggleObjectRender>("8");
    EXPECT_TRUE(kPlayer.GetNode()->GetAppCulled());
    // The avatar's node must stay visible, which shows that a given id does not fall through to
    // the local player.
    EXPECT_FALSE(kAvatar.GetNode()->GetAppCulled());
    Run<CmdToggleObjectRender>("8");
    EXPECT_FALSE(kPlayer.GetNode()->GetAppCulled());
    // -1, and the default without an argument, is the local player.
    Run<CmdToggleObjectRender>("-1");
    EXPECT_TRUE(kAvatar.GetNode()->GetAppCulled());
    CmdToggleObjectRender kDefault;
    // A null argument is refused, but the command keeps its default and can still be run. The
    // Execute below therefore shows the avatar again, which the run before had hidden.
    EXPECT_FALSE(kDefault.SetArgument(nullptr));
    kDefault.Execute();
    EXPECT_FALSE(kAvatar.GetNode()->GetAppCulled());
    // An unknown id: nothing.
    EXPECT_EQ(0, Run<CmdToggleObjectRender>("77"));
    // Both actors are locals, so their registry entries are removed before they are destroyed.
    for (CAppUserActor* pkActor : {&kPlayer, &kAvatar})
        CAppObjectRegistry::GetInstance()->Unregister(pkActor->GetObjectID());
}

TEST_F(CmdObjectTest, TheCullKeyHidesAndShowsTheOtherPlayersAndRemoveAllEmptiesTheGroups)
{
    CAppActorManager* pkActors = CAppActorManager::GetInstance();
    // The command flips a flag, so the expectations below hold only if it starts as false.
    ASSERT_FALSE(pkActors->IsHideOthers());
    Run<CmdOtherUserCull>();
    EXPECT_TRUE(pkActors->IsHideOthers());
    Run<CmdOtherUserCull>();
    EXPECT_FALSE(pkActors->IsHideOthers());

    ASSERT_TRUE(pkActors->AddUser(new CAppUserActor(40)));
    // Makes sure that the player was there, as otherwise the null after the removal would prove
    // nothing.
    ASSERT_NE(nullptr, pkActors->FindUser(40));
    Run<CmdRemoveAllActor>();
    EXPECT_EQ(nullptr, pkActors->FindUser(40));
}
} // namespace

namespace
{
TEST_F(CmdObjectTest, AShipMoveTurnsAlongTheCourseAndStartsFromTheMessageOnlyWhenFarFromIt)
{
    // The two rows lie on either side of the 600 unit limit: at 599 the ship keeps its place, at
    // 601 it is put at the message's start.
    struct Case
    {
        const char* m_pcName;
        NiVector3 m_kShipAt;
        NiVector3 m_kStart;
        NiVector3 m_kDestination;
        bool m_bPlacedAtStart;
    } akCases[] = {
        {"599 units away", NiVector3(599.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f), NiVector3(0.0f, -1000.0f, 0.0f),
         false},
        {"601 units away", NiVector3(601.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 0.0f),
         NiVector3(1000.0f, 1000.0f, 0.0f), true},
    };
    for (const Case& kCase : akCases)
    {
        // Each row gets a new ship under the same id 61, so the entry is removed again at the end
        // of the loop body.
        CAppShipBase kShip(61, 0);
        kShip.GetNode()->SetTranslate(kCase.m_kShipAt);
        // A heading that neither course calls for, so a destination heading that merely copied it
        // would fail.
        kShip.GetShipMotion()->SetHeading(1.0f);
        CAppObjectRegistry::GetInstance()->Register(61, &kShip);
        EXPECT_EQ(1, RunMove(61, kCase.m_kStart, kCase.m_kDestination, 50)) << kCase.m_pcName;
        // The heading the ship turns to sails it from the start towards the destination.
        const float fHeading = kShip.GetShipMotion()->GetDestHeading();
        // The course runs from the message's start, even when the ship is not moved there. In the
        // first row that is (0, -1); measured from the ship at (599, 0) it would be about (-0.51,
        // -0.86).
        NiVector3 kCourse = kCase.m_kDestination - kCase.m_kStart;
        kCourse = kCourse * (1.0f / kCourse.Length());
        // Heading h sails along (-sin h, -cos h), so the first row's course (0, -1) needs heading
        // 0, and the second row's (0.707, 0.707) needs -135 degrees. Comparing sine and cosine
        // accepts headings that differ by a full turn.
        EXPECT_NEAR(-std::sin(fHeading), kCourse.x, 1e-4f) << kCase.m_pcName;
        EXPECT_NEAR(-std::cos(fHeading), kCourse.y, 1e-4f) << kCase.m_pcName;
        EXPECT_EQ(kShip.GetNode()->GetTranslate(), kCase.m_bPlacedAtStart ? kCase.m_kStart : kCase.m_kShipAt)
            << kCase.m_pcName;
        // The destination is taken over as sent in both rows, whether or not the ship was placed
        // at the start.
        EXPECT_EQ(kShip.GetShipMotion()->GetTargetPosition(), kCase.m_kDestination) << kCase.m_pcName;
        EXPECT_EQ(kShip.GetStopPoint(), kCase.m_kDestination) << kCase.m_pcName;
        CAppObjectRegistry::GetInstance()->Unregister(61);
    }

    // A course of no length keeps the heading the ship has.
    CAppShipBase kShip(62, 0);
    kShip.GetShipMotion()->SetHeading(1.0f);
    CAppObjectRegistry::GetInstance()->Register(62, &kShip);
    // Serves as both start and destination, so their difference is zero and gives no direction to
    // turn to.
    const NiVector3 kAt(300.0f, 300.0f, 0.0f);
    EXPECT_EQ(1, RunMove(62, kAt, kAt, 50));
    EXPECT_FLOAT_EQ(kShip.GetShipMotion()->GetDestHeading(), 1.0f);
    CAppObjectRegistry::GetInstance()->Unregister(62);
}

TEST_F(CmdObjectTest, ALandMoveGoesFromTheMessagesStartAtTheServersSpeedOrItsOwn)
{
    CAppUserActor kPlayer(63);
    kPlayer.SetNode(new NiNode);
    kPlayer.SetModelInstance(new CAppActorModelInstance(new NiNode, nullptr));
    // The test keeps this pointer to read back the course that the command hands to the player's
    // agent.
    auto* pkAgent = new CourseAgent(kPlayer.GetNode());
    kPlayer.SetMoveAgent(pkAgent);
    CAppObjectRegistry::GetInstance()->Register(63, &kPlayer);
    const NiVector3 kStart(10.0f, 20.0f, 0.0f);
    const NiVector3 kDestination(110.0f, 20.0f, 0.0f);

    EXPECT_EQ(1, RunMove(63, kStart, kDestination, 240));
    EXPECT_EQ(pkAgent->m_kFrom, kStart);
    EXPECT_EQ(pkAgent->m_kTo, kDestination);
    // The speed is a plain number here, 240 becoming 240.0f, unlike the start, whose bits are
    // carried over.
    EXPECT_FLOAT_EQ(pkAgent->m_fMoveSpeed, 240.0f);
    EXPECT_EQ(kPlayer.GetStopPoint(), kDestination);

    // No speed, or one that reads negative, keeps the agent's own; a start that is no number is where it stands.
    for (std::uint32_t uiSpeed : {0u, 0xFFFFFF00u})
    {
        // Set again for each pass, so that a speed changed by an earlier move cannot affect the
        // result. The second value of the loop, 0xFFFFFF00, reads as -256 when signed.
        pkAgent->m_fSpeed = 150.0f;
        // A place unlike the earlier start (10, 20), so the course shows that the node's current
        // position was used.
        kPlayer.GetNode()->SetTranslate(NiVector3(5.0f, 5.0f, 0.0f));
        // Only x is NaN, yet the whole start is replaced: the course begins at (5, 5, 0) and does
        // not keep the message's valid y of 0.
        EXPECT_EQ(1, RunMove(63, NiVector3(std::nanf(""), 0.0f, 0.0f), kDestination, uiSpeed)) << uiSpeed;
        EXPECT_FLOAT_EQ(pkAgent->m_fMoveSpeed, 150.0f) << uiSpeed;
        EXPECT_EQ(pkAgent->m_kFrom, NiVector3(5.0f, 5.0f, 0.0f)) << uiSpeed;
    }
    CAppObjectRegistry::GetInstance()->Unregister(63);
}
} // namespace
