// The page renderer on its own: text, a linked style sheet and an image drawn where the page puts them, links
// found by point, the scroll bar decided by host and body, the page's background over the whole pane, letters of
// every language, hostile pages drawn without harm, and address resolution.
#include <gtest/gtest.h>

#include <windows.h>

#include <WebPageRenderer.h>

#include "WebPaneSupport.h"

namespace
{

// The average colour of a block of a 32-bit top-down DIB, as 0xRRGGBB.
struct Average
{
    int r = 0, g = 0, b = 0;
};

Average BlockAverage(HBITMAP hBitmap, int x, int y, int cx, int cy)
{
    BITMAP kInfo = {};
    GetObjectA(hBitmap, sizeof(kInfo), &kInfo);
    const uint8_t* pucBits = static_cast<const uint8_t*>(kInfo.bmBits);
    long lR = 0, lG = 0, lB = 0;
    for (int iy = y; iy < y + cy; ++iy)
        for (int ix = x; ix < x + cx; ++ix)
        {
            const uint8_t* p = pucBits + iy * kInfo.bmWidthBytes + ix * 4;
            lB += p[0];
            lG += p[1];
            lR += p[2];
        }
    const long lCount = long(cx) * cy;
    return {int(lR / lCount), int(lG / lCount), int(lB / lCount)};
}

// The pixels of a page drawn alone into a pane of 200 x 60.
std::vector<uint32_t> Drawn(const std::string& kHtml)
{
    detail::WebPageRenderer kRenderer;
    EXPECT_TRUE(kRenderer.Load(kHtml, "http://news.example/", nullptr));
    EXPECT_TRUE(kRenderer.Draw(200, 60, false));
    BITMAP kInfo = {};
    GetObjectA(kRenderer.GetBitmap(), sizeof(kInfo), &kInfo);
    const uint32_t* puiBits = static_cast<const uint32_t*>(kInfo.bmBits);
    return std::vector<uint32_t>(puiBits, puiBits + 200 * 60);
}

detail::WebPageRenderer::Fetch ServeNewsStyle(int& iFetches)
{
    return [&iFetches](const std::string& kAddress, std::string& kBytes)
    {
        ++iFetches;
        if (kAddress != "http://news.example/patch/news.css")
            return false;
        kBytes = webtest::NewsStyle();
        return true;
    };
}

} // namespace

TEST(WebPageRendererTest, DrawsTextStyleSheetAndImageWhereThePagePutsThem)
{
    detail::WebPageRenderer kRenderer;
    int iFetches = 0;
    ASSERT_TRUE(kRenderer.Load(webtest::NewsPage(), "http://news.example/patch/index.html", ServeNewsStyle(iFetches)));
    EXPECT_EQ(iFetches, 1);
    ASSERT_EQ(kRenderer.GetImageAddresses(), std::vector<std::string>{"http://news.example/patch/images/red.png"});
    detail::WebImage kImage;
    ASSERT_TRUE(detail::DecodeWebImage(webtest::SolidPng(6, 4, 0xff0000), kImage));
    kRenderer.SetImage(kRenderer.GetImageAddresses()[0], std::move(kImage));
    ASSERT_TRUE(kRenderer.Draw(300, 200, true));
    HBITMAP hBitmap = kRenderer.GetBitmap();
    ASSERT_NE(hBitmap, nullptr);

    // The image, scaled to 60 x 40 at (200, 20).
    const Average kPicture = BlockAverage(hBitmap, 204, 24, 52, 32);
    EXPECT_GT(kPicture.r, 240);
    EXPECT_LT(kPicture.g, 15);
    // The heading's dark text on white at the top left, nothing beside the picture.
    const Average kHeading = BlockAverage(hBitmap, 0, 0, 150, 40);
    EXPECT_LT(kHeading.r, 235);
    const Average kEmpty = BlockAverage(hBitmap, 270, 100, 30, 40);
    EXPECT_EQ(kEmpty.r + kEmpty.g + kEmpty.b, 3 * 255);
    // The link's blue text.
    const Average kLink = BlockAverage(hBitmap, 10, 150, 60, 16);
    EXPECT_GT(kLink.b - kLink.r, 10);
    EXPECT_FALSE(kRenderer.HasScrollBar());

    EXPECT_EQ(kRenderer.LinkAt(20, 157), "http://news.example/patch/more");
    EXPECT_EQ(kRenderer.LinkAt(250, 100), "");
}

TEST(WebPageRendererTest, ScrollBarOnlyWhereTheHostAndTheBodyAllowIt)
{
    std::string kLong = "<html><body>";
    for (int i = 0; i < 60; ++i)
        kLong += "<p>Line " + std::to_string(i) + "</p>";
    kLong += "</body></html>";
    detail::WebPageRenderer kRenderer;
    ASSERT_TRUE(kRenderer.Load(kLong, "http://news.example/", nullptr));
    ASSERT_TRUE(kRenderer.Draw(200, 100, true));
    EXPECT_TRUE(kRenderer.HasScrollBar());
    ASSERT_TRUE(kRenderer.Draw(200, 100, false));
    EXPECT_FALSE(kRenderer.HasScrollBar());
    ASSERT_TRUE(kRenderer.SetBodyAttribute("scroll", "no"));
    std::string kValue;
    ASSERT_TRUE(kRenderer.GetBodyAttribute("scroll", kValue));
    EXPECT_EQ(kValue, "no");
    ASSERT_TRUE(kRenderer.Draw(200, 100, true));
    EXPECT_FALSE(kRenderer.HasScrollBar());
}

TEST(WebPageRendererTest, ThePagesBackgroundFillsThePaneAndLettersOfAnyLanguageDraw)
{
    // The body's colour covers the pane, margins and the heading's collapsed margin included.
    const std::vector<uint32_t> kBanner =
        Drawn("<html><body style=\"background-color:#203060;color:#ffffff\"><h2>Set sail</h2></body></html>");
    for (size_t uiAt : {size_t(0), size_t(199), size_t(3 * 200 + 100), size_t(59 * 200), size_t(59 * 200 + 199)})
        EXPECT_EQ(kBanner[uiAt] & 0xffffff, 0x203060u) << uiAt;
    // A root colour wins over the body's; a page without one stays white.
    EXPECT_EQ(Drawn("<html style=\"background:#102030\"><body style=\"background:#203060\">x</body></html>")[0] &
                  0xffffff,
              0x102030u);
    EXPECT_EQ(Drawn("<html><body>x</body></html>")[0] & 0xffffff, 0xffffffu);

    // A non-breaking space draws as a space; letters the process code page lacks draw as themselves.
    EXPECT_EQ(Drawn("<p style=\"margin:0\">ships&nbsp;sail</p>"), Drawn("<p style=\"margin:0\">ships sail</p>"));
    const std::vector<uint32_t> kAccented = Drawn("<p style=\"margin:0\">\xc3\x9c\x62\x65r caf\xc3\xa9</p>");
    EXPECT_NE(kAccented, Drawn("<p style=\"margin:0\">?ber caf?</p>"));
    EXPECT_NE(kAccented, Drawn("<p style=\"margin:0\">Uber cafe</p>"));
}

TEST(WebPageRendererTest, HostilePagesDrawWithoutHarm)
{
    // Nesting deep enough to exhaust the layout engine's stack, and more tags than the parser handles in good
    // time, are refused before layout.
    std::string kDeep;
    for (int i = 0; i < 5000; ++i)
        kDeep += "<div>";
    kDeep += "x";
    std::string kManyTags;
    for (int i = 0; i < 20000; ++i)
        kManyTags += "<b>";
    const std::string akPages[] = {
        "",
        std::string("<p>a\0b</p>", 10),
        kDeep,
        kManyTags,
        "<style>p { width: 999999999px; font-size: 99999px; margin: -99999px; }</style><p>wide</p>",
        "<img src=\"a.png\" width=\"100000\" height=\"100000\"><img src=\"javascript:alert(1)\">",
        "<table><tr><td colspan=\"1000000\">t</td></tr></table><ul><li>one<li>two</ul>",
        "<a href=\"file:///etc/passwd\">local</a><base href=\"ftp://x/\">",
    };
    for (const std::string& kPage : akPages)
    {
        detail::WebPageRenderer kRenderer;
        kRenderer.Load(kPage, "http://news.example/", nullptr);
        EXPECT_TRUE(kRenderer.Draw(120, 80, true));
        for (const std::string& kImage : kRenderer.GetImageAddresses())
            EXPECT_EQ(kImage.rfind("http://news.example/", 0), 0u) << kImage;
        EXPECT_EQ(kRenderer.LinkAt(5, 5).find("file:"), std::string::npos);
    }
    detail::WebPageRenderer kRenderer;
    EXPECT_FALSE(kRenderer.Load(kDeep, "http://news.example/", nullptr));
    EXPECT_FALSE(kRenderer.Load(kManyTags, "http://news.example/", nullptr));
    // Sizes outside what a pane can be are refused.
    EXPECT_FALSE(kRenderer.Draw(0, 10, true));
    EXPECT_FALSE(kRenderer.Draw(100000, 10, true));
}

TEST(WebPageRendererTest, ImagesDecodeOnlyFromWellFormedBytesOfBoundedSize)
{
    detail::WebImage kImage;
    EXPECT_TRUE(detail::DecodeWebImage(webtest::SolidPng(3, 2, 0x00ff00), kImage));
    EXPECT_EQ(kImage.m_iWidth, 3);
    EXPECT_EQ(kImage.m_kPixels[0], 0xff00ff00u);
    std::string kCut = webtest::SolidPng(3, 2, 0x00ff00);
    kCut.resize(kCut.size() / 2);
    EXPECT_FALSE(detail::DecodeWebImage(kCut, kImage));
    // A header that declares 5000 x 5000 pixels is refused before any pixel memory.
    std::string kHuge = webtest::SolidPng(1, 1, 0);
    kHuge[16] = 0, kHuge[17] = 0, kHuge[18] = 0x13, kHuge[19] = char(0x88);
    kHuge[20] = 0, kHuge[21] = 0, kHuge[22] = 0x13, kHuge[23] = char(0x88);
    EXPECT_FALSE(detail::DecodeWebImage(kHuge, kImage));
    EXPECT_FALSE(detail::DecodeWebImage("GIF89a", kImage));
}

TEST(WebPageRendererTest, AddressesResolveAgainstThePageAndStayOnTheWeb)
{
    const struct
    {
        const char* m_pcBase;
        const char* m_pcReference;
        const char* m_pcResult;
    } akCases[] = {
        {"http://a.example/x/y.html", "z.png", "http://a.example/x/z.png"},
        {"http://a.example/x/y.html", "../z.png", "http://a.example/z.png"},
        {"http://a.example/x/y.html", "/r/./s/../t", "http://a.example/r/t"},
        {"http://a.example/x/y.html?q=1", "?p=2#top", "http://a.example/x/y.html?p=2"},
        {"https://a.example:8443/x/", "//b.example/c", "https://b.example/c"},
        {"http://a.example/x/", "HTTPS://c.example/d#f", "HTTPS://c.example/d"},
        {"http://a.example/x/", " spaced.png ", "http://a.example/x/spaced.png"},
        {"http://a.example/x/", "javascript:alert(1)", ""},
        {"http://a.example/x/", "file:///etc/passwd", ""},
        {"http://a.example/x/", "ftp://f.example/", ""},
        {"http://a.example/x/", "a b.png", ""},
        {"about:blank", "z.png", ""},
        {"http://a.example", "", "http://a.example/"},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(detail::ResolveWebAddress(kCase.m_pcBase, kCase.m_pcReference), kCase.m_pcResult)
            << kCase.m_pcBase << " + " << kCase.m_pcReference;
}
