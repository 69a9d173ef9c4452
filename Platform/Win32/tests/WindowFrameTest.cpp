// Window frames: AdjustWindowRect's metrics and how top-level windows split their size into frame and client area.
#include <gtest/gtest.h>

#include <windows.h>

// Pins the exact frame sizes that AdjustWindowRect adds for several styles, then checks that a
// real window divides its size by the same numbers. The first test is a table of client rectangles
// grown to outer ones. The second feeds such an outer size to CreateWindowExA and expects the
// client area to come back unchanged, also after a resize.
TEST(WindowFrameTest, AdjustWindowRectGrowsByTheStylesFrame)
{
    struct Case
    {
        DWORD uiStyle;
        BOOL bMenu;
        RECT kExpected;
    };
    // Each row grows a 100 x 50 client area. A caption style has 3 on each side and 22 more on
    // top, so top is -25; a menu takes another 19, giving -44. The thick frame is 4 wide, so top
    // is -(4 + 22) = -26.
    const Case akCases[] = {
        {WS_POPUP, FALSE, {0, 0, 100, 50}},
        {WS_CAPTION | WS_MINIMIZEBOX, FALSE, {-3, -25, 103, 53}}, // caption with its fixed frame
        {WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, TRUE, {-3, -44, 103, 53}},
        {WS_CAPTION | WS_THICKFRAME, FALSE, {-4, -26, 104, 54}},
        {WS_POPUP | WS_BORDER, FALSE, {-1, -1, 101, 51}},
    };
    for (const Case& kCase : akCases)
    {
        // Set afresh for each case, because AdjustWindowRect rewrites the rectangle in place.
        RECT kRect = {0, 0, 100, 50};
        ASSERT_TRUE(AdjustWindowRect(&kRect, kCase.uiStyle, kCase.bMenu));
        EXPECT_EQ(kRect.left, kCase.kExpected.left) << std::hex << kCase.uiStyle;
        EXPECT_EQ(kRect.top, kCase.kExpected.top) << std::hex << kCase.uiStyle;
        EXPECT_EQ(kRect.right, kCase.kExpected.right) << std::hex << kCase.uiStyle;
        EXPECT_EQ(kRect.bottom, kCase.kExpected.bottom) << std::hex << kCase.uiStyle;
    }
    EXPECT_FALSE(AdjustWindowRect(nullptr, WS_CAPTION, FALSE));
}

TEST(WindowFrameTest, TopLevelWindowSizeIncludesItsFrame)
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &DefWindowProcA;
    kClass.lpszClassName = "WindowFrameTestClass";
    ASSERT_NE(RegisterClassA(&kClass), 0);
    const DWORD uiStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT kOuter = {0, 0, 1024, 768};
    // Becomes (-3, -25) to (1027, 771), an outer size of 1030 x 796.
    AdjustWindowRect(&kOuter, uiStyle, FALSE);
    HWND hWnd = CreateWindowExA(0, "WindowFrameTestClass", "framed", uiStyle, 0, 0, kOuter.right - kOuter.left,
                                kOuter.bottom - kOuter.top, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    RECT kClient, kWindow;
    GetClientRect(hWnd, &kClient);
    GetWindowRect(hWnd, &kWindow);
    EXPECT_EQ(kClient.right, 1024);
    EXPECT_EQ(kClient.bottom, 768);
    EXPECT_EQ(kWindow.right - kWindow.left, kOuter.right - kOuter.left);
    EXPECT_EQ(kWindow.bottom - kWindow.top, kOuter.bottom - kOuter.top);

    // Moving keeps the frame: the outer size asked for, the client area inside it.
    ASSERT_TRUE(SetWindowPos(hWnd, nullptr, 10, 20, 206, 175, SWP_NOZORDER));
    GetClientRect(hWnd, &kClient);
    GetWindowRect(hWnd, &kWindow);
    // 206 - 3 - 3 = 200 wide and 175 - 25 - 3 = 147 high.
    EXPECT_EQ(kClient.right, 200);
    EXPECT_EQ(kClient.bottom, 147);
    EXPECT_EQ(kWindow.left, 10);
    EXPECT_EQ(kWindow.top, 20);
    DestroyWindow(hWnd);
    UnregisterClassA("WindowFrameTestClass", nullptr);
}
