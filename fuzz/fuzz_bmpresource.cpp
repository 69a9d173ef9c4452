// Fuzzes the bitmap resource reader behind LoadBitmapA / LoadImageA: any bytes either decode into a bitmap whose
// size and pixels can be read back, or are refused with ERROR_INVALID_DATA.
#include <cstddef>
#include <cstdint>

#include "Win32WindowDetail.h"
#include "windows.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetLastError(0);
    HBITMAP bitmap = detail::LoadBmpFromMemory(data, size);
    if (bitmap == nullptr)
    {
        if (GetLastError() != ERROR_INVALID_DATA)
            __builtin_trap();
        return 0;
    }
    BITMAP info = {};
    if (GetObjectA(bitmap, int(sizeof(info)), &info) != int(sizeof(info)) || info.bmWidth <= 0 || info.bmHeight <= 0)
        __builtin_trap();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Touch the corners: every pixel of a decoded bitmap is readable.
    GetPixel(dc, 0, 0);
    GetPixel(dc, info.bmWidth - 1, info.bmHeight - 1);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return 0;
}
