// The web window over the client's main window: the "webctrl" child titled "ChargePage", the close addresses its
// events listener recognises (exact texts, or "win_close.asp" anywhere within the first 255 bytes), close messages
// answered without closing, a loopback page shown in the pane (pixels of the captured parent), hidden by sizing to
// nothing (the page kept) and shown again, and a click on the page's close link that sends WM_CLOSE while the window
// stays, whether the window system routes it or it is handed to the child under the point as the demo script's clicks
// are.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include <WebBrowserControl.h>
#include <WebDetail.h>
#include <Win32WindowDetail.h>

#include "AppChildMouse.h"
#include "CAppWebBrowserEvents.h"
#include "CAppWebBrowserSite.h"
#include "CAppWebWindow.h"
#include "InetTestServer.h"

namespace
{
int s_iCloseMessages = 0;
WNDPROC s_pfnWebProc = nullptr;

// Counts the close messages the web window gets, then lets its own procedure answer them.
LRESULT CALLBACK CountingProc(HWND hWnd, UINT uiMessage, WPARAM wParam, LPARAM lParam)
{
    if (uiMessage == WM_CLOSE)
        ++s_iCloseMessages;
    return CallWindowProcA(s_pfnWebProc, hWnd, uiMessage, wParam, lParam);
}

struct Rgb
{
    int r = 0, g = 0, b = 0;
};

Rgb CapturedAverage(HWND hWindow, int x, int y, int cx, int cy)
{
    detail::PaintPendingWindows();
    HBITMAP hCapture = detail::CaptureWindow(hWindow);
    BITMAP kInfo = {};
    GetObjectA(hCapture, sizeof(kInfo), &kInfo);
    const auto* pucBits = static_cast<const std::uint8_t*>(kInfo.bmBits);
    long alSum[3] = {};
    for (int iy = y; iy < y + cy; ++iy)
        for (int ix = x; ix < x + cx; ++ix)
            for (int c = 0; c < 3; ++c)
                alSum[c] += pucBits[iy * kInfo.bmWidthBytes + ix * 4 + c];
    DeleteObject(hCapture);
    const long lCount = long(cx) * cy;
    return {int(alSum[2] / lCount), int(alSum[1] / lCount), int(alSum[0] / lCount)};
}

// A blue page with the close link at (10, 10).
const char* const CLOSE_PAGE = "<html><body style=\"margin:0;background-color:#0000ff\">"
                               "<div style=\"position:absolute;left:10px;top:10px;width:120px;height:20px\">"
                               "<a href=\"win_close.asp\">Close</a></div></body></html>";
} // namespace

class CAppWebWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        detail::ClearWebRecords();
        s_iCloseMessages = 0;
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &DefWindowProcA;
        kClass.lpszClassName = "WebWindowTestMain";
        RegisterClassA(&kClass);
        m_hMain = CreateWindowExA(0, "WebWindowTestMain", "main", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(m_hMain, nullptr);
        m_kServer.SetFile("/mall/close.html", CLOSE_PAGE);
    }
    void TearDown() override
    {
        DestroyWindow(m_hMain);
        detail::ClearWebRecords();
    }
    template <typename Done> void Pump(Done bDone)
    {
        const auto kEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!bDone() && std::chrono::steady_clock::now() < kEnd)
        {
            MSG kMessage;
            while (PeekMessageA(&kMessage, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&kMessage);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    // Creates the window over (40, 30, 300 x 200) as its owner does, with the close messages counted.
    void Place(CAppWebWindow& kWindow)
    {
        ASSERT_TRUE(kWindow.Create());
        s_pfnWebProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(kWindow.GetWindow(), GWLP_WNDPROC));
        SetWindowLongPtrA(kWindow.GetWindow(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc));
        kWindow.SetPosition(40, 30);
        kWindow.Resize(300, 200);
        kWindow.SetObjectOrigin(0, 0);
        kWindow.SetObjectSize(300, 200);
    }

    InetTestServer m_kServer;
    HWND m_hMain = nullptr;
};

TEST_F(CAppWebWindowTest, TheCloseAddressesAreExactOrContainTheClosePage)
{
    const std::string kLongPrefix(250, 'a');
    const struct
    {
        const char* m_pcCase;
        std::string m_kAddress;
        bool m_bClose;
    } akCases[] = {
        {"self", "javascript:self.close();", true},
        {"window", "javascript:window.close();", true},
        {"with a blank", "javascript:self.close(); ", false},
        {"leading blank", " javascript:window.close();", false},
        {"other case", "javascript:Self.close();", false},
        {"the close page", "http://127.0.0.1/mall/win_close.asp?x=1", true},
        {"the close page alone", "win_close.asp", true},
        {"its name in capitals", "http://127.0.0.1/WIN_CLOSE.ASP", false},
        {"a page", "http://127.0.0.1/mall/index.html", false},
        {"empty", "", false},
        {"beyond 255 bytes", kLongPrefix + "/win_close.asp", false},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppWebBrowserEvents::IsCloseAddress(kCase.m_kAddress.c_str()), kCase.m_bClose) << kCase.m_pcCase;
    EXPECT_FALSE(CAppWebBrowserEvents::IsCloseAddress(nullptr));

    // The window: "webctrl" titled "ChargePage", a child of the main window; navigating to a close address sends
    // it WM_CLOSE, which leaves it standing; an empty address opens nothing.
    CAppWebWindow kWindow(m_hMain, nullptr);
    Place(kWindow);
    EXPECT_EQ(CAppWebWindow::GetCurrent(), &kWindow);
    char acText[64] = {};
    GetClassNameA(kWindow.GetWindow(), acText, sizeof acText);
    EXPECT_STREQ(acText, "webctrl");
    GetWindowTextA(kWindow.GetWindow(), acText, sizeof acText);
    EXPECT_STREQ(acText, "ChargePage");
    EXPECT_EQ(GetParent(kWindow.GetWindow()), m_hMain);
    kWindow.Navigate("");
    kWindow.Navigate(nullptr);
    EXPECT_TRUE(detail::GetWebNavigations().empty());
    kWindow.Navigate("javascript:self.close();");
    kWindow.Navigate("javascript:window.close(); ");
    EXPECT_EQ(s_iCloseMessages, 1);
    EXPECT_EQ(SendMessageA(kWindow.GetWindow(), WM_CLOSE, 0, 0), 1);
    EXPECT_TRUE(IsWindow(kWindow.GetWindow()));

    // Destroying it gives the focus back to the main window.
    SetFocus(kWindow.GetSite()->GetPane()->GetSafeHwnd());
    kWindow.Destroy();
    EXPECT_EQ(GetFocus(), m_hMain);
    EXPECT_EQ(CAppWebWindow::GetCurrent(), nullptr);
}

TEST_F(CAppWebWindowTest, ALoopbackPageShowsHidesAndAsksToBeClosed)
{
    CAppWebWindow kWindow(m_hMain, nullptr);
    Place(kWindow);
    kWindow.Navigate((m_kServer.GetBaseUrl() + "/mall/close.html").c_str());
    CAppWebBrowserSite* pkSite = kWindow.GetSite();
    ASSERT_NE(pkSite, nullptr);
    Pump([&] { return pkSite->GetCompletedPages() > 0; });
    ASSERT_EQ(pkSite->GetCompletedPages(), 1);
    ASSERT_NE(pkSite->GetPane()->GetDocument(), nullptr);
    Rgb kPage = CapturedAverage(m_hMain, 40 + 200, 30 + 100, 40, 40);
    EXPECT_GT(kPage.b, 240);
    EXPECT_LT(kPage.r, 15);

    // Hidden: the window and its pane take no room (the page is kept); sized again, the page shows again.
    kWindow.Hide();
    RECT kRect = {};
    GetClientRect(kWindow.GetWindow(), &kRect);
    EXPECT_EQ(kRect.right - kRect.left, 0);
    GetClientRect(pkSite->GetPane()->GetSafeHwnd(), &kRect);
    EXPECT_EQ(kRect.bottom - kRect.top, 0);
    EXPECT_NE(pkSite->GetPane()->GetDocument(), nullptr);
    kWindow.Resize(300, 200);
    kWindow.SetObjectSize(300, 200);
    GetClientRect(pkSite->GetPane()->GetSafeHwnd(), &kRect);
    EXPECT_EQ(kRect.right - kRect.left, 300);
    EXPECT_EQ(kRect.bottom - kRect.top, 200);
    kPage = CapturedAverage(m_hMain, 40 + 200, 30 + 100, 40, 40);
    EXPECT_GT(kPage.b, 240);

    // A click on the page's close link: one WM_CLOSE, the window and its page stay.
    ASSERT_TRUE(detail::InjectClick(m_hMain, 40 + 20, 30 + 15));
    Pump([] { return s_iCloseMessages > 0; });
    EXPECT_EQ(s_iCloseMessages, 1);
    EXPECT_TRUE(IsWindow(kWindow.GetWindow()));
    EXPECT_NE(pkSite->GetPane()->GetDocument(), nullptr);
}

// The demo script's clicks arrive at the client's main window: handed to the child under the point they reach the
// page's close link in the pane's coordinates; a point beside the web window stays with the main window.
TEST_F(CAppWebWindowTest, AClickHandedToTheChildUnderThePointReachesThePage)
{
    CAppWebWindow kWindow(m_hMain, nullptr);
    Place(kWindow);
    kWindow.Navigate((m_kServer.GetBaseUrl() + "/mall/close.html").c_str());
    CAppWebBrowserSite* pkSite = kWindow.GetSite();
    ASSERT_NE(pkSite, nullptr);
    Pump([&] { return pkSite->GetCompletedPages() > 0; });
    ASSERT_EQ(pkSite->GetCompletedPages(), 1);

    EXPECT_FALSE(SendMouseToChildUnder(m_hMain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 15)));
    EXPECT_FALSE(SendMouseToChildUnder(m_hMain, WM_LBUTTONUP, 0, MAKELPARAM(20, 15)));
    // Below the link on the page: the pane takes the click, which opens nothing.
    EXPECT_TRUE(SendMouseToChildUnder(m_hMain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40 + 20, 30 + 120)));
    EXPECT_TRUE(SendMouseToChildUnder(m_hMain, WM_LBUTTONUP, 0, MAKELPARAM(40 + 20, 30 + 120)));
    EXPECT_EQ(s_iCloseMessages, 0);
    EXPECT_TRUE(SendMouseToChildUnder(m_hMain, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40 + 20, 30 + 15)));
    EXPECT_TRUE(SendMouseToChildUnder(m_hMain, WM_LBUTTONUP, 0, MAKELPARAM(40 + 20, 30 + 15)));
    EXPECT_EQ(s_iCloseMessages, 1);
    EXPECT_TRUE(IsWindow(kWindow.GetWindow()));
    EXPECT_NE(pkSite->GetPane()->GetDocument(), nullptr);
}
