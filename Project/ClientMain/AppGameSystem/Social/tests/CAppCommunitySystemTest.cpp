// The community system: friend and refuse lists as the log-in download and the friend family fill them, the
// friend handshake's request boxes and their count-down, adding friends and refused names by name, and the
// actions on the selected friend.
#include <gtest/gtest.h>

#include "CAppCommunityServices.h"
#include "CAppCommunitySystem.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"

namespace
{
// Logs in three lists what the system asks for: messages in m_kShown, requests with whispers and
// letters in m_kSent, boxes in m_kBoxes. Order is checked within a list, not between lists.
struct FakeCommunityServices : CAppCommunityServices
{
    std::vector<std::string> m_kShown;
    std::vector<std::string> m_kSent;
    std::vector<std::string> m_kBoxes;
    bool m_bAvatar = true;
    bool m_bInParty = false;

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        std::string kLine = pcKey;
        for (const std::string& kArg : kArgs)
            kLine += "|" + kArg;
        m_kShown.push_back(kLine);
    }
    void ShowBox(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // A box keeps just its first argument, unlike ShowMessage, which joins them all with "|".
        m_kBoxes.push_back(std::string("box ") + pcKey + (kArgs.empty() ? "" : "|" + kArgs[0]));
    }
    void OpenRequestBox(const std::string& kName) override { m_kBoxes.push_back("open " + kName); }
    void CloseRequestBox(const std::string& kName) override { m_kBoxes.push_back("close " + kName); }
    bool SendFriendRequest(const std::string& kName) override { return Sent("1 " + kName); }
    bool SendFriendAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint32_t uiAnswer) override
    {
        return Sent("4 " + std::to_string(uiA) + " " + std::to_string(uiB) + " " + std::to_string(uiAnswer));
    }
    bool SendDeleteFriend(std::uint8_t ucSlot) override { return Sent("6 " + std::to_string(ucSlot)); }
    bool SendRefuseAdd(const std::string& kName) override { return Sent("10 " + kName); }
    bool SendRefuseDelete(std::uint8_t ucSlot) override { return Sent("12 " + std::to_string(ucSlot)); }
    bool GetAvatarName(std::string& kName) override
    {
        // The name is filled in even when the result is false, so m_bAvatar alone says whether
        // there is an avatar.
        kName = "Moon";
        return m_bAvatar;
    }
    std::string GetClassName(std::uint32_t uiClass) override { return "class" + std::to_string(uiClass); }
    void StartWhisper(const std::string& kName) override { m_kSent.push_back("whisper " + kName); }
    void OpenMailTo(const std::string& kName) override { m_kSent.push_back("mail " + kName); }
    bool PartyHasMembers() override { return m_bInParty; }
    bool SendPartyInvite(bool bInParty, std::uint32_t uiSecondID, std::uint32_t uiObjectID) override
    {
        // The prefix comes from the flag the system passes, not from m_bInParty, so the log shows
        // what the system handed on.
        return Sent(std::string(bInParty ? "11/60 " : "11/10 ") + std::to_string(uiSecondID) + " " +
                    std::to_string(uiObjectID));
    }
    bool Sent(const std::string& kLine)
    {
        m_kSent.push_back(kLine);
        // Sending is always reported as successful, so an empty m_kSent means the system never
        // asked.
        return true;
    }
};

class CAppCommunitySystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        m_pkCommunity = CAppCommunitySystem::GetInstance();
        m_pkCommunity->SetServices(&m_kServices);
    }
    void TearDown() override
    {
        // Each test gets a new system, deleted while the registries and the services still exist.
        delete CAppCommunitySystem::GetInstancePointer();
        DestroyDataRegistries();
    }

    FakeCommunityServices m_kServices;
    CAppCommunitySystem* m_pkCommunity = nullptr;
};

TEST_F(CAppCommunitySystemTest, FriendRowsShowLevelsClassAndOnlineColour)
{
    // The sixth argument is the slot that later reports name: 4 is Ash and 9 is Birch, though they
    // stand in rows 0 and 1.
    m_pkCommunity->AddFriend("Ash", 12, 30, 2, false, 4, -1, -1);
    m_pkCommunity->AddFriend("Birch", 5, 7, 1, false, 9, -1, -1);
    // A quiet on-line report turns the row green without a text.
    m_pkCommunity->OnFriendOnline(9, 77, 1001, true);
    EXPECT_TRUE(m_kServices.m_kShown.empty());
    // With 1 as the second argument, 31 replaces the 30 given above, which the list shows in
    // column 3.
    m_pkCommunity->OnFriendLevel(4, 1, 31);

    auto* pkList = static_cast<CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_FRIEND_FRIENDLISTDATA"));
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetCount(), 2);
    // Neither the row nor the member is checked here; the count asserted above makes rows 0 and 1
    // valid.
    const auto Text = [&](std::uint32_t uiRow, std::uint32_t uiMember)
    { return static_cast<CAppStringData*>(pkList->GetAt(uiRow)->GetMember(uiMember)); };
    EXPECT_STREQ(Text(1, 0)->GetText(), "Birch");
    // The green channel tells the colours apart: 251 on-line, 179 off-line.
    EXPECT_FLOAT_EQ(Text(1, 0)->m_kColor.g, 251.0f / 255.0f);
    EXPECT_FLOAT_EQ(Text(0, 0)->m_kColor.g, 179.0f / 255.0f);
    EXPECT_STREQ(Text(0, 3)->GetText(), "31");
    EXPECT_STREQ(Text(0, 4)->GetText(), "class2");
    EXPECT_EQ(m_pkCommunity->GetFriends()[1].m_iObjectID, 1001);
}

TEST_F(CAppCommunitySystemTest, RefuseListAnswersIsRefusedAndRemovesBySlot)
{
    m_pkCommunity->AddRefused("Pest", 3);
    m_pkCommunity->AddRefused("Nuisance", 8);
    EXPECT_TRUE(m_pkCommunity->IsRefused("Pest"));
    // Upper and lower case count as different names.
    EXPECT_FALSE(m_pkCommunity->IsRefused("pest"));
    // No entry has slot 5, so nothing is removed and no message appears. Slots, not list
    // positions, pick the entry: 3 then removes the first one.
    m_pkCommunity->OnRefusedRemoved(5);
    EXPECT_EQ(m_pkCommunity->GetRefused().size(), 2u);
    m_pkCommunity->OnRefusedRemoved(3);
    EXPECT_FALSE(m_pkCommunity->IsRefused("Pest"));
    EXPECT_EQ(m_kServices.m_kShown, std::vector<std::string>{"PCREFUSE_DELETE|Pest"});
}

TEST_F(CAppCommunitySystemTest, AddingByNameCutsLineBreaksAndRefusesOneself)
{
    // A null m_pcSent or m_pcShown means that nothing may be sent or shown. The typed text is cut
    // at its first line break, so the second case sends just "Ash", while a text that starts with
    // a break leaves an empty name and does nothing at all.
    struct Case
    {
        const char* m_pcTyped;
        const char* m_pcSent;
        const char* m_pcShown;
    } akCases[] = {
        {"Moon", nullptr, "FRIEND_ONESELF_NAME"},
        {"Ash\r\nmore", "1 Ash", "FRIENDREQUEST_MSG2|Ash"},
        {"\nAsh", nullptr, nullptr},
        // Over 26 bytes: nothing goes out, the text is shown all the same.
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZa", nullptr, "FRIENDREQUEST_MSG2|ABCDEFGHIJKLMNOPQRSTUVWXYZa"},
    };
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kSent.clear();
        m_kServices.m_kShown.clear();
        m_pkCommunity->OnAddFriendOK(kCase.m_pcTyped);
        EXPECT_EQ(m_kServices.m_kSent.size(), kCase.m_pcSent ? 1u : 0u) << kCase.m_pcTyped;
        // The size check above does not stop the test, so this keeps a failed case from reading an
        // empty vector.
        if (kCase.m_pcSent && !m_kServices.m_kSent.empty())
        {
            EXPECT_EQ(m_kServices.m_kSent[0], kCase.m_pcSent);
        }
        EXPECT_EQ(m_kServices.m_kShown.size(), kCase.m_pcShown ? 1u : 0u) << kCase.m_pcTyped;
        if (kCase.m_pcShown && !m_kServices.m_kShown.empty())
        {
            EXPECT_EQ(m_kServices.m_kShown[0], kCase.m_pcShown);
        }
    }
    // Refusing a name over 26 bytes sends nothing (its field holds 26 and a terminator).
    m_kServices.m_kSent.clear();
    m_pkCommunity->OnAddRefusedOK("ABCDEFGHIJKLMNOPQRSTUVWXYZa");
    m_pkCommunity->OnAddRefusedOK("Moon");
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    // A lone carriage return cuts the name as well.
    m_pkCommunity->OnAddRefusedOK("Pest\rx");
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"10 Pest"});
}

TEST_F(CAppCommunitySystemTest, RefusingANameThatAskedTwiceAnswersBoth)
{
    // The two numbers identify the request and come back in its answer; a name may wait more than
    // once.
    m_pkCommunity->OnFriendRequest(1, 2, "Ash");
    m_pkCommunity->OnFriendRequest(3, 4, "Birch");
    m_pkCommunity->OnFriendRequest(5, 6, "Ash");
    m_pkCommunity->RefuseRequest("Ash");
    // The last number is the answer, 1 to refuse and 0 to consent. Both requests of Ash are
    // answered in order of arrival, each with its own message, and Birch's stays.
    EXPECT_EQ(m_kServices.m_kSent, (std::vector<std::string>{"4 1 2 1", "4 5 6 1"}));
    EXPECT_EQ(m_kServices.m_kShown, (std::vector<std::string>{"FRIENDREFUSE_MSG2|Ash", "FRIENDREFUSE_MSG2|Ash"}));
    ASSERT_EQ(m_pkCommunity->GetPendingRequests().size(), 1u);
    m_pkCommunity->ConsentRequest("Birch");
    EXPECT_EQ(m_kServices.m_kSent.back(), "4 3 4 0");
    EXPECT_TRUE(m_pkCommunity->GetPendingRequests().empty());
}

TEST_F(CAppCommunitySystemTest, RequestBoxRefusesByItselfAfterItsCountDown)
{
    m_pkCommunity->OnFriendRequest(7, 8, "Ash");
    m_pkCommunity->Update(10.0f);
    // 19.1 in all is still within the wait; the next 0.2 makes 19.3 and passes it.
    m_pkCommunity->Update(9.1f);
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    m_pkCommunity->Update(0.2f);
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"4 7 8 1"});
    EXPECT_EQ(m_kServices.m_kBoxes, (std::vector<std::string>{"open Ash", "close Ash"}));
    // The refused request is gone, so more time brings no second answer.
    m_pkCommunity->Update(30.0f);
    EXPECT_EQ(m_kServices.m_kSent.size(), 1u);
}

TEST_F(CAppCommunitySystemTest, PartyInvitationOfAFriendNeedsItsIds)
{
    // Ash is on-line but has no ids (-1), so the invitation ends silently. Birch has ids but is
    // off-line, which gives the NOT_LOGIN_MSG1 message. Only Cedar has both and gets the request.
    m_pkCommunity->AddFriend("Ash", 1, 1, 0, true, 0, -1, -1);
    m_pkCommunity->AddFriend("Birch", 1, 1, 0, false, 1, 3, 4);
    m_pkCommunity->AddFriend("Cedar", 1, 1, 0, true, 2, 55, 66);
    m_pkCommunity->SelectRow(0);
    m_pkCommunity->InviteSelectedToParty();
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    EXPECT_TRUE(m_kServices.m_kShown.empty());
    m_pkCommunity->SelectRow(1);
    m_pkCommunity->InviteSelectedToParty();
    m_pkCommunity->WhisperToSelected();
    EXPECT_EQ(m_kServices.m_kShown, (std::vector<std::string>{"NOT_LOGIN_MSG1|Birch", "NOT_LOGIN_MSG1|Birch"}));
    m_pkCommunity->SelectRow(2);
    m_kServices.m_bInParty = true;
    m_pkCommunity->InviteSelectedToParty();
    m_pkCommunity->WhisperToSelected();
    // A letter goes to any selected friend, on-line or not.
    m_pkCommunity->MailToSelected();
    EXPECT_EQ(m_kServices.m_kSent, (std::vector<std::string>{"11/60 55 66", "whisper Cedar", "mail Cedar"}));
    // Three friends fill rows 0 to 2, so row 3 clears the selection and the next letter has no
    // addressee.
    m_pkCommunity->SelectRow(3);
    EXPECT_EQ(m_pkCommunity->GetSelectedRow(), -1);
    m_pkCommunity->MailToSelected();
    // The refused names' tab has no letters: its selection is no friend.
    m_pkCommunity->AddRefused("Pest", 0);
    m_pkCommunity->SetTab(1);
    m_pkCommunity->SelectRow(0);
    m_pkCommunity->MailToSelected();
    // Still the three lines from before: neither of the last two letters went out.
    EXPECT_EQ(m_kServices.m_kSent.size(), 3u);
}

TEST_F(CAppCommunitySystemTest, ErrorBoxesCarryTheLastRequestedName)
{
    // The name typed here is kept and fills the box for error 4. Error 15 has a box without a
    // name, and 99 has none.
    m_pkCommunity->OnAddFriendOK("Ash");
    m_pkCommunity->ShowFriendError(4);
    m_pkCommunity->ShowFriendError(15);
    m_pkCommunity->ShowFriendError(99);
    EXPECT_EQ(m_kServices.m_kBoxes, (std::vector<std::string>{"box NOT_LOGIN_MSG1|Ash", "box FRIEND_FULL_SLOT_DST"}));
}
} // namespace
