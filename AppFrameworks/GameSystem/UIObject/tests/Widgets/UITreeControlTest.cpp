#include "UITreeControl.h"

#include <memory>
#include <string>
#include <vector>

#include "CAppScalarData.h"
#include "CAppTreeData.h"
#include "UIListItem.h"
#include "UIStaticImage.h"
#include "UIWidgetTestSupport.h"

namespace
{
// A column that shows the text it was given ("" for none).
class UITextColumn : public UIObjectBase
{
    NiDeclareTypeRecord(UITextColumn, UIObjectBase)

public:
    void CreateObject(NiRefPtr<UIObjectBase>& spOut) override { spOut = new UITextColumn; }
    bool OnDataChanged(CAppDataItem* pkItem) override
    {
        m_kShown = pkItem != nullptr && pkItem->GetDataType() == eSTRING
                       ? static_cast<CAppStringData*>(pkItem)->GetText()
                       : "";
        return true;
    }
    std::string m_kShown = "?";
};

UIStateImage* StateColumn(UIListItem* pkRow)
{
    return static_cast<UIStateImage*>(pkRow->GetColumn(0));
}
} // namespace

class UITreeControlTest : public UIWidgetTest
{
protected:
    void TearDown() override
    {
        if (m_spTree)
            m_spTree->SetDataLink(nullptr);
        m_spTree = nullptr;
        m_spData.reset();
        UIWidgetTest::TearDown();
    }

    // A tree of n rows 20 pixels apart at (10, 10); rows (0, 0, 200, 18) with a two-state picture column and a
    // text column; records of a flag (shows the picture) and a text. Node A has three children and is expanded,
    // node B two and is collapsed; user data: A 100, its children 101-103, B 200, its children 201-202.
    void MakeTree(std::int32_t iRows, bool bSelectionImage = true)
    {
        m_spTree = new UITreeControl;
        UIRect kRect;
        kRect.Set(10, 10, 220, 200);
        m_spTree->SetRect(kRect);
        NiRefPtr<UIListItem> spTemplate = new UIListItem;
        UIRect kRow;
        kRow.Set(0, 0, 200, 18);
        spTemplate->SetRect(kRow);
        spTemplate->AddColumn(ButtonPictures(12, 12, 2));
        spTemplate->AddColumn(new UITextColumn);
        if (bSelectionImage)
        {
            NiRefPtr<UIStaticImage> spSelection = new UIStaticImage;
            spSelection->CreateSolid(200, 18, 0.2f, 0.4f, 0.8f, 1.0f);
            m_spTree->SetSelectionImage(spSelection);
        }
        m_spTree->SetItemGap(20);
        m_spTree->SetRowTemplate(spTemplate);
        m_spTree->SetRowCount(iRows);

        m_spData = std::make_unique<CAppTreeData>(-1);
        CAppStructLayout* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eBOOL);
        pkLayout->AddMember(eSTRING);
        m_spData->SetLayout(pkLayout);
        AddNode("A", 100, 3, true);
        AddNode("B", 200, 2, false);
        UITreeControlDataLink* pkLink = new UITreeControlDataLink;
        m_spTree->SetDataLink(pkLink);
        m_spData->AddObserver(pkLink);
        pkLink->OnNotify(0, 0, nullptr);
    }
    void AddNode(const char* pcName, std::int32_t iData, int iChildren, bool bExpanded)
    {
        CAppTreeNodeData* pkNode = m_spData->AddNode();
        pkNode->SetHeaderBool(0, true);
        pkNode->SetHeaderString(1, pcName, 1, 1, 1, 1);
        pkNode->GetHeader()->SetUserData(iData);
        pkNode->SetExpanded(bExpanded);
        for (int i = 0; i < iChildren; ++i)
        {
            CAppStructData* pkChild = pkNode->AddRow();
            pkChild->SetBool(0, false);
            pkChild->SetString(1, (std::string(pcName) + std::to_string(i)).c_str());
            pkChild->SetUserData(iData + 1 + i);
        }
    }
    // What each row shows: its text, or "" for nothing.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> kShown;
        for (std::uint32_t ui = 0; ui < m_spTree->GetRowItemCount(); ++ui)
            kShown.push_back(static_cast<UITextColumn*>(m_spTree->GetRow(ui)->GetColumn(1))->m_kShown);
        return kShown;
    }
    std::vector<std::int32_t> UserData() const
    {
        std::vector<std::int32_t> kData;
        for (std::uint32_t ui = 0; ui < m_spTree->GetRowItemCount(); ++ui)
            kData.push_back(m_spTree->GetRow(ui)->GetUserData());
        return kData;
    }
    std::int32_t HighlightedRow() const
    {
        for (std::uint32_t ui = 0; ui < m_spTree->GetRowItemCount(); ++ui)
            if (m_spTree->GetRow(ui)->GetHighlightImage() != nullptr)
                return static_cast<std::int32_t>(ui);
        return -1;
    }
    bool Click(int iRow, WPARAM wParam = 0)
    {
        return m_spTree->OnLButtonDown(nullptr, WM_LBUTTONDOWN, wParam, MAKELPARAM(15, 10 + 20 * iRow + 5));
    }
    static WPARAM Wheel(int iDelta) { return MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(iDelta))); }

    NiRefPtr<UITreeControl> m_spTree;
    std::unique_ptr<CAppTreeData> m_spData;
};

TEST_F(UITreeControlTest, LinesAreNodesWithTheirExpandedChildrenClampedByEveryLine)
{
    MakeTree(4);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "A0", "A1", "A2"}));
    EXPECT_EQ(UserData(), (std::vector<std::int32_t>{100, 101, 102, 103}));
    EXPECT_EQ(StateColumn(m_spTree->GetRow(0))->GetState(), 1u);
    EXPECT_TRUE(StateColumn(m_spTree->GetRow(0))->IsShow());
    EXPECT_FALSE(StateColumn(m_spTree->GetRow(1))->IsShow());
    EXPECT_EQ(m_spData->GetNodeAt(0)->GetDisplayLine(), 0);

    // One step down: A's children and B (line 4), collapsed.
    m_spTree->ScrollDown();
    EXPECT_EQ(m_spTree->GetTopIndex(), 1);
    EXPECT_EQ(m_spTree->GetBottomIndex(), 4);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A0", "A1", "A2", "B"}));
    EXPECT_EQ(StateColumn(m_spTree->GetRow(3))->GetState(), 0u);
    EXPECT_EQ(m_spData->GetNodeAt(1)->GetDisplayLine(), 4);

    // The window is clamped by all 7 lines as if B were expanded: top goes to 3 though only 5 lines show, and
    // the rows past them show nothing: no user data, the picture hidden, the text cleared.
    for (int i = 0; i < 5; ++i)
        m_spTree->ScrollDown();
    EXPECT_EQ(m_spTree->GetTopIndex(), 3);
    EXPECT_EQ(m_spTree->GetBottomIndex(), 6);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A2", "B", "", ""}));
    EXPECT_EQ(UserData(), (std::vector<std::int32_t>{103, 200, -1, -1}));
    EXPECT_FALSE(StateColumn(m_spTree->GetRow(3))->IsShow());

    m_spTree->SetScrollPos(1.0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A0", "A1", "A2", "B"}));
    m_spTree->ScrollUp();
    m_spTree->ScrollUp();
    EXPECT_EQ(m_spTree->GetTopIndex(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "A0", "A1", "A2"}));

    // An emptied tree clears every row.
    m_spData->RemoveAll();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(UserData(), (std::vector<std::int32_t>{-1, -1, -1, -1}));
    EXPECT_EQ(m_spTree->GetBottomIndex(), -1);
}

TEST_F(UITreeControlTest, ClickingANodeFlipsItAndItsPictureAndFiresTheRow)
{
    RecordingCommands kCommands({"CID_PICK"});
    MakeTree(4);
    m_spTree->AddCommandLink(kCommands.ID("CID_PICK"), nullptr);
    m_spTree->ScrollDown();

    // B (row 3) expands: its picture shows state 1, its children follow below it.
    EXPECT_EQ(m_spTree->GetRow(3)->GetUserData(), 200);
    Click(3);
    EXPECT_TRUE(m_spData->GetNodeAt(1)->IsExpanded());
    EXPECT_EQ(StateColumn(m_spTree->GetRow(3))->GetState(), 1u);
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"3"});
    EXPECT_EQ(m_spTree->GetCurrentRow(), 3);
    EXPECT_EQ(m_spTree->GetSelectedLine(), 4);
    EXPECT_EQ(HighlightedRow(), 3);
    EXPECT_EQ(m_spTree->GetSelectionImage()->GetRect().m_sTop, 60);

    // The selection follows its line while the window moves, and leaves the rows when the line scrolls out.
    m_spTree->ScrollDown();
    m_spTree->ScrollDown();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A2", "B", "B0", "B1"}));
    EXPECT_EQ(m_spTree->GetCurrentRow(), 1);
    EXPECT_EQ(HighlightedRow(), 1);
    m_spTree->SetScrollPos(0.0);
    EXPECT_EQ(HighlightedRow(), -1);

    // A click on A collapses it; B moves up to line 1.
    Click(0);
    EXPECT_FALSE(m_spData->GetNodeAt(0)->IsExpanded());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "B", "B0", "B1"}));
    EXPECT_EQ(StateColumn(m_spTree->GetRow(0))->GetState(), 0u);
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"0"});

    // A child line fires but flips nothing, also after A is expanded again and B's remembered line 1 is now
    // the line of A's first child.
    Click(0);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"A", "A0", "A1", "A2"}));
    EXPECT_EQ(m_spData->GetNodeAt(1)->GetDisplayLine(), 1);
    Click(1);
    EXPECT_TRUE(m_spData->GetNodeAt(1)->IsExpanded());
    EXPECT_TRUE(m_spData->GetNodeAt(0)->IsExpanded());
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"0", "1"}));

    // Outside the rows the press is swallowed without effect.
    EXPECT_TRUE(m_spTree->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(15, 300)));
    EXPECT_TRUE(kCommands.Run().empty());
}

TEST_F(UITreeControlTest, WithoutASelectionImageAClickDoesNothing)
{
    RecordingCommands kCommands({"CID_PICK"});
    MakeTree(4, false);
    m_spTree->AddCommandLink(kCommands.ID("CID_PICK"), nullptr);
    EXPECT_FALSE(Click(0));
    EXPECT_TRUE(m_spData->GetNodeAt(0)->IsExpanded());
    EXPECT_TRUE(kCommands.Run().empty());

    // Without rows every press is swallowed.
    NiRefPtr<UITreeControl> spEmpty = new UITreeControl;
    EXPECT_TRUE(spEmpty->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(15, 15)));
}

TEST_F(UITreeControlTest, ShiftReleaseFiresEveryLinkButTheSoundOnlyOnTheQuestTree)
{
    RecordingCommands kCommands({"CID_PICK", "CID_UISOUND", "CID_OPEN"});
    MakeTree(4);
    NiRefPtr<UIForm> spForm = Form(0, 0, 400, 300, "UID_QUEST_FORM");
    spForm->AddChildNode(m_spTree);
    CAppUIManager::GetInstance()->AddForm(2, spForm);
    m_spTree->AddCommandLink(kCommands.ID("CID_PICK"), nullptr);
    m_spTree->AddCommandLink(kCommands.ID("CID_UISOUND"), nullptr);
    m_spTree->AddCommandLink(kCommands.ID("CID_OPEN"), nullptr);
    m_spTree->SetCurrentRow(2);
    EXPECT_EQ(m_spTree->GetSelectedLine(), 2);

    // Another tree, or no Shift: handled, nothing fires.
    EXPECT_TRUE(m_spTree->OnLButtonUp(nullptr, WM_LBUTTONUP, MK_SHIFT, 0));
    m_spTree->SetID(ID("UID_PCQUEST_TREEFORM"));
    EXPECT_TRUE(m_spTree->OnLButtonUp(nullptr, WM_LBUTTONUP, MK_LBUTTON, 0));
    EXPECT_TRUE(kCommands.Run().empty());

    EXPECT_TRUE(m_spTree->OnLButtonUp(nullptr, WM_LBUTTONUP, MK_SHIFT | MK_LBUTTON, 0));
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"2, true", "2, true"}));
}

TEST_F(UITreeControlTest, WheelMovesOneLineAndReachesTheLinkedObjectButNeverTheTreeItself)
{
    RecordingCommands kCommands({"CID_UISCROLLPOSITION"});
    MakeTree(4);
    NiRefPtr<UIForm> spForm = Form(0, 0, 400, 300, "UID_TREE_FORM");
    m_spTree->SetID(ID("UID_TREE"));
    spForm->AddChildNode(m_spTree);
    UITestControl* pkBar = Control(spForm, 300, 0, 10, 100, "UID_TREE_BAR");
    CAppUIManager::GetInstance()->AddForm(2, spForm);

    m_spTree->AddCommandLink(kCommands.ID("CID_UISCROLLPOSITION"), "UID_TREE_BAR");
    EXPECT_FALSE(m_spTree->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(-120), MAKELPARAM(20, 30)));
    EXPECT_EQ(m_spTree->GetTopIndex(), 1);
    EXPECT_EQ(pkBar->m_kCalls, std::vector<std::string>{"wheel -120 at 20,30"});
    m_spTree->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(120), 0);
    EXPECT_EQ(m_spTree->GetTopIndex(), 0);

    // A link naming the tree: one step only.
    m_spTree->ClearCommandLinks();
    m_spTree->AddCommandLink(kCommands.ID("CID_UISCROLLPOSITION"), "UID_TREE");
    m_spTree->OnMouseWheel(nullptr, WM_MOUSEWHEEL, Wheel(-120), 0);
    EXPECT_EQ(m_spTree->GetTopIndex(), 1);
}

TEST_F(UITreeControlTest, ChangingTheRowCountRebuildsTheRowsFromTheSameTemplate)
{
    MakeTree(4);
    UIListItem* pkTemplate = m_spTree->GetRowTemplate();
    m_spTree->SetRowCount(6);
    ASSERT_EQ(m_spTree->GetRowItemCount(), 6u);
    EXPECT_EQ(m_spTree->GetRowTemplate(), pkTemplate);
    for (std::uint32_t ui = 0; ui < 6; ++ui)
    {
        UIRect kExpected;
        kExpected.Set(0, static_cast<std::int16_t>(20 * ui), 200, 18);
        EXPECT_EQ(*m_spTree->GetRowRect(ui), kExpected);
        EXPECT_EQ(m_spTree->GetRow(ui)->GetParent(), m_spTree.Get());
    }
    EXPECT_EQ(Shown(), (std::vector<std::string>{"A", "A0", "A1", "A2", "B", ""}));
    EXPECT_EQ(m_spTree->HitTestRowRect(UIPoint(5, 19)), -1);
    EXPECT_EQ(m_spTree->HitTestRowRect(UIPoint(5, 20)), 1);

    m_spTree->SetRowCount(UITreeControl::MAX_ROWS + 1);
    m_spTree->SetRowCount(-1);
    EXPECT_EQ(m_spTree->GetRowItemCount(), 6u);
    m_spTree->SetRowCount(0);
    EXPECT_EQ(m_spTree->GetRowItemCount(), 0u);

    // A clone of a tree is a plain form; the tree is hit as one control.
    NiRefPtr<UIObjectBase> spClone;
    m_spTree->Clone(spClone);
    EXPECT_TRUE(NiIsExactKindOf(UIForm::ms_kTypeRecord, spClone.Get()));
    EXPECT_EQ(m_spTree->HitTest(20, 20), m_spTree.Get());
}

TEST_F(UITreeControlTest, AClickOnEveryShownRowFiresThatRowTheLastOneIncluded)
{
    // (rows, steps scrolled down): a window showing every line, one as tall as the lines, and windows over a
    // longer tree, scrolled by steps and to its end.
    struct Case
    {
        std::int32_t iRows;
        int iSteps;
    };
    for (const Case& kCase : {Case{7, 0}, Case{5, 0}, Case{4, 0}, Case{4, 1}, Case{4, 2}, Case{3, 4}})
    {
        SCOPED_TRACE(testing::Message() << kCase.iRows << " rows, " << kCase.iSteps << " steps down");
        RecordingCommands kCommands({"CID_PICK"});
        MakeTree(kCase.iRows);
        // B expanded too: seven lines, every one shown somewhere.
        m_spData->GetNodeAt(1)->SetExpanded(true);
        m_spData->Notify(0, 0, nullptr);
        m_spTree->AddCommandLink(kCommands.ID("CID_PICK"), nullptr);
        for (int i = 0; i < kCase.iSteps; ++i)
            m_spTree->ScrollDown();
        const std::int32_t iTop = m_spTree->GetTopIndex();
        for (std::int32_t iRow = 0; iRow < kCase.iRows; ++iRow)
        {
            // Only child lines are clicked, so no node flips and the window stays as it is.
            if (m_spTree->GetRowNode(static_cast<std::uint32_t>(iRow)) >= 0)
                continue;
            Click(iRow);
            EXPECT_EQ(kCommands.Run(), std::vector<std::string>{std::to_string(iRow)}) << "row " << iRow;
            EXPECT_EQ(m_spTree->GetSelectedLine(), iTop + iRow);
            EXPECT_EQ(HighlightedRow(), iRow);
        }
        m_spTree->SetDataLink(nullptr);
    }
}

TEST_F(UITreeControlTest, RowsBelowACollapsedNodeAreClickedByWhatTheyShow)
{
    // Node A collapsed above B: the lines shown are A, B and B's children, fewer than the window's rows while
    // the lines of the whole tree fill it; the last shown row still fires.
    RecordingCommands kCommands({"CID_PICK"});
    MakeTree(5);
    m_spTree->AddCommandLink(kCommands.ID("CID_PICK"), nullptr);
    Click(0);
    Click(1);
    ASSERT_EQ(Shown(), (std::vector<std::string>{"A", "B", "B0", "B1", ""}));
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"0", "1"}));
    Click(3);
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"3"});
    EXPECT_EQ(HighlightedRow(), 3);
}

TEST_F(UITreeControlTest, ALinkWithAParameterOfItsOwnKeepsItSoOnlyAnEmptyOneCarriesTheRow)
{
    // A layout's data="%d" is the link's own text, sent as it stands: the command never learns the row.
    RecordingCommands kCommands({"CID_PICK", "CID_KEEP"});
    MakeTree(5);
    m_spTree->AddCommandLink(kCommands.ID("CID_PICK"), "");
    m_spTree->AddCommandLink(kCommands.ID("CID_KEEP"), "%d");
    Click(4);
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"4", "%d"}));
}
