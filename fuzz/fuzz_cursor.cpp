// Fuzzes the cursor file reader behind LoadImageA (IMAGE_CURSOR): any bytes either give no cursor or a cursor
// whose image has the size it claims (1 to 256 each way, hot spot inside), which then becomes the current cursor
// and is destroyed.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Win32Detail.h"
#include "windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HCURSOR hCursor = detail::LoadCursorFromMemory(data, size);
    if (hCursor == nullptr)
        return 0;
    int iWidth = 0, iHeight = 0;
    POINT kHot = {0, 0};
    std::vector<uint32_t> kPixels;
    if (!detail::GetCursorPixels(hCursor, iWidth, iHeight, kHot, kPixels))
        __builtin_trap();
    if (iWidth < 1 || iWidth > 256 || iHeight < 1 || iHeight > 256 || kPixels.size() != size_t(iWidth * iHeight) ||
        kHot.x < 0 || kHot.y < 0 || kHot.x >= iWidth || kHot.y >= iHeight)
        __builtin_trap();
    uint32_t uiSum = 0;
    for (uint32_t uiPixel : kPixels)
        uiSum += uiPixel;
    HCURSOR hOld = SetCursor(hCursor);
    if (GetCursor() != hCursor || !DestroyCursor(hCursor))
        __builtin_trap();
    SetCursor(hOld);
    return uiSum == 0x12345678 ? 1 : 0;
}
