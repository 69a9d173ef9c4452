// The developer panel commands against a recording panel double: item kinds in range only, list rows, the NPC
// batch's question, the tool state's play and text-key step, and the map list's jump (a move line outside the
// ocean stage, a stage change in it).
#include "CmdDevPanels.h"
#include "CAppChatServices.h"
#include "CAppChattingSystem.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppOceanStage.h"
#include "CAppScalarData.h"
#include "CAppStageManager.h"
#include "CAppStageStateBase.h"
#include "CAppStructData.h"
#include "CmdChangeStage.h"
#include "DevCommandTarget.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Records the calls the panel commands make, in order, and plays back the answers the tests set in
// its fields: the chosen file name, whether the tool plays, and the result of a time step.
class RecordingPanels : public DevCommandTarget
{
public:
    void SetLinkItemKind(std::int32_t iKind) override { Add("link kind", iKind); }
    void SelectLinkItem(std::int32_t iIndex) override { Add("link row", iIndex); }
    void LinkSelectedItem() override { m_kCalls.push_back("link"); }
    void SetPartsItemKind(std::int32_t iKind) override { Add("parts kind", iKind); }
    void SelectPartsItem(std::int32_t iIndex) override { Add("parts row", iIndex); }
    void EquipSelectedItem() override { m_kCalls.push_back("equip"); }
    void SelectSkillAct(std::int32_t iIndex) override { Add("skill", iIndex); }
    // An empty m_kAnswer plays the dialog closed without a name: the method returns false, and the
    // command must then not save.
    bool AskNPCBatchFile(std::string& kPath) override
    {
        m_kCalls.push_back("ask");
        kPath = m_kAnswer;
        return !m_kAnswer.empty();
    }
    bool SaveNPCBatch(const char* pcPath) override
    {
        m_kCalls.push_back(std::string("save ") + pcPath);
        return true;
    }
    bool IsToolPlaying() override { return m_bPlaying; }
    void ToggleToolPlay() override { m_kCalls.push_back("play"); }
    // Records the step asked for but returns the preset m_fShiftResult, so a test picks the
    // outcome without a real key list.
    float ShiftTextKeyTime(float fStep) override
    {
        m_kCalls.push_back("shift " + std::to_string(fStep));
        return m_fShiftResult;
    }
    void SetToolKeyTime(float fTime) override { m_kCalls.push_back("key time " + std::to_string(fTime)); }
    // The inner brackets are needed: they make a std::string first, while pcWhat + " " would try
    // to add two pointers and not compile.
    void Add(const char* pcWhat, std::int32_t iValue) { m_kCalls.push_back(pcWhat + (" " + std::to_string(iValue))); }

    Lines m_kCalls;
    std::string m_kAnswer;
    bool m_bPlaying = false;
    float m_fShiftResult = 0.5f;
};

// Keeps the cheat lines alone; chat, whisper and speaker lines succeed without a record, as the
// map list moves by cheat line.
class RecordingCheats : public CAppChatSender
{
public:
    bool SendChat(std::int32_t, const char*) override { return true; }
    bool SendWhisper(const char*, const char*) override { return true; }
    bool SendSpeakerChat(const char*, std::uint8_t) override { return true; }
    bool SendCheat(const char* pcText) override
    {
        m_kLines.push_back(pcText);
        return true;
    }
    Lines m_kLines;
};

// Sets the panel and UI doubles for the commands and registers the stage change, which the ocean
// stage case expects to find in the command queue.
class CmdDevPanelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppCommandManager::Create();
        RegisterCommand("CID_CHANGESTAGE", new CmdChangeStage);
        DevCommandTarget::Set(&m_kPanels);
        UICommandTarget::Set(&m_kUI);
    }
    void TearDown() override
    {
        // The targets point at members of this fixture, so they are cleared before the fixture
        // goes; the singletons a test may have created follow.
        UICommandTarget::Set(nullptr);
        DevCommandTarget::Set(nullptr);
        CAppChattingSystem::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyDataRegistries();
    }
    // Without an argument SetArgument is not called at all, so the command runs with its initial
    // values.
    template <class T> static void Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        if (pcArgument)
            kCommand.SetArgument(pcArgument);
        kCommand.Execute();
    }
    // A stage whose current state has the id.
    static void EnterStage(CAppStageBase* pkStage, std::int32_t iStateID)
    {
        // The state gets its ID before it is added, because ChangeState below looks it up by that
        // number.
        CAppStageStateBase* pkState = new CAppStageStateBase;
        pkState->SetStateID(iStateID);
        pkStage->AddState(pkState);
        CAppStageManager* pkStages = CAppStageManager::GetInstance();
        // A failed ASSERT leaves this helper, not the test that called it; the test is marked
        // failed but runs on.
        ASSERT_TRUE(pkStages->SetStage(pkStage));
        ASSERT_TRUE(pkStages->ChangeState(iStateID));
    }
    // Appends one row to the map list. The first call also gives the list its layout of a single
    // string, which must be there before AddStruct so that the new row has a member 0 to fill.
    static void AddMap(const char* pcName)
    {
        auto* pkList = static_cast<CAppStructListData*>(
            CAppDataRegistry::GetInstance()->GetOrCreate("DID_MAPLISTDATA", eSTRUCTLIST));
        if (!pkList->GetLayout())
        {
            CAppStructLayout* pkLayout = new CAppStructLayout;
            pkLayout->AddMember(eSTRING);
            pkList->SetLayout(pkLayout);
        }
        pkList->AddStruct()->GetMember(0)->SetText(pcName);
    }

    RecordingPanels m_kPanels;
    UIDouble m_kUI;
};

TEST_F(CmdDevPanelsTest, ItemKindsOutsideTheirRangeLeaveThePanels)
{
    // For link items 0 and 7 are the ends of the accepted range: 8, -1 and the unreadable "x"
    // leave no line in the record.
    for (const char* pcKind : {"0", "7", "8", "-1", "x"})
        Run<CmdDevSetCurLinkItemType>(pcKind);
    // Parts kinds end earlier: 3 is passed on, 4 is dropped.
    for (const char* pcKind : {"3", "4"})
        Run<CmdDevSetCurPartsItemType>(pcKind);
    EXPECT_FALSE(CmdDevSetCurLinkItemType().SetArgument("x"));
    // The list sends the row with the kind of click behind a comma; the number before it is used,
    // here 4.
    Run<CmdDevSelCurLinkItem>("4,DBCLICK");
    // An unreadable row is not dropped as a kind is: it reaches the panel as -1, as "parts row -1"
    // shows.
    Run<CmdDevSelCurPartsItem>("x");
    Run<CmdDevRecvSkillActSuccess>("2");
    Run<CmdDevLinkCurSelectitem>();
    Run<CmdDevEquipCurSelectitem>();
    // The two serial commands reach no panel method, so the expected list ends with "equip".
    Run<CmdDevShowSerial>();
    Run<CmdDevHideSerial>();
    EXPECT_EQ(
        (Lines{"link kind 0", "link kind 7", "parts kind 3", "link row 4", "parts row -1", "skill 2", "link", "equip"}),
        m_kPanels.m_kCalls);
}

TEST_F(CmdDevPanelsTest, TheNpcBatchIsSavedOnlyUnderAChosenName)
{
    // m_kAnswer is still empty, so this run leaves "ask" and no "save"; the second run leaves
    // both.
    Run<CmdDevNPCBatchSave>();
    m_kPanels.m_kAnswer = "C:\\dev\\npc.txt";
    Run<CmdDevNPCBatchSave>();
    EXPECT_EQ((Lines{"ask", "ask", "save C:\\dev\\npc.txt"}), m_kPanels.m_kCalls);
}

TEST_F(CmdDevPanelsTest, TheToolStateAloneStepsTextKeysAndOnlyWhilePaused)
{
    // Not the tool state: nothing.
    EnterStage(new CAppStageBase, 2);
    Run<CmdAniPlayAndStop>();
    Run<CmdTextKeyTimeChange>("0.1");
    EXPECT_TRUE(m_kPanels.m_kCalls.empty());

    // State 3 is the one both commands accept.
    EnterStage(new CAppStageBase, 3);
    Run<CmdAniPlayAndStop>();
    // The play button has done its work; from here the tool counts as playing, and the step of 0.1
    // must leave no line.
    m_kPanels.m_bPlaying = true;
    Run<CmdTextKeyTimeChange>("0.1");
    EXPECT_EQ((Lines{"play"}), m_kPanels.m_kCalls) << "a playing dialog keeps its keys";

    m_kPanels.m_bPlaying = false;
    m_kPanels.m_kCalls.clear();
    // Paused, the step goes through: the panel answers the shift with 0.5, and that result, not
    // the step, is set as the key time.
    Run<CmdTextKeyTimeChange>("-0.25");
    // A negative result means there is no new time: the shift is recorded, but no "key time" line
    // follows it.
    m_kPanels.m_fShiftResult = -1.0f;
    Run<CmdTextKeyTimeChange>("0.1");
    EXPECT_EQ((Lines{"shift -0.250000", "key time 0.500000", "shift 0.100000"}), m_kPanels.m_kCalls);
    EXPECT_FALSE(CmdTextKeyTimeChange().SetArgument("step"));
}

TEST_F(CmdDevPanelsTest, TheMapListMovesByCheatLineOrChangesStageInTheOcean)
{
    // The form must exist under this name because the command hides it after a choice; each case
    // sets m_bShown again to see that happen.
    UIDoubleObject* pkList = m_kUI.Add(90, UIDoubleObject::FORM, "UID_DEV_FORM_MAPLIST");
    AddMap("map_tn1");
    AddMap("map_xx");
    RecordingCheats kCheats;
    CAppChattingSystem::GetInstance()->SetSender(&kCheats);

    // Outside the ocean stage: the move line without any "map_".
    EnterStage(new CAppStageBase, 2);
    pkList->m_bShown = true;
    // Rows count from 0, so "1" is the second map, map_xx, which becomes "xx" in the move line.
    Run<CmdSelectCurMap>("1");
    EXPECT_EQ((Lines{"move xx PD_START_00 1"}), kCheats.m_kLines);
    EXPECT_FALSE(pkList->m_bShown);

    // In the ocean stage: the town stage's state 3 on the map, posted; no line.
    EnterStage(new CAppOceanStage("map_sea1"), 2);
    pkList->m_bShown = true;
    Run<CmdSelectCurMap>("1");
    EXPECT_EQ(1u, kCheats.m_kLines.size());
    EXPECT_FALSE(pkList->m_bShown);
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    // The posted command sits in lane 0 of the queue being written, as no swap has happened.
    // GetQueue gives it as const, and the cast lets the test take it out.
    auto& kPosted = const_cast<NiTQueue<CAppCommandBase*>&>(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0));
    ASSERT_EQ(kPosted.GetSize(), 1u);
    // Removed from the queue, the command belongs to the test, and the unique_ptr deletes it once.
    std::unique_ptr<CAppCommandBase> spPosted(kPosted.Remove());
    const auto* pkChange = NiCastTo<CmdChangeStage>(spPosted.get());
    ASSERT_NE(pkChange, nullptr);
    EXPECT_EQ(pkChange->GetStageType(), 1);
    EXPECT_EQ(pkChange->GetStateID(), 3);
    EXPECT_STREQ(pkChange->GetArgument(), "map_xx");

    // A row the list does not have only hides the list.
    pkList->m_bShown = true;
    // Two maps give the rows 0 and 1, so 7 finds none: no further cheat line is sent, but the list
    // still closes.
    Run<CmdSelectCurMap>("7");
    EXPECT_FALSE(pkList->m_bShown);
    EXPECT_EQ(1u, kCheats.m_kLines.size());
    // kCheats is a local of this test, so the chat system must let go of it before the test
    // returns.
    CAppChattingSystem::GetInstance()->SetSender(nullptr);
}
} // namespace
