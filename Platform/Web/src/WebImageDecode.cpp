// Images of web pages: PNG through libpng's simplified reader, BMP through the GDI subset's bitmap reader.
#include "WebPageRenderer.h"

#include <windows.h>

#include <Win32WindowDetail.h>

#include <png.h>

namespace
{

// Limits each side, so one image takes at most 4096 * 4096 * 4 bytes, which is 64 MiB.
const int s_iMaxImageSide = 4096;

bool DecodePng(const std::string& kBytes, detail::WebImage& kImage)
{
    png_image kPng = {};
    kPng.version = PNG_IMAGE_VERSION;
    // Reads only the header, so the size can be checked before memory for the pixels is taken.
    if (!png_image_begin_read_from_memory(&kPng, kBytes.data(), kBytes.size()))
        return false;
    if (kPng.width == 0 || kPng.height == 0 || kPng.width > unsigned(s_iMaxImageSide) ||
        kPng.height > unsigned(s_iMaxImageSide))
    {
        png_image_free(&kPng);
        return false;
    }
    // Little-endian 0xAARRGGBB words are the bytes B, G, R, A.
    kPng.format = PNG_FORMAT_BGRA;
    std::vector<uint32_t> kPixels(size_t(kPng.width) * size_t(kPng.height));
    // A row stride of 0 means rows packed without gaps, which is how kPixels is sized. kImage is
    // filled only after this succeeds.
    if (!png_image_finish_read(&kPng, nullptr, kPixels.data(), 0, nullptr))
    {
        png_image_free(&kPng);
        return false;
    }
    kImage.m_iWidth = int(kPng.width);
    kImage.m_iHeight = int(kPng.height);
    kImage.m_kPixels = std::move(kPixels);
    return true;
}

bool DecodeBmp(const std::string& kBytes, detail::WebImage& kImage)
{
    HBITMAP hBitmap = detail::LoadBmpFromMemory(reinterpret_cast<const uint8_t*>(kBytes.data()), kBytes.size());
    if (hBitmap == nullptr)
        return false;
    BITMAP kInfo = {};
    bool bOk = GetObjectA(hBitmap, sizeof(kInfo), &kInfo) != 0 && kInfo.bmWidth > 0 && kInfo.bmHeight > 0 &&
               kInfo.bmWidth <= s_iMaxImageSide && kInfo.bmHeight <= s_iMaxImageSide;
    // A bad size leaves hDc null, so both failures end in the same branch and the bitmap is still
    // deleted below.
    HDC hDc = bOk ? CreateCompatibleDC(nullptr) : nullptr;
    if (hDc != nullptr)
    {
        HGDIOBJ hOld = SelectObject(hDc, hBitmap);
        kImage.m_iWidth = int(kInfo.bmWidth);
        kImage.m_iHeight = int(kInfo.bmHeight);
        kImage.m_kPixels.resize(size_t(kInfo.bmWidth) * size_t(kInfo.bmHeight));
        for (int y = 0; y < kImage.m_iHeight; ++y)
            for (int x = 0; x < kImage.m_iWidth; ++x)
            {
                // A COLORREF holds red in its low byte, so the channels are put in the other order
                // and alpha is set to opaque: 0x00332211 becomes 0xff112233.
                const COLORREF uiColor = GetPixel(hDc, x, y);
                kImage.m_kPixels[size_t(y) * size_t(kImage.m_iWidth) + size_t(x)] =
                    0xff000000u | (uint32_t(GetRValue(uiColor)) << 16) | (uint32_t(GetGValue(uiColor)) << 8) |
                    uint32_t(GetBValue(uiColor));
            }
        // Must come before DeleteObject, which fails for a bitmap still selected into a context.
        SelectObject(hDc, hOld);
        DeleteDC(hDc);
    }
    else
    {
        bOk = false;
    }
    DeleteObject(hBitmap);
    return bOk;
}

} // namespace

namespace detail
{

bool DecodeWebImage(const std::string& kBytes, WebImage& kImage)
{
    // Cleared first, so a failed decode leaves an empty image and not the caller's old one. The
    // format is chosen by the leading bytes alone, whatever the address or server called it.
    kImage = WebImage();
    if (kBytes.size() >= 8 && kBytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0)
        return DecodePng(kBytes, kImage);
    if (kBytes.size() >= 2 && kBytes[0] == 'B' && kBytes[1] == 'M')
        return DecodeBmp(kBytes, kImage);
    return false;
}

} // namespace detail
