// A tree control drawn on the offscreen GL device through the renderer, against a golden picture: four rows over
// a node with two children, expanded, and a collapsed node with two children that a click selects and opens. The
// rows' state pictures are a PNG file of our own written by the test: collapsed (dark green) and expanded (light
// green), side by side.
#include <cstdio>
#include <memory>
#include <string>

#include "CAppScalarData.h"
#include "CAppTreeData.h"
#include "UIGLTestSupport.h"
#include "UIListItem.h"
#include "UIStaticText.h"
#include "UITreeControl.h"

class UITreeGLTest : public UIGLTest
{
protected:
    void TearDown() override
    {
        if (m_spTree)
            m_spTree->SetDataLink(nullptr);
        m_spTree = nullptr;
        m_spData.reset();
        std::remove("uitreestates.png");
        UIGLTest::TearDown();
    }

    // Rows of 180 x 18, 20 apart, at (20, 30): a 10 x 10 state picture at (4, 4) and a text from x = 18.
    void MakeTree()
    {
        NiTestPicture kStates(20, 10, 0x205020);
        kStates.FillRect(10, 0, 10, 10, 0.5f, 0.9f, 0.5f);
        kStates.FillRect(0, 0, 20, 1, 0.9f, 0.9f, 0.9f);
        ASSERT_TRUE(kStates.WritePNG("uitreestates.png"));
        NiRefPtr<UIStateImage> spState = new UIStateImage;
        ASSERT_TRUE(spState->SetImageFile("uitreestates.png"));
        spState->AddStateRect(0, 0, 10, 10);
        spState->AddStateRect(10, 0, 20, 10);
        spState->SetRect(UIRect(4, 4, 14, 14));
        spState->SetState(0);
        NiRefPtr<UIStaticText> spText = new UIStaticText;
        spText->SetRect(UIRect(18, 1, 178, 17));
        spText->SetFont("TestSans", 12);
        spText->SetColor(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
        spText->SetText(" ", true); // the rows' texts take the records' strings
        NiRefPtr<UIListItem> spTemplate = new UIListItem;
        spTemplate->SetRect(UIRect(0, 0, 180, 18));
        spTemplate->AddColumn(spState);
        spTemplate->AddColumn(spText);

        m_spTree = new UITreeControl;
        m_spTree->SetRect(UIRect(20, 30, 200, 110));
        NiRefPtr<UIStaticImage> spSelection = new UIStaticImage;
        ASSERT_TRUE(spSelection->CreateSolid(180, 18, 0.2f, 0.3f, 0.6f, 1.0f));
        m_spTree->SetSelectionImage(spSelection);
        m_spTree->SetItemGap(20);
        m_spTree->SetRowTemplate(spTemplate);
        m_spTree->SetRowCount(4);

        m_spData = std::make_unique<CAppTreeData>(-1);
        CAppStructLayout* pkLayout = new CAppStructLayout;
        pkLayout->AddMember(eBOOL);
        pkLayout->AddMember(eSTRING);
        m_spData->SetLayout(pkLayout);
        AddNode("Quests", true);
        AddNode("Done", false);
        UITreeControlDataLink* pkLink = new UITreeControlDataLink;
        m_spTree->SetDataLink(pkLink);
        m_spData->AddObserver(pkLink);
        pkLink->OnNotify(0, 0, nullptr);
    }
    void AddNode(const char* pcName, bool bExpanded)
    {
        CAppTreeNodeData* pkNode = m_spData->AddNode();
        pkNode->SetHeaderBool(0, true);
        pkNode->SetHeaderString(1, pcName, 1, 1, 1, 1);
        pkNode->SetExpanded(bExpanded);
        for (int i = 1; i <= 2; ++i)
        {
            CAppStructData* pkChild = pkNode->AddRow();
            pkChild->SetBool(0, false);
            pkChild->SetString(1, (std::string(pcName) + " " + std::to_string(i)).c_str());
        }
    }

    NiRefPtr<UITreeControl> m_spTree;
    std::unique_ptr<CAppTreeData> m_spData;
};

TEST_F(UITreeGLTest, ANodeOpenedByAClickUnderTheSelection)
{
    ASSERT_NO_FATAL_FAILURE(MakeTree());
    // The fourth row shows the collapsed node; a click there selects it and opens it, which the window does not
    // scroll to: the rows still show the first node, its children and the second node.
    ASSERT_TRUE(m_spTree->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(30, 30 + 60 + 9)));
    ASSERT_TRUE(m_spData->GetNodeAt(1)->IsExpanded());
    ASSERT_EQ(m_spTree->GetCurrentRow(), 3);

    ASSERT_NO_FATAL_FAILURE(DrawFrame({m_spTree}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("ui_tree"), 4));
    EXPECT_EQ(kActual.At(28, 38), 0x80E680u);           // the first node's picture: expanded
    EXPECT_EQ(kActual.At(28, 58), 0x00003Fu);           // a child row shows no picture
    EXPECT_EQ(kActual.At(28, 98), 0x80E680u);           // the opened node's picture flipped
    EXPECT_EQ(kActual.At(195, 99), 0x334D99u);          // the selection behind the fourth row
    EXPECT_EQ(kActual.At(195, 39), kActual.At(10, 10)); // no selection behind the first
}
