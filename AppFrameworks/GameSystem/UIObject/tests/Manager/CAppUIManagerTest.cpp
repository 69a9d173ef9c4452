/*
 * Passes Win32 messages to the UI manager's WndProc with a real window and checks which form or
 * control receives them and what is answered. True means the UI handled the message; false leaves
 * it to the game. Send and Key make the messages, and test controls record the calls they get,
 * which Count then looks up by text. The manager, the focus manager and the mouse state are shared
 * instances, so a test has to allow for popups, focus and capture that its own earlier steps left
 * behind. The later tests cover layout loading, resizing, lookup by name and id, and the log
 * files.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "CAppMouseState.h"
#include "UIEditBox.h"
#include "UILayer.h"
#include "UIMenuBar.h"
#include "UIStateImage.h"
#include "UIStaticText.h"
#include "UITabControl.h"
#include "UITabPane.h"
#include "UITestSupport.h"

class CAppUIManagerTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_pkUI = CAppUIManager::GetInstance();
        // The window stands at 100, 50 on the screen and not at the origin, so that screen and
        // client coordinates differ. The wheel test depends on these two numbers.
        m_hWnd = MakeTestWindow(100, 50, 1024, 768);
    }
    void TearDown() override
    {
        // The reader is set on the class and not on one object, so it would outlive the test that
        // installed it. The mouse capture is let go while the window still exists.
        CAppUIManager::SetLayoutReader(nullptr);
        ReleaseCapture();
        DestroyWindow(m_hWnd);
        UITest::TearDown();
    }
    bool Send(UINT uiMsg, int iX, int iY, WPARAM wParam = 0)
    {
        // A move is stored in the mouse state before it is routed, so the stored position is
        // already the new one when WndProc runs.
        if (uiMsg == WM_MOUSEMOVE)
            CAppMouseState::GetInstance()->OnMouseMove(At(iX, iY));
        return m_pkUI->WndProc(m_hWnd, uiMsg, wParam, At(iX, iY));
    }
    bool Key(int iKey) { return m_pkUI->WndProc(m_hWnd, WM_KEYDOWN, static_cast<WPARAM>(iKey), 0); }
    // A form added to a layer, with one control at its top-left corner.
    UIForm* AddForm(std::int32_t iLayer, std::int16_t sX, std::int16_t sY, const char* pcUID = nullptr)
    {
        // The local reference ends with this method, and the layer's reference then keeps the form
        // alive. The returned plain pointer is good only as long as the form stays in its layer or
        // is held elsewhere.
        NiRefPtr<UIForm> spForm = Form(sX, sY, 200, 100, pcUID);
        m_pkUI->AddForm(iLayer, spForm);
        return spForm;
    }

    CAppUIManager* m_pkUI = nullptr;
    HWND m_hWnd = nullptr;
};

TEST_F(CAppUIManagerTest, LayersAreMadeAndDrawnInTheirOrder)
{
    for (std::int32_t i = 0; i < CAppUIManager::LAYER_COUNT; i++)
    {
        ASSERT_NE(m_pkUI->GetLayer(i), nullptr);
        EXPECT_EQ(m_pkUI->GetLayer(i)->GetIndex(), i);
    }
    // An index just outside the range, at either end, gives null.
    EXPECT_EQ(m_pkUI->GetLayer(5), nullptr);
    EXPECT_EQ(m_pkUI->GetLayer(-1), nullptr);
    // Input goes to the top-most layer first.
    UIForm* pkLow = AddForm(4, 0, 0);
    UIForm* pkHigh = AddForm(0, 0, 0);
    std::int32_t iLayer = -1;
    EXPECT_EQ(m_pkUI->FindFormAt(5, 5, iLayer), pkHigh);
    EXPECT_EQ(iLayer, 0);
    pkHigh->SetShow(false);
    EXPECT_EQ(m_pkUI->FindFormAt(5, 5, iLayer), pkLow);
    EXPECT_EQ(iLayer, 4);
    EXPECT_EQ(m_pkUI->FindFormAt(900, 700, iLayer), nullptr);
    // When no form is hit, the layer is set to 2 and does not keep the 4 from the call before.
    EXPECT_EQ(iLayer, 2);
}

TEST_F(CAppUIManagerTest, PressOnAnEmptyPartRaisesTheForm)
{
    // The first form covers x 0 to 200 and y 0 to 100, the second x 50 to 250 and y 50 to 150.
    // They overlap at 60, 60, where the raised first form takes the press. The point 240, 140 lies
    // in the second form alone and away from its control, which sits at 200, 100.
    UIForm* pkUnder = AddForm(3, 0, 0);
    UIForm* pkForm = AddForm(3, 50, 50);
    Control(pkForm, 150, 50, 10, 10);
    m_pkUI->GetLayer(3)->BringToTop(pkUnder);
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, 60, 60));
    EXPECT_EQ(m_pkUI->GetLayer(3)->GetTop(), pkUnder);
    EXPECT_EQ(m_pkUI->GetLastClicked(), pkUnder);
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, 240, 140));
    EXPECT_EQ(m_pkUI->GetLayer(3)->GetTop(), pkForm);
    EXPECT_EQ(m_pkUI->GetLastClicked(), pkForm);
}

TEST_F(CAppUIManagerTest, PopupStaysOnAPressOverNothingAndCloses)
{
    NiRefPtr<UITestControl> spPopup = Control(nullptr, 0, 0, 10, 10);
    NiRefPtr<UITestControl> spSaved = Control(nullptr, 0, 0, 10, 10);
    // The focus saved here is the one expected back once the popup has closed.
    UIFocusManager::GetInstance()->SaveFocus(spSaved);
    m_pkUI->SetPopup(spPopup);
    EXPECT_EQ(spPopup->Count("popupopen"), 1);
    UIFocusManager::GetInstance()->SetCapture(m_hWnd, spSaved);

    EXPECT_FALSE(Send(WM_LBUTTONDOWN, 900, 700));
    EXPECT_EQ(m_pkUI->GetPopup(), spPopup.Get());
    // An object with the capture receives button releases itself, so the capture is given up first
    // to let the release reach the popup handling.
    UIFocusManager::GetInstance()->ReleaseCapture();
    EXPECT_FALSE(Send(WM_LBUTTONUP, 900, 700));
    EXPECT_EQ(m_pkUI->GetPopup(), nullptr);
    EXPECT_EQ(spPopup->Count("closepopup"), 1);
    EXPECT_EQ(UIFocusManager::GetInstance()->GetFocus(), spSaved.Get());
    // This is the Win32 call, so the window's own mouse capture is checked here and not the object
    // kept by the focus manager.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CAppUIManagerTest, PopupKeptOrClosedByWhereTheClickLands)
{
    NiRefPtr<UIMenuBar> spMenu = new UIMenuBar;
    // The bar covers x 500 to 600 and y 0 to 30 on layer 2, so 510, 10 is a point on it.
    UIRect kRect;
    kRect.Set(500, 0, 100, 30);
    spMenu->SetRect(kRect);
    m_pkUI->AddForm(2, spMenu);
    NiRefPtr<UITestControl> spPopup = Control(nullptr, 0, 0, 10, 10);

    // ESC closes an open popup that neither the message boxes nor the focus take.
    m_pkUI->SetPopup(spPopup);
    EXPECT_TRUE(Key(VK_ESCAPE));
    EXPECT_EQ(m_pkUI->GetPopup(), nullptr);
    // With no popup left to close, the same key is reported as not handled.
    EXPECT_FALSE(Key(VK_ESCAPE));

    // A left release on the menu bar keeps it; a right press on the menu bar closes it.
    m_pkUI->SetPopup(spPopup);
    // The mouse messages in this part return false whether the popup stays or closes. Unlike ESC,
    // closing it with a click does not count as handling the message.
    EXPECT_FALSE(Send(WM_LBUTTONUP, 510, 10));
    EXPECT_EQ(m_pkUI->GetPopup(), spPopup.Get());
    EXPECT_FALSE(Send(WM_RBUTTONDOWN, 510, 10));
    EXPECT_EQ(m_pkUI->GetPopup(), nullptr);

    // A left release on another form closes it.
    UIForm* pkOther = AddForm(2, 0, 200);
    m_pkUI->SetPopup(spPopup);
    EXPECT_FALSE(Send(WM_LBUTTONUP, 10, 210));
    EXPECT_EQ(m_pkUI->GetPopup(), nullptr);
    // A click on the popup form itself keeps it.
    m_pkUI->SetPopup(pkOther);
    Send(WM_LBUTTONDBLCLK, 10, 210);
    EXPECT_EQ(m_pkUI->GetPopup(), pkOther);
}

TEST_F(CAppUIManagerTest, ModalFormTakesTheButtonsOnly)
{
    UIForm* pkOther = AddForm(3, 0, 0);
    UITestControl* pkOtherChild = Control(pkOther, 0, 0, 100, 100);
    UIForm* pkBox = AddForm(0, 400, 400);
    UITestControl* pkBoxChild = Control(pkBox, 0, 0, 100, 50);
    pkBox->DoModal();
    EXPECT_EQ(m_pkUI->GetModalForm(), pkBox);

    // The point lies on the other form, outside the modal one. The press is neither passed to that
    // form nor redirected to the modal form, so both counts stay at 0.
    EXPECT_FALSE(Send(WM_LBUTTONDOWN, 10, 10));
    EXPECT_EQ(pkOtherChild->Count("ldown"), 0);
    EXPECT_EQ(pkBoxChild->Count("ldown"), 0);
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, 410, 410));
    EXPECT_EQ(pkBoxChild->Count("ldown"), 1);
    // A move over the other form still gets through while the modal form is up.
    EXPECT_TRUE(Send(WM_MOUSEMOVE, 10, 10));
    EXPECT_EQ(pkOtherChild->Count("move 10,10"), 1);

    pkBox->EndModal();
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, 10, 10));
    EXPECT_EQ(pkOtherChild->Count("ldown"), 1);
    // Removing the modal form from its layer ends the modal state.
    pkBox->DoModal();
    EXPECT_TRUE(m_pkUI->RemoveForm(0, pkBox));
    EXPECT_EQ(m_pkUI->GetModalForm(), nullptr);
}

TEST_F(CAppUIManagerTest, BuffViewAndPassThroughLetMessagesReachTheGame)
{
    // A press on an empty part of an ordinary form returns true, as the raise test above shows.
    // The form with this id lets the press through instead.
    AddForm(2, 0, 0, "UID_PCBUFFINFO_VIEW");
    EXPECT_FALSE(Send(WM_LBUTTONDOWN, 10, 10));

    UIForm* pkPass = AddForm(1, 300, 300);
    NiRefPtr<UITestControl> spFocus = Control(nullptr, 0, 0, 1, 1);
    spFocus->SetFocusEnable(true);
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, 310, 310));
    // The focused control gets the key both times, 65 being the code of 'A', hence the count of 2.
    // Pass-through on the form changes only the answer, from true to false.
    UIFocusManager::GetInstance()->SetFocus(spFocus);
    EXPECT_TRUE(Key('A'));
    pkPass->SetPassThrough(true);
    EXPECT_FALSE(Key('A'));
    EXPECT_EQ(spFocus->Count("key 65"), 2);
}

TEST_F(CAppUIManagerTest, WheelArrivesInScreenCoordinates)
{
    UIForm* pkForm = AddForm(2, 0, 0);
    UITestControl* pkChild = Control(pkForm, 0, 0, 50, 50);
    // The wheel distance travels in the high word as a signed value; the cast to WORD keeps the
    // bits of -120. The window's corner at 100, 50 is taken off the point, so 110, 70 reaches the
    // control as 10, 20.
    const WPARAM wParam = MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA));
    EXPECT_TRUE(m_pkUI->WndProc(m_hWnd, WM_MOUSEWHEEL, wParam, At(110, 70)));
    EXPECT_EQ(pkChild->Count("wheel -120 at 10,20"), 1);
    EXPECT_FALSE(m_pkUI->WndProc(m_hWnd, WM_MOUSEWHEEL, wParam, At(1000, 700)));
    // While an object holds the capture the wheel goes nowhere.
    UIFocusManager::GetInstance()->SetCapture(m_hWnd, pkChild);
    EXPECT_FALSE(m_pkUI->WndProc(m_hWnd, WM_MOUSEWHEEL, wParam, At(110, 70)));
    EXPECT_EQ(pkChild->Count("wheel -120 at 10,20"), 1);
    // The middle button releases it.
    EXPECT_FALSE(Send(WM_MBUTTONDOWN, 0, 0));
    EXPECT_EQ(UIFocusManager::GetInstance()->GetCapture(), nullptr);
}

TEST_F(CAppUIManagerTest, CaptureGetsMovesAndReleases)
{
    UIForm* pkForm = AddForm(2, 0, 0);
    UITestControl* pkButton = Control(pkForm, 0, 0, 50, 50);
    // With the capture set, the button receives messages from outside its 50 by 50 area too. At
    // 150, 10 each of the three moves gives it a "focusout", not just the first, and inside the
    // area it gets the normal move.
    UIFocusManager::GetInstance()->SetCapture(m_hWnd, pkButton);
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(Send(WM_MOUSEMOVE, 150, 10));
    EXPECT_EQ(pkButton->Count("focusout"), 3);
    EXPECT_TRUE(Send(WM_MOUSEMOVE, 10, 10));
    EXPECT_EQ(pkButton->Count("move 10,10"), 1);
    EXPECT_TRUE(Send(WM_LBUTTONUP, 150, 10));
    EXPECT_EQ(pkButton->Count("lup"), 1);

    // An unhandled release ends the capture.
    pkButton->m_bAnswer = false;
    EXPECT_FALSE(Send(WM_RBUTTONUP, 10, 10));
    EXPECT_EQ(UIFocusManager::GetInstance()->GetCapture(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(CAppUIManagerTest, TabMovesTheFocusBetweenEditBoxes)
{
    UIForm* pkForm = AddForm(2, 0, 0);
    NiRefPtr<UIEditBox> aspBoxes[3];
    for (NiRefPtr<UIEditBox>& spBox : aspBoxes)
    {
        spBox = new UIEditBox;
        spBox->SetFocusEnable(true);
        pkForm->AddChildNode(spBox);
    }
    // The read-only box in the middle is skipped, so Tab goes from box 0 to box 2 and then wraps
    // around to box 0. The last edit box is the one the focus has just left.
    aspBoxes[1]->SetReadOnly(true);
    UIFocusManager* pkFocus = UIFocusManager::GetInstance();
    pkFocus->SetFocus(aspBoxes[0]);
    Key(VK_TAB);
    EXPECT_EQ(pkFocus->GetFocus(), aspBoxes[2].Get());
    Key(VK_TAB);
    EXPECT_EQ(pkFocus->GetFocus(), aspBoxes[0].Get());
    EXPECT_EQ(pkFocus->GetLastEditBox(), aspBoxes[2].Get());

    // A focus without a node parent ends the routing as handled.
    NiRefPtr<UITestControl> spLoose = Control(nullptr, 0, 0, 1, 1);
    spLoose->SetFocusEnable(true);
    pkFocus->SetFocus(spLoose);
    EXPECT_TRUE(Key(VK_TAB));
    // The key is reported as handled although the loose control never saw it; 9 is the code of the
    // Tab key.
    EXPECT_EQ(spLoose->Count("key 9"), 0);
}

TEST_F(CAppUIManagerTest, LayoutsLoadFormsUntilTheFirstOtherObject)
{
    // A static variable can be used in the lambda without a capture. It also outlives the test, so
    // it is cleared further down to let go of the objects it holds.
    static std::vector<NiRefPtr<UIObjectBase>> s_kFile;
    s_kFile = {Form(0, 0, 10, 10, "UID_FIRST"), Control(nullptr, 0, 0, 1, 1), Form(0, 0, 10, 10, "UID_THIRD")};
    CAppUIManager::SetLayoutReader(
        [](const char* pcFile, std::vector<NiRefPtr<UIObjectBase>>& kObjects)
        {
            // The reader answers false for a file it does not know; otherwise it fills the list
            // and answers true.
            if (std::strcmp(pcFile, "Layout.xml") != 0)
                return false;
            kObjects = s_kFile;
            return true;
        });
    EXPECT_FALSE(m_pkUI->LoadLayout("Missing.xml", 1));
    // Loading stops at the plain control in second place and returns false, but the form added
    // before it stays in the layer. The third object is not reached.
    EXPECT_FALSE(m_pkUI->LoadLayout("Layout.xml", 1));
    EXPECT_EQ(m_pkUI->GetLayer(1)->GetFormCount(), 1u);
    EXPECT_NE(m_pkUI->FindForm("UID_FIRST"), nullptr);
    EXPECT_EQ(m_pkUI->FindForm("UID_THIRD"), nullptr);

    s_kFile.resize(1);
    s_kFile[0] = Form(0, 0, 10, 10, "UID_PORT");
    // Forms loaded this way can be taken out again through UnloadStageForms with the same layer
    // number.
    EXPECT_TRUE(m_pkUI->LoadLayoutTracked("Layout.xml", 4));
    EXPECT_EQ(m_pkUI->GetLayer(4)->GetFormCount(), 1u);
    EXPECT_TRUE(m_pkUI->UnloadStageForms(4));
    EXPECT_EQ(m_pkUI->GetLayer(4)->GetFormCount(), 0u);
    s_kFile.clear();

    // Layer 1 still holds UID_FIRST from the load that stopped halfway, and the reset empties it.
    m_pkUI->ResetStage();
    EXPECT_EQ(m_pkUI->GetLayer(1)->GetFormCount(), 0u);
}

TEST_F(CAppUIManagerTest, ResizeKeepsTheGameLayersInside)
{
    // Both forms are 200 wide and reach from 900 to 1100. After the screen shrinks to 800, the one
    // on layer 2 is moved back until its right edge is at 800, while the one on layer 1 keeps its
    // left edge at 900, beyond the screen.
    UIForm* pkTop = AddForm(2, 900, 10);
    UIForm* pkStage = AddForm(1, 900, 10);
    m_pkUI->OnResize(800, 600);
    EXPECT_EQ(pkTop->GetScreenRect().m_sRight, 800);
    EXPECT_EQ(pkStage->GetScreenRect().m_sLeft, 900);
    EXPECT_EQ(UIObjectBase::GetScreenWidth(), 800);
}

TEST_F(CAppUIManagerTest, LookupsLogAMissingNameOnce)
{
    UIForm* pkForm = AddForm(3, 0, 0, "UID_WINDOW");
    UITestControl* pkInside = Control(pkForm, 0, 0, 5, 5, "UID_INSIDE");
    EXPECT_EQ(m_pkUI->FindObject("UID_INSIDE"), pkInside);
    EXPECT_EQ(m_pkUI->FindForm("UID_INSIDE"), nullptr);
    EXPECT_EQ(m_pkUI->FindForm("UID_WINDOW"), pkForm);
    // Three failed lookups of one name leave a single line in the log. The failed FindForm calls
    // leave none, as the comparison with the whole file below shows.
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(m_pkUI->FindObject("UID_NOWHERE"), nullptr);
    EXPECT_EQ(m_pkUI->FindForm("UID_ELSEWHERE"), nullptr);
    // The log lies in the "Logs" folder under the current folder.
    std::ifstream kLog("Logs/UIError.txt", std::ios::binary);
    std::stringstream kText;
    kText << kLog.rdbuf();
    EXPECT_EQ(kText.str(), "UID_NOWHERE Not Exist!!\r\n");

    // The id cache follows the tree: removed objects are not found, new ones are.
    NiRefPtr<UIObjectBase> spRemoved;
    // The removed control is handed over in spRemoved, and clearing that drops the reference. From
    // then on pkInside must not be used, so the next lookup goes by name.
    pkForm->RemoveChildNode(spRemoved, pkInside);
    spRemoved = nullptr;
    EXPECT_EQ(m_pkUI->FindObject("UID_INSIDE"), nullptr);
    UITestControl* pkLater = Control(pkForm, 0, 0, 5, 5, "UID_LATER");
    EXPECT_EQ(m_pkUI->FindObject("UID_LATER"), pkLater);
}

TEST_F(CAppUIManagerTest, AnExceptionWhileRoutingIsLoggedAndNotHandled)
{
    // This control stands in for a handler that fails while a message is being routed to it.
    class Throwing : public UITestControl
    {
    public:
        bool OnLButtonDown(HWND, UINT, WPARAM, LPARAM) override { throw std::runtime_error("fault in a handler"); }
    };
    // Exception logs from earlier runs are removed first, so that the text read afterwards comes
    // from this test.
    for (const auto& kEntry : std::filesystem::directory_iterator("."))
    {
        if (kEntry.path().filename().string().rfind("Except_", 0) == 0)
            std::filesystem::remove(kEntry.path());
    }
    UIForm* pkForm = AddForm(2, 0, 0);
    pkForm->AddChildNode(new Throwing);
    // The control covers the first 50 by 50 pixels. The press at 10, 10 hits it, while the final
    // move at 100, 10 meets only the form.
    pkForm->GetChildAt(0)->SetRect(UIRect(0, 0, 50, 50));
    EXPECT_FALSE(Send(WM_LBUTTONDOWN, 10, 10));
    std::string kLog;
    for (const auto& kEntry : std::filesystem::directory_iterator("."))
    {
        if (kEntry.path().filename().string().rfind("Except_", 0) == 0)
        {
            std::ifstream kFile(kEntry.path(), std::ios::binary);
            kLog.assign(std::istreambuf_iterator<char>(kFile), std::istreambuf_iterator<char>());
        }
    }
    // The log names the method by this exact text, parameter names included, so a change to that
    // text must be made here too.
    EXPECT_NE(kLog.find("CAppUIManager::WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)"),
              std::string::npos)
        << kLog;
    // The UI goes on.
    EXPECT_TRUE(Send(WM_MOUSEMOVE, 100, 10));
}

// A tab pane numbers its pages, and a tab control its tabs, by their place: those numbers are no UI ids, so a
// page or tab never stands in for the control whose id equals its number, and the controls inside the pages are
// found.
TEST_F(CAppUIManagerTest, TabPagesAndTabsNumberedByPlaceHideNoControlOfThatID)
{
    UIForm* pkForm = AddForm(3, 0, 0);
    NiRefPtr<UITabControl> spTabs = new UITabControl;
    NiRefPtr<UITabPane> spPane = new UITabPane;
    spTabs->SetTabImage(new UIStateImage);
    pkForm->AddChildNode(spTabs);
    pkForm->AddChildNode(spPane);
    std::vector<NiRefPtr<UITabPanePage>> kPages;
    // Each pass adds one page and one tab, so both containers number their items 0 to 2.
    for (int i = 0; i < 3; ++i)
    {
        kPages.push_back(new UITabPanePage);
        spPane->AddPage(kPages.back());
        spTabs->AddTab(new UIStaticText);
    }
    // The id 7 lies outside the numbers 0 to 2, so it can belong only to this control in the third
    // page.
    UITestControl* pkInPage = Control(kPages[2], 0, 0, 5, 5);
    pkInPage->SetID(7);
    // Controls after them whose ids equal the pages' and tabs' numbers 0-2.
    for (std::int32_t i = 0; i < 3; ++i)
        Control(pkForm, 0, 0, 5, 5)->SetID(i);
    for (std::int32_t i = 0; i < 3; ++i)
    {
        UIObjectBase* pkFound = m_pkUI->FindObjectByID(i);
        ASSERT_NE(pkFound, nullptr) << i;
        // A page has the pane as its parent and not the form, so the parent and the class together
        // show that the control itself was found.
        EXPECT_EQ(pkFound->GetParent(), pkForm) << i;
        EXPECT_TRUE(NiIsKindOf(UITestControl::ms_kTypeRecord, pkFound)) << i;
    }
    EXPECT_EQ(m_pkUI->FindObjectByID(7), pkInPage);
    // The form's own walk (no cache) finds the same controls.
    for (std::int32_t i = 0; i < 3; ++i)
    {
        UIObjectBase* pkWalked = pkForm->FindChildByID(i);
        EXPECT_EQ(pkWalked, m_pkUI->FindObjectByID(i)) << i;
    }
    // The search goes down through the pane into its pages, whether it starts at the form or at
    // the pane.
    EXPECT_EQ(pkForm->FindChildByID(7), pkInPage);
    EXPECT_EQ(spPane->FindChildByID(7), pkInPage);
    EXPECT_EQ(spPane->FindChildByID(1), nullptr) << "a page's place is no id";
}
