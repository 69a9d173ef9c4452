// Injected mouse input of the headless windows: the three buttons, double clicks by class style, the key flags
// of mouse messages and the wheel.
#include <gtest/gtest.h>

#include <Win32WindowDetail.h>
#include <windows.h>

#include <string>
#include <vector>

namespace
{
// One recorded mouse message with its raw parameters, which the tests unpack themselves.
struct Seen
{
    UINT uiMsg;
    WPARAM wParam;
    LPARAM lParam;
};
// Filled by MouseProc while Pump dispatches. It keeps growing until a test clears it, so indexes
// count from the last clear.
std::vector<Seen> s_kMouse;

LRESULT CALLBACK MouseProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    // The range runs from 0x200 to 0x20A and so takes in moves, presses, releases and double
    // clicks of the three buttons as well as the wheel. Key messages lie outside it and are not
    // recorded.
    if ((uiMsg >= WM_MOUSEMOVE && uiMsg <= WM_MOUSEWHEEL))
        s_kMouse.push_back({uiMsg, wParam, lParam});
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}
} // namespace

class MouseInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_kMouse.clear();
        for (const char* pcClass : {"MouseDblClass", "MousePlainClass"})
        {
            WNDCLASSA kClass = {};
            // The class style is the one difference between the two windows' classes, so a
            // differing click sequence can be put down to CS_DBLCLKS.
            kClass.style = std::string(pcClass) == "MouseDblClass" ? CS_DBLCLKS : 0;
            kClass.lpfnWndProc = &MouseProc;
            kClass.lpszClassName = pcClass;
            RegisterClassA(&kClass);
        }
        // The corners (100, 50) and (400, 50) matter to the wheel test, which adds them to window
        // positions to get screen positions.
        m_hDbl = CreateWindowExA(0, "MouseDblClass", "", WS_POPUP | WS_VISIBLE, 100, 50, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
        m_hPlain = CreateWindowExA(0, "MousePlainClass", "", WS_POPUP | WS_VISIBLE, 400, 50, 200, 100, nullptr, nullptr,
                                   nullptr, nullptr);
        ASSERT_NE(m_hDbl, nullptr);
        ASSERT_NE(m_hPlain, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_hDbl);
        DestroyWindow(m_hPlain);
        UnregisterClassA("MouseDblClass", nullptr);
        UnregisterClassA("MousePlainClass", nullptr);
    }
    // Empties the queue for all windows of this thread, then lists the message numbers recorded
    // since the last clear, which may include some from an earlier call. Injected input shows up
    // in s_kMouse only after this has run.
    std::vector<UINT> Pump()
    {
        MSG kMsg;
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
        std::vector<UINT> kMessages;
        for (const Seen& kSeen : s_kMouse)
            kMessages.push_back(kSeen.uiMsg);
        return kMessages;
    }
    // Queues a press and a release at one point. A failed ASSERT leaves only this helper, not the
    // test that called it.
    void Click(HWND hWnd, int iX, int iY, detail::MouseButton eButton)
    {
        ASSERT_TRUE(detail::InjectMouseButtonOf(hWnd, iX, iY, eButton, true));
        ASSERT_TRUE(detail::InjectMouseButtonOf(hWnd, iX, iY, eButton, false));
    }

    HWND m_hDbl = nullptr;
    HWND m_hPlain = nullptr;
};

TEST_F(MouseInputTest, DoubleClicksOnlyForClassesThatAskForThem)
{
    struct Case
    {
        detail::MouseButton eButton;
        UINT uiDown, uiUp, uiDouble;
    };
    const Case akCases[] = {
        {detail::MOUSE_LEFT, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
        {detail::MOUSE_RIGHT, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
        {detail::MOUSE_MIDDLE, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
    };
    for (const Case& kCase : akCases)
    {
        s_kMouse.clear();
        // Three quick clicks: the second press completes a double click, the third starts afresh.
        for (int i = 0; i < 3; i++)
            Click(m_hDbl, 10 + i, 10, kCase.eButton);
        // The presses are at x = 10, 11 and 12, close enough to pair up. The second is reported as
        // a double click in place of a plain press, and its release stays an ordinary one.
        EXPECT_EQ(Pump(),
                  (std::vector<UINT>{kCase.uiDown, kCase.uiUp, kCase.uiDouble, kCase.uiUp, kCase.uiDown, kCase.uiUp}));
        // Too far apart, or on a window whose class has no CS_DBLCLKS: plain presses.
        s_kMouse.clear();
        // The 10 pixels between x = 50 and x = 60 are too many for a double click. The two clicks
        // on m_hPlain share one point, so there only the class style keeps them plain.
        Click(m_hDbl, 50, 10, kCase.eButton);
        Click(m_hDbl, 60, 10, kCase.eButton);
        Click(m_hPlain, 10, 10, kCase.eButton);
        Click(m_hPlain, 10, 10, kCase.eButton);
        EXPECT_EQ(Pump(), (std::vector<UINT>{kCase.uiDown, kCase.uiUp, kCase.uiDown, kCase.uiUp, kCase.uiDown,
                                             kCase.uiUp, kCase.uiDown, kCase.uiUp}));
    }
}

TEST_F(MouseInputTest, KeyFlagsAndWheel)
{
    // Shift is held around all three mouse events, so each of them should carry MK_SHIFT.
    ASSERT_TRUE(detail::InjectKeyEvent(m_hDbl, VK_SHIFT, true));
    ASSERT_TRUE(detail::InjectMouseButtonOf(m_hDbl, 5, 6, detail::MOUSE_RIGHT, true));
    ASSERT_TRUE(detail::InjectMouseMove(m_hDbl, 7, 8));
    ASSERT_TRUE(detail::InjectMouseButtonOf(m_hDbl, 5, 6, detail::MOUSE_RIGHT, false));
    ASSERT_TRUE(detail::InjectKeyEvent(m_hDbl, VK_SHIFT, false));
    Pump();
    // Press, move and release. The two Shift events were dispatched as well, but MouseProc does
    // not record them.
    ASSERT_EQ(s_kMouse.size(), 3u);
    EXPECT_EQ(s_kMouse[0].wParam, WPARAM(MK_RBUTTON | MK_SHIFT));
    EXPECT_EQ(s_kMouse[0].lParam, MAKELPARAM(5, 6));
    EXPECT_EQ(s_kMouse[1].wParam, WPARAM(MK_RBUTTON | MK_SHIFT));
    // The flags describe the state after the event: a press already includes its own button, while
    // a release no longer does.
    EXPECT_EQ(s_kMouse[2].wParam, WPARAM(MK_SHIFT));

    // The wheel goes to the focus window with the pointer's screen position.
    s_kMouse.clear();
    SetFocus(m_hDbl);
    ASSERT_TRUE(detail::InjectMouseWheel(m_hDbl, 10, 20, -WHEEL_DELTA));
    // Sent through the other window while the focus stays on m_hDbl, so the position has to be
    // worked out from the window named in the call.
    ASSERT_TRUE(detail::InjectMouseWheel(m_hPlain, 1, 2, 2 * WHEEL_DELTA));
    EXPECT_EQ(Pump(), (std::vector<UINT>{WM_MOUSEWHEEL, WM_MOUSEWHEEL}));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(s_kMouse[0].wParam), -WHEEL_DELTA);
    // Shift and the right button were both released earlier, so no key flag may be left over.
    EXPECT_EQ(GET_KEYSTATE_WPARAM(s_kMouse[0].wParam), 0);
    // Window position (10, 20) plus the corner (100, 50) gives (110, 70). For the second event,
    // (1, 2) plus (400, 50) gives (401, 52).
    EXPECT_EQ(s_kMouse[0].lParam, MAKELPARAM(110, 70));
    EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(s_kMouse[1].wParam), 2 * WHEEL_DELTA);
    EXPECT_EQ(s_kMouse[1].lParam, MAKELPARAM(401, 52));
    // Injected input also moves the cursor that the program can query, so it rests where the last
    // wheel event took place.
    POINT kCursor;
    ASSERT_TRUE(GetCursorPos(&kCursor));
    EXPECT_EQ(kCursor.x, 401);
    EXPECT_EQ(kCursor.y, 52);
}
