/*
 * Checks a particle system end to end: modifier order, restart when time goes back, update
 * controllers, world-space bounds, cloning and handing steps to a task manager. Several tests
 * insert RecordingModifier objects that append to one string log, so a single comparison covers
 * both call order and the live particle count each step saw. Time is driven either by calling
 * Simulate directly or by Update, which reaches the system through its update controller. The last
 * test changes static members of NiPSysUpdateTask and puts them back at its end.
 */
#include "NiParticleSystem.h"
#include "NiNode.h"
#include "NiPSysBoundUpdateModifier.h"
#include "NiPSysData.h"
#include "NiPSysParticleModifiers.h"
#include "NiPSysUpdateCtlr.h"
#include "NiPSysUpdateTask.h"
#include "ParticleTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Records the order in which modifiers step and what they see.
class RecordingModifier : public NiPSysModifier
{
public:
    RecordingModifier(const char* pcName, std::uint32_t uiOrder, std::vector<std::string>& kLog)
        : NiPSysModifier(pcName, uiOrder), m_kLog(kLog)
    {
    }
    void Step(float fTime, NiPSysData* pkData) override
    {
        // The count is read at step time, giving for example "M:3" with three live particles, so
        // the log shows whether a restart emptied the data before the modifier ran.
        m_kLog.push_back(std::string(GetName().GetString()) + ":" + std::to_string(pkData->GetActiveVertexCount()));
    }
    void SeedParticle(NiPSysData*, std::uint16_t usIndex) override
    {
        // The "seed" prefix keeps these entries distinct from those of Step when both go into the
        // same log.
        m_kLog.push_back(std::string("seed ") + GetName().GetString() + " " + std::to_string(usIndex));
    }

private:
    // Held by reference and shared by the modifiers of a test, so the vector must outlive them;
    // the tests declare it before the system.
    std::vector<std::string>& m_kLog;
};
} // namespace

TEST(NiParticleSystemTest, ModifiersRunInAscendingOrderKeepingInsertionOrderForTies)
{
    std::vector<std::string> kLog;
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4);
    spSystem->InsertModifier(new RecordingModifier("A", 1000, kLog));
    spSystem->InsertModifier(new RecordingModifier("low", 500, kLog));
    spSystem->InsertModifier(new RecordingModifier("B", 1000, kLog));
    // Order 10 would put this one first in the chain. Disabled, it must leave no step entry, yet
    // it still takes its place when particles are seeded.
    auto* pkInactive = new RecordingModifier("off", 10, kLog);
    pkInactive->Enable(false);
    spSystem->InsertModifier(pkInactive);

    spSystem->Simulate(1.0f);
    // "low" went in second but has the smaller order, 500 against 1000. The counts are 0 because
    // no particle was added.
    EXPECT_EQ(kLog, (std::vector<std::string>{"low:0", "A:0", "B:0"}));
    // Every modifier seeds a new particle, active or not, in chain order.
    kLog.clear();
    spSystem->PrepareNewParticle(2);
    EXPECT_EQ(kLog, (std::vector<std::string>{"seed off 2", "seed low 2", "seed A 2", "seed B 2"}));

    EXPECT_EQ(spSystem->FindModifier("B")->GetOrder(), 1000u);
    EXPECT_EQ(spSystem->FindModifier("missing"), nullptr);
    EXPECT_EQ(spSystem->FindModifier("A")->GetSystem(), spSystem.Get());
}

TEST(NiParticleSystemTest, ATimeGoingBackRestartsBeforeModifiersRun)
{
    std::vector<std::string> kLog;
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8);
    spSystem->InsertModifier(new RecordingModifier("M", 1, kLog));
    AddLiveParticles(spSystem->GetPSysData(), 3);
    spSystem->Simulate(2.0f);
    EXPECT_EQ(spSystem->GetLastTime(), 2.0f);
    // Time drops from 2.0 to 1.0, so the three particles must be gone before M steps: the second
    // entry is "M:0", not "M:3".
    spSystem->Simulate(1.0f);
    EXPECT_EQ(kLog, (std::vector<std::string>{"M:3", "M:0"}));
    // The restart also runs when asked for, once.
    AddLiveParticles(spSystem->GetPSysData(), 2);
    spSystem->ResetParticleSystem();
    // 1.5 lies after the last time of 1.0, so only the requested reset can remove the two
    // particles added above.
    spSystem->Simulate(1.5f);
    spSystem->Simulate(1.75f);
    EXPECT_EQ(kLog.back(), "M:0");
    EXPECT_FALSE(spSystem->GetResetSystem());
}

TEST(NiParticleSystemTest, UpdateControllerRunsLastAndAdvancesTheSystem)
{
    std::vector<std::string> kLog;
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8);
    spSystem->InsertModifier(new RecordingModifier("M", 1, kLog));
    NiRefPtr<NiPSysUpdateCtlr> spUpdate = new NiPSysUpdateCtlr;
    spUpdate->SetTarget(spSystem);
    // A controller added later goes to the head; the update controller moves back to the tail when set again.
    NiRefPtr<NiPSysUpdateCtlr> spOther = new NiPSysUpdateCtlr;
    spOther->SetTarget(spSystem);
    // Both are update controllers, so the one set later lands at the tail: the chain reads
    // spUpdate, then spOther.
    EXPECT_EQ(spSystem->GetControllers(), spUpdate.Get());
    EXPECT_EQ(spUpdate->GetNext(), spOther.Get());
    // Leaves spUpdate as the one controller, so the log size below counts its steps alone.
    spOther->SetTarget(nullptr);
    EXPECT_TRUE(spUpdate->HasRequiredTarget());

    spSystem->Update(0.5f);
    spSystem->Update(0.5f); // unchanged time: the gate skips
    spSystem->Update(0.75f);
    // Three updates give two entries: one for 0.5, none for the repeated 0.5, one for 0.75.
    EXPECT_EQ(kLog.size(), 2u);
    EXPECT_EQ(spSystem->GetLastTime(), spUpdate->GetScaledTime());

    // A target that is not a particle system is not advanced.
    NiRefPtr<NiNode> spNode = new NiNode;
    NiRefPtr<NiPSysUpdateCtlr> spStray = new NiPSysUpdateCtlr;
    spStray->SetTarget(spNode);
    EXPECT_FALSE(spStray->HasRequiredTarget());
    spNode->Update(1.0f);
    spStray->SetTarget(nullptr);
}

TEST(NiParticleSystemTest, WorldSpaceParticlesStayWhenTheNodeMovesAndTheBoundFollowsThem)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8);
    spRoot->AddChildNode(spSystem);
    spRoot->SetTranslate(NiVector3(10, 0, 0));
    spRoot->Update(0.0f);
    // World space: the system's own world transform keeps only the scale.
    EXPECT_EQ(spSystem->GetWorldTranslate(), NiVector3::ZERO);
    EXPECT_EQ(spSystem->GetOriginalWorldTransform().m_kTranslate, NiVector3(10, 0, 0));

    NiPSysData* pkData = spSystem->GetPSysData();
    AddLiveParticles(pkData, 2);
    // These positions are written directly in world coordinates, so moving the root from x = 10 to
    // x = -40 must not change them.
    pkData->GetVertices()[0] = NiVector3(10, 5, 0);
    pkData->GetVertices()[1] = NiVector3(10, 7, 0);
    spRoot->SetTranslate(NiVector3(-40, 0, 0));
    spRoot->Update(0.1f);
    EXPECT_EQ(pkData->GetVertices()[0], NiVector3(10, 5, 0));

    // Without the bound modifier the data's model bound travels with the node.
    pkData->SetBound(NiBoundSphere(NiVector3(0, 0, 0), 1.0f));
    spRoot->Update(0.2f);
    // The bound at the model origin lands at x = -40, so it is placed with the original world
    // transform, not with the one whose translation was dropped.
    EXPECT_EQ(spSystem->GetWorldBound().m_kCenter, NiVector3(-40, 0, 0));

    // With it, the bound is the particles' own (world) bound.
    NiRefPtr<NiPSysBoundUpdateModifier> spBound = new NiPSysBoundUpdateModifier("Bound", 7000);
    spBound->SetUpdateSkip(1);
    spSystem->InsertModifier(spBound);
    EXPECT_TRUE(spSystem->GetDynamicBounds());
    // The modifier has to step first to compute the bound from the particles; the Update after it
    // brings that into the world bound.
    spSystem->Simulate(0.3f);
    spRoot->Update(0.3f, false);
    // The corners (10, 5, 0) and (10, 7, 0) have their middle at (10, 6, 0) and lie 2 apart, hence
    // a radius of at least 1.
    EXPECT_EQ(spSystem->GetWorldBound().m_kCenter, NiVector3(10, 6, 0));
    EXPECT_GE(spSystem->GetWorldBound().m_fRadius, 1.0f);
    spSystem->RemoveModifier(spBound);
    EXPECT_FALSE(spSystem->GetDynamicBounds());
}

TEST(NiParticleSystemTest, CloneCopiesModifiersInOrderAndPointsThemAtTheClone)
{
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(8);
    // Inserted before "Age" but with the higher order, so index 0 of the clone must be "Age".
    spSystem->InsertModifier(new NiPSysPositionModifier("Move", 6000));
    spSystem->InsertModifier(new NiPSysAgeDeathModifier("Age", 3000));
    AddLiveParticles(spSystem->GetPSysData(), 2, NiVector3(1, 0, 0));

    NiRefPtr<NiObject> spCopy = spSystem->Clone();
    auto* pkClone = NiCastTo<NiParticleSystem>(spCopy.Get());
    // Stops the test here on failure, because the lines below dereference the pointer.
    ASSERT_NE(pkClone, nullptr);
    EXPECT_TRUE(spSystem->EqualsObject(pkClone));
    ASSERT_EQ(pkClone->GetModifierCount(), 2u);
    EXPECT_EQ(pkClone->GetModifierAt(0)->GetName(), NiInternedString("Age"));
    EXPECT_EQ(pkClone->GetModifierAt(0)->GetSystem(), pkClone);
    EXPECT_NE(pkClone->GetPSysData(), spSystem->GetPSysData());
    // The copies simulate on their own.
    pkClone->Simulate(0.0f);
    // One second at velocity (1, 0, 0) takes the clone's particle 0 from x = 0 to x = 1, while the
    // source's particle stays at 0.
    pkClone->Simulate(1.0f);
    EXPECT_EQ(pkClone->GetPSysData()->GetVertices()[0], NiVector3(1, 0, 0));
    EXPECT_EQ(spSystem->GetPSysData()->GetVertices()[0], NiVector3(0, 0, 0));
}

namespace
{
// A task manager that takes every other task and runs it when told.
class TakingManager : public NiPSysUpdateTask::Manager
{
public:
    bool IsRunning() const override { return true; }
    bool OfferTask(NiPSysUpdateTask* pkTask, std::uint32_t uiGroup) override
    {
        m_uiGroup = uiGroup;
        // The counter is tested before it is raised: offer 0 is taken, offer 1 refused, offer 2
        // taken. After a refusal the caller runs the step itself.
        if ((m_uiOffers++ & 1) != 0)
            return false;
        // Only stored; the step stays pending until the test calls Run on it.
        m_kTaken.push_back(pkTask);
        return true;
    }
    std::vector<NiPSysUpdateTask*> m_kTaken;
    std::uint32_t m_uiOffers = 0;
    std::uint32_t m_uiGroup = 0;
};
} // namespace

TEST(NiParticleSystemTest, StepsGoToAnInstalledTaskManagerOnlyWhenSwitchedOn)
{
    std::vector<std::string> kLog;
    NiRefPtr<NiParticleSystem> spSystem = MakeSystem(4);
    spSystem->InsertModifier(new RecordingModifier("M", 1, kLog));
    spSystem->GetPSysData()->SetBound(NiBoundSphere(NiVector3::ZERO, 1.0f));
    TakingManager kManager;
    // The manager is a local object, so this static pointer must be cleared before the test ends.
    NiPSysUpdateTask::ms_pkManager = &kManager;
    // Off: inline.
    spSystem->Simulate(1.0f);
    EXPECT_EQ(kManager.m_uiOffers, 0u);
    EXPECT_EQ(kLog.size(), 1u);

    NiPSysUpdateTask::ms_bParallelUpdate = true;
    spSystem->Simulate(2.0f); // taken: nothing runs yet
    EXPECT_EQ(kLog.size(), 1u);
    spSystem->Simulate(3.0f); // refused: inline, the task goes back to the pool
    EXPECT_EQ(kLog.size(), 2u);
    ASSERT_EQ(kManager.m_kTaken.size(), 1u);
    EXPECT_EQ(kManager.m_uiGroup, 1u);
    EXPECT_EQ(kManager.m_kTaken[0]->GetSystem(), spSystem.Get());
    // Runs the step held back since Simulate(2.0f), which adds the third log entry and returns the
    // task to the pool.
    kManager.m_kTaken[0]->Run();
    EXPECT_EQ(kLog.size(), 3u);
    EXPECT_EQ(NiPSysUpdateTask::GetFreeCount(), 8u); // one block of eight, all back
    NiPSysUpdateTask::ms_bParallelUpdate = false;
    NiPSysUpdateTask::ms_pkManager = nullptr;
}
