// The quest commands: arguments without their numbers send nothing, complete ones reach the quest system's
// requests, and the accept button sends the offered quest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CAppQuestListHelper.h"
#include "CAppQuestRuntimeServices.h"
#include "CAppQuestSystem.h"
#include "CmdQuest.h"

namespace cmdquest
{
// Drives the quest commands against a recording double of the quest services and checks the exact
// requests that come out. The fixture installs the recorder in the quest system singleton, Run
// parses an argument and executes the command, and a request that gets through is stored as a text
// line: a number for the request, then the arguments kept for comparison. The lines pile up in
// sending order for the whole test, so one comparison covers content, order and the absence of
// extra requests.
class Requests : public CAppQuestRuntimeServices
{
public:
    bool SendQuestByNPC(std::int32_t iA, std::int32_t iB, std::uint16_t usQuest) override
    {
        return Sent("10 " + std::to_string(iA) + " " + std::to_string(iB) + " " + std::to_string(usQuest));
    }
    bool SendQuestByItem(std::uint16_t, std::uint16_t, std::uint16_t) override { return Sent("12"); }
    // std::to_string promotes the byte to int, so slot 3 is recorded as the digits "60 3" and not
    // as a raw character.
    bool SendGiveUp(std::uint8_t ucSlot) override { return Sent("60 " + std::to_string(ucSlot)); }
    bool SendRequestNPCDialog(std::int32_t iA, std::int32_t iB, std::uint8_t ucSlot) override
    {
        return Sent("70 " + std::to_string(iA) + " " + std::to_string(iB) + " " + std::to_string(ucSlot));
    }
    bool SendReward(std::uint8_t, std::int32_t, std::int32_t, const std::vector<std::uint8_t>&) override
    {
        return Sent("130");
    }
    bool SendMiniView(std::uint8_t, std::uint8_t) override { return Sent("135"); }
    bool SendJoint(std::uint8_t ucSlot) override { return Sent("140 " + std::to_string(ucSlot)); }
    bool SendJointAskReply(std::uint8_t ucReply, std::int32_t, std::uint16_t usQuest) override
    {
        return Sent("143 " + std::to_string(ucReply) + " " + std::to_string(usQuest));
    }
    bool SendPartyJoint(std::uint8_t ucValue) override { return Sent("150 " + std::to_string(ucValue)); }
    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { m_kShown.push_back(pcKey); }
    void ShowBox(const char* pcKey) override { m_kShown.push_back(pcKey); }
    void ShowCenterMessage(const char*) override {}
    void PlayEventSound(const char*) override {}
    void OnTutorialQuestEvent(std::int32_t) override {}
    void ShowQuestCompleteEffect() override {}
    void RemoveQuestMapMark(const CQuestInfo&, std::int32_t) override {}
    void RefreshQuestWindows(std::uint16_t) override {}
    void ShowOfferForm(const CQuestInfo&) override {}
    void HideOfferForm() override {}
    void ShowRewardForm(const CQuestInfo&, bool) override {}
    void HideRewardForms() override {}
    std::vector<std::uint8_t> GetSelectedRewardCells() override { return {}; }
    bool IsPartyQuestAllowed() override { return false; }
    bool GetPlayerName(std::uint32_t, std::string&) override { return false; }

    bool Sent(const std::string& kLine)
    {
        m_kSent.push_back(kLine);
        return true;
    }
    std::vector<std::string> m_kSent, m_kShown;
};

class CmdQuestTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppQuestSystem::SetServices(&m_kRequests); }
    void TearDown() override
    {
        // The quest system holds a plain pointer to a fixture member, so it is cleared before the
        // fixture goes away. Destroying both singletons keeps quests, the offer and the talk NPC
        // from reaching the next test.
        CAppQuestSystem::SetServices(nullptr);
        CAppQuestSystem::DestroyInstance();
        CAppQuestListHelper::DestroyInstance();
    }
    template <class T> void Run(const char* pcArgument, bool bParsed)
    {
        T kCommand;
        EXPECT_EQ(kCommand.SetArgument(pcArgument), bParsed) << (pcArgument ? pcArgument : "null");
        // Executes even after a refused argument, because the tests must show that such a command
        // sends nothing.
        kCommand.Execute();
    }
    Requests m_kRequests;
};

TEST_F(CmdQuestTest, ArgumentsWithoutTheirNumbersSendNothing)
{
    // With a talk NPC in place, an empty record below comes from the arguments and not from a
    // missing NPC. Its 7 and 70 return in "10 7 70 12".
    CAppQuestSystem::GetInstance()->SetTalkNpc({"merchant01", 7, 70, CAppQuestSystem::TABLE_MERCHANT});
    Run<CmdSendQuestByNPC>("abc", false);
    Run<CmdSendQuestByNPC>(nullptr, false);
    Run<CmdSendRequestNPCDialog>("7,70", false);
    // From here the text parses, yet nothing goes out: a true result from SetArgument does not
    // promise a request.
    Run<CmdSendRequestNPCDialog>("-1,70,2", true);
    Run<CmdSendQuestGiveup>("65535", true);
    Run<CmdSendJoint>("16777215", true);
    Run<CmdSendJointAskReply>("true,65535", true);
    EXPECT_TRUE(m_kRequests.m_kSent.empty());

    Run<CmdSendQuestByNPC>("12", true);
    Run<CmdSendRequestNPCDialog>("7, 70, 2", true);
    Run<CmdSendQuestGiveup>("3", true);
    // 258 is 0x102 and the slot travels as one byte, so the low byte 2 is recorded.
    Run<CmdSendJoint>("258", true);
    Run<CmdSendPartyQuest>("x", true);
    EXPECT_EQ(m_kRequests.m_kSent, (std::vector<std::string>{"10 7 70 12", "70 7 70 2", "60 3", "140 2", "150 0"}));
}

TEST_F(CmdQuestTest, AcceptSendsTheOfferedQuestAndClosesTheOffer)
{
    CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
    CQuestInfo kInfo;
    kInfo.m_kCode = "party01";
    kInfo.m_iSourceType = CQuestInfo::SOURCE_NPC;
    kInfo.m_kSourceObject = "merchant01";
    ASSERT_TRUE(pkQuests->AddQuestInfo(kInfo));
    pkQuests->SetTalkNpc({"merchant01", 7, 70, CAppQuestSystem::TABLE_MERCHANT});
    pkQuests->ShowQuestOffer(0);
    // Without this check, the final test for a closed offer would also pass if none had ever
    // opened.
    ASSERT_TRUE(pkQuests->IsOfferShown());
    // A list row without a number offers nothing.
    CmdShowQuestGetForm kShow;
    kShow.SetArgument("none");
    EXPECT_EQ(kShow.Execute(), 0);
    CmdOKQuest kOk;
    EXPECT_EQ(kOk.Execute(), 0);
    EXPECT_EQ(m_kRequests.m_kSent, std::vector<std::string>{"10 7 70 0"});
    EXPECT_FALSE(pkQuests->IsOfferShown());
}
} // namespace cmdquest
