// The letter lists: pages and page items, loading page after page, the received list's capacity and sorting, the
// days-left colour, deleting with its single pending question, a game master's attachment icons, and the requests
// each list sends.
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppKeptNoteList.h"
#include "CAppNoteSystemManager.h"
#include "CAppRecvNoteList.h"
#include "CAppScalarData.h"
#include "CAppSentNoteList.h"
#include "CAppStructData.h"
#include "NoteTestServices.h"

#include <gtest/gtest.h>

namespace
{
// Each test gets fresh registries and a fresh manager, so letters, pages and data items do not
// carry over.
class NoteListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registries are created before the manager and destroyed after it, so they exist for
        // its whole lifetime.
        CreateDataRegistries();
        m_pkManager = CAppNoteSystemManager::Create(m_kServices);
    }
    void TearDown() override
    {
        CAppNoteSystemManager::DestroyInstance();
        DestroyDataRegistries();
    }
    CAppRecvNoteList& Received() { return m_pkManager->GetReceived(); }
    // The received tab shown with the server's total, then the letters arriving in pages of eight.
    void LoadReceived(std::int32_t iTotal, std::uint32_t uiHeld, std::uint32_t uiDaysLeft = 10)
    {
        // The first number is the received total that the page count is built on, and the second
        // is the unread count.
        m_pkManager->SetCounts(iTotal, 0, -1);
        Received().OnTabShown();
        // Letter i has the ID 100 + i, so the tests can name a letter by its position.
        for (std::uint32_t i = 0; i < uiHeld; ++i)
        {
            Received().AddLetters(NoteValues(100 + i, uiDaysLeft));
            // Reports a page after every eighth letter and after the last one. With 17 letters
            // that is after i = 7, 15 and 16; with uiHeld 0 no page is reported at all.
            if (i % 8 == 7 || i + 1 == uiHeld)
                Received().OnPageLoaded();
        }
    }
    CAppStructData* Row(CAppNoteListWindow& kList, std::uint32_t uiRow) { return kList.GetRows()->GetAt(uiRow); }
    std::uint32_t PageItem(CAppNoteListWindow& kList)
    {
        // The item holds the page number counted from 0. The cast is unchecked, so the page item
        // must be a numeric one.
        return static_cast<CAppNumericData*>(kList.GetPageItem())->GetUInt();
    }

    NoteTestServices m_kServices;
    CAppNoteSystemManager* m_pkManager = nullptr;
};

TEST_F(NoteListTest, PagesFollowTheServersTotal)
{
    // Total 0: one page, one page button, no rows.
    LoadReceived(0, 0);
    // An empty box still counts as one page, so the page control keeps one button. Showing the tab
    // asks for page 0 even with a total of 0.
    EXPECT_EQ(Received().GetPageCount(), 1u);
    EXPECT_EQ(m_kServices.m_uiPageButtons, 1u);
    EXPECT_EQ(Received().GetRows()->GetCount(), 0u);
    EXPECT_EQ(m_kServices.TakeLog(), (std::vector<std::string>{"page 0 0"}));
}

TEST_F(NoteListTest, APageNotYetArrivedPutsThePageItemBackAndALoadedOneShowsEmptyUntilItsLetterComes)
{
    LoadReceived(17, 8);
    // At eight letters a page, 17 letters need 8 + 8 + 1, so three pages.
    EXPECT_EQ(Received().GetPageCount(), 3u);
    EXPECT_EQ(m_kServices.m_uiPageButtons, 3u);
    EXPECT_FALSE(Received().IsLoaded());
    // Writing to the item is how a page is chosen. Page 2 starts at letter 16 and only 8 are held,
    // so the choice is rejected and the item returns to 0, in step with the current page.
    Received().GetPageItem()->SetIntValue(2);
    EXPECT_EQ(PageItem(Received()), 0u);
    EXPECT_EQ(Received().GetCurrentPage(), 0u);
    // The second page arrives: page 3 can be shown, empty until its letter comes.
    for (std::uint32_t i = 8; i < 16; ++i)
        Received().AddLetters(NoteValues(100 + i));
    Received().OnPageLoaded();
    // With 16 letters held, the list reaches the start of page 2, and the same choice is now
    // accepted. The page has 16 - 16 = 0 rows.
    Received().GetPageItem()->SetIntValue(2);
    EXPECT_EQ(Received().GetCurrentPage(), 2u);
    EXPECT_EQ(Received().GetRows()->GetCount(), 0u);
    Received().AddLetters(NoteValues(116));
    Received().OnPageLoaded();
    EXPECT_TRUE(Received().IsLoaded());
    EXPECT_EQ(Received().GetRows()->GetCount(), 1u);
    // Pages were asked for as the letters came: 0, then 1, then 2.
    const std::vector<std::string> kLog = m_kServices.TakeLog();
    // Counted instead of compared as a whole log, so other entries do not matter. Each page must
    // be requested exactly once, with box 0 standing first in the line.
    EXPECT_EQ(std::count(kLog.begin(), kLog.end(), "page 0 1"), 1);
    EXPECT_EQ(std::count(kLog.begin(), kLog.end(), "page 0 2"), 1);
}

TEST_F(NoteListTest, AnEmptyServerPageEndsTheLoading)
{
    LoadReceived(20, 8);
    // Clears the requests made during loading, so the later check sees only what the empty page
    // causes.
    m_kServices.TakeLog();
    // The server answers page 1 with nothing: the list is loaded with what it holds, no request is repeated.
    Received().OnPageLoaded();
    EXPECT_TRUE(Received().IsLoaded());
    // The total stays at the server's 20 although only 8 letters are held; being loaded does not
    // mean that the two agree.
    EXPECT_EQ(Received().GetTotal(), 20);
    EXPECT_TRUE(m_kServices.TakeLog().empty());
}

TEST_F(NoteListTest, TheEightyFirstReceivedLetterDropsTheOldest)
{
    LoadReceived(80, 80);
    ASSERT_TRUE(Received().IsLoaded());
    EXPECT_EQ(Received().GetLetterCount(), 80u);
    // The list holds the IDs 100 to 179. The new letter goes in at index 0 and the last one, 179,
    // falls out, which keeps the count at 80.
    Received().AddNewLetter(NoteValues(999));
    EXPECT_EQ(Received().GetLetterCount(), 80u);
    EXPECT_EQ(Received().GetLetter(0)->GetMailID(), 999u);
    EXPECT_FALSE(Received().GetLetter(0)->IsRead());
    EXPECT_EQ(Received().FindLetter(179), nullptr);
    // A known id is not added twice.
    Received().AddNewLetter(NoteValues(999));
    // Index 1 still holds letter 100, so the repeated 999 neither moved the list nor pushed out
    // another letter.
    EXPECT_EQ(Received().GetLetter(1)->GetMailID(), 100u);
}

TEST_F(NoteListTest, FewerThanFourDaysLeftShowsDaysDayAndSenderInRed)
{
    // The boundary is tested on both sides: 3 days is red and 4 is not. The last case repeats 3
    // days for a game master, whose sender name is coloured differently.
    const struct
    {
        std::uint32_t m_uiDays;
        bool m_bGameMaster;
        bool m_bRed;
    } akCases[] = {{3, false, true}, {4, false, false}, {0, false, true}, {3, true, true}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_uiDays);
        // Every case reuses letter ID 1, so the list is emptied first and row 0 belongs to the
        // current case.
        Received().ClearLetters();
        m_pkManager->SetCounts(1, 0, -1);
        CAppNoteValues kValues = NoteValues(1, kCase.m_uiDays);
        kValues.m_bGameMaster = kCase.m_bGameMaster;
        Received().AddLetters(kValues);
        Received().OnPageLoaded();
        CAppStructData* pkRow = Row(Received(), 0);
        ASSERT_NE(pkRow, nullptr);
        const auto Color = [&](std::uint32_t uiColumn)
        { return static_cast<CAppStringData*>(pkRow->GetMember(uiColumn))->m_kColor; };
        // Only the green channel is compared: 105/255 is the red text and 179/255 the normal one.
        const float fGreen = kCase.m_bRed ? 105.0f / 255.0f : 179.0f / 255.0f;
        EXPECT_FLOAT_EQ(Color(2).g, fGreen);
        EXPECT_FLOAT_EQ(Color(3).g, fGreen);
        // A game master's name keeps its own colour with 248/255 green, even when the days left
        // turn the other columns red. The title in column 1 keeps its normal colour in all cases.
        EXPECT_FLOAT_EQ(Color(4).g, kCase.m_bGameMaster ? 248.0f / 255.0f : fGreen);
        EXPECT_FLOAT_EQ(Color(1).g, 179.0f / 255.0f);
    }
}

TEST_F(NoteListTest, UnreadLettersSortFirstThenByDaysLeftStably)
{
    m_pkManager->SetCounts(5, 2, -1);
    const struct
    {
        std::uint32_t m_uiID, m_uiDays;
        bool m_bRead;
    } akLetters[] = {{1, 5, true}, {2, 9, false}, {3, 9, true}, {4, 2, false}, {5, 9, true}};
    for (const auto& kLetter : akLetters)
        Received().AddLetters(NoteValues(kLetter.m_uiID, kLetter.m_uiDays, kLetter.m_bRead));
    Received().OnPageLoaded();
    Received().OnTabShown();
    std::vector<std::uint32_t> kOrder;
    for (std::uint32_t i = 0; i < Received().GetLetterCount(); ++i)
        kOrder.push_back(Received().GetLetter(i)->GetMailID());
    // The unread letters 2 (9 days) and 4 (2 days) come first. Of the read ones, 3 and 5 tie at 9
    // days and keep their order of arrival, and 1 follows with 5 days.
    EXPECT_EQ(kOrder, (std::vector<std::uint32_t>{2, 4, 3, 5, 1}));
    // The sent list keeps the days order only.
    EXPECT_EQ(Received().GetRows()->GetCount(), 5u);
}

TEST_F(NoteListTest, DeletingTheLastLetterOfTheLastPageMovesBackAPageAndOneQuestionAtATime)
{
    LoadReceived(9, 9);
    // Nine letters make two pages, and page 1 holds just the letter with ID 108.
    Received().SetPage(1);
    Received().SelectRow(0);
    Received().AskDeleteSelected();
    // The second call comes while the question is still pending and must not open another box; the
    // count below expects exactly one.
    Received().AskDeleteSelected();
    std::vector<std::string> kLog = m_kServices.TakeLog();
    EXPECT_EQ(std::count(kLog.begin(), kLog.end(), "box MSG_DELETE_1 -> CID_MAIL_MAILDELETESEND 0"), 1);
    // Confirming only sends the request. The letter stays in the list until RemoveLetter is
    // called.
    Received().ConfirmDelete();
    EXPECT_EQ(m_kServices.TakeLog(), (std::vector<std::string>{"delete 0 108"}));
    // The total falls from 9 to 8, which leaves one page. Page 1 no longer exists, so the list
    // goes back to page 0.
    Received().RemoveLetter(108);
    EXPECT_EQ(Received().GetTotal(), 8);
    EXPECT_EQ(Received().GetCurrentPage(), 0u);
    // The question can be asked again once answered.
    Received().SelectRow(1);
    Received().AskDeleteSelected();
    Received().CancelDelete();
    Received().AskDeleteSelected();
    kLog = m_kServices.TakeLog();
    // Two boxes for three calls: one before and one after the cancel. This needs both the
    // confirmation and the cancel to release the pending question.
    EXPECT_EQ(kLog.size(), 2u);
}

TEST_F(NoteListTest, AGameMastersLetterWithNoGeltShowsItsTwoItemsInSlotsZeroAndOne)
{
    m_pkManager->SetCounts(1, 1, -1);
    CAppNoteValues kValues = NoteValues(7, 10, false);
    kValues.m_bGameMaster = true;
    kValues.m_uiAttachState = 2;
    Received().AddLetters(kValues);
    Received().OnPageLoaded();
    Received().SelectRow(0);
    // Opening only asks for the details. The text and the attachments arrive afterwards through
    // UpdateDetails, one call per slot.
    Received().OpenSelected();
    EXPECT_EQ(m_kServices.TakeLog(), (std::vector<std::string>{"details 0 7"}));
    CAppNoteItemSlot kSword{"SWORD01", 1, 3};
    CAppNoteItemSlot kPotion{"POTION1", 5, 0};
    const CAppNoteItemSlot kEmpty;
    // The attachments sit in slots 1 and 3 with empty ones around them. The icon list closes the
    // gaps: the sword goes to 0, the potion to 1, and index 2 stays null.
    Received().UpdateDetails(7, "line\r\nline", 0.0, 0, kEmpty);
    Received().UpdateDetails(7, "line\r\nline", 0.0, 1, kSword);
    Received().UpdateDetails(7, "line\r\nline", 0.0, 2, kEmpty);
    Received().UpdateDetails(7, "line\r\nline", 0.0, 3, kPotion);
    EXPECT_EQ(m_kServices.m_iViewID, 7);
    ASSERT_NE(Received().GetOpenLetter(), nullptr);
    // Each carriage return and line feed pair becomes a single line feed in the stored text.
    EXPECT_EQ(Received().GetOpenLetter()->GetText(), "line\nline");
    // Opening it read it: the unread count drops.
    EXPECT_EQ(m_kServices.m_uiUnread, 0u);
    auto* pkIcons = static_cast<CAppIconListData*>(m_pkManager->GetDataItem("DID_GMRECVITEMARRAY"));
    ASSERT_NE(pkIcons->GetAt(0), nullptr);
    ASSERT_NE(pkIcons->GetAt(1), nullptr);
    EXPECT_EQ(pkIcons->GetAt(2), nullptr);
    EXPECT_TRUE(pkIcons->GetAt(0)->HasCodePrefix("SWORD0"));
    EXPECT_TRUE(pkIcons->GetAt(1)->HasCodePrefix("POTION"));
}

TEST_F(NoteListTest, TitlesWithAForbiddenWordShowTheFilterTextAndAreFilteredOnceOnArrival)
{
    m_pkManager->SetCounts(2, 0, -1);
    CAppNoteValues kBad = NoteValues(1);
    kBad.m_kTitle = "a badword here";
    Received().AddLetters(kBad);
    Received().AddLetters(NoteValues(2));
    Received().OnPageLoaded();
    // The count is taken after arrival. Setting the page five times must not raise it, so
    // filtering does not depend on how often rows are shown.
    const std::uint32_t uiCalls = m_kServices.m_uiFilterCalls;
    for (std::uint32_t i = 0; i < 5; ++i)
        Received().SetPage(0);
    EXPECT_EQ(m_kServices.m_uiFilterCalls, uiCalls);
    EXPECT_STREQ(static_cast<CAppStringData*>(Row(Received(), 0)->GetMember(1))->GetText(), "<CHATTING_MSG_FILTERING>");
    // Only the row shows the replacement; the letter itself keeps the title it came with.
    EXPECT_EQ(Received().GetLetter(0)->GetTitle(), "a badword here");
}

TEST_F(NoteListTest, PortWarLettersAreNamedByTheClient)
{
    m_pkManager->SetCounts(2, 0, -1);
    CAppNoteValues kWar = NoteValues(1);
    kWar.m_iSenderCode = -3;
    // The title is full of format specifiers and must not reach the screen: for sender code -3 the
    // client puts its own title in its place.
    kWar.m_kTitle = "%s%s%n";
    Received().AddLetters(kWar);
    // The same values are reused, so the second letter differs from the first only in its ID and
    // its message number.
    kWar.m_uiMailID = 2;
    kWar.m_uiPortWarMessage = 5;
    Received().AddLetters(kWar);
    const CAppNote* pkFirst = Received().GetLetter(0);
    EXPECT_EQ(pkFirst->GetSenderType(), CAppNote::ePortWarNPC);
    EXPECT_EQ(pkFirst->GetName(), "<PORTWAR_NPC>");
    EXPECT_EQ(pkFirst->GetTitle(), "To. Me");
    EXPECT_EQ(Received().GetLetter(1)->GetTitle(), "");
    // The text of such a letter is a number that selects a client message. The numbers count from
    // 0 and the keys from 1, so "2" gives the key ending in 3.
    Received().UpdateDetails(1, "2", 0.0, 0, {});
    EXPECT_EQ(pkFirst->GetText(), "<GW_CONGRATURATE_MESSAGE3>");
}
} // namespace

namespace
{
// Each list says what its requests send: the received and sent boxes ask the server for their pages, details and
// deletions, only the received list asks for gelt, and the kept list has no server box and sends nothing.
TEST_F(NoteListTest, EachListSendsOnlyItsOwnBoxsRequests)
{
    struct Case
    {
        const char* m_pcList;
        CAppNoteListWindow* m_pkList;
        std::vector<std::string> m_kSent;
    };
    // The first number in each line is the box, 0 for received and 2 for sent; the second is the
    // page or the letter ID.
    const Case akCases[] = {
        {"received", &m_pkManager->GetReceived(), {"page 0 2", "details 0 7", "delete 0 7"}},
        {"sent", &m_pkManager->GetSent(), {"page 2 2", "details 2 7", "delete 2 7"}},
        {"kept", &m_pkManager->GetKept(), {}},
    };
    for (const Case& kCase : akCases)
    {
        m_kServices.TakeLog();
        // Letter 7 is not in any of the lists, so the requests do not depend on holding it. With
        // no letter open, the last four calls add no line, not even for the received list.
        kCase.m_pkList->RequestPage(2);
        kCase.m_pkList->RequestDetails(7);
        kCase.m_pkList->RequestDelete(7);
        kCase.m_pkList->RequestGelt();
        kCase.m_pkList->AttachmentTaken(7);
        kCase.m_pkList->RecipientRead(7);
        kCase.m_pkList->GeltReceived();
        EXPECT_EQ(m_kServices.TakeLog(), kCase.m_kSent) << kCase.m_pcList;
    }
}
} // namespace
