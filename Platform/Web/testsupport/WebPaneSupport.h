// Fixtures of the pane tests: PNG bytes of a plain colour, and a news page with a heading, a paragraph, an image
// and a link at known places.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace webtest
{

// A PNG of one colour (0xRRGGBB, opaque).
inline std::string SolidPng(int iWidth, int iHeight, uint32_t uiRgb)
{
    std::vector<uint8_t> kPixels;
    for (int i = 0; i < iWidth * iHeight; ++i)
    {
        kPixels.push_back(uint8_t(uiRgb >> 16));
        kPixels.push_back(uint8_t(uiRgb >> 8));
        kPixels.push_back(uint8_t(uiRgb));
    }
    png_image kImage = {};
    kImage.version = PNG_IMAGE_VERSION;
    kImage.width = png_uint_32(iWidth);
    kImage.height = png_uint_32(iHeight);
    kImage.format = PNG_FORMAT_RGB;
    png_alloc_size_t uiSize = 0;
    png_image_write_to_memory(&kImage, nullptr, &uiSize, 0, kPixels.data(), 0, nullptr);
    std::string kBytes(uiSize, '\0');
    png_image_write_to_memory(&kImage, kBytes.data(), &uiSize, 0, kPixels.data(), 0, nullptr);
    kBytes.resize(uiSize);
    return kBytes;
}

// A page for a 300 x 200 pane: a heading and a paragraph at the top, a red 60 x 40 image at (200, 20) placed
// by a linked style sheet, a link "More news" in a block at (10, 150) to "/more".
inline std::string NewsPage()
{
    return "<html><head><title>News</title><link rel=\"stylesheet\" href=\"news.css\"></head>"
           "<body style=\"margin:0\"><h1>Patch notes</h1><p>Ships sail faster today.</p>"
           "<img id=\"pic\" src=\"images/red.png\">"
           "<div id=\"more\"><a href=\"more\">More news</a></div></body></html>";
}

inline std::string NewsStyle()
{
    return "body { background-color: #ffffff; }\n"
           "#pic { position: absolute; left: 200px; top: 20px; width: 60px; height: 40px; }\n"
           "#more { position: absolute; left: 10px; top: 150px; width: 120px; height: 20px; }\n";
}

} // namespace webtest
