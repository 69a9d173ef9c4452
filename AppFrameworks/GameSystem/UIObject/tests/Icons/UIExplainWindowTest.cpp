/*
 * Checks the information window that stacks text lines, text boxes and icons in a form loaded from
 * XML. Tests load a layout the fixture has written, mostly open it with BeginLines, then hand one
 * cursor rectangle from call to call: a piece is placed at the cursor, the cursor moves past it,
 * and the form grows if the last argument asks for it. Expected heights are exact sums starting
 * from the layout's 200 x 40 form. The fixture changes the factory table and managers that outlive
 * a single test, so TearDown has to undo that.
 */
#include "UIExplainWindow.h"

#include <fstream>
#include <sstream>

#include "CAppFontManager.h"
#include "UICombinationForm.h"
#include "UIIcon.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UILayer.h"
#include "UILayoutTestDescriptors.h"
#include "UIStaticText.h"
#include "UITestSupport.h"

class UIExplainWindowTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        BuildLayoutToolFactories(m_kFactories);
        // The table is passed as a raw pointer into m_kFactories, which is a member and so stays
        // valid until TearDown sets a null table. Destroying the descriptor manager afterwards
        // drops one that was made before this table was set.
        UIDescriptorManager::SetFactoryTable(m_kFactories.data(), static_cast<std::uint32_t>(m_kFactories.size()));
        UIDescriptorManager::DestroyInstance();
        // A plain form first, the information form second, then an object after it that is not looked at.
        m_kFolder.WriteXml(
            "ItemInfo.xml",
            "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
            "<class name=\"UIForm\"><BaseInfo name=\"LEAD\" ltwh=\"0, 0, 10, 10\" /></class>\r\n"
            "<class name=\"UICombinationForm\"><BaseInfo name=\"INFO\" ltwh=\"0, 0, 200, 40\" />"
            "<class name=\"UIForm\"><BaseInfo name=\"INNER\" ltwh=\"0, 0, 20, 20\" /></class></class>\r\n"
            "<class name=\"UIForm\"><BaseInfo name=\"AFTER\" ltwh=\"0, 0, 10, 10\" /></class>\r\n");
        // The file is readable and holds a plain UIForm, so Load has to fail on it for want of a
        // combination form, a different case from the missing file.
        m_kFolder.WriteXml("NoForm.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
                                         "<class name=\"UIForm\"><BaseInfo ltwh=\"0, 0, 10, 10\" /></class>\r\n");
        m_kFolder.WriteIcon("SKL.png", IconSheetPng(512, 64));
    }
    // The factory table is cleared before m_kFactories is destroyed, so no pointer into the vector
    // stays registered for the next test.
    void TearDown() override
    {
        UIIconManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        UIDescriptorManager::DestroyInstance();
        UIDescriptorManager::SetFactoryTable(nullptr, 0);
        UITest::TearDown();
    }

    IconFolderScope m_kFolder;
    std::vector<UIDescriptorFactory> m_kFactories;
};

TEST_F(UIExplainWindowTest, LoadingTakesTheFirstCombinationForm)
{
    UIExplainWindow kWindow;
    ASSERT_TRUE(kWindow.Load("ItemInfo.xml"));
    EXPECT_EQ(kWindow.GetLoadedWidth(), 200);
    EXPECT_EQ(kWindow.GetWidthLimit(), 200);
    // Objects before the information form are kept and can be found by name; loading stops once
    // that form is read, so AFTER is unknown.
    EXPECT_TRUE(kWindow.FindObject("LEAD"));
    EXPECT_TRUE(kWindow.FindObject("INFO"));
    EXPECT_FALSE(kWindow.FindObject("AFTER"));

    UIExplainWindow kEmpty;
    EXPECT_FALSE(kEmpty.Load("NoForm.xml"));
    EXPECT_FALSE(kEmpty.Load("Missing.xml"));
    // A window whose loads failed refuses to be shown, and the piece calls below must cope with a
    // null form without making one.
    EXPECT_FALSE(kEmpty.ShowAt(10, 10));
    EXPECT_FALSE(kEmpty.IsShown());
    // Pieces go nowhere without a form.
    UIRect kCursor;
    kEmpty.BeginLines(kCursor);
    kEmpty.AddTextLine(kCursor, "lost", NiColorA(1, 1, 1, 1), true);
    EXPECT_EQ(kEmpty.GetForm(), nullptr);
}

TEST_F(UIExplainWindowTest, PiecesGrowTheFormAndMoveTheCursor)
{
    UIExplainWindow kWindow;
    ASSERT_TRUE(kWindow.Load("ItemInfo.xml"));
    UICombinationForm* pkForm = kWindow.GetForm();
    UIRect kCursor;
    kWindow.BeginLines(kCursor);
    // The cursor starts 15 from the left, ends 10 short of the right edge (200 - 10 = 190) and 32
    // down. The form grows by the same 32, from 40 to 72.
    EXPECT_EQ(kCursor.m_sLeft, 15);
    EXPECT_EQ(kCursor.m_sRight, 190);
    EXPECT_EQ(kCursor.m_sTop, 32);
    EXPECT_EQ(pkForm->GetRect().GetHeight(), 72);

    for (const char* pcLine : {"first", "second", "third"})
        kWindow.AddTextLine(kCursor, pcLine, NiColorA(1, 1, 1, 1), true);
    // A line is 16 high: the cursor goes from 32 to 32 + 3 * 16 = 80 and the form from 72 to 120.
    EXPECT_EQ(kCursor.m_sTop, 80);
    EXPECT_EQ(pkForm->GetRect().GetHeight(), 120);
    EXPECT_EQ(kWindow.GetHeight(), 120);
    // One line without growing.
    kWindow.AddTextLine(kCursor, "fourth", NiColorA(1, 1, 1, 1), false);
    EXPECT_EQ(kCursor.m_sTop, 96);
    EXPECT_EQ(pkForm->GetRect().GetHeight(), 120);

    // An icon below, then two beside each other.
    kWindow.AddIcon(kCursor, "SKL3", true);
    // The icon adds 32 to both: the cursor goes from 96 to 128, the form from 120 to 152.
    EXPECT_EQ(kCursor.m_sTop, 128);
    EXPECT_EQ(pkForm->GetRect().GetHeight(), 152);
    // AddIconBeside moves the cursor it is given to the right, so a copy is used and kCursor keeps
    // its place. An icon takes 33 pixels: the first sits at 15, the second at 48, and the next
    // would go to 81.
    UIRect kRow = kCursor;
    kWindow.AddIconBeside(kRow, "SKL4", false);
    kWindow.AddIconBeside(kRow, "SKL5", false);
    EXPECT_EQ(kRow.m_sLeft, 15 + 33 + 33);
    UIIcon* pkLast = NiCastTo<UIIcon>(pkForm->GetChildAt(pkForm->GetChildCount() - 1));
    ASSERT_NE(pkLast, nullptr);
    EXPECT_TRUE(pkLast->IsIconName("SKL5"));
    EXPECT_EQ(pkLast->GetRect().m_sLeft, 48);
    // The layout's own child and the nine pieces.
    EXPECT_EQ(pkForm->GetChildCount(), 1u + 4u + 3u);

    // Reset: the loaded size, no children at all (the layout's included).
    kWindow.Reset();
    EXPECT_EQ(pkForm->GetRect().GetHeight(), 40);
    EXPECT_EQ(pkForm->GetChildCount(), 0u);
}

TEST_F(UIExplainWindowTest, TextBoxesMoveByTheirHeightAndGrowOnlyWhenFitting)
{
    UIExplainWindow kWindow;
    ASSERT_TRUE(kWindow.Load("ItemInfo.xml"));
    UIRect kCursor;
    kWindow.BeginLines(kCursor);
    const std::int16_t sBefore = kWindow.GetForm()->GetRect().GetHeight();
    // There is no space in this text, so it can only wrap inside the word. A height above 32 shows
    // that it took more than two lines of 16.
    const std::string kLong(200, 'w');
    // Fitting: the box takes the height of its wrapped lines; the cursor moves by it + 1 and the form grows by it.
    kWindow.AddTextBox(kCursor, kLong.c_str(), NiColorA(1, 1, 1, 1), 0, true);
    const UIObjectBase* pkBox = kWindow.GetForm()->GetChildAt(kWindow.GetForm()->GetChildCount() - 1);
    const std::int16_t sBox = pkBox->GetRect().GetHeight();
    EXPECT_GT(sBox, 32);
    EXPECT_EQ(kCursor.m_sTop, 32 + sBox + 1);
    EXPECT_EQ(kWindow.GetForm()->GetRect().GetHeight(), sBefore + sBox);
    // Not fitting: the box keeps one line's height and the form does not grow.
    kWindow.AddTextBox(kCursor, kLong.c_str(), NiColorA(1, 1, 1, 1), 0, false);
    // The unfitted box moves the cursor by its plain 16, without the extra pixel that the fitted
    // one adds.
    EXPECT_EQ(kCursor.m_sTop, 32 + sBox + 1 + 16);
    EXPECT_EQ(kWindow.GetForm()->GetRect().GetHeight(), sBefore + sBox);
}

TEST_F(UIExplainWindowTest, TheFrameIsBuiltOnceWhenShownAndCopiesAreIndependent)
{
    UIExplainWindow kWindow;
    ASSERT_TRUE(kWindow.Load("ItemInfo.xml"));
    UIRect kCursor;
    kWindow.BeginLines(kCursor);
    for (int i = 0; i < 10; i++)
        kWindow.AddTextLine(kCursor, "line", NiColorA(1, 1, 1, 1), true);
    // Ten pieces have changed the form's height, yet the frame is not built until ShowAt, which
    // does it once for the final size.
    EXPECT_EQ(kWindow.GetFrameBuilds(), 0u);
    ASSERT_TRUE(kWindow.ShowAt(300, 200));
    EXPECT_EQ(kWindow.GetFrameBuilds(), 1u);
    EXPECT_TRUE(kWindow.IsShown());
    EXPECT_EQ(kWindow.GetPos(), UIPoint(300, 200));
    EXPECT_TRUE(CAppUIManager::GetInstance()->GetLayer(2)->Contains(kWindow.GetForm()));

    // The caller owns the window that Clone returns. Resetting the copy is the proof of
    // independence: the source must still be 40 + 32 + 10 * 16 = 232 high.
    std::unique_ptr<UIExplainWindow> pkCopy(kWindow.Clone());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_NE(pkCopy->GetForm(), kWindow.GetForm());
    EXPECT_EQ(pkCopy->GetLoadedWidth(), 200);
    pkCopy->Reset();
    EXPECT_EQ(kWindow.GetForm()->GetRect().GetHeight(), 40 + 32 + 160);

    kWindow.Hide();
    EXPECT_FALSE(kWindow.IsShown());
    EXPECT_FALSE(CAppUIManager::GetInstance()->GetLayer(2)->Contains(kWindow.GetForm()));
    // The rebuild per piece, for comparison.
    UIExplainWindow kPerPiece;
    ASSERT_TRUE(kPerPiece.Load("ItemInfo.xml"));
    kPerPiece.SetRebuildFramePerPiece(true);
    UIRect kOther;
    kPerPiece.BeginLines(kOther);
    kPerPiece.AddTextLine(kOther, "line", NiColorA(1, 1, 1, 1), true);
    // BeginLines and the one text line each grow the form, which gives two builds before the
    // window is even shown.
    EXPECT_EQ(kPerPiece.GetFrameBuilds(), 2u);
}

namespace
{
// Counts how often "cut off" stands in the log. A log that cannot be opened reads as empty text
// and counts as zero. The path is relative, so the result depends on the current directory.
std::size_t CutOffLines()
{
    std::ifstream kFile("Logs/UIError.txt", std::ios::binary);
    std::stringstream kText;
    kText << kFile.rdbuf();
    const std::string kContent = kText.str();
    std::size_t uiCount = 0;
    for (std::size_t uiAt = kContent.find("cut off"); uiAt != std::string::npos;
         uiAt = kContent.find("cut off", uiAt + 1))
        uiCount++;
    return uiCount;
}
} // namespace

TEST_F(UIExplainWindowTest, AnOverWidePieceIsLoggedOncePerWindow)
{
    TestFolder kCurrent(true);
    CAppUIManager::GetInstance();
    // Only the difference to this count is checked, so entries already in the log do no harm.
    const std::size_t uiBefore = CutOffLines();
    UIExplainWindow kWindow;
    ASSERT_TRUE(kWindow.Load("ItemInfo.xml"));
    for (int i = 0; i < 3; i++)
    {
        // At 300 wide the piece exceeds the limit of 200 in all three rounds, but only one entry
        // may be logged. BeginLines is not called here, so the form grows from its loaded height:
        // 40 + 3 * 10 = 70.
        NiRefPtr<UITestControl> spWide = Control(nullptr, 0, 0, 300, 10);
        kWindow.AddItem(spWide);
    }
    // Still added, and the form grew by each.
    EXPECT_EQ(kWindow.GetForm()->GetChildCount(), 1u + 3u);
    EXPECT_EQ(kWindow.GetForm()->GetRect().GetHeight(), 70);
    EXPECT_EQ(CutOffLines(), uiBefore + 1);
    CAppUIManager::DestroyInstance();
}
