// The mail window of the demo layouts on the offscreen GL device, driven through the client's mail links: the
// received tab's page with an unread game master's letter and a letter with 3 days left (red), its page buttons
// for the server's total, and the send, sent and kept tabs, each drawing its own panel in place of the others.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CAppClientNoteLinks.h"
#include "CAppDataRegistry.h"
#include "CAppKeptNoteList.h"
#include "CAppNoteSystemManager.h"
#include "CAppPathManager.h"
#include "CAppRecvNoteList.h"
#include "CAppSentNoteList.h"
#include "CAppUIManager.h"
#include "TestFolder.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIManagersTeardown.h"

namespace
{
// The mail window's place in the demo layout: the tab panels start 30 below its top, the page buttons' row of the
// received tab at (60, 274) and of the sent and kept tabs at (60, 30 + 244).
constexpr std::int32_t MAIL_WINDOW_X = 330, MAIL_WINDOW_Y = 120;
constexpr std::int32_t MAIL_LIST_Y = MAIL_WINDOW_Y + 58, MAIL_ROW_STEP = 26;

CAppNoteValues Letter(std::uint32_t uiID, const char* pcName, std::uint32_t uiDaysLeft, bool bGameMaster)
{
    CAppNoteValues kValues;
    kValues.m_uiMailID = uiID;
    kValues.m_kName = pcName;
    kValues.m_kTitle = "Harbour news";
    kValues.m_uiYear = 2026;
    kValues.m_uiMonth = 12;
    kValues.m_uiDay = 1;
    kValues.m_uiDaysLeft = uiDaysLeft;
    kValues.m_bGameMaster = bGameMaster;
    kValues.m_iSenderCode = bGameMaster ? 1 : 0;
    return kValues;
}

class NoteWindowGLTest : public UIGLTest
{
protected:
    NoteWindowGLTest() : UIGLTest(1024, 480) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        const std::string kGenerator = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const std::string kCommand = kGenerator + " --ui '" + m_kFolder.Path("Texture") + "'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        CreateDataRegistries();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/",
                      m_kFolder.Path("Texture").c_str());
        // The mail window's items exist before the layout links to them.
        CAppClientNoteLinks::Create();
        const std::string kLayout = TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/Mail.xml";
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2));
        m_pkWindow = CAppUIManager::GetInstance()->FindForm("UID_MESSAGELIST_VIEW");
        ASSERT_NE(m_pkWindow, nullptr);
        m_pkMail = CAppNoteSystemManager::GetInstancePointer();
        ASSERT_NE(m_pkMail, nullptr);
        m_pkMail->BindUI();
    }
    void TearDown() override
    {
        CAppClientNoteLinks::Destroy();
        DestroyUIManagers();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        UIGLTest::TearDown();
    }

    // The window opened on a tab and drawn.
    void DrawTab(std::int32_t iTab)
    {
        if (!m_pkWindow->IsShow())
            m_pkMail->OpenWindow(iTab);
        m_pkMail->OnTabChanged(iTab);
        ASSERT_NO_FATAL_FAILURE(DrawFrame({m_pkWindow}));
        m_kPicture = Picture();
    }
    template <class TTest>
    std::int32_t Count(std::int32_t iX0, std::int32_t iY0, std::int32_t iX1, std::int32_t iY1, TTest&& kTest) const
    {
        std::int32_t iCount = 0;
        for (std::int32_t y = MAIL_WINDOW_Y + iY0; y < MAIL_WINDOW_Y + iY1; ++y)
            for (std::int32_t x = MAIL_WINDOW_X + iX0; x < MAIL_WINDOW_X + iX1; ++x)
            {
                const std::uint32_t uiPixel = m_kPicture.At(std::uint32_t(x), std::uint32_t(y));
                iCount += kTest(int(uiPixel >> 16 & 0xFF), int(uiPixel >> 8 & 0xFF), int(uiPixel & 0xFF)) ? 1 : 0;
            }
        return iCount;
    }
    static bool IsGold(int r, int g, int b) { return r > 140 && g > 120 && r > b + 60; }
    static bool IsLight(int r, int g, int b) { return r + g + b > 420; }
    static bool IsWhite(int r, int g, int b) { return r > 150 && g > 150 && b > 150; }
    static bool IsRed(int r, int g, int b) { return r > 150 && r > g + 40 && r > b + 40; }
    static bool IsGameMaster(int r, int g, int b) { return r < 180 && g > 170 && b > 160 && g > r + 30; }

    TestFolder m_kFolder;
    UIForm* m_pkWindow = nullptr;
    CAppNoteSystemManager* m_pkMail = nullptr;
    NiTestPicture m_kPicture;
};

TEST_F(NoteWindowGLTest, TheReceivedPageShowsTheGameMastersLetterTheRedDaysAndItsPageButtons)
{
    m_pkMail->SetCounts(3, 1, 0);
    ASSERT_NO_FATAL_FAILURE(DrawTab(CAppNoteSystemManager::eTabReceived));
    CAppRecvNoteList& kReceived = m_pkMail->GetReceived();
    CAppNoteValues kMira = Letter(502, "Mira", 3, false), kOskar = Letter(503, "Oskar", 4, false);
    kMira.m_bRead = kOskar.m_bRead = true;
    CAppNoteValues kGameMaster = Letter(501, "Gamemaster", 20, true);
    kGameMaster.m_uiAttachState = 1;
    kReceived.AddLetters(kGameMaster);
    kReceived.AddLetters(kMira);
    kReceived.AddLetters(kOskar);
    kReceived.OnPageLoaded();
    ASSERT_NO_FATAL_FAILURE(DrawTab(CAppNoteSystemManager::eTabReceived));
    ASSERT_EQ(kReceived.GetPageCount(), 1u);

    // Three rows of text and no fourth.
    const auto Row = [](std::int32_t iRow) { return 58 + iRow * MAIL_ROW_STEP; };
    for (std::int32_t iRow = 0; iRow < 3; ++iRow)
        EXPECT_GT(Count(14, Row(iRow), 506, Row(iRow) + 24, IsLight), 20) << "row " << iRow;
    EXPECT_EQ(Count(14, Row(3), 506, Row(3) + 24, IsLight), 0) << "no fourth row";
    // The unread game master's letter first, its name (x 290-410) in the game master's green; the days column
    // (x 210-280) red in exactly one row, the letter with 3 days left.
    EXPECT_GT(Count(290, Row(0), 410, Row(0) + 24, IsGameMaster), 10);
    EXPECT_EQ(Count(290, Row(1), 410, Row(2) + 24, IsGameMaster), 0);
    std::int32_t iRedRows = 0;
    for (std::int32_t iRow = 0; iRow < 3; ++iRow)
        iRedRows += Count(210, Row(iRow), 280, Row(iRow) + 24, IsRed) > 5 ? 1 : 0;
    EXPECT_EQ(iRedRows, 1);
    // The state column (8 + 508 into the window) in every row of a letter; the attachment marker (8 + 516) only
    // beside the game master's letter, which carries items.
    const auto IsText = [](int r, int g, int b) { return r + g + b > 300; };
    for (std::int32_t iRow = 0; iRow < 3; ++iRow)
        EXPECT_GT(Count(516, Row(iRow), 524, Row(iRow) + 24, IsText), 0) << "state, row " << iRow;
    EXPECT_GT(Count(524, Row(0), 532, Row(0) + 24, IsText), 0) << "attachment";
    EXPECT_EQ(Count(524, Row(1), 532, Row(2) + 24, IsText), 0) << "no attachment";
    EXPECT_EQ(Count(516, Row(3), 532, Row(7) + 24, IsText), 0) << "no marks on empty rows";

    // The page buttons' row (the sub-form at 60, 274, 420 x 16): one gold digit for one page, three for the
    // server's 17 letters.
    const std::int32_t iOnePage = Count(60, 274, 480, 290, IsGold);
    EXPECT_GT(iOnePage, 3) << "one page button";
    m_pkMail->SetCounts(17, 1, 0);
    for (std::uint32_t i = 0; i < 14; ++i)
    {
        CAppNoteValues kMore = Letter(510 + i, "Tomas", 30, false);
        kMore.m_bRead = true;
        kReceived.AddLetters(kMore);
    }
    kReceived.SetPage(0);
    ASSERT_EQ(kReceived.GetPageCount(), 3u);
    ASSERT_NO_FATAL_FAILURE(DrawTab(CAppNoteSystemManager::eTabReceived));
    const std::int32_t iThreePages = Count(60, 274, 480, 290, IsGold);
    EXPECT_GT(iThreePages, iOnePage * 2) << "three page buttons";
}

// The letter's details open the reading view beside the window (left of it: the window stands 330 from the left)
// with its title, the letter's text and the gelt it carries in their fields.
TEST_F(NoteWindowGLTest, TheReadingViewShowsTheOpenedLetter)
{
    m_pkMail->SetCounts(1, 1, 0);
    ASSERT_NO_FATAL_FAILURE(DrawTab(CAppNoteSystemManager::eTabReceived));
    CAppRecvNoteList& kReceived = m_pkMail->GetReceived();
    CAppNoteValues kLetter = Letter(701, "Mira", 10, false);
    kLetter.m_uiAttachState = 1; // gelt attached
    kReceived.AddLetters(kLetter);
    kReceived.OnPageLoaded();
    UIForm* pkView = CAppUIManager::GetInstance()->FindForm("UID_RECVMESSAGESHOW_VIEW");
    ASSERT_NE(pkView, nullptr);
    EXPECT_FALSE(pkView->IsShow());
    for (std::uint32_t uiSlot = 0; uiSlot < 4; ++uiSlot)
        kReceived.UpdateDetails(701, "Meet me at the harbour tonight.", 250.0, uiSlot, CAppNoteItemSlot());
    ASSERT_TRUE(pkView->IsShow());
    EXPECT_EQ(pkView->GetRect().m_sLeft, MAIL_WINDOW_X - pkView->GetRect().GetWidth());
    ASSERT_NO_FATAL_FAILURE(DrawFrame({pkView}));
    const NiTestPicture kPicture = Picture();
    const auto Light = [&kPicture, pkView](std::int32_t iX0, std::int32_t iY0, std::int32_t iX1, std::int32_t iY1)
    {
        std::int32_t iCount = 0;
        const std::int32_t iLeft = pkView->GetRect().m_sLeft, iTop = pkView->GetRect().m_sTop;
        for (std::int32_t y = iTop + iY0; y < iTop + iY1; ++y)
            for (std::int32_t x = iLeft + iX0; x < iLeft + iX1; ++x)
            {
                const std::uint32_t uiPixel = kPicture.At(std::uint32_t(x), std::uint32_t(y));
                iCount += int(uiPixel >> 16 & 0xFF) + int(uiPixel >> 8 & 0xFF) + int(uiPixel & 0xFF) > 420 ? 1 : 0;
            }
        return iCount;
    };
    EXPECT_GT(Light(60, 30, 260, 48), 10) << "the sender's name";
    EXPECT_GT(Light(8, 52, 292, 70), 20) << "the title";
    EXPECT_GT(Light(8, 98, 292, 118), 40) << "the letter's text";
    EXPECT_GT(Light(12, 226, 128, 244), 5) << "the gelt";
    EXPECT_EQ(Light(8, 160, 292, 218), 0) << "nothing below the text's one line";
}

TEST_F(NoteWindowGLTest, EachTabDrawsItsOwnPanel)
{
    m_pkMail->SetCounts(0, 0, 0);
    ASSERT_NO_FATAL_FAILURE(DrawTab(CAppNoteSystemManager::eTabReceived));
    // The received tab's Read and Delete buttons (8, 300 and 76, 300), and no send form's labels at (8, 38).
    const std::int32_t iButtons = Count(8, 300, 136, 318, IsGold);
    EXPECT_GT(iButtons, 20);
    EXPECT_EQ(Count(8, 38, 68, 56, IsWhite), 0);

    // The send tab: its "To" and "Title" labels, its gelt button and the Send button; the received list's
    // buttons gone.
    ASSERT_NO_FATAL_FAILURE(DrawTab(CAppNoteSystemManager::eTabSend));
    EXPECT_GT(Count(8, 38, 68, 56, IsWhite), 10) << "To";
    EXPECT_GT(Count(8, 62, 68, 80, IsWhite), 10) << "Title";
    EXPECT_GT(Count(460, 270, 532, 290, IsGold), 10) << "Send";
    EXPECT_EQ(Count(8, 300, 136, 318, IsGold), 0) << "the received tab's buttons hidden";

    // The sent tab: one sent letter in its list (8, 58 of the window) and its page button row (60, 274).
    CAppNoteValues kSent = Letter(601, "Mira", 30, false);
    m_pkMail->SetCounts(0, 0, 1);
    ASSERT_NO_FATAL_FAILURE(DrawTab(CAppNoteSystemManager::eTabSent));
    m_pkMail->GetSent().AddLetters(kSent);
    m_pkMail->GetSent().OnPageLoaded();
    ASSERT_NO_FATAL_FAILURE(DrawTab(CAppNoteSystemManager::eTabSent));
    EXPECT_GT(Count(14, 58, 506, 82, IsWhite), 20) << "the sent letter";
    EXPECT_EQ(Count(8, 38, 68, 56, IsWhite), 0) << "the send form hidden";
    EXPECT_GT(Count(60, 274, 480, 290, IsGold), 3) << "the sent list's page button";
    EXPECT_GT(Count(8, 300, 136, 318, IsGold), 20) << "its Read and Delete buttons";

    // The kept tab: empty, with its one page button.
    ASSERT_NO_FATAL_FAILURE(DrawTab(CAppNoteSystemManager::eTabKept));
    EXPECT_EQ(Count(14, 58, 506, 82, IsWhite), 0) << "the sent letter is not in the kept list";
    EXPECT_GT(Count(60, 274, 480, 290, IsGold), 3) << "the kept list's page button";
    EXPECT_GT(Count(8, 300, 136, 318, IsGold), 20) << "its Read and Delete buttons";
}
} // namespace
