// Headless windows: creation and messages, the queue with timers and quit, painting into the surface, child
// controls with injected clicks, and the window region.
#include <gtest/gtest.h>

#include <Win32WindowDetail.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
std::vector<UINT> s_kSeen;
int s_iClicks = 0;
// The last WM_WINDOWPOSCHANGED record and how many came.
WINDOWPOS s_kLastPos = {};
int s_iPosChanges = 0;

LRESULT CALLBACK RecordingProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    s_kSeen.push_back(uiMsg);
    if (uiMsg == WM_WINDOWPOSCHANGED)
    {
        s_kLastPos = *reinterpret_cast<const WINDOWPOS*>(lParam);
        ++s_iPosChanges;
    }
    if (uiMsg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == 7)
        ++s_iClicks;
    if (uiMsg == WM_ERASEBKGND)
    {
        RECT kClient;
        GetClientRect(hWnd, &kClient);
        HBRUSH hBrush = CreateSolidBrush(RGB(0, 37, 67));
        FillRect(reinterpret_cast<HDC>(wParam), &kClient, hBrush);
        DeleteObject(hBrush);
        return 1;
    }
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

// A procedure that takes an application lock while another thread holds that lock and posts to the window.
std::mutex s_kAppLock;
std::atomic<bool> s_bInProc{false};
std::atomic<bool> s_bPosterHoldsLock{false};
bool s_bProcGotLock = false;

LRESULT CALLBACK AppLockProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam)
{
    if (uiMsg == WM_USER + 1)
    {
        s_bInProc = true;
        while (!s_bPosterHoldsLock)
            std::this_thread::yield();
        // Gives up after a while instead of hanging the test when the poster cannot post. (A try_lock loop:
        // ThreadSanitizer does not see a timed lock's clock-based wait and reports the unlock after it.)
        const auto kGiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!(s_bProcGotLock = s_kAppLock.try_lock()) && std::chrono::steady_clock::now() < kGiveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (s_bProcGotLock)
            s_kAppLock.unlock();
        return 0;
    }
    return DefWindowProcA(hWnd, uiMsg, wParam, lParam);
}

} // namespace

// Another thread may post to a window while it holds a lock that the window's procedure is waiting for: posting
// looks the window up without waiting for the procedure to return.
TEST(WindowLockTest, PostingFromAThreadHoldingAnAppLockDoesNotWaitForARunningProcedure)
{
    WNDCLASSA kClass = {};
    kClass.lpfnWndProc = &AppLockProc;
    kClass.lpszClassName = "WindowLockTestClass";
    ASSERT_NE(RegisterClassA(&kClass), 0);
    HWND hWnd =
        CreateWindowExA(0, "WindowLockTestClass", "Lock", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    BOOL bPosted = FALSE;
    std::thread kPoster(
        [&]
        {
            while (!s_bInProc)
                std::this_thread::yield();
            std::lock_guard<std::mutex> kHold(s_kAppLock);
            s_bPosterHoldsLock = true;
            bPosted = PostMessageA(hWnd, WM_USER + 2, 0, 0);
        });
    SendMessageA(hWnd, WM_USER + 1, 0, 0);
    kPoster.join();
    EXPECT_TRUE(s_bProcGotLock);
    EXPECT_TRUE(bPosted);
    DestroyWindow(hWnd);
    UnregisterClassA("WindowLockTestClass", nullptr);
}

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_kSeen.clear();
        s_iClicks = 0;
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &RecordingProc;
        kClass.lpszClassName = "WindowTestClass";
        RegisterClassA(&kClass);
        m_hWnd = CreateWindowExA(0, "WindowTestClass", "Test", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(m_hWnd, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(m_hWnd);
        UnregisterClassA("WindowTestClass", nullptr);
    }
    // Pumps until the queue is empty.
    void Pump()
    {
        MSG kMsg;
        while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&kMsg);
    }
    HWND m_hWnd = nullptr;
};

TEST_F(WindowTest, CreationSendsCreateAndSizeAndTextRoundTrips)
{
    EXPECT_EQ(s_kSeen[0], UINT(WM_NCCREATE));
    EXPECT_EQ(s_kSeen[1], UINT(WM_CREATE));
    EXPECT_EQ(s_kSeen[2], UINT(WM_SIZE));
    ASSERT_TRUE(SetWindowTextA(m_hWnd, "Launcher"));
    char acText[16] = {};
    EXPECT_EQ(GetWindowTextA(m_hWnd, acText, sizeof(acText)), 8);
    EXPECT_STREQ(acText, "Launcher");
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(WindowTest, PostedMessagesTimersAndQuitComeInOrder)
{
    Pump();
    s_kSeen.clear();
    // Message times count on the clock of GetTickCount.
    const DWORD uiBefore = GetTickCount();
    PostMessageA(m_hWnd, WM_USER + 1, 0, 0);
    ASSERT_EQ(SetTimer(m_hWnd, 102, 10, nullptr), UINT_PTR(102));
    MSG kMsg;
    ASSERT_TRUE(GetMessageA(&kMsg, nullptr, 0, 0));
    EXPECT_EQ(kMsg.message, UINT(WM_USER + 1));
    EXPECT_LE(kMsg.time - uiBefore, GetTickCount() - uiBefore);
    ASSERT_TRUE(GetMessageA(&kMsg, nullptr, 0, 0));
    EXPECT_EQ(kMsg.message, UINT(WM_TIMER));
    EXPECT_EQ(kMsg.wParam, WPARAM(102));
    EXPECT_GE(kMsg.time - uiBefore, 10u);
    EXPECT_LE(kMsg.time - uiBefore, GetTickCount() - uiBefore);
    EXPECT_TRUE(KillTimer(m_hWnd, 102));
    PostQuitMessage(3);
    EXPECT_FALSE(GetMessageA(&kMsg, nullptr, 0, 0));
    EXPECT_EQ(kMsg.wParam, WPARAM(3));
}

TEST_F(WindowTest, PaintingErasesIntoTheSurfaceAndTheRegionCutsTheCapture)
{
    // A region without the top-left 10 x 10 corner.
    HRGN hRegion = CreateRectRgn(0, 0, 40, 30);
    HRGN hCorner = CreateRectRgn(0, 0, 10, 10);
    CombineRgn(hRegion, hRegion, hCorner, RGN_DIFF);
    DeleteObject(hCorner);
    ASSERT_TRUE(SetWindowRgn(m_hWnd, hRegion, TRUE));
    detail::PaintPendingWindows();
    HBITMAP hCapture = detail::CaptureWindow(m_hWnd);
    ASSERT_NE(hCapture, nullptr);
    HDC hDc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDc, hCapture);
    EXPECT_EQ(GetPixel(hDc, 20, 20), RGB(0, 37, 67));
    EXPECT_EQ(GetPixel(hDc, 5, 5), RGB(0, 0, 0));
    SelectObject(hDc, hOld);
    DeleteDC(hDc);
    DeleteObject(hCapture);
    HRGN hCopy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(m_hWnd, hCopy), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(hCopy, 5, 5));
    DeleteObject(hCopy);
    // A click in the cut-out corner reaches nothing.
    EXPECT_FALSE(detail::InjectClick(m_hWnd, 5, 5));
}

TEST_F(WindowTest, ChildrenUnderAnyPartOfTheParentsRepaintAreRepaintedToo)
{
    // Two small invalid areas left and right of a child: the parent repaints their union, the child with it.
    ASSERT_TRUE(SetWindowPos(m_hWnd, nullptr, 0, 0, 300, 50, SWP_NOMOVE | SWP_NOZORDER));
    HWND hChild =
        CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 100, 0, 100, 30, m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(hChild, nullptr);
    detail::PaintPendingWindows();
    const RECT kLeft = {0, 0, 10, 10};
    const RECT kRight = {290, 0, 300, 10};
    InvalidateRect(m_hWnd, &kLeft, TRUE);
    InvalidateRect(m_hWnd, &kRight, TRUE);
    detail::PaintPendingWindows();
    HBITMAP hCapture = detail::CaptureWindow(m_hWnd);
    HDC hDc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDc, hCapture);
    EXPECT_EQ(GetPixel(hDc, 150, 5), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(GetPixel(hDc, 250, 5), RGB(0, 37, 67));
    SelectObject(hDc, hOld);
    DeleteDC(hDc);
    DeleteObject(hCapture);
}

TEST_F(WindowTest, AMovedOrSizedWindowHearsItsNewPlace)
{
    // A top-level window's place is on the screen; a child's in its parent's client area. An unchanged place says
    // nothing.
    s_iPosChanges = 0;
    ASSERT_TRUE(SetWindowPos(m_hWnd, nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(s_iPosChanges, 1);
    EXPECT_EQ(s_kLastPos.hwnd, m_hWnd);
    EXPECT_EQ(s_kLastPos.x, 120);
    EXPECT_EQ(s_kLastPos.y, 80);
    EXPECT_EQ(s_kLastPos.cx, 40);
    EXPECT_EQ(s_kLastPos.cy, 30);
    ASSERT_TRUE(SetWindowPos(m_hWnd, nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(s_iPosChanges, 1);
    ASSERT_TRUE(MoveWindow(m_hWnd, 120, 80, 60, 50, FALSE));
    EXPECT_EQ(s_iPosChanges, 2);
    EXPECT_EQ(s_kLastPos.cx, 60);

    HWND hChild = CreateWindowExA(0, "WindowTestClass", "", WS_CHILD | WS_VISIBLE, 5, 6, 10, 10, m_hWnd, nullptr,
                                  nullptr, nullptr);
    ASSERT_NE(hChild, nullptr);
    ASSERT_TRUE(SetWindowPos(hChild, nullptr, 15, 16, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_EQ(s_kLastPos.hwnd, hChild);
    EXPECT_EQ(s_kLastPos.x, 15);
    EXPECT_EQ(s_kLastPos.y, 16);
    DestroyWindow(hChild);
}

TEST_F(WindowTest, InjectedClickOnAnEnabledButtonNotifiesTheParentOnce)
{
    HWND hButton = CreateWindowExA(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE, 10, 10, 20, 10, m_hWnd,
                                   reinterpret_cast<HMENU>(7), nullptr, nullptr);
    ASSERT_NE(hButton, nullptr);
    EXPECT_EQ(GetDlgItem(m_hWnd, 7), hButton);
    ASSERT_TRUE(detail::InjectClick(m_hWnd, 15, 15));
    Pump();
    EXPECT_EQ(s_iClicks, 1);
    EnableWindow(hButton, FALSE);
    ASSERT_TRUE(detail::InjectClick(m_hWnd, 15, 15));
    Pump();
    EXPECT_EQ(s_iClicks, 1);
    // Clicks beside the button reach the parent, not the button.
    s_kSeen.clear();
    ASSERT_TRUE(detail::InjectClick(m_hWnd, 2, 25));
    Pump();
    EXPECT_NE(std::find(s_kSeen.begin(), s_kSeen.end(), UINT(WM_LBUTTONUP)), s_kSeen.end());
}

TEST_F(WindowTest, BitmapResourcesLoadFromTheResourceFolderAndRejectBadFiles)
{
    const std::string kFolder = ::testing::TempDir() + "win32res";
    CreateDirectoryA(kFolder.c_str(), nullptr);
    detail::SetResourceFolder(kFolder);
    // A 2 x 1 bottom-up 24-bit file: blue, then magenta.
    const unsigned char aucFile[] = {'B', 'M', 62, 0, 0, 0, 0, 0,  0, 0, 54, 0, 0,   0, 40, 0,   0, 0,   2, 0, 0,
                                     0,   1,   0,  0, 0, 1, 0, 24, 0, 0, 0,  0, 0,   8, 0,  0,   0, 0,   0, 0, 0,
                                     0,   0,   0,  0, 0, 0, 0, 0,  0, 0, 0,  0, 255, 0, 0,  255, 0, 255, 0, 0};
    FILE* pkFile = fopen((kFolder + "/199.bmp").c_str(), "wb");
    ASSERT_NE(pkFile, nullptr);
    fwrite(aucFile, 1, sizeof(aucFile), pkFile);
    fclose(pkFile);
    HBITMAP hBitmap = LoadBitmapA(nullptr, MAKEINTRESOURCE(199));
    ASSERT_NE(hBitmap, nullptr);
    HDC hDc = CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = SelectObject(hDc, hBitmap);
    EXPECT_EQ(GetPixel(hDc, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(hDc, 1, 0), RGB(255, 0, 255));
    SelectObject(hDc, hOld);
    DeleteDC(hDc);
    DeleteObject(hBitmap);

    // Truncated pixel data and a missing file are refused.
    pkFile = fopen((kFolder + "/200.bmp").c_str(), "wb");
    fwrite(aucFile, 1, 56, pkFile);
    fclose(pkFile);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(200)), nullptr);
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCE(201)), nullptr);
    detail::SetResourceFolder("");
}

TEST_F(WindowTest, InjectedKeysSetTheKeyStateAndReachTheFocusWindow)
{
    SetFocus(m_hWnd);
    Pump();
    s_kSeen.clear();
    EXPECT_EQ(GetAsyncKeyState('Q'), 0);
    ASSERT_TRUE(detail::InjectKeyEvent(nullptr, 'Q', true));
    EXPECT_NE(GetAsyncKeyState('Q') & 0x8000, 0);
    EXPECT_NE(GetKeyState('Q') & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState('W'), 0);
    ASSERT_TRUE(detail::InjectKeyEvent(nullptr, 'Q', false));
    EXPECT_EQ(GetAsyncKeyState('Q'), 0);
    ASSERT_TRUE(detail::InjectKey(m_hWnd, VK_CAPITAL));
    EXPECT_EQ(GetAsyncKeyState(VK_CAPITAL), 0);
    EXPECT_EQ(GetKeyState(VK_CAPITAL), 1); // pressed once: toggled on
    Pump();
    const std::vector<UINT> kExpected = {WM_KEYDOWN, WM_KEYUP, WM_KEYDOWN, WM_KEYUP};
    EXPECT_EQ(s_kSeen, kExpected);
    // Codes outside the virtual-key range have no state.
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    EXPECT_EQ(GetAsyncKeyState(0x100), 0);
    EXPECT_EQ(GetKeyState(0x1FF), 0);
}

// The whole key table read and written at once: a key set down there is down for both state queries, toggles are
// kept, and nothing reaches a window.
TEST_F(WindowTest, KeyboardStateIsReadAndWrittenAsOneTable)
{
    SetFocus(m_hWnd);
    Pump();
    s_kSeen.clear();
    BYTE aucKeys[256];
    ASSERT_TRUE(GetKeyboardState(aucKeys));
    const BYTE ucCapsBefore = aucKeys[VK_CAPITAL];
    aucKeys[VK_CONTROL] = 0x80;
    aucKeys[VK_NUMLOCK] = 0x01;
    ASSERT_TRUE(SetKeyboardState(aucKeys));
    EXPECT_NE(GetAsyncKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_NE(GetKeyState(VK_CONTROL) & 0x8000, 0);
    EXPECT_EQ(GetKeyState(VK_NUMLOCK), 1);
    BYTE aucRead[256];
    ASSERT_TRUE(GetKeyboardState(aucRead));
    EXPECT_EQ(aucRead[VK_CONTROL], 0x80);
    EXPECT_EQ(aucRead[VK_CAPITAL], ucCapsBefore);
    aucRead[VK_CONTROL] = 0;
    aucRead[VK_NUMLOCK] = 0;
    ASSERT_TRUE(SetKeyboardState(aucRead));
    EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
    EXPECT_FALSE(GetKeyboardState(nullptr));
    EXPECT_FALSE(SetKeyboardState(nullptr));
    Pump();
    EXPECT_TRUE(s_kSeen.empty());
}
