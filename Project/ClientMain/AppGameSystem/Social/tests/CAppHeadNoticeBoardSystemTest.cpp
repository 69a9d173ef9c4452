// The head notice board: the editor's byte counter, who may put up which notice type, the filter, the own
// notice's life and folding.
#include <gtest/gtest.h>

#include <map>

#include "CAppDataRegistry.h"
#include "CAppHeadNoticeBoardSystem.h"
#include "CAppHeadNoticeServices.h"

namespace
{
// Stands in for the client around the board: party standing is set by the test, while messages,
// sent requests and balloons are recorded. Sent lines read "3 type text" for a notice and "4" for
// taking it down.
struct FakeHeadNoticeServices : CAppHeadNoticeServices
{
    std::vector<std::string> m_kShown;
    std::vector<std::string> m_kSent;
    bool m_bInParty = false;
    bool m_bLeader = false;
    // Starts as true so that a test can see the board close the editor.
    bool m_bEditor = true;
    // Players present: id -> (text, folded); the avatar is 1; 9 is a monster.
    std::map<std::uint32_t, std::pair<std::string, bool>> m_kBalloons;

    void ShowMessage(const char* pcKey, const std::vector<std::string>&) override { m_kShown.push_back(pcKey); }
    bool PartyHasMembers() override { return m_bInParty; }
    bool IsPartyLeader() override { return m_bLeader; }
    bool IsFilteredText(const std::string& kText) override { return kText.find("curse") != std::string::npos; }
    bool SendNotice(std::uint8_t ucType, const std::string& kText) override
    {
        m_kSent.push_back("3 " + std::to_string(ucType) + " " + kText);
        return true;
    }
    bool SendCloseNotice() override
    {
        m_kSent.push_back("4");
        return true;
    }
    std::uint32_t GetAvatarID() override { return 1; }
    // Id 9 gets no balloon and the call answers false, which lets a test check that the board
    // copes with a target that cannot show a notice.
    bool ShowBalloon(std::uint32_t uiID, const std::string& kText, std::int32_t, bool bFolded) override
    {
        if (uiID == 9)
            return false;
        m_kBalloons[uiID] = {kText, bFolded};
        return true;
    }
    bool HideBalloon(std::uint32_t uiID) override { return m_kBalloons.erase(uiID) != 0; }
    // Flips each balloon instead of setting a given state, so the result is right only if all
    // balloons were shown in the board's current folding state.
    void RefoldShownBalloons() override
    {
        for (auto& kEntry : m_kBalloons)
            kEntry.second.second = !kEntry.second.second;
    }
    void ShowEditor(bool bShow) override { m_bEditor = bShow; }
};

class CAppHeadNoticeBoardSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registries are created before the board and destroyed after it. Deleting the board
        // in TearDown gives each test a new one with no text, type or folding left over.
        CreateDataRegistries();
        m_pkBoard = CAppHeadNoticeBoardSystem::GetInstance();
        m_pkBoard->SetServices(&m_kServices);
    }
    void TearDown() override
    {
        delete CAppHeadNoticeBoardSystem::GetInstancePointer();
        DestroyDataRegistries();
    }

    FakeHeadNoticeServices m_kServices;
    CAppHeadNoticeBoardSystem* m_pkBoard = nullptr;
};

TEST_F(CAppHeadNoticeBoardSystemTest, CounterFollowsTheTextAndLongTextsStayHome)
{
    // The byte count is padded to three places, so the text keeps its width from 0 up to 999.
    EXPECT_EQ(m_pkBoard->GetCounterText(), "(  0 / 20 )");
    m_pkBoard->SetType(0);
    m_pkBoard->SetText(std::string(20, 'a'));
    EXPECT_EQ(m_pkBoard->GetCounterText(), "( 20 / 20 )");
    EXPECT_TRUE(m_pkBoard->SendNotice());
    // 20 bytes is the last length that may be sent. At 21 the counter still shows the true number,
    // but SendNotice refuses without a message, so the earlier notice remains the only one in the
    // list.
    m_pkBoard->SetText(std::string(21, 'a'));
    EXPECT_EQ(m_pkBoard->GetCounterText(), "( 21 / 20 )");
    EXPECT_FALSE(m_pkBoard->SendNotice());
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"3 1 " + std::string(20, 'a')});
    EXPECT_TRUE(m_kServices.m_kShown.empty());
}

TEST_F(CAppHeadNoticeBoardSystemTest, NoticeTypesByPartyStandingAndRefusals)
{
    struct Case
    {
        std::uint32_t m_uiTypeItem;
        bool m_bInParty;
        bool m_bLeader;
        const char* m_pcText;
        const char* m_pcShown; // null: sent (or refused silently when m_bSent is false)
        // Items 0 and 1 may be used alone or as party leader; an ordinary member is refused with a
        // different message for each. Item 2 is refused silently, 0xFFFFFFFF with "NOTYET". Empty
        // and filtered texts are refused even where the type is allowed.
        bool m_bSent;
    } akCases[] = {
        {0, false, false, "hi", nullptr, true},
        {1, false, false, "hi", nullptr, true},
        {0, true, true, "hi", nullptr, true},
        {1, true, true, "hi", nullptr, true},
        {0, true, false, "hi", "HEADNOTICE_NOTPARTYBOSS", false},
        {1, true, false, "hi", "PARTYERR_HEADNOTICE1", false},
        {2, false, false, "hi", nullptr, false},
        {0xFFFFFFFFu, false, false, "hi", "NOTYET", false},
        {0, false, false, "", "MSGCONTENTS_EDIT", false},
        {0, false, false, "a curse!", "CHATTING_MSG_FILTERING", false},
    };
    for (const Case& kCase : akCases)
    {
        // All rows share one board and one fake, so the lists are emptied for each row.
        m_kServices.m_kShown.clear();
        m_kServices.m_kSent.clear();
        m_kServices.m_bInParty = kCase.m_bInParty;
        m_kServices.m_bLeader = kCase.m_bLeader;
        m_pkBoard->SetType(kCase.m_uiTypeItem);
        m_pkBoard->SetText(kCase.m_pcText);
        EXPECT_EQ(m_pkBoard->SendNotice(), kCase.m_bSent) << kCase.m_uiTypeItem << " " << kCase.m_pcText;
        EXPECT_EQ(m_kServices.m_kSent.size(), kCase.m_bSent ? 1u : 0u);
        EXPECT_EQ(m_kServices.m_kShown,
                  kCase.m_pcShown ? std::vector<std::string>{kCase.m_pcShown} : std::vector<std::string>{});
    }
}

TEST_F(CAppHeadNoticeBoardSystemTest, OwnNoticeLivesFromAcceptanceToTakeDown)
{
    // Closing with no notice up only closes the editor.
    m_pkBoard->CloseOwnNotice();
    EXPECT_TRUE(m_kServices.m_kSent.empty());
    EXPECT_FALSE(m_kServices.m_bEditor);

    m_pkBoard->SetType(1);
    m_pkBoard->SetText("trade");
    m_pkBoard->ShowOwnNotice();
    EXPECT_TRUE(m_pkBoard->IsActive());
    // The type is the editor's item plus one: item 1 is shown as type 2, just as item 0 is sent as
    // "3 1".
    EXPECT_EQ(m_pkBoard->GetShownType(), 2);
    EXPECT_EQ(m_kServices.m_kBalloons[1].first, "trade");
    m_pkBoard->CloseOwnNotice();
    EXPECT_EQ(m_kServices.m_kSent, std::vector<std::string>{"4"});
    // Closing only sends the request. The notice stays active until RemoveNotice arrives for the
    // avatar's id 1, so the board never hides a notice that the others still see.
    EXPECT_TRUE(m_pkBoard->IsActive());
    m_pkBoard->RemoveNotice(1);
    EXPECT_FALSE(m_pkBoard->IsActive());
    EXPECT_EQ(m_kServices.m_kBalloons.count(1), 0u);
}

TEST_F(CAppHeadNoticeBoardSystemTest, FoldingHoldsForPlayersMetLater)
{
    m_pkBoard->ShowNotice(1, 5, "first");
    m_pkBoard->ShowNotice(1, 9, "monster");
    m_pkBoard->ToggleFolding();
    EXPECT_TRUE(m_kServices.m_kBalloons[5].second);
    // This player is shown after the toggle, so the board has to remember the folding and pass it
    // to ShowBalloon.
    m_pkBoard->ShowNotice(2, 6, "later");
    EXPECT_TRUE(m_kServices.m_kBalloons[6].second);
    EXPECT_EQ(m_kServices.m_kBalloons.count(9), 0u);
    m_pkBoard->ToggleFolding();
    // The second toggle flips the balloon of player 6 back. Had it been shown unfolded earlier,
    // the same flip would now fold it, opposite to the board's state.
    EXPECT_FALSE(m_kServices.m_kBalloons[6].second);
    m_pkBoard->RemoveNotice(5);
    EXPECT_EQ(m_kServices.m_kBalloons.count(5), 0u);
}
} // namespace
