// The browser pane in a window: a page served over loopback is fetched off the window's thread and shown in the
// pane (block averages of the captured window), its link opens through the shell's rules, a failed page leaves
// the pane blank and is reported with its address and error, and redirects are followed only within the site.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <thread>

#include <WebBrowserControl.h>
#include <WebDetail.h>
#include <Win32WindowDetail.h>
#include <mshtmhst.h>

#include "InetTestServer.h"
#include "WebPaneSupport.h"

namespace
{

// Drives a live browser pane in a popup window against pages from the fixture's own server and
// checks pixels, reported addresses and recorded shell opens. Show creates the pane, installs
// handlers that append to m_kCompleted and m_kErrors, navigates, and lets Pump dispatch messages
// until a completion arrives. Assertions then read those lists, so a test that shows a second pane
// has to clear m_kCompleted first. Recorded opens live outside the fixture, hence the clearing
// before and after each test.
const int s_iPaneX = 50;
const int s_iPaneY = 40;

struct Rgb
{
    int r = 0, g = 0, b = 0;
};

// Averages each channel over a rectangle given in window coordinates. The rectangle must lie
// inside the captured bitmap, because pixels are addressed directly, and must not be empty, since
// its area is the divisor. The division truncates, so an average of 255 means that each sampled
// pixel had 255.
Rgb CapturedAverage(HWND hWindow, int x, int y, int cx, int cy)
{
    detail::PaintPendingWindows();
    HBITMAP hCapture = detail::CaptureWindow(hWindow);
    BITMAP kInfo = {};
    GetObjectA(hCapture, sizeof(kInfo), &kInfo);
    const uint8_t* pucBits = static_cast<const uint8_t*>(kInfo.bmBits);
    long alSum[3] = {};
    // Pixels are four bytes, in the order blue, green, red and one that is skipped; rows are
    // bmWidthBytes apart. The sums are swapped to red, green, blue on return.
    for (int iy = y; iy < y + cy; ++iy)
        for (int ix = x; ix < x + cx; ++ix)
            for (int c = 0; c < 3; ++c)
                alSum[c] += pucBits[iy * kInfo.bmWidthBytes + ix * 4 + c];
    // The pixel pointer belongs to the bitmap, so this has to follow the last read.
    DeleteObject(hCapture);
    const long lCount = long(cx) * cy;
    return {int(alSum[2] / lCount), int(alSum[1] / lCount), int(alSum[0] / lCount)};
}

} // namespace

class WebPaneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        detail::ClearWebRecords();
        WNDCLASSA kClass = {};
        kClass.lpfnWndProc = &DefWindowProcA;
        kClass.lpszClassName = "WebPaneTestParent";
        RegisterClassA(&kClass);
        // A popup has no frame, so capture and click coordinates match the client area; the 300 x
        // 200 pane at (50, 40) ends at (350, 240), inside the 400 x 300 window.
        m_hParent = CreateWindowExA(0, "WebPaneTestParent", "pane test", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                                    nullptr, nullptr, nullptr);
        ASSERT_NE(m_hParent, nullptr);
        m_kServer.SetFile("/patch/index.html", webtest::NewsPage());
        m_kServer.SetFile("/patch/news.css", webtest::NewsStyle());
        // The image has 6 x 4 pixels but the style sheet stretches it to 60 x 40, so a red block
        // of that size shows that both files were loaded and applied.
        m_kServer.SetFile("/patch/images/red.png", webtest::SolidPng(6, 4, 0xff0000));
    }
    void TearDown() override
    {
        DestroyWindow(m_hParent);
        detail::ClearWebRecords();
    }

    // Creates the pane and navigates it; pumps messages until its document completes.
    void Show(WebBrowserControl& kPane, const std::string& kPath, DWORD dwHostFlags = DOCHOSTUIFLAG_NO3DBORDER)
    {
        ASSERT_TRUE(kPane.Create(m_hParent, s_iPaneX, s_iPaneY, 300, 200, dwHostFlags));
        // Both handlers are set before Navigate so that no report can be missed; they capture the
        // fixture, which outlives the pane.
        kPane.SetDocumentCompleteHandler([this](WebBrowserControl&, const std::string& kAddress)
                                         { m_kCompleted.push_back(kAddress); });
        kPane.SetNavigateErrorHandler([this](const std::string& kAddress, const std::string& kError)
                                      { m_kErrors.push_back(kAddress + " | " + kError); });
        ASSERT_TRUE(kPane.Navigate(m_kServer.GetBaseUrl() + kPath));
        // A failed page must complete too, or this would wait for the full time limit.
        Pump([&] { return !m_kCompleted.empty(); });
        ASSERT_EQ(m_kCompleted.size(), 1u);
        EXPECT_FALSE(kPane.IsBusy());
    }

    // Runs the thread's message queue until bDone holds or 20 seconds pass. Running out of time is
    // not reported, so callers assert the condition afterwards.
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

    InetTestServer m_kServer;
    HWND m_hParent = nullptr;
    std::vector<std::string> m_kCompleted;
    std::vector<std::string> m_kErrors;
};

TEST_F(WebPaneTest, ShowsThePageAndOpensItsLinkInTheSystemBrowser)
{
    WebBrowserControl kPane(1008);
    Show(kPane, "/patch/index.html");
    EXPECT_TRUE(m_kErrors.empty());
    ASSERT_NE(kPane.GetDocument(), nullptr);
    // The image covers 200 to 260 by 20 to 60 in the pane; sampling 204 to 256 by 24 to 56 keeps 4
    // pixels off its edges.
    const Rgb kPicture = CapturedAverage(m_hParent, s_iPaneX + 204, s_iPaneY + 24, 52, 32);
    EXPECT_GT(kPicture.r, 240);
    EXPECT_LT(kPicture.g, 15);
    const Rgb kPaper = CapturedAverage(m_hParent, s_iPaneX + 270, s_iPaneY + 100, 30, 40);
    EXPECT_EQ(kPaper.r + kPaper.g + kPaper.b, 3 * 255);

    // A right click opens nothing; a click on the link opens its address through the shell.
    SendMessageA(kPane.GetSafeHwnd(), WM_RBUTTONUP, 0, MAKELPARAM(20, 157));
    EXPECT_TRUE(detail::GetWebShellOpens().empty());
    // InjectClick takes parent coordinates, while the message above carried pane coordinates; both
    // mean pane point (20, 157), inside the link's block that starts at (10, 150).
    ASSERT_TRUE(detail::InjectClick(m_hParent, s_iPaneX + 20, s_iPaneY + 157));
    Pump([] { return !detail::GetWebShellOpens().empty(); });
    ASSERT_EQ(detail::GetWebShellOpens().size(), 1u);
    EXPECT_EQ(detail::GetWebShellOpens()[0].kAddress, m_kServer.GetBaseUrl() + "/patch/more");
}

TEST_F(WebPaneTest, AFailedPageLeavesThePaneBlankAndIsReported)
{
    const Rgb kBefore = CapturedAverage(m_hParent, s_iPaneX, s_iPaneY, 300, 200);
    WebBrowserControl kPane(1009);
    Show(kPane, "/patch/missing.html");
    EXPECT_EQ(kPane.GetDocument(), nullptr);
    ASSERT_EQ(m_kErrors.size(), 1u);
    EXPECT_EQ(m_kErrors[0], m_kServer.GetBaseUrl() + "/patch/missing.html | status 404");
    const Rgb kAfter = CapturedAverage(m_hParent, s_iPaneX, s_iPaneY, 300, 200);
    EXPECT_EQ(kAfter.r, kBefore.r);
    EXPECT_EQ(kAfter.g, kBefore.g);
    EXPECT_EQ(kAfter.b, kBefore.b);
}

TEST_F(WebPaneTest, RedirectsAreFollowedWithinTheSiteOnly)
{
    m_kServer.SetFile("/moved", "", InetTestServer::Mode::eNormal, 302, "Location: /patch/index.html\r\n");
    // Same port and page, but reached by the name localhost, which is expected to count as another
    // site.
    m_kServer.SetFile("/away", "", InetTestServer::Mode::eNormal, 301,
                      "Location: http://localhost:" + std::to_string(m_kServer.GetPort()) + "/patch/index.html\r\n");
    WebBrowserControl kMoved(1008);
    Show(kMoved, "/moved");
    EXPECT_NE(kMoved.GetDocument(), nullptr);
    EXPECT_TRUE(m_kErrors.empty());

    // Without this the second Show would see the first pane's completion and stop waiting before
    // its own page is done.
    m_kCompleted.clear();
    WebBrowserControl kAway(1022);
    Show(kAway, "/away");
    EXPECT_EQ(kAway.GetDocument(), nullptr);
    ASSERT_EQ(m_kErrors.size(), 1u);
    EXPECT_NE(m_kErrors[0].find("redirect to another site refused"), std::string::npos) << m_kErrors[0];
}

TEST_F(WebPaneTest, TheBodysScrollAttributeAndTheHostFlagTakeTheScrollBarAway)
{
    std::string kLong = "<html><body>";
    for (int i = 0; i < 60; ++i)
        kLong += "<p>Line " + std::to_string(i) + "</p>";
    m_kServer.SetFile("/long.html", kLong + "</body></html>");
    WebBrowserControl kNews(1008);
    Show(kNews, "/long.html", DOCHOSTUIFLAG_NO3DBORDER);
    EXPECT_TRUE(kNews.HasScrollBar());
    ASSERT_NE(kNews.GetDocument(), nullptr);
    // Changes the loaded document, with no new navigation; the bar must be gone at the very next
    // query.
    ASSERT_TRUE(kNews.GetDocument()->SetBodyAttribute("scroll", "no"));
    EXPECT_FALSE(kNews.HasScrollBar());

    m_kCompleted.clear();
    WebBrowserControl kNotes(1009);
    Show(kNotes, "/long.html", DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO);
    EXPECT_FALSE(kNotes.HasScrollBar());
}

// Every address the pane is asked to open reaches the before-navigate handler first: navigations, "javascript:"
// ones (which load nothing) and clicked links; a clicked script link is not handed to the system browser. A pane
// made without a size keeps its page and draws it once SetRect gives it one.
TEST_F(WebPaneTest, BeforeNavigateSeesEveryAddressAndAPaneWithoutSizeDrawsOnceSized)
{
    m_kServer.SetFile("/patch/close.html",
                      "<html><body style=\"margin:0;background-color:#0000ff\">"
                      "<div style=\"position:absolute;left:10px;top:10px;width:100px;height:20px\">"
                      "<a href=\"javascript:self.close();\">Close</a></div>"
                      "<div style=\"position:absolute;left:10px;top:50px;width:100px;height:20px\">"
                      "<a href=\"win_close.asp\">Done</a></div></body></html>");
    WebBrowserControl kPane(1010);
    std::vector<std::string> kSeen;
    kPane.SetBeforeNavigateHandler([&](WebBrowserControl&, const std::string& kAddress) { kSeen.push_back(kAddress); });
    ASSERT_TRUE(kPane.Create(m_hParent, s_iPaneX, s_iPaneY, 0, 0, DOCHOSTUIFLAG_NO3DBORDER));
    kPane.SetDocumentCompleteHandler([this](WebBrowserControl&, const std::string& kAddress)
                                     { m_kCompleted.push_back(kAddress); });
    // Accepted and passed to the handler, yet it starts no load and leaves the location empty.
    ASSERT_TRUE(kPane.Navigate("javascript:window.close();"));
    EXPECT_FALSE(kPane.IsBusy());
    EXPECT_TRUE(kPane.GetLocationURL().empty());
    const std::string kPage = m_kServer.GetBaseUrl() + "/patch/close.html";
    ASSERT_TRUE(kPane.Navigate(kPage));
    Pump([&] { return !m_kCompleted.empty(); });
    ASSERT_NE(kPane.GetDocument(), nullptr);
    EXPECT_EQ(kSeen, (std::vector<std::string>{"javascript:window.close();", kPage}));

    ASSERT_TRUE(kPane.SetRect(s_iPaneX, s_iPaneY, 200, 100));
    // Right of both links, which end at x = 110, so nothing but the body's blue is sampled.
    const Rgb kBlue = CapturedAverage(m_hParent, s_iPaneX + 150, s_iPaneY + 60, 40, 30);
    EXPECT_LT(kBlue.r, 15);
    EXPECT_GT(kBlue.b, 240);

    ASSERT_TRUE(detail::InjectClick(m_hParent, s_iPaneX + 15, s_iPaneY + 15));
    ASSERT_TRUE(detail::InjectClick(m_hParent, s_iPaneX + 15, s_iPaneY + 55));
    // Two navigations and two clicks make four addresses; the shell gets one open, since the
    // script link stays out of it.
    Pump([&] { return kSeen.size() >= 4; });
    ASSERT_EQ(kSeen.size(), 4u);
    EXPECT_EQ(kSeen[2], "javascript:self.close();");
    EXPECT_EQ(kSeen[3], m_kServer.GetBaseUrl() + "/patch/win_close.asp");
    ASSERT_EQ(detail::GetWebShellOpens().size(), 1u);
    EXPECT_EQ(detail::GetWebShellOpens()[0].kAddress, kSeen[3]);
    EXPECT_FALSE(kPane.SetRect(0, 0, -1, 5));
}
