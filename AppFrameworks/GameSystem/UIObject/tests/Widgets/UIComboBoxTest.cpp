/*
 * Puts a combo box together by hand from a text, an arrow button, a frame picture and a drop-down
 * list, then drives it through selection, opening, mouse handlers and cloning. The fixture builds
 * a fresh box inside a form for each test and joins its list to eight struct records through a
 * data link, so the rows and the box's text come from the same entries. The tests act on the box
 * and read the outcome back from its parts, which must agree with the open state and the selected
 * index.
 */
#include "UIComboBox.h"

#include <memory>

#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "UICheckButton.h"
#include "UICommonUIManager.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStateImage.h"
#include "UIStaticText.h"
#include "UIWidgetTestSupport.h"

class UIComboBoxTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        m_spForm = Form(0, 0, 400, 300);
        m_spBox = new UIComboBox;
        UIRect kRect;
        // Set takes left, top, width and height, so the box spans x 10 to 160 and y 10 to 30 in
        // the form. The parts below are placed relative to the box.
        kRect.Set(10, 10, 150, 20);
        m_spBox->SetRect(kRect);
        m_spForm->AddChildNode(m_spBox);

        NiRefPtr<UIStaticText> spText = new UIStaticText;
        spText->SetFont(TestFace(), 12);
        kRect.Set(0, 0, 130, 20);
        spText->SetRect(kRect);
        m_spBox->SetText(spText);
        NiRefPtr<UICheckButton> spArrow = new UICheckButton;
        kRect.Set(130, 0, 20, 20);
        spArrow->SetRect(kRect);
        m_spBox->SetButton(spArrow);
        NiRefPtr<UIStateImage> spFrame = ButtonPictures(150, 20, 2);
        m_spBox->SetFrameImage(spFrame);

        // Four rows over eight entries "e0" .. "e7".
        NiRefPtr<UIListControl> spList = new UIListControl;
        // The list starts at the box's lower edge and is 80 high, which is four rows 20 apart.
        kRect.Set(0, 20, 150, 80);
        spList->SetRect(kRect);
        NiRefPtr<UIListItem> spRow = new UIListItem;
        kRect.Set(0, 0, 150, 18);
        spRow->SetRect(kRect);
        spRow->AddColumn(new UIStaticText);
        NiRefPtr<UIStaticImage> spSelection = new UIStaticImage;
        spSelection->CreateSolid(150, 18, 0, 0, 1, 1);
        spList->SetSelectionImage(spSelection);
        // The gap runs from one row's top to the next, not between their edges: rows 18 high leave
        // two empty pixels.
        spList->SetItemGap(20);
        spList->SetRowTemplate(spRow);
        spList->SetRowCount(4);
        CAppStructLayout* pkLayout = new CAppStructLayout;
        // A number comes first so that the string is member 1; a box that simply took member 0 for
        // its text would fail these tests.
        pkLayout->AddMember(eUINT);
        pkLayout->AddMember(eSTRING);
        m_spEntries = std::make_unique<CAppStructListData>(-1);
        m_spEntries->SetLayout(pkLayout);
        for (int i = 0; i < 8; ++i)
            m_spEntries->AddStruct()->SetString(1, ("e" + std::to_string(i)).c_str());
        UIListControlDataLink* pkLink = new UIListControlDataLink;
        spList->SetDataLink(pkLink);
        m_spEntries->AddObserver(pkLink);
        // The records were added before the link began to observe them, so the rows are brought up
        // to date by hand.
        spList->RefreshRows();
        m_spBox->SetList(spList);
    }
    void TearDown() override
    {
        // The box is also a child of the form, so both references are dropped before the entries
        // that its list reads through the link.
        m_spForm = nullptr;
        m_spBox = nullptr;
        m_spEntries.reset();
        UICommonUIManager::DestroyInstance();
        UIWidgetTest::TearDown();
    }

    // The row holding the selection image, or -1.
    std::int32_t HighlightedRow() const
    {
        // The answer is a row on screen, not an entry: with the window's top at 4, entry 6 gives
        // 2.
        UIListControl* pkList = m_spBox->GetList();
        for (std::uint32_t ui = 0; ui < pkList->GetRowItemCount(); ++ui)
            if (pkList->GetRow(ui)->GetHighlightImage() != nullptr)
                return static_cast<std::int32_t>(ui);
        return -1;
    }

    NiRefPtr<UIForm> m_spForm;
    NiRefPtr<UIComboBox> m_spBox;
    std::unique_ptr<CAppStructListData> m_spEntries;
};

TEST_F(UIComboBoxTest, SelectShowsTheEntrysFirstStringAndKeepsAnyIndex)
{
    EXPECT_EQ(m_spBox->GetItemCount(), 8);
    m_spBox->Select(3);
    EXPECT_STREQ(m_spBox->GetText()->GetText(), "e3");
    EXPECT_EQ(m_spBox->GetSelectedIndex(), 3);
    // 8 is the first index past the end. It follows "e3", so the empty text shows that the old
    // string was cleared, while the index is stored unclamped.
    for (std::int32_t iPast : {8, -1})
    {
        m_spBox->Select(iPast);
        EXPECT_STREQ(m_spBox->GetText()->GetText(), "");
        EXPECT_EQ(m_spBox->GetSelectedIndex(), iPast);
    }
    // The lookup answers null for a missing entry, whereas the box's own text becomes an empty
    // string.
    EXPECT_EQ(m_spBox->GetItemText(100), nullptr);

    // The index item drives the selection.
    CAppIntData kIndex(-1);
    UIComboBoxDataLink* pkLink = new UIComboBoxDataLink;
    m_spBox->SetDataLink(pkLink);
    kIndex.AddObserver(pkLink);
    pkLink->SetValue(5);
    EXPECT_STREQ(m_spBox->GetText()->GetText(), "e5");
    EXPECT_EQ(m_spBox->GetSelectedIndex(), 5);

    // Without a list the count is -1, the index is still 0 after Select(2), and Open leaves the
    // box closed.
    NiRefPtr<UIComboBox> spBare = new UIComboBox;
    EXPECT_EQ(spBare->GetItemCount(), -1);
    spBare->Select(2);
    EXPECT_EQ(spBare->GetSelectedIndex(), 0);
    spBare->Open(true);
    EXPECT_FALSE(spBare->IsOpen());
}

TEST_F(UIComboBoxTest, OpeningScrollsTheSelectionIntoViewAndHighlightsIt)
{
    m_spBox->Select(6);
    m_spBox->Open(true);
    UIListControl* pkList = m_spBox->GetList();
    EXPECT_TRUE(m_spBox->IsOpen());
    EXPECT_EQ(m_spForm->GetTopObject(), pkList);
    // The frame state and the button's check both mirror the open flag, and closing must reset the
    // two together.
    EXPECT_EQ(m_spBox->GetFrameImage()->GetState(), 1u);
    EXPECT_TRUE(m_spBox->GetButton()->GetCheck());
    // Entry 6 would be the first row; the window stops at the last entries (4 .. 7), so it is row 2.
    EXPECT_EQ(pkList->GetTopIndex(), 4);
    EXPECT_EQ(HighlightedRow(), 2);

    m_spBox->ClosePopup();
    EXPECT_FALSE(m_spBox->IsOpen());
    EXPECT_EQ(m_spBox->GetFrameImage()->GetState(), 0u);
    EXPECT_FALSE(m_spBox->GetButton()->GetCheck());

    // Four rows can start at entry 1 without running past the end, so the window moves back from 4
    // to 1 and the entry lands on row 0.
    m_spBox->Select(1);
    m_spBox->Open(true);
    EXPECT_EQ(pkList->GetTopIndex(), 1);
    EXPECT_EQ(HighlightedRow(), 0);
}

TEST_F(UIComboBoxTest, ArrowAndTextBothToggleTheList)
{
    // Both points are screen positions: x 145 is 5 pixels into the arrow, which starts at 140, and
    // x 30 lies in the text.
    const LPARAM lArrow = MAKELPARAM(10 + 135, 15);
    const LPARAM lText = MAKELPARAM(10 + 20, 15);
    EXPECT_TRUE(m_spBox->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lArrow));
    EXPECT_TRUE(m_spBox->IsOpen());
    EXPECT_TRUE(m_spBox->GetButton()->GetCheck());
    EXPECT_TRUE(m_spBox->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lArrow));
    EXPECT_FALSE(m_spBox->IsOpen());
    EXPECT_TRUE(m_spBox->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lText));
    EXPECT_TRUE(m_spBox->IsOpen());
    EXPECT_TRUE(m_spBox->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, lText));
    EXPECT_FALSE(m_spBox->IsOpen());
    EXPECT_FALSE(m_spBox->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(300, 200)));
    // With the list closed, the wheel over the box is left for others, yet a button release there
    // is taken.
    EXPECT_FALSE(m_spBox->OnMouseWheel(nullptr, WM_MOUSEWHEEL, 0, lText));
    EXPECT_TRUE(m_spBox->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, lText));
}

TEST_F(UIComboBoxTest, ACopyHasItsOwnParts)
{
    NiRefPtr<UIObjectBase> spClone;
    m_spBox->Clone(spClone);
    UIComboBox* pkCopy = NiCastTo<UIComboBox>(spClone.Get());
    ASSERT_NE(pkCopy, nullptr);
    // A list's clone is a plain form, so the copy has no list and its handlers take no press.
    EXPECT_EQ(pkCopy->GetList(), nullptr);
    // The point lies inside the copied rectangle, so the refusal comes from the missing list and
    // not from a miss.
    EXPECT_FALSE(pkCopy->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(15, 15)));
    ASSERT_NE(pkCopy->GetButton(), nullptr);
    EXPECT_NE(pkCopy->GetButton(), m_spBox->GetButton());
    // A cloned button must name the copy as its parent; being a different object alone would not
    // prove that it was attached there.
    EXPECT_EQ(pkCopy->GetButton()->GetParent(), pkCopy);
    EXPECT_NE(pkCopy->GetText(), nullptr);
    EXPECT_NE(pkCopy->GetFrameImage(), nullptr);
}
