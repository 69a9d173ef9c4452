/*
 * Drives the manager that shows explanation windows for an icon, and checks which windows are up,
 * where they stand and what the handler was asked to write. ShowInfo picks a handler by the kind
 * in the icon's record, lets it write and places the windows; mouse moves and clicks then hide the
 * windows or bring back the main one. The test handler logs its mode and extra value, so the log
 * shows the path taken and Shown() the result. The manager is a singleton whose layout, target and
 * positions carry over between calls within a test.
 */
#include "UIIconExplainManager.h"

#include "CAppMouseState.h"
#include "UICombinationForm.h"
#include "UIExplainTestSupport.h"
#include "UIIcon.h"
#include "UIIconArray.h"
#include "UILayer.h"
#include "UIListControl.h"
#include "winuser.h"

namespace
{
// Packs the point as a mouse message does: x in the low word, y in the high word.
LPARAM ExplainAt(int iX, int iY)
{
    return MAKELPARAM(iX, iY);
}
} // namespace

class UIIconExplainManagerTest : public UIExplainTest
{
protected:
    // An icon at the screen rectangle with an information record of the kind and second field.
    static NiRefPtr<UIIcon> Icon(const UIRect& kRect, std::int32_t iKind, std::int32_t iID = 0)
    {
        NiRefPtr<UIIcon> spIcon = new UIIcon("ITM1");
        spIcon->SetRect(kRect);
        spIcon->UpdateRect();
        CAppIconItemInfo kInfo;
        kInfo.Reset();
        kInfo.m_iKind = iKind;
        kInfo.m_iID = iID;
        spIcon->SetIconInfo(kInfo);
        return spIcon;
    }
    static bool InLayer(UIExplainWindow* pkWindow)
    {
        return pkWindow->GetForm() != nullptr &&
               CAppUIManager::GetInstance()->GetLayer(2)->Contains(pkWindow->GetForm());
    }
    // Which of the five windows are in the showing layer, as "MABCW" letters.
    std::string Shown() const
    {
        std::string kOut;
        // The letters follow the window indexes: main, the three comparison windows, then the
        // mouse window.
        const char* pcLetters = "MABCW";
        for (int i = 0; i < UIIconExplainManager::WND_COUNT; ++i)
            if (InLayer(m_pkManager->GetWindow(i)))
                kOut += pcLetters[i];
        return kOut;
    }
    void SetUp() override
    {
        UIExplainTest::SetUp();
        m_pkManager = UIIconExplainManager::GetInstance();
        m_pkHandler = new UITestIconHandler(&m_kLog);
        m_pkManager->SetHandler(0, m_pkHandler);
    }

    UIIconExplainManager* m_pkManager = nullptr;
    UITestIconHandler* m_pkHandler = nullptr;
    std::vector<std::string> m_kLog;
};

// A placement case with its expected positions: x0 and y0 for the main window, x1 and x2 for the
// comparison windows, whose y equals y0. Where the layout has no such window the zero is a filler
// and is not checked.
struct PlaceCase
{
    const char* pcName;
    std::int32_t iLayout;
    UIRect kIcon;
    std::int16_t sScreenW, sScreenH;
    std::int32_t x0, y0, x1, x2;
};

TEST_F(UIIconExplainManagerTest, WindowsArePlacedBesideTheIconInsideTheScreen)
{
    // Main 200 wide, comparison windows 180 (the third 200), all 40 high.
    const PlaceCase akCases[] = {
        {"room right and below", 0, UIRect(100, 100, 132, 132), 1024, 768, 132, 132, 0, 0},
        {"right edge: left of the icon", 0, UIRect(1000, 100, 1024, 132), 1024, 768, 800, 132, 0, 0},
        {"bottom: above the icon", 0, UIRect(100, 740, 132, 768), 1024, 768, 132, 700, 0, 0},
        {"above would leave the screen: top", 0, UIRect(100, 20, 132, 52), 1024, 60, 132, 0, 0, 0},
        {"one comparison to the right", 1, UIRect(100, 100, 132, 132), 1024, 768, 132, 132, 332, 0},
        {"one comparison, both to the left", 1, UIRect(800, 100, 832, 132), 1024, 768, 600, 132, 420, 0},
        {"two comparisons to the right", 2, UIRect(100, 100, 132, 132), 1024, 768, 132, 132, 312, 492},
        {"two comparisons, main moved left", 2, UIRect(600, 100, 632, 132), 1024, 768, 432, 132, 612, 792},
        {"two comparisons left of the main", 2, UIRect(700, 100, 732, 132), 1024, 768, 500, 132, 140, 320},
        {"no room left either: main at the icon", 2, UIRect(300, 100, 332, 132), 600, 768, 300, 132, -60, 120},
        {"third comparison to the right", 3, UIRect(100, 100, 132, 132), 1024, 768, 132, 132, 332, 0},
        {"third comparison to the left", 3, UIRect(900, 100, 932, 132), 1024, 768, 700, 132, 500, 0},
    };
    // At the right edge 1024 + 200 passes the screen, so the main window goes to 1000 - 200 = 800.
    // At the bottom 740 - 40 = 700 is used; on the 60-pixel screen 20 - 40 would be negative and
    // becomes 0. With two comparison windows and the icon at 600, the main one moves to 632 - 200
    // = 432 and the others follow at steps of 180. With the icon at 700 they go left of the main
    // one: 500 - 360 = 140, then 320.
    for (const PlaceCase& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        UIObjectBase::SetScreenSize(kCase.sScreenW, kCase.sScreenH);
        m_pkManager->SetLayoutType(kCase.iLayout);
        m_pkManager->PlaceWindows(kCase.kIcon);
        EXPECT_EQ(m_pkManager->GetPosX(0), kCase.x0);
        EXPECT_EQ(m_pkManager->GetPosY(0), kCase.y0);
        if (kCase.iLayout != 0)
        {
            EXPECT_EQ(m_pkManager->GetPosX(1), kCase.x1);
            EXPECT_EQ(m_pkManager->GetPosY(1), kCase.y0);
        }
        if (kCase.iLayout == 2)
        {
            EXPECT_EQ(m_pkManager->GetPosX(2), kCase.x2);
            EXPECT_EQ(m_pkManager->GetPosY(2), kCase.y0);
        }
    }
    // The mouse layout keeps the positions it had.
    m_pkManager->SetLayoutType(4);
    m_pkManager->PlaceWindows(UIRect(0, 0, 10, 10));
    // With layout 4 the main window still moves, to the right edge of the new rectangle at 10; the
    // first comparison window keeps the 500 of the last case.
    EXPECT_EQ(m_pkManager->GetPosX(0), 10);
    EXPECT_EQ(m_pkManager->GetPosX(1), 500);
}

TEST_F(UIIconExplainManagerTest, TheHandlerOfTheIconsKindWritesTheMainWindow)
{
    NiRefPtr<UIIcon> spIcon = Icon(UIRect(1000, 100, 1024, 132), 0);
    // The rectangle passed here does not decide the place for this source kind: the window goes by
    // the icon's own rectangle, 1000 - 200 = 800, and not beside (1, 1).
    ASSERT_TRUE(m_pkManager->ShowInfo(spIcon, 2, UIRect(0, 0, 1, 1), 7));
    EXPECT_EQ(m_kLog, std::vector<std::string>{"mode 0 extra 7"});
    EXPECT_EQ(Shown(), "M");
    UIExplainWindow* pkMain = m_pkManager->GetWindow(UIIconExplainManager::WND_MAIN);
    // Three lines after the 32-pixel gap; placed left of the icon at the right edge.
    EXPECT_EQ(pkMain->GetHeight(), 40 + 32 + 48);
    EXPECT_EQ(pkMain->GetPos(), UIPoint(800, 132));
    EXPECT_EQ(m_pkManager->GetTarget(), spIcon);
    EXPECT_EQ(m_pkManager->GetSourceKind(), 2);

    // A second call starts from an empty window.
    ASSERT_TRUE(m_pkManager->ShowInfo(spIcon, 2, UIRect(), 7));
    EXPECT_EQ(pkMain->GetHeight(), 40 + 32 + 48);

    // No handler for the kind (an empty record is kind 9): nothing shown. A null entry: true, nothing done.
    m_pkManager->HideAll();
    NiRefPtr<UIIcon> spEmpty = Icon(UIRect(100, 100, 132, 132), 9);
    EXPECT_FALSE(m_pkManager->ShowInfo(spEmpty, 2, UIRect(), 0));
    m_pkManager->SetHandler(5, nullptr);
    NiRefPtr<UIIcon> spNull = Icon(UIRect(100, 100, 132, 132), 5);
    EXPECT_TRUE(m_pkManager->ShowInfo(spNull, 2, UIRect(), 0));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(m_pkManager->GetTarget(), nullptr);
    EXPECT_FALSE(m_pkManager->ShowInfo(nullptr, 2, UIRect(), 0));
}

TEST_F(UIIconExplainManagerTest, ComparisonGatingBySecondFieldAndSourceKind)
{
    // Among these cases a comparison is refused for the second field 39 and for the source kinds
    // 1, 9, 10 and 32; 38 and 31 lie just beside two of these and pass.
    struct
    {
        std::int32_t iID, iSourceKind;
        bool bCompare;
    } akCases[] = {{0, 2, true},   {39, 2, false}, {0, 1, false}, {0, 9, false},
                   {0, 10, false}, {0, 32, false}, {38, 31, true}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.iID) + " from " + std::to_string(kCase.iSourceKind));
        // Layout 3 serves as a marker: an allowed comparison sets it back to 0 and a refused one
        // leaves it, so the value afterwards tells the two apart.
        m_pkManager->SetLayoutType(3);
        NiRefPtr<UIIcon> spIcon = Icon(UIRect(100, 100, 132, 132), 0, kCase.iID);
        ASSERT_TRUE(m_pkManager->ShowInfo(spIcon, kCase.iSourceKind, UIRect(), 0));
        EXPECT_EQ(m_pkManager->IsCompareShown(), kCase.bCompare);
        // Left alone, the layout of the previous call stays (3 shows the main and the third window).
        EXPECT_EQ(m_pkManager->GetLayoutType(), kCase.bCompare ? 0 : 3);
        EXPECT_EQ(Shown(), kCase.bCompare ? "M" : "MC");
        m_pkManager->HideAll();
        EXPECT_EQ(Shown(), kCase.bCompare ? "" : "C");
        // After a refused comparison HideAll takes down the main window and leaves the third one
        // up, so it is hidden by hand to let the next case begin with no window showing.
        m_pkManager->GetWindow(UIIconExplainManager::WND_COMPARE3)->Hide();
    }
}

TEST_F(UIIconExplainManagerTest, TheEquipmentHandlerFillsComparisonWindows)
{
    // m_iCompare tells the test handler which comparison to ask for: 2 fills two windows, 3 the
    // third one. The extra value 4 goes to the main window, while the comparison windows get -1.
    m_pkHandler->m_iCompare = 2;
    NiRefPtr<UIIcon> spIcon = Icon(UIRect(100, 100, 132, 132), 0);
    ASSERT_TRUE(m_pkManager->ShowInfo(spIcon, 2, UIRect(), 4));
    EXPECT_EQ(m_kLog, (std::vector<std::string>{"mode 0 extra 4", "mode 1 extra -1", "mode 2 extra -1"}));
    EXPECT_EQ(Shown(), "MAB");
    EXPECT_EQ(m_pkManager->GetWindow(UIIconExplainManager::WND_COMPARE1)->GetPos(), UIPoint(312, 132));
    EXPECT_EQ(m_pkManager->GetWindow(UIIconExplainManager::WND_COMPARE2)->GetPos(), UIPoint(492, 132));
    m_pkManager->HideAll();
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(m_pkManager->GetTarget(), nullptr);

    m_pkHandler->m_iCompare = 3;
    ASSERT_TRUE(m_pkManager->ShowInfo(spIcon, 2, UIRect(), 4));
    EXPECT_EQ(Shown(), "MC");
    EXPECT_EQ(m_pkManager->GetWindow(UIIconExplainManager::WND_COMPARE3)->GetPos(), UIPoint(332, 132));

    m_pkManager->ResetCompareValues();
    m_pkManager->SetCompareValue(0, 3);
    EXPECT_EQ(m_pkManager->GetCompareValue(0), 3);
    // Resetting puts 18 back into the compare values but leaves the countdown index alone.
    m_pkManager->SetCountdownIndex(4);
    m_pkManager->ResetCompareValues();
    EXPECT_EQ(m_pkManager->GetCompareValue(0), 18);
    EXPECT_EQ(m_pkManager->GetCompareValue(1), 18);
    EXPECT_EQ(m_pkManager->GetCountdownIndex(), 4);
}

TEST_F(UIIconExplainManagerTest, MovesAndClicksHideAndShowTheMainWindowAgain)
{
    m_pkHandler->m_iCompare = 1;
    NiRefPtr<UIIcon> spIcon = Icon(UIRect(100, 100, 132, 132), 0);
    ASSERT_TRUE(m_pkManager->ShowInfo(spIcon, 2, UIRect(), 0));
    EXPECT_EQ(Shown(), "MA");

    // Leaving the icon hides the windows but keeps the target, and that is what lets a later move
    // over the icon show the main window again.
    EXPECT_TRUE(m_pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ExplainAt(300, 300)));
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(m_pkManager->GetTarget(), spIcon);
    // Back on the icon: only the main window.
    m_pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ExplainAt(110, 110));
    EXPECT_EQ(Shown(), "M");
    EXPECT_EQ(m_pkManager->GetWindow(0)->GetPos(), UIPoint(132, 132));

    // A click outside changes nothing, inside hides; a right click as well.
    EXPECT_TRUE(m_pkManager->OnButton(nullptr, WM_LBUTTONDOWN, 0, ExplainAt(300, 300)));
    EXPECT_EQ(Shown(), "M");
    m_pkManager->OnButton(nullptr, WM_LBUTTONDOWN, 0, ExplainAt(110, 110));
    EXPECT_EQ(Shown(), "");
    m_pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ExplainAt(111, 111));
    EXPECT_EQ(Shown(), "M");
    EXPECT_TRUE(m_pkManager->OnRButton(nullptr, WM_RBUTTONDOWN, 0, ExplainAt(111, 111)));
    EXPECT_EQ(Shown(), "");

    // The target does not keep the icon alive, and a gone icon is never reached.
    spIcon = nullptr;
    EXPECT_EQ(m_pkManager->GetTarget(), nullptr);
    EXPECT_TRUE(m_pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ExplainAt(110, 110)));
    EXPECT_EQ(Shown(), "");
}

TEST_F(UIIconExplainManagerTest, TheMouseWindowStaysInsideTheScreen)
{
    // The window stands 4 pixels from the mouse and flips to the other side where it would not
    // fit: 900 + 4 + 200 is too far right, so x is 900 - 4 - 200 = 696; 700 + 4 + 120 is too low,
    // so y is 700 - 4 - 120 = 576.
    struct
    {
        std::int16_t sX, sY;
        UIPoint kAt;
    } akCases[] = {{100, 100, UIPoint(104, 104)}, {900, 100, UIPoint(696, 104)}, {100, 700, UIPoint(104, 576)}};
    for (const auto& kCase : akCases)
    {
        CAppMouseState::GetInstance()->SetPosition(kCase.sX, kCase.sY);
        int iSource = 0;
        m_pkManager->ShowAtMouse(&iSource);
        // The mouse window, written in mode 4 with 3 lines: 120 high.
        EXPECT_EQ(m_kLog.back(), "mode 4 extra -1");
        UIExplainWindow* pkMouse = m_pkManager->GetWindow(UIIconExplainManager::WND_MOUSE);
        EXPECT_EQ(pkMouse->GetHeight(), 120);
        EXPECT_EQ(pkMouse->GetPos(), kCase.kAt);
        EXPECT_EQ(Shown(), "W");
    }
    m_pkManager->HideAll();
    EXPECT_EQ(Shown(), "");
}

TEST_F(UIIconExplainManagerTest, SourceKindsReadTheirExtraFromNamedControls)
{
    TestFolder kCurrent(true); // misses go to the UI error log
    NiRefPtr<UIIcon> spIcon = Icon(UIRect(100, 100, 132, 132), 0);
    // For these source kinds the extra value comes from a named control instead of the argument.
    // None exists yet, so ShowInfo fails before the handler runs, as the empty log shows.
    for (std::int32_t iKind : {18, 19, 24, 25})
    {
        EXPECT_FALSE(m_pkManager->ShowInfo(spIcon, iKind, UIRect(), 0));
        EXPECT_EQ(Shown(), "");
        // Nor does a later move over the icon bring up an empty window.
        m_pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ExplainAt(110, 110));
        EXPECT_EQ(Shown(), "");
    }
    EXPECT_TRUE(m_kLog.empty());

    // Controls of those names: a list that is not hovered answers -1; a control of another class is refused.
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    NiRefPtr<UIForm> spForm = Form(0, 0, 600, 300);
    NiRefPtr<UIListControl> spList = new UIListControl;
    spList->SetID(ID("UID_CASHITEM_BUYLIST_LISTCONTROL"));
    spForm->AddChildNode(spList);
    // Plain controls under the names that kinds 25 and 18 look for: the name is there but the
    // class does not fit, so those calls fail.
    Control(spForm, 0, 0, 10, 10, "UID_CASHITEM_PRESENTLIST_LISTCONTROL");
    Control(spForm, 0, 0, 10, 10, "UID_SELLLIST_ICONARRAY");
    ASSERT_TRUE(pkUI->AddForm(3, spForm));
    EXPECT_TRUE(m_pkManager->ShowInfo(spIcon, 24, UIRect(), 0));
    EXPECT_EQ(m_kLog.back(), "mode 0 extra -1");
    EXPECT_FALSE(m_pkManager->ShowInfo(spIcon, 25, UIRect(), 0));
    EXPECT_FALSE(m_pkManager->ShowInfo(spIcon, 18, UIRect(), 0));
    m_pkManager->HideAll();
    // This form goes away before the sell list is added, because both hold a control named
    // UID_SELLLIST_ICONARRAY and a search by name could meet the plain one.
    pkUI->RemoveForm(3, spForm);

    // The sell list: hovering slot 2 of its icon array shows that slot's information with the slot as extra.
    NiRefPtr<UIForm> spSell = Form(300, 300, 300, 100);
    NiRefPtr<UIIconArray> spArray = new UIIconArray;
    spArray->SetID(ID("UID_SELLLIST_ICONARRAY"));
    spArray->SetRect(UIRect(0, 0, 200, 40));
    ASSERT_TRUE(spArray->SetLayout(3, 1, 0, 4, 0));
    // The set type is what the manager receives as the source kind, checked below as 18.
    spArray->SetIconSetType(18);
    NiRefPtr<UIIcon> spSold = Icon(UIRect(0, 0, 32, 32), 0);
    spArray->SetIconAt(2, spSold);
    spSell->AddChildNode(spArray);
    ASSERT_TRUE(pkUI->AddForm(3, spSell));
    spSell->UpdateRect();
    const UIRect* pkSlot = spArray->GetSlotRect(2);
    ASSERT_NE(pkSlot, nullptr);
    m_kLog.clear();
    // The move goes in through the UI manager, so hovering itself must lead to ShowInfo. The slot
    // rectangle does not include the form's position, hence the added 300, and 5 pixels more put
    // the point inside the slot.
    pkUI->WndProc(nullptr, WM_MOUSEMOVE, 0, ExplainAt(300 + pkSlot->m_sLeft + 5, 300 + pkSlot->m_sTop + 5));
    EXPECT_EQ(m_kLog, std::vector<std::string>{"mode 0 extra 2"});
    EXPECT_EQ(m_pkManager->GetSourceKind(), 18);
    EXPECT_EQ(Shown(), "M");
    m_pkManager->HideAll();
    pkUI->RemoveForm(3, spSell);
}

TEST_F(UIIconExplainManagerTest, WithoutLayoutsOrWindowsNothingShows)
{
    // The changed layout file must be in place before a new manager loads it, so the old one goes
    // first. m_pkManager still points to the destroyed instance, which is why the test uses its
    // own pointer from here on.
    UIIconExplainManager::DestroyInstance();
    m_kFolder.WriteXml("GameObjectInfoWnd.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n");
    UIIconExplainManager* pkManager = UIIconExplainManager::GetInstance();
    pkManager->SetHandler(0, new UITestIconHandler(nullptr));
    NiRefPtr<UIIcon> spIcon = Icon(UIRect(100, 100, 132, 132), 0);
    EXPECT_FALSE(pkManager->ShowInfo(spIcon, 2, UIRect(), 0));
    EXPECT_EQ(pkManager->GetWindow(0)->GetForm(), nullptr);
    // The comparison layout still loads.
    EXPECT_NE(pkManager->GetWindow(UIIconExplainManager::WND_COMPARE2)->GetForm(), nullptr);

    // With the windows gone, these calls must return without reaching for them. Those after
    // ShowInfo have no expectation; getting to the end of the test is the check.
    pkManager->DestroyWindows();
    EXPECT_FALSE(pkManager->ShowInfo(spIcon, 2, UIRect(), 0));
    pkManager->ShowAtMouse(nullptr);
    pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ExplainAt(110, 110));
    pkManager->HideAll();
    pkManager->PlaceWindows(UIRect(0, 0, 10, 10));
}
