// The escape key chain over fake systems: one press per case, the actions it took in order, and what a second
// press does once the first press's window is gone.
#include <gtest/gtest.h>

#include <cfloat>
#include <set>
#include <string>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppEscapeKeyChain.h"
#include "CAppObjectBase.h"
#include "CAppObjectServices.h"
#include "CAppObjectTargetServices.h"
#include "CAppPCTradeSystem.h"
#include "CAppReservedTarget.h"
#include "CAppSkillServicesStub.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CmdReleaseFocus.h"
#include "NiTQueue.h"

namespace
{
// Conditions are names in a set; each action is logged and closes what it closed.
class FakeSystems : public CAppEscapeKeySystems
{
public:
    bool Has(const std::string& kName) const { return m_kOpen.count(kName) != 0; }
    // Logs the action and removes the condition it closes, so the next press finds that window
    // gone. Without a second argument only the log changes and the condition stays open.
    void Act(const std::string& kAction, const std::string& kCloses = "")
    {
        m_kLog.push_back(kAction);
        if (!kCloses.empty())
            m_kOpen.erase(kCloses);
    }

    bool IsGuildWarBoxShown(int32_t iBox) override { return Has("gw" + std::to_string(iBox)); }
    // The box number becomes part of the name: box 1 is the condition "gw1" and is logged as "hide
    // gw1".
    void HideGuildWarBox(int32_t iBox) override { Act("hide gw" + std::to_string(iBox), "gw" + std::to_string(iBox)); }
    bool IsWorldMapOpen() override { return Has("worldmap"); }
    void CloseWorldMap() override { Act("close worldmap", "worldmap"); }
    // Form names serve directly as condition names, so a case opens a form by listing its ID.
    bool IsFormShown(const char* pcForm) override { return Has(pcForm); }
    void HideForm(const char* pcForm) override { Act(std::string("hide ") + pcForm, pcForm); }
    // Logged with its own prefix so that a case can tell a window closed with sound from one
    // closed by HideForm.
    void ShowDialogWithSound(const char* pcForm, bool) override { Act(std::string("sound-hide ") + pcForm, pcForm); }
    bool HideLayer(int32_t iLayer) override
    {
        // Logged on every call, even with nothing to hide, which is why "hide layer 2" appears in
        // presses that closed no window.
        m_kLog.push_back("hide layer " + std::to_string(iLayer));
        return false; // the forms were hidden one by one already
    }
    bool HideLayerFormsWithSound(int32_t) override
    {
        // Works on a copy because the member is emptied before the loop. Three forms give three
        // "sound-hide" entries in order and the answer true; an empty layer gives no entry and
        // false.
        const std::vector<std::string> kForms = m_kLayer2;
        m_kLayer2.clear();
        for (const std::string& kForm : kForms)
            ShowDialogWithSound(kForm.c_str(), false);
        return !kForms.empty();
    }
    bool IsNpcTalking() override { return Has("npc"); }
    // Closes nothing, so the "npc" condition is still there for a further press.
    void NpcStepBack() override { Act("npc step back"); }
    int32_t GetNpcDialogStage() override { return m_iNpcStage; }
    void NpcChangeStage(int32_t iStage) override
    {
        // The new stage is stored, so the next press sees it: a dialog at stage 3 is first sent to
        // 0 and then closed.
        m_iNpcStage = iStage;
        Act("npc stage " + std::to_string(iStage));
    }
    void NpcCloseDialog() override { Act("npc close", "npc"); }
    bool IsTutorialViewShown() override { return Has("tutorial"); }
    void CloseTutorialView() override { Act("close tutorial", "tutorial"); }
    bool IsBonusQuizActive() override { return Has("quiz"); }
    void CancelBonusQuiz() override { Act("cancel quiz", "quiz"); }
    bool IsSkillArmed() override { return Has("armed"); }
    void ClearQueuedSkill() override { Act("clear queued skill", "armed"); }
    void ResetPendingReservation() override { Act("reset reservation"); }
    bool IsCasting() override { return Has("casting"); }
    void CancelCasting() override { Act("cancel casting", "casting"); }
    bool IsSkillSelected() override { return Has("selected"); }
    void ClearSelectedSkill() override { Act("clear selected skill", "selected"); }
    bool IsAreaSkillTargeting() override { return Has("area"); }
    // The arguments are ignored; any call counts as switching the cursor off.
    void SetAreaSkillTargeting(bool, float) override { Act("area cursor off", "area"); }
    void SetCursor(int32_t iCursor) override { Act("cursor " + std::to_string(iCursor)); }
    bool IsPetInActionState12() override { return Has("pet12"); }
    void SendPetOrder() override { Act("pet order", "pet12"); }
    bool IsPetSkillArmed() override { return Has("petarmed"); }
    void ClearArmedPetSkill() override { Act("clear armed pet skill", "petarmed"); }
    bool IsPetAreaSkillTargeting() override { return Has("petarea"); }
    void SetPetAreaSkillTargeting(bool, float) override { Act("pet area cursor off", "petarea"); }
    bool IsPetSkillPending() override { return Has("petpending"); }
    void ClearPetSkillOrder() override { Act("clear pet skill order", "petpending"); }
    bool IsFishing() override { return Has("fishing"); }
    void ToggleFishing() override { Act("toggle fishing", "fishing"); }
    // Trade and quest states are numbers, not names in the set, and no action changes them, so
    // they hold for both presses of a case.
    int32_t GetTradeState() override { return m_iTrade; }
    int32_t GetQuestState() override { return m_iQuest; }
    // Removes the same name that IsFormShown looks for, so the looting form is gone for the next
    // press.
    void CloseLooting() override { Act("close looting", "UID_ITEMLOOTINGFORM"); }
    bool IsPartyBoardOpen() override { return Has("partyboard"); }
    void ClosePartyBoard() override { Act("close party board", "partyboard"); }
    bool IsCashMallOpen() override { return Has("cashmall"); }
    void CloseCashMall() override { Act("close cash mall", "cashmall"); }
    bool IsFusionExtensionOpen() override { return Has("fusion"); }
    void CloseFusionExtension() override { Act("close fusion", "fusion"); }
    bool IsBankShown() override { return Has("bank"); }
    void CloseBank() override { Act("close bank", "bank"); }
    // Has no condition of its own; a call shows up only in the log.
    void CloseMailCalculator() override { Act("close mail calculator"); }
    bool IsLootRollShown() override { return Has("lootroll"); }
    void GiveUpLootRoll() override { Act("give up loot roll", "lootroll"); }
    bool IsResolutionListDropped() override { return Has("resolution"); }
    void CloseResolutionList() override { Act("close resolution list", "resolution"); }
    bool HasTarget() override { return Has("target"); }
    void ReleaseTarget() override { Act("release target", "target"); }
    void SetReservationDeferredClear() override { Act("deferred clear"); }
    // Leaves no condition behind, so with nothing else open each press asks for the same toggle
    // again.
    void PostToggleVisible(const char* pcForm) override { Act(std::string("toggle ") + pcForm); }

    std::set<std::string> m_kOpen;
    // Kept apart from m_kOpen: these forms are closed together and in this order, while a set
    // would sort them by name.
    std::vector<std::string> m_kLayer2;
    std::vector<std::string> m_kLog;
    int32_t m_iTrade = 0;
    int32_t m_iQuest = 0;
    int32_t m_iNpcStage = 0;
};

using Log = std::vector<std::string>;
// The entry expected when a press finds nothing left to undo and the chain ends at the system
// menu.
const char* const MENU = "toggle UID_MAINSYSTEMMENU";

// One row of the table: the world and what is open in it, then the log expected from the first
// press and from the second. Rows are filled by position, so the order of the members must match
// the table.
struct Case
{
    const char* m_pcName;
    int32_t m_iWorld;
    std::set<std::string> m_kOpen;
    std::vector<std::string> m_kLayer2;
    int32_t m_iTrade;
    int32_t m_iQuest;
    int32_t m_iNpcStage;
    Log m_kFirst;
    Log m_kSecond;
};

// Puts the fake systems behind the one shared chain for each test, so that a press through the
// real command ends in the fake's log.
class EscapeKeyChainTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppEscapeKeyChain::GetInstance().SetSystems(&m_kFake); }
    void TearDown() override
    {
        // The chain outlives the fixture, so it must drop its pointer before m_kFake is destroyed.
        CAppEscapeKeyChain::GetInstance().SetSystems(nullptr);
        CAppStageManager::DestroyInstance();
    }
    Log Press()
    {
        // Only the log is cleared. What the press before left open stays open, which is what makes
        // a second press meaningful.
        m_kFake.m_kLog.clear();
        CmdReleaseFocus().Execute();
        return m_kFake.m_kLog;
    }

    FakeSystems m_kFake;
};

TEST_F(EscapeKeyChainTest, EachPressUndoesTheFirstOpenRowOfTheWorldsChain)
{
    // Each row checks order as well as effect. With "armed" and "area" open on land, the first
    // press logs "clear queued skill" and "reset reservation" and stops; the fake has dropped
    // "armed", so the second press gets as far as "area" and logs "area cursor off" and "clear
    // selected skill". An empty list means the press must do nothing at all, as in the login and
    // tool worlds or while a trade blocks the chain.
    const Case akCases[] = {
        {"land: the target goes first, then the menu",
         eWorldLand,
         {"target"},
         {},
         0,
         0,
         0,
         {"hide layer 2", "release target", "deferred clear"},
         {"hide layer 2", MENU}},
        {"land: a trade in progress stops the chain before the windows",
         eWorldLand,
         {"target", "bank"},
         {},
         1,
         0,
         0,
         {},
         {}},
        {"land: a trade does not hold back a running cast",
         eWorldLand,
         {"casting"},
         {},
         2,
         0,
         0,
         {"cancel casting"},
         {}},
        {"land: every layer-2 window closes in one press, each with its sound",
         eWorldLand,
         {"target"},
         {"UID_A", "UID_B", "UID_C"},
         0,
         0,
         0,
         {"sound-hide UID_A", "sound-hide UID_B", "sound-hide UID_C", "hide layer 2"},
         {"hide layer 2", "release target", "deferred clear"}},
        {"land: the party board closes and the press goes on to the target",
         eWorldLand,
         {"partyboard", "target"},
         {},
         0,
         0,
         0,
         {"close party board", "hide layer 2", "release target", "deferred clear"},
         {"hide layer 2", MENU}},
        {"land: the go-on rows run before the bank ends the chain",
         eWorldLand,
         {"cashmall", "fusion", "bank", "lootroll"},
         {},
         0,
         0,
         0,
         {"close cash mall", "close fusion", "close bank"},
         {"give up loot roll", "hide layer 2", MENU}},
        {"land: the looting window ends the chain on its own",
         eWorldLand,
         {"UID_ITEMLOOTINGFORM", "partyboard"},
         {},
         0,
         0,
         0,
         {"close looting"},
         {"close party board", "hide layer 2", MENU}},
        {"land: with the quest system busy the window rows are skipped",
         eWorldLand,
         {"bank"},
         {"UID_A"},
         0,
         4,
         0,
         {MENU},
         {MENU}},
        {"land: the world map comes before a selected skill",
         eWorldLand,
         {"worldmap", "selected"},
         {},
         0,
         0,
         0,
         {"close worldmap"},
         {"cursor 0", "clear selected skill"}},
        {"land: an armed skill resets the reservation's pending action",
         eWorldLand,
         {"armed", "area"},
         {},
         0,
         0,
         0,
         {"clear queued skill", "reset reservation"},
         {"area cursor off", "clear selected skill"}},
        {"land: the pet's order with its area cursor",
         eWorldLand,
         {"pet12", "petarea"},
         {},
         0,
         0,
         0,
         {"pet order", "pet area cursor off", "clear pet skill order"},
         {"hide layer 2", MENU}},
        {"land: a pending pet skill and the resolution list",
         eWorldLand,
         {"petpending", "resolution"},
         {},
         0,
         0,
         0,
         {"cursor 0", "clear pet skill order"},
         {"close resolution list", "hide layer 2", MENU}},
        {"land: the guild-war boxes come first",
         eWorldLand,
         {"gw1", "worldmap"},
         {},
         0,
         0,
         0,
         {"hide gw1"},
         {"close worldmap"}},
        {"sea: armed and selected skills and the area cursor stay; a cast is cancelled",
         eWorldSea,
         {"armed", "selected", "area", "casting"},
         {},
         0,
         0,
         0,
         {"cancel casting"},
         {"hide layer 2", MENU}},
        {"sea: a released target sets no deferred clear",
         eWorldSea,
         {"target"},
         {},
         0,
         0,
         0,
         {"hide layer 2", "release target"},
         {"hide layer 2", MENU}},
        {"sea tutorial: the sea chain",
         eWorldSeaTutorial,
         {"fusion", "npc"},
         {},
         0,
         0,
         0,
         {"close fusion"},
         {"npc step back"}},
        {"port: the dialog on a later page goes back to page 0, then closes",
         eWorldPort,
         {"npc"},
         {"UID_SHOP"},
         0,
         0,
         3,
         {"sound-hide UID_SHOP", "npc stage 0", "hide layer 2"},
         {"npc close", "hide layer 2"}},
        {"port: the tutorial view ends the chain",
         eWorldPort,
         {"tutorial"},
         {"UID_SHOP"},
         0,
         0,
         0,
         {"close tutorial"},
         {"sound-hide UID_SHOP", "npc close", "hide layer 2"}},
        {"dock: the guild-war boxes, the tutorial, then layer 2",
         eWorldDock,
         {"gw0", "tutorial", "target"},
         {},
         0,
         0,
         0,
         {"hide gw0"},
         {"close tutorial"}},
        {"login world: nothing", eWorldNone, {"target", "worldmap"}, {"UID_A"}, 0, 0, 0, {}, {}},
        {"tool world: nothing", eWorldTool, {"target"}, {}, 0, 0, 0, {}, {}},
    };
    for (const Case& kCase : akCases)
    {
        // Names the row in any failure message, as all rows share the two expectations below.
        SCOPED_TRACE(kCase.m_pcName);
        // The world type decides which chain the press runs through, so it is set before the first
        // press.
        CAppStageManager::GetInstance()->SetWorldType(kCase.m_iWorld);
        // Every piece of the fake's state is overwritten for each row, so nothing left open by one
        // case reaches the next.
        m_kFake.m_kOpen = kCase.m_kOpen;
        m_kFake.m_kLayer2 = kCase.m_kLayer2;
        m_kFake.m_iTrade = kCase.m_iTrade;
        m_kFake.m_iQuest = kCase.m_iQuest;
        m_kFake.m_iNpcStage = kCase.m_iNpcStage;
        // The two calls must stay in this order with nothing reset between them, since the second
        // log depends on what the first press closed. As expectations rather than assertions, they
        // let the remaining rows run after a failure.
        EXPECT_EQ(Press(), kCase.m_kFirst);
        EXPECT_EQ(Press(), kCase.m_kSecond);
    }
}

TEST_F(EscapeKeyChainTest, CloseLootingFormAnswersWhetherTheLootingWindowWasShown)
{
    CAppEscapeKeyChain& kChain = CAppEscapeKeyChain::GetInstance();
    // With no looting window the answer is false, and the log must stay empty, so asking has no
    // side effect.
    EXPECT_FALSE(kChain.CloseLootingForm());
    EXPECT_TRUE(m_kFake.m_kLog.empty());
    m_kFake.m_kOpen = {"UID_ITEMLOOTINGFORM"};
    // The answer describes the state before the call: true because the window was shown, although
    // it is closed by the time the call returns.
    EXPECT_TRUE(kChain.CloseLootingForm());
    EXPECT_EQ(m_kFake.m_kLog, Log{"close looting"});
}

// The target panel of the object services: one target until it is released.
class TargetServices : public CAppObjectTargetServicesAbsent
{
public:
    // The target is a plain public member, so a test sets it directly and later reads null from it
    // as proof that ReleaseTarget was called.
    CAppObjectBase* GetTargetObject() override { return m_pkTarget; }
    void ReleaseTarget() override { m_pkTarget = nullptr; }
    CAppObjectBase* m_pkTarget = nullptr;
};

// A command that keeps its argument.
class ToggleCommand : public CAppCommandBase
{
    AppDeclareCommand(ToggleCommand, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        // A null argument is stored as an empty string, so GetArgument returns a valid string that
        // lasts until the argument is set again or the command is deleted.
        m_kArgument = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kArgument.c_str(); }
    std::int32_t Execute() override { return 0; }
    std::string m_kArgument;
};

// With the client's own systems: the object services' target, the reservation and the command queue.
TEST(EscapeKeyChainClientTest, LandReleasesTheTargetForTheReservationToClearThenPostsTheMenu)
{
    CreateDataRegistries();
    CAppCommandManager::Create();
    // Registered so that the second press has a command to post, one that keeps its argument for
    // the test to read back.
    RegisterCommand("CID_UITOGGLEVISIBLE", new ToggleCommand);
    CAppObjectBase kTarget(5, 0);
    TargetServices kServices;
    kServices.m_pkTarget = &kTarget;
    CAppObjectTargetServices::Set(&kServices);
    CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstance();
    // Reserves the object with ID 5, the one that is also the current target, so the first press
    // has a reservation to mark.
    pkReserved->Reserve(1, 5, nullptr, FLT_MAX, FLT_MAX, FLT_MAX);
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);

    // First press: the target is released and the reservation clears itself at its next update.
    CmdReleaseFocus().Execute();
    EXPECT_EQ(kServices.m_pkTarget, nullptr);
    EXPECT_TRUE(pkReserved->IsDeferredClearSet());
    // Still 5: the press only marks the reservation, and the ID goes at the Update that follows.
    EXPECT_EQ(pkReserved->GetTargetID(), 5);
    pkReserved->Update(0.0f, 0.1f);
    // An ID of -1 means nothing is reserved; the same update also takes the mark off, so it works
    // once.
    EXPECT_EQ(pkReserved->GetTargetID(), -1);
    EXPECT_FALSE(pkReserved->IsDeferredClearSet());
    // Second press: the system menu's toggle is posted to lane 0, once.
    CmdReleaseFocus().Execute();
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    // The queue is reached through its write index because posted commands have not been passed on
    // for execution yet. GetQueue returns a const reference, and the cast is needed because Remove
    // changes the lane.
    auto& kLane = const_cast<NiTQueue<CAppCommandBase*>&>(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0));
    CAppCommandBase* pkPosted = kLane.Remove();
    // Stops the test here if nothing was posted, as the next lines use the pointer.
    ASSERT_NE(pkPosted, nullptr);
    EXPECT_STREQ(pkPosted->GetArgument(), "UID_MAINSYSTEMMENU");
    // Taking the command out of the lane leaves the test as its owner, so it is deleted here.
    delete pkPosted;
    // An empty lane gives null, which shows that the press posted one command and no more.
    EXPECT_EQ(kLane.Remove(), nullptr);

    // The services are a local object, so the global pointer to them is cleared before the test
    // returns; the singletons follow so that later tests start afresh.
    CAppObjectTargetServices::Set(nullptr);
    CAppReservedTarget::DestroyInstance();
    CAppCommandQueue::GetInstance()->Clear();
    CAppCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
    CAppStageManager::DestroyInstance();
    DestroyDataRegistries();
}

// The client's own systems answer the skill window's, the cursors' and the trade's rows: a running cast is cancelled
// at the server and the pet's area cursor put away before the target is let go, and a trade in progress keeps it.
TEST(EscapeKeyChainClientTest, ACastIsCancelledAndATradeInProgressKeepsTheTarget)
{
    // Stands in for the server and the input controller: it counts cancel requests and remembers
    // whether the pet's area cursor is on.
    struct CastServices : CAppSkillServicesStub
    {
        bool SendCastCancel() override
        {
            ++m_iCancels;
            return true;
        }
        bool IsPetAreaCursorOn() override { return m_bPetArea; }
        void SetPetAreaCursor(bool bOn, float) override { m_bPetArea = bOn; }
        int m_iCancels = 0;
        bool m_bPetArea = false;
    } kSkillServices;
    kSkillServices.Install();
    CAppObjectBase kTarget(5, 0);
    TargetServices kServices;
    kServices.m_pkTarget = &kTarget;
    CAppObjectTargetServices::Set(&kServices);
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    // Used only to ask the client's systems about their state. The presses go through the chain's
    // own systems, as this test sets none.
    CAppEscapeKeySystems kClient;
    // Checks that everything starts idle, so that what each press does below can be put down to
    // the one state set just before it.
    EXPECT_FALSE(kClient.IsCasting());
    EXPECT_FALSE(kClient.IsSkillArmed());
    EXPECT_FALSE(kClient.IsPetSkillPending());
    EXPECT_EQ(kClient.GetTradeState(), 0);

    CAppSkillWindow::GetInstance()->SetCasting(true);
    ASSERT_TRUE(kClient.IsCasting());
    // The press is used up by the cast: one cancel is sent and the target stays.
    CmdReleaseFocus().Execute();
    EXPECT_EQ(kSkillServices.m_iCancels, 1);
    EXPECT_EQ(kServices.m_pkTarget, &kTarget);
    // Switched off by hand, since the fake only counts the cancel; this keeps the cast from taking
    // the next press as well.
    CAppSkillWindow::GetInstance()->SetCasting(false);
    // The pet's area-skill cursor is the input controller's, through the skill services.
    kSkillServices.m_bPetArea = true;
    // The cursor row also ends the chain, so this press puts the cursor away and again leaves the
    // target alone.
    CmdReleaseFocus().Execute();
    EXPECT_FALSE(kSkillServices.m_bPetArea);
    EXPECT_EQ(kServices.m_pkTarget, &kTarget);

    // State 2 is set on the real trade system, and the query below shows that the client's systems
    // report it unchanged.
    CAppPCTradeSystem::GetInstance()->SetTradeState(2);
    EXPECT_EQ(kClient.GetTradeState(), 2);
    CmdReleaseFocus().Execute();
    EXPECT_EQ(kServices.m_pkTarget, &kTarget);
    // The same press is repeated with only the trade state changed. The target is now released, so
    // the trade alone was holding it.
    CAppPCTradeSystem::GetInstance()->SetTradeState(0);
    CmdReleaseFocus().Execute();
    EXPECT_EQ(kServices.m_pkTarget, nullptr);

    CAppPCTradeSystem::DestroyInstance();
    CAppSkillWindow::DestroyInstance();
    // The stub and the target services are locals that globals still refer to, so both are
    // detached before they go out of scope.
    CAppSkillServicesStub::Uninstall();
    CAppObjectTargetServices::Set(nullptr);
    CAppReservedTarget::DestroyInstance();
    CAppStageManager::DestroyInstance();
}
} // namespace
