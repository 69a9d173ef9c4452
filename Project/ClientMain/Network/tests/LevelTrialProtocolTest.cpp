// The level trial's family 33 through the handler table: the tower's states as centre-screen messages with the
// countdown to the tower's exit ("TCID_EXIT") in the entry window and the floor on the radar, the offer to enter
// with its 90-second countdown, the reservation results, the wait window, the ranking and the party's result, and
// the family's suspension. The windows come from small layouts in a test UI folder, loaded on first need.
#include <cstdio>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppChatGameServicesStub.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppFontManager.h"
#include "CAppFrameTimer.h"
#include "CAppLevelTrialMsgProtocolManager.h"
#include "CAppLevelTrialSystem.h"
#include "CAppPartySystem.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "CTimerCommandMgr.h"
#include "NetPayloadBuilder.h"
#include "NetworkTestFixture.h"
#include "TestFolder.h"
#include "UICenterSysMsgManager.h"
#include "UIForm.h"
#include "UIStaticText.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace leveltrialtest
{
class RecordingMessages : public CAppChatGameServicesStub
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { m_kShown.push_back(pcKey); }
    std::vector<std::string> m_kShown;
};

const char* const XML_HEAD = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n";

std::string Form(const char* pcID, const std::string& kChildren = "")
{
    return std::string(XML_HEAD) + "<class name=\"UIForm\"><BaseInfo id=\"" + pcID +
           "\" ltwh=\"0, 0, 200, 100\" show=\"FALSE\" />" + kChildren + "</class>\n";
}

// A command that does nothing, registered under the name of one that is not built here.
class NoCommand : public CAppCommandBase
{
    AppDeclareCommand(NoCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};

Bytes State(std::uint8_t ucState, std::uint32_t uiMs, std::uint8_t ucFloor, std::uint8_t ucCount)
{
    return PayloadBuilder().U8(ucState).U8(0xEE).U32(uiMs).U8(ucFloor).U8(ucCount).Get();
}
} // namespace leveltrialtest

class LevelTrialProtocolTest : public NetworkFixture
{
protected:
    void SetUp() override
    {
        NetworkFixture::SetUp();
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s",
                      m_kFolder.Path("Xml/").c_str());
        CAppDataRegistry::GetInstance();
        m_kFolder.WriteFile("Xml/Centre.xml", std::string(leveltrialtest::XML_HEAD) + R"(<class name="UIForm">
    <BaseInfo id="UID_CENTERSYSTEMMSG" ltwh="0, 200, 600, 72" show="TRUE" />
    <class name="UIStaticText"><BaseInfo id="UID_SYS0" ltwh="0, 0, 600, 24" /></class>
    <class name="UIStaticText"><BaseInfo id="UID_SYS1" ltwh="0, 24, 600, 24" /></class>
    <class name="UIStaticText"><BaseInfo id="UID_SYS2" ltwh="0, 48, 600, 24" /></class>
</class>
)");
        m_kFolder.WriteFile(
            "Xml/tower_Main.xml",
            leveltrialtest::Form("UID_LEVEL_TRIAL_ENTER_ACCEPT",
                                 "<class name=\"UIButton\"><BaseInfo id=\"UID_ACCEPT\" ltwh=\"0, 60, 80, 20\" />"
                                 "</class>"));
        m_kFolder.WriteFile("Xml/tower_Clear.xml", leveltrialtest::Form("UID_LEVEL_TRIAL_CLEAR"));
        m_kFolder.WriteFile("Xml/tower_wait.xml", leveltrialtest::Form("UID_LEVEL_TRIAL_WAIT"));
        m_kFolder.WriteFile("CenterSystemMsg.ini", "[TIME]\r\nANISTART_TIME=100\r\n");
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(m_kFolder.Path("Xml/Centre.xml").c_str(), 0));
        UICenterSysMsgManager::GetInstance()->LoadSettings(m_kFolder.Path("CenterSystemMsg.ini").c_str());
        LoadStrings({"TOWER_MSG_WAITPARTYMEMBER\twait", "TOWER_MSG_YOUAREIN\tin", "TOWER_MSG_READYFORHUNT\tready",
                     "TOWER_MSG_HUNTWASSTARTED\thunt", "TOWER_MOVE_TO_NEXT_FLOOR\tnext", "TOWER_OUT\tout", "FLOOR\tF",
                     "TOWER_REMAIN_TIME\tremain", "TOWER_ENTER\tenter?", "EXIT\tExit", "ENTER\tEnter",
                     "WAITINGTIME\twaiting", "TOWER_REQUEST_FAIL_TITLE\tfail", "FAILURE\tfailure",
                     "TOWER_REQUEST_FAIL_MSG_IN\tin use", "TOWER_REQUEST_FAIL_MSG_BOSS\tboss",
                     "TOWER_REQUEST_ALREADY\talready", "CANCEL_RESERVATION\tcancelled",
                     "TOWER_REQUEST_LEVEL_NOT_REACHED\tlevel"});
        CAppChatGameServices::Set(&m_kMessages);
        CAppRadarSystem::GetInstance();
    }
    void TearDown() override
    {
        CAppLevelTrialMsgProtocolManager::SetSuspended(false);
        CAppChatGameServices::Set(nullptr);
        CTimerCommandMgr::DestroyInstance();
        CAppLevelTrialSystem::DestroyInstance();
        CAppPartySystem::DestroyInstance();
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        CAppCharacterStatusWindow::DestroyInstance();
        CAppRadarSystem::DestroyInstance();
        UICenterSysMsgManager::DestroyInstance();
        CAppUIManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        NetworkFixture::TearDown();
        CAppPathManager::Destroy();
    }

    // The centre lines, newest first, the empty ones left out.
    static std::vector<std::string> Centre()
    {
        std::vector<std::string> kLines;
        for (const char* pcLine : {"UID_SYS0", "UID_SYS1", "UID_SYS2"})
        {
            const auto* pkText = NiCastTo<UIStaticText>(CAppUIManager::GetInstance()->FindObject(pcLine));
            if (pkText && pkText->GetText() && pkText->GetText()[0])
                kLines.push_back(pkText->GetText());
        }
        return kLines;
    }
    static std::string ItemText(const char* pcItem)
    {
        const auto* pkItem = static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcItem));
        return pkItem ? pkItem->GetText() : "<none>";
    }
    // The running timer of the name, or null.
    static const CTimerCommand* Timer(const char* pcName)
    {
        CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstance();
        const std::int32_t iID = pkTimers->FindTimerID(pcName);
        for (std::int32_t i = 0; i < pkTimers->GetCount(); ++i)
            if (pkTimers->GetAt(i) && pkTimers->GetAt(i)->GetTimerID() == iID)
                return pkTimers->GetAt(i);
        return nullptr;
    }
    static bool Shown(const char* pcForm)
    {
        const UIForm* pkForm = CAppUIManager::GetInstance()->FindForm(pcForm);
        return pkForm && pkForm->IsShow();
    }
    // Empties and unbinds the centre lines, then binds them again.
    void ClearCentre()
    {
        UICenterSysMsgManager::GetInstance()->Reset();
        for (const char* pcLine : {"UID_SYS0", "UID_SYS1", "UID_SYS2"})
            if (auto* pkText = NiCastTo<UIStaticText>(CAppUIManager::GetInstance()->FindObject(pcLine)))
                pkText->SetText("", false);
        UICenterSysMsgManager::GetInstance()->LoadSettings(m_kFolder.Path("CenterSystemMsg.ini").c_str());
    }

    TestFolder m_kFolder;
    leveltrialtest::RecordingMessages m_kMessages;
};

// A stay in the tower: the first "inside" greets, later ones only change the floor; "ready" twice shows its
// message once but restarts the countdown; every counted state restarts "TCID_EXIT" with the whole seconds left
// in the entry window, which takes the remaining time's texts; the radar shows the floor of the floors.
TEST_F(LevelTrialProtocolTest, TowerStatesShowTheirMessagesAndRestartTheExitCountdown)
{
    struct Step
    {
        std::uint8_t m_ucState;
        std::uint32_t m_uiMs;
        std::vector<std::string> m_kNewLines; // newest first
        float m_fCountdown;                   // -1: the countdown is left as it was
        bool m_bClearShown;
    };
    const Step akSteps[] = {
        {1, 120000, {"wait", "in"}, 120.0f, false},
        {1, 90000, {}, -1.0f, false},
        {0, 59999, {"wait"}, 59.0f, false},
        {2, 50000, {"ready"}, 50.0f, false},
        {2, 40000, {}, 40.0f, false},
        {3, 30000, {"hunt"}, 30.0f, false},
        {4, 20000, {"next"}, 20.0f, true},
        {2, 10000, {"ready"}, 10.0f, false},
        {7, 5000, {}, -1.0f, false},
    };
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    pkTrial->SendEnter();
    std::uint8_t ucFloor = 0;
    for (const Step& kStep : akSteps)
    {
        const int iState = kStep.m_ucState;
        const CTimerCommand* pkBefore = Timer(CAppLevelTrialSystem::EXIT_TIMER);
        const float fBefore = pkBefore ? pkBefore->GetDuration() : -1.0f;
        ClearCentre();
        ASSERT_TRUE(Dispatch(33, 5, leveltrialtest::State(kStep.m_ucState, kStep.m_uiMs, ucFloor, 5)));
        EXPECT_EQ(Centre(), kStep.m_kNewLines) << iState;
        const CTimerCommand* pkExit = Timer(CAppLevelTrialSystem::EXIT_TIMER);
        ASSERT_NE(pkExit, nullptr) << iState;
        EXPECT_FLOAT_EQ(pkExit->GetDuration(), kStep.m_fCountdown < 0.0f ? fBefore : kStep.m_fCountdown) << iState;
        EXPECT_EQ(Shown(CAppLevelTrialSystem::CLEAR_FORM), kStep.m_bClearShown) << iState;
        EXPECT_EQ(pkTrial->GetLastTowerState(), iState);
        EXPECT_EQ(pkTrial->GetFloor(), ucFloor);
        EXPECT_EQ(ItemText("DID_RADAR_AREA"), std::to_string(ucFloor + 1) + " F / 5 F") << iState;
        ++ucFloor;
    }
    // The entry window shows the countdown: its title, the exit button text and the last counted time, 0:10, red.
    EXPECT_TRUE(Shown(CAppLevelTrialSystem::ENTRY_FORM));
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_ENTER_ACCEPT_TITLE"), "remain");
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_ENTER_ACCEPT_BUTTON_TEXT"), "Exit");
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_ENTER_MINUTES"), "00");
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_ENTER_SECONDS"), "10");
    const auto* pkSeconds =
        static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find("DID_LEVEL_TRIAL_ENTER_SECONDS"));
    EXPECT_EQ(pkSeconds->m_kColor, NiColorA(1.0f, 0.0f, 0.0f, 1.0f));

    // The countdown runs with the frame time and closes the window when it is over; ending the trial stops it.
    const CTimerCommand* pkExit = Timer(CAppLevelTrialSystem::EXIT_TIMER);
    CTimerCommandMgr::GetInstance()->Update(pkExit->GetStartTime() + 3.5f);
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_ENTER_SECONDS"), "06");
    CTimerCommandMgr::GetInstance()->Update(pkExit->GetStartTime() + 11.0f);
    EXPECT_EQ(Timer(CAppLevelTrialSystem::EXIT_TIMER), nullptr);
    EXPECT_FALSE(Shown(CAppLevelTrialSystem::ENTRY_FORM));
    ASSERT_TRUE(Dispatch(33, 5, leveltrialtest::State(3, 60000, 0, 5)));
    ASSERT_NE(Timer(CAppLevelTrialSystem::EXIT_TIMER), nullptr);
    pkTrial->CloseReserve();
    EXPECT_EQ(Timer(CAppLevelTrialSystem::EXIT_TIMER), nullptr);

    // Short states are refused; with the family suspended a state is taken and changes nothing.
    EXPECT_FALSE(Dispatch(33, 5, PayloadBuilder().U8(0).U8(0).U32(1000).U8(0).Get()));
    CAppLevelTrialMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(Dispatch(33, 5, leveltrialtest::State(0, 30000, 3, 5)));
    EXPECT_EQ(Timer(CAppLevelTrialSystem::EXIT_TIMER), nullptr);
    EXPECT_EQ(pkTrial->GetLastTowerState(), 3);
}

// The offer to enter: below level 15 only the level box; from 15 the entry window with the offer's time, the wait
// window closed, "TCID_ACCEPT" at 90 seconds and the offer pending until the player enters.
TEST_F(LevelTrialProtocolTest, AnOfferToEnterNeedsTheLevelAndCountsNinetySeconds)
{
    CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstance();
    ASSERT_TRUE(Dispatch(33, 3, PayloadBuilder().U32(4).Get()));
    EXPECT_TRUE(Shown(CAppLevelTrialSystem::WAIT_FORM));
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_WAIT_ORDER"), "waiting");
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_WAIT_ENTER_STRING"), "Enter");

    pkStatus->SetLevel(0, 14);
    ASSERT_TRUE(Dispatch(33, 4, PayloadBuilder().U32(75).Get()));
    EXPECT_EQ(m_kBoxes.Texts(), std::vector<std::string>{"level"});
    EXPECT_FALSE(Shown(CAppLevelTrialSystem::ENTRY_FORM));
    EXPECT_EQ(Timer(CAppLevelTrialSystem::ACCEPT_TIMER), nullptr);

    pkStatus->SetLevel(0, 15);
    ASSERT_TRUE(Dispatch(33, 4, PayloadBuilder().U32(75).Get()));
    EXPECT_TRUE(Shown(CAppLevelTrialSystem::ENTRY_FORM));
    EXPECT_FALSE(Shown(CAppLevelTrialSystem::WAIT_FORM));
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_ENTER_ACCEPT_TITLE"), "enter?");
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_ENTER_MINUTES"), "01");
    EXPECT_EQ(ItemText("DID_LEVEL_TRIAL_ENTER_SECONDS"), "15");
    const CTimerCommand* pkAccept = Timer(CAppLevelTrialSystem::ACCEPT_TIMER);
    ASSERT_NE(pkAccept, nullptr);
    EXPECT_FLOAT_EQ(pkAccept->GetDuration(), 90.0f);
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    EXPECT_TRUE(pkTrial->IsEntryPending());
    pkTrial->SendEnter();
    EXPECT_FALSE(pkTrial->IsEntryPending());
    EXPECT_TRUE(pkTrial->IsReserved());
    EXPECT_FALSE(Dispatch(33, 4, PayloadBuilder().U16(1).Get()));
}

// A pending entry ends with the player's party: the party family's news that the player left (or was dismissed)
// or that the party ended closes the entry window and clears the offer; another member leaving does not. Short
// party messages are refused.
TEST_F(LevelTrialProtocolTest, LeavingThePartyOrItsEndCancelsAPendingEntry)
{
    SetAvatarObjectID(2002);
    CAppCharacterStatusWindow::GetInstance()->SetLevel(0, 15);
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    const auto Member = [](std::uint32_t uiID)
    { return PayloadBuilder().U32(uiID).U8(0).Name("Ann").Fill(4).U8(1).U8(0).Fill(2).U8(0).Get(); };
    const struct
    {
        const char* m_pcCase;
        int m_iSubtype;
        Bytes m_kPayload;
        const char* m_pcShown;
    } akCases[] = {
        {"the player left", 90, PayloadBuilder().U32(2002).U32(0).Get(), "PARTY_LEAVE12"},
        {"the player was dismissed", 90, PayloadBuilder().U32(2002).U32(1).Get(), "PURGE_SUCCESSMSG3"},
        {"the party ended", 134, {}, nullptr},
    };
    for (const auto& kCase : akCases)
    {
        ASSERT_TRUE(
            Dispatch(11, 20, PayloadBuilder().U32(0).U32(0).U32(55).U32(2002).U8(1).Append(Member(6001)).Get()));
        ASSERT_TRUE(Dispatch(33, 4, PayloadBuilder().U32(75).Get()));
        ASSERT_TRUE(pkTrial->IsEntryPending()) << kCase.m_pcCase;
        m_kMessages.m_kShown.clear();
        ASSERT_TRUE(Dispatch(11, 90, PayloadBuilder().U32(6001).U32(1).Get())); // a member dismissed
        EXPECT_EQ(m_kMessages.m_kShown, std::vector<std::string>{"PURGE_SUCCESSMSG1"}) << kCase.m_pcCase;
        EXPECT_FALSE(CAppPartySystem::GetInstance()->HasMembers());
        EXPECT_TRUE(pkTrial->IsEntryPending()) << kCase.m_pcCase;

        ASSERT_TRUE(
            Dispatch(11, 20, PayloadBuilder().U32(0).U32(0).U32(55).U32(2002).U8(1).Append(Member(6001)).Get()));
        m_kMessages.m_kShown.clear();
        ASSERT_TRUE(Dispatch(11, kCase.m_iSubtype, kCase.m_kPayload));
        EXPECT_FALSE(pkTrial->IsEntryPending()) << kCase.m_pcCase;
        EXPECT_FALSE(Shown(CAppLevelTrialSystem::ENTRY_FORM)) << kCase.m_pcCase;
        EXPECT_EQ(CAppPartySystem::GetInstance()->GetPartyID(), -1) << kCase.m_pcCase;
        EXPECT_FALSE(CAppPartySystem::GetInstance()->HasMembers()) << kCase.m_pcCase;
        EXPECT_EQ(m_kMessages.m_kShown,
                  kCase.m_pcShown ? std::vector<std::string>{kCase.m_pcShown} : std::vector<std::string>{})
            << kCase.m_pcCase;
    }
    // A list whose count runs past its end and short member messages are refused and change nothing.
    EXPECT_FALSE(Dispatch(11, 20, PayloadBuilder().U32(0).U32(0).U32(56).U32(1).U8(2).Append(Member(6001)).Get()));
    const Bytes kMember = Member(6001);
    EXPECT_FALSE(Dispatch(11, 21, Bytes(kMember.begin(), kMember.end() - 1)));
    EXPECT_FALSE(Dispatch(11, 90, PayloadBuilder().U32(2002).Get()));
    EXPECT_EQ(CAppPartySystem::GetInstance()->GetPartyID(), -1);
    EXPECT_FALSE(CAppPartySystem::GetInstance()->HasMembers());
}

// Reservation results: 0 a game message, 1-4 their boxes (4 also closes the wait and entry windows), others
// nothing; the ranking and the result are kept whole, short ones refused; leaving the tower keeps 300 seconds,
// says "TOWER_OUT" and resets the last state to 0; a missing result layout leaves its window closed.
TEST_F(LevelTrialProtocolTest, ResultsRankingsAndLeavingTheTower)
{
    ASSERT_TRUE(Dispatch(33, 3, PayloadBuilder().U32(2).Get()));
    ASSERT_TRUE(Shown(CAppLevelTrialSystem::WAIT_FORM));
    for (std::uint32_t uiCode : {0u, 1u, 2u, 3u, 4u, 5u})
        ASSERT_TRUE(Dispatch(33, 2, PayloadBuilder().U32(uiCode).Get()));
    EXPECT_EQ(m_kMessages.m_kShown, std::vector<std::string>{"SUCCESS_RESERVATION"});
    EXPECT_EQ(m_kBoxes.Texts(), (std::vector<std::string>{"in use", "boss", "already", "cancelled"}));
    EXPECT_FALSE(Shown(CAppLevelTrialSystem::WAIT_FORM));
    EXPECT_FALSE(Dispatch(33, 2, PayloadBuilder().U8(0).Get()));

    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    Bytes kRanking(CAppLevelTrialSystem::RANKING_SIZE, 0);
    kRanking[0] = 3;
    kRanking[359] = 0x5A;
    EXPECT_FALSE(Dispatch(33, 8, Bytes(kRanking.begin(), kRanking.end() - 1)));
    ASSERT_TRUE(Dispatch(33, 8, kRanking));
    EXPECT_EQ(pkTrial->GetRanking()[0], 3);
    EXPECT_EQ(pkTrial->GetRanking()[359], 0x5A);

    ASSERT_TRUE(Dispatch(33, 5, leveltrialtest::State(3, 60000, 2, 5)));
    Bytes kResult(CAppLevelTrialSystem::RESULT_SIZE, 0);
    kResult[349] = 4;
    EXPECT_FALSE(Dispatch(33, 9, Bytes(kResult.begin(), kResult.end() - 1)));
    ClearCentre();
    ASSERT_TRUE(Dispatch(33, 9, kResult));
    EXPECT_EQ(pkTrial->GetResult()[349], 4);
    EXPECT_FLOAT_EQ(pkTrial->GetRemainingSeconds(), 300.0f);
    EXPECT_EQ(pkTrial->GetLastTowerState(), 0);
    EXPECT_EQ(Centre(), std::vector<std::string>{"out"});
    EXPECT_FALSE(Shown(CAppLevelTrialSystem::RESULT_FORM));
    EXPECT_TRUE(Dispatch(33, 11, {}));
}

// The boxes: the notice box's button also returns the NPC dialog to its first page ("CID_CLOSETOWER_REQUEST" is
// registered by nobody and left out); the confirmations have two captioned buttons that post the trial's commands
// and count down what is left of the running countdown; the exit notice is not modal and leaves from its right
// button. The confirmation is remembered until the exit is cancelled.
TEST_F(LevelTrialProtocolTest, BoxesCarryTheTrialsCommandsAndCountDown)
{
    CAppCommandManager::Create();
    RegisterCommand("CID_PORTRAIT_CHANGESTATE", new leveltrialtest::NoCommand);
    LoadStrings({"TOWER_REQUEST_FAIL_TITLE\tfail", "TOWER_REQUEST_FAIL_MSG_IN\tin use", "EXIT\tExit", "ENTER\tEnter",
                 "CANCEL\tCancel", "TOWER_BUTTON_ENTER_LATER\tLater", "TOWER_ENTER_CONFIRM\tenter?",
                 "TOWER_ENTER_CONFIRM_MSG\tsure?", "TOWER_EXIT_CONFIRM_MSG\tleave?"});
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    ASSERT_TRUE(Dispatch(33, 2, PayloadBuilder().U32(1).Get()));
    ASSERT_EQ(m_kBoxes.m_kSpecs.size(), 1u);
    const CAppNetBoxLayout& kNotice = m_kBoxes.m_kSpecs[0];
    EXPECT_EQ(kNotice.m_kText, "in use");
    EXPECT_EQ(kNotice.m_iKind, 0);
    EXPECT_EQ(kNotice.m_iPosition, 1);
    EXPECT_TRUE(kNotice.m_bModal);
    using Links = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(kNotice.m_kLeftLinks, (Links{{"CID_PORTRAIT_CHANGESTATE", "0"}, {"CID_CLOSETOWER_REQUEST", "0"}}));

    pkTrial->SetRemainingSeconds(42.0f);
    const auto Run = [](const char* pcName)
    {
        CAppCommandBase* pkCommand = CAppCommandManager::GetInstance()->CreateCommand(pcName);
        ASSERT_NE(pkCommand, nullptr) << pcName;
        pkCommand->Execute();
        delete pkCommand;
    };
    struct Case
    {
        const char* m_pcCommand;
        const char* m_pcTitle;
        const char* m_pcOK;
        const char* m_pcOKCaption;
        const char* m_pcCancel;
        const char* m_pcCancelCaption;
    };
    const Case akCases[] = {
        {"CID_LEVELTRIAL_ACCEPT", "enter?", "CID_LEVELTRIAL_ENTER", "Enter", "CID_LEVELTRIAL_REFUSE", "Later"},
        {"CID_LEVELTRIAL_EXIT", "Exit", "CID_LEVELTRIAL_EXIT_RUN", "Exit", "CID_LEVELTRIAL_EXIT_CANCEL", "Cancel"},
    };
    for (const Case& kCase : akCases)
    {
        Run(kCase.m_pcCommand);
        const CAppNetBoxLayout& kBox = m_kBoxes.m_kSpecs.back();
        EXPECT_EQ(kBox.m_kTitle, kCase.m_pcTitle);
        EXPECT_EQ(kBox.m_iKind, 1);
        EXPECT_TRUE(kBox.m_bModal);
        EXPECT_EQ(kBox.m_kLeftLinks, (Links{{kCase.m_pcOK, ""}}));
        EXPECT_EQ(kBox.m_kLeftCaption, kCase.m_pcOKCaption);
        EXPECT_EQ(kBox.m_kRightLinks, (Links{{kCase.m_pcCancel, ""}}));
        EXPECT_EQ(kBox.m_kRightCaption, kCase.m_pcCancelCaption);
        EXPECT_FLOAT_EQ(kBox.m_fCountDown, 42.0f);
        EXPECT_EQ(pkTrial->GetConfirmBox(), m_kBoxes.m_iNextID - 1);
    }
    Run("CID_LEVELTRIAL_EXIT_CANCEL");
    EXPECT_EQ(pkTrial->GetConfirmBox(), -1);
    pkTrial->ShowExitNotice();
    EXPECT_FALSE(m_kBoxes.m_kSpecs.back().m_bModal);
    EXPECT_EQ(m_kBoxes.m_kSpecs.back().m_kRightLinks, (Links{{"CID_LEVELTRIAL_EXIT_RUN", ""}}));
    CAppLevelTrialSystem::DestroyInstance();
    CAppCommandManager::DestroyInstance();
}

// Leaving the tower fills the result window: the own party's floor, time and members (face icons "ccf" 4 x class
// + 2 x gender), the best party's leader, floor and time, and one row per other party up to the first without
// members. Closing the reservation releases every window and removes its data items.
TEST_F(LevelTrialProtocolTest, TheResultWindowShowsTheOwnAndTheBestPartiesAndClosingReleasesIt)
{
    m_kFolder.WriteFile("Xml/tower_rank.xml",
                        leveltrialtest::Form("UID_LEVEL_TRIAL_INFO_VIEW",
                                             "<class name=\"UIForm\"><BaseInfo id=\"UID_RANKER_MEMBER_LIST\" "
                                             "ltwh=\"0, 0, 10, 10\" show=\"FALSE\" /></class>"));
    LoadStrings({"FLOOR\tF", "TOWER_OUT\tout"});
    const auto Name = [](Bytes& kData, std::size_t stAt, const char* pcName)
    {
        for (std::size_t i = 0; pcName[i]; ++i)
            kData[stAt + 2 * i] = static_cast<std::uint8_t>(pcName[i]);
    };
    const auto Time = [](Bytes& kData, std::size_t stAt, std::uint32_t uiMs)
    {
        for (int i = 0; i < 4; ++i)
            kData[stAt + i] = static_cast<std::uint8_t>(uiMs >> (8 * i));
    };
    Bytes kRanking(CAppLevelTrialSystem::RANKING_SIZE, 0);
    kRanking[0] = 4;             // the best party
    kRanking[13] = 6;            // floor 7
    Time(kRanking, 14, 3725000); // 1:02:05
    Name(kRanking, 18, "Boss");
    kRanking[72] = 2; // a second party of two
    kRanking[73] = 1; // class 1, gender 1: "ccf6"
    kRanking[74] = 1;
    kRanking[72 + 13] = 2;
    Name(kRanking, 72 + 18, "Lead");
    // the third party has no members: the rows stop there although the fourth has some
    kRanking[216] = 3;
    ASSERT_TRUE(Dispatch(33, 8, kRanking));

    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    pkTrial->SendEnter();
    Bytes kResult(CAppLevelTrialSystem::RESULT_SIZE, 0);
    kResult[0] = 2;
    kResult[1] = 2; // class 2, gender 0: "ccf8"
    kResult[3] = 31;
    Name(kResult, 5, "Me");
    kResult[349] = 4;
    Time(kResult, 350, 65000);
    ASSERT_TRUE(Dispatch(33, 9, kResult));
    EXPECT_TRUE(Shown(CAppLevelTrialSystem::RESULT_FORM));
    EXPECT_TRUE(CAppUIManager::GetInstance()->FindObject("UID_RANKER_MEMBER_LIST")->IsShow());
    CAppDataRegistry* pkItems = CAppDataRegistry::GetInstance();
    const auto UInt = [pkItems](const char* pcName)
    {
        const auto* pkItem = static_cast<const CAppUIntData*>(pkItems->Find(pcName));
        return pkItem ? pkItem->GetUInt() : 9999u;
    };
    EXPECT_EQ(UInt("DID_LAST_STAGE"), 5u);
    EXPECT_EQ(UInt("DID_LAST_MINUTES"), 1u);
    EXPECT_EQ(UInt("DID_LAST_SECONDS"), 5u);
    EXPECT_EQ(ItemText("DID_TOP_RANKER_LEADER_NAME"), "Boss");
    EXPECT_EQ(ItemText("DID_TOP_RANKER_LAST_STAGE"), "7");
    EXPECT_EQ(UInt("DID_TOP_RANKER_LAST_HOURS"), 1u);
    EXPECT_EQ(UInt("DID_TOP_RANKER_LAST_MINUTES"), 2u);
    EXPECT_EQ(UInt("DID_TOP_RANKER_LAST_SECONDS"), 5u);
    const auto* pkOurs = static_cast<const CAppStructListData*>(pkItems->Find("DID_OUR_MEMBER_LIST"));
    ASSERT_NE(pkOurs, nullptr);
    ASSERT_EQ(pkOurs->GetCount(), 2u);
    EXPECT_EQ(static_cast<const CAppStringData*>(pkOurs->GetAt(0)->GetMember(4))->GetText(), std::string("31"));
    EXPECT_EQ(static_cast<const CAppStringData*>(pkOurs->GetAt(0)->GetMember(7))->GetText(), std::string("Me"));
    const auto* pkOthers = static_cast<const CAppStructListData*>(pkItems->Find("DID_RANKER_MEMBER_LIST"));
    ASSERT_NE(pkOthers, nullptr);
    ASSERT_EQ(pkOthers->GetCount(), 1u);
    EXPECT_EQ(static_cast<const CAppStringData*>(pkOthers->GetAt(0)->GetMember(7))->GetText(), std::string("3"));
    EXPECT_EQ(CAppLevelTrialSystem::GetFaceIconName(1, 1), "ccf6");
    EXPECT_EQ(CAppLevelTrialSystem::GetFaceIconName(2, 0), "ccf8");

    pkTrial->CloseReserve();
    EXPECT_EQ(CAppUIManager::GetInstance()->FindForm(CAppLevelTrialSystem::RESULT_FORM), nullptr);
    EXPECT_EQ(pkItems->Find("DID_OUR_MEMBER_LIST"), nullptr);
    EXPECT_EQ(pkItems->Find("DID_TOP_RANKER_LEADER_NAME"), nullptr);
}

// Hostile counts: a result and ranking entries claiming seven members fill six places each, read nothing beyond
// their records, and the rows still stop at the first entry without members.
TEST_F(LevelTrialProtocolTest, MemberCountsAboveSixFillTheSixPlaces)
{
    m_kFolder.WriteFile("Xml/tower_rank.xml", leveltrialtest::Form("UID_LEVEL_TRIAL_INFO_VIEW"));
    LoadStrings({"FLOOR\tF", "TOWER_OUT\tout", "TOWER_MEMBER_DESC\tmembers"});
    Bytes kRanking(CAppLevelTrialSystem::RANKING_SIZE, 0xFF);
    kRanking[0] = 7;
    kRanking[72] = 7;
    kRanking[144] = 200;
    kRanking[216] = 0;
    ASSERT_TRUE(Dispatch(33, 8, kRanking));
    Bytes kResult(CAppLevelTrialSystem::RESULT_SIZE, 0x41);
    kResult[0] = 7;
    ASSERT_TRUE(Dispatch(33, 9, kResult));
    CAppDataRegistry* pkItems = CAppDataRegistry::GetInstance();
    const auto* pkOurs = static_cast<const CAppStructListData*>(pkItems->Find("DID_OUR_MEMBER_LIST"));
    ASSERT_NE(pkOurs, nullptr);
    EXPECT_EQ(pkOurs->GetCount(), 6u);
    const auto* pkOthers = static_cast<const CAppStructListData*>(pkItems->Find("DID_RANKER_MEMBER_LIST"));
    ASSERT_NE(pkOthers, nullptr);
    EXPECT_EQ(pkOthers->GetCount(), 2u);
}
