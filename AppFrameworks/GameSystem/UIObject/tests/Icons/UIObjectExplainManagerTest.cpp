#include "UIObjectExplainManager.h"

#include "UIExplainTestSupport.h"
#include "UILayer.h"
#include "winuser.h"

namespace
{
LPARAM ObjectAt(int iX, int iY)
{
    return MAKELPARAM(iX, iY);
}
} // namespace

class UIObjectExplainManagerTest : public UIExplainTest
{
protected:
    void SetUp() override
    {
        UIExplainTest::SetUp();
        m_pkManager = UIObjectExplainManager::GetInstance();
        m_pkHandler = new UITestObjectHandler(true);
        m_pkManager->SetHandler(4, m_pkHandler);
    }
    // A control of explain type 4 at the screen rectangle.
    static NiRefPtr<UITestControl> Target(const UIRect& kRect, std::int32_t iType = 4)
    {
        NiRefPtr<UITestControl> spControl =
            Control(nullptr, kRect.m_sLeft, kRect.m_sTop, kRect.GetWidth(), kRect.GetHeight());
        spControl->SetExplainType(iType);
        return spControl;
    }
    bool Shown() const
    {
        UIExplainWindow* pkWindow = m_pkManager->GetWindow();
        return CAppUIManager::GetInstance()->GetLayer(2)->Contains(pkWindow->GetForm());
    }

    UIObjectExplainManager* m_pkManager = nullptr;
    UITestObjectHandler* m_pkHandler = nullptr;
};

TEST_F(UIObjectExplainManagerTest, TheWindowHangsBelowTheControlInsideTheScreen)
{
    // The window: 200 wide, 40 + 32 + 2 x 16 = 104 high.
    struct
    {
        const char* pcName;
        UIRect kControl;
        UIPoint kAt;
    } akCases[] = {
        {"middle of the lower edge, 4 up", UIRect(200, 300, 300, 320), UIPoint(250, 316)},
        {"right edge: moved left by its width", UIRect(900, 300, 1000, 320), UIPoint(750, 316)},
        {"bottom: above, over the top edge by 4", UIRect(200, 700, 300, 720), UIPoint(250, 600)},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        NiRefPtr<UITestControl> spControl = Target(kCase.kControl);
        m_pkManager->Show(spControl, 0);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(m_pkManager->GetWindow()->GetPos(), kCase.kAt);
        EXPECT_EQ(m_pkManager->GetTarget(), spControl);
        EXPECT_EQ(m_pkHandler->GetTarget(), spControl);
        EXPECT_EQ(m_pkHandler->GetWindowWidth(), 200);
        m_pkManager->Hide();
    }
}

TEST_F(UIObjectExplainManagerTest, HandlersDecideWhetherAnythingShows)
{
    NiRefPtr<UITestControl> spFirst = Target(UIRect(200, 300, 300, 320));
    m_pkManager->Show(spFirst, 0);
    ASSERT_TRUE(Shown());

    // A handler with nothing to say hides the window shown for the other control and forgets its target.
    auto* pkSilent = new UITestObjectHandler(false);
    m_pkManager->SetHandler(5, pkSilent);
    NiRefPtr<UITestControl> spSilent = Target(UIRect(400, 300, 500, 320), 5);
    m_pkManager->Show(spSilent, 0);
    EXPECT_EQ(pkSilent->m_iCalls, 1);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(m_pkManager->IsShown());
    EXPECT_EQ(m_pkManager->GetTarget(), nullptr);

    // No handler: nothing shows, not even the window of the control before; the target stays so the form does not
    // ask again on every move, and a move over it does not bring up the emptied window.
    m_pkManager->Show(spFirst, 0);
    ASSERT_TRUE(Shown());
    NiRefPtr<UITestControl> spUnhandled = Target(UIRect(600, 300, 700, 320), 9);
    m_pkManager->Show(spUnhandled, 0);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pkManager->GetTarget(), spUnhandled);
    m_pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ObjectAt(650, 310));
    EXPECT_FALSE(Shown());

    // Explain type 23: only the target is cleared.
    NiRefPtr<UITestControl> spNone = Target(UIRect(0, 0, 10, 10), 23);
    m_pkManager->Show(spNone, 0);
    EXPECT_EQ(m_pkManager->GetTarget(), nullptr);
    // Shown twice for the first control, never for the others.
    EXPECT_EQ(m_pkHandler->m_iCalls, 2);
}

TEST_F(UIObjectExplainManagerTest, MovesHideAndShowAndPressesAndReleasesHide)
{
    NiRefPtr<UITestControl> spControl = Target(UIRect(200, 300, 300, 320));
    m_pkManager->Show(spControl, 0);
    EXPECT_TRUE(m_pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ObjectAt(10, 10)));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pkManager->GetTarget(), spControl);
    m_pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ObjectAt(210, 310));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(m_pkManager->GetWindow()->GetPos(), UIPoint(250, 316));

    // A press outside keeps it, inside hides it and forgets the target.
    EXPECT_TRUE(m_pkManager->OnButton(nullptr, WM_LBUTTONDOWN, 0, ObjectAt(10, 10)));
    EXPECT_TRUE(Shown());
    m_pkManager->OnButton(nullptr, WM_LBUTTONDOWN, 0, ObjectAt(210, 310));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pkManager->GetTarget(), nullptr);

    // Close after the content changed: hidden, target forgotten.
    m_pkManager->Show(spControl, 0);
    m_pkManager->Close();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pkManager->GetTarget(), nullptr);

    // The target is not kept alive.
    m_pkManager->Show(spControl, 0);
    spControl = nullptr;
    EXPECT_EQ(m_pkManager->GetTarget(), nullptr);
    m_pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ObjectAt(210, 310));
}

TEST_F(UIObjectExplainManagerTest, TheUIManagerHidesOnEveryLeftReleaseAndFormsShowOnHover)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    NiRefPtr<UIForm> spForm = new UIForm;
    spForm->SetRect(UIRect(100, 100, 500, 400));
    NiRefPtr<UITestControl> spChild = Control(spForm, 100, 200, 100, 20);
    spChild->SetExplainType(4);
    ASSERT_TRUE(pkUI->AddForm(3, spForm));
    spForm->UpdateRect();

    // Moving onto the child shows its information below it (screen (200, 300)-(300, 320)).
    pkUI->WndProc(nullptr, WM_MOUSEMOVE, 0, ObjectAt(250, 310));
    EXPECT_EQ(m_pkManager->GetTarget(), spChild);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(m_pkManager->GetWindow()->GetPos(), UIPoint(250, 316));
    // A release anywhere hides it.
    pkUI->WndProc(nullptr, WM_LBUTTONUP, 0, ObjectAt(20, 20));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(m_pkManager->GetTarget(), nullptr);

    // Moving off the child onto the bare form hides it as well.
    pkUI->WndProc(nullptr, WM_MOUSEMOVE, 0, ObjectAt(250, 310));
    EXPECT_TRUE(Shown());
    pkUI->WndProc(nullptr, WM_MOUSEMOVE, 0, ObjectAt(120, 120));
    EXPECT_FALSE(Shown());
    pkUI->RemoveForm(3, spForm);
}

TEST_F(UIObjectExplainManagerTest, WithoutItsLayoutOrWindowNothingShows)
{
    UIObjectExplainManager::DestroyInstance();
    m_kFolder.WriteXml("GameObjectInfoWnd.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n");
    UIObjectExplainManager* pkManager = UIObjectExplainManager::GetInstance();
    auto* pkHandler = new UITestObjectHandler(true);
    pkManager->SetHandler(4, pkHandler);
    NiRefPtr<UITestControl> spControl = Target(UIRect(200, 300, 300, 320));
    pkManager->Show(spControl, 0);
    EXPECT_EQ(pkManager->GetWindow()->GetForm(), nullptr);
    EXPECT_FALSE(pkManager->GetWindow()->IsShown());
    // A replaced handler is deleted (the sanitizer would report it lost).
    pkManager->SetHandler(4, new UITestObjectHandler(true));
    pkManager->DestroyWindow();
    pkManager->Show(spControl, 0);
    pkManager->OnMouseMove(nullptr, WM_MOUSEMOVE, 0, ObjectAt(210, 310));
    pkManager->Close();
    pkManager->Hide();
}
