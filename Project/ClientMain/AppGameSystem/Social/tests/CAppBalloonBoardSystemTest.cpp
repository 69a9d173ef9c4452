// The party-recruiting board: categories, replacing by poster id, the rows and their faces, the scroll range,
// whispering and asking to join the selected poster.
#include "CAppBalloonBoardSystem.h"
#include "CAppBalloonBoardServices.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"

#include <gtest/gtest.h>

namespace
{
// Takes the place of the user interface and the network: shows, messages, whispers and packets are
// logged as text in call order, so a test compares a whole sequence at once. The queries answer
// from members the test sets or from fixed names and log nothing.
class RecordingBoardServices : public CAppBalloonBoardServices
{
public:
    void ShowBoardForm(bool bShow) override { m_kCalls.push_back(bShow ? "show" : "hide"); }
    std::int32_t GetBoardListRows() override { return m_iRows; }
    std::int32_t GetSelectedBoardRow() override { return m_iSelected; }
    void ClearBoardSelection() override { m_kCalls.push_back("clear selection"); }
    void RefreshBoardScroll() override {}
    std::string GetPlayerName() override { return "Me"; }
    bool IsRefused(const char* pcName) override { return std::string(pcName) == "Foe"; }
    bool HasPartyMembers() override { return m_bParty; }
    void StartWhisper(const char* pcName) override { m_kCalls.push_back(std::string("whisper ") + pcName); }
    std::string GetMapDisplayName(const char*) override { return ""; }
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        // Only the first argument is logged; a second one would go unnoticed.
        m_kCalls.push_back(std::string("message ") + pcKey + (kArgs.empty() ? "" : " " + kArgs[0]));
    }
    void SendBoardOpen() override { m_kCalls.push_back("9/6"); }
    void SendBoardClose() override { m_kCalls.push_back("9/8"); }
    void SendPartyInvite(std::uint32_t uiSecond, std::uint32_t uiPoster) override
    {
        m_kCalls.push_back("11/60 " + std::to_string(uiSecond) + " " + std::to_string(uiPoster));
    }
    void SendPartyJoin(std::uint32_t uiSecond, std::uint32_t uiPoster) override
    {
        // The closing 1 is fixed text, not an argument.
        m_kCalls.push_back("11/10 " + std::to_string(uiSecond) + " " + std::to_string(uiPoster) + " 1");
    }

    // Eight visible rows; -1 plays the missing list control.
    std::int32_t m_iRows = 8;
    std::int32_t m_iSelected = -1;
    bool m_bParty = false;
    std::vector<std::string> m_kCalls;
};

CAppBalloonPost Post(std::uint32_t uiID, std::uint32_t uiCategory, const char* pcName = "Poster",
                     const char* pcText = "join us")
{
    CAppBalloonPost kPost;
    kPost.m_uiPosterID = uiID;
    // The offset keeps the two ids apart in the log: poster 3 reads as "1003 3", so swapped
    // arguments would show.
    kPost.m_uiSecondID = uiID + 1000;
    kPost.m_uiCategory = uiCategory;
    kPost.m_kName = pcName;
    kPost.m_kText = pcText;
    return kPost;
}

class BalloonBoardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        // The services are set before the first GetInstance, and TearDown goes the opposite way,
        // with the board destroyed while its services and registries still exist.
        CAppBalloonBoardSystem::SetServices(&m_kServices);
        m_pkBoard = CAppBalloonBoardSystem::GetInstance();
    }
    void TearDown() override
    {
        CAppBalloonBoardSystem::DestroyInstance();
        // The pointer leads to a member of the fixture, so it must not outlive the test.
        CAppBalloonBoardSystem::SetServices(nullptr);
        DestroyDataRegistries();
    }
    std::uint32_t Count() const
    {
        return static_cast<CAppNumericData*>(m_pkBoard->GetDataItem("DID_TOTALBALLOONBOARDCOUNT"))->GetUInt();
    }
    std::string RowText(std::uint32_t uiRow, std::uint32_t uiColumn) const
    {
        // A missing member reads as empty text, but the row is not checked: uiRow must be below
        // the row count.
        CAppDataItem* pkMember = m_pkBoard->GetRows()->GetAt(uiRow)->GetMember(uiColumn);
        return pkMember ? static_cast<CAppStringData*>(pkMember)->GetText() : "";
    }

    RecordingBoardServices m_kServices;
    CAppBalloonBoardSystem* m_pkBoard = nullptr;
};

TEST_F(BalloonBoardTest, OnlyCategoryOneIsListedAndAKnownPosterIsReplacedInPlace)
{
    // The id is worked out before the post is added: 10, 12, 13, 11 and 12. The last shares its id
    // with the category-2 post, yet both stay, so a poster is replaced only within the post's own
    // category.
    for (std::uint32_t uiCategory : {0u, 2u, 3u, 1u, 1u})
        m_pkBoard->AddOrReplacePost(Post(10 + uiCategory + m_pkBoard->GetPostCount(1), uiCategory));
    EXPECT_EQ(m_pkBoard->GetPostCount(0), 1u);
    EXPECT_EQ(m_pkBoard->GetPostCount(2), 1u);
    EXPECT_EQ(m_pkBoard->GetPostCount(3), 1u);
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(m_pkBoard->GetRows()->GetCount(), 2u);
    // The first category-1 poster posts again: same row, new text.
    const std::uint32_t uiFirst = m_pkBoard->GetPost(1, 0)->m_uiPosterID;
    m_pkBoard->AddOrReplacePost(Post(uiFirst, 1, "Poster", "new text"));
    EXPECT_EQ(Count(), 2u);
    EXPECT_EQ(RowText(0, 2), "new text");
    // A category past the four lists is dropped; removing goes by poster id in category order.
    m_pkBoard->AddOrReplacePost(Post(99, 4));
    m_pkBoard->RemovePost(uiFirst);
    // An unknown id removes nothing, so the count falls from 2 to 1 through the call above alone.
    m_pkBoard->RemovePost(12345);
    EXPECT_EQ(Count(), 1u);
    m_pkBoard->ResetBoard();
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(m_pkBoard->GetPostCount(0), 0u);
    EXPECT_FALSE(m_pkBoard->IsOpen());
}

TEST_F(BalloonBoardTest, FacesScrollRangeAndAMissingListControl)
{
    // The expected digit is 4 for A plus 2 for B, so both give 6 and neither gives 0.
    const struct
    {
        std::uint32_t m_uiA, m_uiB;
        const char* m_pcSet;
    } akFaces[] = {{1, 0, "ccf4"}, {0, 1, "ccf2"}, {1, 1, "ccf6"}, {0, 0, "ccf0"}};
    for (const auto& kFace : akFaces)
    {
        CAppBalloonPost kPost = Post(1, 1);
        kPost.m_uiFaceA = kFace.m_uiA;
        kPost.m_uiFaceB = kFace.m_uiB;
        EXPECT_EQ(kPost.GetFaceIconSet(), kFace.m_pcSet);
    }
    for (std::uint32_t i = 0; i < 10; ++i)
        m_pkBoard->AddOrReplacePost(Post(i, 1));
    // Starting at 9 makes a GetRange that writes nothing fail.
    std::uint32_t uiMin = 9, uiMax = 9, uiStep = 9;
    m_pkBoard->GetDataItem("DID_BALLOONBOARDLISTRANGE")->GetRange(uiMin, uiMax, uiStep);
    EXPECT_EQ(uiMin, 0u);
    // Ten posts less eight visible rows leave 2 as the last scroll position.
    EXPECT_EQ(uiMax, 2u);
    EXPECT_EQ(uiStep, 1u);
    // Without the list control the rows are not built, but the count still is.
    m_kServices.m_iRows = -1;
    m_pkBoard->AddOrReplacePost(Post(50, 1));
    EXPECT_EQ(Count(), 11u);
    EXPECT_EQ(m_pkBoard->GetRows()->GetCount(), 0u);
}

TEST_F(BalloonBoardTest, WhisperAndJoinGoByTheSelectedPoster)
{
    // Posts take rows 0, 1 and 2 in this order; "Me" is the player's own name and "Foe" the
    // refused one.
    m_pkBoard->AddOrReplacePost(Post(1, 1, "Me"));
    m_pkBoard->AddOrReplacePost(Post(2, 1, "Foe"));
    m_pkBoard->AddOrReplacePost(Post(3, 1, "Friend"));
    // Rows -1 and 7 select no post, so both actions stay silent. One's own post earns a message
    // for each. A refused poster can still be whispered to but not joined. For row 2 the party
    // flag decides between 11/60, sent alone, and 11/10, followed by a message.
    const struct
    {
        std::int32_t m_iRow;
        bool m_bParty;
        std::vector<std::string> m_kWhisper;
        std::vector<std::string> m_kJoin;
    } akCases[] = {
        {-1, false, {}, {}},
        {0, false, {"message SELF_DONOTWHISPER"}, {"message BALLOONBOARD_MSG1"}},
        {1, false, {"whisper Foe"}, {"message PCREFUSE_RECORD_MSG1 Foe"}},
        {2, true, {"whisper Friend"}, {"11/60 1003 3"}},
        {2, false, {"whisper Friend"}, {"11/10 1003 3 1", "message PARTY_PARTYMAKE Friend"}},
        {7, false, {}, {}},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iRow);
        m_kServices.m_iSelected = kCase.m_iRow;
        m_kServices.m_bParty = kCase.m_bParty;
        m_kServices.m_kCalls.clear();
        m_pkBoard->WhisperToPoster();
        EXPECT_EQ(m_kServices.m_kCalls, kCase.m_kWhisper);
        m_kServices.m_kCalls.clear();
        m_pkBoard->AskToJoin();
        EXPECT_EQ(m_kServices.m_kCalls, kCase.m_kJoin);
    }
}

TEST_F(BalloonBoardTest, ToggleSendsOpenThenClose)
{
    m_pkBoard->ToggleBoard();
    EXPECT_TRUE(m_pkBoard->IsOpen());
    m_pkBoard->ToggleBoard();
    EXPECT_FALSE(m_pkBoard->IsOpen());
    // The packet goes out before the form changes, both on opening and on closing.
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"9/6", "show", "9/8", "hide"}));
}
} // namespace
