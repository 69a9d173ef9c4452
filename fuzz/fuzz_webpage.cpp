// Fuzzes the browser pane's renderer: the input is a page and a style sheet (split at the first zero byte; the
// page links the sheet), laid out and drawn into a pane, then asked for links, given a body attribute and drawn
// again. Nothing may crash, leak or read outside what it was given; links found are web addresses.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <windows.h>

#include "WebPageRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pucData, size_t uiSize)
{
    const std::string kBytes(reinterpret_cast<const char*>(pucData), uiSize);
    const size_t uiSplit = kBytes.find('\0');
    const std::string kStyle = uiSplit == std::string::npos ? std::string() : kBytes.substr(uiSplit + 1);
    const std::string kHtml = "<link rel=\"stylesheet\" href=\"s.css\">" + kBytes.substr(0, uiSplit);

    detail::WebPageRenderer kRenderer;
    const detail::WebPageRenderer::Fetch pfnFetch = [&kStyle](const std::string& kAddress, std::string& kSheet)
    {
        if (kAddress.rfind("http://fuzz.example/", 0) != 0)
            std::abort(); // every reference resolves on the page's own site or is refused
        kSheet = kStyle;
        return true;
    };
    kRenderer.Load(kHtml, "http://fuzz.example/news/", pfnFetch);
    // Images get a small picture of their own, so that drawing them is exercised too.
    detail::WebImage kImage;
    kImage.m_iWidth = 3;
    kImage.m_iHeight = 2;
    kImage.m_kPixels.assign(6, 0x80ff0000u);
    for (const std::string& kAddress : kRenderer.GetImageAddresses())
        kRenderer.SetImage(kAddress, kImage);
    if (!kRenderer.Draw(160, 120, true))
        std::abort();
    for (int y = 5; y < 120; y += 23)
    {
        // A scheme's letters may have any case ("hTtps://" is a web address too).
        std::string kLink = kRenderer.LinkAt(37, y);
        for (char& c : kLink)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if (!kLink.empty() && kLink.rfind("http://", 0) != 0 && kLink.rfind("https://", 0) != 0)
            std::abort();
    }
    kRenderer.SetBodyAttribute("scroll", "no");
    kRenderer.Draw(97, 61, false);
    return 0;
}
