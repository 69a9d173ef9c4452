// The community window's commands against the UI double and recording stand-ins of the community system's client
// services and the name boxes: the toggle's sound, the name boxes and their answers (the own name refused), the
// delete questions, the answers to every pending request of a name, and the selected friend's letter.
#include "CmdCommunity.h"
#include "CAppCommandManager.h"
#include "CAppCommunityServices.h"
#include "CAppCommunitySystem.h"
#include "CAppDataRegistry.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUserActor.h"
#include "CmdSocial.h"
#include "FriendCommandTarget.h"
#include "ShellCommandTarget.h"
#include "UICommandTargetDouble.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;

// Writes the calls the tests look at as text lines into m_kLines, so a test compares what was sent
// and in which order. The send methods return what Log returns, which is true, so the commands see
// each send succeed.
class CommunityServices : public CAppCommunityServices
{
public:
    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { Log(std::string("msg ") + pcKey); }
    void ShowBox(const char* pcKey, const std::vector<std::string>&) override { Log(std::string("box ") + pcKey); }
    void OpenRequestBox(const std::string&) override {}
    void CloseRequestBox(const std::string&) override {}
    bool SendFriendRequest(const std::string& kName) override { return Log("request " + kName); }
    bool SendFriendAnswer(std::uint32_t uiFirst, std::uint32_t uiSecond, std::uint32_t uiAnswer) override
    {
        return Log("answer " + std::to_string(uiFirst) + "," + std::to_string(uiSecond) + "," +
                   std::to_string(uiAnswer));
    }
    bool SendDeleteFriend(std::uint8_t ucSlot) override { return Log("delete " + std::to_string(ucSlot)); }
    bool SendRefuseAdd(const std::string& kName) override { return Log("refuse " + kName); }
    bool SendRefuseDelete(std::uint8_t ucSlot) override { return Log("unrefuse " + std::to_string(ucSlot)); }
    // The own name is fixed as "Me"; the name box test types it to reach the refusal of the own
    // name.
    bool GetAvatarName(std::string& kName) override
    {
        kName = "Me";
        return true;
    }
    std::string GetClassName(std::uint32_t) override { return "class"; }
    void StartWhisper(const std::string& kName) override { Log("whisper " + kName); }
    void OpenMailTo(const std::string& kName) override { Log("mail " + kName); }
    bool PartyHasMembers() override { return false; }
    bool SendPartyInvite(bool, std::uint32_t, std::uint32_t) override { return Log("party"); }

    // Returns true so that a send method can record its line and report success in one expression.
    bool Log(const std::string& kLine)
    {
        m_kLines.push_back(kLine);
        return true;
    }
    Lines m_kLines;
};

// Plays the name box: it records the texts and command names a box was opened with and hands back
// m_kTyped as what the player entered.
class NameBoxes : public FriendCommandTarget
{
public:
    std::int32_t ShowNameBox(const char* pcText, const char* pcName, const char* pcOK, const char* pcCancel) override
    {
        m_kShown.push_back(std::string(pcText) + "|" + pcName + "|" + pcOK + "|" + pcCancel);
        // An arbitrary box number. GetNameBoxText answers to this number alone, so a command that
        // lost or mixed up the number reads an empty text and its test fails.
        return 7;
    }
    std::string GetNameBoxText(std::int32_t iBox) override { return iBox == 7 ? m_kTyped : ""; }
    Lines m_kShown;
    std::string m_kTyped;
};

// Keeps the event sounds in the order they were played; the part and texture calls do nothing
// because these tests do not look at them.
class Sounds : public ShellCommandTarget
{
public:
    void PlayEventSound(const char* pcName) override { m_kSounds.push_back(pcName); }
    void SetTextureQuality(std::int32_t) override {}
    void SetTextureMipmap(std::int32_t) override {}
    bool AttachPartModel(std::uint32_t, std::int32_t, std::uint16_t, NiAVObject*, std::int32_t, std::int16_t) override
    {
        return false;
    }
    void StorePart(std::uint32_t, std::int32_t, std::uint16_t, std::int32_t, std::int16_t) override {}
    void RemovePart(std::uint32_t, std::int32_t) override {}
    bool GetAvatarPartShown(std::int32_t, bool&) override { return false; }
    Lines m_kSounds;
};

// Puts the doubles in place of the UI, the name boxes, the shell and the community services, then
// runs commands directly by their class. The doubles are members, so they outlive the pointers
// that SetUp hands out and TearDown takes back.
class CmdCommunityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        CAppCommandManager::Create();
        // The delete questions link their buttons by command ID, so these names must be
        // registered. What runs behind them does not matter here, as the tests call the commands
        // themselves; one harmless class serves for all three.
        for (const char* pcName : {"CID_FRIENDDELETE", "CID_USERCUTDELETE", "CID_BUTTONMBCANCEL"})
            RegisterCommand(pcName, new CmdButtonMBCancel);
        UICommandTarget::Set(&m_kUI);
        FriendCommandTarget::Set(&m_kBoxes);
        ShellCommandTarget::Set(&m_kSounds);
        m_pkCommunity = CAppCommunitySystem::GetInstance();
        m_pkCommunity->SetServices(&m_kServices);
        m_pkCommunity->SetTab(0);
        // The open, close and toggle commands work on this form, and its m_bShown is what the
        // toggle test reads.
        m_pkWindow = m_kUI.Add(40, UIDoubleObject::FORM, "UID_COMMUNITYVIEW");
    }
    void TearDown() override
    {
        // The box the tests leave open is forgotten with the cancel.
        CmdButtonMBCancel().Execute();
        // The community system holds a pointer to m_kServices, so it is destroyed here, while that
        // member still exists.
        CAppCommunitySystem::DestroyInstance();
        ShellCommandTarget::Set(nullptr);
        FriendCommandTarget::Set(nullptr);
        UICommandTarget::Set(nullptr);
        CAppCommandManager::DestroyInstance();
        DestroyDataRegistries();
    }
    // Hands the argument over even when it is null, so a command run without one still gets its
    // SetArgument call.
    template <class T> static void Run(const char* pcArgument = nullptr)
    {
        T kCommand;
        kCommand.SetArgument(pcArgument);
        kCommand.Execute();
    }

    UIDouble m_kUI;
    NameBoxes m_kBoxes;
    Sounds m_kSounds;
    CommunityServices m_kServices;
    CAppCommunitySystem* m_pkCommunity = nullptr;
    UIDoubleObject* m_pkWindow = nullptr;
};

TEST_F(CmdCommunityTest, TheToggleClosesWithItsCloseSoundEitherWay)
{
    Run<CmdFriendToggle>();
    EXPECT_TRUE(m_pkWindow->m_bShown);
    Run<CmdFriendToggle>();
    EXPECT_FALSE(m_pkWindow->m_bShown);
    Run<CmdFriendOpen>();
    EXPECT_TRUE(m_pkWindow->m_bShown);
    Run<CmdFriendClose>();
    EXPECT_FALSE(m_pkWindow->m_bShown);
    // The toggle ends on "uiclose" whether it opened or closed; the open command on "uiopen".
    const Lines kSounds = m_kSounds.m_kSounds;
    // Stops the test before kSounds[1] is read from a list that is too short.
    ASSERT_GE(kSounds.size(), 3u);
    // The window opens twice, by the first toggle and by the open command, which gives two dialog
    // sounds; the open command adds its own "uiopen", which makes three.
    EXPECT_EQ(std::count(kSounds.begin(), kSounds.end(), "uiopen"), 3) << "the dialog sound twice, the command's once";
    // Index 0 is the dialog's sound on opening, index 1 the one the toggle adds at its end.
    EXPECT_EQ(kSounds[1], "uiclose") << "the toggle that opened the window";
}

TEST_F(CmdCommunityTest, ANameBoxAsksOnceAndItsOKRefusesTheOwnName)
{
    // Three requests in a row, but the first box is still open: Bert and Carl get none, although
    // Carl's comes from a different command. One open box blocks both kinds.
    Run<CmdFriendAdd>("Anna");
    Run<CmdFriendAdd>("Bert");
    Run<CmdUserCutAdd>("Carl");
    // The string table is not loaded here: the box shows its key.
    EXPECT_EQ(m_kBoxes.m_kShown, Lines{"FRIENDRECORD_MSG1|Anna|CID_BUTTONMBFRIENDADD|CID_BUTTONMBCANCEL"});
    // The typed text runs on after a line break. It still counts as the own name "Me", so the
    // break and what follows it must not take part in the comparison.
    m_kBoxes.m_kTyped = "Me\r\nrest";
    Run<CmdButtonMBFriendAdd>();
    EXPECT_EQ(m_kServices.m_kLines, Lines{"msg FRIEND_ONESELF_NAME"}) << "nothing sent for the own name";
    // The box is closed: the next asks again; a typed name is sent.
    Run<CmdUserCutAdd>("Carl");
    // The box proposed the same name, but what is sent is the text read back from the box.
    m_kBoxes.m_kTyped = "Carl";
    Run<CmdButtonMBCutAdd>();
    EXPECT_EQ(m_kServices.m_kLines, (Lines{"msg FRIEND_ONESELF_NAME", "refuse Carl"}));
    EXPECT_EQ(m_kBoxes.m_kShown.back(), "PCREFUSERECORD_MSG1|Carl|CID_BUTTONMBUSERCUTADD|CID_BUTTONMBCANCEL");
}

TEST_F(CmdCommunityTest, EveryPendingRequestOfTheNameIsAnswered)
{
    // Two requests under one name with different number pairs, and a third under another name, to
    // show that an answer goes by name and reaches both of Dora's.
    m_pkCommunity->OnFriendRequest(1, 2, "Dora");
    m_pkCommunity->OnFriendRequest(3, 4, "Dora");
    m_pkCommunity->OnFriendRequest(5, 6, "Emil");
    // Drops whatever the arrival of the requests logged, so the counts below see the answers
    // alone.
    m_kServices.m_kLines.clear();
    Run<CmdFriendAddRefusal>("Dora");
    // The pair 1,2 comes back unchanged from the request, followed by 1, the value the refusal
    // sends. Counting to exactly one also catches a request answered twice.
    EXPECT_EQ(std::count(m_kServices.m_kLines.begin(), m_kServices.m_kLines.end(), "answer 1,2,1"), 1);
    EXPECT_EQ(std::count(m_kServices.m_kLines.begin(), m_kServices.m_kLines.end(), "answer 3,4,1"), 1);
    m_kServices.m_kLines.clear();
    // The cancel sends nothing, yet it takes Emil's request off the list. Dora's two went with the
    // refusal, so the list ends empty.
    Run<CmdFriendAddCancel>("Emil");
    EXPECT_TRUE(m_kServices.m_kLines.empty());
    EXPECT_TRUE(m_pkCommunity->GetPendingRequests().empty());
}

TEST_F(CmdCommunityTest, TheDeleteQuestionNamesTheSelectedFriendAndLinksTheDeletion)
{
    // With no friend selected the command must return before it opens a box, so the UI double
    // records no call.
    Run<CmdButtonFriendDelete>();
    EXPECT_TRUE(m_kUI.m_kCalls.empty()) << "no selection";
    m_pkCommunity->AddFriend("Fred", 10, 20, 1, true, 0, 5, 6);
    // The argument is the row as text, counted from 0: "0" selects Fred, the one friend in the
    // list.
    Run<CmdFriendSelectCount>("0");
    EXPECT_EQ(m_pkCommunity->GetSelectedRow(), 0);
    Run<CmdButtonFriendDelete>();
    // The IDs are looked up by name because the recorded link lines carry the number the manager
    // gave at registration.
    const std::int32_t iDelete = CAppCommandManager::GetInstance()->GetCommandID("CID_FRIENDDELETE");
    const std::int32_t iCancel = CAppCommandManager::GetInstance()->GetCommandID("CID_BUTTONMBCANCEL");
    // The order counts: the box comes first, then its left button is linked to the deletion and
    // its right one to the cancel.
    EXPECT_EQ(m_kUI.m_kCalls,
              (Lines{"box  |FRIEND_DELETE_MSG1|1|0|modeless", "link box 1 left " + std::to_string(iDelete) + "|",
                     "link box 1 right " + std::to_string(iCancel) + "|"}));
    Run<CmdFriendDelete>();
    EXPECT_EQ(m_kServices.m_kLines.back(), "delete 0");
    // A row past the list's end selects none.
    Run<CmdFriendSelectCount>("3");
    // Row 3 in a list of one friend does not keep the old selection of row 0 but clears it to -1.
    EXPECT_EQ(m_pkCommunity->GetSelectedRow(), -1);
}

TEST_F(CmdCommunityTest, AddingTheTargetProposesThePartysSelectedMemberWhileThereIsAParty)
{
    // The actors live on this test's stack while the registry keeps their addresses, so both are
    // unregistered at the end, before they go out of scope.
    CAppUserActor kTarget(7);
    kTarget.SetName("Targeted");
    CAppUserActor kMember(12);
    kMember.SetName("Member");
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    pkRegistry->Register(7, &kTarget);
    pkRegistry->Register(12, &kMember);
    // The question's OK sends the proposed name.
    const auto Asked = [this]
    {
        // Both records are emptied first, so one round cannot pick up the box or the request of
        // the round before.
        m_kUI.m_kCalls.clear();
        m_kServices.m_kLines.clear();
        Run<CmdFriendAdd_TargetPlayer>();
        // The first UI call is the question itself; no call at all gives an empty first half.
        const std::string kBox = m_kUI.m_kCalls.empty() ? std::string() : m_kUI.m_kCalls.front();
        Run<CmdButtonMBFriendAdd>();
        // Other lines may be logged around the send, so the search takes the first one that starts
        // with "request "; rfind with position 0 matches at the start alone.
        const auto itSent = std::find_if(m_kServices.m_kLines.begin(), m_kServices.m_kLines.end(),
                                         [](const std::string& kLine) { return kLine.rfind("request ", 0) == 0; });
        // Both halves in one string, for example "box .../request Targeted", so a single
        // comparison covers the question and the name sent.
        return kBox + "/" + (itSent == m_kServices.m_kLines.end() ? std::string() : *itSent);
    };
    // Both halves are empty: the OK command ran as well, but without a proposed name it sent no
    // request.
    EXPECT_EQ(Asked(), "/") << "no target, no question";
    CAppTargetInfoSystem::GetInstance()->ApplyTarget(7, 1);
    EXPECT_EQ(Asked(), "box  |FRIENDADDQUESTION_MSG|1|0|modeless/request Targeted");

    // A selection without a party changes nothing; with members the selected member's object is proposed.
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    // Member 12 is selected while the party is still empty, so the target's name must stay the
    // proposal.
    pkParty->SelectMember(12);
    EXPECT_EQ(Asked(), "box  |FRIENDADDQUESTION_MSG|1|0|modeless/request Targeted");
    // The first byte is 12 and the rest of the record is zero; the member added from it is then
    // selected as 12, the ID kMember is registered under.
    std::uint8_t aucRecord[CAppPartySystem::MEMBER_RECORD_SIZE] = {12};
    pkParty->AddMember(aucRecord, false);
    pkParty->SelectMember(12);
    EXPECT_EQ(Asked(), "box  |FRIENDADDQUESTION_MSG|1|0|modeless/request Member");
    // A selected member out of sight: the target again.
    pkParty->SelectMember(13);
    // No object is registered under 13, so there is no name to take from the selection and the
    // command falls back to target 7.
    EXPECT_EQ(Asked(), "box  |FRIENDADDQUESTION_MSG|1|0|modeless/request Targeted");

    // TearDown does not cover the party and target systems. Left alive, their selection and target
    // would carry over into the next test.
    CAppPartySystem::DestroyInstance();
    CAppTargetInfoSystem::DestroyInstance();
    pkRegistry->Unregister(7);
    pkRegistry->Unregister(12);
}
} // namespace
